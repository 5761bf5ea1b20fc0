/*
 * Loads each catalogue by locale and installs those found, reporting their names.
 */
#include "app/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace koten {

QStringList InstallQtTranslations(QCoreApplication& app, const QLocale& locale, const QString& dir) {
    const QString folder = dir.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : dir;
    QStringList installed;
    // qtbase holds the dialogs' texts; qtwebengine the viewer's own menus.
    for (const char* name : {"qtbase", "qtwebengine"}) {
        // The application owns an installed translator, which must stay alive while its texts are
        // in use; one that fails to load or install is deleted at once.
        auto* translator = new QTranslator(&app);
        if (translator->load(locale, QLatin1String(name), QStringLiteral("_"), folder) &&
            QCoreApplication::installTranslator(translator))
            installed << QLatin1String(name);
        else
            delete translator;
    }
    return installed;
}

}  // namespace koten
