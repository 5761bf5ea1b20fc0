// Start-up of the program: the command line, the splash screen and its
// dismissal rules, the settings of the last session, the about box.
#include <QMouseEvent>
#include <QScreen>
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
#include "app/mainfrm.h"
#include "app/reading_settings.h"
#include "app/splash.h"
#include "book_fixture.h"
#include "panel/leftform.h"

using namespace koten;

// Takes the program through its start-up in two ways: with a command line through
// CBookApp::InitInstance, or with a bare CMainFrame where only the splash matters. One application
// object serves all tests, so state left in it, in the splash's static switches or in the saved
// settings would pass from one test to the next; cleanup() resets these after each run. The
// fixture book is written once in initTestCase() and shared. Messages of the program go to m_Sink,
// and a test that leaves one there fails in cleanup().
class StartupTest : public QObject {
    Q_OBJECT
public:
    // The application is borrowed: main() declares it before the test object, so it outlives it.
    explicit StartupTest(CBookApp* app) : m_pApp(app) {}

private slots:
    void initTestCase();
    void cleanup();

    // Qt Test pairs the two slots by name: commandLine_data() fills the table, then commandLine()
    // runs once for each row, with cleanup() after each.
    void commandLine_data();
    void commandLine();
    void startsWithDataDirAndSplash();
    void looksForTheBook_data();
    void looksForTheBook();
    void firstKeyOnlyDismissesSplash();
    void firstClickOnlyDismissesSplash();
    void otherInputKeepsSplash();
    void splashGoesAfterItsTimeout();
    void reopensTheLastPageAndWindow();
    void aboutBoxClosesOnClickOrEsc();

private:
    // The program name takes the place of argv[0], so the options start at the second element.
    QStringList Args(const QStringList& extra) const { return QStringList{QStringLiteral("koten")} + extra; }
    QString DataDir() const { return QString::fromStdString(m_pData->path()); }
    // Makes the main window without InitInstance, so no command line is read. The splash has to be
    // enabled before the call, since the tests expect it to exist on return. The caller owns the
    // frame, which is destroyed when the test function ends, before cleanup() runs.
    std::unique_ptr<CMainFrame> MakeFrame() {
        auto frame = std::make_unique<CMainFrame>(DataDir(), m_pApp);
        frame->resize(1000, 700);
        frame->show();
        return frame;
    }

    CBookApp* m_pApp;
    std::unique_ptr<koten::test::TempDir> m_pData;
    // A test that expects a message must take it out of the list, or cleanup() counts it as a
    // stray one.
    koten::test::RecordingSink m_Sink;
};

void StartupTest::initTestCase() {
    // The user's settings live in the test-mode folder, and every test
    // starts without any.
    QStandardPaths::setTestModeEnabled(true);
    // Must follow the switch to test mode, so that the clearing reaches the test folder and not
    // the user's own settings.
    OpenUserSettings()->clear();
    m_pData = std::make_unique<koten::test::TempDir>();
    std::string error;
    QVERIFY2(koten::test::WriteBook(m_pData->path(), &error), error.c_str());
    SetAppMessages(&m_Sink);
}

// Runs after each test and each data row, also when a check failed halfway. It therefore has to
// cope with an application that never started, as after the splash tests or a refused command
// line.
void StartupTest::cleanup() {
    m_pApp->ExitInstance();
    if (CSplashWnd* s = CSplashWnd::Current()) s->HideSplashWindow();
    CSplashWnd::EnableSplashScreen(false);
    // Zero removes the override: startsWithDataDirAndSplash() runs after such a reset and still
    // expects the ordinary 50000 ms.
    CSplashWnd::SetTimeoutForTesting(0);
    // Comes after ExitInstance(), so that settings written while the window closes are wiped too.
    OpenUserSettings()->clear();
    QVERIFY2(m_Sink.messages.isEmpty(), qPrintable(m_Sink.messages.join(QLatin1Char('|'))));
}

// A start that is refused still has two outcomes: exit code 0 when the option only asks for
// information, 2 when the command line is wrong.
void StartupTest::commandLine_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("starts");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("help") << QStringList{QStringLiteral("--help")} << false << 0;
    QTest::newRow("help-all") << QStringList{QStringLiteral("--help-all")} << false << 0;
    QTest::newRow("version") << QStringList{QStringLiteral("--version")} << false << 0;
    QTest::newRow("unknown option") << QStringList{QStringLiteral("--frobnicate")} << false << 2;
    QTest::newRow("stray argument") << QStringList{QStringLiteral("book.dir")} << false << 2;
    QTest::newRow("missing data folder") << QStringList{QStringLiteral("--data"), QStringLiteral("/nonexistent/koten")}
                                         << false << 2;
    // The "@" stands for the fixture book's folder and is filled in by commandLine().
    QTest::newRow("data folder") << QStringList{QStringLiteral("--no-splash"), QStringLiteral("--data"), QStringLiteral("@")}
                                 << true << 0;
}

void StartupTest::commandLine() {
    QFETCH(QStringList, args);
    QFETCH(bool, starts);
    QFETCH(int, exitCode);
    args.replaceInStrings(QStringLiteral("@"), DataDir());
    // No row expects -1, so the comparison below also proves that InitInstance sets the code on
    // both outcomes.
    int code = -1;
    QCOMPARE(m_pApp->InitInstance(Args(args), code), starts);
    QCOMPARE(code, exitCode);
    QCOMPARE(m_pApp->MainFrame() != nullptr, starts);
    if (starts) {
        QCOMPARE(m_pApp->DataDir(), DataDir());
        QVERIFY(CSplashWnd::Current() == nullptr);
        // The book of the data folder is in the tree.
        QCOMPARE(m_pApp->MainFrame()->GetLeftForm()->Tree()->topLevelItemCount(), 2);
        QVERIFY(m_pApp->MainFrame()->isMaximized() || m_pApp->MainFrame()->isVisible());
        // The application takes About and Exit.
        QVERIFY(m_pApp->MainFrame()->QueryCommand(ID_APP_ABOUT).m_bEnabled);
        QVERIFY(m_pApp->MainFrame()->RouteCommand(ID_APP_EXIT));
        // Exit only closes the window; the frame object is still there to be asked, until
        // cleanup() ends the instance.
        QVERIFY(!m_pApp->MainFrame()->isVisible());
    }
}

void StartupTest::startsWithDataDirAndSplash() {
    int code = -1;
    QVERIFY(m_pApp->InitInstance(Args({QStringLiteral("--data"), DataDir()}), code));
    CSplashWnd* splash = CSplashWnd::Current();
    QVERIFY(splash != nullptr);
    QTRY_VERIFY(splash->isVisible());
    QCOMPARE(splash->TimeoutMs(), 50000);
    // The splash covers the whole screen the main window is on, not just the window.
    QCOMPARE(splash->geometry(), m_pApp->MainFrame()->screen()->geometry());
    // Only one splash at a time.
    CSplashWnd::ShowSplashScreen(m_pApp->MainFrame());
    QCOMPARE(CSplashWnd::Current(), splash);
}

// The lookup over folders made here (none of them the test's own folder,
// which may hold a book): where the program finds its book and, without
// one, the message it starts with instead of the index's bare one.
void StartupTest::looksForTheBook_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("kotenData");
    QTest::addColumn<QString>("bookIn");  // folder under the scratch root given the book, "" none
    QTest::addColumn<QString>("dataDir");
    QTest::addColumn<QStringList>("looked");  // "" when a book is found: no message
    // Paths in these rows are relative to the scratch root. The lookup has to name the folder
    // itself as the data folder.
    QTest::newRow("user data folder") << QStringList{} << QString() << "home/koten/book" << "home/koten/book"
                                      << QStringList{};
    // The system folders are given as sys1:sys2; sys1 has no book, so the lookup must go on to the
    // second entry.
    QTest::newRow("second system data folder") << QStringList{} << QString() << "sys2/koten/book"
                                               << "sys2/koten/book" << QStringList{};
    // With no book at all the program still starts, and its data folder is the first place looked
    // in, the one beside the program.
    QTest::newRow("nowhere") << QStringList{} << QString() << QString() << "exe"
                             << QStringList{"exe", "home/koten/book", "sys1/koten/book", "sys2/koten/book"};
    // A folder named explicitly ends the lookup: the book in home is not used instead, and the
    // message lists only the named folder.
    QTest::newRow("KOTEN_DATA without a book") << QStringList{} << "empty" << "home/koten/book" << "empty"
                                               << QStringList{"empty"};
    // The same holds for --data. The folder exists here, so the program starts with a message; a
    // folder that does not exist is refused with exit code 2, as commandLine_data() has it.
    QTest::newRow("--data without a book") << QStringList{QStringLiteral("--data"), QStringLiteral("@/empty")}
                                           << QString() << "home/koten/book" << "empty" << QStringList{"empty"};
}

void StartupTest::looksForTheBook() {
    QFETCH(QStringList, args);
    QFETCH(QString, kotenData);
    QFETCH(QString, bookIn);
    QFETCH(QString, dataDir);
    QFETCH(QStringList, looked);
    koten::test::TempDir root;
    // Turns a path relative to the scratch root into an absolute one, for both the set-up and the
    // expected values.
    const auto at = [&root](const QString& rel) { return QString::fromStdString(root.File(rel.toStdString())); };
    for (const char* d : {"exe", "empty", "home", "sys1", "sys2"}) std::filesystem::create_directories(root.File(d));
    if (!bookIn.isEmpty()) {
        std::filesystem::create_directories(at(bookIn).toStdString());
        std::string error;
        QVERIFY2(koten::test::WriteBook(at(bookIn).toStdString(), &error), error.c_str());
    }
    DataLookupEnv env;
    env.exeDir = root.File("exe");
    // An unset variable stays empty instead of becoming a path under the scratch root.
    env.kotenData = kotenData.isEmpty() ? std::string() : at(kotenData).toStdString();
    env.xdgDataHome = root.File("home");
    env.xdgDataDirs = root.File("sys1") + ":" + root.File("sys2");
    env.home = root.File("nohome");
    m_pApp->SetDataLookupEnv(env);
    // Here "@" is the scratch root, so "@/empty" becomes its folder "empty"; in commandLine() it
    // is the book's folder.
    args.replaceInStrings(QStringLiteral("@"), QString::fromStdString(root.path()));
    int code = -1;
    const bool started = m_pApp->InitInstance(Args(args), code);
    // Taken back before the first check: a failing QVERIFY returns from the function at once and
    // would leave this lookup in force for the later tests.
    m_pApp->SetDataLookupEnv(std::nullopt);
    QVERIFY(started);
    QCOMPARE(code, 0);
    QCOMPARE(m_pApp->DataDir(), at(dataDir));
    QCOMPARE(m_pApp->MainFrame()->GetLeftForm()->Tree()->topLevelItemCount(), looked.isEmpty() ? 2 : 0);
    if (looked.isEmpty()) {
        // Gives a message posted after the start time to arrive, so that the empty list means
        // something.
        QTest::qWait(20);
        QVERIFY2(m_Sink.messages.isEmpty(), qPrintable(m_Sink.messages.join(QLatin1Char('|'))));
        return;
    }
    // Without a book: no splash, and one message, after the window is up.
    QVERIFY(CSplashWnd::Current() == nullptr);
    QTRY_COMPARE(m_Sink.messages.size(), 1);
    // Taking the message also empties the sink, which cleanup() requires.
    const QString message = m_Sink.messages.takeFirst();
    QVERIFY2(message.startsWith(QStringLiteral("本のデータが見つかりませんでした。")), qPrintable(message));
    QVERIFY(!message.contains(QString::fromUtf8(kMsgOpenFailed)));
    int from = 0;
    for (const QString& place : looked) {
        // Each search starts at the previous hit, so the places must appear in lookup order. A
        // missing or misplaced one gives -1, which fails the check below as well.
        const int i = message.indexOf(at(place) + QStringLiteral("（データなし）"), from);
        QVERIFY2(i > from, qPrintable(place + QStringLiteral(" in order in: ") + message));
        from = i;
    }
    // The loop finds the expected places; the count rules out extra ones. For "nowhere" it must be
    // four.
    QCOMPARE(message.count(QStringLiteral("（データなし）")), looked.size());
    QVERIFY2(message.contains(QStringLiteral("koten-tool build --default")), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("「既定の本を作る」ボタン")), qPrintable(message));
    // The folder for a new book is the user's data folder in each of these rows, even when another
    // folder was named.
    QVERIFY2(message.contains(at(QStringLiteral("home/koten/book")) + QStringLiteral(" に作られます")),
             qPrintable(message));
}

void StartupTest::firstKeyOnlyDismissesSplash() {
    CSplashWnd::EnableSplashScreen(true);
    auto frame = MakeFrame();
    QVERIFY(CSplashWnd::Current() != nullptr);
    // Even with the main window active (its accelerators live), the key
    // only dismisses the splash.
    frame->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(frame.get()));
    QVERIFY(CSplashWnd::Current() != nullptr);
    // A hit state in which F3 (next hit) is enabled.
    CLeftForm* form = frame->GetLeftForm();
    // Three hits, with the current one left as it was; the checks below rely on that being hit 0.
    form->ReadingState().SetHits(form->PrivateDir() + QStringLiteral("/windows1.html"), 3,
                                 form->ReadingState().CurHit());
    // Brings the command's enabled state up to date at once, so that F3 would act if the splash
    // let it through.
    frame->UpdateCmdUI();
    QTest::keyClick(frame.get(), Qt::Key_F3);
    QTRY_VERIFY(CSplashWnd::Current() == nullptr);
    // Still hit 0: the key was used up by the splash and did not reach the command.
    QCOMPARE(form->ReadingState().CurHit(), 0);
    // Without the splash the same key does its work.
    QVERIFY(QTest::qWaitForWindowActive(frame.get()));
    QTest::keyClick(frame.get(), Qt::Key_F3);
    QCOMPARE(form->ReadingState().CurHit(), 1);
}

void StartupTest::firstClickOnlyDismissesSplash() {
    CSplashWnd::EnableSplashScreen(true);
    auto frame = MakeFrame();
    QVERIFY(CSplashWnd::Current() != nullptr);
    QTreeWidget* tree = frame->GetLeftForm()->Tree();
    // A row under a collapsed parent has no rectangle to click on.
    tree->expandAll();
    QTreeWidgetItem* volume = frame->GetLeftForm()->ItemOfRecord(3);
    const QPoint at = tree->visualItemRect(volume).center();
    // The click goes to the viewport because visualItemRect() gives viewport coordinates.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    QTRY_VERIFY(CSplashWnd::Current() == nullptr);
    QCOMPARE(frame->GetLeftForm()->ReadingState().CurNode(), 0);
    QVERIFY(tree->selectedItems().isEmpty());
    // The same click at the same point now selects record 3, which shows that the first one was
    // well aimed and was swallowed.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(frame->GetLeftForm()->ReadingState().CurNode(), 3);
}

void StartupTest::otherInputKeepsSplash() {
    CSplashWnd::EnableSplashScreen(true);
    auto frame = MakeFrame();
    // A guarded pointer, which turns null if the splash is deleted while the events are handled.
    QPointer<CSplashWnd> splash = CSplashWnd::Current();
    QVERIFY(splash);
    QTest::mouseMove(frame.get(), QPoint(50, 50));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier);
    QApplication::sendEvent(frame.get(), &release);
    // The press is a real mouse press, but of the back button, which does not count as a
    // dismissing click.
    QMouseEvent back(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::BackButton, Qt::BackButton,
                     Qt::NoModifier);
    QApplication::sendEvent(frame.get(), &back);
    QTest::qWait(50);
    QCOMPARE(CSplashWnd::Current(), splash.data());
}

void StartupTest::splashGoesAfterItsTimeout() {
    CSplashWnd::EnableSplashScreen(true);
    // Set before the frame is made, because the splash is created along with it.
    CSplashWnd::SetTimeoutForTesting(300);
    auto frame = MakeFrame();
    QPointer<CSplashWnd> splash = CSplashWnd::Current();
    QVERIFY(splash);
    QCOMPARE(splash->TimeoutMs(), 300);
    // The limit of 5 seconds lies well below the ordinary 50, so the check fails if the override
    // is ignored.
    QTRY_VERIFY_WITH_TIMEOUT(CSplashWnd::Current() == nullptr, 5000);
    QTRY_VERIFY(splash.isNull());  // the window is gone, not only hidden
}

void StartupTest::reopensTheLastPageAndWindow() {
    const QStringList args = Args({QStringLiteral("--no-splash"), QStringLiteral("--data"), DataDir()});
    int code = -1;
    QVERIFY(m_pApp->InitInstance(args, code));
    CMainFrame* frame = m_pApp->MainFrame();
    frame->GetLeftForm()->Tree()->setCurrentItem(frame->GetLeftForm()->ItemOfRecord(4));
    // Choosing record 4 opens its first page; one step on makes page 2 the place to be remembered.
    QVERIFY(frame->RouteCommand(ID_PAGE_NEXT));
    // A maximised window would not take the size set next.
    frame->showNormal();
    frame->setGeometry(40, 30, 900, 600);
    // Lets the window system apply the new geometry before closing stores it.
    QTest::qWait(100);
    QVERIFY(frame->RouteCommand(ID_APP_EXIT));  // closing writes the settings
    m_pApp->ExitInstance();

    QVERIFY(m_pApp->InitInstance(args, code));
    // The first instance has ended, so its frame pointer is stale and must be fetched again.
    frame = m_pApp->MainFrame();
    // The start page offers the page last read; going on opens it.
    QCOMPARE(frame->LastRead().record, 4);
    QCOMPARE(frame->LastRead().page, 2);
    QVERIFY(frame->GetBookView()->IsStartPage());
    frame->OnContinueReading();
    QCOMPARE(frame->GetLeftForm()->ReadingState().CurNode(), 4);
    QCOMPARE(frame->GetLeftForm()->ReadingState().CurPage(), 2);
    // The page loads asynchronously, so its title is waited for; "v2-2" is the second page of
    // record 4.
    QTRY_COMPARE(frame->GetBookView()->title(), QStringLiteral("v2-2"));
    QCOMPARE(frame->size(), QSize(900, 600));
}

void StartupTest::aboutBoxClosesOnClickOrEsc() {
    {
        CAboutDlg dlg;
        // open() returns at once, whereas exec() would block here until the dialog closed.
        dlg.open();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QVERIFY(dlg.width() > 100 && dlg.height() > 100);
        QTest::mouseClick(&dlg, Qt::LeftButton, {}, QPoint(30, 30));
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
    }
    {
        CAboutDlg dlg;
        dlg.open();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        // Only the left button closes the box; after a right click it must still be there for Esc,
        // which ends it as rejected instead of accepted.
        QTest::mouseClick(&dlg, Qt::RightButton, {}, QPoint(30, 30));
        QVERIFY(dlg.isVisible());
        QTest::keyClick(&dlg, Qt::Key_Escape);
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
    }
}

int main(int argc, char** argv) {
    // Qt requires this attribute to be set before the application object is constructed.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    CBookApp app(argc, argv);
    StartupTest test(&app);
    // The exit status is the number of failed tests, zero when all pass.
    return QTest::qExec(&test, argc, argv);
}

#include "startup_test.moc"
