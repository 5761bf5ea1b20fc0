// The language of the user interface. The texts in the code are Japanese
// and stay so for Japanese, for the C/POSIX locale and for languages
// without a translation; English and Chinese desktops get the translations
// built from translations/*.ts (compiled in under ":/i18n"). Data (book
// names, page text) is never translated.
#pragma once

#include <QString>

namespace koten {

// The locale variables of the environment, as gettext reads them.
struct LocaleEnv {
    QString language;    // $LANGUAGE, a ':'-separated list
    QString lcAll;       // $LC_ALL
    QString lcMessages;  // $LC_MESSAGES
    QString lang;        // $LANG
    static LocaleEnv FromProcess();
};

// The translation for the environment: "" (Japanese), "en", "zh_TW" or
// "zh_CN". The messages locale is the first set of LC_ALL, LC_MESSAGES and
// LANG; unset, C or POSIX means Japanese. Otherwise the entries of LANGUAGE,
// then the messages locale, are read in turn and the first Japanese,
// English or Chinese one decides; zh_TW, zh_HK, zh_MO and zh_Hant are
// Traditional Chinese, other zh Simplified.
QString InterfaceLanguage(const LocaleEnv& env);

// The translation for a --lang value (ja, C, POSIX, en, zh_TW, zh_HK,
// zh_CN, ... as above); false when the value names no language the
// program knows.
bool LanguageOfOption(const QString& value, QString* language);

// Installs the program's translation for language, with Qt's own for its
// dialogs where installed, replacing those installed before. "" is Japanese:
// the code's own texts, with Qt's Japanese catalogue (also when Japanese
// comes from the C locale). False when the program's translation cannot be
// loaded.
bool InstallTranslations(const QString& language);

}  // namespace koten
