// Qt's own texts (print dialog, print preview, page setup, standard
// buttons) in the reader's language: Qt's translation catalogues (Debian
// qt6-translations-l10n) for the locale, installed on the application.
#pragma once

#include <QLocale>
#include <QStringList>

class QCoreApplication;

namespace koten {

// Installs the catalogues found for locale from Qt's translations folder
// (dir: another folder, for tests); returns the names installed ("qtbase",
// …). None found (an English desktop, the package missing) installs nothing.
QStringList InstallQtTranslations(QCoreApplication& app, const QLocale& locale, const QString& dir = QString());

}  // namespace koten
