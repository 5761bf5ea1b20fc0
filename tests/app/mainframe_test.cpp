// The main window over a small book: start-up state, the contents tree,
// page, volume and hit commands with their enable rules, the page slider,
// Show all and the splitter, the viewer's context menu and printing.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QSlider>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <memory>

#include "app/app_messages.h"
#include "app/bookview.h"
#include "app/command_ids.h"
#include "app/desktop_open.h"
#include "app/helpwnd.h"
#include "app/mainfrm.h"
#include "app/scrolltoolbar.h"
#include "app/st_splitterwnd.h"
#include "app/xedit.h"
#include "app/xsliderctrl.h"
#include "book_fixture.h"
#include "panel/leftform.h"

using namespace koten;
using koten::test::BookPageHtml;
using koten::test::BookVolume;
using koten::test::BookVolumes;

namespace {
// Milliseconds. The waits poll and return as soon as their condition holds, so a generous limit
// costs time only when a test is about to fail.
constexpr int kLoadTimeout = 20000;
}

// Drives a real CMainFrame over a small book written to disk once and compares four views of the
// same position: the panel's reading state, the page file, the toolbar and the web view. init()
// builds a new window for each test function or data row and cleanup() destroys it, so tests share
// the book, the message sink and the list of opened URLs but no window state. Most tests open a
// volume with OpenVolume(), send commands through RouteCommand() and finish in CheckPageOnShow().
class MainFrameTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test finds these three slots by name: initTestCase() runs once before the tests, while
    // init() and cleanup() run around each test function and each data row.
    void initTestCase();
    void init();
    void cleanup();

    void startsBlankWithPageCommandsDisabled();
    void selectingVolumeShowsItsFirstPage();
    void selectingPartOrBookOnlySetsRange();
    void reselectingTheShownVolumeDoesNothing();
    void pageStepsStayInsideTheVolume();
    void volumeStepsWalkTheBookAndSelectTheTree();
    void volumeStepPastTheEndsShowsMessages();
    void sliderReleaseShowsThatPage();
    void hitStepsFollowTheHitCounters();
    void showAllTwiceRestoresThePanelWidth();
    void hidingTheActivePanelActivatesTheViewer();
    void commandsWorkWithThePanelHidden();
    void contextMenuOnlyWhenPageShown();
    void printWritesPdf_data();
    void printWritesPdf();
    void toolbarAndStatusBarItems();
    void pagesRunNoScripts();
    void titleIgnoresThePageOnShow();
    void helpOpensTheGuide();
    void companionProgramOpenedOnlyWhenPresent();

private:
    // These accessors ask the frame anew on each call. The window is replaced between tests, so a
    // widget pointer kept in a member would dangle.
    CLeftForm* Form() const { return m_pFrame->GetLeftForm(); }
    CBookView* View() const { return m_pFrame->GetBookView(); }
    CSCrollToolBar* Bar() const { return m_pFrame->GetToolBar(); }
    bool Enabled(int id) const { return m_pFrame->Action(id)->isEnabled(); }
    // Each page is written to this one file name. The URL therefore stays the same from page to
    // page, and only the file's bytes and the loaded title tell pages apart.
    QString PageFile() const { return Form()->PrivateDir() + QStringLiteral("/windows.html"); }
    // A file that can't be opened gives an empty array, so the comparison in the caller fails with
    // a readable difference.
    QByteArray PageFileBytes() const {
        QFile f(PageFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    bool WaitForLocation(const QString& location) {
        return QTest::qWaitFor([&] { return View()->Location() == location; }, kLoadTimeout);
    }
    // Fully encoded, because the result is compared as a string with the view's location. The
    // fragment is set only when there is one, so a plain page URL carries no trailing '#'.
    QString PageUrl(const QString& fragment = QString()) const {
        QUrl u = QUrl::fromLocalFile(PageFile());
        if (!fragment.isEmpty()) u.setFragment(fragment);
        return u.toString(QUrl::FullyEncoded);
    }
    // Selects a record's tree item and waits until its first page is loaded.
    bool OpenVolume(int record) {
        // The spy has to exist before the selection changes, or a load that finishes early would
        // go unrecorded.
        QSignalSpy loaded(View(), &QWebEngineView::loadFinished);
        Form()->Tree()->setCurrentItem(Form()->ItemOfRecord(record));
        // wait() counts only signals that arrive after it is called, so the second test accepts a
        // load that finished during setCurrentItem(). True means that a load ended, not that it
        // succeeded. The record must not be the current item already: no selection change means no
        // load, and the wait runs to its timeout.
        return loaded.wait(kLoadTimeout) || !loaded.isEmpty();
    }
    // Checks what a command sets at once first (reading state, file, toolbar) and then waits for
    // the web view, which loads asynchronously. A failing QCOMPARE returns from this helper only:
    // the test is marked as failed, but the caller goes on to its next line.
    void CheckPageOnShow(const BookVolume& v, int page) {
        QCOMPARE(Form()->ReadingState().CurNode(), v.record);
        QCOMPARE(Form()->ReadingState().CurPage(), page);
        QCOMPARE(PageFileBytes(), QByteArray::fromStdString(BookPageHtml(v.folder, page)));
        QCOMPARE(Bar()->GetPageEdit()->text(), QStringLiteral("%1/%2").arg(koten::test::kBookHeaderWord).arg(page));
        QCOMPARE(Bar()->GetSlider()->value(), page);
        QCOMPARE(Bar()->GetSlider()->minimum(), v.firstPage);
        // Page numbers are inclusive: a volume of 3 pages starting at 10 gives a slider range of
        // 10 to 10 + 3 - 1 = 12.
        QCOMPARE(Bar()->GetSlider()->maximum(), v.firstPage + v.pages - 1);
        QVERIFY(WaitForLocation(PageUrl()));
        // The location is the same for each page, so this title, such as "v1-2" for folder v1 and
        // page 2, is what proves that the view has loaded the new content.
        QTRY_COMPARE_WITH_TIMEOUT(View()->title(), QStringLiteral("%1-%2").arg(v.folder).arg(page), kLoadTimeout);
    }

    // Holds the book for the whole run. Declared before the frame, so that it is destroyed after
    // the window that reads from it.
    std::unique_ptr<koten::test::TempDir> m_pData;
    std::unique_ptr<CMainFrame> m_pFrame;
    // Registered by address in initTestCase(), so it has to stay in place while application
    // messages can still be sent.
    koten::test::RecordingSink m_Sink;
    // Filled by the URL opener installed in initTestCase() with what would otherwise have gone to
    // the desktop.
    QList<QUrl> m_Opened;
};

void MainFrameTest::initTestCase() {
    // Test mode and the application name both shape the paths QStandardPaths returns, so they are
    // set before the first window is built. This keeps the cache listing out of the user's real
    // cache.
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setApplicationName(QStringLiteral("Koten"));
    m_pData = std::make_unique<koten::test::TempDir>();
    std::string error;
    QVERIFY2(koten::test::WriteBook(m_pData->path(), &error), error.c_str());
    SetAppMessages(&m_Sink);
    // Replaces the desktop's handler for the whole run: the URL is recorded and true reports it as
    // opened, so no outside program starts.
    SetUrlOpener([this](const QUrl& u) {
        m_Opened << u;
        return true;
    });
}

void MainFrameTest::init() {
    // Cleared before the window is built, so that a message shown during construction counts
    // against the test about to run.
    m_Sink.messages.clear();
    m_Opened.clear();
    m_pFrame = std::make_unique<CMainFrame>(QString::fromStdString(m_pData->path()));
    m_pFrame->resize(1200, 800);
    m_pFrame->show();
    // The tests read widget visibility and widths and send mouse events, which need a window that
    // is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_pFrame.get()));
}

void MainFrameTest::cleanup() {
    // Read the path first: the form that knows it is destroyed with the frame on the next line.
    const QString dir = Form()->PrivateDir();
    m_pFrame.reset();
    QVERIFY2(!QFileInfo::exists(dir), "the private page directory outlives the window");
    // A message box nobody expected fails the test, with its text in the output. One test provokes
    // messages on purpose and is exempt. The QByteArray makes this a comparison of text; two plain
    // char pointers would be compared by address.
    QVERIFY2(m_Sink.messages.isEmpty() || QTest::currentTestFunction() == QByteArray("volumeStepPastTheEndsShowsMessages"),
             qPrintable(m_Sink.messages.join(QLatin1Char('|'))));
}

void MainFrameTest::startsBlankWithPageCommandsDisabled() {
    // The start page, which counts as blank.
    QVERIFY(View()->IsStartPage());
    // IsBlank() has to cover the start page too, since the page commands below are disabled on the
    // strength of it.
    QVERIFY(View()->IsBlank());
    for (int id : {ID_PAGE_PREV, ID_PAGE_NEXT, ID_VOLUME_PREV, ID_VOLUME_NEXT, ID_HIT_PREV, ID_HIT_NEXT, ID_EDIT_COPY,
                   ID_SELECT_ALL, ID_PRINT, ID_PRINT_SETUP})
        QVERIFY2(!Enabled(id), qPrintable(QString::number(id)));
    for (int id : {ID_SHOW_ALL, ID_OPEN_HELP})
        QVERIFY(Enabled(id));
    // A disabled command does nothing even when it arrives.
    QVERIFY(!m_pFrame->RouteCommand(ID_PAGE_NEXT));
    // Page 0 and node 0 mean that nothing is being read yet; the slider's empty range 0 to 0 goes
    // with that state.
    QCOMPARE(Form()->ReadingState().CurPage(), 0);
    QCOMPARE(Bar()->GetSlider()->minimum(), 0);
    QCOMPARE(Bar()->GetSlider()->maximum(), 0);
    QVERIFY(Bar()->GetPageEdit()->text().isEmpty());

    // The panel opens on the contents tree with the whole book in it.
    QCOMPARE(Form()->Tabs()->count(), 3);
    QCOMPARE(Form()->Tabs()->tabText(0), QStringLiteral("目録"));
    QCOMPARE(Form()->Tabs()->tabText(1), QStringLiteral("検索"));
    QCOMPARE(Form()->Tabs()->tabText(2), QStringLiteral("類似"));
    QCOMPARE(Form()->Tabs()->currentIndex(), 0);
    QTreeWidget* tree = Form()->Tree();
    QCOMPARE(tree->topLevelItemCount(), 2);
    QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("甲"));
    QCOMPARE(tree->topLevelItem(0)->childCount(), 2);
    QCOMPARE(tree->topLevelItem(0)->child(0)->child(1)->text(0), QStringLiteral("巻二"));
    QCOMPARE(tree->topLevelItem(1)->child(0)->child(0)->text(0), QStringLiteral("巻四"));
    // The range starts on record 1, the first part, although no volume is open. Range and reading
    // position are separate values, and selecting a part later moves just the range.
    QCOMPARE(Form()->m_nRange, 1);
    QCOMPARE(Form()->ReadingState().CurNode(), 0);

    // The listing goes to the cache directory, one indented line per record.
    const QString listing = Form()->ListingPath();
    QVERIFY(listing.startsWith(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)));
    QFile f(listing);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Two parts, three books and four volumes. Records are numbered from 1 in tree order, so
    // record 3, the first volume, is lines[2] with two tabs of indent.
    QCOMPARE(lines.size(), 9);
    QCOMPARE(lines[0], QStringLiteral("name=甲\tdocID=1\tdocNo=6\tcurFileName=1"));
    QCOMPARE(lines[2], QStringLiteral("\t\tname=巻一\tdocID=1\tdocNo=3\tcurFileName=1"));

    // Page files live in a directory only this user can enter.
    const QFileInfo dir(Form()->PrivateDir());
    QVERIFY(dir.isDir());
    // Masks out the group and other bits and expects nothing left. The owner's bits are not
    // examined.
    QCOMPARE(dir.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                  QFile::WriteOther | QFile::ExeOther),
             QFileDevice::Permissions());
    // absolutePath() of the directory's QFileInfo is its parent. Both sides are made canonical
    // because the temp path may itself be a symbolic link.
    QCOMPARE(QFileInfo(dir.absolutePath()).canonicalFilePath(), QFileInfo(QDir::tempPath()).canonicalFilePath());
}

void MainFrameTest::selectingVolumeShowsItsFirstPage() {
    const BookVolume& v = BookVolumes()[2];  // 巻三: one page, number 5
    QVERIFY(OpenVolume(v.record));
    CheckPageOnShow(v, 5);
    // The range text joins the names from part to volume with single backslashes.
    QCOMPARE(Form()->m_strRange, QStringLiteral("甲\\甲二\\巻三"));
    QCOMPARE(Form()->m_nRange, v.record);
    for (int id : {ID_EDIT_COPY, ID_SELECT_ALL, ID_PRINT, ID_PRINT_SETUP, ID_VOLUME_PREV, ID_VOLUME_NEXT})
        QVERIFY2(Enabled(id), qPrintable(QString::number(id)));
    // With one page, the first and the last page are both 5, so neither step has anywhere to go,
    // while the volume steps are enabled on both sides.
    QVERIFY(!Enabled(ID_PAGE_PREV));
    QVERIFY(!Enabled(ID_PAGE_NEXT));

    // Another volume and back again shows its first page again.
    QVERIFY(OpenVolume(BookVolumes()[0].record));
    CheckPageOnShow(BookVolumes()[0], 1);
    QVERIFY(OpenVolume(v.record));
    CheckPageOnShow(v, 5);
}

void MainFrameTest::selectingPartOrBookOnlySetsRange() {
    QVERIFY(OpenVolume(3));
    const QString location = View()->Location();
    // Record 7 is the second part. It has no page of its own, so the range moves while volume 3
    // stays open.
    Form()->Tree()->setCurrentItem(Form()->ItemOfRecord(7));
    QCOMPARE(Form()->m_strRange, QStringLiteral("乙"));
    QCOMPARE(Form()->m_nRange, 7);
    Form()->Tree()->setCurrentItem(Form()->ItemOfRecord(5));
    QCOMPARE(Form()->m_strRange, QStringLiteral("甲\\甲二"));
    QCOMPARE(Form()->ReadingState().CurNode(), 3);
    QCOMPARE(Form()->ReadingState().CurPage(), 1);
    // The absence of a load can't be waited for, so a fixed pause gives a wrongly started one time
    // to show itself.
    QTest::qWait(200);
    QCOMPARE(View()->Location(), location);
    CheckPageOnShow(BookVolumes()[0], 1);
}

void MainFrameTest::reselectingTheShownVolumeDoesNothing() {
    const BookVolume& v = BookVolumes()[0];
    QVERIFY(OpenVolume(v.record));
    // Leaves the first page on purpose: if the click below opened the volume again, the view would
    // fall back to page 1 and the last check would notice.
    QVERIFY(m_pFrame->RouteCommand(ID_PAGE_NEXT));
    CheckPageOnShow(v, 2);
    // A click on the selected item: no selection change, no page change.
    QTreeWidget* tree = Form()->Tree();
    // The rectangle is in viewport coordinates, which is why the click goes to tree->viewport()
    // and not to the tree. It is invalid when the item is not shown, for instance under a
    // collapsed parent.
    const QRect r = tree->visualItemRect(Form()->ItemOfRecord(v.record));
    QVERIFY(r.isValid());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, r.center());
    QTest::qWait(200);
    CheckPageOnShow(v, 2);
}

void MainFrameTest::pageStepsStayInsideTheVolume() {
    const BookVolume& v = BookVolumes()[3];  // 巻四: pages 10-12
    QVERIFY(OpenVolume(v.record));
    CheckPageOnShow(v, 10);
    QVERIFY(!Enabled(ID_PAGE_PREV));
    QVERIFY(Enabled(ID_PAGE_NEXT));
    // RouteCommand() returns true when the command ran and false when its enable rule refused it,
    // as the last page shows below.
    QVERIFY(m_pFrame->RouteCommand(ID_PAGE_NEXT));
    CheckPageOnShow(v, 11);
    QVERIFY(Enabled(ID_PAGE_PREV));
    QVERIFY(Enabled(ID_PAGE_NEXT));
    QVERIFY(m_pFrame->RouteCommand(ID_PAGE_NEXT));
    CheckPageOnShow(v, 12);
    QVERIFY(!Enabled(ID_PAGE_NEXT));
    QVERIFY(!m_pFrame->RouteCommand(ID_PAGE_NEXT));  // the last page: nothing
    QCOMPARE(Form()->ReadingState().CurPage(), 12);
    // The toolbar button is the same action.
    m_pFrame->Action(ID_PAGE_PREV)->trigger();
    CheckPageOnShow(v, 11);
    m_pFrame->Action(ID_PAGE_PREV)->trigger();
    CheckPageOnShow(v, 10);
    QVERIFY(!Enabled(ID_PAGE_PREV));
    QVERIFY(!m_pFrame->RouteCommand(ID_PAGE_PREV));
    QCOMPARE(Form()->ReadingState().CurPage(), 10);
}

void MainFrameTest::volumeStepsWalkTheBookAndSelectTheTree() {
    const auto& vols = BookVolumes();
    QVERIFY(OpenVolume(vols[0].record));
    // A volume step must land on the target's first page, not carry the page number along.
    QVERIFY(m_pFrame->RouteCommand(ID_PAGE_NEXT));  // the step starts from page 2
    // Forward: a sibling, the first volume of the next book, and the first
    // volume of the next part; then back the same way.
    for (std::size_t i = 1; i < vols.size(); ++i) {
        QVERIFY(Enabled(ID_VOLUME_NEXT));
        QVERIFY(m_pFrame->RouteCommand(ID_VOLUME_NEXT));
        CheckPageOnShow(vols[i], vols[i].firstPage);
        QCOMPARE(Form()->Tree()->currentItem(), Form()->ItemOfRecord(vols[i].record));
        QCOMPARE(Form()->m_nRange, vols[i].record);
    }
    QVERIFY(!Enabled(ID_VOLUME_NEXT));
    QVERIFY(Enabled(ID_VOLUME_PREV));
    // Counts down with an unsigned index: the condition tests i and then lowers it, so four
    // volumes give 2, 1, 0. The last volume is skipped because it is already on show, and i never
    // wraps inside the body.
    for (std::size_t i = vols.size() - 1; i-- > 0;) {
        QVERIFY(m_pFrame->RouteCommand(ID_VOLUME_PREV));
        CheckPageOnShow(vols[i], vols[i].firstPage);
        QCOMPARE(Form()->Tree()->currentItem(), Form()->ItemOfRecord(vols[i].record));
    }
    QVERIFY(!Enabled(ID_VOLUME_PREV));
    QVERIFY(Enabled(ID_VOLUME_NEXT));

    // With a part selected in the tree, the step still selects the volume
    // it shows.
    Form()->Tree()->setCurrentItem(Form()->ItemOfRecord(7));
    // The step starts from the volume being read, vols[0], not from the selected part, so it
    // arrives at vols[1]. Starting from record 7 would have led elsewhere.
    QVERIFY(m_pFrame->RouteCommand(ID_VOLUME_NEXT));
    CheckPageOnShow(vols[1], 1);
    QCOMPARE(Form()->Tree()->currentItem(), Form()->ItemOfRecord(vols[1].record));
}

void MainFrameTest::volumeStepPastTheEndsShowsMessages() {
    const auto& vols = BookVolumes();
    QVERIFY(OpenVolume(vols.back().record));
    // Moves to page 11, so that the check after the message also shows that the refused step
    // didn't throw the reader back to page 10.
    QVERIFY(m_pFrame->RouteCommand(ID_PAGE_NEXT));
    // Calls the handler directly, since RouteCommand() would stop at the disabled state and never
    // reach the message.
    m_pFrame->OnVolumeNext();  // as if it arrived before the rules were re-applied
    QCOMPARE(m_Sink.messages, QStringList{QStringLiteral("もう最後の巻まで至りました。")});
    CheckPageOnShow(vols.back(), 11);
    QCOMPARE(Form()->Tree()->currentItem(), Form()->ItemOfRecord(vols.back().record));

    // The comparison below expects a list with exactly one entry, so the first message has to go.
    m_Sink.messages.clear();
    QVERIFY(OpenVolume(vols.front().record));
    m_pFrame->OnVolumePrev();
    QCOMPARE(m_Sink.messages, QStringList{QStringLiteral("これ以上戻れません。もう巻一に至っています。")});
    CheckPageOnShow(vols.front(), 1);
    m_Sink.messages.clear();
}

void MainFrameTest::sliderReleaseShowsThatPage() {
    // Before any page the slider does nothing.
    emit Bar()->pageSliderReleased(0);
    QTest::qWait(100);
    QVERIFY(View()->IsStartPage());
    QCOMPARE(Form()->ReadingState().CurNode(), 0);

    const BookVolume& v = BookVolumes()[0];
    QVERIFY(OpenVolume(v.record));
    // setValue() moves the handle but stands for no release, so the test emits the toolbar's
    // signal itself. Page 3 is the last of this volume, which is why the next step ends up
    // disabled.
    Bar()->GetSlider()->setValue(3);
    emit Bar()->pageSliderReleased(3);
    CheckPageOnShow(v, 3);
    QVERIFY(!Enabled(ID_PAGE_NEXT));
    QVERIFY(Enabled(ID_PAGE_PREV));
}

void MainFrameTest::hitStepsFollowTheHitCounters() {
    QVERIFY(OpenVolume(3));
    QVERIFY(WaitForLocation(PageUrl()));
    // A result page with three anchors, as the search leaves it.
    Form()->ReadingState().SetHits(PageFile(), 3, 0);
    // SetHits() changes only the counters; the enable state of the actions follows when the rules
    // are applied again. At hit 0 of 3 there is no previous one.
    m_pFrame->UpdateCmdUI();
    QVERIFY(!Enabled(ID_HIT_PREV));
    // Hits count from 0 and the anchor is that number padded to four digits. Of three hits, "0002"
    // is the last, so next is disabled there, and "0000" is the first, so previous is.
    const struct {
        int id;
        const char* fragment;
        bool prev, next;
    } steps[] = {{ID_HIT_NEXT, "0001", true, true},
                 {ID_HIT_NEXT, "0002", true, false},
                 {ID_HIT_PREV, "0001", true, true},
                 {ID_HIT_PREV, "0000", false, true}};
    for (const auto& s : steps) {
        QVERIFY(m_pFrame->RouteCommand(s.id));
        // Moving to an anchor stays within the loaded file, so the test waits for the location and
        // not for a finished load.
        QVERIFY(WaitForLocation(PageUrl(QString::fromLatin1(s.fragment))));
        QCOMPARE(Enabled(ID_HIT_PREV), s.prev);
        QCOMPARE(Enabled(ID_HIT_NEXT), s.next);
        QVERIFY(Enabled(ID_EDIT_COPY));
    }
    // Hit numbers past 9999 keep all their digits.
    Form()->ReadingState().SetHits(Form()->ReadingState().PagePath(), 10002, 9999);
    QVERIFY(m_pFrame->RouteCommand(ID_HIT_NEXT));
    QVERIFY(WaitForLocation(PageUrl(QStringLiteral("10000"))));
    // The page position stays where browsing left it.
    QCOMPARE(Form()->ReadingState().CurNode(), 3);
    QCOMPARE(Form()->ReadingState().CurPage(), 1);
}

void MainFrameTest::showAllTwiceRestoresThePanelWidth() {
    ST_SplitterWnd* split = m_pFrame->GetSplitter();
    QTRY_VERIFY(Form()->width() > 0);
    // Panel, handle and viewer together fill the splitter exactly, so the sizes asked for need no
    // rescaling.
    split->setSizes({333, split->width() - 333 - split->handleWidth()});
    QTest::qWait(50);
    // Takes the width the layout really gave, which size limits may have moved away from 333.
    const int before = Form()->width();
    QVERIFY(before > 0);
    QVERIFY(m_pFrame->RouteCommand(ID_SHOW_ALL));
    QTRY_VERIFY(!Form()->isVisible());
    // Column 0 is the panel; -1 below means that no column is hidden.
    QCOMPARE(split->GetHiddenColumn(), 0);
    // With the panel gone, its space and the handle's both belong to the viewer.
    QTRY_COMPARE(View()->width(), split->width());
    QVERIFY(m_pFrame->RouteCommand(ID_SHOW_ALL));
    QTRY_VERIFY(Form()->isVisible());
    QCOMPARE(split->GetHiddenColumn(), -1);
    QTRY_COMPARE(Form()->width(), before);
}

void MainFrameTest::hidingTheActivePanelActivatesTheViewer() {
    ST_SplitterWnd* split = m_pFrame->GetSplitter();
    QCOMPARE(split->GetActivePane(), static_cast<QWidget*>(Form()));  // the panel at start
    // The active pane can't be a hidden one, so hiding the panel passes activity to the viewer.
    // Showing it again does not hand activity back.
    QVERIFY(m_pFrame->RouteCommand(ID_SHOW_ALL));
    QCOMPARE(split->GetActivePane(), static_cast<QWidget*>(View()));
    QVERIFY(m_pFrame->RouteCommand(ID_SHOW_ALL));
    QCOMPARE(split->GetActivePane(), static_cast<QWidget*>(View()));  // showing changes nothing
    // F6 moves to the other pane.
    QVERIFY(m_pFrame->RouteCommand(ID_NEXT_PANE));
    QCOMPARE(split->GetActivePane(), static_cast<QWidget*>(Form()));
}

void MainFrameTest::commandsWorkWithThePanelHidden() {
    const auto& vols = BookVolumes();
    QVERIFY(OpenVolume(vols[0].record));
    QVERIFY(m_pFrame->RouteCommand(ID_SHOW_ALL));
    QTRY_VERIFY(!Form()->isVisible());
    // The reading state lives in the panel's form, which goes on working while hidden; stepping
    // must not depend on the panel being visible.
    QVERIFY(m_pFrame->RouteCommand(ID_PAGE_NEXT));
    CheckPageOnShow(vols[0], 2);
    QVERIFY(m_pFrame->RouteCommand(ID_VOLUME_NEXT));
    CheckPageOnShow(vols[1], 1);
}

void MainFrameTest::contextMenuOnlyWhenPageShown() {
    const auto rightPress = [this] {
        // The web view takes mouse input through an inner child widget, its focus proxy. Before
        // that child exists, the event goes to the view itself.
        QWidget* target = View()->focusProxy() ? View()->focusProxy() : static_cast<QWidget*>(View());
        QTest::mousePress(target, Qt::RightButton, {}, QPoint(40, 40));
        QTest::mouseRelease(target, Qt::RightButton, {}, QPoint(40, 40));
    };
    rightPress();
    QVERIFY(View()->ContextMenu() == nullptr);

    QVERIFY(OpenVolume(3));
    QVERIFY(WaitForLocation(PageUrl()));
    // The inner widget may appear later than the page, and a press sent to the outer view might
    // not reach the page.
    QTRY_VERIFY(View()->focusProxy() != nullptr);
    rightPress();
    QMenu* menu = View()->ContextMenu();
    QVERIFY(menu != nullptr);
    QTRY_VERIFY(menu->isVisible());
    const QList<QAction*> items = menu->actions();
    // Five entries with the separator counted, so the indexes below include it.
    QCOMPARE(items.size(), 5);
    QCOMPARE(items[0]->text(), QStringLiteral("コピー(&C)"));
    QCOMPARE(items[1]->text(), QStringLiteral("すべて選択。"));
    QVERIFY(items[2]->isSeparator());
    QCOMPARE(items[3]->text(), QStringLiteral("類似箇所を探す(&P)"));
    QCOMPARE(items[4]->text(), QStringLiteral("文字情報(&I)"));
    QVERIFY(!items[3]->isEnabled() && !items[4]->isEnabled());  // nothing selected yet
    QVERIFY(items[0]->isEnabled() && items[1]->isEnabled());
    // Select all, then copy: the page's text reaches the clipboard.
    QApplication::clipboard()->clear();
    menu->hide();
    items[1]->trigger();
    // Selecting happens asynchronously in the page. A copy triggered straight away could run
    // before there is a selection.
    QTest::qWait(200);
    items[0]->trigger();
    // The clipboard was emptied above, so this text can come only from the copy just made. It
    // arrives asynchronously too, hence the polling.
    QTRY_VERIFY_WITH_TIMEOUT(QApplication::clipboard()->text().contains(QStringLiteral("v1 page 1")), kLoadTimeout);
    QVERIFY(QApplication::clipboard()->text().contains(QStringLiteral("天地玄黃")));
}

void MainFrameTest::printWritesPdf_data() {
    // The column name has to match the variable in QFETCH, which looks the value up by that name.
    QTest::addColumn<bool>("viewerActive");
    QTest::newRow("panel active") << false;
    QTest::newRow("viewer active") << true;
}

void MainFrameTest::printWritesPdf() {
    QFETCH(bool, viewerActive);
    QVERIFY(OpenVolume(4));
    QVERIFY(WaitForLocation(PageUrl()));
    // Waits for the page itself, since the location is the same for each page. Record 4 is the
    // second volume, hence "v2-1".
    QTRY_COMPARE_WITH_TIMEOUT(View()->title(), QStringLiteral("v2-1"), kLoadTimeout);
    // The panel is active in a new window, so the "panel active" row needs no call.
    if (viewerActive) m_pFrame->GetSplitter()->SetActivePane(View());
    // Ctrl+P (print with the dialog) is a File menu item: on a page it
    // works whichever pane is active.
    QVERIFY(m_pFrame->QueryCommand(ID_FILE_PRINT).m_bEnabled);
    QVERIFY(m_pFrame->Action(ID_FILE_PRINT)->isEnabled());
    koten::test::TempDir out;
    const QString pdf = QString::fromStdString(out.File("page.pdf"));
    // Sends the output to a PDF file, so the test needs no printer.
    View()->Printer().setOutputFormat(QPrinter::PdfFormat);
    View()->Printer().setOutputFileName(pdf);
    QSignalSpy done(View(), &CBookView::PrintDone);
    // Runs ID_PRINT, not the command with the dialog checked above, because a dialog would wait
    // for a user.
    QVERIFY(m_pFrame->RouteCommand(ID_PRINT));
    QVERIFY(done.wait(60000));
    QCOMPARE(done.first().first().toBool(), true);
    QFile f(pdf);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.read(5) == "%PDF-");
    // A rough lower bound that rejects a file with little more than a header.
    QVERIFY(f.size() > 500);
}

void MainFrameTest::pagesRunNoScripts() {
    koten::test::TempDir dir;
    dir.Write("script.html",
              "<html><head><title>static</title></head><body><p>text</p>"
              "<script>document.title = 'ran';</script></body></html>");
    QSignalSpy loaded(View(), &QWebEngineView::loadFinished);
    // The script would change the title from "static" to "ran", so the title alone shows whether
    // it was executed.
    View()->Navigate(QString::fromStdString(dir.File("script.html")));
    QVERIFY(loaded.wait(kLoadTimeout));
    // Leaves time for a script that would run after the load was reported.
    QTest::qWait(200);
    QCOMPARE(View()->title(), QStringLiteral("static"));
}

void MainFrameTest::toolbarAndStatusBarItems() {
    QAction* toolbar = m_pFrame->Action(ID_VIEW_TOOLBAR);
    QVERIFY(toolbar->isChecked());
    QVERIFY(m_pFrame->RouteCommand(ID_VIEW_TOOLBAR));
    // The toolbar and its check mark have to change together in both directions.
    QVERIFY(!Bar()->isVisible());
    QVERIFY(!toolbar->isChecked());
    QVERIFY(m_pFrame->RouteCommand(ID_VIEW_TOOLBAR));
    QVERIFY(Bar()->isVisible());
    QVERIFY(toolbar->isChecked());
    // The status bar shows where the reader is (reading_test.cpp).
    QAction* status = m_pFrame->Action(ID_VIEW_STATUS_BAR);
    QVERIFY(status->isEnabled());
    QVERIFY(status->isChecked());
    QVERIFY(m_pFrame->statusBar()->isVisible());
    QVERIFY(m_pFrame->RouteCommand(ID_VIEW_STATUS_BAR));
    QVERIFY(!m_pFrame->statusBar()->isVisible());
    QVERIFY(!status->isChecked());
}

void MainFrameTest::titleIgnoresThePageOnShow() {
    // Every page has a title of its own ("v1-1"); the window keeps the
    // product title in the reader's language through page loads and the
    // panel's layouts.
    const QString product = ProductTitle();
    // Without this, two empty titles would compare equal and the test would prove nothing.
    QVERIFY(!product.isEmpty());
    QCOMPARE(m_pFrame->windowTitle(), product);
    const BookVolume& v = BookVolumes()[0];
    QVERIFY(OpenVolume(v.record));
    // Waits until the page's own title has arrived; comparing the window title earlier could pass
    // before there was anything to ignore.
    QTRY_COMPARE_WITH_TIMEOUT(View()->title(), QStringLiteral("%1-1").arg(v.folder), kLoadTimeout);
    QCOMPARE(m_pFrame->windowTitle(), product);
    QVERIFY(m_pFrame->RouteCommand(ID_PAGE_NEXT));
    QTRY_COMPARE_WITH_TIMEOUT(View()->title(), QStringLiteral("%1-2").arg(v.folder), kLoadTimeout);
    QCOMPARE(m_pFrame->windowTitle(), product);
    // The first round hides the panel and the second shows it; the short pause lets the pending
    // layout run before the title is read.
    for (int i = 0; i < 2; ++i) {  // the panel hidden and shown again lays itself out
        QVERIFY(m_pFrame->RouteCommand(ID_SHOW_ALL));
        QTest::qWait(20);
        QCOMPARE(m_pFrame->windowTitle(), product);
    }
}

void MainFrameTest::helpOpensTheGuide() {
    // In the program's own window, without the desktop's handler.
    QVERIFY(m_pFrame->RouteCommand(ID_OPEN_HELP));
    // An empty list shows that the guide did not go through the URL opener.
    QVERIFY(m_Opened.isEmpty());
    CHelpWnd* help = m_pFrame->HelpWindow();
    // Tests the pointer first, so a help window that was not created fails here and is not
    // dereferenced.
    QVERIFY(help && help->isVisible());
    QVERIFY(help->GuideUrl().isLocalFile());
    QFile guide(help->GuideUrl().toLocalFile());
    QVERIFY(guide.open(QIODevice::ReadOnly));
    QVERIFY(guide.readAll().contains("<html"));
}

void MainFrameTest::companionProgramOpenedOnlyWhenPresent() {
    koten::test::TempDir dir;
    const QString programDir = QString::fromStdString(dir.path());
    // A static call with an explicit directory, so the test can use an empty temp directory in
    // place of the real program directory.
    CMainFrame::StartCompanionProgram(programDir);
    QVERIFY(m_Opened.isEmpty());
    // The presence of the file is what counts here. The opener installed at the start merely
    // records the URL, so the script is not run.
    dir.Write("end.exe", "#!/bin/sh\n");
    CMainFrame::StartCompanionProgram(programDir);
    QCOMPARE(m_Opened, QList<QUrl>{QUrl::fromLocalFile(programDir + QStringLiteral("/end.exe"))});
}

// Supplies main() with a QApplication, which the widgets need. The .moc include after it is
// required because a class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(MainFrameTest)
#include "mainframe_test.moc"
