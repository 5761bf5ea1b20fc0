// The language of the user interface: which translation the locale
// variables and --lang choose, the menu titles, window title and panel tabs
// in each language (byte for byte Japanese for C and Japanese), core's texts
// through CoreText, and translation files that cover every text the code
// marks for translation.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QProcess>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "app/app_messages.h"
#include "app/book.h"
#include "app/mainfrm.h"
#include "app/splash.h"
#include "app/translations.h"
#include "book_fixture.h"
#include "core/common/messages.h"
#include "core/contents/result_rows.h"
#include "core/search/query_check.h"
#include "panel/core_text.h"
#include "panel/leftform.h"

using namespace koten;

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

private:
    CBookApp* m_pApp;
    std::unique_ptr<koten::test::TempDir> m_pData;
    koten::test::RecordingSink m_Sink;
};

void TranslationsTest::initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    m_pData = std::make_unique<koten::test::TempDir>();
    std::string error;
    QVERIFY2(koten::test::WriteBook(m_pData->path(), &error), error.c_str());
    SetAppMessages(&m_Sink);
}

void TranslationsTest::cleanup() {
    m_pApp->ExitInstance();
    InstallTranslations(QString());
    QVERIFY2(m_Sink.messages.isEmpty(), qPrintable(m_Sink.messages.join(QLatin1Char('|'))));
}

void TranslationsTest::cleanupTestCase() { SetAppMessages(nullptr); }

void TranslationsTest::languageOfTheEnvironment_data() {
    QTest::addColumn<QString>("language");  // $LANGUAGE
    QTest::addColumn<QString>("lcAll");
    QTest::addColumn<QString>("lcMessages");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("chosen");
    const QString ja;  // Japanese: no translation
    QTest::newRow("nothing set") << "" << "" << "" << "" << ja;
    QTest::newRow("C") << "" << "" << "" << "C" << ja;
    QTest::newRow("C.UTF-8 ignores LANGUAGE") << "zh_CN" << "" << "" << "C.UTF-8" << ja;
    QTest::newRow("POSIX in LC_ALL wins") << "en" << "POSIX" << "" << "zh_CN.UTF-8" << ja;
    QTest::newRow("Japanese") << "" << "" << "" << "ja_JP.UTF-8" << ja;
    QTest::newRow("English") << "" << "" << "" << "en_US.UTF-8" << "en";
    QTest::newRow("British English") << "" << "" << "" << "en_GB" << "en";
    QTest::newRow("Taiwan") << "" << "" << "" << "zh_TW.UTF-8" << "zh_TW";
    QTest::newRow("Hong Kong") << "" << "" << "" << "zh_HK.UTF-8" << "zh_TW";
    QTest::newRow("Macau") << "" << "" << "" << "zh_MO" << "zh_TW";
    QTest::newRow("mainland") << "" << "" << "" << "zh_CN.UTF-8" << "zh_CN";
    QTest::newRow("Singapore") << "" << "" << "" << "zh_SG.UTF-8" << "zh_CN";
    QTest::newRow("language without translation") << "" << "" << "" << "de_DE.UTF-8" << ja;
    QTest::newRow("LANGUAGE falls back to English") << "de:en" << "" << "" << "de_DE.UTF-8" << "en";
    QTest::newRow("LANGUAGE Japanese first") << "ja:en" << "" << "" << "en_US.UTF-8" << ja;
    QTest::newRow("LANGUAGE script tag") << "zh-Hant" << "" << "" << "en_US.UTF-8" << "zh_TW";
    QTest::newRow("LC_MESSAGES before LANG") << "" << "" << "zh_TW.UTF-8" << "ja_JP.UTF-8" << "zh_TW";
    QTest::newRow("LC_ALL before everything") << "" << "en_US.UTF-8" << "zh_TW" << "zh_CN" << "en";
}

void TranslationsTest::languageOfTheEnvironment() {
    QFETCH(QString, language);
    QFETCH(QString, lcAll);
    QFETCH(QString, lcMessages);
    QFETCH(QString, lang);
    QFETCH(QString, chosen);
    const LocaleEnv env{language, lcAll, lcMessages, lang};
    QCOMPARE(InterfaceLanguage(env), chosen);
}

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
    QTest::newRow("zh") << "zh" << true << "zh_CN";
    QTest::newRow("fr") << "fr" << false << "";
}

void TranslationsTest::languageOption() {
    QFETCH(QString, value);
    QFETCH(bool, known);
    QFETCH(QString, chosen);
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
    QCOMPARE(code, known ? 0 : 2);
}

void TranslationsTest::menuTitles_data() {
    QTest::addColumn<QStringList>("args");     // after --data BOOK
    QTest::addColumn<QByteArray>("langEnv");   // $LANG for the start, "" keeps the test's own
    QTest::addColumn<QStringList>("titles");   // menus, then the window title, then the two tabs
    // The Japanese texts as UTF-8 bytes, compared byte for byte.
    const QStringList japanese = {
        QString::fromUtf8("ファイル(&F)"), QString::fromUtf8("編集(&E)"), QString::fromUtf8("表示(&V)"),
        QString::fromUtf8("一覧(&L)"),       QString::fromUtf8("ヘルプ(&H)"), QString::fromUtf8("Koten 古典籍全文検索"),
        QString::fromUtf8("目録"),         QString::fromUtf8("検索")};
    const QStringList english = {QStringLiteral("&File"),   QStringLiteral("&Edit"),
                                 QStringLiteral("&View"),   QStringLiteral("&Browse"),
                                 QStringLiteral("&Help"),   QStringLiteral("Koten Classical Text Search"),
                                 QStringLiteral("Contents"), QStringLiteral("Search")};
    const QStringList traditional = {
        QString::fromUtf8("檔案(&F)"), QString::fromUtf8("編輯(&E)"), QString::fromUtf8("檢視(&V)"),
        QString::fromUtf8("瀏覽(&L)"),   QString::fromUtf8("說明(&H)"), QString::fromUtf8("Koten 古典籍全文檢索"),
        QString::fromUtf8("目錄"),     QString::fromUtf8("檢索")};
    const QStringList simplified = {
        QString::fromUtf8("文件(&F)"), QString::fromUtf8("编辑(&E)"), QString::fromUtf8("视图(&V)"),
        QString::fromUtf8("浏览(&L)"),   QString::fromUtf8("帮助(&H)"), QString::fromUtf8("Koten 古典籍全文检索"),
        QString::fromUtf8("目录"),     QString::fromUtf8("检索")};
    const auto lang = [](const char* l) { return QStringList{QStringLiteral("--lang"), QString::fromLatin1(l)}; };
    QTest::newRow("--lang C") << lang("C") << QByteArray() << japanese;
    QTest::newRow("--lang ja") << lang("ja") << QByteArray() << japanese;
    QTest::newRow("--lang en") << lang("en") << QByteArray() << english;
    QTest::newRow("--lang zh_TW") << lang("zh_TW") << QByteArray() << traditional;
    QTest::newRow("--lang zh_HK") << lang("zh_HK") << QByteArray() << traditional;
    QTest::newRow("--lang zh_CN") << lang("zh_CN") << QByteArray() << simplified;
    QTest::newRow("LANG=C") << QStringList{} << QByteArray("C") << japanese;
    QTest::newRow("LANG=zh_CN.UTF-8") << QStringList{} << QByteArray("zh_CN.UTF-8") << simplified;
    QTest::newRow("--lang en over LANG=zh_TW") << lang("en") << QByteArray("zh_TW.UTF-8") << english;
}

void TranslationsTest::menuTitles() {
    QFETCH(QStringList, args);
    QFETCH(QByteArray, langEnv);
    QFETCH(QStringList, titles);
    // Only LANG speaks for the environment in these rows.
    const char* const vars[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    QHash<QByteArray, QByteArray> saved;
    for (const char* v : vars) {
        if (qEnvironmentVariableIsSet(v)) saved.insert(v, qgetenv(v));
        qunsetenv(v);
    }
    if (!langEnv.isEmpty()) qputenv("LANG", langEnv);
    int code = -1;
    const bool started = m_pApp->InitInstance(QStringList{QStringLiteral("koten"), QStringLiteral("--no-splash"),
                                                          QStringLiteral("--data"),
                                                          QString::fromStdString(m_pData->path())} +
                                                  args,
                                              code);
    for (const char* v : vars) {
        qunsetenv(v);
        if (saved.contains(v)) qputenv(v, saved.value(v));
    }
    QVERIFY(started);
    CMainFrame* frame = m_pApp->MainFrame();
    QStringList shown;
    for (QAction* a : frame->menuBar()->actions()) shown << a->text();
    shown << frame->windowTitle();
    auto* tabs = frame->GetLeftForm()->findChild<QTabWidget*>(QStringLiteral("tab"));
    QVERIFY(tabs);
    for (int i = 0; i < tabs->count(); ++i) shown << tabs->tabText(i);
    QCOMPARE(shown, titles);
    for (int i = 0; i < titles.size(); ++i) QCOMPARE(shown[i].toUtf8(), titles[i].toUtf8());
}

void TranslationsTest::coreTexts_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QByteArray>("core");  // core's text, UTF-8
    QTest::addColumn<QByteArray>("shown");
    const QByteArray statistics = QByteArray::fromStdString(StatisticsLine(1234, 56789));
    const QByteArray invalid = QByteArray(kMsgInvalidCharacters) + "「A」「1」";
    const QByteArray openFailed(kMsgOpenFailed);
    // Japanese, no translation: every text byte for byte, the numbers put back.
    for (const QByteArray& text : {statistics, invalid, openFailed, QByteArray(kMsgNoKeyword)})
        QTest::addRow("ja %s", text.constData()) << QString() << text << text;
    QTest::newRow("en statistics") << "en" << statistics << QByteArray("1234 page(s), 56789 hit(s) in all.");
    QTest::newRow("zh_TW statistics") << "zh_TW" << statistics << QByteArray("共 1234 頁，56789 處。");
    QTest::newRow("zh_CN statistics") << "zh_CN" << statistics << QByteArray("共 1234 页，56789 处。");
    QTest::newRow("en invalid characters")
        << "en" << invalid << QByteArray("The query holds characters that cannot be searched: 「A」「1」");
    QTest::newRow("zh_CN open failed") << "zh_CN" << openFailed << QByteArray("无法打开数据。");
    QTest::newRow("zh_CN open failed, the file named after it")
        << "zh_CN" << openFailed + "ファイル /d/Index-idx.h がありません。"
        << QByteArray("无法打开数据。ファイル /d/Index-idx.h がありません。");
    QTest::newRow("unknown text as it is") << "en" << QByteArray("未知の文") << QByteArray("未知の文");
}

void TranslationsTest::coreTexts() {
    QFETCH(QString, language);
    QFETCH(QByteArray, core);
    QFETCH(QByteArray, shown);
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
    const QStringList ts = QDir(sources.filePath(QStringLiteral("translations")))
                               .entryList({QStringLiteral("koten_*.ts")}, QDir::Files, QDir::Name);
    QCOMPARE(ts, (QStringList{QStringLiteral("koten_en.ts"), QStringLiteral("koten_zh_CN.ts"),
                              QStringLiteral("koten_zh_TW.ts")}));
    for (const QString& name : ts) {
        const QString copy = scratch.filePath(name);
        QVERIFY(QFile::copy(sources.filePath(QStringLiteral("translations/") + name), copy));
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        QProcess lupdate;
        lupdate.setProcessChannelMode(QProcess::MergedChannels);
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
        QVERIFY2(xml.count("<translation>") > 50, qPrintable(name));
        for (const char* mark : {"type=\"unfinished\"", "type=\"vanished\"", "type=\"obsolete\""}) {
            const qsizetype at = xml.indexOf(mark);
            QVERIFY2(at < 0, qPrintable(name + QStringLiteral(": ") +
                                        QString::fromUtf8(xml.mid(std::max<qsizetype>(0, at - 300), 400))));
        }
    }
}

int main(int argc, char** argv) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    CBookApp app(argc, argv);
    TranslationsTest test(&app);
    return QTest::qExec(&test, argc, argv);
}

#include "translations_test.moc"
