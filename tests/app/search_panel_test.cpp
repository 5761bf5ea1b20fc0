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
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <memory>
#include <string>

#include "app/app_messages.h"
#include "app/bookview.h"
#include "app/command_ids.h"
#include "app/mainfrm.h"
#include "book_fixture.h"
#include "core/common/utf.h"
#include "core/search/query_check.h"
#include "panel/keyword_edit.h"
#include "panel/leftform.h"
#include "panel/sortlistctrl.h"
#include "panel/tooltipresourcebutton.h"
#include "tools/run_tool.h"

using namespace koten;

namespace {

constexpr int kLoadTimeout = 20000;

// Records: 1 甲 (docs 1-160), 2 甲一, 3 巻一 (docs 1-150, pages 1-150),
// 4 巻二 (docs 151-160, pages 1-10), 5 乙 (docs 161-170), 6 乙一,
// 7 巻三 (docs 161-170, pages 1-10).
// 巻一 page p: 天 once; 地 when p <= 100; 玄 when p <= 101; 黃黃黃 on page 1.
// 巻二: 黄 (a variant of 黃) on its first page; the annotation 宙 on its
// second. 巻三: 宇 on every page. Both cells hold the text, so whichever
// cell a page's parity marks holds the hits.
std::string StoredPage(const std::string& title, const std::string& main, const std::string& notes) {
    const std::string cell =
        main + (notes.empty() ? std::string() : "<font size=-1 color=\"#993366\">" + notes + "</font>");
    return "<html><head><meta charset=\"utf-8\"><title>" + title + "</title></head><body><table><tr><TD>" + cell +
           "</TD><TD>" + cell + "</TD></tr></table></body></html>";
}

bool WriteSearchBook(const std::string& dir, std::string* error) {
    test::TinyDataSet ds;
    ds.headerWord = 3;
    auto add = [&](const std::string& folder, int page, const std::string& main, const std::string& notes) {
        ds.docs.push_back({test::PageName(folder, page), StoredPage(folder + std::to_string(page), main, notes),
                           {main + notes, notes, main}});
    };
    for (int p = 1; p <= 150; ++p) {
        std::string main = "天";
        if (p <= 100) main += "。地";
        if (p <= 101) main += "。玄";
        if (p == 1) main += "。黃黃黃";
        add("v1", p, main, "");
    }
    for (int p = 1; p <= 10; ++p) add("v2", p, p == 1 ? "黄" : "人", p == 2 ? "宙" : "");
    for (int p = 1; p <= 10; ++p) add("v3", p, "宇", "");
    ds.groups = {{0x9EC3, 0x9EC4}};
    ds.records = {test::MakeRecord(u"甲", 1, 1, 160, 1),  test::MakeRecord(u"甲一", 2, 1, 160, 1),
                  test::MakeRecord(u"巻一", 3, 1, 150, 1), test::MakeRecord(u"巻二", 3, 151, 10, 1),
                  test::MakeRecord(u"乙", 1, 161, 10, 1),  test::MakeRecord(u"乙一", 2, 161, 10, 1),
                  test::MakeRecord(u"巻三", 3, 161, 10, 1)};
    return test::WriteTinyDataSet(dir, ds, error);
}

QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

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
    void badPageNumbersPutTheCurrentOneBack_data();
    void badPageNumbersPutTheCurrentOneBack();
    void ideographicSpaceSeparatesKeywords();
    void rangeKeepsOnlyItsDocuments();
    void emptyKeywordIsRefused();
    void refusedQueryKeepsRowsAndMarkedKeywords();
    void variantFoldingAndMethod();
    void targetSwitchKeepsRowsAndMarksWithTheNewTarget();
    void resultPagesAlternateAndOpenAtTheFirstHit();
    void hitCommandsStepThroughEveryAnchor();
    void sortingByPage();
    void arrowButtonFrames();
    void keywordFieldTakesAnyCharacter();
    void windowAgreesWithTheCommandLine();
    void treeCountsFollowTheSearch();
    void contextColumnShowsTheFirstHit();
    void exportWritesEveryRowWithProvenance();
    void exportToAnUnwritablePlaceSaysSo();
    void historyRestoresOptionsAndSearches();

private:
    CLeftForm* Form() const { return m_pFrame->GetLeftForm(); }
    CBookView* View() const { return m_pFrame->GetBookView(); }
    CSortListCtrl* List() const { return Form()->ResultList(); }
    template <class W = QWidget>
    W* Control(int id) const {
        return qobject_cast<W*>(Form()->GetDlgItem(id));
    }
    QString Statistics() const { return Control<QLabel>(IDC_STATISTICS)->text(); }
    bool Enabled(int id) const { return m_pFrame->Action(id)->isEnabled(); }
    void SelectRange(int record) { Form()->Tree()->setCurrentItem(Form()->ItemOfRecord(record)); }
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
    static QString Url(const QString& path, const QString& fragment) {
        QUrl u = QUrl::fromLocalFile(path);
        u.setFragment(fragment);
        return u.toString(QUrl::FullyEncoded);
    }
    bool WaitForLocation(const QString& location) {
        return QTest::qWaitFor([&] { return View()->Location() == location; }, kLoadTimeout);
    }

    std::unique_ptr<test::TempDir> m_pData;
    std::unique_ptr<CMainFrame> m_pFrame;
    test::RecordingSink m_Sink;
};

void SearchPanelTest::initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    SetAppMessages(&m_Sink);
    m_pData = std::make_unique<test::TempDir>();
    std::string error;
    QVERIFY2(WriteSearchBook(m_pData->path(), &error), error.c_str());
    m_pFrame = std::make_unique<CMainFrame>(QString::fromStdString(m_pData->path()));
    m_pFrame->resize(1000, 800);
    m_pFrame->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_pFrame.get()));
    Form()->Tabs()->setCurrentIndex(1);
}

void SearchPanelTest::init() {
    m_Sink.messages.clear();
    // Each test starts from the defaults: AND, folding, whole text, range 甲.
    Control<QRadioButton>(IDC_METHOD_AND)->setChecked(true);
    Control<QCheckBox>(IDC_VARIANT)->setChecked(true);
    QTest::mouseClick(Control<QAbstractButton>(IDC_TARGET_ALL), Qt::LeftButton);
    SelectRange(1);
}

void SearchPanelTest::cleanupTestCase() {
    m_pFrame.reset();
    SetAppMessages(nullptr);
}

void SearchPanelTest::searchListsRowsStatisticsAndPager() {
    QCOMPARE(Form()->Tabs()->tabText(0), QStringLiteral("目録"));
    QCOMPARE(Form()->Tabs()->tabText(1), QStringLiteral("検索"));
    Search(QStringLiteral("天"));
    QCOMPARE(Statistics(), QStringLiteral("全部で 150 頁で、150 箇所でした。"));
    QCOMPARE(Form()->m_nResultPages, 2);
    QCOMPARE(Form()->m_nResultPage, 1);
    QCOMPARE(List()->topLevelItemCount(), 100);
    const QTreeWidgetItem* first = List()->topLevelItem(0);
    QCOMPARE(QStringList({first->text(0), first->text(1), first->text(2), first->text(3)}),
             QStringList({QStringLiteral("甲"), QStringLiteral("甲一"), QStringLiteral("巻一"), QStringLiteral("1")}));
    QCOMPARE(CSortListCtrl::RowData(first), 0);
    QCOMPARE(List()->headerItem()->text(3), QStringLiteral("頁"));

    auto* prev = Control<CToolTipResourceButton>(IDC_RESULT_PREV);
    auto* next = Control<CToolTipResourceButton>(IDC_RESULT_NEXT);
    auto* box = Control<QLineEdit>(IDC_RESULT_PAGE);
    QVERIFY(prev->isVisible() && next->isVisible() && box->isVisible());
    QCOMPARE(Control<QLabel>(IDC_RESULT_PAGES)->text(), QStringLiteral("/2"));
    QCOMPARE(box->text(), QStringLiteral("1"));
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
    QCOMPARE(List()->topLevelItem(99)->text(3), QStringLiteral("100"));

    // The controls lie inside the tab, one below the other, the list taking
    // what is left above the pager.
    const QWidget* page = Form()->SearchPage();
    const QRect list = List()->geometry();
    QVERIFY(page->rect().contains(list));
    QVERIFY(list.top() > Control(IDC_STATISTICS)->geometry().bottom());
    QVERIFY(list.bottom() < prev->geometry().top());
    QVERIFY(prev->geometry().bottom() <= page->height());
    for (int id : {IDC_PROMPT, IDC_VARIANT, IDC_STATISTICS, IDC_METHOD_AND, IDC_TARGET_NOTES}) {
        QWidget* w = Control(id);
        QVERIFY2(w->width() >= w->sizeHint().width() && w->height() >= w->fontMetrics().height(),
                 qPrintable(w->objectName()));
    }
}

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
    QCOMPARE(box->isReadOnly(), pages == 1);
    QCOMPARE(Control(IDC_RESULT_NEXT)->isEnabled(), pages > 1);
    QVERIFY(!Control(IDC_RESULT_PREV)->isEnabled());
    QTest::mouseClick(Control<QAbstractButton>(IDC_RESULT_NEXT), Qt::LeftButton);
    QCOMPARE(Form()->m_nResultPage, pages);
    QCOMPARE(List()->topLevelItemCount(), lastPageRows);
}

void SearchPanelTest::enterSearchesOrTurnsTheListPage() {
    // One list page: Enter anywhere in the panel searches.
    Search(QStringLiteral("宇"));
    Form()->KeywordEdit()->setText(QStringLiteral("地"));
    QTest::keyClick(Form()->KeywordEdit(), Qt::Key_Return);
    QCOMPARE(Form()->m_SearchNodes.size(), std::size_t{100});
    Form()->KeywordEdit()->setText(QStringLiteral("天"));
    QTest::keyClick(List(), Qt::Key_Enter);
    QCOMPARE(Form()->m_SearchNodes.size(), std::size_t{150});
    // Two list pages: Enter turns to the typed page and does not search.
    Form()->KeywordEdit()->setText(QStringLiteral("地"));
    auto* box = Control<QLineEdit>(IDC_RESULT_PAGE);
    box->setText(QStringLiteral("2"));
    QTest::keyClick(Form()->KeywordEdit(), Qt::Key_Return);
    QCOMPARE(Form()->m_nResultPage, 2);
    QCOMPARE(Form()->m_SearchNodes.size(), std::size_t{150});
    QCOMPARE(List()->topLevelItemCount(), 50);
    // Nothing found: no pager, and Enter searches again.
    Search(QStringLiteral("宇"));
    QCOMPARE(Form()->m_nResultPages, 0);
    QVERIFY(!box->isVisible());
    QCOMPARE(Statistics(), QStringLiteral("全部で 0 頁で、0 箇所でした。"));
    Form()->KeywordEdit()->setText(QStringLiteral("玄"));
    QTest::keyClick(Form()->Tree(), Qt::Key_Return);
    QCOMPARE(Form()->m_SearchNodes.size(), std::size_t{101});
}

void SearchPanelTest::badPageNumbersPutTheCurrentOneBack_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("byFocus");
    QTest::newRow("zero") << "0" << false;
    QTest::newRow("beyond the last page") << "3" << false;
    QTest::newRow("no digits") << "" << false;
    QTest::newRow("huge") << "99999999999999999999" << false;
    QTest::newRow("zero, leaving the box") << "0" << true;
}

void SearchPanelTest::badPageNumbersPutTheCurrentOneBack() {
    QFETCH(QString, typed);
    QFETCH(bool, byFocus);
    Search(QStringLiteral("天"));
    QTest::mouseClick(Control<QAbstractButton>(IDC_RESULT_NEXT), Qt::LeftButton);
    auto* box = Control<QLineEdit>(IDC_RESULT_PAGE);
    box->setText(typed);
    if (byFocus) {
        box->setFocus();
        QVERIFY(QTest::qWaitFor([&] { return box->hasFocus(); }, 2000));
        Form()->KeywordEdit()->setFocus();
        QVERIFY(QTest::qWaitFor([&] { return !box->hasFocus(); }, 2000));
    } else {
        QTest::keyClick(box, Qt::Key_Return);
    }
    QCOMPARE(box->text(), QStringLiteral("2"));
    QCOMPARE(Form()->m_nResultPage, 2);
    QCOMPARE(List()->topLevelItemCount(), 50);
    if (!byFocus) QCOMPARE(box->selectedText(), QStringLiteral("2"));
}

void SearchPanelTest::ideographicSpaceSeparatesKeywords() {
    Search(QStringLiteral("天\u3000地"));
    QCOMPARE(Statistics(), QStringLiteral("全部で 100 頁で、200 箇所でした。"));
    QCOMPARE(Form()->m_strKeyWords, QStringLiteral("天\u3000地"));
    Search(QStringLiteral("天 地"));
    QCOMPARE(Statistics(), QStringLiteral("全部で 100 頁で、200 箇所でした。"));
}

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
    QCOMPARE(Statistics(), QStringLiteral("全部で 9 頁で、9 箇所でした。"));
}

void SearchPanelTest::emptyKeywordIsRefused() {
    Search(QStringLiteral("地"));
    const QString before = Statistics();
    Search(QString());
    QCOMPARE(m_Sink.messages, QStringList{QString::fromUtf8(kMsgNoKeyword)});
    QCOMPARE(Statistics(), before);
    QCOMPARE(Form()->m_strKeyWords, QStringLiteral("地"));
    // Spaces alone hold no keyword either.
    Search(QStringLiteral(" \u3000 "));
    QCOMPARE(m_Sink.messages.size(), 2);
    QCOMPARE(m_Sink.messages.last(), QString::fromUtf8(kMsgNoKeyword));
    QCOMPARE(Form()->m_SearchNodes.size(), std::size_t{100});
}

void SearchPanelTest::refusedQueryKeepsRowsAndMarkedKeywords() {
    Search(QStringLiteral("黃"));
    QCOMPARE(Form()->m_SearchNodes.size(), std::size_t{2});  // 黃 and, folded, 黄
    const QString stats = Statistics();
    SelectRow(0);
    const int hitsBefore = Form()->ReadingState().HitCount();
    QCOMPARE(hitsBefore, 3);

    for (const QString& refused : {QStringLiteral("黃a"), QStringLiteral("黃1"), QStringLiteral("黃<b>"),
                                   QString(300, QChar(0x9EC3))}) {
        m_Sink.messages.clear();
        Search(refused);
        QCOMPARE(m_Sink.messages.size(), 1);
        QCOMPARE(m_Sink.messages.first(), QString::fromStdString(CheckQuery(refused.toStdU16String()).Message()));
        QCOMPARE(Statistics(), stats);
        QCOMPARE(List()->topLevelItemCount(), 2);
        QCOMPARE(Form()->m_strKeyWords, QStringLiteral("黃"));
    }
    QVERIFY(m_Sink.messages.first().startsWith(QString::fromUtf8(kMsgKeywordTooLong).left(5)));
    // A row clicked now marks the keywords of the last search.
    SelectRow(1);
    SelectRow(0);
    QCOMPARE(Form()->ReadingState().HitCount(), hitsBefore);
    const QByteArray page = FileBytes(Form()->ReadingState().PagePath());
    QVERIFY(page.contains("<b style='color:red;background:#D9D9D9;'>\xE9\xBB\x83</b>"));
    QVERIFY(!page.contains("<b style='color:red;background:#D9D9D9;'>a"));
}

void SearchPanelTest::variantFoldingAndMethod() {
    Search(QStringLiteral("黃"));
    QCOMPARE(Statistics(), QStringLiteral("全部で 2 頁で、4 箇所でした。"));
    Control<QCheckBox>(IDC_VARIANT)->setChecked(false);
    Search(QStringLiteral("黃"));
    QCOMPARE(Statistics(), QStringLiteral("全部で 1 頁で、3 箇所でした。"));
    QCOMPARE(Form()->m_bVariant, 0);
    // OR: pages holding either keyword.
    Control<QRadioButton>(IDC_METHOD_OR)->setChecked(true);
    Search(QStringLiteral("黄 人"));
    QCOMPARE(Form()->m_nMethod, 1);
    QCOMPARE(Statistics(), QStringLiteral("全部で 10 頁で、10 箇所でした。"));
    Control<QRadioButton>(IDC_METHOD_AND)->setChecked(true);
    Search(QStringLiteral("黄 人"));
    QCOMPARE(Statistics(), QStringLiteral("全部で 0 頁で、0 箇所でした。"));
}

void SearchPanelTest::targetSwitchKeepsRowsAndMarksWithTheNewTarget() {
    Search(QStringLiteral("宙"));  // in an annotation of 巻二 page 2
    QCOMPARE(Statistics(), QStringLiteral("全部で 1 頁で、1 箇所でした。"));
    QTest::mouseClick(Control<QAbstractButton>(IDC_TARGET_MAIN), Qt::LeftButton);
    QCOMPARE(Form()->m_nTarget, 1);
    QCOMPARE(Statistics(), QStringLiteral("全部で 1 頁で、1 箇所でした。"));
    QCOMPARE(List()->topLevelItemCount(), 1);
    SelectRow(0);
    QCOMPARE(Form()->ReadingState().HitCount(), 0);  // main text only: the annotation is not marked
    QTest::mouseClick(Control<QAbstractButton>(IDC_TARGET_NOTES), Qt::LeftButton);
    QCOMPARE(Form()->m_nTarget, 2);
    List()->clearSelection();
    SelectRow(0);
    QCOMPARE(Form()->ReadingState().HitCount(), 1);
    // The next search uses the reopened index: notes hold no 天.
    Search(QStringLiteral("天"));
    QCOMPARE(Statistics(), QStringLiteral("全部で 0 頁で、0 箇所でした。"));
    QTest::mouseClick(Control<QAbstractButton>(IDC_TARGET_MAIN), Qt::LeftButton);
    Search(QStringLiteral("宙"));
    QCOMPARE(Statistics(), QStringLiteral("全部で 0 頁で、0 箇所でした。"));
}

void SearchPanelTest::resultPagesAlternateAndOpenAtTheFirstHit() {
    Search(QStringLiteral("天"));
    QStringList files;
    for (int row : {0, 1, 2}) {
        SelectRow(row);
        files << Form()->ReadingState().PagePath();
        QVERIFY(WaitForLocation(Url(Form()->ReadingState().PagePath(), QStringLiteral("0000"))));
        QCOMPARE(Form()->ReadingState().CurHit(), 0);
        QCOMPARE(Form()->ReadingState().HitCount(), 1);
    }
    QVERIFY(files[0].endsWith(QLatin1String("/windows1.html")) || files[0].endsWith(QLatin1String("/windows2.html")));
    QVERIFY(files[0] != files[1]);
    QCOMPARE(files[2], files[0]);
    QCOMPARE(files[0].section(QLatin1Char('/'), 0, -2), Form()->PrivateDir());
    // Clicking the selected row again writes nothing.
    QFile::remove(Form()->ReadingState().PagePath());
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, List()->visualItemRect(List()->topLevelItem(2)).center());
    QVERIFY(!QFile::exists(Form()->ReadingState().PagePath()));
    // The result page opened is the reading position: its own page.
    QCOMPARE(Form()->ReadingState().CurNode(), 3);  // 天 is in 巻一 alone
    QCOMPARE(Form()->ReadingState().CurPage(), Form()->m_SearchNodes[2].page);
}

void SearchPanelTest::hitCommandsStepThroughEveryAnchor() {
    Search(QStringLiteral("黃"));
    QVERIFY(!Enabled(ID_HIT_NEXT));
    SelectRow(0);
    QCOMPARE(Form()->ReadingState().HitCount(), 3);
    const QString path = Form()->ReadingState().PagePath();
    QVERIFY(FileBytes(path).contains("<a name=\"0002\"></a>"));
    QVERIFY(!FileBytes(path).contains("<a name=\"0003\"></a>"));
    QVERIFY(!Enabled(ID_HIT_PREV));
    QVERIFY(Enabled(ID_HIT_NEXT));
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
        QVERIFY(WaitForLocation(Url(path, QString::fromLatin1(s.fragment))));
        QCOMPARE(Enabled(ID_HIT_PREV), s.prev);
        QCOMPARE(Enabled(ID_HIT_NEXT), s.next);
    }
    // F3 steps too, wherever the focus is in the window.
    Form()->KeywordEdit()->setFocus();
    QTest::keyClick(m_pFrame.get(), Qt::Key_F3);
    QVERIFY(WaitForLocation(Url(path, QStringLiteral("0001"))));
    QTest::keyClick(m_pFrame.get(), Qt::Key_F3, Qt::AltModifier);
    QVERIFY(WaitForLocation(Url(path, QStringLiteral("0000"))));
    // A new search starts again at the first hit of the page on show.
    m_pFrame->Action(ID_HIT_NEXT)->trigger();
    Search(QStringLiteral("黃"));
    QCOMPARE(Form()->ReadingState().CurHit(), 0);
    QCOMPARE(Form()->ReadingState().HitCount(), 3);
}

void SearchPanelTest::sortingByPage() {
    SelectRange(1);
    Control<QRadioButton>(IDC_METHOD_OR)->setChecked(true);
    Control<QCheckBox>(IDC_VARIANT)->setChecked(false);
    Search(QStringLiteral("人 黄"));  // 巻二 pages 1-10
    QCOMPARE(Form()->m_nResultPages, 1);
    // Shuffle the list page, then sort it: ascending both times, the
    // selected row staying selected and its page not rewritten.
    List()->sortItems(0, Qt::DescendingOrder);
    SelectRow(3);
    const QString selectedPage = List()->currentItem()->text(3);
    QSignalSpy shown(&Form()->ReadingState(), &CReadingState::Changed);
    for (int click = 0; click < 2; ++click) {
        List()->header()->sectionClicked(CSortListCtrl::kPageColumn);
        QCOMPARE(PageColumn(), QStringList({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
    }
    QCOMPARE(List()->currentItem()->text(3), selectedPage);
    QCOMPARE(shown.count(), 0);
    // Other headers do nothing.
    List()->sortItems(2, Qt::DescendingOrder);
    const QStringList before = PageColumn();
    List()->header()->sectionClicked(0);
    QCOMPARE(PageColumn(), before);
}

void SearchPanelTest::arrowButtonFrames() {
    CToolTipResourceButton button;
    button.resize(80, 50);
    QVERIFY(button.SetBitmapStrip(IDB_ARROW_NEXT));
    QCOMPARE(button.size(), QSize(32, 32));
    QVERIFY(!button.SetBitmapStrip(12345));
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    QEvent leave(QEvent::Leave);  // the offscreen pointer may start over it
    QApplication::sendEvent(&button, &leave);
    const QImage strip = QImage(QString::fromLatin1(PanelPicturePath(IDB_ARROW_NEXT))).convertToFormat(QImage::Format_RGB32);
    auto shows = [&](int frame) {
        const QImage shot = button.grab().toImage().convertToFormat(QImage::Format_RGB32);
        return shot == strip.copy(frame * 32, 0, 32, 32);
    };
    QVERIFY(shows(CToolTipResourceButton::kNormal));
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&button, &enter);
    QCOMPARE(button.CurrentFrame(), CToolTipResourceButton::kHover);
    QVERIFY(shows(CToolTipResourceButton::kHover));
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
    button.SetToolTipText(QStringLiteral("Next Page"), false);
    QCOMPARE(button.toolTip(), QString());
    button.SetToolTipText(QStringLiteral("Next Page"), true);
    QCOMPARE(button.toolTip(), QStringLiteral("Next Page"));
}

void SearchPanelTest::keywordFieldTakesAnyCharacter() {
    CKeywordEdit* edit = Form()->KeywordEdit();
    // Extension B (U+20000) is one character of two UTF-16 units.
    const QString extB = QString::fromUcs4(U"\U00020000\u3000\u5929");
    edit->clear();
    edit->insert(extB);
    QCOMPARE(edit->text(), extB);
    QCOMPARE(edit->SearchText(), QString::fromUcs4(U"\U00020000 \u5929"));
    QVERIFY(edit->testAttribute(Qt::WA_InputMethodEnabled));
    QCOMPARE(edit->font().pixelSize(), 14);
}

void SearchPanelTest::windowAgreesWithTheCommandLine() {
    test::TempDir scratch;
    const std::string data = "--data '" + m_pData->path() + "' ";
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
        std::string flags = std::string(c.useOr ? "--or " : "") + (c.fold ? "" : "--no-variants ");
        const test::ToolRun cli =
            test::RunTool(scratch, "search " + data + flags + "--range " + std::to_string(c.range) + " '" + c.query + "'");
        QCOMPARE(cli.status, 0);
        std::string window;
        for (const SearchNodeTag& r : Form()->m_SearchNodes)
            window += Utf16ToUtf8(r.category) + '\t' + Utf16ToUtf8(r.book) + '\t' + Utf16ToUtf8(r.volume) + '\t' +
                      std::to_string(r.page) + '\t' + std::to_string(r.docIndex) + '\t' + std::to_string(r.hits) + '\n';
        window += Statistics().toStdString() + '\n';
        QCOMPARE(QString::fromStdString(window), QString::fromStdString(cli.out));
        // The page of the first row, byte for byte.
        if (List()->topLevelItemCount() == 0) continue;
        List()->clearSelection();
        SelectRow(0);
        const std::string doc = std::to_string(CSortListCtrl::RowData(List()->topLevelItem(0)));
        const test::ToolRun page = test::RunTool(
            scratch, "page " + data + (c.fold ? "" : "--no-variants ") + "--doc " + doc + " '" + c.query + "'");
        QCOMPARE(page.status, 0);
        QVERIFY(!page.out.empty());
        QCOMPARE(FileBytes(Form()->ReadingState().PagePath()), QByteArray::fromStdString(page.out));
    }
}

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
    for (int r : {1, 2, 3, 4}) QVERIFY(Form()->ItemOfRecord(r)->isHidden());
    for (int r : {5, 6, 7}) QVERIFY(!Form()->ItemOfRecord(r)->isHidden());
    hide->setChecked(false);
    QVERIFY(!Form()->ItemOfRecord(1)->isHidden());
    // Clearing the query removes the counts.
    Form()->KeywordEdit()->clear();
    QCOMPARE(text(1), QStringLiteral("甲"));
    QVERIFY(!hide->isEnabled());
    hide->setChecked(false);
}

void SearchPanelTest::contextColumnShowsTheFirstHit() {
    Search(QStringLiteral("玄"));
    QCOMPARE(List()->headerItem()->text(4), QStringLiteral("文脈"));
    // 巻一 page 1: 天。地。玄。黃黃黃
    QTRY_COMPARE(List()->topLevelItem(0)->text(4), QStringLiteral("…天。地。【玄】。黃黃黃…"));
    Search(QStringLiteral("黃"));
    QTRY_COMPARE(List()->topLevelItem(0)->text(4), QStringLiteral("…天。地。玄。【黃】黃黃…"));
    QCOMPARE(List()->topLevelItem(1)->text(4), QStringLiteral("…【黄】…"));
    // Turning the list page fills the new rows too.
    Search(QStringLiteral("玄"));
    QTest::mouseClick(Control<QAbstractButton>(IDC_RESULT_NEXT), Qt::LeftButton);
    QTRY_COMPARE(List()->topLevelItem(0)->text(4), QStringLiteral("…天。【玄】…"));  // page 101: no 地
}

void SearchPanelTest::exportWritesEveryRowWithProvenance() {
    test::TempDir out;
    Search(QStringLiteral("天"));
    QVERIFY(m_pFrame->Action(ID_SAVE_RESULTS)->isEnabled());
    const QString path = QString::fromStdString(out.File("rows.csv"));
    QVERIFY(Form()->SaveResults(path, true));
    const QByteArray bytes = FileBytes(path);
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF# query=\xE5\xA4\xA9,method=and,variants=folded,target=whole,range=1: "));
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2 + 150);  // provenance, column names, every row (not only the 100 on show)
    QVERIFY(lines[0].contains(QStringLiteral("rows=150,hits=150")));
    QCOMPARE(lines[1], QStringLiteral("category,book,volume,page,doc,hits,left,hit,right"));
    for (int i = 0; i < 150; ++i) {
        const SearchNodeTag& row = Form()->m_SearchNodes[static_cast<std::size_t>(i)];
        const QStringList f = lines[2 + i].split(QLatin1Char(','));
        QCOMPARE(f.size(), 9);
        QCOMPARE(f[3].toInt(), row.page);
        QCOMPARE(f[4].toInt(), row.docIndex);
        QCOMPARE(f[7], QStringLiteral("天"));
    }
    // TSV: the same rows, tab-separated.
    const QString tsv = QString::fromStdString(out.File("rows.tsv"));
    QVERIFY(Form()->SaveResults(tsv, false));
    QCOMPARE(QString::fromUtf8(FileBytes(tsv).mid(3)).count(QLatin1Char('\n')), 152);
}

void SearchPanelTest::exportToAnUnwritablePlaceSaysSo() {
    Search(QStringLiteral("天"));
    test::TempDir out;
    const QString path = QString::fromStdString(out.path()) + QStringLiteral("/missing-folder/rows.tsv");
    QVERIFY(!Form()->SaveResults(path, false));
    QCOMPARE(m_Sink.messages.size(), 1);
    QVERIFY(m_Sink.messages.first().startsWith(QStringLiteral("検索結果を保存できませんでした：") + path));
    QVERIFY(!QFile::exists(path));
    QVERIFY(QDir(QString::fromStdString(out.path())).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

void SearchPanelTest::historyRestoresOptionsAndSearches() {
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
    menu->actions()[1]->trigger();
    menu->close();
    QCOMPARE(Form()->KeywordEdit()->text(), QStringLiteral("黃"));
    QCOMPARE(Form()->m_bVariant, 0);
    QCOMPARE(Form()->m_nMethod, 0);
    QCOMPARE(Form()->m_nRange, 1);
    QVERIFY(!Control<QCheckBox>(IDC_VARIANT)->isChecked());
    QCOMPARE(Statistics(), QStringLiteral("全部で 1 頁で、3 箇所でした。"));
    QCOMPARE(Form()->History().Entries().first().query, QStringLiteral("黃"));
    // Kept across sessions, at most 50.
    CSearchHistory again(new QSettings(Form()));
    QCOMPARE(again.Entries().size(), 2);
    for (int i = 0; i < 60; ++i) Form()->History().Add({QStringLiteral("天%1").arg(i), 0, 1, 0, 1});
    QCOMPARE(Form()->History().Entries().size(), CSearchHistory::kMaxEntries);
}

QTEST_MAIN(SearchPanelTest)
#include "search_panel_test.moc"
