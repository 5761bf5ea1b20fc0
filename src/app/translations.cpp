/*
 * Chooses the interface language from locale variables or an option value and installs the
 * translators for it. Both ways of choosing go through LanguageOf, where a null string means
 * unknown and an empty one means Japanese, so the two must not be mixed up there.
 * InstallTranslations only looks at whether the string is empty and keeps what it installed in two
 * file-wide pointers, which the next call clears first.
 */
#include "app/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QStringList>
#include <QTranslator>

#include <memory>

namespace koten {

namespace {

// Qt does not take ownership of an installed translator, so these two keep them alive while they
// are in use.
std::unique_ptr<QTranslator> g_pProgram;
std::unique_ptr<QTranslator> g_pQt;

// "ll_CC.codeset@modifier" without codeset and modifier.
QString Bare(const QString& entry) {
    QString e = entry.trimmed();
    for (QChar stop : {QLatin1Char('.'), QLatin1Char('@')}) {
        const int at = e.indexOf(stop);
        if (at >= 0) e.truncate(at);
    }
    return e;
}

bool IsCLocale(const QString& entry) {
    const QString e = Bare(entry);
    return e.isEmpty() || e == QLatin1String("C") || e == QLatin1String("POSIX");
}

// "" Japanese, "en", "zh_TW", "zh_CN"; null for another language.
QString LanguageOf(const QString& entry) {
    // Empty but not null: callers test isNull(), and QString() here would read as an unknown
    // language.
    if (IsCLocale(entry)) return QStringLiteral("");
    const QString e = Bare(entry).replace(QLatin1Char('-'), QLatin1Char('_'));
    const QStringList parts = e.split(QLatin1Char('_'));
    const QString lang = parts.value(0).toLower();
    if (lang == QLatin1String("ja")) return QStringLiteral("");
    if (lang == QLatin1String("en")) return QStringLiteral("en");
    if (lang == QLatin1String("zh")) {
        // Every part after the language is looked at, so "zh-Hant-HK" gives zh_TW at its second
        // part, while "zh" and "zh_SG" fall through to zh_CN.
        for (int i = 1; i < parts.size(); ++i) {
            const QString p = parts[i].toLower();
            if (p == QLatin1String("tw") || p == QLatin1String("hk") || p == QLatin1String("mo") ||
                p == QLatin1String("hant"))
                return QStringLiteral("zh_TW");
        }
        return QStringLiteral("zh_CN");
    }
    return QString();
}

}  // namespace

LocaleEnv LocaleEnv::FromProcess() {
    LocaleEnv env;
    env.language = qEnvironmentVariable("LANGUAGE");
    env.lcAll = qEnvironmentVariable("LC_ALL");
    env.lcMessages = qEnvironmentVariable("LC_MESSAGES");
    env.lang = qEnvironmentVariable("LANG");
    return env;
}

QString InterfaceLanguage(const LocaleEnv& env) {
    QString messages = env.lcAll;
    if (messages.isEmpty()) messages = env.lcMessages;
    if (messages.isEmpty()) messages = env.lang;
    // As gettext: LANGUAGE counts only when the locale is not C.
    if (IsCLocale(messages)) return QString();
    QStringList entries = env.language.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    // The messages locale goes last, as the fallback: LANGUAGE "fr:en" with LANG "ja_JP.UTF-8"
    // skips fr and gives "en".
    entries << messages;
    for (const QString& entry : std::as_const(entries)) {
        // LanguageOf would turn a C entry into Japanese and end the search; skipped here, "C:en"
        // gives "en".
        if (IsCLocale(entry)) continue;
        const QString language = LanguageOf(entry);
        if (!language.isNull()) return language;
    }
    return QString();
}

// An empty value counts as the C locale and succeeds as Japanese. On failure *language keeps its
// old value.
bool LanguageOfOption(const QString& value, QString* language) {
    const QString l = LanguageOf(value);
    if (l.isNull()) return false;
    *language = l;
    return true;
}

bool InstallTranslations(const QString& language) {
    // The old translators go before anything is loaded, so when the program's catalogue fails to
    // load its texts fall back to Japanese, not to the previous language.
    for (auto* t : {&g_pProgram, &g_pQt}) {
        if (*t) QCoreApplication::removeTranslator(t->get());
        t->reset();
    }
    // Qt's own texts (buttons, the print dialogs) in the interface's
    // language: Japanese too, also when it comes from the C locale, whose
    // system locale would give Qt no catalogue. English needs none.
    if (language != QLatin1String("en")) {
        auto qt = std::make_unique<QTranslator>();
        const QString name = QStringLiteral("qtbase_") + (language.isEmpty() ? QStringLiteral("ja") : language);
        // A missing Qt catalogue is no failure; the return value depends on the program's own
        // catalogue alone.
        if (qt->load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            QCoreApplication::installTranslator(qt.get());
            g_pQt = std::move(qt);
        }
    }
    if (language.isEmpty()) return true;  // the program's texts are Japanese
    auto program = std::make_unique<QTranslator>();
    if (!program->load(QStringLiteral(":/i18n/koten_") + language)) return false;
    QCoreApplication::installTranslator(program.get());
    g_pProgram = std::move(program);
    return true;
}

}  // namespace koten
