// The default book made from the empty window: the button the window
// offers when no book is found, the progress lines it reads, and the
// endings of a build run through a stand-in for koten-tool written here (a
// script that runs the real koten-tool on a small text tree, one that
// fails, one that waits to be cancelled).
#include <signal.h>

#include <QFile>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTreeWidget>

#include <filesystem>
#include <memory>

#include "app/app_messages.h"
#include "app/book.h"
#include "app/bookview.h"
#include "app/command_ids.h"
#include "app/default_book_runner.h"
#include "app/mainfrm.h"
#include "app/no_book_page.h"
#include "app/st_splitterwnd.h"
#include "app/reading_settings.h"
#include "book_fixture.h"
#include "panel/leftform.h"

using namespace koten;

Q_DECLARE_METATYPE(koten::CDefaultBookRunner::ProgressLine)

class DefaultBookTest : public QObject {
    Q_OBJECT
public:
    explicit DefaultBookTest(CBookApp* app) : m_pApp(app) {}

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void parsesProgressLines_data();
    void parsesProgressLines();
    void emptyWindowOffersTheButton();
    void buildsAndOpensTheBook();
    void failureShowsTheToolsWordsAndKeepsTheButton_data();
    void failureShowsTheToolsWordsAndKeepsTheButton();
    void cancelStopsTheToolAndWhatItStarted();
    void cancelTooLateOpensTheBook();

private:
    // Starts the program over the scratch folders, where no book is.
    CNoBookPage* StartWithoutBook();
    // A stand-in for koten-tool: body runs under /bin/sh with its
    // arguments; they are also kept in args.txt.
    QString StandIn(const QByteArray& body);
    QString Scratch(const QString& rel) const { return QString::fromStdString(m_pRoot->File(rel.toStdString())); }

    CBookApp* m_pApp;
    std::unique_ptr<koten::test::TempDir> m_pRoot;
    koten::test::RecordingSink m_Sink;
};

void DefaultBookTest::initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    qRegisterMetaType<CDefaultBookRunner::ProgressLine>();
    SetAppMessages(&m_Sink);
}

void DefaultBookTest::init() {
    OpenUserSettings()->clear();
    m_pRoot = std::make_unique<koten::test::TempDir>();
    for (const char* d : {"exe", "home", "sys"}) std::filesystem::create_directories(m_pRoot->File(d));
}

void DefaultBookTest::cleanup() {
    m_pApp->ExitInstance();
    OpenUserSettings()->clear();
    m_pRoot.reset();
    QVERIFY2(m_Sink.messages.isEmpty(), qPrintable(m_Sink.messages.join(QLatin1Char('|'))));
}

CNoBookPage* DefaultBookTest::StartWithoutBook() {
    DataLookupEnv env;
    env.exeDir = m_pRoot->File("exe");
    env.xdgDataHome = m_pRoot->File("home");
    env.xdgDataDirs = m_pRoot->File("sys");
    env.home = m_pRoot->File("nohome");
    m_pApp->SetDataLookupEnv(env);
    int code = -1;
    const bool started = m_pApp->InitInstance({QStringLiteral("koten"), QStringLiteral("--no-splash")}, code);
    m_pApp->SetDataLookupEnv(std::nullopt);
    if (!started) return nullptr;
    // The lookup's message comes first, once the window is up.
    if (!QTest::qWaitFor([this] { return !m_Sink.messages.isEmpty(); })) return nullptr;
    m_Sink.messages.clear();
    return m_pApp->MainFrame()->findChild<CNoBookPage*>();
}

QString DefaultBookTest::StandIn(const QByteArray& body) {
    const QString path = Scratch(QStringLiteral("koten-tool-stand-in"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return QString();
    f.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + Scratch(QStringLiteral("args.txt")).toUtf8() + "'\n" + body);
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

void DefaultBookTest::parsesProgressLines_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qint64>("done");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<QString>("stage");
    QTest::addColumn<QString>("what");
    QTest::newRow("read") << QByteArray("progress 37 77 read 唐詩 卷一\n") << true << 37LL << 77LL << "read"
                          << "唐詩 卷一";
    QTest::newRow("no total") << QByteArray("progress 0 0 fetch npm") << true << 0LL << 0LL << "fetch" << "npm";
    QTest::newRow("no what") << QByteArray("progress 0 0 index\r\n") << true << 0LL << 0LL << "index" << "";
    QTest::newRow("npm's own output") << QByteArray("added 1 package in 3s") << false << 0LL << 0LL << "" << "";
    QTest::newRow("the tool's error") << QByteArray("koten-tool build: cannot run npm") << false << 0LL << 0LL << ""
                                      << "";
    QTest::newRow("no stage") << QByteArray("progress 1 2") << false << 0LL << 0LL << "" << "";
    QTest::newRow("empty stage") << QByteArray("progress 1 2 ") << false << 0LL << 0LL << "" << "";
    QTest::newRow("negative") << QByteArray("progress -1 2 read") << false << 0LL << 0LL << "" << "";
    QTest::newRow("not a number") << QByteArray("progress 1x 2 read") << false << 0LL << 0LL << "" << "";
    QTest::newRow("too long a number") << QByteArray("progress 1 99999999999999999999 read") << false << 0LL << 0LL
                                       << "" << "";
    QTest::newRow("two spaces") << QByteArray("progress  1 2 read") << false << 0LL << 0LL << "" << "";
}

void DefaultBookTest::parsesProgressLines() {
    QFETCH(QByteArray, line);
    QFETCH(bool, valid);
    const auto p = CDefaultBookRunner::ParseProgressLine(line);
    QCOMPARE(p.has_value(), valid);
    if (!valid) return;
    QTEST(p->done, "done");
    QTEST(p->total, "total");
    QTEST(p->stage, "stage");
    QTEST(p->what, "what");
}

void DefaultBookTest::emptyWindowOffersTheButton() {
    CNoBookPage* page = StartWithoutBook();
    QVERIFY(page);
    CMainFrame* frame = m_pApp->MainFrame();
    QCOMPARE(frame->GetLeftForm()->Tree()->topLevelItemCount(), 0);
    // The page lies over the viewer and follows it.
    QCOMPARE(frame->NoBookPage(), page);
    const auto viewerRect = [frame] {
        return QRect(frame->GetBookView()->mapTo(frame, QPoint(0, 0)), frame->GetBookView()->size());
    };
    QVERIFY(page->isVisible());
    QTRY_COMPARE(page->geometry(), viewerRect());
    // The panes stay laid out beneath, so the panel width the window keeps
    // in the settings is a real one.
    QVERIFY(frame->GetSplitter()->isVisible());
    QCOMPARE(frame->GetSplitter()->sizes().first(), 260);
    frame->resize(frame->width() - 100, frame->height() - 50);
    QTRY_COMPARE(page->geometry(), viewerRect());
    QVERIFY(frame->RouteCommand(ID_SHOW_ALL));  // the panel hidden: the viewer takes its room
    QTRY_COMPARE(page->geometry(), viewerRect());
    QVERIFY(frame->RouteCommand(ID_SHOW_ALL));
    QPushButton* button = page->MakeButton();
    QCOMPARE(button->text(), QStringLiteral("既定の本を作る"));
    QVERIFY(button->isVisible() && button->isEnabled());
    // The book goes where the lookup looks for the user's book, made by
    // the tool beside the program with the command a user would type.
    QCOMPARE(page->BookDir(), Scratch(QStringLiteral("home/koten/book")));
    QCOMPARE(page->Runner().Arguments(page->BookDir()),
             (QStringList{QStringLiteral("build"), QStringLiteral("--default"), QStringLiteral("--out"),
                          page->BookDir(), QStringLiteral("--progress-lines")}));
    QVERIFY(page->Runner().Program().endsWith(QStringLiteral("koten-tool")));
}

void DefaultBookTest::buildsAndOpensTheBook() {
    // The stand-in builds a small text tree with the real tool, its
    // progress lines and all, where the window asked for the book.
    const QString src = Scratch(QStringLiteral("src"));
    for (const char* rel : {"src/1_甲/書一/卷一.txt", "src/1_甲/書一/卷二.txt", "src/2_乙/書二/卷一.txt"}) {
        std::filesystem::create_directories(std::filesystem::path(m_pRoot->File(rel)).parent_path());
        m_pRoot->Write(rel, "# 題\n天地玄黃，宇宙洪荒。\n");
    }
    const QString program = StandIn("for a; do [ \"$prev\" = --out ] && out=$a; prev=$a; done\n"
                                     "mkdir -p \"$(dirname \"$out\")\"\n"
                                     "echo 'progress 0 0 fetch stand-in' >&2\n"
                                     "exec '" KOTEN_TOOL_PATH "' build --from text '" +
                                     src.toUtf8() + "' --out \"$out\" --progress-lines\n");
    CNoBookPage* page = StartWithoutBook();
    QVERIFY(page);
    QPointer<CMainFrame> emptyWindow = m_pApp->MainFrame();
    page->Runner().SetProgram(program);
    QSignalSpy progress(&page->Runner(), &CDefaultBookRunner::Progress);
    QTest::mouseClick(page->MakeButton(), Qt::LeftButton);
    QVERIFY(page->ProgressDialog() && page->ProgressDialog()->isVisible());
    QVERIFY(page->ProgressDialog()->isModal());
    QVERIFY(!page->MakeButton()->isEnabled());

    // The book opens in the window at once: a new window over it in the
    // place of the empty one.
    QTRY_VERIFY_WITH_TIMEOUT(m_pApp->MainFrame() != emptyWindow.data(), 20000);
    CMainFrame* frame = m_pApp->MainFrame();
    QCOMPARE(m_pApp->DataDir(), Scratch(QStringLiteral("home/koten/book")));
    QCOMPARE(frame->GetLeftForm()->Tree()->topLevelItemCount(), 2);
    QCOMPARE(frame->GetLeftForm()->Tree()->topLevelItem(0)->text(0), QStringLiteral("甲"));
    QVERIFY(frame->isVisible());
    QVERIFY(frame->findChild<CNoBookPage*>() == nullptr);
    QTRY_VERIFY(emptyWindow.isNull());
    // The window made the call the command line makes.
    QCOMPARE(QString::fromUtf8(m_pRoot->Read("args.txt")).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
             (QStringList{QStringLiteral("build"), QStringLiteral("--default"), QStringLiteral("--out"),
                          Scratch(QStringLiteral("home/koten/book")), QStringLiteral("--progress-lines")}));
    // It read the stand-in's line and the real tool's.
    QStringList stages;
    for (const QList<QVariant>& args : progress)
        stages << args.at(0).value<CDefaultBookRunner::ProgressLine>().stage;
    QVERIFY2(stages.contains(QStringLiteral("fetch")) && stages.contains(QStringLiteral("read")) &&
                 stages.contains(QStringLiteral("index")),
             qPrintable(stages.join(QLatin1Char(' '))));
}

void DefaultBookTest::failureShowsTheToolsWordsAndKeepsTheButton_data() {
    QTest::addColumn<QByteArray>("body");  // empty: no program there
    QTest::addColumn<QString>("says");
    QTest::newRow("tool fails") << QByteArray("echo 'progress 0 0 fetch npm' >&2\n"
                                              "echo 'npm ERR! network' >&2\n"
                                              "echo 'koten-tool build: npm install failed (status 256)' >&2\n"
                                              "exit 1\n")
                                << "npm ERR! network\nkoten-tool build: npm install failed (status 256)";
    QTest::newRow("tool crashes") << QByteArray("echo 'koten-tool build: stopped' >&2\nkill -SEGV $$\n")
                                  << "が途中で止まりました。\nkoten-tool build: stopped";
    QTest::newRow("no tool") << QByteArray() << "を起動できませんでした";
}

void DefaultBookTest::failureShowsTheToolsWordsAndKeepsTheButton() {
    QFETCH(QByteArray, body);
    QFETCH(QString, says);
    const QString program = body.isEmpty() ? Scratch(QStringLiteral("nothing/koten-tool")) : StandIn(body);
    CNoBookPage* page = StartWithoutBook();
    QVERIFY(page);
    CMainFrame* window = m_pApp->MainFrame();
    page->Runner().SetProgram(program);
    QTest::mouseClick(page->MakeButton(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(m_Sink.messages.size(), 1, 10000);
    const QString message = m_Sink.messages.takeFirst();
    QVERIFY2(message.startsWith(QStringLiteral("既定の本を作れませんでした。")), qPrintable(message));
    QVERIFY2(message.contains(says), qPrintable(message));
    // The empty window stays, ready for another try.
    QCOMPARE(m_pApp->MainFrame(), window);
    QTRY_VERIFY(page->ProgressDialog() == nullptr);
    QVERIFY(page->MakeButton()->isEnabled());
    QVERIFY(page->isVisible());
    QVERIFY(!std::filesystem::exists(m_pRoot->File("home/koten/book")));
}

void DefaultBookTest::cancelStopsTheToolAndWhatItStarted() {
    // The stand-in starts a child, as the tool starts npm, and waits.
    const QString pidFile = Scratch(QStringLiteral("child.pid"));
    const QString program = StandIn("sleep 300 &\necho $! > '" + pidFile.toUtf8() +
                                    "'\necho 'progress 0 0 fetch npm' >&2\nwait\n");
    CNoBookPage* page = StartWithoutBook();
    QVERIFY(page);
    CMainFrame* window = m_pApp->MainFrame();
    page->Runner().SetProgram(program);
    QSignalSpy progress(&page->Runner(), &CDefaultBookRunner::Progress);
    QSignalSpy finished(&page->Runner(), &CDefaultBookRunner::Finished);
    QTest::mouseClick(page->MakeButton(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(progress.size(), 1, 10000);
    QProgressDialog* dialog = page->ProgressDialog();
    QVERIFY(dialog);
    // Busy while fetching: the stage has no total.
    QCOMPARE(dialog->maximum(), 0);
    QCOMPARE(dialog->labelText(), CNoBookPage::StageText(progress.at(0).at(0).value<CDefaultBookRunner::ProgressLine>()));
    const qint64 child = QString::fromUtf8(m_pRoot->Read("child.pid")).trimmed().toLongLong();
    QVERIFY(child > 0);
    // The reader's Cancel: the dialog's one button.
    const QList<QPushButton*> buttons = dialog->findChildren<QPushButton*>();
    QCOMPARE(buttons.size(), 1);
    QCOMPARE(buttons.first()->text(), QStringLiteral("中止"));
    QTest::mouseClick(buttons.first(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 10000);
    QCOMPARE(finished.at(0).at(0).value<CDefaultBookRunner::Outcome>(), CDefaultBookRunner::Cancelled);
    QVERIFY(!page->Runner().IsRunning());
    // The child went too (gone, or dead and waiting to be reaped).
    const auto alive = [child] {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(child));
        if (!stat.open(QIODevice::ReadOnly)) return false;
        const QByteArray s = stat.readAll();
        const qsizetype close = s.lastIndexOf(')');
        return close > 0 && s.size() > close + 2 && s.at(close + 2) != 'Z';
    };
    QTRY_VERIFY_WITH_TIMEOUT(!alive(), 10000);
    // No message for a cancel; the empty window stays.
    QTest::qWait(20);
    QVERIFY(m_Sink.messages.isEmpty());
    QCOMPARE(m_pApp->MainFrame(), window);
    QVERIFY(page->MakeButton()->isEnabled());
    QTRY_VERIFY(page->ProgressDialog() == nullptr);
}

void DefaultBookTest::cancelTooLateOpensTheBook() {
    // The stand-in has put the book in place and ends well when stopped,
    // as the tool does when the stop comes after the swap.
    for (const char* rel : {"src/1_甲/書一/卷一.txt", "src/2_乙/書二/卷一.txt"}) {
        std::filesystem::create_directories(std::filesystem::path(m_pRoot->File(rel)).parent_path());
        m_pRoot->Write(rel, "# 題\n天地玄黃，宇宙洪荒。\n");
    }
    const QString program =
        StandIn("for a; do [ \"$prev\" = --out ] && out=$a; prev=$a; done\n"
                "mkdir -p \"$(dirname \"$out\")\"\n"
                "'" KOTEN_TOOL_PATH "' build --from text '" + Scratch(QStringLiteral("src")).toUtf8() +
                "' --out \"$out\" >/dev/null 2>&1 || exit 1\n"
                "trap 'exit 0' TERM\n"
                "echo 'progress 0 0 index writing the indexes' >&2\n"
                "sleep 300 &\nwait\n");
    CNoBookPage* page = StartWithoutBook();
    QVERIFY(page);
    QPointer<CMainFrame> emptyWindow = m_pApp->MainFrame();
    page->Runner().SetProgram(program);
    QSignalSpy progress(&page->Runner(), &CDefaultBookRunner::Progress);
    QTest::mouseClick(page->MakeButton(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(progress.size(), 1, 20000);
    page->Runner().Cancel();
    QTRY_VERIFY_WITH_TIMEOUT(m_pApp->MainFrame() != emptyWindow.data(), 20000);
    QCOMPARE(m_pApp->MainFrame()->GetLeftForm()->Tree()->topLevelItemCount(), 2);
}

int main(int argc, char** argv) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    CBookApp app(argc, argv);
    DefaultBookTest test(&app);
    return QTest::qExec(&test, argc, argv);
}

#include "default_book_test.moc"
