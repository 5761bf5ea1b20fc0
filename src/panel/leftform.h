// CLeftForm: the left pane. It owns the index of the chosen search target
// (CIndex, opened from the data directory at construction, reopened when
// the target changes), the contents records and model (CContents, read at
// the first update), the reading state (CReadingState), the search range
// and the search state. Its first tab "目録" holds the contents tree; the
// second, "検索", the keyword field, the search options, the statistics line
// and the result list with its pager; the third, "類似", the parallels of a
// passage (CParallelsTab, parallels_tab.h).
//
// The panel includes nothing of the window around it: it shows pages and
// reports messages through its CPanelHost. The reading position and the
// hit state live in ReadingState(); the panel records there what it shows
// (a volume chosen in the tree, a page read from, a result page with its
// hits), and the main window's commands step them there. StateChanged tells
// the host that the search range or the search's rows may have changed.
//
// The search range is set only by the tree selection, the whole-book
// choice and a history entry (never by reading or going to a page); its
// label is the record's plain path (core's RecordPath). An accepted search
// takes one snapshot of its keywords, options and range (LastSearch()):
// rows, contexts, result pages, saving and history use only it, so the
// option controls may change afterwards without changing what is on show.
//
// A search and its rows are the same core calls as `koten-tool search`
// (SearchRows); a result page is the same MakeResultPage as `koten-tool
// page`. Page files go to a private directory made for this run (mode 0700,
// in the user's temporary directory) and removed with the panel:
// windows.html for contents pages, windows1.html / windows2.html in turn
// for result pages.
#pragma once

#include <QHash>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/contents/contents.h"
#include "core/contents/node_counts.h"
#include "core/contents/result_rows.h"
#include "core/search/index.h"
#include "core/search/narrowing_trail.h"
#include "panel/reading_state.h"
#include "panel/search_history.h"
#include "panel/search_snapshot.h"

class QMenu;
class QSettings;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace koten {

class CKeywordEdit;
class CPanelHost;
class CParallelsTab;
class CSortListCtrl;
class CToolTipResourceButton;

class CLeftForm : public QWidget {
    Q_OBJECT
public:
    // dataDir: the directory of the data set (no trailing slash needed);
    // host: shows pages and messages (may be null: nothing is shown, core
    // messages go to the debug output).
    CLeftForm(const QString& dataDir, CPanelHost* host, QWidget* parent = nullptr);
    ~CLeftForm() override;

    // First update: reads the contents records and builds the tree, gives
    // the pager its pictures. Runs once; later calls do nothing.
    void OnInitialUpdate();

    // Writes page p of the volume of record r (its first page when
    // firstPage is 1) to windows.html and shows it. Leaves the reading
    // position as it is (only the page on show changes). Returns false,
    // leaving the viewer as it is, when the record is not a loaded one, the
    // page is not in the corpus store or the file cannot be written.
    bool ShowPage(std::int32_t r, int firstPage, std::int32_t p);
    // Makes page p of the volume of record r the reading position and shows
    // the volume in the tree (marked and scrolled to, MarkReadingVolume)
    // without selecting it: the selection is the search range, which
    // reading never changes. Shows the page first when show is set. Returns
    // false, changing nothing, when r is no record or the page cannot be
    // shown. In leftform_reading.cpp.
    bool ReadFrom(std::int32_t r, std::int32_t p, bool show);
    // Draws the tree item of volume record r (0: none) in bold as the volume
    // being read, apart from the selection; the mark of the volume read
    // before goes. The window calls it whenever the reading volume changes.
    void MarkReadingVolume(std::int32_t r);
    std::int32_t MarkedVolume() const { return m_nMarkedVolume; }

    // Stepping through the results row by row (leftform_stepping.cpp). The
    // row on show is the row of m_SearchNodes whose page is the reading
    // state's result document (-1: none of the rows). Step 1 opens the next
    // row's page at its first hit (row 0 when none is on show), step -1 the
    // previous row's page at its last hit; the list turns to the row's list
    // page and selects it. False, changing nothing, when there is no such
    // row.
    std::int64_t ResultRowOnShow() const;
    bool CanStepResult(int step) const;
    bool StepResult(int step);
    // Opens the row of the last search whose page is doc, as a step forward
    // does (its list page, selected, its page at the first hit). False when
    // no row holds doc.
    bool OpenResultDoc(std::int32_t doc);

    // Tree selection: sets the search range and its label; a childless item
    // also becomes the reading position and shows its first page.
    void OnRangeChanged();
    // Enter on a tree item: a volume becomes the reading position and shows
    // its first page; an item with children opens or closes.
    void OpenTreeItem(QTreeWidgetItem* item);
    // The whole-book choice: the range becomes the whole book (every part).
    void ChooseWholeBook();
    // Searches the last accepted search again, with its own options, over
    // the whole book (the link of the line saying the range left hits out).
    void SearchWholeBook();
    // Takes the program's settings file (the location of settings; the panel
    // keeps its own handle on it): the search history and the last range are
    // kept there. Until then nothing is kept across sessions.
    void UseSettings(const QSettings& settings);

    // The search command: reads the options and the keyword field, checks
    // the query, searches within the range and lists the first 100 rows.
    // A refused query (no keyword, characters the index cannot search, a
    // keyword too long) is explained in a message and changes nothing (the
    // option controls stay as the reader set them). An accepted one says,
    // under the statistics, which characters it ignored and, when the range
    // left hits out, how many pages the whole book has.
    void OnSearch();
    // Narrowing (leftform_narrowing.cpp). OnNarrow: 「結果内検索」 runs the
    // keyword field's query (in the syntax the options choose) only over the
    // pages of the rows on show; a refused query changes nothing. Each
    // accepted step joins the trail, which a new search (OnSearch) starts
    // afresh. StepBack(k) returns to step k (0: the first search) and
    // searches it again with its own snapshot, so its rows come back.
    void OnNarrow();
    bool StepBack(std::size_t step);
    bool StepBack() { return m_Trail.CanStepBack() && StepBack(m_Trail.Depth() - 2); }
    const CNarrowingTrail& Trail() const { return m_Trail; }
    // The last accepted search (valid is false before the first).
    const SearchSnapshot& LastSearch() const { return m_Search; }
    // Writes the selected row's document as a result page, every hit
    // marked, and shows it at its first hit ("#0000"); the reading state
    // takes its hit count.
    void ShowResult();
    // Document doc of the last search as a result page, shown at anchor
    // (its first when out of range); false when it holds no hit or cannot
    // be written. The statistics window's concordance and strip open pages
    // so. In leftform_stats.cpp.
    bool ShowResultAt(std::int32_t doc, std::int32_t anchor);
    // Target radio clicked: the target of the next search (radio id
    // IDC_TARGET_ALL, IDC_TARGET_MAIN or IDC_TARGET_NOTES); that target's
    // index is opened when a search is accepted.
    void SelectTarget(int radioId);
    // The same for a target: sets it and checks its radio.
    void SetTarget(SearchTarget target);
    // Orders every row of the search (all list pages) by a header's column:
    // category, book and volume give book order (document number), then
    // page, hits, context. The first click on a column sorts ascending
    // (hits: most first), the next reverses; the header shows it. A new
    // search lists by page again. Shows the list page holding the selected
    // row, without reopening its page.
    void SortRows(int column);
    // Result-list pages.
    void FillResultPage();
    void UpdatePager();
    void OnPrevResultPage();
    void OnNextResultPage();
    void GoToTypedPage();
    void ArrangeResultList();
    // Places the search tab's controls for the panel's size.
    void LayoutControls();

    // Pages found under each contents node, shown in the tree after a
    // search ("name (1,204)"); nodes without any are dimmed, or hidden while
    // hideEmpty is set. Cleared when the keyword field is emptied.
    // Returns the counts shown, by record slot (empty when none are).
    std::vector<koten::NodeCount> UpdateNodeCounts();
    void SetHideEmptyNodes(bool hide);
    bool NodeCountsShown() const { return m_bCountsShown; }
    // Name of a record's tree item without its count.
    static QString ItemName(const QTreeWidgetItem* item);

    // Writes every row of the last search, with the first hit in context,
    // as TSV or CSV (UTF-8 with a byte-order mark), after a "# " line of
    // provenance; the file appears whole or not at all. False, after a
    // message, when it cannot be written or the reader cancels.
    bool SaveResults(const QString& path, bool csv);
    bool HasResults() const { return m_bSearched; }

    // The search history: the drop-down of the keyword field (also opened
    // by Down), and running one of its entries (options, range, search).
    CSearchHistory& History() { return *m_pHistory; }
    QMenu* ShowHistoryMenu();
    void RunHistoryEntry(const HistoryEntry& entry);
    // Characters of context on each side in the result list's "文脈" column.
    // FillResultPage leaves the column empty (unless known) and has it
    // filled right after, from the event loop; FillContexts fills it at once.
    static constexpr int kContextWidth = 8;
    static constexpr int kContextColumn = 5;
    void FillContexts();

    // The reading position and hit state; the panel owns it.
    CReadingState& ReadingState() { return *m_pState; }
    const CReadingState& ReadingState() const { return *m_pState; }

    // Record accessors for the main window's commands.
    NodeItem Item(std::int32_t r) const { return m_Contents.Item(r); }
    std::int32_t NodeCount() const { return m_Contents.NodeCount(); }
    CContents& Contents() { return m_Contents; }
    CIndex& Index() { return m_Index; }
    QTreeWidget* Tree() const { return m_pTree; }
    QTabWidget* Tabs() const { return m_pTab; }
    QWidget* SearchPage() const { return m_pSearchPage; }
    // The third tab, "類似": parallels of a passage (parallels_tab.h).
    CParallelsTab* ParallelsTab() const { return m_pParallels; }
    // A control of the panel by its id (panel_ids.h), or null.
    QWidget* GetDlgItem(int id) const { return m_mapControls.value(id, nullptr); }
    CKeywordEdit* KeywordEdit() const { return m_pKeyword; }
    CSortListCtrl* ResultList() const { return m_pList; }
    // Tree item of a record index, or null.
    QTreeWidgetItem* ItemOfRecord(std::int32_t r) const;
    const QString& PrivateDir() const { return m_strTempDir; }
    QString DataDir() const { return m_strDataDir; }
    // Where the diagnostic listing of the contents records was written.
    const QString& ListingPath() const { return m_strListingPath; }

    // The option controls: what the next search uses.
    bool m_bOr = false;      // pages holding any keyword, else all of them
    bool m_bVariant = true;  // fold variant characters
    bool m_bAdvanced = false;  // the advanced syntax (詳細検索), kept in the settings
    SearchTarget m_eTarget = SearchTarget::kWhole;
    // The rows of the last search in the order shown across all list pages:
    // list page p shows rows (p-1)*100 ... p*100-1.
    std::vector<SearchNodeTag> m_SearchNodes;
    std::int32_t m_nResultPages = 0;
    std::int32_t m_nResultPage = 0;
    // Search range: a contents record or kWholeBookRange; its label.
    std::uint16_t m_nRange = 1;
    QString m_strRange;
    // Pages the whole book has for the last search when its range left some
    // out, else 0.
    std::int64_t m_nWholeBookPages = 0;

signals:
    // The search range or the search's rows changed.
    void StateChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    class CHostSink;

    void BuildTree();
    void BuildSearchTab();
    void Report(const QString& text);
    void WriteOptionControls();
    void ReadOptionControls();
    // Without a readable variant table folding is off and its check box
    // greyed out; tellReader says why (once, at start).
    void UpdateVariantOption(bool tellReader);
    void ShowRangeLabel();
    // The one place the range is set; remembered in the settings.
    void SetRange(std::int32_t range);
    // Selects the range's tree item (none for the whole book) without the
    // selection's own handling.
    void SelectRangeInTree(std::int32_t range);
    void RestoreRange();
    // The range label's text: the record's plain path, or "全体".
    QString RangeText(std::int32_t range) const;
    void ShowSearchNotes(const QString& ignored);
    // The search command's work: the keyword field's query with the option
    // controls, over the range, within those pages when given. False, after
    // the reader is told why, when the query is refused.
    // withinText: the earlier steps' queries as the snapshot names them.
    bool RunSearch(const std::vector<std::uint32_t>* within, const QString& withinText = QString());
    // The queries of the trail's first steps, " > "-joined.
    QString TrailText(std::size_t steps) const;
    // Narrowing controls (leftform_narrowing.cpp).
    void BuildNarrowingControls(QWidget* page);
    void RestoreAdvancedOption();
    void UpdateTrail();
    // Places the narrowing row at y and the trail under the statistics;
    // returns the height used.
    int PlaceAdvancedRow(int y, int width, int lineH);
    int PlaceTrail(int y, int width, int lineH);
    template <class W>
    W* AddControl(int id, W* widget);
    QString FirstHitInContext(std::int32_t doc, int width);
    // A row's context, composed once per search.
    const QString& ContextOf(std::int32_t doc);
    // Composes the contexts of every row (sorting by them); false when the
    // reader cancels.
    bool ComposeAllContexts();
    void OnRowClicked(QTreeWidgetItem* item);
    // Opens row (of m_SearchNodes) as a step of that sign arrives at it.
    bool OpenRow(std::int64_t row, int step);

    QString m_strDataDir;
    CPanelHost* m_pHost = nullptr;
    std::unique_ptr<CHostSink> m_pSink;
    QTemporaryDir m_TempDir;
    QString m_strTempDir;
    QString m_strListingPath;
    QString m_strPageFile;     // windows.html
    QString m_strResultFile1;  // windows1.html
    QString m_strResultFile2;  // windows2.html
    bool m_bUseFile1 = true;   // the next result page goes to windows1.html
    CIndex m_Index;
    CContents m_Contents;
    std::unique_ptr<CReadingState> m_pState;
    std::vector<QTreeWidgetItem*> m_arrItems;  // by record index
    std::int32_t m_nMarkedVolume = 0;          // tree item drawn as the reading volume
    bool m_bInitialUpdateDone = false;
    bool m_bSearched = false;
    SearchSnapshot m_Search;
    std::vector<SearchNodeTag> m_arrRowsByPage;  // the rows as found (page order)
    QHash<std::int32_t, QString> m_mapContexts;  // context of a row's document, this search
    int m_nSortColumn = 3;                       // the header column the rows are sorted by
    Qt::SortOrder m_eSortOrder = Qt::AscendingOrder;
    SearchTarget m_eIndexTarget = SearchTarget::kWhole;  // the target of the index last opened
    std::uint64_t m_nListGeneration = 0;  // a list page refilled since the contexts were asked for
    bool m_bCountsShown = false;
    std::unique_ptr<QSettings> m_pSettings;
    std::unique_ptr<CSearchHistory> m_pHistory;

    QTabWidget* m_pTab = nullptr;
    QTreeWidget* m_pTree = nullptr;
    QCheckBox* m_pHideEmpty = nullptr;
    QWidget* m_pSearchPage = nullptr;
    CParallelsTab* m_pParallels = nullptr;
    QHash<int, QWidget*> m_mapControls;
    QLabel* m_pPrompt = nullptr;
    CKeywordEdit* m_pKeyword = nullptr;
    QPushButton* m_pSearch = nullptr;
    QWidget* m_pLine = nullptr;
    QCheckBox* m_pVariant = nullptr;
    QCheckBox* m_pAdvanced = nullptr;
    QPushButton* m_pNarrow = nullptr;
    QPushButton* m_pBack = nullptr;
    QLabel* m_pTrailLabel = nullptr;
    CNarrowingTrail m_Trail;
    std::vector<SearchSnapshot> m_arrTrailSearches;  // each step's snapshot, as the trail's steps
    QGroupBox* m_pMethodGroup = nullptr;
    QRadioButton* m_pAnd = nullptr;
    QRadioButton* m_pOr = nullptr;
    QGroupBox* m_pTargetGroup = nullptr;
    QRadioButton* m_pTargetRadios[3] = {};
    QGroupBox* m_pRangeGroup = nullptr;
    QLabel* m_pRangeLabel = nullptr;
    QPushButton* m_pWholeBook = nullptr;
    QLabel* m_pStatistics = nullptr;
    QLabel* m_pIgnored = nullptr;
    QLabel* m_pWholeBookNote = nullptr;
    CSortListCtrl* m_pList = nullptr;
    CToolTipResourceButton* m_pPrev = nullptr;
    CToolTipResourceButton* m_pNext = nullptr;
    QLineEdit* m_pPageBox = nullptr;
    QLabel* m_pPageCount = nullptr;
};

}  // namespace koten
