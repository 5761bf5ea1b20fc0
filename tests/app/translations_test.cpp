// The language of the user interface: which translation the locale
// variables and --lang choose, the menu titles, window title and panel tabs
// in each language (byte for byte Japanese for C and Japanese), core's texts
// through CoreText, translation files that cover every text the code
// marks for translation, sources that leave no Japanese text unmarked, and
// an English window that shows no Japanese but the book's own names.
#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <memory>

#include "app/app_messages.h"
#include "app/book.h"
#include "app/helpwnd.h"
#include "app/mainfrm.h"
#include "app/splash.h"
#include "app/translations.h"
#include "book_fixture.h"
#include "core/common/messages.h"
#include "core/contents/result_rows.h"
#include "core/search/query_check.h"
#include "panel/core_text.h"
#include "panel/keyword_edit.h"
#include "panel/leftform.h"
#include "panel/panel_ids.h"
#include "panel/reading_state.h"
#include "panel/sortlistctrl.h"
#include "unmarked_texts.h"

using namespace koten;

// Runs the program's language handling from the pure choice of a language up to a running English
// window. Qt Test calls a slot named with _data first, then its partner once for each row, and
// cleanup() after each run, so rows start from a closed program with no translation installed. All
// window tests share the one application object that main() makes and the one book written in
// initTestCase(). Two scans of the sources stand beside the window tests: lupdate checks that
// marked texts are translated, FindUnmarkedTexts() that Japanese texts are marked. An empty
// language code stands for Japanese throughout.
class TranslationsTest : public QObject {
    Q_OBJECT
public:
    explicit TranslationsTest(CBookApp* app) : m_pApp(app) {}

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();

    void languageOfTheEnvironment_data();
    void languageOfTheEnvironment();
    void languageOption_data();
    void languageOption();
    void menuTitles_data();
    void menuTitles();
    void coreTexts_data();
    void coreTexts();
    void everyMarkedTextIsTranslated();
    void unmarkedTextsAreFound_data();
    void unmarkedTextsAreFound();
    void everySourceMarksItsTexts();
    void englishWindowShowsNoJapanese();

private:
    // Not owned: main() constructs the application before this object, so it is destroyed after
    // it.
    CBookApp* m_pApp;
    // The directory of the fixture book. It lives as long as the test object, so each start
    // through --data opens the same book.
    std::unique_ptr<koten::test::TempDir> m_pData;
    // Receives the application messages while the tests run; cleanup() requires that it has
    // recorded none.
    koten::test::RecordingSink m_Sink;
};

void TranslationsTest::initTestCase() {
    // Comes before the first InitInstance(), so that standard locations looked up from then on are
    // Qt's test ones and not the user's own settings.
    QStandardPaths::setTestModeEnabled(true);
    m_pData = std::make_unique<koten::test::TempDir>();
    std::string error;
    QVERIFY2(koten::test::WriteBook(m_pData->path(), &error), error.c_str());
    // The sink is a member of this object, while the application outlives it; cleanupTestCase()
    // therefore has to take the pointer back.
    SetAppMessages(&m_Sink);
}

// Runs after each data row, even one that failed or whose start was refused, so ExitInstance()
// must also cope with an InitInstance() that returned false. The check comes last because QVERIFY2
// returns from the function on failure, and the closing and resetting must have happened by then.
void TranslationsTest::cleanup() {
    m_pApp->ExitInstance();
    // coreTexts() installs a translation without starting the program, so closing the program is
    // not enough; the empty code goes back to Japanese.
    InstallTranslations(QString());
    QVERIFY2(m_Sink.messages.isEmpty(), qPrintable(m_Sink.messages.join(QLatin1Char('|'))));
}

void TranslationsTest::cleanupTestCase() { SetAppMessages(nullptr); }

// The rows fix the order of precedence: LC_ALL, then LC_MESSAGES, then LANG give the locale, and
// LANGUAGE, a list parted by colons, refines it unless the locale is C or POSIX.
void TranslationsTest::languageOfTheEnvironment_data() {
    QTest::addColumn<QString>("language");  // $LANGUAGE
    QTest::addColumn<QString>("lcAll");
    QTest::addColumn<QString>("lcMessages");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("chosen");
    const QString ja;  // Japanese: no translation
    QTest::newRow("nothing set") << "" << "" << "" << "" << ja;
    QTest::newRow("C") << "" << "" << "" << "C" << ja;
    // LANGUAGE asks for Chinese, yet a C locale, with or without a codeset, switches the list off
    // and leaves Japanese.
    QTest::newRow("C.UTF-8 ignores LANGUAGE") << "zh_CN" << "" << "" << "C.UTF-8" << ja;
    QTest::newRow("POSIX in LC_ALL wins") << "en" << "POSIX" << "" << "zh_CN.UTF-8" << ja;
    QTest::newRow("Japanese") << "" << "" << "" << "ja_JP.UTF-8" << ja;
    QTest::newRow("English") << "" << "" << "" << "en_US.UTF-8" << "en";
    QTest::newRow("British English") << "" << "" << "" << "en_GB" << "en";
    QTest::newRow("Taiwan") << "" << "" << "" << "zh_TW.UTF-8" << "zh_TW";
    // Regions share the nearest script: Hong Kong and Macau take the traditional texts of zh_TW,
    // Singapore the simplified ones of zh_CN.
    QTest::newRow("Hong Kong") << "" << "" << "" << "zh_HK.UTF-8" << "zh_TW";
    QTest::newRow("Macau") << "" << "" << "" << "zh_MO" << "zh_TW";
    QTest::newRow("mainland") << "" << "" << "" << "zh_CN.UTF-8" << "zh_CN";
    QTest::newRow("Singapore") << "" << "" << "" << "zh_SG.UTF-8" << "zh_CN";
    QTest::newRow("language without translation") << "" << "" << "" << "de_DE.UTF-8" << ja;
    // German has no translation, so the list moves on to its second entry, en. With de_DE in LANG
    // alone, as in the row above, there is no second choice and Japanese remains.
    QTest::newRow("LANGUAGE falls back to English") << "de:en" << "" << "" << "de_DE.UTF-8" << "en";
    // Japanese needs no translation file but still counts as a match: the search stops at ja and
    // must not go on to en.
    QTest::newRow("LANGUAGE Japanese first") << "ja:en" << "" << "" << "en_US.UTF-8" << ja;
    QTest::newRow("LANGUAGE script tag") << "zh-Hant" << "" << "" << "en_US.UTF-8" << "zh_TW";
    QTest::newRow("LC_MESSAGES before LANG") << "" << "" << "zh_TW.UTF-8" << "ja_JP.UTF-8" << "zh_TW";
    // Three variables name three different languages, so the result shows which was read: en from
    // LC_ALL, not zh_TW or zh_CN.
    QTest::newRow("LC_ALL before everything") << "" << "en_US.UTF-8" << "zh_TW" << "zh_CN" << "en";
}

void TranslationsTest::languageOfTheEnvironment() {
    QFETCH(QString, language);
    QFETCH(QString, lcAll);
    QFETCH(QString, lcMessages);
    QFETCH(QString, lang);
    QFETCH(QString, chosen);
    // Filled by position with four strings of one type, so a changed field order would still
    // compile and mix up the variables. The process's real environment plays no part here.
    const LocaleEnv env{language, lcAll, lcMessages, lang};
    QCOMPARE(InterfaceLanguage(env), chosen);
}

// A known value may still choose the empty code: ja, C and POSIX mean Japanese. That is why known
// is a column of its own; for fr only the false result tells a refusal from Japanese.
void TranslationsTest::languageOption_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("known");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("ja") << "ja" << true << "";
    QTest::newRow("C") << "C" << true << "";
    QTest::newRow("POSIX") << "POSIX" << true << "";
    QTest::newRow("en") << "en" << true << "en";
    QTest::newRow("en_US") << "en_US" << true << "en";
    QTest::newRow("zh_TW") << "zh_TW" << true << "zh_TW";
    QTest::newRow("zh_HK") << "zh_HK" << true << "zh_TW";
    QTest::newRow("zh_CN") << "zh_CN" << true << "zh_CN";
    // Without a region, Chinese means the simplified texts.
    QTest::newRow("zh") << "zh" << true << "zh_CN";
    QTest::newRow("fr") << "fr" << false << "";
}

void TranslationsTest::languageOption() {
    QFETCH(QString, value);
    QFETCH(bool, known);
    QFETCH(QString, chosen);
    // A marker no language code can equal: it shows that LanguageOfOption() leaves its output
    // alone when it returns false, and that it does write the empty code for ja.
    QString language = QStringLiteral("unchanged");
    QCOMPARE(LanguageOfOption(value, &language), known);
    QCOMPARE(language, known ? chosen : QStringLiteral("unchanged"));
    // The program refuses an unknown language before it opens a window.
    int code = -1;
    const bool started = m_pApp->InitInstance(
        {QStringLiteral("koten"), QStringLiteral("--no-splash"), QStringLiteral("--data"),
         QString::fromStdString(m_pData->path()), QStringLiteral("--lang"), value},
        code);
    QCOMPARE(started, known);
    // The code starts as -1, so a start that never sets it fails here too. A known language gives
    // 0, a refused one 2.
    QCOMPARE(code, known ? 0 : 2);
}

// Each list holds ten texts in the order menuTitles() gathers them: six menus, the window title,
// three tabs. A new menu or tab needs an entry at the same place in all four lists.
void TranslationsTest::menuTitles_data() {
    QTest::addColumn<QStringList>("args");     // after --data BOOK
    QTest::addColumn<QByteArray>("langEnv");   // $LANG for the start, "" keeps the test's own
    QTest::addColumn<QStringList>("titles");   // menus, then the window title, then the three tabs
    // The Japanese texts as UTF-8 bytes, compared byte for byte.
    const QStringList japanese = {
        QString::fromUtf8("ファイル(&F)"), QString::fromUtf8("編集(&E)"), QString::fromUtf8("表示(&V)"),
        QString::fromUtf8("一覧(&L)"),       QString::fromUtf8("検索(&S)"),     QString::fromUtf8("ヘルプ(&H)"),
        QString::fromUtf8("Koten 古典籍全文検索"), QString::fromUtf8("目録"), QString::fromUtf8("検索"),
        QString::fromUtf8("類似")};
    const QStringList english = {QStringLiteral("&File"),   QStringLiteral("&Edit"),
                                 QStringLiteral("&View"),   QStringLiteral("&Browse"),
                                 QStringLiteral("&Search"), QStringLiteral("&Help"),
                                 QStringLiteral("Koten Classical Text Search"), QStringLiteral("Contents"),
                                 QStringLiteral("Search"),  QStringLiteral("Parallels")};
    const QStringList traditional = {
        QString::fromUtf8("檔案(&F)"), QString::fromUtf8("編輯(&E)"), QString::fromUtf8("檢視(&V)"),
        QString::fromUtf8("瀏覽(&L)"),   QString::fromUtf8("檢索(&S)"), QString::fromUtf8("說明(&H)"),
        QString::fromUtf8("Koten 古典籍全文檢索"), QString::fromUtf8("目錄"), QString::fromUtf8("檢索"),
        QString::fromUtf8("類似")};
    const QStringList simplified = {
        QString::fromUtf8("文件(&F)"), QString::fromUtf8("编辑(&E)"), QString::fromUtf8("视图(&V)"),
        QString::fromUtf8("浏览(&L)"),   QString::fromUtf8("检索(&S)"), QString::fromUtf8("帮助(&H)"),
        QString::fromUtf8("Koten 古典籍全文检索"), QString::fromUtf8("目录"), QString::fromUtf8("检索"),
        QString::fromUtf8("类似")};
    const auto lang = [](const char* l) { return QStringList{QStringLiteral("--lang"), QString::fromLatin1(l)}; };
    QTest::newRow("--lang C") << lang("C") << QByteArray() << japanese;
    QTest::newRow("--lang ja") << lang("ja") << QByteArray() << japanese;
    QTest::newRow("--lang en") << lang("en") << QByteArray() << english;
    QTest::newRow("--lang zh_TW") << lang("zh_TW") << QByteArray() << traditional;
    QTest::newRow("--lang zh_HK") << lang("zh_HK") << QByteArray() << traditional;
    QTest::newRow("--lang zh_CN") << lang("zh_CN") << QByteArray() << simplified;
    QTest::newRow("LANG=C") << QStringList{} << QByteArray("C") << japanese;
    QTest::newRow("LANG=zh_CN.UTF-8") << QStringList{} << QByteArray("zh_CN.UTF-8") << simplified;
    // Both sources name a translated language, so only the option's precedence can give the
    // English titles.
    QTest::newRow("--lang en over LANG=zh_TW") << lang("en") << QByteArray("zh_TW.UTF-8") << english;
}

void TranslationsTest::menuTitles() {
    QFETCH(QStringList, args);
    QFETCH(QByteArray, langEnv);
    QFETCH(QStringList, titles);
    // Only LANG speaks for the environment in these rows.
    const char* const vars[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    // A variable that is set but empty is saved as well, since being unset and being empty are
    // different states to put back.
    QHash<QByteArray, QByteArray> saved;
    for (const char* v : vars) {
        if (qEnvironmentVariableIsSet(v)) saved.insert(v, qgetenv(v));
        qunsetenv(v);
    }
    // The loop above has cleared all four variables, so a row with an empty langEnv starts with
    // LANG unset and the --lang argument alone decides.
    if (!langEnv.isEmpty()) qputenv("LANG", langEnv);
    int code = -1;
    const bool started = m_pApp->InitInstance(QStringList{QStringLiteral("koten"), QStringLiteral("--no-splash"),
                                                          QStringLiteral("--data"),
                                                          QString::fromStdString(m_pData->path())} +
                                                  args,
                                              code);
    // The environment is put back before the first check: a failing QVERIFY returns at once and
    // would otherwise leave the changed variables to the rows that follow.
    for (const char* v : vars) {
        qunsetenv(v);
        if (saved.contains(v)) qputenv(v, saved.value(v));
    }
    QVERIFY(started);
    CMainFrame* frame = m_pApp->MainFrame();
    QStringList shown;
    // The texts are read with their & mnemonics, so a lost or moved access key fails the row too.
    for (QAction* a : frame->menuBar()->actions()) shown << a->text();
    shown << frame->windowTitle();
    auto* tabs = frame->GetLeftForm()->findChild<QTabWidget*>(QStringLiteral("tab"));
    QVERIFY(tabs);
    for (int i = 0; i < tabs->count(); ++i) shown << tabs->tabText(i);
    QCOMPARE(shown, titles);
    // The comparison above has already proved that both lists have the same length, so shown[i]
    // stays in range.
    for (int i = 0; i < titles.size(); ++i) QCOMPARE(shown[i].toUtf8(), titles[i].toUtf8());
}

// Core speaks only Japanese, and CoreText() has to recognise its texts. The rows cover a line with
// numbers, a fixed text, a fixed text with a tail, and a text it does not know.
void TranslationsTest::coreTexts_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QByteArray>("core");  // core's text, UTF-8
    QTest::addColumn<QByteArray>("shown");
    // Built by core's own function, so a change of its wording that CoreText() no longer
    // recognises fails the translated rows. The numbers differ in length and digits, which shows
    // up any swap of pages and hits.
    const QByteArray statistics = QByteArray::fromStdString(StatisticsLine(1234, 56789));
    const QByteArray invalid = QByteArray(kMsgInvalidCharacters) + "「A」「1」";
    const QByteArray openFailed(kMsgOpenFailed);
    // Japanese, no translation: every text byte for byte, the numbers put back.
    for (const QByteArray& text : {statistics, invalid, openFailed, QByteArray(kMsgNoKeyword)})
        QTest::addRow("ja %s", text.constData()) << QString() << text << text;
    QTest::newRow("en statistics") << "en" << statistics << QByteArray("1234 page(s), 56789 hit(s) in all.");
    QTest::newRow("zh_TW statistics") << "zh_TW" << statistics << QByteArray("共 1234 頁，56789 處。");
    QTest::newRow("zh_CN statistics") << "zh_CN" << statistics << QByteArray("共 1234 页，56789 处。");
    // Only the opening sentence is translated; the quoted characters after it come from the query
    // and must pass through unchanged.
    QTest::newRow("en invalid characters")
        << "en" << invalid << QByteArray("The query holds characters that cannot be searched: 「A」「1」");
    QTest::newRow("zh_CN open failed") << "zh_CN" << openFailed << QByteArray("无法打开数据。");
    // The detail after the known sentence stays in Japanese: CoreText() replaces the part it knows
    // and keeps the rest.
    QTest::newRow("zh_CN open failed, the file named after it")
        << "zh_CN" << openFailed + "ファイル /d/Index-idx.h がありません。"
        << QByteArray("无法打开数据。ファイル /d/Index-idx.h がありません。");
    QTest::newRow("unknown text as it is") << "en" << QByteArray("未知の文") << QByteArray("未知の文");
}

void TranslationsTest::coreTexts() {
    QFETCH(QString, language);
    QFETCH(QByteArray, core);
    QFETCH(QByteArray, shown);
    // Must succeed for the empty code as well, which the Japanese rows pass.
    QVERIFY(InstallTranslations(language));
    QCOMPARE(CoreText(core.toStdString()).toUtf8(), shown);
}

// lupdate run over the code against copies of the translation files: a text
// marked in the code but missing from a file, or a file's text the code no
// longer has, shows up as unfinished or vanished.
void TranslationsTest::everyMarkedTextIsTranslated() {
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QDir sources(QStringLiteral(KOTEN_SOURCE_DIR));
    // The name filter and the sort make the next comparison exact: a further koten_*.ts file, or a
    // missing one, fails until the list there is changed.
    const QStringList ts = QDir(sources.filePath(QStringLiteral("translations")))
                               .entryList({QStringLiteral("koten_*.ts")}, QDir::Files, QDir::Name);
    QCOMPARE(ts, (QStringList{QStringLiteral("koten_en.ts"), QStringLiteral("koten_zh_CN.ts"),
                              QStringLiteral("koten_zh_TW.ts")}));
    for (const QString& name : ts) {
        const QString copy = scratch.filePath(name);
        QVERIFY(QFile::copy(sources.filePath(QStringLiteral("translations/") + name), copy));
        // QFile::copy() carries the permissions over, so a copy from a read-only source tree could
        // not be rewritten by lupdate.
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        QProcess lupdate;
        lupdate.setProcessChannelMode(QProcess::MergedChannels);
        // lupdate merges the texts it finds into the copy and marks the differences there. Only
        // src/app and src/panel are scanned, so a text marked elsewhere under src would not be
        // seen.
        lupdate.start(QStringLiteral(KOTEN_LUPDATE),
                      {QStringLiteral("-silent"), QStringLiteral("-locations"), QStringLiteral("none"),
                       QStringLiteral("-I"), sources.filePath(QStringLiteral("src")),
                       sources.filePath(QStringLiteral("src/app")), sources.filePath(QStringLiteral("src/panel")),
                       QStringLiteral("-ts"), copy});
        QVERIFY2(lupdate.waitForFinished(60000), qPrintable(name));
        QCOMPARE(lupdate.exitCode(), 0);
        QFile f(copy);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray xml = f.readAll();
        // Counts finished entries only, as an unfinished one carries a type attribute inside the
        // tag. Without this an empty file would pass, having none of the marks looked for below.
        QVERIFY2(xml.count("<translation>") > 50, qPrintable(name));
        for (const char* mark : {"type=\"unfinished\"", "type=\"vanished\"", "type=\"obsolete\""}) {
            const qsizetype at = xml.indexOf(mark);
            // Shows the entry around the mark: 400 bytes from 300 before it, so for a mark at byte
            // 1000 bytes 700 to 1099. Near the start of the file the window begins at 0.
            QVERIFY2(at < 0, qPrintable(name + QStringLiteral(": ") +
                                        QString::fromUtf8(xml.mid(std::max<qsizetype>(0, at - 300), 400))));
        }
    }
}

// Each row is a small C++ source for the scanner. The outer raw strings keep quotes and
// backslashes as the scanner would read them from a file; the delimiter s or x lets a source hold
// )" itself.
void TranslationsTest::unmarkedTextsAreFound_data() {
    QTest::addColumn<QString>("file");  // its path under src/, for the allow-list
    QTest::addColumn<QString>("source");
    QTest::addColumn<QStringList>("found");  // "line:text"
    const QString any = QStringLiteral("app/any.cpp");
    const auto u = [](const char* utf8) { return QString::fromUtf8(utf8); };
    const QStringList none;
    QTest::newRow("QStringLiteral") << any << u(R"s(AddAction(ID, QStringLiteral("この頁から読む(&R)"));)s")
                                    << QStringList{u("1:この頁から読む(&R)")};
    QTest::newRow("bare literal") << any << u(R"s(label->setText("頁");)s") << QStringList{u("1:頁")};
    QTest::newRow("tr") << any << u(R"s(AddAction(ID, tr("頁へ移動(&G)..."));)s") << none;
    QTest::newRow("tr with a disambiguation") << any << u(R"s(a->setText(tr("ヘルプ(&H)", "the guide command"));)s")
                                              << none;
    // Only the name directly before the parenthesis counts, so a class in front of tr changes
    // nothing.
    QTest::newRow("qualified tr") << any << u(R"s(ShowAppMessage(CHelpWnd::tr("戻る"));)s") << none;
    QTest::newRow("QT_TR_NOOP") << any << u(R"s(const char* t[] = {QT_TR_NOOP("全文"), QT_TR_NOOP("注釈")};)s") << none;
    // The text is the second argument here: the scanner accepts it after a comma, a literal, an
    // opening parenthesis and the macro's name.
    QTest::newRow("QT_TRANSLATE_NOOP") << any << u("constexpr const char* k =\n    QT_TRANSLATE_NOOP(\"koten::CMainFrame\", "
                                                   "\"もう最後の巻まで至りました。\");")
                                       << none;
    QTest::newRow("translate") << any << u(R"s(QCoreApplication::translate("PageLocation", "第%1頁").arg(1))s") << none;
    // The first argument of translate() is the context, so Japanese there is reported although the
    // call is a translation call.
    QTest::newRow("a context is not a text") << any << u(R"s(QCoreApplication::translate("頁", text))s")
                                             << QStringList{u("1:頁")};
    QTest::newRow("beside a marked text") << any << u(R"s(tr("a") + QStringLiteral("頁"))s") << QStringList{u("1:頁")};
    // Text in comments is skipped, also when a block comment holds quotes and runs over a line
    // end.
    QTest::newRow("comments") << any << u("// QStringLiteral(\"頁\")\n/* \"巻\"\n \"巻\" */ x = 1;") << none;
    QTest::newRow("adjacent literals marked") << any << u("tr(\"出典は\"\n   \"頁\")") << none;
    // Joined into one text and reported at the line of its first part.
    QTest::newRow("adjacent literals unmarked") << any << u("QStringLiteral(\"<p>\"\n    \"データ</p>\")")
                                                << QStringList{u("1:<p>データ</p>")};
    QTest::newRow("line numbers") << any << u("a;\n/* b\n */\nQStringLiteral(\"巻\");") << QStringList{u("4:巻")};
    QTest::newRow("raw and prefixed") << any << u(R"x(f(R"(頁)", u8"巻", L"x");)x")
                                      << QStringList{u("1:頁"), u("1:巻")};
    // U+9801 lies in the range of unified ideographs, so the escape counts as Japanese; the report
    // shows it as written, not decoded.
    QTest::newRow("escaped") << any << u(R"s(QStringLiteral("\u9801"))s") << QStringList{u("1:\\u9801")};
    // A quote inside a character literal must not open a string, or the rest of the line would be
    // read inside out.
    QTest::newRow("quotes in character literals") << any << u(R"s(QChar('"') + QStringLiteral("頁") + QChar('\''))s")
                                                  << QStringList{u("1:頁")};
    // These symbols lie below U+2E80, where the scanner's CJK ranges begin; the full-width
    // brackets in the next row lie in U+FF00 to U+FFEF and do count.
    QTest::newRow("symbols are no text") << any << u(R"s(QStringLiteral("▲ ✕ › … %1/%2"))s") << none;
    QTest::newRow("full-width punctuation") << any << u(R"s(QStringLiteral("%1（%2）"))s") << QStringList{u("1:%1（%2）")};
    QTest::newRow("allowed in its file") << QStringLiteral("app/page_location.cpp") << u(R"s(QStringLiteral("《%1》"))s")
                                         << none;
    // The same text as in the row above but in another file: an allow-list entry holds for its
    // file and exact text together.
    QTest::newRow("allowed only in its file") << QStringLiteral("app/findbar.cpp") << u(R"s(QStringLiteral("《%1》"))s")
                                              << QStringList{u("1:《%1》")};
}

void TranslationsTest::unmarkedTextsAreFound() {
    QFETCH(QString, file);
    QFETCH(QString, source);
    QFETCH(QStringList, found);
    QStringList shown;
    // Compared as a whole list, so order, line numbers and the number of finds all have to agree.
    for (const test::SourceText& t : test::FindUnmarkedTexts(source, file))
        shown << QString::number(t.line) + QLatin1Char(':') + t.text;
    QCOMPARE(shown, found);
}

// No source of the window or the panel holds a Japanese text that is not
// marked for translation (but the allow-list's).
void TranslationsTest::everySourceMarksItsTexts() {
    const QDir src(QDir(QStringLiteral(KOTEN_SOURCE_DIR)).filePath(QStringLiteral("src")));
    QStringList unmarked;
    int files = 0;
    for (const QString& folder : {QStringLiteral("app"), QStringLiteral("panel")}) {
        // Without the Subdirectories flag the iterator stays in the folder itself; sources put in
        // a folder below it would not be checked.
        QDirIterator it(src.filePath(folder), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile f(path);
            QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(path));
            // The path relative to src, such as app/page_location.cpp, is the form in which the
            // allow-list names its files.
            const QString name = src.relativeFilePath(path);
            ++files;
            // The text goes in last: a literal such as 《%1》 holds place markers of its own, which
            // a later arg() would fill in.
            for (const test::SourceText& t : test::FindUnmarkedTexts(QString::fromUtf8(f.readAll()), name))
                unmarked << QStringLiteral("src/%1:%2: %3").arg(name).arg(t.line).arg(t.text);
        }
    }
    // Guards against a wrong source directory, where a scan of nothing would find nothing and
    // pass.
    QVERIFY(files > 40);
    QVERIFY2(unmarked.isEmpty(),
             qPrintable(QStringLiteral("texts not marked for translation (tr, QT_TRANSLATE_NOOP), or to be "
                                       "allowed with a reason in unmarked_texts.h:\n") +
                        unmarked.join(QLatin1Char('\n'))));
}

namespace {

// "where: text" for each text on root and its children (windows, menus,
// actions, tool tips, labels, buttons, tabs, list headers, field hints)
// that holds a CJK character once the book's own names are taken out.
QStringList JapaneseOnShow(QWidget* root, const QStringList& names) {
    // Goes by what the widgets hold, not by what is visible: findChildren() also returns hidden
    // widgets, so closed menus and unopened tabs are checked too.
    QStringList found;
    const auto check = [&](const QString& where, const QString& text) {
        QString rest = text;
        // Names are removed in the order given, so the caller has to put longer ones first. The
        // report still quotes the whole text, names included.
        for (const QString& n : names) rest.remove(n);
        if (test::unmarked_detail::HoldsCjk(rest)) found << where + QStringLiteral(": ") + text;
    };
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    // findChildren() returns descendants only; the root's own title and tips would be missed.
    widgets.prepend(root);
    for (QWidget* w : std::as_const(widgets)) {
        const QString id = QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + w->objectName();
        check(id + QStringLiteral(" title"), w->windowTitle());
        check(id + QStringLiteral(" tip"), w->toolTip());
        check(id + QStringLiteral(" status tip"), w->statusTip());
        check(id + QStringLiteral(" accessible name"), w->accessibleName());
        check(id + QStringLiteral(" accessible description"), w->accessibleDescription());
        if (auto* l = qobject_cast<QLabel*>(w)) check(id, l->text());
        if (auto* b = qobject_cast<QAbstractButton*>(w)) check(id, b->text());
        // Only the hint is read, not the contents, as what stands in the field is the reader's
        // input.
        if (auto* e = qobject_cast<QLineEdit*>(w)) check(id + QStringLiteral(" hint"), e->placeholderText());
        if (auto* g = qobject_cast<QGroupBox*>(w)) check(id, g->title());
        if (auto* m = qobject_cast<QMenu*>(w)) check(id, m->title());
        if (auto* t = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < t->count(); ++i) check(id + QStringLiteral(" tab"), t->tabText(i) + t->tabToolTip(i));
        // Only the headers are read. The rows carry the book's contents, which are Japanese in
        // every language.
        if (auto* t = qobject_cast<QTreeWidget*>(w))
            for (int c = 0; c < t->columnCount(); ++c)
                check(id + QStringLiteral(" header"), t->headerItem()->text(c) + t->headerItem()->toolTip(c));
    }
    // Actions are not widgets, so the loop above does not meet them.
    for (QAction* a : root->findChildren<QAction*>())
        check(QStringLiteral("action ") + a->objectName(),
              QStringList{a->text(), a->toolTip(), a->statusTip(), a->iconText()}.join(QStringLiteral(" | ")));
    return found;
}

}  // namespace

// Started in English, the main window, the panel, the find bar, the About
// box and the guide's window show no Japanese but the book's own names:
// at start, and once a search has opened a result page (statistics, pager,
// status bar).
void TranslationsTest::englishWindowShowsNoJapanese() {
    int code = -1;
    QVERIFY(m_pApp->InitInstance({QStringLiteral("koten"), QStringLiteral("--no-splash"), QStringLiteral("--data"),
                                  QString::fromStdString(m_pData->path()), QStringLiteral("--lang"),
                                  QStringLiteral("en")},
                                 code));
    CMainFrame* frame = m_pApp->MainFrame();
    CLeftForm* form = frame->GetLeftForm();
    QStringList names;
    // Starts at 1, leaving out record 0. The count of 9 below pins this to the fixture book, so a
    // book with other records fails there and not in a puzzling list of texts.
    for (std::int32_t r = 1; r < form->NodeCount(); ++r)
        names << QString::fromStdU16String(form->Contents().Item(r).Name());
    QCOMPARE(names.size(), 9);
    // Longest first, because a short name removed from inside a longer one leaves a remnant that
    // counts as Japanese: with 天 and 天地, taking 天 out first would leave 地.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    QStringList japanese = JapaneseOnShow(frame, names);

    form->Tree()->setCurrentItem(form->ItemOfRecord(1));
    form->KeywordEdit()->setText(QString::fromUtf8("天"));
    QTest::mouseClick(qobject_cast<QAbstractButton*>(form->GetDlgItem(IDC_SEARCH)), Qt::LeftButton);
    // The results may arrive after the click, so this waits while events run. More than one row is
    // needed because the next line selects the row at index 1.
    QTRY_VERIFY(form->ResultList()->topLevelItemCount() > 1);
    form->ResultList()->setCurrentItem(form->ResultList()->topLevelItem(1));
    auto* page = frame->findChild<QLabel*>(QStringLiteral("statusPage"));
    QVERIFY(page);
    // Waits for both the result page and the status bar's page text, so that the second check
    // reads the finished window and not one still loading.
    QTRY_VERIFY_WITH_TIMEOUT(form->ReadingState().IsResultOnShow() && !page->text().isEmpty(), 20000);
    // The reader's own keyword, shown back in the narrowing trail, is no
    // text of the program.
    names << QString::fromUtf8("天");
    // Checks the whole window again, now with the texts that only a search brings. The keyword was
    // added at the end of the sorted names, so as the shortest it cannot break up a longer one.
    japanese += JapaneseOnShow(frame, names);
    {
        // Both windows are stack objects with the frame as parent; the inner block destroys them
        // before cleanup() closes the program, so the frame never deletes them itself.
        CAboutDlg about(frame, QString());
        japanese += JapaneseOnShow(&about, names);
        CHelpWnd help(frame);
        japanese += JapaneseOnShow(&help, names);
    }
    // The frame was checked twice, so a text that stands there both before and after the search
    // would be listed twice.
    japanese.removeDuplicates();
    QVERIFY2(japanese.isEmpty(), qPrintable(japanese.join(QLatin1Char('\n'))));
}

// Replaces the QTEST_MAIN macro because the tests need the program's own application object.
int main(int argc, char** argv) {
    // Qt requires this attribute to be set before the application object is constructed.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    CBookApp app(argc, argv);
    TranslationsTest test(&app);
    // Returns the number of failed tests, so the exit code is 0 only when all have passed.
    return QTest::qExec(&test, argc, argv);
}

#include "translations_test.moc"
