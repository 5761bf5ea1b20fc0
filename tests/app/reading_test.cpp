// Reading comfort on a small book with long pages: pages open at their top,
// keys and menus, go to page and citations, the status bar, reading on from
// a result page, copy with citation, the find bar, text size, vertical
// writing, the page face, remembered settings, the PDF's text, Qt's own
// translations, the help window and the about box.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSlider>
#include <QSplitter>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>
#include <QTreeWidget>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include <memory>
#include <string>

#include "app/app_messages.h"
#include "app/book.h"
#include "app/bookview.h"
#include "app/command_ids.h"
#include "app/desktop_open.h"
#include "app/findbar.h"
#include "app/gotopage_dlg.h"
#include "app/works_dlg.h"
#include "app/helpwnd.h"
#include "app/mainfrm.h"
#include "app/page_location.h"
#include "app/qt_translations.h"
#include "app/reading_settings.h"
#include "app/scrolltoolbar.h"
#include "app/start_page.h"
#include "app/st_splitterwnd.h"
#include "app/translations.h"
#include "app/xedit.h"
#include "app/xsliderctrl.h"
#include "book_fixture.h"
#include "core/dataset/works_writer.h"
#include "panel/keyword_edit.h"
#include "panel/leftform.h"
#include "panel/panel_ids.h"
#include "panel/sortlistctrl.h"
#include "support/dataset_builder.h"
#include "support/temp_dir.h"

using namespace koten;

namespace {

// Milliseconds, and only an upper bound: the waits below return as soon as their condition holds,
// so a passing run rarely comes near it. It covers page loads and also the answers of scripts and
// the clipboard, which arrive later than the call that asked for them.
constexpr int kLoadTimeout = 20000;
constexpr int kLines = 80;  // lines per page: several screens

// Records: 1 甲 (docs 1-7), 2 甲一 (docs 1-5), 3 巻一 (docs 1-3, pages
// 1-3), 4 巻二 (docs 4-5, pages 1-2), 5 甲二 (docs 6-7), 6 巻三 (docs 6-7,
// pages 4-5; the only volume of its book). Every page has 80 lines of
// "天地玄黃 <folder> page <p> line <i>"; 巻二 page 2 has 宇 on lines 5, 40
// and 75 (three hits far apart). Pages are laid out as the producer lays
// them out: the label in one cell, the text in the other (the second on odd
// pages, the first on even ones).
struct Vol {
    // The record's number counted from 1, as ItemOfRecord() takes it and as the reading state
    // reports it in CurNode().
    int record;
    const char* folder;
    // The number printed on the first page, which need not be 1: 巻三 starts at 4, so its two pages
    // are 4 and 5. Tests that expect page 3 of it to be refused rely on that.
    int firstPage;
    int pages;
};
// The order is the order of the documents in the data set: 3 + 2 + 2 pages give documents 1-3, 4-5
// and 6-7. The records in WriteReadingBook() name these same ranges, so a volume added or made
// longer here needs its records changed too.
const Vol kVols[] = {{3, "v1", 1, 3}, {4, "v2", 1, 2}, {6, "v3", 4, 2}};

// The text goes both into the stored page and into the texts handed over beside it for the same
// document, so what a search finds and what the viewer shows come from one source.
std::string PageText(const std::string& folder, int page) {
    std::string text;
    for (int i = 1; i <= kLines; ++i) {
        text += "<p>天地玄黃 " + folder + " page " + std::to_string(page) + " line " + std::to_string(i);
        // 宇 is put on this one page and nowhere else in the book. A search for it therefore gives
        // a single row with three hits, which is why the tests can open row 0 and expect v2-2.
        if (folder == "v2" && page == 2 && (i == 5 || i == 40 || i == 75)) text += " 宇";
        text += "</p>";
    }
    return text;
}

// The title, such as "v2-2", is what the tests wait for to know which page has loaded. The order
// of the cells matters as well: on an even page the label comes last, so selecting the whole of
// page 4 ends with 第4頁.
std::string StoredPage(const std::string& folder, int page) {
    const std::string label = "<TD width=80>" + folder + "<br>第" + std::to_string(page) + "頁</TD>";
    const std::string body = "<TD width=450>" + PageText(folder, page) + "</TD>";
    // The language is declared here because pagesUseTheSerifFace() compares a browsed page, which
    // brings its own, with a result page, whose file has none.
    return "<html lang=\"zh-Hant\"><head><meta charset=\"utf-8\"><title>" + folder + "-" + std::to_string(page) +
           "</title></head><body><table><tr>" + (page % 2 ? label + body : body + label) +
           "</tr></table></body></html>";
}

// Writes the seven documents first and then the six records that point into them by position.
// Returns false with a reason in error when the data set cannot be written.
bool WriteReadingBook(const std::string& dir, std::string* error) {
    test::TinyDataSet ds;
    ds.headerWord = 5;
    for (const Vol& v : kVols)
        for (int p = v.firstPage; p < v.firstPage + v.pages; ++p) {
            const std::string text = PageText(v.folder, p);
            ds.docs.push_back({test::PageName(v.folder, p), StoredPage(v.folder, p), {text, std::string(), text}});
        }
    // The numbers after each name are its level, its first document, its count of documents and
    // its first page number. 巻三 is thus level 3, starts at document 6, holds 2 documents and
    // begins with page 4. A part or book spans its volumes: 甲一 takes documents 1 to 5, which are
    // 巻一 and 巻二 together.
    ds.records = {test::MakeRecord(u"甲", 1, 1, 7, 1),   test::MakeRecord(u"甲一", 2, 1, 5, 1),
                  test::MakeRecord(u"巻一", 3, 1, 3, 1), test::MakeRecord(u"巻二", 3, 4, 2, 1),
                  test::MakeRecord(u"甲二", 2, 6, 2, 4), test::MakeRecord(u"巻三", 3, 6, 2, 4)};
    return test::WriteTinyDataSet(dir, ds, error);
}

// Builds the same string as the title element in StoredPage(): folder "v1" and page 2 give "v1-2".
// If the two forms differ, no wait for a page can succeed.
QString Title(const char* folder, int page) { return QStringLiteral("%1-%2").arg(QLatin1String(folder)).arg(page); }

}  // namespace

// Drives a real main window over the small book. The data set is written once and shared, while
// each test gets a window of its own from init() and loses it in cleanup(), which also fails the
// test if the program reported a message. A test acts through routed commands, keys or the panel's
// widgets, waits until the page title shows that the page has loaded, and then compares the
// window, the reading state and the page itself, which it asks by script. Tests with a data set of
// their own replace the window with ShowFrameOn().
class ReadingTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls these three by name: initTestCase() once before the first test, init() and
    // cleanup() around each one. The other slots run as tests in the order they are declared.
    void initTestCase();
    void init();
    void cleanup();

    void newPagesOpenAtTheirTop();
    void resultPagesStillOpenAtTheirAnchor();
    void readingKeysAreInTheMenus();
    void readingKeysReachTheirCommands();
    void spaceScrollsAndTurnsThePage();
    void tabReachesTheSliderAndTheViewerShowsFocus();
    void citationsAndPageNumbersAreLookedUp();
    void goToPageDialogTakesGoodAndRefusesBadInput();
    void statusBarShowsWhereTheReaderIs();
    void readingOnFromAResult();
    void copyWithCitation();
    void worksAreCitedListedAndFoundByTitle();
    void findBarFindsAndCounts();
    void textSizeStepsAndHoldsAcrossPages();
    void verticalTextKeepsHitsAndHolds();
    void pagesUseTheSerifFace();
    void settingsAreWrittenAndReadBack();
    void damagedOrStaleSettingsAreIgnored();
    void pdfFromThePrintPathHoldsText();
    void helpOpensInsideTheProgram();
    void aboutBoxNamesDataAndLicences();
    void qtTranslationsForTheReadersLanguage();
    void startPageUntilAPageIsOpened();
    void startPageEscapesAndSizesTheParts();
    void resultsStepRowByRow();
    void resultsStepAcrossListPages();
    void currentHitIsDrawnApart();
    void printDialogCommandIsShownAndRoutes();

private:
    // This and the next two accessors go through m_pFrame at each call, so they follow a test that
    // swaps or replaces the window. A pointer kept from one of them does not, and must not be used
    // after such a change.
    CLeftForm* Form() const { return m_pFrame->GetLeftForm(); }
    CBookView* View() const { return m_pFrame->GetBookView(); }
    CSCrollToolBar* Bar() const { return m_pFrame->GetToolBar(); }
    // Reads the state of the menu action. Some tests use QueryCommand() instead, which asks the
    // frame about the command directly.
    bool Enabled(int id) const { return m_pFrame->Action(id)->isEnabled(); }
    QString DataDir() const { return QString::fromStdString(m_pData->path()); }
    // The window is returned unshown because tests of the settings must call UseSettings() before
    // show(). The fixed size also keeps an 80-line page several screens long, which the scrolling
    // checks need.
    std::unique_ptr<CMainFrame> MakeFrame() {
        auto frame = std::make_unique<CMainFrame>(DataDir());
        frame->resize(1200, 800);
        return frame;
    }
    // A shown window on a data set of the test's own, in place of the
    // fixture's (the test resets it at its end).
    bool ShowFrameOn(const std::string& dir) {
        // The new window is built before the assignment destroys the old one, so for a moment two
        // exist. From here on the accessors above lead to the new one.
        m_pFrame = std::make_unique<CMainFrame>(QString::fromStdString(dir));
        m_pFrame->resize(1200, 800);
        m_pFrame->show();
        return QTest::qWaitForWindowExposed(m_pFrame.get());
    }
    // Runs the event loop until the title matches. It returns at once if the title is already the
    // wanted one, so it cannot tell that the same page was loaded again; tests move to a page with
    // another title first.
    bool WaitTitle(const QString& title) {
        return QTest::qWaitFor([&] { return View()->title() == title; }, kLoadTimeout);
    }
    // Selecting a volume in the tree opens its first page, and the loop finds which title that is:
    // record 6 gives "v3-4". For a record that is not a volume the item is still selected, but the
    // result is false.
    bool OpenVolume(int record) {
        Form()->Tree()->setCurrentItem(Form()->ItemOfRecord(record));
        for (const Vol& v : kVols)
            if (v.record == record) return WaitTitle(Title(v.folder, v.firstPage));
        return false;
    }
    // Scripts run asynchronously, so the event loop is run until the callback has delivered the
    // value. ApplicationWorld keeps the script's variables apart from the page's own while both
    // see the same document. A script that does not answer in time yields an invalid QVariant,
    // which converts to 0, false or an empty string.
    QVariant RunScript(const QString& script) {
        QVariant result;
        bool done = false;
        View()->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld, [&](const QVariant& r) {
            result = r;
            done = true;
        });
        if (!QTest::qWaitFor([&] { return done; }, kLoadTimeout)) return QVariant();
        return result;
    }
    double ScrollY() { return RunScript(QStringLiteral("window.scrollY")).toDouble(); }
    // Becomes negative in vertical writing, where the page begins at its right edge and runs to
    // the left.
    double ScrollX() { return RunScript(QStringLiteral("window.scrollX")).toDouble(); }
    // The target lies far beyond the end of the page, so the engine stops at the bottom. Waiting
    // for more than 500 makes sure the scroll has taken place; on a page of one screen this would
    // fail.
    bool ScrollDown() {
        RunScript(QStringLiteral("window.scrollTo(0, 100000)"));
        return QTest::qWaitFor([&] { return ScrollY() > 500; }, kLoadTimeout);
    }
    // Waits until the page is title, then lets the engine settle and checks
    // it stands at its top.
    void CheckOpensAtTop(const QString& title) {
        // A failed check in a helper returns from the helper only. Qt Test still records the
        // failure, but the test that called it goes on with its next line.
        QVERIFY2(WaitTitle(title), qPrintable(View()->title()));
        QTest::qWait(400);
        QCOMPARE(ScrollY(), 0.0);
    }
    // Searches the whole book (selecting a part leaves the page on show).
    void Search(const QString& keywords) {
        // Record 1 spans the whole book, so making it current sets the search range to everything;
        // tests compare m_nRange with 1 afterwards. OnSearch() is called directly and the result
        // rows are there when it returns, since callers read them at once.
        Form()->Tree()->setCurrentItem(Form()->ItemOfRecord(1));
        Form()->KeywordEdit()->setText(keywords);
        Form()->OnSearch();
    }
    // The row is counted from 0 within the list page on show, not within all results. Making it
    // current opens its page, but loading takes time, so callers wait for the title.
    void ShowResultRow(int row) {
        Form()->ResultList()->setCurrentItem(Form()->ResultList()->topLevelItem(row));
    }
    // The current hit as the viewer draws it: the anchor the location names
    // and the outline styles of the marks after anchors 0000 .. 0002.
    QString DrawnHits() {
        // The answer is four words. With the first of three hits current it reads "0000 solid none
        // none": the name of the anchor in the location, then the outline of each mark. A "-"
        // stands for an anchor that does not exist. Looking at the next element works because
        // these anchors are empty and stand just before their mark.
        return RunScript(QStringLiteral(
                             "(function(){var t=document.querySelector(':target');var out=[t?t.getAttribute('name'):'-'];"
                             "for(var i=0;i<3;++i){var a=document.querySelector('a[name=\"000'+i+'\"]');"
                             "out.push(a&&a.nextElementSibling?getComputedStyle(a.nextElementSibling).outlineStyle:'-');}"
                             "return out.join(' ');})()"))
            .toString();
    }
    // Gives an empty string for a label that is missing or has been hidden, so a test can compare
    // with QString() for "nothing shown". isHidden() looks at the label's own flag; a label inside
    // a bar that is not on screen still gives its text.
    QString StatusText(const char* name) const {
        auto* label = m_pFrame->findChild<QLabel*>(QLatin1String(name));
        return label && !label->isHidden() ? label->text() : QString();
    }

    // Declared before the window so that it is destroyed after it: the window reads from this
    // folder, and the folder goes with the object.
    std::unique_ptr<test::TempDir> m_pData;
    std::unique_ptr<CMainFrame> m_pFrame;
    // Collects the messages the program would otherwise show. cleanup() expects it to be empty, so
    // a test in which a message is right would have to clear it before it ends.
    test::RecordingSink m_Sink;
    // Addresses the program asked the desktop to open. They are only recorded, so no browser
    // starts during a run.
    QList<QUrl> m_Opened;
};

void ReadingTest::initTestCase() {
    // Sends Qt's standard folders to test locations of their own. It has to come before the first
    // window, so that no window works on the user's real files.
    QStandardPaths::setTestModeEnabled(true);
    m_pData = std::make_unique<test::TempDir>();
    std::string error;
    // Everything else depends on this book. When a check in initTestCase() fails, Qt Test does not
    // run the tests at all, so a data set that was not written gives one clear failure.
    QVERIFY2(WriteReadingBook(m_pData->path(), &error), error.c_str());
    SetAppMessages(&m_Sink);
    // Returns true as if the desktop had taken the address. The lambda holds this object, as the
    // message sink does, so both stay valid for the whole run.
    SetUrlOpener([this](const QUrl& u) {
        m_Opened << u;
        return true;
    });
}

// The lists are emptied before the window is built, so messages raised while it is built count
// against the test about to run.
void ReadingTest::init() {
    m_Sink.messages.clear();
    m_Opened.clear();
    m_pFrame = MakeFrame();
    m_pFrame->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_pFrame.get()));
}

// The window is destroyed before the messages are looked at, so a message raised while it closes
// fails the test too.
void ReadingTest::cleanup() {
    m_pFrame.reset();
    QVERIFY2(m_Sink.messages.isEmpty(), qPrintable(m_Sink.messages.join(QLatin1Char('|'))));
}

// Every step is preceded by ScrollDown(). Without it the new page could stand at its top merely
// because the old one did.
void ReadingTest::newPagesOpenAtTheirTop() {
    QVERIFY(OpenVolume(3));
    QVERIFY(ScrollDown());
    // The next page is written over the same file: it still opens at its
    // top, not where the last page was left.
    QVERIFY(m_pFrame->RouteCommand(ID_PAGE_NEXT));
    CheckOpensAtTop(Title("v1", 2));
    QVERIFY(ScrollDown());
    QVERIFY(m_pFrame->RouteCommand(ID_PAGE_PREV));
    CheckOpensAtTop(Title("v1", 1));
    // Volume steps, the slider and the tree.
    QVERIFY(ScrollDown());
    QVERIFY(m_pFrame->RouteCommand(ID_VOLUME_NEXT));
    CheckOpensAtTop(Title("v2", 1));
    QVERIFY(ScrollDown());
    // setValue() moves the handle without a mouse release, so the release signal of the toolbar is
    // sent by hand, as if the reader had let go of the slider at page 2.
    Bar()->GetSlider()->setValue(2);
    emit Bar()->pageSliderReleased(2);
    CheckOpensAtTop(Title("v2", 2));
    QVERIFY(ScrollDown());
    Form()->Tree()->setCurrentItem(Form()->ItemOfRecord(3));
    CheckOpensAtTop(Title("v1", 1));
    // Go to page.
    QVERIFY(ScrollDown());
    // The pair is record and page: page 3 of 巻一, the last page of that volume.
    QVERIFY(m_pFrame->GoToPage({3, 3}));
    CheckOpensAtTop(Title("v1", 3));
    // The location the rest of the program sees is the page file itself.
    QCOMPARE(View()->Location(),
             QUrl::fromLocalFile(Form()->PrivateDir() + QStringLiteral("/windows.html")).toString(QUrl::FullyEncoded));
}

// The counterpart of the test above: a page that opens at a hit must go to the hit's anchor and
// not to its top.
void ReadingTest::resultPagesStillOpenAtTheirAnchor() {
    Search(QStringLiteral("宇"));
    ShowResultRow(0);
    QVERIFY(WaitTitle(Title("v2", 2)));
    QCOMPARE(Form()->ReadingState().HitCount(), 3);
    // The first hit is on line 5, near the top; the third far down.
    QVERIFY(m_pFrame->RouteCommand(ID_HIT_NEXT));
    QVERIFY(m_pFrame->RouteCommand(ID_HIT_NEXT));
    QTRY_VERIFY_WITH_TIMEOUT(ScrollY() > 1000, kLoadTimeout);
    QVERIFY(View()->Location().endsWith(QStringLiteral("#0002")));
}

// The table is compared with the actions of the frame, so a changed key or a command taken out of
// its menu shows up here. Each action is checked for existence before it is used.
void ReadingTest::readingKeysAreInTheMenus() {
    const struct {
        int id;
        QKeySequence key;
    } keys[] = {
        {ID_PAGE_NEXT, QKeySequence(Qt::CTRL | Qt::Key_PageDown)},
        {ID_PAGE_PREV, QKeySequence(Qt::CTRL | Qt::Key_PageUp)},
        {ID_VOLUME_NEXT, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_PageDown)},
        {ID_VOLUME_PREV, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_PageUp)},
        {ID_GOTO_PAGE, QKeySequence(Qt::CTRL | Qt::Key_G)},
        {ID_COPY_CITATION, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)},
        {ID_FIND_IN_PAGE, QKeySequence(Qt::CTRL | Qt::Key_F)},
        {ID_CHAR_INFO, QKeySequence(Qt::CTRL | Qt::Key_I)},
        {ID_TEXT_LARGER, QKeySequence(Qt::CTRL | Qt::Key_Plus)},
        {ID_TEXT_SMALLER, QKeySequence(Qt::CTRL | Qt::Key_Minus)},
        {ID_TEXT_NORMAL, QKeySequence(Qt::CTRL | Qt::Key_0)},
        {ID_OPEN_HELP, QKeySequence(Qt::Key_F1)},
        {ID_HIT_NEXT, QKeySequence(Qt::Key_F3)},
        {ID_HIT_PREV, QKeySequence(Qt::ALT | Qt::Key_F3)},
        {ID_RESULT_NEXT, QKeySequence(Qt::CTRL | Qt::Key_F3)},
        {ID_RESULT_PREV, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F3)},
        {ID_FILE_PRINT, QKeySequence(Qt::CTRL | Qt::Key_P)},
        {ID_FIND_PARALLELS, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P)},
    };
    for (const auto& k : keys) {
        QAction* a = m_pFrame->Action(k.id);
        QVERIFY2(a, qPrintable(QString::number(k.id)));
        QCOMPARE(a->shortcut(), k.key);
        // Every one of them is a menu item, where its key is shown.
        bool inMenu = false;
        // An action may be attached to toolbars or other widgets as well as to menus, so the cast
        // to QMenu picks out the menus among them.
        for (QObject* o : a->associatedObjects()) inMenu = inMenu || qobject_cast<QMenu*>(o);
        QVERIFY2(inMenu, qPrintable(a->text()));
    }
    // For these three only the place in a menu is checked, not a key.
    for (int id : {ID_READ_FROM_HERE, ID_VERTICAL_TEXT, ID_VIEW_STATUS_BAR}) {
        bool inMenu = false;
        for (QObject* o : m_pFrame->Action(id)->associatedObjects()) inMenu = inMenu || qobject_cast<QMenu*>(o);
        QVERIFY(inMenu);
    }
    // Every menu has a mnemonic; 文字サイズ is a submenu of 表示.
    QStringList titles;
    for (QAction* a : m_pFrame->menuBar()->actions()) titles << a->text();
    // The whole list is compared, so a menu that is added, renamed or moved fails here, as does
    // one whose title loses its mnemonic.
    QCOMPARE(titles, QStringList({QStringLiteral("ファイル(&F)"), QStringLiteral("編集(&E)"), QStringLiteral("表示(&V)"),
                                  QStringLiteral("一覧(&L)"), QStringLiteral("検索(&S)"), QStringLiteral("ヘルプ(&H)")}));
    // Found through one of its items, because a submenu is not among the menu bar's own actions.
    QMenu* textSize = nullptr;
    for (QObject* o : m_pFrame->Action(ID_TEXT_LARGER)->associatedObjects())
        if (auto* m = qobject_cast<QMenu*>(o)) textSize = m;
    QVERIFY(textSize);
    QCOMPARE(textSize->title(), QStringLiteral("文字サイズ(&Z)"));
}

void ReadingTest::readingKeysReachTheirCommands() {
    // Shortcuts work in the active window only, so the test waits for activation before it sends
    // the first key.
    m_pFrame->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_pFrame.get()));
    QVERIFY(OpenVolume(3));
    // From the tree and from the viewer alike.
    for (QWidget* focus : {static_cast<QWidget*>(Form()->Tree()), static_cast<QWidget*>(View())}) {
        QVERIFY(OpenVolume(3));
        // The viewer can take keys for itself, so each shortcut has to work with the focus there
        // as well as in the tree.
        focus->setFocus();
        // The round is one page forward and back, then one volume forward and back. It ends on
        // v1-1 with record 3, the state in which the next round begins.
        QTest::keyClick(m_pFrame.get(), Qt::Key_PageDown, Qt::ControlModifier);
        QVERIFY(WaitTitle(Title("v1", 2)));
        QTest::keyClick(m_pFrame.get(), Qt::Key_PageUp, Qt::ControlModifier);
        QVERIFY(WaitTitle(Title("v1", 1)));
        QTest::keyClick(m_pFrame.get(), Qt::Key_PageDown, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(WaitTitle(Title("v2", 1)));
        QCOMPARE(Form()->ReadingState().CurNode(), 4);
        QTest::keyClick(m_pFrame.get(), Qt::Key_PageUp, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(WaitTitle(Title("v1", 1)));
        QCOMPARE(Form()->ReadingState().CurNode(), 3);
    }
    QTest::keyClick(m_pFrame.get(), Qt::Key_Plus, Qt::ControlModifier);
    // The sizes follow steps: from 1.0 up to 1.1, down to 1.0 and then 0.9, and Ctrl+0 goes
    // straight back to 1.0.
    QTRY_COMPARE(View()->TextSize(), 1.1);
    QTest::keyClick(m_pFrame.get(), Qt::Key_Minus, Qt::ControlModifier);
    QTRY_COMPARE(View()->TextSize(), 1.0);
    QTest::keyClick(m_pFrame.get(), Qt::Key_Minus, Qt::ControlModifier);
    QTRY_COMPARE(View()->TextSize(), 0.9);
    QTest::keyClick(m_pFrame.get(), Qt::Key_0, Qt::ControlModifier);
    QTRY_COMPARE(View()->TextSize(), 1.0);
    QTest::keyClick(m_pFrame.get(), Qt::Key_F, Qt::ControlModifier);
    QTRY_VERIFY(View()->FindBar()->isVisible());
    QTest::keyClick(View()->FindBar()->Field(), Qt::Key_Escape);
    QTRY_VERIFY(!View()->FindBar()->isVisible());
    // Emptied first, so that text left by an earlier test cannot pass for the result. Nothing is
    // selected on the page, so the citation alone is expected.
    QApplication::clipboard()->clear();
    QTest::keyClick(m_pFrame.get(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::clipboard()->text(), QStringLiteral("《甲一》巻一 第1頁"), kLoadTimeout);
    QTest::keyClick(m_pFrame.get(), Qt::Key_G, Qt::ControlModifier);
    QTRY_VERIFY(m_pFrame->GoToPageDialog() && m_pFrame->GoToPageDialog()->isVisible());
    // Closed before the next key is sent, so that F1 goes to the main window without the dialog
    // standing over it.
    m_pFrame->GoToPageDialog()->reject();
    QTest::keyClick(m_pFrame.get(), Qt::Key_F1);
    QTRY_VERIFY(m_pFrame->HelpWindow() && m_pFrame->HelpWindow()->isVisible());
    QVERIFY(m_Opened.isEmpty());
}

void ReadingTest::spaceScrollsAndTurnsThePage() {
    QVERIFY(OpenVolume(3));
    // The web view passes its keyboard focus to an inner widget that the engine creates. It may
    // not exist yet right after loading, and keys have to be sent to it and not to the view.
    QTRY_VERIFY(View()->focusProxy() != nullptr);
    QWidget* page = View()->focusProxy();
    QTest::keyClick(page, Qt::Key_Space);
    // One screen down is enough for more than 100 while the title stays the same: Space turns the
    // page only at its end.
    QTRY_VERIFY_WITH_TIMEOUT(ScrollY() > 100, kLoadTimeout);
    QCOMPARE(View()->title(), Title("v1", 1));
    QVERIFY(ScrollDown());
    QTest::keyClick(page, Qt::Key_Space);  // at the end: the next page, at its top
    CheckOpensAtTop(Title("v1", 2));
    QTest::keyClick(page, Qt::Key_Space, Qt::ShiftModifier);  // at the start: back
    CheckOpensAtTop(Title("v1", 1));
    QTest::keyClick(page, Qt::Key_Space, Qt::ShiftModifier);  // the first page: nothing
    // Nothing is expected to happen, so there is no event to wait for. A fixed pause gives a wrong
    // page turn time to show itself before the title and the page number are compared.
    QTest::qWait(300);
    QCOMPARE(View()->title(), Title("v1", 1));
    QCOMPARE(Form()->ReadingState().CurPage(), 1);
}

// Walks the window with Tab alone, as a reader without a mouse would, and checks two things on the
// way: that the focus can leave the viewer again, and that the viewer marks itself while it has
// it.
void ReadingTest::tabReachesTheSliderAndTheViewerShowsFocus() {
    m_pFrame->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_pFrame.get()));
    QVERIFY(OpenVolume(3));
    QVERIFY(!View()->HasFocusFrame());
    Form()->Tree()->setFocus();
    bool slider = false;
    bool viewer = false;
    // The limit of 40 steps ends the test if the focus goes round in a circle without meeting the
    // slider.
    for (int i = 0; i < 40 && !slider; ++i) {
        // Sent to whichever widget has the focus at that moment. The pause after it is needed
        // because the web page handles Tab in its own process, so the focus may move only after
        // the key has been sent.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::qWait(20);
        slider = QApplication::focusWidget() == Bar()->GetSlider();
        if (View()->isAncestorOf(QApplication::focusWidget())) {
            viewer = true;
            QVERIFY(View()->HasFocusFrame());
        }
    }
    QVERIFY2(slider, "Tab never reached the page slider");
    QVERIFY(viewer);
    // The slider has the focus now, so the frame round the viewer must have gone again.
    QVERIFY(!View()->HasFocusFrame());
    // The slider takes the arrow keys and shows that page.
    QTest::keyClick(Bar()->GetSlider(), Qt::Key_Right);
    // The slider stood at 1, the page on show, so one step to the right asks for page 2.
    QVERIFY(WaitTitle(Title("v1", 2)));
}

void ReadingTest::citationsAndPageNumbersAreLookedUp() {
    const CContents& c = Form()->Contents();
    const auto found = [&](const QString& text) { return LookUpCitation(c, nullptr, text); };
    // The inputs show what may be left out. Without a page the first page of the volume is taken,
    // so 甲一 巻二 gives page 1 and 甲二 gives page 4. The volume may be missing when the book has one
    // only, as 甲二 has. Full-width spaces and digits, such as ３, count like the plain ones.
    struct Good {
        const char* text;
        int record, page;
    } goods[] = {{"甲一 巻二 2", 4, 2},       {"甲一　巻二　第2頁", 4, 2}, {"《甲一》巻二 第1頁", 4, 1},
                 {" 甲一 巻一 ３ ", 3, 3},   {"甲一 巻二", 4, 1},        {"甲二 5", 6, 5},
                 {"甲二", 6, 4},             {"《甲二》巻三 第4頁", 6, 4},
                 // Names in 『』 or 「」, a volume in brackets too.
                 {"『甲一』巻二 2", 4, 2},   {"「甲一」 巻二 第2頁", 4, 2}, {"甲一 「巻二」 2", 4, 2},
                 {"『甲二』 5", 6, 5}};
    for (const Good& g : goods) {
        const PageLookup r = found(QString::fromUtf8(g.text));
        QVERIFY2(r.ok(), qPrintable(QString::fromUtf8(g.text) + QLatin1Char(' ') + r.error));
        // Record and page are compared separately because 甲一 has a page 1 and a page 2 in both of
        // its volumes: a right page number alone would not show that the volume was understood.
        QCOMPARE(r.at.record, g.record);
        QCOMPARE(r.at.page, g.page);
    }
    // The messages are compared word for word, so they must name what was not found and give the
    // valid range. 甲一 2 is refused because that book has two volumes and the number could belong
    // to either.
    struct Bad {
        const char* text;
        const char* message;
    } bads[] = {
        {"", "書名・巻・頁を入力して下さい（例：唐詩三百首 五言絕句 3）。"},
        {"丙 巻一 1", "「丙」という書名はありません。"},
        {"甲一 巻九 1", "《甲一》に「巻九」という巻はありません。"},
        {"甲一 巻二 3", "《甲一》巻二に第3頁はありません（第1頁～第2頁）。"},
        {"甲二 9", "《甲二》巻三に第9頁はありません（第4頁～第5頁）。"},
        {"甲一 2", "《甲一》には 2 の巻があります。巻の名も入力して下さい（例：甲一 巻一 1）。"},
        {"《甲一 巻一 1", "《 に対応する 》がありません。"},
        {"『甲一 巻一 1", "『 に対応する 』がありません。"},
        {"巻一 1", "「巻一」という書名はありません。"},
    };
    for (const Bad& b : bads) {
        const PageLookup r = found(QString::fromUtf8(b.text));
        QVERIFY(!r.ok());
        QCOMPARE(r.error, QString::fromUtf8(b.message));
    }
    // Page numbers of the volume on show.
    QCOMPARE(LookUpPageInVolume(c, 6, QStringLiteral("5")).at.page, 5);
    QCOMPARE(LookUpPageInVolume(c, 6, QStringLiteral("第４頁")).at.page, 4);
    // The printed numbers count, not the position in the volume: 巻三 has two pages, numbered 4 and
    // 5, so 3 is outside although it is a small number.
    QCOMPARE(LookUpPageInVolume(c, 6, QStringLiteral("3")).error, QStringLiteral("この巻に第3頁はありません（第4頁～第5頁）。"));
    QCOMPARE(LookUpPageInVolume(c, 6, QStringLiteral("x")).error, QStringLiteral("「x」は頁の番号ではありません。"));
    // Record 2 is a book and not a volume. It has no page numbering of its own, so the answer is
    // the one for "no volume on show".
    QCOMPARE(LookUpPageInVolume(c, 2, QStringLiteral("1")).error, QStringLiteral("頁を表示している巻がありません。"));
    // The citation line reads back as its page.
    const PageLocation at{4, 2};
    // The line that is copied with a text can be typed into the go-to dialog again. The next check
    // reads it back and must arrive at page 2.
    QCOMPARE(CitationLine(c, at), QStringLiteral("《甲一》巻二 第2頁"));
    QCOMPARE(found(CitationLine(c, at)).at.page, 2);
    QCOMPARE(PlaceText(c, at), QStringLiteral("甲 › 甲一 › 巻二"));
    QCOMPARE(PageCountText(c, at), QStringLiteral("第 2 頁／全 2 頁"));
}

void ReadingTest::goToPageDialogTakesGoodAndRefusesBadInput() {
    // Kept to compare at the end: going to a page shows its volume in the tree but must not change
    // where the next search looks.
    const auto rangeBefore = Form()->m_nRange;
    const QString rangeLabelBefore = Form()->m_strRange;
    QTreeWidgetItem* const treeItemBefore = Form()->Tree()->currentItem();
    // Before any page only the citation can be given.
    QVERIFY(m_pFrame->RouteCommand(ID_GOTO_PAGE));
    // The command returns while the dialog is still open, so the test can fill in the fields and
    // call accept() itself.
    CGoToPageDlg* dlg = m_pFrame->GoToPageDialog();
    QVERIFY(dlg);
    QTRY_VERIFY(dlg->isVisible());
    QVERIFY(!dlg->PageField()->isEnabled());
    // accept() checks the input first and closes the dialog only when a page was found. Each wrong
    // input therefore leaves the dialog open with its message, and the next one is tried in the
    // same dialog.
    dlg->CitationField()->setText(QStringLiteral("丙 1"));
    dlg->accept();
    QVERIFY(dlg->isVisible());  // stays open, says why
    QCOMPARE(dlg->MessageLabel()->text(), QStringLiteral("「丙」という書名はありません。"));
    dlg->CitationField()->setText(QStringLiteral("甲一 巻二 3"));
    dlg->accept();
    QVERIFY(dlg->isVisible());
    QCOMPARE(dlg->MessageLabel()->text(), QStringLiteral("《甲一》巻二に第3頁はありません（第1頁～第2頁）。"));
    dlg->CitationField()->setText(QStringLiteral("甲一 巻二 2"));
    dlg->accept();
    QVERIFY(WaitTitle(Title("v2", 2)));
    // Waited for, because the dialog may still exist for a moment after the page has been opened.
    // Later steps fetch it anew and must not use the old pointer.
    QTRY_VERIFY(m_pFrame->GoToPageDialog() == nullptr);  // closed and gone
    QCOMPARE(Form()->ReadingState().CurNode(), 4);
    QCOMPARE(Form()->ReadingState().CurPage(), 2);
    // The volume is shown in the tree, but the search range stays.
    QCOMPARE(Form()->MarkedVolume(), 4);
    QVERIFY(Form()->ItemOfRecord(4)->font(0).bold());
    QCOMPARE(Form()->m_nRange, rangeBefore);
    QCOMPARE(Form()->m_strRange, rangeLabelBefore);
    QCOMPARE(Form()->Tree()->currentItem(), treeItemBefore);
    QCOMPARE(Bar()->GetSlider()->value(), 2);
    QCOMPARE(Bar()->GetPageEdit()->text(), QStringLiteral("5/2"));
    // The page commands go on from there.
    QVERIFY(!Enabled(ID_PAGE_NEXT));
    QVERIFY(m_pFrame->RouteCommand(ID_PAGE_PREV));
    QVERIFY(WaitTitle(Title("v2", 1)));

    // A page number of the volume on show.
    QVERIFY(m_pFrame->RouteCommand(ID_GOTO_PAGE));
    dlg = m_pFrame->GoToPageDialog();
    QVERIFY(dlg && dlg->PageField()->isEnabled());
    // The field is filled with the page on show, here 1 after the step back.
    QCOMPARE(dlg->PageField()->text(), QStringLiteral("1"));
    dlg->PageField()->setText(QStringLiteral("7"));
    dlg->accept();
    QCOMPARE(dlg->MessageLabel()->text(), QStringLiteral("この巻に第7頁はありません（第1頁～第2頁）。"));
    dlg->PageField()->setText(QStringLiteral("2"));
    dlg->accept();
    QVERIFY(WaitTitle(Title("v2", 2)));
    // A citation typed into the page field, which has the focus, is taken
    // as one; what is neither keeps the page field's message.
    QVERIFY(m_pFrame->RouteCommand(ID_GOTO_PAGE));
    dlg = m_pFrame->GoToPageDialog();
    QTRY_VERIFY(dlg->isVisible());
    dlg->PageField()->setText(QStringLiteral("丙 1"));
    dlg->accept();
    QCOMPARE(dlg->MessageLabel()->text(), QStringLiteral("「丙 1」は頁の番号ではありません。"));
    // The page field looks for a page number first and then for a citation. If neither fits, the
    // message is the one for page numbers, as the input before this one shows.
    dlg->PageField()->setText(QStringLiteral("『甲一』 巻二 1"));
    dlg->accept();
    QVERIFY(WaitTitle(Title("v2", 1)));
    QCOMPARE(Form()->m_nRange, rangeBefore);
    // Typed with the keyboard: Enter in the field.
    QVERIFY(m_pFrame->RouteCommand(ID_GOTO_PAGE));
    dlg = m_pFrame->GoToPageDialog();
    QTRY_VERIFY(dlg->isVisible());
    dlg->CitationField()->setFocus();
    dlg->CitationField()->setText(QStringLiteral("甲二"));
    // The text is set up to the book's name and the rest is typed, so that Return is tested as the
    // reader uses it, from within the field.
    QTest::keyClicks(dlg->CitationField(), QStringLiteral(" 5"));
    QTest::keyClick(dlg->CitationField(), Qt::Key_Return);
    QVERIFY(WaitTitle(Title("v3", 5)));
    QCOMPARE(Form()->ReadingState().CurNode(), 6);
    QCOMPARE(Form()->MarkedVolume(), 6);
    // Only one volume is marked at a time: moving on to record 6 takes the bold type away from
    // record 4.
    QVERIFY(!Form()->ItemOfRecord(4)->font(0).bold());
    QCOMPARE(Form()->m_nRange, rangeBefore);
    QCOMPARE(Form()->m_strRange, rangeLabelBefore);
}

void ReadingTest::statusBarShowsWhereTheReaderIs() {
    QStatusBar* bar = m_pFrame->statusBar();
    QVERIFY(bar->isVisibleTo(m_pFrame.get()));
    QVERIFY(Enabled(ID_VIEW_STATUS_BAR));
    QVERIFY(m_pFrame->Action(ID_VIEW_STATUS_BAR)->isChecked());
    // On the start page no page is on show, so the labels for place and page are empty or hidden;
    // StatusText() gives the same for both.
    QCOMPARE(StatusText("statusPlace"), QString());
    QCOMPARE(StatusText("statusPage"), QString());
    QVERIFY(OpenVolume(4));
    QTRY_COMPARE(StatusText("statusPlace"), QStringLiteral("甲 › 甲一 › 巻二"));
    QCOMPARE(StatusText("statusPage"), QStringLiteral("第 1 頁／全 2 頁"));
    QCOMPARE(StatusText("statusHit"), QString());
    // The next volume after record 4 is record 6: record 5 is the book 甲二, which the volume
    // command passes over.
    QVERIFY(m_pFrame->RouteCommand(ID_VOLUME_NEXT));
    QVERIFY(WaitTitle(Title("v3", 4)));
    QCOMPARE(StatusText("statusPlace"), QStringLiteral("甲 › 甲二 › 巻三"));
    // The two numbers count different things. The first is the number printed on the page, the
    // second how many pages the volume has, so 4 of 2 is right for 巻三.
    QCOMPARE(StatusText("statusPage"), QStringLiteral("第 4 頁／全 2 頁"));

    // A result page: its own page and the hit on show.
    Search(QStringLiteral("宇"));
    ShowResultRow(0);
    QVERIFY(WaitTitle(Title("v2", 2)));
    QCOMPARE(StatusText("statusPlace"), QStringLiteral("甲 › 甲一 › 巻二"));
    QCOMPARE(StatusText("statusPage"), QStringLiteral("第 2 頁／全 2 頁"));
    // The status bar counts hits from 1 while the reading state counts them from 0, so hit 0 of
    // three reads "1 / 3".
    QCOMPARE(StatusText("statusHit"), QStringLiteral("検索結果 1 / 3"));
    QVERIFY(m_pFrame->RouteCommand(ID_HIT_NEXT));
    QCOMPARE(StatusText("statusHit"), QStringLiteral("検索結果 2 / 3"));
    QVERIFY(m_pFrame->RouteCommand(ID_HIT_NEXT));
    QCOMPARE(StatusText("statusHit"), QStringLiteral("検索結果 3 / 3"));
    // The result page is the reading position: the page indicator is its.
    QCOMPARE(Bar()->GetPageEdit()->text(), QStringLiteral("5/2"));
    // A new search that finds other rows: the counter of the page on show
    // says that it belongs to the search before.
    Search(QStringLiteral("天地"));
    QCOMPARE(StatusText("statusHit"), QStringLiteral("前の検索の結果 1 / 3"));
    ShowResultRow(0);
    QVERIFY(WaitTitle(Title("v1", 1)));
    // Opening a row of the new search makes the counter current again. It has 80 hits because each
    // of the 80 lines holds 天地 once.
    QCOMPARE(StatusText("statusHit"), QStringLiteral("検索結果 1 / 80"));
    // Browsing again: the reading position, no hit.
    QVERIFY(m_pFrame->RouteCommand(ID_PAGE_NEXT));
    QVERIFY(WaitTitle(Title("v1", 2)));
    QCOMPARE(StatusText("statusPlace"), QStringLiteral("甲 › 甲一 › 巻一"));
    QCOMPARE(StatusText("statusPage"), QStringLiteral("第 2 頁／全 3 頁"));
    // The page reached by the page command is browsed and not a result, so the counter must go
    // even though it has hits of the same search.
    QCOMPARE(StatusText("statusHit"), QString());
    // 状態バー hides and shows it.
    QVERIFY(m_pFrame->RouteCommand(ID_VIEW_STATUS_BAR));
    QVERIFY(!bar->isVisible());
    QVERIFY(!m_pFrame->Action(ID_VIEW_STATUS_BAR)->isChecked());
    QVERIFY(m_pFrame->RouteCommand(ID_VIEW_STATUS_BAR));
    QVERIFY(bar->isVisible());
    QVERIFY(m_pFrame->Action(ID_VIEW_STATUS_BAR)->isChecked());
}

void ReadingTest::readingOnFromAResult() {
    QVERIFY(OpenVolume(3));
    // A page opened from the tree is not a result, so there is nothing to read on from.
    QVERIFY(!Enabled(ID_READ_FROM_HERE));
    Search(QStringLiteral("宇"));
    ShowResultRow(0);
    QVERIFY(WaitTitle(Title("v2", 2)));
    QVERIFY(Enabled(ID_READ_FROM_HERE));
    // The result page opened is the reading position at once: the page
    // commands go on from it, not from the page browsed before.
    QCOMPARE(Form()->ReadingState().CurNode(), 4);
    QCOMPARE(Form()->ReadingState().CurPage(), 2);
    QVERIFY(!Enabled(ID_PAGE_NEXT));
    QVERIFY(Enabled(ID_PAGE_PREV));
    // The slider has been set to the volume of the result. 巻一, browsed before, has three pages, so
    // a slider left as it was would end at 3.
    QCOMPARE(Bar()->GetSlider()->maximum(), 2);
    QCOMPARE(Bar()->GetSlider()->value(), 2);
    QCOMPARE(Bar()->GetPageEdit()->text(), QStringLiteral("5/2"));
    QCOMPARE(StatusText("statusPage"), QStringLiteral("第 2 頁／全 2 頁"));
    // Neither opening it nor reading on from it changes the search range.
    QCOMPARE(Form()->m_nRange, 1);
    QCOMPARE(Form()->Tree()->currentItem(), Form()->ItemOfRecord(1));
    // The command keeps the position that opening the result already set. The checks after it
    // compare everything again to show that it moves neither the page, the tree's current item nor
    // the search range.
    QVERIFY(m_pFrame->RouteCommand(ID_READ_FROM_HERE));
    QCOMPARE(Form()->ReadingState().CurNode(), 4);
    QCOMPARE(Form()->ReadingState().CurPage(), 2);
    QCOMPARE(Form()->Tree()->currentItem(), Form()->ItemOfRecord(1));
    QCOMPARE(Form()->m_nRange, 1);
    QCOMPARE(Form()->MarkedVolume(), 4);
    QCOMPARE(Bar()->GetSlider()->minimum(), 1);
    QCOMPARE(Bar()->GetSlider()->maximum(), 2);
    QCOMPARE(Bar()->GetSlider()->value(), 2);
    QCOMPARE(Bar()->GetPageEdit()->text(), QStringLiteral("5/2"));
    QVERIFY(View()->Location().endsWith(QStringLiteral("#0000")));  // the result page stays
    QVERIFY(!Enabled(ID_PAGE_NEXT));
    QVERIFY(m_pFrame->RouteCommand(ID_PAGE_PREV));
    CheckOpensAtTop(Title("v2", 1));
    // One page back leads to a browsed page, and with that the command is off again.
    QVERIFY(!Enabled(ID_READ_FROM_HERE));
    // The volume commands go on from the result's volume too.
    Search(QStringLiteral("宇"));
    ShowResultRow(0);
    QVERIFY(WaitTitle(Title("v2", 2)));
    QVERIFY(m_pFrame->RouteCommand(ID_VOLUME_NEXT));
    QVERIFY(WaitTitle(Title("v3", 4)));
    // Record 6 follows the result's volume, record 4. From 巻一, which was browsed at the beginning,
    // the next volume would have been record 4.
    QCOMPARE(Form()->ReadingState().CurNode(), 6);
}

void ReadingTest::copyWithCitation() {
    // A new window shows its start page, which has no citation.
    QVERIFY(!Enabled(ID_COPY_CITATION));
    QVERIFY(OpenVolume(6));
    QVERIFY(Enabled(ID_COPY_CITATION));
    const auto copied = [] { return QApplication::clipboard()->text(); };
    // Nothing selected: the citation alone.
    QApplication::clipboard()->clear();
    QVERIFY(m_pFrame->RouteCommand(ID_COPY_CITATION));
    QTRY_COMPARE_WITH_TIMEOUT(copied(), QStringLiteral("《甲二》巻三 第4頁"), kLoadTimeout);
    // The selection, then the citation line (also while the keyboard focus
    // is elsewhere: the selection is taken from the page itself).
    Form()->Tree()->setFocus();
    // The focus is in the tree at this point, yet the command has to select the text of the page
    // and not something in the panel.
    QVERIFY(m_pFrame->RouteCommand(ID_SELECT_ALL));
    QVERIFY(View()->HasFocusFrame());  // select all takes the focus to the page
    // Selecting runs in the page's own process: wait until it has landed.
    QTRY_VERIFY_WITH_TIMEOUT(!View()->SelectionText().isEmpty(), kLoadTimeout);
    Form()->Tree()->setFocus();
    QApplication::clipboard()->clear();
    QVERIFY(m_pFrame->RouteCommand(ID_COPY_CITATION));
    // The citation has 11 characters, so more than 20 means that the selected text came with it.
    // Both conditions are in one wait because the text reaches the clipboard some time after the
    // command.
    QTRY_VERIFY_WITH_TIMEOUT(copied().endsWith(QStringLiteral("\n《甲二》巻三 第4頁")) && copied().size() > 20, kLoadTimeout);
    // Page 4 is even, so its label cell comes after the text: the selection ends with 第4頁, and the
    // citation follows on a line of its own.
    QVERIFY2(copied().endsWith(QStringLiteral("第4頁\n《甲二》巻三 第4頁")), qPrintable(copied().right(100).toUtf8().toPercentEncoding()));
    QVERIFY2(copied().startsWith(QStringLiteral("天地玄黃 v3 page 4 line 1\n")), qPrintable(copied().left(100)));
    QVERIFY(copied().contains(QStringLiteral("天地玄黃 v3 page 4 line 80")));
    // A result page is cited as its own page.
    Search(QStringLiteral("宇"));
    ShowResultRow(0);
    QVERIFY(WaitTitle(Title("v2", 2)));
    QApplication::clipboard()->clear();
    QVERIFY(m_pFrame->RouteCommand(ID_COPY_CITATION));
    QTRY_VERIFY_WITH_TIMEOUT(copied().endsWith(QStringLiteral("《甲一》巻二 第2頁")), kLoadTimeout);
}

// A book of poems: the works list names each poem; a selection within one
// is cited with its author and title, one across two is not; the volume's
// list opens a poem; go-to takes a title (several poems of one title are
// listed to choose from) and the citation line it writes.
void ReadingTest::worksAreCitedListedAndFoundByTitle() {
    test::TempDir data;
    // The last part is left empty here, unlike in the other data sets, because this test runs no
    // search. The pages have headings instead, which the works list refers to.
    const auto page = [](int n, const std::string& body) {
        return test::TinyDocument{test::PageName("w", n),
                                  "<html><head><meta charset=\"utf-8\"><title>w-" + std::to_string(n) +
                                      "</title></head><body>" + body + "</body></html>",
                                  {}};
    };
    test::TinyDataSet ds;
    // The headings count from 0 on each page. On the first they are 唐詩, 靜夜思 and 春曉; on the second
    // 李白, 月下獨酌 and 靜夜思. The line with id c stands before the second page's first heading and so
    // still belongs to 春曉.
    ds.docs = {page(1, "<h4>唐詩</h4><h4>靜夜思</h4><p>李白</p><p id=a>床前明月光</p>"
                       "<h4>春曉</h4><p>孟浩然</p><p id=b>春眠不覺曉</p>"),
               page(2, "<p id=c>夜來風雨聲</p><h4>李白</h4><h4>月下獨酌</h4><p>花間一壺酒</p>"
                       "<h4>靜夜思</h4><p>王維</p><p>又一首</p>")};
    ds.records = {test::MakeRecord(u"集", 1, 1, 2, 1), test::MakeRecord(u"唐詩", 2, 1, 2, 1),
                  test::MakeRecord(u"五絕", 3, 1, 2, 1)};
    std::string error;
    QVERIFY2(test::WriteTinyDataSet(data.path(), ds, &error), error.c_str());
    // Each row gives page and heading of the start, then page and heading of the end, all counted
    // from 0. 春曉 is 0, 2, 1, 0: from the third heading of the first page up to the first heading
    // of the second, across the page break. kToPageEnd is used where no heading follows. The file
    // is written before the window opens the folder.
    QVERIFY2(WriteWorks(data.path(),
                        {{0, 1, 0, 2, "李白", "靜夜思"},
                         {0, 2, 1, 0, "孟浩然", "春曉"},
                         {1, 1, 1, 2, "李白", "月下獨酌"},
                         {1, 2, 1, kToPageEnd, "王維", "靜夜思"}},
                        &error),
             error.c_str());
    QVERIFY(ShowFrameOn(data.path()));
    Form()->Tree()->setCurrentItem(Form()->ItemOfRecord(3));
    QVERIFY(WaitTitle(QStringLiteral("w-1")));

    // Selects from the start of one element to the end of another and copies with the citation.
    // RunScript() returns only when the script has answered, so the selection stands before the
    // command is sent. If nothing arrives on the clipboard the result is an empty string and the
    // comparison fails.
    const auto copyOf = [&](const QString& from, const QString& to) {
        RunScript(QStringLiteral("(function(){var r=document.createRange();"
                                 "r.setStart(document.getElementById('%1').firstChild,0);"
                                 "var e=document.getElementById('%2').firstChild;r.setEnd(e,e.length);"
                                 "var s=getSelection();s.removeAllRanges();s.addRange(r);return 1;})()")
                      .arg(from, to));
        QApplication::clipboard()->clear();
        m_pFrame->RouteCommand(ID_COPY_CITATION);
        if (!QTest::qWaitFor([] { return !QApplication::clipboard()->text().isEmpty(); }, kLoadTimeout)) return QString();
        return QApplication::clipboard()->text();
    };
    QCOMPARE(copyOf(QStringLiteral("a"), QStringLiteral("a")), QStringLiteral("床前明月光\n李白〈靜夜思〉《唐詩》五絕 第1頁"));
    // The selection starts in 靜夜思 and ends in 春曉. No single author and title would be right for
    // it, so the citation names book, volume and page only.
    QVERIFY(copyOf(QStringLiteral("a"), QStringLiteral("b")).endsWith(QStringLiteral("\n《唐詩》五絕 第1頁")));

    // The volume's works; opening one shows its page.
    QVERIFY(Enabled(ID_WORKS_LIST));
    QVERIFY(m_pFrame->RouteCommand(ID_WORKS_LIST));
    QTRY_VERIFY(m_pFrame->WorksDialog() && m_pFrame->WorksDialog()->isVisible());
    QTreeWidget* list = m_pFrame->WorksDialog()->List();
    QCOMPARE(list->topLevelItemCount(), 4);
    QCOMPARE(list->topLevelItem(2)->text(0), QStringLiteral("月下獨酌"));
    QCOMPARE(list->topLevelItem(2)->text(1), QStringLiteral("李白"));
    QCOMPARE(list->topLevelItem(2)->text(2), QStringLiteral("2"));
    QCOMPARE(list->currentItem(), list->topLevelItem(0));  // the page on show's first
    m_pFrame->WorksDialog()->Filter()->setText(QStringLiteral("獨酌"));
    // The filter hides rows and does not remove them, so the other poems keep their index and 月下獨酌
    // is still row 2. The current row moves to the first one that matches, so accept() opens that
    // poem.
    QVERIFY(list->topLevelItem(0)->isHidden());
    QCOMPARE(list->currentItem(), list->topLevelItem(2));
    m_pFrame->WorksDialog()->accept();
    QVERIFY(WaitTitle(QStringLiteral("w-2")));
    // A poem begun on the page before is still that poem.
    QCOMPARE(copyOf(QStringLiteral("c"), QStringLiteral("c")), QStringLiteral("夜來風雨聲\n孟浩然〈春曉〉《唐詩》五絕 第2頁"));

    // Go-to by title: one poem goes at once; two of one title are listed.
    const auto goTo = [&](const QString& text) {
        // An open dialog is used again, because after an ambiguous or wrong input it stays on the
        // screen. Where the input is good the returned pointer belongs to a dialog that is closing
        // and should not be used.
        if (!m_pFrame->GoToPageDialog()) m_pFrame->RouteCommand(ID_GOTO_PAGE);
        CGoToPageDlg* dlg = m_pFrame->GoToPageDialog();
        dlg->CitationField()->setText(text);
        dlg->accept();
        return dlg;
    };
    // Two poems are called 靜夜思; the author before the title leaves one of them, so the page opens
    // without a question.
    goTo(QStringLiteral("李白 靜夜思"));
    QVERIFY(WaitTitle(QStringLiteral("w-1")));
    // The title alone fits two poems, so accept() keeps the dialog open and lists them. After a
    // row has been chosen, a second accept() opens that one.
    CGoToPageDlg* dlg = goTo(QStringLiteral("靜夜思"));
    QVERIFY(dlg->isVisible());
    QCOMPARE(dlg->WorkList()->count(), 2);
    // The dialog grows to hold the list: it stands clear of the buttons.
    QTRY_VERIFY(dlg->WorkList()->geometry().bottom() < dlg->findChild<QDialogButtonBox*>()->geometry().top());
    QCOMPARE(dlg->WorkList()->item(1)->text(), QStringLiteral("王維〈靜夜思〉《唐詩》五絕 第2頁"));
    dlg->WorkList()->setCurrentRow(1);
    dlg->accept();
    QVERIFY(WaitTitle(QStringLiteral("w-2")));
    goTo(QStringLiteral("李白〈靜夜思〉《唐詩》五絕 第1頁"));  // the citation line itself
    QVERIFY(WaitTitle(QStringLiteral("w-1")));
    dlg = goTo(QStringLiteral("杜甫 秋興"));
    QCOMPARE(dlg->MessageLabel()->text(), QStringLiteral("「杜甫 秋興」という書名も作品名もありません。"));
    dlg->reject();
    // The data folder is a local object and goes when this function returns, which is before
    // cleanup(). The window that reads from it therefore has to be closed here.
    m_pFrame.reset();
}

void ReadingTest::findBarFindsAndCounts() {
    QVERIFY(!Enabled(ID_FIND_IN_PAGE));
    QVERIFY(OpenVolume(3));
    QVERIFY(m_pFrame->RouteCommand(ID_FIND_IN_PAGE));
    CFindBar* bar = View()->FindBar();
    QVERIFY(bar->isVisible());
    QVERIFY(bar->geometry().intersects(View()->rect()));  // over the viewer
    QTRY_VERIFY(bar->Field()->hasFocus());
    // Typed key by key, because the bar searches while the reader types; no Return is needed for
    // the first count.
    QTest::keyClicks(bar->Field(), QStringLiteral("line 7"));
    // "line 7" and "line 70" .. "line 79".
    QTRY_COMPARE_WITH_TIMEOUT(bar->CountLabel()->text(), QStringLiteral("1 / 11 件"), kLoadTimeout);
    QTest::keyClick(bar->Field(), Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(bar->CountLabel()->text(), QStringLiteral("2 / 11 件"), kLoadTimeout);
    QTest::mouseClick(bar->NextButton(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(bar->CountLabel()->text(), QStringLiteral("3 / 11 件"), kLoadTimeout);
    // Return goes forward and Shift+Return back, and the two buttons do the same. Forward from 1
    // to 3 and back to 1 shows that each moves by exactly one.
    QTest::keyClick(bar->Field(), Qt::Key_Return, Qt::ShiftModifier);
    QTRY_COMPARE_WITH_TIMEOUT(bar->CountLabel()->text(), QStringLiteral("2 / 11 件"), kLoadTimeout);
    QTest::mouseClick(bar->PrevButton(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(bar->CountLabel()->text(), QStringLiteral("1 / 11 件"), kLoadTimeout);
    // The matches are far down the page: finding scrolls.
    QTest::keyClick(bar->Field(), Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(ScrollY() > 500, kLoadTimeout);
    QTest::keyClicks(bar->Field(), QStringLiteral("zz"));
    QTRY_COMPARE_WITH_TIMEOUT(bar->CountLabel()->text(), QStringLiteral("見つかりません"), kLoadTimeout);
    QTest::keyClick(bar->Field(), Qt::Key_Escape);
    QVERIFY(!bar->isVisible());
}

void ReadingTest::textSizeStepsAndHoldsAcrossPages() {
    QVERIFY(OpenVolume(3));
    QCOMPARE(View()->TextSize(), 1.0);
    QVERIFY(m_pFrame->RouteCommand(ID_TEXT_LARGER));
    QVERIFY(m_pFrame->RouteCommand(ID_TEXT_LARGER));
    // Two steps up from 1.0: first 1.1, then 1.25.
    QCOMPARE(View()->TextSize(), 1.25);
    QVERIFY(m_pFrame->RouteCommand(ID_PAGE_NEXT));
    QVERIFY(WaitTitle(Title("v1", 2)));
    QTest::qWait(200);
    // The factor is read from the web view itself here and not from TextSize(), to show that the
    // new page is really drawn at the size that was kept.
    QCOMPARE(View()->zoomFactor(), 1.25);
    // Ctrl+wheel zooms the page on show; the next page keeps that size.
    View()->setZoomFactor(1.5);
    QVERIFY(m_pFrame->RouteCommand(ID_PAGE_NEXT));
    QVERIFY(WaitTitle(Title("v1", 3)));
    QTest::qWait(200);
    // A zoom set past the commands is taken over when the next page is opened. Without that the
    // page would fall back to 1.25, the last size the commands had set.
    QCOMPARE(View()->TextSize(), 1.5);
    QVERIFY(m_pFrame->RouteCommand(ID_TEXT_NORMAL));
    QCOMPARE(View()->TextSize(), 1.0);
    // Twenty presses are more than there are steps, so the size must stop at the limit. The same
    // is done upwards, and at each end the command that would go further is off.
    for (int i = 0; i < 20; ++i) m_pFrame->RouteCommand(ID_TEXT_SMALLER);
    QCOMPARE(View()->TextSize(), CBookView::kMinTextSize);
    QVERIFY(!Enabled(ID_TEXT_SMALLER));
    for (int i = 0; i < 20; ++i) m_pFrame->RouteCommand(ID_TEXT_LARGER);
    QCOMPARE(View()->TextSize(), CBookView::kMaxTextSize);
    QVERIFY(!Enabled(ID_TEXT_LARGER));
}

void ReadingTest::verticalTextKeepsHitsAndHolds() {
    // Asks the engine for the style in effect, so the test sees how the page is really laid out
    // and not only the switch in the program.
    const auto writingMode = [this] {
        return RunScript(QStringLiteral("getComputedStyle(document.documentElement).writingMode")).toString();
    };
    QVERIFY(OpenVolume(3));
    QCOMPARE(writingMode(), QStringLiteral("horizontal-tb"));
    QVERIFY(!m_pFrame->Action(ID_VERTICAL_TEXT)->isChecked());
    QVERIFY(m_pFrame->RouteCommand(ID_VERTICAL_TEXT));
    QVERIFY(View()->IsVertical());
    QVERIFY(m_pFrame->Action(ID_VERTICAL_TEXT)->isChecked());
    QTRY_COMPARE_WITH_TIMEOUT(writingMode(), QStringLiteral("vertical-rl"), kLoadTimeout);
    // The page now runs from right to left, wider than the window.
    QTRY_VERIFY_WITH_TIMEOUT(RunScript(QStringLiteral("document.scrollingElement.scrollWidth > window.innerWidth"))
                                 .toBool(),
                             kLoadTimeout);
    QVERIFY(m_pFrame->RouteCommand(ID_PAGE_NEXT));
    QVERIFY(WaitTitle(Title("v1", 2)));
    // The next page is loaded into the same viewer and has to be vertical from the start, without
    // a second use of the command.
    QCOMPARE(writingMode(), QStringLiteral("vertical-rl"));
    // Space moves to the left, then turns the page.
    QTest::keyClick(View()->focusProxy(), Qt::Key_Space);
    QTRY_VERIFY_WITH_TIMEOUT(ScrollX() < -100, kLoadTimeout);
    // The far left is the end of a vertical page, so the next Space has to turn to page 3, as it
    // does at the bottom of a horizontal one.
    RunScript(QStringLiteral("window.scrollTo(-100000, 0)"));
    QTest::keyClick(View()->focusProxy(), Qt::Key_Space);
    QVERIFY(WaitTitle(Title("v1", 3)));
    // Hits stay marked and F3 moves to them: the third hit lies far to the
    // left.
    Search(QStringLiteral("宇"));
    ShowResultRow(0);
    QVERIFY(WaitTitle(Title("v2", 2)));
    QCOMPARE(writingMode(), QStringLiteral("vertical-rl"));
    QCOMPARE(RunScript(QStringLiteral("document.getElementsByName('0002').length")).toInt(), 1);
    const double start = ScrollX();
    QVERIFY(m_pFrame->RouteCommand(ID_HIT_NEXT));
    QVERIFY(m_pFrame->RouteCommand(ID_HIT_NEXT));
    QTRY_VERIFY_WITH_TIMEOUT(ScrollX() < start - 300, kLoadTimeout);
    // Back to horizontal, at once.
    QVERIFY(m_pFrame->RouteCommand(ID_VERTICAL_TEXT));
    QTRY_COMPARE_WITH_TIMEOUT(writingMode(), QStringLiteral("horizontal-tb"), kLoadTimeout);
}

void ReadingTest::pagesUseTheSerifFace() {
    QVERIFY(OpenVolume(3));
    const QString family = RunScript(QStringLiteral("getComputedStyle(document.body).fontFamily")).toString();
    QVERIFY2(family.startsWith(QStringLiteral("\"Noto Serif CJK TC\", HanaMinA, HanaMinB")), qPrintable(family));
    QCOMPARE(PageFontFamilies().first(), QStringLiteral("Noto Serif CJK TC"));
    QCOMPARE(RunScript(QStringLiteral("document.documentElement.lang")).toString(), QStringLiteral("zh-Hant"));
    // A result page's fixed skeleton declares no language: the viewer gives
    // it the book's, whatever the desktop's language.
    Search(QStringLiteral("宇"));
    ShowResultRow(0);
    QVERIFY(WaitTitle(Title("v2", 2)));
    // Read from the disk to show that the file itself names no language. The zh-Hant found by the
    // script afterwards must then come from the viewer.
    QFile resultPage(Form()->ReadingState().PagePath());
    QVERIFY(resultPage.open(QIODevice::ReadOnly));
    QVERIFY(!resultPage.readAll().contains("lang="));
    QCOMPARE(RunScript(QStringLiteral("document.documentElement.lang")).toString(), QStringLiteral("zh-Hant"));
    QVERIFY(RunScript(QStringLiteral("getComputedStyle(document.body).fontFamily"))
                .toString()
                .startsWith(QStringLiteral("\"Noto Serif CJK TC\"")));
}

void ReadingTest::settingsAreWrittenAndReadBack() {
    test::TempDir dir;
    const QString file = QString::fromStdString(dir.File("koten.ini"));
    {
        // The fixture's window is put aside in frame by the swap, so the accessors lead to the
        // window under test. It is not shown yet, because the settings have to be given to it
        // first.
        auto frame = MakeFrame();
        m_pFrame.swap(frame);
        // The file does not exist yet, so no window position can be restored and the result is
        // false. With the file written below, the same call gives true.
        QVERIFY(!m_pFrame->UseSettings(std::make_unique<QSettings>(file, QSettings::IniFormat)));
        m_pFrame->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_pFrame.get()));
        QVERIFY(OpenVolume(4));
        QVERIFY(m_pFrame->RouteCommand(ID_PAGE_NEXT));
        QVERIFY(WaitTitle(Title("v2", 2)));
        View()->SetTextSize(1.25);
        View()->SetVertical(true);
        // Each value set from here on differs from the default, such as "or" for "and" or the
        // variants turned off. A value that was not written would come back as its default and be
        // noticed.
        qobject_cast<QAbstractButton*>(Form()->GetDlgItem(IDC_METHOD_OR))->setChecked(true);
        qobject_cast<QAbstractButton*>(Form()->GetDlgItem(IDC_VARIANT))->setChecked(false);
        Form()->SelectTarget(IDC_TARGET_NOTES);
        m_pFrame->GetSplitter()->setSizes({333, 700});
        m_pFrame->resize(1111, 777);
        m_pFrame->RouteCommand(ID_VIEW_TOOLBAR);
        QTest::qWait(100);
        m_pFrame->close();  // writes the settings
        // The second swap gives the fixture's window back to m_pFrame. The window under test is
        // destroyed at the end of the block, so the file is complete before it is read below.
        m_pFrame.swap(frame);
    }
    QSettings written(file, QSettings::IniFormat);
    const ReadingSettings r = ReadReadingSettings(written);
    QCOMPARE(r.lastRecord, 4);
    QCOMPARE(r.lastPage, 2);
    // The volume's name is kept beside its number. With it the program can tell later whether
    // record 4 is still the same volume.
    QCOMPARE(r.lastVolume, QStringLiteral("巻二"));
    QCOMPARE(QDir(r.dataDir), QDir(DataDir()));
    QCOMPARE(r.textSize, 1.25);
    QVERIFY(r.vertical);
    QVERIFY(r.haveSearchOptions);
    QVERIFY(r.useOr);
    QVERIFY(!r.variants);
    QCOMPARE(r.target, SearchTarget::kNotes);
    QCOMPARE(r.panelWidth, 333);
    QVERIFY(!r.toolBar);
    QVERIFY(r.statusBar);
    QVERIFY(!r.maximized);
    QCOMPARE(r.window.size(), QSize(1111, 777));

    // A new window comes back as it was left; its start page offers the
    // page last read, and the link opens it.
    auto frame = MakeFrame();
    // After the swap the old window is destroyed at once, so a single window remains and it is the
    // one that reads the settings.
    m_pFrame.swap(frame);
    frame.reset();
    QVERIFY(m_pFrame->UseSettings(std::make_unique<QSettings>(file, QSettings::IniFormat)));
    m_pFrame->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_pFrame.get()));
    QCOMPARE(m_pFrame->LastRead().record, 4);
    QCOMPARE(m_pFrame->LastRead().page, 2);
    // The last page is offered on the start page and not opened by itself; the reader has to
    // follow the link.
    QVERIFY(View()->IsStartPage());
    QTRY_VERIFY_WITH_TIMEOUT(RunScript(QStringLiteral("document.getElementById('continue') ? "
                                                      "document.getElementById('continue').textContent : ''"))
                                 .toString()
                                 .contains(QStringLiteral("《甲一》巻二 第2頁")),
                             kLoadTimeout);
    RunScript(QStringLiteral("document.getElementById('continue').click()"));
    QVERIFY(WaitTitle(Title("v2", 2)));
    QVERIFY(!View()->IsStartPage());
    QCOMPARE(Form()->ReadingState().CurNode(), 4);
    QCOMPARE(Form()->ReadingState().CurPage(), 2);
    QCOMPARE(Form()->MarkedVolume(), 4);
    QCOMPARE(m_pFrame->size(), QSize(1111, 777));
    QCOMPARE(View()->TextSize(), 1.25);
    QVERIFY(View()->IsVertical());
    QVERIFY(qobject_cast<QAbstractButton*>(Form()->GetDlgItem(IDC_METHOD_OR))->isChecked());
    QVERIFY(!qobject_cast<QAbstractButton*>(Form()->GetDlgItem(IDC_VARIANT))->isChecked());
    QVERIFY(qobject_cast<QAbstractButton*>(Form()->GetDlgItem(IDC_TARGET_NOTES))->isChecked());
    QCOMPARE(Form()->m_eTarget, SearchTarget::kNotes);
    // Waited for, since the splitter takes its final widths only when the shown window has been
    // laid out.
    QTRY_COMPARE(m_pFrame->GetSplitter()->sizes().first(), 333);
    QVERIFY(Bar()->isHidden());
}

void ReadingTest::damagedOrStaleSettingsAreIgnored() {
    test::TempDir dir;
    const QString file = QString::fromStdString(dir.File("koten.ini"));
    // Replaces the whole file with the given content. The file object closes at the end of the
    // lambda, so the content is on the disk before start() reads it.
    const auto fresh = [&](const QByteArray& content) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    };
    // Builds a new window for each content, because the settings are taken up before a window is
    // shown. The result tells whether a window position could be restored.
    const auto start = [&]() -> bool {
        auto frame = MakeFrame();
        m_pFrame.swap(frame);
        frame.reset();
        const bool placed = m_pFrame->UseSettings(std::make_unique<QSettings>(file, QSettings::IniFormat));
        m_pFrame->show();
        return placed;
    };
    // What a window shows without any settings. Each bad file must lead to exactly this state;
    // CurNode() 0 means that no volume is open.
    const auto atDefaults = [&] {
        QCOMPARE(Form()->ReadingState().CurNode(), 0);
        QVERIFY(View()->IsStartPage());
        QVERIFY(!m_pFrame->LastRead().IsValid());
        QCOMPARE(View()->TextSize(), 1.0);
        QVERIFY(!View()->IsVertical());
        QVERIFY(qobject_cast<QAbstractButton*>(Form()->GetDlgItem(IDC_METHOD_AND))->isChecked());
        QVERIFY(qobject_cast<QAbstractButton*>(Form()->GetDlgItem(IDC_VARIANT))->isChecked());
        QCOMPARE(Form()->m_eTarget, SearchTarget::kWhole);
        QVERIFY(!Bar()->isHidden());
    };
    // Not an INI file at all.
    fresh(QByteArray("\x00\xff[window\ngeometry=@ByteArray(\x01\x02\n[search\nmethod=1\n", 42));
    QVERIFY(!start());
    atDefaults();
    // Writing puts the damaged file aside and starts a good one.
    QVERIFY(OpenVolume(3));
    m_pFrame->close();
    {
        QSettings again(file, QSettings::IniFormat);
        QCOMPARE(again.status(), QSettings::NoError);
        // The file is a proper one again after the window closed, and it holds the volume opened
        // in the meantime, record 3.
        QCOMPARE(ReadReadingSettings(again).lastRecord, 3);
    }
    // Values of the wrong kind or out of range, and a page that is not
    // (or no longer) one of this book.
    const QString dataDir = QDir(DataDir()).absolutePath();
    fresh(QStringLiteral("[window]\nx=1\ny=2\nwidth=10\nheight=x\npanelWidth=-5\ntoolBar=maybe\n"
                         "[search]\nmethod=7\ntarget=2\nvariants=false\n"
                         "[view]\ntextSize=nan\nvertical=2\n"
                         "[reading]\ndataDir=%1\nrecord=4\npage=9\nvolume=巻二\n")
              .arg(dataDir)
              .toUtf8());
    // A width of 10 and a height that is not a number give no usable window. The volume is right,
    // but 巻二 ends with page 2, so page 9 is not offered either.
    QVERIFY(!start());
    atDefaults();
    fresh(QStringLiteral("[view]\ntextSize=99\n[reading]\ndataDir=%1\nrecord=3\npage=1\nvolume=巻二\n")
              .arg(dataDir)
              .toUtf8());
    start();
    atDefaults();  // record 3 is not 巻二: another book
    fresh(QStringLiteral("[reading]\ndataDir=/nonexistent/book\nrecord=4\npage=1\nvolume=巻二\n").toUtf8());
    start();
    // Record, page and volume would all fit this book, but the folder is another one, so the entry
    // is not taken.
    atDefaults();
    fresh(QStringLiteral("[reading]\ndataDir=%1\nrecord=77\npage=1\nvolume=巻二\n").arg(dataDir).toUtf8());
    start();
    // The data set has six records, so the number 77 has to be checked before it is used to look
    // one up.
    atDefaults();
    // The same page, still in the book, is offered again.
    fresh(QStringLiteral("[reading]\ndataDir=%1\nrecord=4\npage=2\nvolume=巻二\n").arg(dataDir).toUtf8());
    start();
    QCOMPARE(m_pFrame->LastRead().record, 4);
    QCOMPARE(m_pFrame->LastRead().page, 2);
    // Does what the link on the start page leads to, without waiting for that page to load.
    m_pFrame->OnContinueReading();
    QVERIFY(WaitTitle(Title("v2", 2)));
}

void ReadingTest::pdfFromThePrintPathHoldsText() {
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // The program that reads the PDF is not part of the build, so without it the test is skipped
    // and does not fail.
    if (pdftotext.isEmpty()) QSKIP("pdftotext (poppler-utils) is not installed");
    QVERIFY(OpenVolume(6));
    test::TempDir out;
    const QString pdf = QString::fromStdString(out.File("page.pdf"));
    // Printing goes into a file, so no printer is needed and the result can be read back.
    View()->Printer().setOutputFormat(QPrinter::PdfFormat);
    View()->Printer().setOutputFileName(pdf);
    // Set up before the command is sent: printing finishes later and reports through this signal,
    // which a spy created afterwards might miss.
    QSignalSpy done(View(), &CBookView::PrintDone);
    QVERIFY(m_pFrame->RouteCommand(ID_PRINT));
    QVERIFY(done.wait(60000));
    QCOMPARE(done.first().first().toBool(), true);
    QProcess p;
    // The last argument "-" sends the text to standard output, from which it is read below without
    // a second file.
    p.start(pdftotext, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0);
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    QVERIFY2(text.contains(QStringLiteral("v3 page 4 line 1")), qPrintable(text.left(300)));
    QVERIFY(text.contains(QStringLiteral("天地玄黃")));
    // Text, not one picture per page: a small file.
    QVERIFY(QFileInfo(pdf).size() < 1024 * 1024);
}

// The guide is shown in a window of the program. m_Opened stays empty until the reader asks for
// the browser, and then holds the guide's address once.
void ReadingTest::helpOpensInsideTheProgram() {
    QVERIFY(m_pFrame->RouteCommand(ID_OPEN_HELP));
    CHelpWnd* help = m_pFrame->HelpWindow();
    QVERIFY(help);
    QVERIFY(help->isVisible());
    QVERIFY(help->GuideUrl().isLocalFile());
    QTRY_COMPARE_WITH_TIMEOUT(help->View()->url(), help->GuideUrl(), kLoadTimeout);
    QTRY_VERIFY_WITH_TIMEOUT(help->View()->title().contains(QStringLiteral("使い方")), kLoadTimeout);
    QVERIFY(m_Opened.isEmpty());  // no desktop handler needed
    // A link of its table of contents moves within the guide.
    QSignalSpy url(help->View(), &QWebEngineView::urlChanged);
    // Only the fragment differs from the address on show, so the guide moves to that place without
    // leaving the page.
    help->View()->setUrl(QUrl(help->GuideUrl().toString() + QStringLiteral("#keys")));
    QTRY_COMPARE_WITH_TIMEOUT(help->View()->url().fragment(), QStringLiteral("keys"), kLoadTimeout);
    // Again: the same window.
    QVERIFY(m_pFrame->RouteCommand(ID_OPEN_HELP));
    QCOMPARE(m_pFrame->HelpWindow(), help);
    // The desktop's browser only on request.
    help->OpenInBrowser();
    QCOMPARE(m_Opened, QList<QUrl>{help->GuideUrl()});
}

void ReadingTest::aboutBoxNamesDataAndLicences() {
    // Filled with zeros first. The copied text includes its closing zero, so the string ends
    // there, and the checks show that the padding and the last line break do not get into the
    // result.
    std::array<char, 260> header{};
    const char text[] = "Koten data set, page layout edition 1\nsource: chinese-poetry 2.0.1 (MIT)\n";
    std::copy(std::begin(text), std::end(text), header.begin());
    const QString data = DataSetHeaderText(header);
    QCOMPARE(data, QStringLiteral("Koten data set, page layout edition 1\nsource: chinese-poetry 2.0.1 (MIT)"));
    CAboutDlg dlg(nullptr, data);
    const QString info = dlg.InfoText();
    // The test program may have no version set. An empty string is contained in every text and
    // would prove nothing, so 版 is looked for in that case.
    QVERIFY(info.contains(QCoreApplication::applicationVersion().isEmpty() ? QStringLiteral("版")
                                                                           : QCoreApplication::applicationVersion()));
    QVERIFY(info.contains(QStringLiteral("source: chinese-poetry 2.0.1 (MIT)")));
    QVERIFY(info.contains(QStringLiteral("MIT License")));
    QVERIFY(info.contains(QStringLiteral("Apache License 2.0")));
    // open() returns at once, unlike exec(), so the test can go on and send Escape to the dialog.
    dlg.open();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QTest::keyClick(&dlg, Qt::Key_Escape);
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
}

void ReadingTest::qtTranslationsForTheReadersLanguage() {
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!QFile::exists(dir + QStringLiteral("/qtbase_ja.qm"))) QSKIP("qt6-translations-l10n is not installed");
    // Without a translator Qt returns the source text, which is English, so this is the value to
    // compare with.
    const QString english = QCoreApplication::translate("QPrintPreviewDialog", "Page setup");
    // English needs none: the texts stay as they are.
    InstallQtTranslations(*qApp, QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(QCoreApplication::translate("QPrintPreviewDialog", "Page setup"), english);
    const QStringList installed = InstallQtTranslations(*qApp, QLocale(QLocale::Japanese, QLocale::Japan));
    QVERIFY(installed.contains(QStringLiteral("qtbase")));
    const QString japanese = QCoreApplication::translate("QPrintPreviewDialog", "Page setup");
    QVERIFY2(japanese != english, qPrintable(japanese));
    QCOMPARE(QCoreApplication::translate("QPrintDialog", "Print"), QStringLiteral("印刷"));
    // The translators are children of the application. Removing them all brings the English texts
    // back, so that what InstallTranslations() does below is seen by itself.
    for (QTranslator* t : qApp->findChildren<QTranslator*>()) QCoreApplication::removeTranslator(t);
    QCOMPARE(QCoreApplication::translate("QPrintDialog", "Print"), QStringLiteral("Print"));
    // The interface in Japanese (also from the C locale, whose system
    // locale names no catalogue): Qt's dialogs in Japanese as well.
    QVERIFY(InstallTranslations(QString()));
    QCOMPARE(QCoreApplication::translate("QPrintDialog", "Print"), QStringLiteral("印刷"));
    // Changing to English has to take the Japanese texts of Qt away again, not just add a
    // catalogue on top of them.
    QVERIFY(InstallTranslations(QStringLiteral("en")));
    QCOMPARE(QCoreApplication::translate("QPrintDialog", "Print"), QStringLiteral("Print"));
    // Translators belong to the application and outlast this test, while the tests that follow
    // compare Japanese texts. The language is therefore set back at the end.
    QVERIFY(InstallTranslations(QString()));
}

void ReadingTest::startPageUntilAPageIsOpened() {
    // A new window shows the start page, not an empty one; the viewer
    // counts it as blank.
    QVERIFY(View()->IsStartPage());
    QVERIFY(View()->IsBlank());
    // The start page has the program's title, so it can be waited for like any page of the book.
    QVERIFY(WaitTitle(ProductTitle()));
    QVERIFY(RunScript(QStringLiteral("document.body.innerText")).toString().contains(QStringLiteral("使い方")));
    // No link to go on from: no page is known.
    QCOMPARE(RunScript(QStringLiteral("document.getElementById('continue')===null")).toBool(), true);
    for (int id : {ID_EDIT_COPY, ID_SELECT_ALL, ID_PRINT, ID_PRINT_SETUP, ID_FILE_PRINT, ID_COPY_CITATION,
                   ID_FIND_IN_PAGE})
        QVERIFY2(!m_pFrame->QueryCommand(id).m_bEnabled, qPrintable(QString::number(id)));
    // False means that no menu was opened, so no menu is left on the screen to hold up the test.
    QVERIFY(!View()->ShowContextMenu(View()->mapToGlobal(QPoint(50, 50))));
    QCOMPARE(StatusText("statusPlace"), QString());
    // With the viewer active the viewer's own rules hold as well.
    m_pFrame->GetSplitter()->SetActivePane(View());
    for (int id : {ID_PRINT, ID_PRINT_SETUP, ID_FILE_PRINT}) QVERIFY(!m_pFrame->QueryCommand(id).m_bEnabled);
    QVERIFY(OpenVolume(3));
    QVERIFY(!View()->IsStartPage());
    for (int id : {ID_EDIT_COPY, ID_SELECT_ALL, ID_PRINT, ID_PRINT_SETUP, ID_FILE_PRINT})
        QVERIFY2(m_pFrame->QueryCommand(id).m_bEnabled, qPrintable(QString::number(id)));
}

void ReadingTest::startPageEscapesAndSizesTheParts() {
    const CContents& c = Form()->Contents();
    // One entry for each record of level 1. 甲 holds the books 甲一 and 甲二, three volumes in all, and
    // 3 + 2 + 2 = 7 pages.
    const std::vector<CStartPage::Part> parts = CStartPage::Parts(c);
    QCOMPARE(parts.size(), std::size_t{1});
    QCOMPARE(parts[0].name, QStringLiteral("甲"));
    QCOMPARE(parts[0].books, 2);
    QCOMPARE(parts[0].volumes, 3);
    QCOMPARE(parts[0].pages, 7LL);
    StartPageContent content;
    // The texts contain characters that mean something in HTML. Each has to arrive as text: T<i>&"
    // becomes T&lt;i&gt;&amp;&quot;, and the & and the quotes in the link are written the same way
    // inside its attribute.
    content.title = QStringLiteral("T<i>&\"");
    content.dataset = QStringLiteral("<script>alert(1)</script>");
    content.lastRead = QStringLiteral("《甲一》巻二 第2頁");
    content.continueLink = QStringLiteral("start.html?open=continue&x=\"y\"");
    const QString html = CStartPage::Html(c, content);
    QVERIFY(!html.contains(QStringLiteral("<script")));
    QVERIFY(!html.contains(QStringLiteral("<i>")));
    QVERIFY(html.contains(QStringLiteral("T&lt;i&gt;&amp;&quot;")));
    QVERIFY(html.contains(QStringLiteral("&lt;script&gt;")));
    QVERIFY(html.contains(QStringLiteral("href=\"start.html?open=continue&amp;x=&quot;y&quot;\"")));
    QVERIFY(html.contains(QStringLiteral("&lt;i&gt;") + QString()));
    QVERIFY(html.contains(QStringLiteral("《甲一》巻二 第2頁")));
    // Nothing it would fetch.
    for (const char* tag : {"<img", "<link", "<iframe", "src=", "http"})
        QVERIFY2(!html.contains(QLatin1String(tag)), tag);
    // No page known: no link.
    content.lastRead.clear();
    // The link's address is still set here; the empty text for the last page alone is enough to
    // leave the link out.
    QVERIFY(!CStartPage::Html(c, content).contains(QStringLiteral("id=\"continue\"")));
}

void ReadingTest::resultsStepRowByRow() {
    // 天地 is on every page, 80 times: seven rows.
    QVERIFY(!Enabled(ID_RESULT_NEXT));
    QVERIFY(!Enabled(ID_RESULT_PREV));
    Search(QStringLiteral("天地"));
    // One row for each page with a hit, not for each hit: seven pages hold 天地, so there are seven
    // rows although there are 560 hits.
    QCOMPARE(Form()->m_SearchNodes.size(), std::size_t{7});
    // Works out the expected title from the row itself, so the test does not depend on the order
    // in which the search lists the volumes.
    const auto rowTitle = [this](std::size_t k) {
        const SearchNodeTag& row = Form()->m_SearchNodes[k];
        const std::u16string v = row.volume;
        const char* folder = v == u"巻一" ? "v1" : v == u"巻二" ? "v2" : "v3";
        return Title(folder, row.page);
    };
    // No row opened yet: the next result is the first row.
    QVERIFY(Enabled(ID_RESULT_NEXT));
    QVERIFY(!Enabled(ID_RESULT_PREV));
    QVERIFY(m_pFrame->RouteCommand(ID_RESULT_NEXT));
    QVERIFY(WaitTitle(rowTitle(0)));
    // Rows count from 0, and opening one by command also makes it current in the list, so the two
    // cannot drift apart.
    QCOMPARE(Form()->ResultRowOnShow(), 0);
    QCOMPARE(Form()->ResultList()->currentItem(), Form()->ResultList()->topLevelItem(0));
    QVERIFY(View()->Location().endsWith(QStringLiteral("#0000")));
    QVERIFY(!Enabled(ID_RESULT_PREV));
    // F3 stays within the page.
    QVERIFY(m_pFrame->RouteCommand(ID_HIT_NEXT));
    QCOMPARE(Form()->ReadingState().CurHit(), 1);
    QCOMPARE(Form()->ResultRowOnShow(), 0);
    // Next result: the next row's page at its first hit, the reading
    // position with it.
    QVERIFY(m_pFrame->RouteCommand(ID_RESULT_NEXT));
    QVERIFY(WaitTitle(rowTitle(1)));
    QCOMPARE(Form()->ResultRowOnShow(), 1);
    QCOMPARE(Form()->ReadingState().CurHit(), 0);
    QVERIFY(View()->Location().endsWith(QStringLiteral("#0000")));
    QCOMPARE(Form()->ResultList()->currentItem(), Form()->ResultList()->topLevelItem(1));
    QCOMPARE(Form()->ReadingState().CurPage(), Form()->m_SearchNodes[1].page);
    // Previous result: the previous row's page at its last hit.
    QVERIFY(m_pFrame->RouteCommand(ID_RESULT_PREV));
    QVERIFY(WaitTitle(rowTitle(0)));
    QCOMPARE(Form()->ResultRowOnShow(), 0);
    // Going backwards enters the page at its end: 80 hits counted from 0 make the last one 79,
    // shown as "80 / 80". Reading back through the hits thus goes on without a jump to the top.
    QCOMPARE(Form()->ReadingState().CurHit(), 79);
    QTRY_VERIFY_WITH_TIMEOUT(View()->Location().endsWith(QStringLiteral("#0079")), kLoadTimeout);
    QCOMPARE(StatusText("statusHit"), QStringLiteral("検索結果 80 / 80"));
    QVERIFY(!Enabled(ID_HIT_NEXT));
    QVERIFY(!Enabled(ID_RESULT_PREV));
    // To the last row, where next result stops.
    for (std::size_t k = 1; k < 7; ++k) QVERIFY(m_pFrame->RouteCommand(ID_RESULT_NEXT));
    QVERIFY(WaitTitle(rowTitle(6)));
    QCOMPARE(Form()->ResultRowOnShow(), 6);
    QVERIFY(!Enabled(ID_RESULT_NEXT));
    QVERIFY(Enabled(ID_RESULT_PREV));
    // A command that is off is refused, and RouteCommand() reports that with false.
    QVERIFY(!m_pFrame->RouteCommand(ID_RESULT_NEXT));
    // The search range never moved.
    QCOMPARE(Form()->m_nRange, 1);
}

void ReadingTest::resultsStepAcrossListPages() {
    // One volume of 130 pages, each holding 玄 once: two list pages.
    test::TempDir data;
    test::TinyDataSet ds;
    ds.headerWord = 5;
    // More than 100 rows are needed to fill a second list page: 130 pages with one hit each give
    // 100 rows on the first and 30 on the second.
    constexpr int kPages = 130;
    for (int p = 1; p <= kPages; ++p) {
        const std::string text = "<p>玄 page " + std::to_string(p) + "</p>";
        ds.docs.push_back({test::PageName("w", p),
                           "<html><head><meta charset=\"utf-8\"><title>w-" + std::to_string(p) +
                               "</title></head><body>" + text + "</body></html>",
                           {text, std::string(), text}});
    }
    ds.records = {test::MakeRecord(u"丙", 1, 1, kPages, 1), test::MakeRecord(u"丙一", 2, 1, kPages, 1),
                  test::MakeRecord(u"全", 3, 1, kPages, 1)};
    std::string error;
    QVERIFY2(test::WriteTinyDataSet(data.path(), ds, &error), error.c_str());
    QVERIFY(ShowFrameOn(data.path()));
    Search(QStringLiteral("玄"));
    QCOMPARE(Form()->m_nResultPages, 2);
    // Row 99, the last of the first list page.
    Form()->ResultList()->setCurrentItem(Form()->ResultList()->topLevelItem(99));
    QVERIFY(WaitTitle(QStringLiteral("w-100")));
    QCOMPARE(Form()->ResultRowOnShow(), 99);
    QVERIFY(m_pFrame->RouteCommand(ID_RESULT_NEXT));
    QVERIFY(WaitTitle(QStringLiteral("w-101")));
    // List pages count from 1, rows on them from 0. The row after 99 is therefore row 0 of list
    // page 2, which shows document page 101.
    QCOMPARE(Form()->m_nResultPage, 2);
    QCOMPARE(Form()->ResultList()->currentItem(), Form()->ResultList()->topLevelItem(0));
    QCOMPARE(Form()->ReadingState().CurPage(), 101);
    QVERIFY(m_pFrame->RouteCommand(ID_RESULT_PREV));
    QVERIFY(WaitTitle(QStringLiteral("w-100")));
    QCOMPARE(Form()->m_nResultPage, 1);
    QCOMPARE(Form()->ResultList()->currentItem(), Form()->ResultList()->topLevelItem(99));
    // Closed before the local data folder is removed at the end of the function.
    m_pFrame.reset();
}

void ReadingTest::currentHitIsDrawnApart() {
    // 巻二 page 2 holds 宇 three times.
    Search(QStringLiteral("宇"));
    ShowResultRow(0);
    QVERIFY(WaitTitle(Title("v2", 2)));
    // The outline moves with the anchor in the location: one mark is solid and the other two have
    // none, and each step shifts it by one.
    QTRY_COMPARE_WITH_TIMEOUT(DrawnHits(), QStringLiteral("0000 solid none none"), kLoadTimeout);
    QVERIFY(m_pFrame->RouteCommand(ID_HIT_NEXT));
    QTRY_COMPARE_WITH_TIMEOUT(DrawnHits(), QStringLiteral("0001 none solid none"), kLoadTimeout);
    QVERIFY(m_pFrame->RouteCommand(ID_HIT_NEXT));
    QTRY_COMPARE_WITH_TIMEOUT(DrawnHits(), QStringLiteral("0002 none none solid"), kLoadTimeout);
    // The page file is the composed page as it was written: the outline is
    // the viewer's own style.
    QFile page(Form()->ReadingState().PagePath());
    QVERIFY(page.open(QIODevice::ReadOnly));
    const QByteArray bytes = page.readAll();
    QVERIFY(bytes.contains("<a name=\"0002\"></a>"));
    QVERIFY(!bytes.contains("outline"));
    QVERIFY(!bytes.contains(":target"));
    // A wildcard's gap has its anchor inside its mark: a bar before it.
    Search(QStringLiteral("天？？黃"));
    ShowResultRow(0);
    const QString gapBar = QStringLiteral(
        "(function(){var a=document.querySelector('a[name=\"0001\"]');"
        "return (a&&a.parentElement.tagName)+' '+(a?getComputedStyle(a,'::before').borderLeftStyle:'-');})()");
    // The script gives the element the anchor stands in and the left border drawn before it. While
    // hit 0 is current the gap, hit 1, reads "B none"; after one step it reads "B solid".
    // DrawnHits() cannot be used here, since it looks at the element after the anchor.
    QTRY_COMPARE_WITH_TIMEOUT(RunScript(gapBar).toString(), QStringLiteral("B none"), kLoadTimeout);
    QVERIFY(m_pFrame->RouteCommand(ID_HIT_NEXT));
    QTRY_COMPARE_WITH_TIMEOUT(RunScript(gapBar).toString(), QStringLiteral("B solid"), kLoadTimeout);

    // Adjacent hits (宇宇) are still told apart.
    test::TempDir data;
    test::TinyDataSet ds;
    ds.headerWord = 5;
    // The two hits touch, with no text between them, so nothing but the outline can show which one
    // is current.
    const std::string text = "<p>天宇宇地</p>";
    ds.docs.push_back({test::PageName("u", 1),
                       "<html><head><meta charset=\"utf-8\"><title>u-1</title></head><body><table><tr>"
                       "<TD width=80>u<br>第1頁</TD><TD width=450>" + text + "</TD></tr></table></body></html>",
                       {text, std::string(), text}});
    ds.records = {test::MakeRecord(u"丁", 1, 1, 1, 1), test::MakeRecord(u"丁一", 2, 1, 1, 1),
                  test::MakeRecord(u"全", 3, 1, 1, 1)};
    std::string error;
    QVERIFY2(test::WriteTinyDataSet(data.path(), ds, &error), error.c_str());
    QVERIFY(ShowFrameOn(data.path()));
    Search(QStringLiteral("宇"));
    ShowResultRow(0);
    QVERIFY(WaitTitle(QStringLiteral("u-1")));
    // The last word is "-" because this page has two hits only and no anchor 0002.
    QTRY_COMPARE_WITH_TIMEOUT(DrawnHits(), QStringLiteral("0000 solid none -"), kLoadTimeout);
    QVERIFY(m_pFrame->RouteCommand(ID_HIT_NEXT));
    QTRY_COMPARE_WITH_TIMEOUT(DrawnHits(), QStringLiteral("0001 none solid -"), kLoadTimeout);
    // The window reads from the local folder of this test and has to go before it does.
    m_pFrame.reset();
}

void ReadingTest::printDialogCommandIsShownAndRoutes() {
    // Ctrl+P is a File menu item; it runs on a page whichever pane is
    // active (the print dialog itself is not opened here).
    QAction* print = m_pFrame->Action(ID_FILE_PRINT);
    QVERIFY(print && !print->text().isEmpty());
    QMenu* file = nullptr;
    for (QObject* o : print->associatedObjects())
        if (auto* m = qobject_cast<QMenu*>(o)) file = m;
    QVERIFY(file);
    QCOMPARE(file->title(), QStringLiteral("ファイル(&F)"));
    // The start page cannot be printed, so the item is grey until a page of the book is open.
    QVERIFY(!print->isEnabled());
    QVERIFY(OpenVolume(3));
    for (QWidget* pane : {static_cast<QWidget*>(Form()), static_cast<QWidget*>(View())}) {
        m_pFrame->GetSplitter()->SetActivePane(pane);
        // The state of the actions is renewed at once, so the check does not depend on when the
        // program would next do so by itself.
        m_pFrame->UpdateCmdUI();
        QVERIFY(print->isEnabled());
        // The command opens the print dialog (cancelled here).
        QString shown;
        // The print dialog is modal, so RouteCommand() below does not return until it is closed.
        // The timer goes on running in the dialog's own event loop and closes it from there.
        QTimer closer;
        connect(&closer, &QTimer::timeout, [&] {
            if (auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                // Noted before the dialog is closed, so that the comparison after the command can
                // tell that the print dialog came up and not some other one.
                shown = QString::fromLatin1(dlg->metaObject()->className());
                dlg->reject();
            }
        });
        // Repeats every 50 ms, since the dialog may not be up yet at the first tick.
        closer.start(50);
        QVERIFY(m_pFrame->RouteCommand(ID_FILE_PRINT));
        closer.stop();
        QCOMPARE(shown, QStringLiteral("QPrintDialog"));
    }
}

// Creates the application object, without which no widget can exist, and runs the slots. The moc
// file is included after it because the class with Q_OBJECT is defined in this source file and not
// in a header.
QTEST_MAIN(ReadingTest)
#include "reading_test.moc"
