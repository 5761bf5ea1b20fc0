// The search tab on a small book: searching with every option, the result
// list and its pager, result pages and hit stepping, the refused query, the
// pager's pictures, and agreement with koten-tool on the same book.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSettings>
#include <QDir>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <memory>
#include <numeric>
#include <string>

#include "app/app_messages.h"
#include "core/search/advanced_query.h"
#include "app/bookview.h"
#include "app/command_ids.h"
#include "app/mainfrm.h"
#include "app/reading_settings.h"
#include "app/st_splitterwnd.h"
#include "book_fixture.h"
#include "core/common/utf.h"
#include "core/search/query_check.h"
#include "panel/keyword_edit.h"
#include "panel/leftform.h"
#include "panel/panel_ids.h"
#include "panel/sortlistctrl.h"
#include "panel/tooltipresourcebutton.h"
#include "tools/run_tool.h"

using namespace koten;
// The metatype lets SearchTarget travel through QTest::addColumn and QFETCH, which carry their
// values by Qt's type system. It has to stand outside any namespace, so the type is named in full.
Q_DECLARE_METATYPE(koten::SearchTarget)

namespace {

// In milliseconds, and a ceiling only: qWaitFor gives up after 20 seconds but goes on as soon as
// its condition holds, so a quick page load costs no waiting.
constexpr int kLoadTimeout = 20000;

// Records: 1 甲 (docs 1-160), 2 甲一, 3 巻一 (docs 1-150, pages 1-150),
// 4 巻二 (docs 151-160, pages 1-10), 5 乙 (docs 161-170), 6 乙一,
// 7 巻三 (docs 161-170, pages 1-10).
// 巻一 page p: 天 once; 地 when p <= 100; 玄 when p <= 101; 黃黃黃 on page 1.
// 巻二: 黄 (a variant of 黃) on its first page; the annotation 宙 on its
// second. 巻三: 宇 on every page. Both cells hold the text, so whichever
// cell a page's parity marks holds the hits.
std::string StoredPage(const std::string& title, const std::string& main, const std::string& notes) {
    // Empty notes leave out the font element altogether, so a page without an annotation carries
    // no empty annotation markup. The same cell string is used twice in the page below.
    const std::string cell =
        main + (notes.empty() ? std::string() : "<font size=-1 color=\"#993366\">" + notes + "</font>");
    return "<html><head><meta charset=\"utf-8\"><title>" + title + "</title></head><body><table><tr><TD>" + cell +
           "</TD><TD>" + cell + "</TD></tr></table></body></html>";
}

// Builds the book the tests count on. The figures asserted further down (150, 101, 100, 10, 9
// rows) follow from the loops here, so a changed bound or character has to be followed through the
// tests and through the table of records above.
bool WriteSearchBook(const std::string& dir, std::string* error) {
    test::TinyDataSet ds;
    ds.headerWord = 3;
    auto add = [&](const std::string& folder, int page, const std::string& main, const std::string& notes) {
        // Each document carries its stored page and three plain texts: main text with notes, notes
        // alone, main text alone. A search limited to notes or to main text can therefore give
        // another answer than one over the whole, as 宙 shows: it is in the first two texts of one
        // page and missing from the third.
        ds.docs.push_back({test::PageName(folder, page), StoredPage(folder + std::to_string(page), main, notes),
                           {main + notes, notes, main}});
    };
    // The limits sit around the 100 rows of a list page: 地 gives exactly 100 rows, 玄 gives 101 and
    // so spills one row over, 天 gives 150. Page 101 is the one page holding 玄 without 地, which the
    // narrowing tests rely on.
    for (int p = 1; p <= 150; ++p) {
        std::string main = "天";
        if (p <= 100) main += "。地";
        if (p <= 101) main += "。玄";
        if (p == 1) main += "。黃黃黃";
        add("v1", p, main, "");
    }
    // Page 1 holds 黄 in place of 人, so 人 is found on nine pages, 2 to 10. The note 宙 is on page 2
    // alone, next to the main text 人.
    for (int p = 1; p <= 10; ++p) add("v2", p, p == 1 ? "黄" : "人", p == 2 ? "宙" : "");
    for (int p = 1; p <= 10; ++p) add("v3", p, "宇", "");
    // One variant group makes 黃 (U+9EC3) and 黄 (U+9EC4) equal when folding is on. The first is on
    // page 1 of 巻一 three times, the second on page 1 of 巻二 once, so folding changes the result
    // from 1 page and 3 hits to 2 pages and 4 hits.
    ds.groups = {{0x9EC3, 0x9EC4}};
    ds.records = {test::MakeRecord(u"甲", 1, 1, 160, 1),  test::MakeRecord(u"甲一", 2, 1, 160, 1),
                  test::MakeRecord(u"巻一", 3, 1, 150, 1), test::MakeRecord(u"巻二", 3, 151, 10, 1),
                  test::MakeRecord(u"乙", 1, 161, 10, 1),  test::MakeRecord(u"乙一", 2, 161, 10, 1),
                  test::MakeRecord(u"巻三", 3, 161, 10, 1)};
    return test::WriteTinyDataSet(dir, ds, error);
}

// A file that can't be opened and an empty file both give an empty array. A comparison with other
// output should therefore make sure that the other side is not empty, or a missing file could pass
// as equal.
QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// The tests share one main window, so searches, list sorting, history and the reading position
// carry over from one to the next. Only what init() resets may be taken as given at the start of a
// test; anything else a test needs it must set up, or put back when it is done.
class SearchPanelTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void searchListsRowsStatisticsAndPager();
    void rowCountsAndListPages_data();
    void rowCountsAndListPages();
    void enterSearchesOrTurnsTheListPage();
    void enterOnATreeItemOpensIt();
    void badPageNumbersPutTheCurrentOneBack_data();
    void badPageNumbersPutTheCurrentOneBack();
    void ideographicSpaceSeparatesKeywords();
    void rangeKeepsOnlyItsDocuments();
    void emptyKeywordIsRefused();
    void refusedQueryKeepsRowsAndMarkedKeywords();
    void variantFoldingAndMethod();
    void optionsChangedAfterASearchChangeNothingOnShow();
    void resultPagesAlternateAndOpenAtTheFirstHit();
    void hitCommandsStepThroughEveryAnchor();
    void sortingReordersEveryRow();
    void arrowButtonFrames();
    void keywordFieldTakesAnyCharacter();
    void windowAgreesWithTheCommandLine();
    void advancedAndNarrowingAgreeWithTheCommandLine();
    void steppingBackRestoresTheRows();
    void advancedOptionIsKeptInTheSettings();
    void treeCountsFollowTheSearch();
    void contextColumnShowsTheFirstHit();
    void exportWritesEveryRowWithProvenance();
    void exportToAnUnwritablePlaceSaysSo();
    void historyRestoresOptionsAndSearches();
    void historyAndRangeLiveInTheProgramsSettings();
    void searchOptionsAreStoredAsTheirCodes_data();
    void searchOptionsAreStoredAsTheirCodes();
    void storedOptionsOutOfRangeAreIgnored();
    void ignoredCharactersAreNamed_data();
    void ignoredCharactersAreNamed();
    void wholeBookChoiceAndTheLineOfPagesLeftOut();
    void rangeIsSetOnlyByItsChoicesAndShownAsItsPath();
    void clickingTheSelectedRowReopensItsPage();
    void columnsFitThePanel();
    void cutContextsKeepTheirHit_data();
    void cutContextsKeepTheirHit();

private:
    CLeftForm* Form() const { return m_pFrame->GetLeftForm(); }
    CBookView* View() const { return m_pFrame->GetBookView(); }
    CSortListCtrl* List() const { return Form()->ResultList(); }
    // Looks a control up by its id and casts it to the wanted class. The cast gives null when the
    // widget is of another class, so the W given by the caller has to match the control; callers
    // use the pointer without a check.
    template <class W = QWidget>
    W* Control(int id) const {
        return qobject_cast<W*>(Form()->GetDlgItem(id));
    }
    QString Statistics() const { return Control<QLabel>(IDC_STATISTICS)->text(); }
    bool Enabled(int id) const { return m_pFrame->Action(id)->isEnabled(); }
    // Goes through the tree's current item, as a user's choice does. Records are numbered from 1
    // in the order of the book's record list: 1 is 甲, 5 is 乙, 7 is 巻三.
    void SelectRange(int record) { Form()->Tree()->setCurrentItem(Form()->ItemOfRecord(record)); }
    // Types and clicks as a user would, so the query passes the window's own checks. The tests
    // read rows and statistics straight after it, with no waiting; after a refused query they
    // still see those of the search before.
    void Search(const QString& keywords) {
        Form()->KeywordEdit()->setText(keywords);
        QTest::mouseClick(Control<QAbstractButton>(IDC_SEARCH), Qt::LeftButton);
    }
    QStringList PageColumn() const {
        QStringList pages;
        for (int i = 0; i < List()->topLevelItemCount(); ++i) pages << List()->topLevelItem(i)->text(3);
        return pages;
    }
    void SelectRow(int row) { List()->setCurrentItem(List()->topLevelItem(row)); }
    // Path and fragment are set apart from each other, so characters special in a URL are encoded
    // and a '#' in the path can't be taken for the start of the fragment. A null fragment leaves
    // the '#' out, as needed for a page opened at its top.
    static QString Url(const QString& path, const QString& fragment) {
        QUrl u = QUrl::fromLocalFile(path);
        u.setFragment(fragment);
        return u.toString(QUrl::FullyEncoded);
    }
    // Pages load while the event loop runs, so a location can't be compared right after a click.
    // The wait keeps events running until the view reports exactly this URL, fragment included,
    // and gives false when the time is up.
    bool WaitForLocation(const QString& location) {
        return QTest::qWaitFor([&] { return View()->Location() == location; }, kLoadTimeout);
    }

    // The frame is opened on this folder, so the folder has to outlive it. Members are destroyed
    // in reverse order, which puts the frame before the data even if cleanupTestCase() did not
    // run.
    std::unique_ptr<test::TempDir> m_pData;
    std::unique_ptr<CMainFrame> m_pFrame;
    // Registered as the receiver of the program's messages, so tests can count and compare them.
    // As the last member it would be destroyed before the frame, which is why cleanupTestCase()
    // drops the frame and unregisters the sink while both still exist.
    test::RecordingSink m_Sink;
};

// Order matters here: test mode and the message sink come before the window, so that the window
// meets both from its construction on, and the book is written before the frame opens its folder.
void SearchPanelTest::initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    SetAppMessages(&m_Sink);
    m_pData = std::make_unique<test::TempDir>();
    std::string error;
    QVERIFY2(WriteSearchBook(m_pData->path(), &error), error.c_str());
    m_pFrame = std::make_unique<CMainFrame>(QString::fromStdString(m_pData->path()));
    m_pFrame->resize(1000, 800);
    m_pFrame->show();
    // Later tests check isVisible() and click controls. Both need a window that is really on
    // screen, since a child of a hidden window counts as hidden.
    QVERIFY(QTest::qWaitForWindowExposed(m_pFrame.get()));
    // Index 1 is the search tab. Widgets on a tab that is not current are hidden, so without this
    // the visibility checks on pager, notes and labels would fail.
    Form()->Tabs()->setCurrentIndex(1);
}

// Runs before each test function and before each row of a data-driven one. It resets options,
// range and recorded messages, but leaves the rows of the last search, the keyword field, the
// history and the splitter as they are.
void SearchPanelTest::init() {
    m_Sink.messages.clear();
    // Each test starts from the defaults: AND, folding, whole text, range 甲.
    Control<QRadioButton>(IDC_METHOD_AND)->setChecked(true);
    Control<QCheckBox>(IDC_VARIANT)->setChecked(true);
    Control<QCheckBox>(IDC_ADVANCED)->setChecked(false);
    QTest::mouseClick(Control<QAbstractButton>(IDC_TARGET_ALL), Qt::LeftButton);
    // Range 甲 covers the first 160 documents. 宇, which is in 乙 alone, is therefore found nowhere
    // by default, and several tests use it as the query with no result.
    SelectRange(1);
}

void SearchPanelTest::cleanupTestCase() {
    // The frame goes first, while the sink is still registered and alive, so a message sent during
    // the window's destruction still has a receiver.
    m_pFrame.reset();
    SetAppMessages(nullptr);
}

// Follows one search of 150 rows through the statistics, the first row, both list pages and the
// layout. With 100 rows to a list page, 150 rows give pages of 100 and 50.
void SearchPanelTest::searchListsRowsStatisticsAndPager() {
    QCOMPARE(Form()->Tabs()->tabText(0), QStringLiteral("目録"));
    QCOMPARE(Form()->Tabs()->tabText(1), QStringLiteral("検索"));
    Search(QStringLiteral("天"));
    // The first number counts pages, the second hits. They agree here because 天 stands once on
    // each of its 150 pages; they part as soon as a page has more than one hit.
    QCOMPARE(Statistics(), QStringLiteral("全部で 150 頁で、150 箇所でした。"));
    QCOMPARE(Form()->m_nResultPages, 2);
    QCOMPARE(Form()->m_nResultPage, 1);
    QCOMPARE(List()->topLevelItemCount(), 100);
    const QTreeWidgetItem* first = List()->topLevelItem(0);
    QCOMPARE(QStringList({first->text(0), first->text(1), first->text(2), first->text(3)}),
             QStringList({QStringLiteral("甲"), QStringLiteral("甲一"), QStringLiteral("巻一"), QStringLiteral("1")}));
    // RowData is the document's index counted from 0, while the page column counts from 1.
    // Document 1 of the book is therefore 0 here.
    QCOMPARE(CSortListCtrl::RowData(first), 0);
    QCOMPARE(List()->headerItem()->text(3), QStringLiteral("頁"));

    auto* prev = Control<CToolTipResourceButton>(IDC_RESULT_PREV);
    auto* next = Control<CToolTipResourceButton>(IDC_RESULT_NEXT);
    auto* box = Control<QLineEdit>(IDC_RESULT_PAGE);
    QVERIFY(prev->isVisible() && next->isVisible() && box->isVisible());
    QCOMPARE(Control<QLabel>(IDC_RESULT_PAGES)->text(), QStringLiteral("/2"));
    QCOMPARE(box->text(), QStringLiteral("1"));
    // On the first list page only forward is possible, on the last one only back. The same pair of
    // checks is made the other way round after turning the page.
    QVERIFY(!prev->isEnabled());
    QVERIFY(next->isEnabled());
    QCOMPARE(prev->size(), QSize(32, 32));
    QCOMPARE(prev->ToolTipText(), QStringLiteral("Previous Page"));
    QCOMPARE(next->ToolTipText(), QStringLiteral("Next Page"));

    QTest::mouseClick(next, Qt::LeftButton);
    QCOMPARE(Form()->m_nResultPage, 2);
    QCOMPARE(List()->topLevelItemCount(), 50);
    QCOMPARE(List()->topLevelItem(0)->text(3), QStringLiteral("101"));
    QCOMPARE(box->text(), QStringLiteral("2"));
    QVERIFY(prev->isEnabled());
    QVERIFY(!next->isEnabled());
    QTest::mouseClick(next, Qt::LeftButton);  // disabled: nothing happens
    QCOMPARE(Form()->m_nResultPage, 2);
    QTest::mouseClick(prev, Qt::LeftButton);
    QCOMPARE(Form()->m_nResultPage, 1);
    // Row 99 is the last of the first list page, so this also shows that going back refilled the
    // list with its full 100 rows.
    QCOMPARE(List()->topLevelItem(99)->text(3), QStringLiteral("100"));

    // The controls lie inside the tab, one below the other, the list taking
    // what is left above the pager.
    const QWidget* page = Form()->SearchPage();
    const QRect list = List()->geometry();
    QVERIFY(page->rect().contains(list));
    QVERIFY(list.top() > Control(IDC_STATISTICS)->geometry().bottom());
    QVERIFY(list.bottom() < prev->geometry().top());
    QVERIFY(prev->geometry().bottom() <= page->height());
    // A control narrower than its size hint would cut its text, and one lower than its font would
    // clip the characters.
    for (int id : {IDC_PROMPT, IDC_VARIANT, IDC_STATISTICS, IDC_METHOD_AND, IDC_TARGET_NOTES}) {
        QWidget* w = Control(id);
        QVERIFY2(w->width() >= w->sizeHint().width() && w->height() >= w->fontMetrics().height(),
                 qPrintable(w->objectName()));
    }
}

// The two keywords lie on either side of the limit: 100 rows must not open an empty second list
// page, and 101 rows must leave one row on the second.
void SearchPanelTest::rowCountsAndListPages_data() {
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("lastPageRows");
    QTest::newRow("100 rows, one list page") << "地" << 100 << 1 << 100;
    QTest::newRow("101 rows, two list pages") << "玄" << 101 << 2 << 1;
}

void SearchPanelTest::rowCountsAndListPages() {
    QFETCH(QString, keyword);
    QFETCH(int, rows);
    QFETCH(int, pages);
    QFETCH(int, lastPageRows);
    Search(keyword);
    QCOMPARE(static_cast<int>(Form()->m_SearchNodes.size()), rows);
    QCOMPARE(Form()->m_nResultPages, pages);
    QCOMPARE(Control<QLabel>(IDC_RESULT_PAGES)->text(), QStringLiteral("/%1").arg(pages));
    auto* box = Control<QLineEdit>(IDC_RESULT_PAGE);
    // With a single list page there is no other number to type, so the box is read-only; with two
    // it takes input.
    QCOMPARE(box->isReadOnly(), pages == 1);
    QCOMPARE(Control(IDC_RESULT_NEXT)->isEnabled(), pages > 1);
    QVERIFY(!Control(IDC_RESULT_PREV)->isEnabled());
    // This click serves both cases. With one list page the button is disabled and the number stays
    // 1; with two it moves to 2. Either way the page on show ends up equal to the number of pages.
    QTest::mouseClick(Control<QAbstractButton>(IDC_RESULT_NEXT), Qt::LeftButton);
    QCOMPARE(Form()->m_nResultPage, pages);
    QCOMPARE(List()->topLevelItemCount(), lastPageRows);
}

// What Enter does depends on where the focus is and how many list pages there are. The row count
// tells the two actions apart: it changes when a search ran and stays when only the list page was
// turned.
void SearchPanelTest::enterSearchesOrTurnsTheListPage() {
    // One list page: Enter in the field or the list searches.
    Search(QStringLiteral("宇"));
    Form()->KeywordEdit()->setText(QStringLiteral("地"));
    QTest::keyClick(Form()->KeywordEdit(), Qt::Key_Return);
    QCOMPARE(Form()->m_SearchNodes.size(), std::size_t{100});
    Form()->KeywordEdit()->setText(QStringLiteral("天"));
    // Key_Enter is the keypad key and Key_Return the main one. Using both in this test shows that
    // either is taken.
    QTest::keyClick(List(), Qt::Key_Enter);
    QCOMPARE(Form()->m_SearchNodes.size(), std::size_t{150});
    // Two list pages: Enter in the page box (or the list) turns to the
    // typed page and does not search.
    Form()->KeywordEdit()->setText(QStringLiteral("地"));
    auto* box = Control<QLineEdit>(IDC_RESULT_PAGE);
    box->setText(QStringLiteral("2"));
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(Form()->m_nResultPage, 2);
    // The field already holds 地, which would give 100 rows. The 150 rows of 天 are still there, so
    // Enter turned the list page and did not search.
    QCOMPARE(Form()->m_SearchNodes.size(), std::size_t{150});
    QCOMPARE(List()->topLevelItemCount(), 50);
    box->setText(QStringLiteral("1"));
    QTest::keyClick(List(), Qt::Key_Return);
    QCOMPARE(Form()->m_nResultPage, 1);
    QCOMPARE(Form()->LastSearch().typed, QStringLiteral("天"));
    // Enter in the keyword field searches what it holds, whatever the list
    // pages: the list on show is always the one of the query in the field.
    box->setText(QStringLiteral("2"));
    QTest::keyClick(Form()->KeywordEdit(), Qt::Key_Return);
    QCOMPARE(Form()->LastSearch().typed, QStringLiteral("地"));
    QCOMPARE(Form()->m_SearchNodes.size(), std::size_t{100});
    QCOMPARE(Form()->m_nResultPage, 1);
    // The page number typed in the box before this search is dropped: the new result has 100 rows,
    // fits one list page and starts at page 1.
    QCOMPARE(Statistics(), QStringLiteral("全部で 100 頁で、100 箇所でした。"));
    // Nothing found: no pager, and Enter searches again.
    Search(QStringLiteral("宇"));
    QCOMPARE(Form()->m_nResultPages, 0);
    QVERIFY(!box->isVisible());
    QCOMPARE(Statistics(), QStringLiteral("全部で 0 頁で、0 箇所でした。"));
    Form()->KeywordEdit()->setText(QStringLiteral("玄"));
    QTest::keyClick(Form()->KeywordEdit(), Qt::Key_Return);
    QCOMPARE(Form()->m_SearchNodes.size(), std::size_t{101});
}

// Enter in the tree acts on the item and not on the search. A part is opened or closed, a volume
// is shown from its first page.
void SearchPanelTest::enterOnATreeItemOpensIt() {
    Search(QStringLiteral("天"));
    m_Sink.messages.clear();
    QTreeWidget* tree = Form()->Tree();
    // The emptied field makes an unwanted search visible: it would be refused and leave a message
    // in the sink, which is checked to be empty below.
    Form()->KeywordEdit()->clear();
    // A part opens or closes; nothing is searched, nothing is said.
    QTreeWidgetItem* part = Form()->ItemOfRecord(5);
    tree->setCurrentItem(part);
    // Whether the part starts open or closed depends on earlier tests, so the state is read first
    // and the check asks only that it was reversed.
    const bool expanded = part->isExpanded();
    QTest::keyClick(tree, Qt::Key_Return);
    QCOMPARE(part->isExpanded(), !expanded);
    QVERIFY(m_Sink.messages.isEmpty());
    QCOMPARE(Form()->LastSearch().typed, QStringLiteral("天"));
    // A volume: its first page, the reading position with it.
    tree->expandAll();
    tree->setCurrentItem(Form()->ItemOfRecord(7));
    // Making the volume current in the line before may already have opened it. Showing a result
    // page in between means that the volume seen after Enter was opened by the key.
    SelectRow(0);  // a result page on show
    QVERIFY(Form()->ReadingState().IsResultOnShow());
    QTest::keyClick(tree, Qt::Key_Return);
    QVERIFY(!Form()->ReadingState().IsResultOnShow());
    QCOMPARE(Form()->ReadingState().CurNode(), 7);
    QCOMPARE(Form()->ReadingState().CurPage(), 1);
    // A volume read from the tree uses windows.html, apart from the files of the result pages, and
    // opens without a fragment since there is no hit to go to.
    QVERIFY(WaitForLocation(Url(Form()->PrivateDir() + QStringLiteral("/windows.html"), QString())));
    QVERIFY(m_Sink.messages.isEmpty());
    QCOMPARE(Form()->m_SearchNodes.size(), std::size_t{150});
}

void SearchPanelTest::badPageNumbersPutTheCurrentOneBack_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("byFocus");
    QTest::newRow("zero") << "0" << false;
    QTest::newRow("beyond the last page") << "3" << false;
    QTest::newRow("no digits") << "" << false;
    // Twenty nines are more than 64 bits can hold, whose largest value is about 1.8 times 10 to
    // the 19th. The number has to be turned down as unreadable, not cut to some smaller page
    // number.
    QTest::newRow("huge") << "99999999999999999999" << false;
    QTest::newRow("zero, leaving the box") << "0" << true;
}

// An unusable number is replaced by the current list page, whether the box is left by Enter or by
// moving the focus, and the rows on show stay.
void SearchPanelTest::badPageNumbersPutTheCurrentOneBack() {
    QFETCH(QString, typed);
    QFETCH(bool, byFocus);
    Search(QStringLiteral("天"));
    // The test starts from list page 2, so that the number put back differs from the 1 that a
    // plain reset to the first page would give.
    QTest::mouseClick(Control<QAbstractButton>(IDC_RESULT_NEXT), Qt::LeftButton);
    auto* box = Control<QLineEdit>(IDC_RESULT_PAGE);
    box->setText(typed);
    if (byFocus) {
        box->setFocus();
        // Focus moves through window events, so each change is waited for. Without a real loss of
        // focus the box would have no reason to check its text.
        QVERIFY(QTest::qWaitFor([&] { return box->hasFocus(); }, 2000));
        Form()->KeywordEdit()->setFocus();
        QVERIFY(QTest::qWaitFor([&] { return !box->hasFocus(); }, 2000));
    } else {
        QTest::keyClick(box, Qt::Key_Return);
    }
    QCOMPARE(box->text(), QStringLiteral("2"));
    QCOMPARE(Form()->m_nResultPage, 2);
    QCOMPARE(List()->topLevelItemCount(), 50);
    // After Enter the restored number is selected, so the next digit typed replaces it.
    if (!byFocus) QCOMPARE(box->selectedText(), QStringLiteral("2"));
}

// U+3000 separates keywords just as a plain space does: both forms give 100 pages with one 天 and
// one 地 each, which makes 200 hits. The search keeps the query with the space as it was typed.
void SearchPanelTest::ideographicSpaceSeparatesKeywords() {
    Search(QStringLiteral("天\u3000地"));
    QCOMPARE(Statistics(), QStringLiteral("全部で 100 頁で、200 箇所でした。"));
    QCOMPARE(Form()->LastSearch().keywords, QStringLiteral("天\u3000地"));
    Search(QStringLiteral("天 地"));
    QCOMPARE(Statistics(), QStringLiteral("全部で 100 頁で、200 箇所でした。"));
}

// Widens and narrows the range by tree items of different levels, a part and then a book, and
// checks that pages outside it are neither listed nor counted.
void SearchPanelTest::rangeKeepsOnlyItsDocuments() {
    Search(QStringLiteral("宇"));  // only in 乙
    QCOMPARE(Statistics(), QStringLiteral("全部で 0 頁で、0 箇所でした。"));
    QCOMPARE(List()->topLevelItemCount(), 0);
    QVERIFY(!Control(IDC_RESULT_PREV)->isVisible());
    SelectRange(5);
    QCOMPARE(Control<QLabel>(IDC_RANGE_LABEL)->toolTip(), QStringLiteral("乙"));
    Search(QStringLiteral("宇"));
    QCOMPARE(Statistics(), QStringLiteral("全部で 10 頁で、10 箇所でした。"));
    QCOMPARE(List()->topLevelItem(0)->text(2), QStringLiteral("巻三"));
    // A book as the range: its volumes only.
    SelectRange(2);
    QCOMPARE(Control<QLabel>(IDC_RANGE_LABEL)->toolTip(), QStringLiteral("甲\\甲一"));
    Search(QStringLiteral("天 OR"));  // refused: rows stay
    Search(QStringLiteral("人"));
    // 人 is on pages 2 to 10 of 巻二, which belongs to 甲一, so nine pages are found.
    QCOMPARE(Statistics(), QStringLiteral("全部で 9 頁で、9 箇所でした。"));
}

// A query without a keyword brings one message and leaves statistics, rows and the remembered
// search alone. Messages add up within the test, so the second refusal brings the count to 2.
void SearchPanelTest::emptyKeywordIsRefused() {
    Search(QStringLiteral("地"));
    const QString before = Statistics();
    Search(QString());
    QCOMPARE(m_Sink.messages, QStringList{QString::fromUtf8(kMsgNoKeyword)});
    QCOMPARE(Statistics(), before);
    QCOMPARE(Form()->LastSearch().keywords, QStringLiteral("地"));
    // Spaces alone hold no keyword either.
    Search(QStringLiteral(" \u3000 "));
    QCOMPARE(m_Sink.messages.size(), 2);
    QCOMPARE(m_Sink.messages.last(), QString::fromUtf8(kMsgNoKeyword));
    QCOMPARE(Form()->m_SearchNodes.size(), std::size_t{100});
}

// A refusal must not touch the search behind the rows on show, because a row clicked later is
// marked with the keywords of that search and not with the text in the field.
void SearchPanelTest::refusedQueryKeepsRowsAndMarkedKeywords() {
    Search(QStringLiteral("黃"));
    QCOMPARE(Form()->m_SearchNodes.size(), std::size_t{2});  // 黃 and, folded, 黄
    const QString stats = Statistics();
    SelectRow(0);
    const int hitsBefore = Form()->ReadingState().HitCount();
    // Page 1 of 巻一 holds 黃黃黃, and each character counts as a hit of its own.
    QCOMPARE(hitsBefore, 3);

    // One query for each ground of refusal tried here: a letter, a digit, markup, and a keyword of
    // 300 characters.
    for (const QString& refused : {QStringLiteral("黃a"), QStringLiteral("黃1"), QStringLiteral("黃<b>"),
                                   QString(300, QChar(0x9EC3))}) {
        m_Sink.messages.clear();
        Search(refused);
        QCOMPARE(m_Sink.messages.size(), 1);
        // The expected text comes from CheckQuery itself, so this test holds the window to the
        // same wording as the core check without repeating it.
        QCOMPARE(m_Sink.messages.first(), QString::fromStdString(CheckQuery(refused.toStdU16String()).Message()));
        QCOMPARE(Statistics(), stats);
        QCOMPARE(List()->topLevelItemCount(), 2);
        QCOMPARE(Form()->LastSearch().keywords, QStringLiteral("黃"));
    }
    // The sink is emptied at each turn of the loop, so what is left is the message for the 300
    // characters. Only its first five characters are compared with the constant.
    QVERIFY(m_Sink.messages.first().startsWith(QString::fromUtf8(kMsgKeywordTooLong).left(5)));
    // A row clicked now marks the keywords of the last search.
    SelectRow(1);
    // Going to row 1 and back opens row 0 anew after the refusals; selecting the row that was
    // already open would show nothing new.
    SelectRow(0);
    QCOMPARE(Form()->ReadingState().HitCount(), hitsBefore);
    const QByteArray page = FileBytes(Form()->ReadingState().PagePath());
    // The bytes are 黃 in UTF-8. Hits are marked by this exact inline style, so a change of the
    // markup has to be made here as well.
    QVERIFY(page.contains("<b style='color:red;background:#D9D9D9;'>\xE9\xBB\x83</b>"));
    QVERIFY(!page.contains("<b style='color:red;background:#D9D9D9;'>a"));
}

// Folding is tried first, then the method with folding off. With folding, three 黃 and one 黄 make 4
// hits on 2 pages; without it the single 黄 page drops out.
void SearchPanelTest::variantFoldingAndMethod() {
    Search(QStringLiteral("黃"));
    QCOMPARE(Statistics(), QStringLiteral("全部で 2 頁で、4 箇所でした。"));
    Control<QCheckBox>(IDC_VARIANT)->setChecked(false);
    Search(QStringLiteral("黃"));
    QCOMPARE(Statistics(), QStringLiteral("全部で 1 頁で、3 箇所でした。"));
    QVERIFY(!Form()->m_bVariant);
    // OR: pages holding either keyword.
    Control<QRadioButton>(IDC_METHOD_OR)->setChecked(true);
    Search(QStringLiteral("黄 人"));
    QVERIFY(Form()->m_bOr);
    // Folding is still off, so 黄 finds page 1 of 巻二 only and 人 the other nine pages: together 10
    // pages with one hit each. No page holds both, which makes the AND search below empty.
    QCOMPARE(Statistics(), QStringLiteral("全部で 10 頁で、10 箇所でした。"));
    Control<QRadioButton>(IDC_METHOD_AND)->setChecked(true);
    Search(QStringLiteral("黄 人"));
    QCOMPARE(Statistics(), QStringLiteral("全部で 0 頁で、0 箇所でした。"));
}

// The form keeps two sets of options: those of the controls, which change at once, and those in
// LastSearch(), fixed when a search is accepted. Rows, marks, contexts and saved tables must
// follow the second set.
void SearchPanelTest::optionsChangedAfterASearchChangeNothingOnShow() {
    Search(QStringLiteral("宙"));  // in an annotation of 巻二 page 2
    QCOMPARE(Statistics(), QStringLiteral("全部で 1 頁で、1 箇所でした。"));
    // Every control changed after the search: the rows, their pages, their
    // contexts and a saved table stay those of the search.
    QTest::mouseClick(Control<QAbstractButton>(IDC_TARGET_MAIN), Qt::LeftButton);
    Control<QRadioButton>(IDC_METHOD_OR)->setChecked(true);
    Control<QCheckBox>(IDC_VARIANT)->setChecked(false);
    SelectRange(5);
    // The form's own field has followed the click, while LastSearch() in the next lines still
    // holds the options the search was made with.
    QCOMPARE(Form()->m_eTarget, SearchTarget::kMain);
    QCOMPARE(Form()->LastSearch().target, SearchTarget::kWhole);
    QVERIFY(!Form()->LastSearch().useOr);
    QVERIFY(Form()->LastSearch().foldVariants);
    QCOMPARE(Form()->LastSearch().range, 1);
    QCOMPARE(List()->topLevelItemCount(), 1);
    SelectRow(0);
    QCOMPARE(Form()->ReadingState().HitCount(), 1);  // the annotation is marked, as the whole text was searched
    // Contexts are filled in after the rows, so the check is repeated until the text is there or
    // the time is up.
    QTRY_VERIFY(List()->topLevelItem(0)->text(CLeftForm::kContextColumn).contains(QStringLiteral("【宙】")));
    test::TempDir out;
    const QString path = QString::fromStdString(out.File("rows.tsv"));
    QVERIFY(Form()->SaveResults(path, false));
    const QString saved = QString::fromUtf8(FileBytes(path));
    // The saved line names the options of the search (and, folded, whole, range 1), although every
    // one of those controls now stands at something else.
    QVERIFY2(saved.contains(QStringLiteral("method=and\tvariants=folded\ttarget=whole\trange=1: 甲\t")),
             qPrintable(saved.left(200)));
    QVERIFY(saved.contains(QStringLiteral("\t宙\t")));
    // A refused query changes neither the search nor the controls.
    Search(QStringLiteral("宙a"));
    QCOMPARE(Form()->LastSearch().typed, QStringLiteral("宙"));
    QVERIFY(!Form()->LastSearch().useOr);
    // The refusal leaves the user's new choices in place too: the controls are not set back to
    // those of the last search.
    QVERIFY(Control<QRadioButton>(IDC_METHOD_OR)->isChecked());
    QVERIFY(!Control<QCheckBox>(IDC_VARIANT)->isChecked());
    QVERIFY(Control<QRadioButton>(IDC_TARGET_MAIN)->isChecked());
    // The next accepted search takes the controls: main text holds no 宙.
    SelectRange(1);
    Search(QStringLiteral("宙"));
    QCOMPARE(Form()->LastSearch().target, SearchTarget::kMain);
    // The OR chosen earlier takes effect only now, with the first accepted search after it.
    QVERIFY(Form()->LastSearch().useOr);
    QCOMPARE(Statistics(), QStringLiteral("全部で 0 頁で、0 箇所でした。"));
    QTest::mouseClick(Control<QAbstractButton>(IDC_TARGET_NOTES), Qt::LeftButton);
    Search(QStringLiteral("天"));  // notes hold no 天
    QCOMPARE(Statistics(), QStringLiteral("全部で 0 頁で、0 箇所でした。"));
    Search(QStringLiteral("宙"));
    QCOMPARE(Statistics(), QStringLiteral("全部で 1 頁で、1 箇所でした。"));
}

// Opening row after row must show each page at its first hit, whose anchor is 0000, and use two
// files in turn.
void SearchPanelTest::resultPagesAlternateAndOpenAtTheFirstHit() {
    Search(QStringLiteral("天"));
    QStringList files;
    for (int row : {0, 1, 2}) {
        SelectRow(row);
        files << Form()->ReadingState().PagePath();
        // The wait is needed before the next row is chosen. As neighbouring rows use different
        // files, the URL changes even though the fragment is 0000 for each of them, so the new
        // page can be told from the old.
        QVERIFY(WaitForLocation(Url(Form()->ReadingState().PagePath(), QStringLiteral("0000"))));
        QCOMPARE(Form()->ReadingState().CurHit(), 0);
        QCOMPARE(Form()->ReadingState().HitCount(), 1);
    }
    QVERIFY(files[0].endsWith(QLatin1String("/windows1.html")) || files[0].endsWith(QLatin1String("/windows2.html")));
    QVERIFY(files[0] != files[1]);
    // With two files in turn, the third page opened lands in the file of the first and replaces
    // what was in it.
    QCOMPARE(files[2], files[0]);
    QCOMPARE(files[0].section(QLatin1Char('/'), 0, -2), Form()->PrivateDir());
    // Clicking the selected row again writes nothing.
    QFile::remove(Form()->ReadingState().PagePath());
    // The file was deleted just before, so a page written again by this click would bring it back.
    // It stays away because the row's page is on show already.
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, List()->visualItemRect(List()->topLevelItem(2)).center());
    QVERIFY(!QFile::exists(Form()->ReadingState().PagePath()));
    // The result page opened is the reading position: its own page.
    QCOMPARE(Form()->ReadingState().CurNode(), 3);  // 天 is in 巻一 alone
    QCOMPARE(Form()->ReadingState().CurPage(), Form()->m_SearchNodes[2].page);
}

// Walks the three hits of one page forwards and backwards and checks at each stop that the
// commands are enabled only where a hit is left in that direction.
void SearchPanelTest::hitCommandsStepThroughEveryAnchor() {
    Search(QStringLiteral("黃"));
    QVERIFY(!Enabled(ID_HIT_NEXT));
    SelectRow(0);
    QCOMPARE(Form()->ReadingState().HitCount(), 3);
    const QString path = Form()->ReadingState().PagePath();
    // Anchors count from 0 in four digits, so three hits use 0000 to 0002 and there must be no
    // 0003.
    QVERIFY(FileBytes(path).contains("<a name=\"0002\"></a>"));
    QVERIFY(!FileBytes(path).contains("<a name=\"0003\"></a>"));
    QVERIFY(!Enabled(ID_HIT_PREV));
    QVERIFY(Enabled(ID_HIT_NEXT));
    // The walk starts at hit 0 and goes 1, 2, 1, 0. Back is disabled only at 0 and forward only at
    // 2, which covers both ends and the middle reached from either side.
    const struct {
        int id;
        const char* fragment;
        bool prev, next;
    } steps[] = {{ID_HIT_NEXT, "0001", true, true},
                 {ID_HIT_NEXT, "0002", true, false},
                 {ID_HIT_PREV, "0001", true, true},
                 {ID_HIT_PREV, "0000", false, true}};
    for (const auto& s : steps) {
        m_pFrame->Action(s.id)->trigger();
        // The location is checked before the enabled states, so a command that changed only its
        // state and did not move the page would be caught here.
        QVERIFY(WaitForLocation(Url(path, QString::fromLatin1(s.fragment))));
        QCOMPARE(Enabled(ID_HIT_PREV), s.prev);
        QCOMPARE(Enabled(ID_HIT_NEXT), s.next);
    }
    // F3 steps too, wherever the focus is in the window.
    Form()->KeywordEdit()->setFocus();
    // The key goes to the frame while the keyword field has the focus. F3 steps forwards and Alt
    // with F3 backwards.
    QTest::keyClick(m_pFrame.get(), Qt::Key_F3);
    QVERIFY(WaitForLocation(Url(path, QStringLiteral("0001"))));
    QTest::keyClick(m_pFrame.get(), Qt::Key_F3, Qt::AltModifier);
    QVERIFY(WaitForLocation(Url(path, QStringLiteral("0000"))));
    // A new search starts again at the first hit of the page on show.
    m_pFrame->Action(ID_HIT_NEXT)->trigger();
    // The step just before moved to the second hit. Searching again sets the position back to 0
    // and keeps the count of three for the page on show.
    Search(QStringLiteral("黃"));
    QCOMPARE(Form()->ReadingState().CurHit(), 0);
    QCOMPARE(Form()->ReadingState().HitCount(), 3);
}

// Sorting works on the whole result, not only on the 100 rows in the list, so the order is read
// from m_SearchNodes. Clicks on headings are made by emitting the header's sectionClicked signal.
void SearchPanelTest::sortingReordersEveryRow() {
    // 天 on every page of 巻一 (docs 0-149, pages 1-150), 人 and, folded,
    // 黃 on every page of 巻二 (docs 150-159, pages 1-10): pages repeat.
    // Page 1 of 巻一 has four hits (天, 黃黃黃), every other page one.
    Control<QRadioButton>(IDC_METHOD_OR)->setChecked(true);
    Search(QStringLiteral("天 人 黃"));
    // 天 gives 150 documents and 巻二 adds its 10, nine by 人 and one by 黄 through folding.
    QCOMPARE(Form()->m_SearchNodes.size(), std::size_t{160});
    const auto docs = [&] {
        std::vector<int> d;
        for (const SearchNodeTag& r : Form()->m_SearchNodes) d.push_back(r.docIndex);
        return d;
    };
    const auto pages = [&] {
        std::vector<int> p;
        for (const SearchNodeTag& r : Form()->m_SearchNodes) p.push_back(r.page);
        return p;
    };
    // By page (the default): every page 2 before any page 3, across volumes.
    const std::vector<int> pagesShown = pages();
    QVERIFY(std::is_sorted(pagesShown.begin(), pagesShown.end()));
    QCOMPARE(Form()->m_SearchNodes[1].page, 1);
    // Both volumes have a page 1. Equal page numbers stay in book order, so document 0 comes
    // first, then 150, and after them page 2 begins with document 1.
    QCOMPARE(Form()->m_SearchNodes[1].docIndex, 150);
    QCOMPARE(Form()->m_SearchNodes[2].page, 2);
    QVERIFY(List()->header()->isSortIndicatorShown());
    QCOMPARE(List()->header()->sortIndicatorSection(), CSortListCtrl::kPageColumn);
    const std::vector<int> byPage = docs();

    // Book order: document numbers ascending, over both list pages.
    SelectRow(5);
    // Rows by page run through documents 0, 150, 1, 151, 2, 152, so row 5 is document 152. It is
    // remembered by document because its row number changes with each sort.
    const int selectedDoc = CSortListCtrl::RowData(List()->currentItem());
    // The spy counts changes of the reading state from here on, to show that sorting moves the
    // selection without opening a page again.
    QSignalSpy shown(&Form()->ReadingState(), &CReadingState::Changed);
    List()->header()->sectionClicked(CSortListCtrl::kBookColumn);
    std::vector<int> expected(160);
    std::iota(expected.begin(), expected.end(), 0);
    QCOMPARE(docs(), expected);
    QCOMPARE(List()->header()->sortIndicatorSection(), CSortListCtrl::kBookColumn);
    QCOMPARE(List()->header()->sortIndicatorOrder(), Qt::AscendingOrder);
    QCOMPARE(CSortListCtrl::RowData(List()->topLevelItem(0)), 100);  // the second list page
    // The second list page starts at row 100 of the result, so its row 50 is row 150 overall, the
    // first document of 巻二.
    QCOMPARE(List()->topLevelItem(50)->text(CSortListCtrl::kVolumeColumn), QStringLiteral("巻二"));
    QCOMPARE(List()->topLevelItem(50)->text(CSortListCtrl::kPageColumn), QStringLiteral("1"));
    // The selected row stays selected, on the list page that holds it, and
    // its page is not written anew.
    QCOMPARE(CSortListCtrl::RowData(List()->currentItem()), selectedDoc);
    // In book order a document's index is also its place in the result, so document 152 gives 152
    // / 100 + 1, list page 2.
    QCOMPARE(Form()->m_nResultPage, selectedDoc / 100 + 1);
    QCOMPARE(shown.count(), 0);
    // The next click reverses; the last list page holds the first documents.
    List()->header()->sectionClicked(CSortListCtrl::kVolumeColumn);
    // Clicking the volume heading after the book heading reverses the order rather than starting a
    // new one: both stand for book order. The last document, 159, now comes first.
    QCOMPARE(Form()->m_SearchNodes.front().docIndex, 159);
    QCOMPARE(List()->header()->sortIndicatorOrder(), Qt::DescendingOrder);
    Control<QLineEdit>(IDC_RESULT_PAGE)->setText(QStringLiteral("2"));
    QTest::keyClick(Control<QLineEdit>(IDC_RESULT_PAGE), Qt::Key_Return);
    // In reverse order the second list page holds documents 59 down to 0, so its last row is
    // document 0.
    QCOMPARE(CSortListCtrl::RowData(List()->topLevelItem(List()->topLevelItemCount() - 1)), 0);

    // By hits: most first, equal hits in page order.
    List()->header()->sectionClicked(CSortListCtrl::kHitsColumn);
    QCOMPARE(List()->header()->sortIndicatorOrder(), Qt::DescendingOrder);
    // Document 0 has four hits, one 天 and three 黃, and the other documents one each. The expected
    // order is therefore the one by page with document 0 placed in front.
    std::vector<int> byHits = byPage;
    byHits.erase(std::find(byHits.begin(), byHits.end(), 0));
    byHits.insert(byHits.begin(), 0);
    QCOMPARE(docs(), byHits);
    QCOMPARE(List()->topLevelItem(0)->text(CSortListCtrl::kHitsColumn), QStringLiteral("4"));
    // By context: the contexts as shown, in order.
    List()->header()->sectionClicked(CSortListCtrl::kContextColumn);
    // Fills the contexts at once instead of waiting for them, so the loop compares real texts. It
    // checks the rows of the list page on show.
    Form()->FillContexts();
    for (int i = 1; i < List()->topLevelItemCount(); ++i)
        QVERIFY(List()->topLevelItem(i - 1)->text(CLeftForm::kContextColumn) <=
                List()->topLevelItem(i)->text(CLeftForm::kContextColumn));
    // And back to pages; a new search lists by page again.
    List()->header()->sectionClicked(CSortListCtrl::kPageColumn);
    QCOMPARE(docs(), byPage);
    // Leaves the list sorted by book before searching once more, so that the order by page
    // afterwards can only come from the new search.
    List()->header()->sectionClicked(CSortListCtrl::kBookColumn);
    Search(QStringLiteral("天 人 黃"));
    QCOMPARE(docs(), byPage);
    QCOMPARE(List()->header()->sortIndicatorSection(), CSortListCtrl::kPageColumn);
}

// The strip holds the button's pictures side by side, 32 pixels wide each. The test drives the
// button through its states and compares what it draws with the piece of the strip for that state.
void SearchPanelTest::arrowButtonFrames() {
    CToolTipResourceButton button;
    button.resize(80, 50);
    QVERIFY(button.SetBitmapStrip(IDB_ARROW_NEXT));
    // Loading a strip resizes the button to one frame, whatever size it had. An id without a
    // picture is refused with false.
    QCOMPARE(button.size(), QSize(32, 32));
    QVERIFY(!button.SetBitmapStrip(12345));
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    QEvent leave(QEvent::Leave);  // the offscreen pointer may start over it
    QApplication::sendEvent(&button, &leave);
    // Both pictures are brought to RGB32, since images of different pixel formats would not
    // compare as equal.
    const QImage strip = QImage(QString::fromLatin1(PanelPicturePath(IDB_ARROW_NEXT))).convertToFormat(QImage::Format_RGB32);
    auto shows = [&](int frame) {
        const QImage shot = button.grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Frame n starts at x = 32n, so frame 1 covers columns 32 to 63.
        return shot == strip.copy(frame * 32, 0, 32, 32);
    };
    QVERIFY(shows(CToolTipResourceButton::kNormal));
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&button, &enter);
    QCOMPARE(button.CurrentFrame(), CToolTipResourceButton::kHover);
    QVERIFY(shows(CToolTipResourceButton::kHover));
    // The pointer is still over the button, so pressed has to win over hover, just as disabled
    // does further down.
    button.setDown(true);
    QVERIFY(shows(CToolTipResourceButton::kPressed));
    button.setDown(false);
    button.setEnabled(false);  // disabled beats hover
    QCOMPARE(button.CurrentFrame(), CToolTipResourceButton::kDisabled);
    QVERIFY(shows(CToolTipResourceButton::kDisabled));
    button.setEnabled(true);
    QApplication::sendEvent(&button, &leave);
    QVERIFY(shows(CToolTipResourceButton::kNormal));
    button.SetToolTipText(QString(), true);  // no text: unchanged
    QCOMPARE(button.toolTip(), QString());
    // The second argument decides whether the text is put on the widget as its tooltip: with false
    // it stays empty, with true it is set. An empty text changes nothing even with true.
    button.SetToolTipText(QStringLiteral("Next Page"), false);
    QCOMPARE(button.toolTip(), QString());
    button.SetToolTipText(QStringLiteral("Next Page"), true);
    QCOMPARE(button.toolTip(), QStringLiteral("Next Page"));
}

// The field must keep characters beyond 16 bits whole and leave the typed text alone, while
// SearchText() gives the form that is searched.
void SearchPanelTest::keywordFieldTakesAnyCharacter() {
    CKeywordEdit* edit = Form()->KeywordEdit();
    // Extension B (U+20000) is one character of two UTF-16 units.
    const QString extB = QString::fromUcs4(U"\U00020000\u3000\u5929");
    edit->clear();
    edit->insert(extB);
    QCOMPARE(edit->text(), extB);
    // The text holds U+20000, U+3000 and 天. SearchText() replaces the ideographic space by a plain
    // one; text() in the line above still has the original.
    QCOMPARE(edit->SearchText(), QString::fromUcs4(U"\U00020000 \u5929"));
    QVERIFY(edit->testAttribute(Qt::WA_InputMethodEnabled));
    QCOMPARE(edit->font().pixelSize(), 14);
}

// Runs the same queries in the window and in koten-tool and compares rows, statistics and the
// first result page. The two must agree byte for byte, so a change of format on one side fails
// here.
void SearchPanelTest::windowAgreesWithTheCommandLine() {
    test::TempDir scratch;
    const std::string data = "--data '" + m_pData->path() + "' ";
    // The cases vary range, method and folding, among them a query separated by U+3000 and an OR
    // search in 乙, where only one of the two keywords can be found.
    const struct {
        int range;
        const char* query;
        bool useOr, fold;
    } cases[] = {{1, "天", false, true}, {1, "黃", true, true}, {1, "黃", false, false}, {2, "天　玄", false, true},
                 {5, "宇 天", true, true}};
    for (const auto& c : cases) {
        SelectRange(c.range);
        Control<QRadioButton>(c.useOr ? IDC_METHOD_OR : IDC_METHOD_AND)->setChecked(true);
        Control<QCheckBox>(IDC_VARIANT)->setChecked(c.fold);
        Search(QString::fromUtf8(c.query));
        // AND and folding are the tool's defaults, so flags are passed only for OR and for folding
        // turned off.
        std::string flags = std::string(c.useOr ? "--or " : "") + (c.fold ? "" : "--no-variants ");
        const test::ToolRun cli =
            test::RunTool(scratch, "search " + data + flags + "--range " + std::to_string(c.range) + " '" + c.query + "'");
        QCOMPARE(cli.status, 0);
        std::string window;
        // Each row becomes one line of six fields separated by tabs: category, book, volume, page,
        // document index, hits. The statistics follow as the last line, as in the tool's output.
        for (const SearchNodeTag& r : Form()->m_SearchNodes)
            window += Utf16ToUtf8(r.category) + '\t' + Utf16ToUtf8(r.book) + '\t' + Utf16ToUtf8(r.volume) + '\t' +
                      std::to_string(r.page) + '\t' + std::to_string(r.docIndex) + '\t' + std::to_string(r.hits) + '\n';
        window += Statistics().toStdString() + '\n';
        QCOMPARE(QString::fromStdString(window), QString::fromStdString(cli.out));
        // The page of the first row, byte for byte.
        if (List()->topLevelItemCount() == 0) continue;
        // Clearing the selection first makes the choice of row 0 a fresh selection, even if that
        // row was current already.
        List()->clearSelection();
        SelectRow(0);
        const std::string doc = std::to_string(CSortListCtrl::RowData(List()->topLevelItem(0)));
        // The document is passed as the index from RowData, which counts from 0, and folding as in
        // the search, since it decides which characters are marked.
        const test::ToolRun page = test::RunTool(
            scratch, "page " + data + (c.fold ? "" : "--no-variants ") + "--doc " + doc + " '" + c.query + "'");
        QCOMPARE(page.status, 0);
        // FileBytes() gives an empty array for a missing file. Without this check, missing output
        // on both sides would count as agreement.
        QVERIFY(!page.out.empty());
        QCOMPARE(FileBytes(Form()->ReadingState().PagePath()), QByteArray::fromStdString(page.out));
    }
}

// The rows on show as koten-tool search prints them.
std::string WindowRows(const CLeftForm* form, const QString& statistics) {
    std::string window;
    for (const SearchNodeTag& r : form->m_SearchNodes)
        window += Utf16ToUtf8(r.category) + '\t' + Utf16ToUtf8(r.book) + '\t' + Utf16ToUtf8(r.volume) + '\t' +
                  std::to_string(r.page) + '\t' + std::to_string(r.docIndex) + '\t' + std::to_string(r.hits) + '\n';
    return window + statistics.toStdString() + '\n';
}

// Extends the comparison to the advanced syntax and to searches within results. Each earlier step
// is a --within option for the tool and a click on the narrowing button in the window.
void SearchPanelTest::advancedAndNarrowingAgreeWithTheCommandLine() {
    test::TempDir scratch;
    const std::string data = "--data '" + m_pData->path() + "' ";
    // Each case: the steps typed in the window (the first searched, each
    // later one 「結果内検索」), the syntax, and the range.
    const struct {
        int range;
        bool advanced;
        std::vector<const char*> steps;
    } cases[] = {
        {1, true, {"天 NEAR/0 地"}},
        {1, true, {"天 BEFORE/1 玄"}},
        {1, true, {"天 -地"}},
        {1, true, {"黃 NEAR/0 黃"}},
        {1, true, {"玄 NEAR/0 黃"}},  // of 玄。黃黃黃 only 玄 and the first 黃 pair
        {1, true, {"人 -宙"}},
        {1, false, {"天", "地", "玄"}},
        {1, true, {"天 -地", "玄"}},
        {2, true, {"天 NEAR/3 玄", "天 -地"}},
    };
    // The two steps 天 -地 and 玄 show how narrowing works out: 天 is on pages 1 to 150, leaving out 地
    // keeps 101 to 150, and 玄 keeps page 101 alone.
    for (const auto& c : cases) {
        SelectRange(c.range);
        Control<QCheckBox>(IDC_ADVANCED)->setChecked(c.advanced);
        Search(QString::fromUtf8(c.steps[0]));
        std::string within;
        for (std::size_t k = 1; k < c.steps.size(); ++k) {
            // The steps keep their order, and the last one stays out: it is the query itself. For
            // three steps the tool gets two --within options and then the third query.
            within += std::string("--within '") + c.steps[k - 1] + "' ";
            Form()->KeywordEdit()->setText(QString::fromUtf8(c.steps[k]));
            QTest::mouseClick(Control<QAbstractButton>(IDC_NARROW), Qt::LeftButton);
        }
        // A step that was refused would leave the trail shorter, so this catches it before the
        // outputs are compared.
        QCOMPARE(Form()->Trail().Depth(), c.steps.size());
        const std::string last = c.steps.back();
        const std::string flags = std::string(c.advanced ? "--advanced " : "") + within;
        const test::ToolRun cli = test::RunTool(
            scratch, "search " + data + flags + "--range " + std::to_string(c.range) + " -- '" + last + "'");
        QCOMPARE(cli.status, 0);
        QCOMPARE(QString::fromStdString(WindowRows(Form(), Statistics())), QString::fromStdString(cli.out));
        // Two empty results would agree as well, and the selection of the first row below needs a
        // row to open.
        QVERIFY(!Form()->m_SearchNodes.empty());
        // The page of the first row marks what koten-tool page marks.
        List()->clearSelection();
        SelectRow(0);
        const std::string doc = std::to_string(CSortListCtrl::RowData(List()->topLevelItem(0)));
        // Only the last step is passed here: the page marks the keywords of that step and not
        // those it was narrowed from.
        const test::ToolRun page = test::RunTool(
            scratch, "page " + data + (c.advanced ? "--advanced " : "") + "--doc " + doc + " -- '" + last + "'");
        QCOMPARE(page.status, 0);
        QCOMPARE(FileBytes(Form()->ReadingState().PagePath()), QByteArray::fromStdString(page.out));
        // A pair of two keywords of one character marks its paired hits
        // only: one anchor for each hit the row counts (one keyword on both
        // sides counts each hit twice, marked once).
        const bool pair =
            c.advanced && (last.find("NEAR/") != std::string::npos || last.find("BEFORE/") != std::string::npos);
        if (pair && last != "黃 NEAR/0 黃") {
            const auto row = std::find_if(Form()->m_SearchNodes.begin(), Form()->m_SearchNodes.end(),
                                          [&](const SearchNodeTag& r) { return std::to_string(r.docIndex) == doc; });
            QVERIFY(row != Form()->m_SearchNodes.end());
            QCOMPARE(Form()->ReadingState().HitCount(), static_cast<std::int32_t>(row->hits));
        }
    }
}

// Each narrowing adds a step to the trail, and going back must bring the rows of the earlier step
// exactly. The outputs of the first two steps are kept as text to compare with later.
void SearchPanelTest::steppingBackRestoresTheRows() {
    auto* narrow = Control<QAbstractButton>(IDC_NARROW);
    auto* back = Control<QAbstractButton>(IDC_NARROW_BACK);
    auto* trail = Control<QLabel>(IDC_NARROW_TRAIL);
    const auto narrowBy = [&](const char* query) {
        Form()->KeywordEdit()->setText(QString::fromUtf8(query));
        QTest::mouseClick(narrow, Qt::LeftButton);
    };
    Search(QStringLiteral("天"));
    const std::string first = WindowRows(Form(), Statistics());
    QVERIFY(narrow->isEnabled());
    QVERIFY(back->isHidden());
    narrowBy("地");
    const std::string second = WindowRows(Form(), Statistics());
    QCOMPARE(Form()->m_SearchNodes.size(), std::size_t{100});
    narrowBy("玄");
    // 玄 is on 101 pages, but page 101 has no 地 and was dropped in the step before, so the number
    // stays at 100.
    QCOMPARE(Form()->m_SearchNodes.size(), std::size_t{100});
    // The trail names the steps before the current one, and the links in its label carry the index
    // of the step, counted from 0.
    QCOMPARE(Form()->LastSearch().within, QStringLiteral("天 > 地"));
    QVERIFY(!back->isHidden() && back->isEnabled());
    QVERIFY(trail->text().contains(QStringLiteral("<a href=\"0\">天</a>")));

    // A refused step changes nothing: rows, trail and snapshot stay.
    const std::uint64_t serial = Form()->LastSearch().serial;
    Control<QCheckBox>(IDC_ADVANCED)->setChecked(true);
    narrowBy("-玄");
    QCOMPARE(m_Sink.messages.size(), 1);
    QCOMPARE(m_Sink.messages.first(), QString::fromUtf8(kMsgOnlyExclusions));
    QCOMPARE(Form()->Trail().Depth(), std::size_t{3});
    QCOMPARE(Form()->LastSearch().serial, serial);
    // An advanced step: none of the pages left lacks 地.
    narrowBy("天 -地");
    // The pages left are those holding 地, so leaving out 地 empties the result. The step still
    // counts in the trail and can be taken back.
    QCOMPARE(Form()->m_SearchNodes.size(), std::size_t{0});
    QVERIFY(!narrow->isEnabled());  // nothing to search within
    QCOMPARE(Form()->Trail().Depth(), std::size_t{4});

    // 戻る: the step before, its own syntax and query back in the field.
    QTest::mouseClick(back, Qt::LeftButton);
    QCOMPARE(Form()->Trail().Depth(), std::size_t{3});
    QCOMPARE(Form()->KeywordEdit()->text(), QStringLiteral("玄"));
    // The undone step was made in advanced syntax, the one now on show was not, so the check box
    // has to go back together with the query.
    QVERIFY(!Control<QCheckBox>(IDC_ADVANCED)->isChecked());
    QVERIFY(narrow->isEnabled());
    QTest::mouseClick(back, Qt::LeftButton);
    QCOMPARE(WindowRows(Form(), Statistics()), second);
    // The trail's link to the first step.
    emit trail->linkActivated(QStringLiteral("0"));
    // The link jumps to step 0 at once and drops the steps after it, which leaves a depth of 1 and
    // nothing to go back to.
    QCOMPARE(WindowRows(Form(), Statistics()), first);
    QCOMPARE(Form()->Trail().Depth(), std::size_t{1});
    QVERIFY(back->isHidden());
    QVERIFY(Form()->LastSearch().within.isEmpty());
    // Stepping through results follows the rows on show.
    SelectRow(0);
    QCOMPARE(Form()->ResultRowOnShow(), std::int64_t{0});
}

// Writes the option with one frame and reads it with a second one on the same settings file. Both
// values are tried, because one of them could also come from a default.
void SearchPanelTest::advancedOptionIsKeptInTheSettings() {
    test::TempDir dir;
    const QString file = QString::fromStdString(dir.File("koten.ini"));
    for (const bool on : {true, false}) {
        {
            CMainFrame frame(QString::fromStdString(m_pData->path()));
            frame.UseSettings(std::make_unique<QSettings>(file, QSettings::IniFormat));
            auto* box = qobject_cast<QCheckBox*>(frame.GetLeftForm()->GetDlgItem(IDC_ADVANCED));
            QVERIFY(box);
            // setChecked() sends no signal when the state stays the same. Going to the opposite
            // first makes the second call a real change in either round.
            box->setChecked(!on);
            box->setChecked(on);
            frame.close();
        }
        // The first frame was destroyed at the end of the inner block, so this one can know the
        // value only from the file.
        CMainFrame frame(QString::fromStdString(m_pData->path()));
        frame.UseSettings(std::make_unique<QSettings>(file, QSettings::IniFormat));
        QCOMPARE(qobject_cast<QCheckBox*>(frame.GetLeftForm()->GetDlgItem(IDC_ADVANCED))->isChecked(), on);
        QCOMPARE(frame.GetLeftForm()->m_bAdvanced, on);
    }
}

// After a search the tree shows behind each name how many result pages lie under it. Names without
// any stay bare and get another colour.
void SearchPanelTest::treeCountsFollowTheSearch() {
    QTreeWidget* tree = Form()->Tree();
    auto text = [&](int record) { return Form()->ItemOfRecord(record)->text(0); };
    Search(QStringLiteral("天"));
    // Counted over the whole result set, whatever the range.
    QCOMPARE(text(1), QStringLiteral("甲 (150)"));
    QCOMPARE(text(3), QStringLiteral("巻一 (150)"));
    QCOMPARE(text(4), QStringLiteral("巻二"));
    QCOMPARE(text(5), QStringLiteral("乙"));
    QVERIFY(Form()->ItemOfRecord(4)->foreground(0).color() != Form()->ItemOfRecord(3)->foreground(0).color());
    SelectRange(5);
    Control<QRadioButton>(IDC_METHOD_OR)->setChecked(true);
    // The range is 乙, yet 甲 gets its count of 2 as well: the 黃 page in 巻一 and the 黄 page in 巻二.
    // The counts are made over the whole book.
    Search(QStringLiteral("宇 黄"));
    QCOMPARE(text(1), QStringLiteral("甲 (2)"));  // 黄 and, folded, 黃
    QCOMPARE(text(5), QStringLiteral("乙 (10)"));
    QCOMPARE(text(3), QStringLiteral("巻一 (1)"));
    // The range label and path keep the bare names.
    SelectRange(7);
    QCOMPARE(Control<QLabel>(IDC_RANGE_LABEL)->toolTip(), QStringLiteral("乙\\乙一\\巻三"));
    // Hiding the nodes without hits, and showing them again.
    Search(QStringLiteral("宇"));
    auto* hide = tree->parentWidget()->findChild<QCheckBox*>(QStringLiteral("hideEmptyNodes"));
    QVERIFY(hide && hide->isEnabled());
    hide->setChecked(true);
    // 宇 is in 巻三 only, so the part, book and volumes of 甲 disappear, while 乙, 乙一 and 巻三 stay
    // visible as the path to the hits.
    for (int r : {1, 2, 3, 4}) QVERIFY(Form()->ItemOfRecord(r)->isHidden());
    for (int r : {5, 6, 7}) QVERIFY(!Form()->ItemOfRecord(r)->isHidden());
    hide->setChecked(false);
    QVERIFY(!Form()->ItemOfRecord(1)->isHidden());
    // Clearing the query removes the counts.
    Form()->KeywordEdit()->clear();
    // Emptying the field is enough to take the counts away, with no search needed, and the option
    // to hide nodes is disabled with them.
    QCOMPARE(text(1), QStringLiteral("甲"));
    QVERIFY(!hide->isEnabled());
    hide->setChecked(false);
}

// The context is the text around the first hit of a page, with the hit in 【】. It is filled in
// after the rows appear, hence the checks that wait.
void SearchPanelTest::contextColumnShowsTheFirstHit() {
    Search(QStringLiteral("玄"));
    QCOMPARE(List()->headerItem()->text(CLeftForm::kContextColumn), QStringLiteral("文脈"));
    // 巻一 page 1: 天。地。玄。黃黃黃
    QTRY_COMPARE(List()->topLevelItem(0)->text(CLeftForm::kContextColumn), QStringLiteral("…天。地。【玄】。黃黃黃…"));
    Search(QStringLiteral("黃"));
    QTRY_COMPARE(List()->topLevelItem(0)->text(CLeftForm::kContextColumn), QStringLiteral("…天。地。玄。【黃】黃黃…"));
    // The variant is shown as the page has it, 黄, and not as it was typed. This row needs no wait
    // of its own once the row above it has its text.
    QCOMPARE(List()->topLevelItem(1)->text(CLeftForm::kContextColumn), QStringLiteral("…【黄】…"));
    // Turning the list page fills the new rows too.
    Search(QStringLiteral("玄"));
    QTest::mouseClick(Control<QAbstractButton>(IDC_RESULT_NEXT), Qt::LeftButton);
    QTRY_COMPARE(List()->topLevelItem(0)->text(CLeftForm::kContextColumn), QStringLiteral("…天。【玄】…"));  // page 101: no 地
}

// A saved table holds the whole result and a first line telling how it was made. With true the
// fields are separated by commas, with false by tabs.
void SearchPanelTest::exportWritesEveryRowWithProvenance() {
    test::TempDir out;
    Search(QStringLiteral("天"));
    QVERIFY(m_pFrame->Action(ID_SAVE_RESULTS)->isEnabled());
    const QString path = QString::fromStdString(out.File("rows.csv"));
    QVERIFY(Form()->SaveResults(path, true));
    const QByteArray bytes = FileBytes(path);
    // The file starts with the UTF-8 byte order mark EF BB BF; the three bytes after "query=" are
    // 天.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF# query=\xE5\xA4\xA9,method=and,variants=folded,target=whole,range=1: "));
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2 + 150);  // provenance, column names, every row (not only the 100 on show)
    QVERIFY(lines[0].contains(QStringLiteral("rows=150,hits=150")));
    QCOMPARE(lines[1], QStringLiteral("category,book,volume,page,doc,hits,left,hit,right"));
    for (int i = 0; i < 150; ++i) {
        const SearchNodeTag& row = Form()->m_SearchNodes[static_cast<std::size_t>(i)];
        // Splitting at commas works because neither the names nor the contexts of this book
        // contain one. A query or book with commas would need real CSV parsing here.
        const QStringList f = lines[2 + i].split(QLatin1Char(','));
        QCOMPARE(f.size(), 9);
        QCOMPARE(f[3].toInt(), row.page);
        QCOMPARE(f[4].toInt(), row.docIndex);
        QCOMPARE(f[7], QStringLiteral("天"));
    }
    // TSV: the same rows, tab-separated.
    const QString tsv = QString::fromStdString(out.File("rows.tsv"));
    QVERIFY(Form()->SaveResults(tsv, false));
    // The provenance line, the column names and 150 rows make 152 line ends.
    QCOMPARE(QString::fromUtf8(FileBytes(tsv).mid(3)).count(QLatin1Char('\n')), 152);
}

// A failed save gives false and one message naming the path. The folder in the path does not
// exist, so the file can't be created there.
void SearchPanelTest::exportToAnUnwritablePlaceSaysSo() {
    Search(QStringLiteral("天"));
    test::TempDir out;
    const QString path = QString::fromStdString(out.path()) + QStringLiteral("/missing-folder/rows.tsv");
    QVERIFY(!Form()->SaveResults(path, false));
    QCOMPARE(m_Sink.messages.size(), 1);
    QVERIFY(m_Sink.messages.first().startsWith(QStringLiteral("検索結果を保存できませんでした：") + path));
    QVERIFY(!QFile::exists(path));
    // Hidden files are listed too, so a temporary file left behind by the failed save would show
    // up.
    QVERIFY(QDir(QString::fromStdString(out.path())).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// A history entry holds the query together with method, folding, target and range. Running it must
// set all of these, so the controls are changed between the two searches.
void SearchPanelTest::historyRestoresOptionsAndSearches() {
    // Earlier tests have searched in the same window, and the counts below need a history that
    // starts out empty.
    Form()->History().Clear();
    Control<QCheckBox>(IDC_VARIANT)->setChecked(false);
    Search(QStringLiteral("黃"));
    Control<QCheckBox>(IDC_VARIANT)->setChecked(true);
    Control<QRadioButton>(IDC_METHOD_OR)->setChecked(true);
    SelectRange(5);
    Search(QStringLiteral("宇 天"));
    Search(QStringLiteral("a"));  // refused: not remembered
    QCOMPARE(Form()->History().Entries().size(), 2);
    QCOMPARE(Form()->History().Entries().first().query, QStringLiteral("宇 天"));
    // Down in the keyword field offers them; choosing one searches again
    // with its own options and range.
    Form()->KeywordEdit()->setFocus();
    QTest::keyClick(Form()->KeywordEdit(), Qt::Key_Down);
    QMenu* menu = Form()->findChild<QMenu*>(QStringLiteral("historyMenu"));
    QVERIFY(menu);
    QCOMPARE(menu->actions().size(), 2);
    QVERIFY(menu->actions()[1]->text().startsWith(QStringLiteral("黃　（and・字形どおり・全文・甲）")));
    // The newest entry comes first, so index 1 is the search for 黃 made without folding in range
    // 甲, while folding, OR and range 乙 are set now.
    menu->actions()[1]->trigger();
    menu->close();
    QCOMPARE(Form()->KeywordEdit()->text(), QStringLiteral("黃"));
    QVERIFY(!Form()->m_bVariant);
    QVERIFY(!Form()->m_bOr);
    QCOMPARE(Form()->m_nRange, 1);
    QVERIFY(!Control<QCheckBox>(IDC_VARIANT)->isChecked());
    // One page with 3 hits is the result without folding; with it there would be 2 pages and 4
    // hits. The entry's own option was used.
    QCOMPARE(Statistics(), QStringLiteral("全部で 1 頁で、3 箇所でした。"));
    // The entry that was run again has moved to the front of the list.
    QCOMPARE(Form()->History().Entries().first().query, QStringLiteral("黃"));
    // The 60 queries differ from each other, so none can replace another as a repeat and the list
    // has to stop at its limit.
    for (int i = 0; i < 60; ++i)
        Form()->History().Add({QStringLiteral("天%1").arg(i), false, true, SearchTarget::kWhole, 1});
    QCOMPARE(Form()->History().Entries().size(), CSearchHistory::kMaxEntries);
}

void SearchPanelTest::searchOptionsAreStoredAsTheirCodes_data() {
    QTest::addColumn<SearchTarget>("target");
    QTest::addColumn<int>("code");  // what settings files hold: they must go on loading
    QTest::newRow("whole") << SearchTarget::kWhole << 0;
    QTest::newRow("main") << SearchTarget::kMain << 1;
    QTest::newRow("notes") << SearchTarget::kNotes << 2;
}

// Writes a history entry and the search options, checks the stored values by their keys and reads
// both back. A changed code for a target would give old settings files another meaning.
void SearchPanelTest::searchOptionsAreStoredAsTheirCodes() {
    QFETCH(SearchTarget, target);
    QFETCH(int, code);
    test::TempDir dir;
    QSettings settings(QString::fromStdString(dir.File("koten.ini")), QSettings::IniFormat);
    // The values after the query are OR, no folding, the target and range 5. OR and no folding
    // differ from the defaults, so a value lost in storing would be noticed.
    CSearchHistory(&settings).Add({QStringLiteral("天"), true, false, target, 5});
    ReadingSettings values;
    values.useOr = true;
    values.target = target;
    WriteReadingSettings(settings, values);
    settings.sync();
    // QSettings numbers the elements of an array from 1, so the only entry is found under
    // history/1.
    QCOMPARE(settings.value(QStringLiteral("history/1/target")).toInt(), code);
    QCOMPARE(settings.value(QStringLiteral("search/target")).toInt(), code);
    // Method and folding are stored as the numbers 1 and 0, never as words.
    QCOMPARE(settings.value(QStringLiteral("history/1/method")).toString(), QStringLiteral("1"));
    QCOMPARE(settings.value(QStringLiteral("history/1/variant")).toString(), QStringLiteral("0"));
    QCOMPARE(settings.value(QStringLiteral("search/method")).toString(), QStringLiteral("1"));
    // Read back, each is the same target with the rest of its entry.
    const CSearchHistory history(&settings);
    QCOMPARE(history.Entries().size(), 1);
    const HistoryEntry expected{QStringLiteral("天"), true, false, target, 5};
    QVERIFY(history.Entries().first() == expected);
    const ReadingSettings read = ReadReadingSettings(settings);
    QVERIFY(read.haveSearchOptions);
    QCOMPARE(read.target, target);
    QVERIFY(read.useOr);
}

// Stored values may have been edited or damaged. An entry with one unusable field is dropped
// whole, and the good entry after it is still read.
void SearchPanelTest::storedOptionsOutOfRangeAreIgnored() {
    test::TempDir dir;
    const QString file = QString::fromStdString(dir.File("koten.ini"));
    {
        // The inner block closes the file, so its contents are on disk before QSettings opens it.
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Entries 1 to 5 have one bad field each: target 3, target -1, target x, method 2, and
        // folding written as a word. Only entry 6 has codes in range. In the search group the
        // target 3 is out of range, although the method is usable.
        f.write("[history]\n"
                "1\\query=a3\n1\\method=0\n1\\variant=1\n1\\target=3\n1\\range=1\n"
                "2\\query=am\n2\\method=0\n2\\variant=1\n2\\target=-1\n2\\range=1\n"
                "3\\query=ax\n3\\method=0\n3\\variant=1\n3\\target=x\n3\\range=1\n"
                "4\\query=bm\n4\\method=2\n4\\variant=1\n4\\target=0\n4\\range=1\n"
                "5\\query=bv\n5\\method=0\n5\\variant=true\n5\\target=0\n5\\range=1\n"
                "6\\query=ok\n6\\method=1\n6\\variant=0\n6\\target=2\n6\\range=1\n"
                "size=6\n"
                "[search]\nmethod=1\ntarget=3\nvariants=false\n");
    }
    QSettings settings(file, QSettings::IniFormat);
    const CSearchHistory history(&settings);
    QCOMPARE(history.Entries().size(), 1);
    QCOMPARE(history.Entries().first().query, QStringLiteral("ok"));
    QCOMPARE(history.Entries().first().target, SearchTarget::kNotes);
    QVERIFY(history.Entries().first().useOr);
    QVERIFY(!history.Entries().first().foldVariants);
    // The search options are read together or not at all.
    const ReadingSettings read = ReadReadingSettings(settings);
    QVERIFY(!read.haveSearchOptions);
    QCOMPARE(read.target, SearchTarget::kWhole);
    // The file says method=1, but as the target beside it is bad the method is not taken either,
    // and AND, the default, stays.
    QVERIFY(!read.useOr);
}

// Opens several frames in turn on one settings file, each in its own block so that the one before
// is gone. Each new frame can know history and range only from that file.
void SearchPanelTest::historyAndRangeLiveInTheProgramsSettings() {
    // The window's settings file holds the history and the last range; no
    // other settings file is written.
    test::TempDir dir;
    const QString file = QString::fromStdString(dir.File("koten.ini"));
    const QString stray = QSettings().fileName();
    // A file left by an earlier run is removed first; otherwise the checks that it does not exist
    // would say nothing about this run.
    QFile::remove(stray);
    {
        CMainFrame frame(QString::fromStdString(m_pData->path()));
        frame.UseSettings(std::make_unique<QSettings>(file, QSettings::IniFormat));
        CLeftForm* form = frame.GetLeftForm();
        QCOMPARE(form->m_nRange, 1);  // nothing remembered yet: the first part
        form->Tree()->setCurrentItem(form->ItemOfRecord(5));
        form->KeywordEdit()->setText(QStringLiteral("宇"));
        form->OnSearch();
        // The whole book has no record in the tree, so it is chosen by its own call and stored as
        // kWholeBookRange.
        form->ChooseWholeBook();
        form->KeywordEdit()->setText(QStringLiteral("天"));
        form->OnSearch();
        frame.close();
    }
    QVERIFY(!QFile::exists(stray));
    {
        CMainFrame frame(QString::fromStdString(m_pData->path()));
        frame.UseSettings(std::make_unique<QSettings>(file, QSettings::IniFormat));
        CLeftForm* form = frame.GetLeftForm();
        QCOMPARE(form->History().Entries().size(), 2);
        QCOMPARE(form->History().Entries()[0].query, QStringLiteral("天"));
        QCOMPARE(form->History().Entries()[0].range, kWholeBookRange);
        // The newest search is entry 0. Each entry kept the range it was made with, although the
        // range was changed between the two.
        QCOMPARE(form->History().Entries()[1].range, 5);
        QCOMPARE(form->m_nRange, kWholeBookRange);
        QCOMPARE(form->m_strRange, QStringLiteral("全体"));
        // This frame is left without close(), and the next block still expects range 6. The choice
        // has to reach the settings without it.
        form->Tree()->setCurrentItem(form->ItemOfRecord(6));
    }
    {
        CMainFrame frame(QString::fromStdString(m_pData->path()));
        frame.UseSettings(std::make_unique<QSettings>(file, QSettings::IniFormat));
        QCOMPARE(frame.GetLeftForm()->m_nRange, 6);
        QCOMPARE(frame.GetLeftForm()->m_strRange, QStringLiteral("乙\\乙一"));
    }
    // A remembered range whose record is another one now is not trusted.
    {
        QSettings s(file, QSettings::IniFormat);
        // The range is stored with its path as well as its number. Record 6 has the path 乙\乙一,
        // which no longer matches 丙, so the next frame falls back to range 1.
        s.setValue(QStringLiteral("search/rangePath"), QStringLiteral("丙"));
    }
    CMainFrame frame(QString::fromStdString(m_pData->path()));
    frame.UseSettings(std::make_unique<QSettings>(file, QSettings::IniFormat));
    QCOMPARE(frame.GetLeftForm()->m_nRange, 1);
    QVERIFY(!QFile::exists(stray));
}

void SearchPanelTest::ignoredCharactersAreNamed_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("rows");
    QTest::newRow("a stop after the keyword") << QStringLiteral("天。") << 150;
    QTest::newRow("two ignored, in two keywords") << QStringLiteral("天、 地。") << 100;
    QTest::newRow("a keyword of nothing else") << QStringLiteral("。") << 0;
    QTest::newRow("nothing ignored") << QStringLiteral("天") << 150;
}

// Characters that a search passes over are named in a note under the statistics. The note belongs
// to the search on show: it changes with an accepted query and stays with a refused one.
void SearchPanelTest::ignoredCharactersAreNamed() {
    QFETCH(QString, query);
    QFETCH(int, rows);
    auto* note = Control<QLabel>(IDC_IGNORED_NOTE);
    // This search leaves a note on show, so the case with nothing ignored has to take it away
    // again.
    Search(QStringLiteral("地。"));  // a note from an earlier search
    QVERIFY(note->isVisible());
    Search(query);
    QCOMPARE(static_cast<int>(Form()->m_SearchNodes.size()), rows);
    const IgnoredCharacters ignored = FindIgnoredCharacters(query.toStdU16String());
    QCOMPARE(note->text(), QString::fromStdString(ignored.Message()));
    QCOMPARE(note->isVisible(), !ignored.empty());
    if (!ignored.empty()) {
        QVERIFY(note->text().startsWith(QStringLiteral("「")));
        // Only a visible note has a place in the layout; it then lies between the statistics and
        // the list.
        QVERIFY(note->geometry().top() >= Control(IDC_STATISTICS)->geometry().bottom());
        QVERIFY(List()->geometry().top() > note->geometry().bottom());
    }
    if (rows == 0) QVERIFY(note->text().contains(QString::fromUtf8(kMsgKeywordFindsNothing)));
    // A refused query leaves the note of the search on show.
    Search(QStringLiteral("天a"));
    QCOMPARE(note->isVisible(), !ignored.empty());
}

// When pages outside the range hold the query, a line tells how many the whole book has and offers
// to search there. It stays hidden if the range already covers them or if the book has none.
void SearchPanelTest::wholeBookChoiceAndTheLineOfPagesLeftOut() {
    auto* line = Control<QLabel>(IDC_WHOLE_BOOK_NOTE);
    // 人 lies in 巻二 (甲) only; 天 in 巻一; 宇 in 巻三 (乙).
    SelectRange(5);
    Search(QStringLiteral("宇"));
    QVERIFY(!line->isVisible());  // the range holds every hit
    SelectRange(1);
    Search(QStringLiteral("宇"));
    QCOMPARE(Statistics(), QStringLiteral("全部で 0 頁で、0 箇所でした。"));
    QVERIFY(line->isVisible());
    QVERIFY(line->text().startsWith(QStringLiteral("全体では 10 頁にあります。")));
    QVERIFY(line->text().contains(QStringLiteral("<a href=")));
    // One click searches the same query, with its own options, in the whole book.
    Control<QRadioButton>(IDC_METHOD_OR)->setChecked(true);
    // Field and method are changed without searching. The link must run the query of the rows on
    // show, 宇 with AND, which the checks on LastSearch() confirm.
    Form()->KeywordEdit()->setText(QStringLiteral("天"));
    emit line->linkActivated(QStringLiteral("whole"));
    QCOMPARE(Form()->m_nRange, kWholeBookRange);
    QCOMPARE(Form()->LastSearch().range, kWholeBookRange);
    QCOMPARE(Form()->LastSearch().typed, QStringLiteral("宇"));
    QVERIFY(!Form()->LastSearch().useOr);
    QCOMPARE(Statistics(), QStringLiteral("全部で 10 頁で、10 箇所でした。"));
    QCOMPARE(Control<QLabel>(IDC_RANGE_LABEL)->toolTip(), QStringLiteral("全体"));
    QVERIFY(!line->isVisible());
    // No tree item stands for the whole book, so none may stay selected as if it were the range.
    QVERIFY(Form()->Tree()->selectedItems().isEmpty());
    // The whole-book choice beside the range label; a tree item after it
    // sets its range again.
    SelectRange(7);
    // 天 and 宇 share no page, so the AND search is empty in the range and in the whole book alike.
    Search(QStringLiteral("天 宇"));
    QCOMPARE(Statistics(), QStringLiteral("全部で 0 頁で、0 箇所でした。"));
    QVERIFY(!line->isVisible());  // the whole book has none either
    QTest::mouseClick(Control<QAbstractButton>(IDC_RANGE_WHOLE), Qt::LeftButton);
    QCOMPARE(Form()->m_nRange, kWholeBookRange);
    Control<QRadioButton>(IDC_METHOD_OR)->setChecked(true);
    Search(QStringLiteral("天 宇"));
    // 150 pages hold 天 and 10 hold 宇, with no page in both, which makes 160 pages and 160 hits.
    QCOMPARE(Statistics(), QStringLiteral("全部で 160 頁で、160 箇所でした。"));
    // The provenance says so, as koten-tool does.
    test::TempDir out;
    const QString path = QString::fromStdString(out.File("rows.tsv"));
    QVERIFY(Form()->SaveResults(path, false));
    QVERIFY(QString::fromUtf8(FileBytes(path)).contains(QStringLiteral("\trange=whole book\t")));
    SelectRange(7);
    QCOMPARE(Form()->m_nRange, 7);
}

// The range is kept as record number and path, apart from the text in the tree, which changes with
// the counts. A path read from the tree text would carry "(150)" into the label and the saved
// files.
void SearchPanelTest::rangeIsSetOnlyByItsChoicesAndShownAsItsPath() {
    // Counts in the tree never reach the label, the history or the saved
    // provenance; opening a result leaves the range as it is.
    Search(QStringLiteral("天"));
    QCOMPARE(Form()->ItemOfRecord(3)->text(0), QStringLiteral("巻一 (150)"));
    SelectRange(3);
    QCOMPARE(Control<QLabel>(IDC_RANGE_LABEL)->toolTip(), QStringLiteral("甲\\甲一\\巻一"));
    Search(QStringLiteral("天"));
    // Opens a result page, which moves the reading position. The range checked next has to stay on
    // record 3.
    SelectRow(4);
    QCOMPARE(Form()->m_nRange, 3);
    QCOMPARE(Form()->m_strRange, QStringLiteral("甲\\甲一\\巻一"));
    test::TempDir out;
    const QString path = QString::fromStdString(out.File("rows.tsv"));
    QVERIFY(Form()->SaveResults(path, false));
    QVERIFY(QString::fromUtf8(FileBytes(path)).contains(QStringLiteral("\trange=3: 甲\\甲一\\巻一\t")));
    QMenu* menu = Form()->ShowHistoryMenu();
    QVERIFY(menu->actions().first()->text().endsWith(QStringLiteral("全文・甲\\甲一\\巻一）")));
    menu->close();
    // A history entry whose range is a volume sets the range and searches;
    // it opens no page and leaves the reading position.
    Form()->Tree()->setCurrentItem(Form()->ItemOfRecord(4));  // reading 巻二
    QCOMPARE(Form()->ReadingState().CurNode(), 4);
    Form()->RunHistoryEntry({QStringLiteral("宇"), false, true, SearchTarget::kWhole, 7});
    QCOMPARE(Form()->m_nRange, 7);
    // The entry moves the tree's current item to 巻三. By hand that would open the volume, so the
    // reading position on 巻二, checked below, shows that running an entry does not.
    QCOMPARE(Form()->Tree()->currentItem(), Form()->ItemOfRecord(7));
    QCOMPARE(Statistics(), QStringLiteral("全部で 10 頁で、10 箇所でした。"));
    QCOMPARE(Form()->ReadingState().CurNode(), 4);
    QCOMPARE(Form()->ReadingState().CurPage(), 1);
}

// The row stays selected while a volume is read, so clicking it changes no selection. The click
// itself has to bring the result page back.
void SearchPanelTest::clickingTheSelectedRowReopensItsPage() {
    Search(QStringLiteral("天"));
    SelectRow(2);
    const QString resultPath = Form()->ReadingState().PagePath();
    QVERIFY(WaitForLocation(Url(resultPath, QStringLiteral("0000"))));
    // Browsing away to a volume, then a click on the row still selected.
    Form()->Tree()->setCurrentItem(Form()->ItemOfRecord(7));
    QVERIFY(!Form()->ReadingState().IsResultOnShow());
    const QRect row = List()->visualItemRect(List()->topLevelItem(2));
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, row.center());
    QVERIFY(Form()->ReadingState().IsResultOnShow());
    QCOMPARE(Form()->ReadingState().ResultDoc(), CSortListCtrl::RowData(List()->topLevelItem(2)));
    // The path is asked for again, since the reopened page may be in the other of the two result
    // files.
    QVERIFY(WaitForLocation(Url(Form()->ReadingState().PagePath(), QStringLiteral("0000"))));
}

// Tries the list in a narrow and in a wide panel. Narrow, the columns share the width and texts
// are cut; wide, each column has room for its text.
void SearchPanelTest::columnsFitThePanel() {
    // A narrow panel: every column within the list's width, none scrolled
    // to by a click; cut texts keep their whole text as a tooltip.
    const QList<int> sizes = m_pFrame->GetSplitter()->sizes();
    m_pFrame->GetSplitter()->setSizes({260, 740});
    // The new width arrives through layout events, so it is waited for before anything is
    // measured.
    QTRY_VERIFY(List()->width() < 260);
    Search(QStringLiteral("玄"));
    Form()->FillContexts();
    const auto total = [&] {
        int w = 0;
        for (int c = 0; c < List()->columnCount(); ++c) w += List()->columnWidth(c);
        return w;
    };
    QCOMPARE(List()->columnCount(), CSortListCtrl::kColumns);
    QVERIFY2(total() <= List()->viewport()->width(),
             qPrintable(QStringLiteral("%1 %2 %3 %4 %5 %6 / %7").arg(List()->columnWidth(0)).arg(List()->columnWidth(1)).arg(List()->columnWidth(2)).arg(List()->columnWidth(3)).arg(List()->columnWidth(4)).arg(List()->columnWidth(5)).arg(List()->viewport()->width())));
    for (int c = 0; c < List()->columnCount(); ++c) QVERIFY(List()->columnWidth(c) > 0);
    // Short columns are not cut: 頁 shows its widest number.
    QVERIFY(List()->columnWidth(CSortListCtrl::kPageColumn) >=
            List()->fontMetrics().horizontalAdvance(QStringLiteral("100")));
    QCOMPARE(List()->textElideMode(), Qt::ElideMiddle);
    QTreeWidgetItem* item = List()->topLevelItem(3);
    QCOMPARE(item->toolTip(CLeftForm::kContextColumn), item->text(CLeftForm::kContextColumn));
    QVERIFY(!item->toolTip(CLeftForm::kContextColumn).isEmpty());
    // The click lands near the right edge, in the last column, where a list wider than its view
    // would scroll to bring the column in.
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, {},
                      List()->visualItemRect(item).topLeft() + QPoint(List()->viewport()->width() - 5, 3));
    QCOMPARE(List()->horizontalScrollBar()->value(), 0);
    // A wide panel: the columns take their whole texts and no more is cut.
    m_pFrame->GetSplitter()->setSizes({900, 100});
    QTRY_VERIFY(List()->width() > 700);
    QVERIFY(total() <= List()->viewport()->width());
    for (int c = 0; c < List()->columnCount(); ++c)
        QVERIFY(List()->columnWidth(c) >= List()->fontMetrics().horizontalAdvance(item->text(c)));
    m_pFrame->GetSplitter()->setSizes(sizes);
}

void SearchPanelTest::cutContextsKeepTheirHit_data() {
    // The room is the width of the expected text plus a slack: any longer
    // cut would not fit, a negative slack leaves too little room for it.
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("slack");
    QTest::newRow("fits") << QStringLiteral("…天。【地】…") << QStringLiteral("…天。【地】…") << 0;
    QTest::newRow("hit at the start") << QStringLiteral("…【天】。地。玄。黃黃…") << QStringLiteral("…【天】。地。…") << 0;
    QTest::newRow("hit at the end") << QStringLiteral("…天。地。玄。【黃】…") << QStringLiteral("…玄。【黃】…") << 0;
    // The hit has 2 characters on its left and 4 on its right. Taking one at a time from the
    // longer side gives 2 and 3, 2 and 2, then 1 and 2, which is the text expected.
    QTest::newRow("both sides, the longer first") << QStringLiteral("…天。【玄】。黃黃黃…") << QStringLiteral("…。【玄】。黃…")
                                                  << 0;
    // The room is 4 pixels less than the hit alone needs. The hit is still given whole, with
    // everything beside it cut away.
    QTest::newRow("no room beside the hit") << QStringLiteral("…天。【地】。玄…") << QStringLiteral("…【地】…") << -4;
    // Without 【】 there is no hit to keep, so the text is given back uncut, even with 20 pixels too
    // few.
    QTest::newRow("no hit") << QStringLiteral("天地玄黃宇宙洪荒") << QStringLiteral("天地玄黃宇宙洪荒") << -20;
}

void SearchPanelTest::cutContextsKeepTheirHit() {
    QFETCH(QString, context);
    QFETCH(QString, shown);
    QFETCH(int, slack);
    // Widths depend on the font, so they are measured with the list's own and no pixel number has
    // to be fixed in the table.
    const QFontMetrics fm(List()->font());
    QCOMPARE(CSortListCtrl::FitContext(context, fm, fm.horizontalAdvance(shown) + slack), shown);
}

// Supplies main() with a QApplication, which widgets need. The moc file is included after it
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(SearchPanelTest)
#include "search_panel_test.moc"
