// The search tab: the keyword field and options, the search command, the
// statistics line, the result list with its pager, and result pages.
#include <QButtonGroup>
#include <QCheckBox>
#include <QFile>
#include <QTimer>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressDialog>
#include <QSaveFile>
#include <QStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QLocale>
#include <QSignalBlocker>
#include <QSettings>

#include <algorithm>

#include "core/common/utf.h"
#include "core/contents/result_table.h"
#include "core/common/messages.h"
#include "core/common/paths.h"
#include "core/contents/search_rows.h"
#include "core/search/advanced_query.h"
#include "core/search/kwic.h"
#include "core/search/query_check.h"
#include "core/search/search_target.h"
#include "panel/keyword_edit.h"
#include "panel/leftform.h"
#include "panel/panel_host.h"
#include "panel/core_text.h"
#include "panel/panel_ids.h"
#include "panel/sortlistctrl.h"
#include "panel/tooltipresourcebutton.h"

namespace koten {

namespace {

// QT_TRANSLATE_NOOP leaves the text as it is and only marks it for translation; the lookup happens
// at run time through tr(), so the context named here has to stay the class's own.
constexpr const char* kPrompt = QT_TRANSLATE_NOOP("koten::CLeftForm", "キーワードを入力して下さい。");
constexpr const char* kStatisticsStart = QT_TRANSLATE_NOOP("koten::CLeftForm", "検索集計：");
constexpr const char* kPrevPage = QT_TRANSLATE_NOOP("koten::CLeftForm", "Previous Page");
constexpr const char* kNextPage = QT_TRANSLATE_NOOP("koten::CLeftForm", "Next Page");

// The target radios in order, with the target each one chooses.
constexpr int kTargetRadioIds[3] = {IDC_TARGET_ALL, IDC_TARGET_MAIN, IDC_TARGET_NOTES};
// Parallel to kTargetRadioIds and kTargetTexts: index i means the same radio in the three tables,
// so a change of order has to be made in all of them together.
constexpr SearchTarget kTargetOfRadio[3] = {SearchTarget::kWhole, SearchTarget::kMain, SearchTarget::kNotes};
constexpr const char* kTargetTexts[3] = {QT_TRANSLATE_NOOP("koten::CLeftForm", "全文"),
                                         QT_TRANSLATE_NOOP("koten::CLeftForm", "正文"),
                                         QT_TRANSLATE_NOOP("koten::CLeftForm", "注釈")};

// The inverse of kTargetOfRadio, found by linear search: kMain stands second and gives 1. The
// result indexes m_pTargetRadios and kTargetTexts.
int RadioOfTarget(SearchTarget t) {
    return static_cast<int>(std::find(std::begin(kTargetOfRadio), std::end(kTargetOfRadio), t) -
                            std::begin(kTargetOfRadio));
}

// Where the tab's content starts in panel coordinates: the controls are
// placed in the panel's coordinates (tab header included) and moved onto
// the search page, which begins below the tab header.
constexpr int kOriginX = 3;
constexpr int kOriginY = 24;

QString Utf16(const std::u16string& s) { return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size())); }

// Leading decimal digits of the page box; none gives 0, a huge number stays
// huge (and out of range) instead of wrapping.
std::int64_t LeadingDigits(const QString& text) {
    // 64 bits, so that GoToTypedPage can compare the number with the page count before narrowing
    // it.
    std::int64_t n = 0;
    for (QChar c : text) {
        if (c.unicode() < u'0' || c.unicode() > u'9') break;
        // Digits are taken in only while n is below 2^40, so n ends below about 1.1e13 and cannot
        // overflow. Further digits are read but leave n alone: "12" gives 12, a row of thirty
        // nines a number far beyond the page count.
        if (n < (std::int64_t{1} << 40)) n = n * 10 + (c.unicode() - u'0');
    }
    return n;
}

}  // namespace

// Names the widget after its id, enters it in m_mapControls and hands it back with its own type,
// so creation and assignment to a member fit on one line. Ownership stays with the parent given to
// the widget's constructor.
template <class W>
W* CLeftForm::AddControl(int id, W* widget) {
    widget->setObjectName(QStringLiteral("idc%1").arg(id));
    m_mapControls.insert(id, widget);
    return widget;
}

// Creates the controls without placing them; LayoutControls gives them their geometry. The option
// controls are filled from the members before the signals are connected.
void CLeftForm::BuildSearchTab() {
    QWidget* page = m_pSearchPage;
    // The dialog's face is a Japanese gothic; Noto Sans CJK is the one set-up
    // installs. Heights below grow with it, so nothing is clipped.
    QFont font = page->font();
    font.setFamilies({QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Noto Sans CJK SC"), font.family()});
    font.setPixelSize(12);
    page->setFont(font);

    // Frames first, so that the controls they frame lie above them.
    m_pMethodGroup = AddControl(IDC_METHOD_GROUP, new QGroupBox(tr("検索方法："), page));
    m_pTargetGroup = AddControl(IDC_TARGET_GROUP, new QGroupBox(tr("検索対象："), page));
    m_pRangeGroup = AddControl(IDC_RANGE_GROUP, new QGroupBox(tr("検索範囲："), page));

    m_pPrompt = AddControl(IDC_PROMPT, new QLabel(tr(kPrompt), page));
    m_pKeyword = AddControl(IDC_KEYWORD_INPUT, new CKeywordEdit(page));
    m_pKeyword->setAccessibleName(tr(kPrompt));
    m_pPrompt->setBuddy(m_pKeyword);
    m_pSearch = AddControl(IDC_SEARCH, new QPushButton(tr("検索"), page));
    // Inside a dialog, Qt would otherwise let this button answer the Enter key as an automatic
    // default.
    m_pSearch->setAutoDefault(false);
    auto* line = new QFrame(page);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    m_pLine = AddControl(IDC_INPUT_LINE, line);
    m_pVariant = AddControl(IDC_VARIANT, new QCheckBox(tr("簡繁・中日等の異体字の関連"), page));
    BuildNarrowingControls(page);

    m_pAnd = AddControl(IDC_METHOD_AND, new QRadioButton(QStringLiteral("and"), page));
    m_pOr = AddControl(IDC_METHOD_OR, new QRadioButton(QStringLiteral("or"), page));
    // The radios share one parent, and Qt makes sibling radios exclusive among themselves. Without
    // a group for the method and another for the target, choosing "or" would clear the chosen
    // target.
    auto* methodButtons = new QButtonGroup(this);
    methodButtons->addButton(m_pAnd, 0);
    methodButtons->addButton(m_pOr, 1);

    auto* targetButtons = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        m_pTargetRadios[i] = AddControl(kTargetRadioIds[i], new QRadioButton(tr(kTargetTexts[i]), page));
        targetButtons->addButton(m_pTargetRadios[i], i);
    }

    m_pRangeLabel = AddControl(IDC_RANGE_LABEL, new QLabel(page));
    QPalette red = m_pRangeLabel->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    m_pRangeLabel->setPalette(red);
    m_pWholeBook = AddControl(IDC_RANGE_WHOLE, new QPushButton(tr("全体"), page));
    m_pWholeBook->setAutoDefault(false);
    m_pWholeBook->setToolTip(tr("本全体を検索範囲にします"));
    m_pStatistics = AddControl(IDC_STATISTICS, new QLabel(tr(kStatisticsStart), page));
    // Notes under the statistics, shown only when they have something to say.
    m_pIgnored = AddControl(IDC_IGNORED_NOTE, new QLabel(page));
    m_pIgnored->setWordWrap(true);
    m_pIgnored->hide();
    m_pWholeBookNote = AddControl(IDC_WHOLE_BOOK_NOTE, new QLabel(page));
    // Rich text is needed for the link that ShowSearchNotes writes; that method escapes the words
    // around it.
    m_pWholeBookNote->setTextFormat(Qt::RichText);
    m_pWholeBookNote->setWordWrap(true);
    m_pWholeBookNote->hide();

    m_pList = AddControl(IDC_RESULT_LIST, new CSortListCtrl(page));
    m_pList->setHeaderLabels({tr("類別"), tr("書名"), tr("巻"), tr("頁"), tr("数"), tr("文脈")});
    m_pList->ShowSortIndicator(m_nSortColumn, m_eSortOrder);

    m_pPrev = AddControl(IDC_RESULT_PREV, new CToolTipResourceButton(page));
    m_pNext = AddControl(IDC_RESULT_NEXT, new CToolTipResourceButton(page));
    m_pPrev->setAccessibleName(tr(kPrevPage));
    m_pNext->setAccessibleName(tr(kNextPage));
    m_pPageBox = AddControl(IDC_RESULT_PAGE, new QLineEdit(page));
    m_pPageBox->setAlignment(Qt::AlignCenter);
    // The pattern also lets the box be empty; GoToTypedPage treats an empty box as 0 and puts the
    // current number back.
    m_pPageBox->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_pPageBox));
    m_pPageCount = AddControl(IDC_RESULT_PAGES, new QLabel(page));
    // No rows yet: no pager.
    for (QWidget* w : {static_cast<QWidget*>(m_pPrev), static_cast<QWidget*>(m_pNext),
                       static_cast<QWidget*>(m_pPageBox), static_cast<QWidget*>(m_pPageCount)})
        w->hide();

    WriteOptionControls();

    connect(m_pSearch, &QPushButton::clicked, this, &CLeftForm::OnSearch);
    // Spaces alone count as no query. The flag is cleared before UpdateNodeCounts, and the early
    // return saves a tree update on each keystroke while no counts are on show.
    connect(m_pKeyword, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!text.trimmed().isEmpty() || !m_bCountsShown) return;
        m_bCountsShown = false;  // no query, no counts
        UpdateNodeCounts();
    });
    QAction* history = m_pKeyword->addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    history->setObjectName(QStringLiteral("historyAction"));
    history->setToolTip(tr("検索履歴"));
    connect(history, &QAction::triggered, this, &CLeftForm::ShowHistoryMenu);
    m_pKeyword->installEventFilter(this);
    connect(m_pPrev, &QAbstractButton::clicked, this, &CLeftForm::OnPrevResultPage);
    connect(m_pNext, &QAbstractButton::clicked, this, &CLeftForm::OnNextResultPage);
    // A click on a new row raises both signals, first the selection change, which writes the page,
    // then the click, for which OnRowClicked finds the page already on show.
    connect(m_pList, &QTreeWidget::itemSelectionChanged, this, &CLeftForm::ShowResult);
    connect(m_pList, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { OnRowClicked(item); });
    connect(m_pList, &CSortListCtrl::SortRequested, this, &CLeftForm::SortRows);
    connect(m_pWholeBook, &QPushButton::clicked, this, &CLeftForm::ChooseWholeBook);
    connect(m_pWholeBookNote, &QLabel::linkActivated, this, &CLeftForm::SearchWholeBook);
    // clicked comes from the reader's action and not from setChecked, so WriteOptionControls and
    // SetTarget can check a radio without coming back here.
    for (int i = 0; i < 3; ++i)
        connect(m_pTargetRadios[i], &QRadioButton::clicked, this, [this, i] { SelectTarget(kTargetRadioIds[i]); });
    // The pager's pictures are given at the first update, with the tree;
    // until then the buttons have the frame size of the strips.
    m_pPrev->SetBitmapStrip(IDB_ARROW_PREV);
    m_pNext->SetBitmapStrip(IDB_ARROW_NEXT);
    m_pPrev->SetToolTipText(tr(kPrevPage), true);
    m_pNext->SetToolTipText(tr(kNextPage), true);
    page->installEventFilter(this);
}

void CLeftForm::ShowRangeLabel() {
    // A long path is cut in the middle; the whole path is the tooltip.
    const int room = std::max(20, m_pRangeLabel->width());
    // Elision needs the label's final width, so LayoutControls calls this after placing the label.
    // The minimum of 20 pixels keeps the width usable while the label has next to none. m_strRange
    // itself stays uncut.
    m_pRangeLabel->setText(m_pRangeLabel->fontMetrics().elidedText(m_strRange, Qt::ElideMiddle, room));
    m_pRangeLabel->setToolTip(m_strRange);
}

// Copies the method, variant and advanced controls into the members. The target is not read here,
// as SetTarget keeps m_eTarget and its radio in step.
void CLeftForm::ReadOptionControls() {
    m_bOr = m_pOr->isChecked();
    m_bVariant = m_pVariant->isChecked();
    m_bAdvanced = m_pAdvanced->isChecked();
}

// The opposite direction of ReadOptionControls, with the target added. Code that sets the members
// itself must call this before a search, since RunSearch reads the controls again and would
// overwrite them.
void CLeftForm::WriteOptionControls() {
    (m_bOr ? m_pOr : m_pAnd)->setChecked(true);
    m_pVariant->setChecked(m_bVariant);
    m_pAdvanced->setChecked(m_bAdvanced);
    m_pTargetRadios[RadioOfTarget(m_eTarget)]->setChecked(true);
}

// Ties the variant option to the variant table of the open index. Without a table the option is
// switched off and greyed; when a table is there the box becomes usable again but is not checked
// anew.
void CLeftForm::UpdateVariantOption(bool tellReader) {
    const bool loaded = m_Index.Variants().IsLoaded();
    if (!loaded) {
        m_bVariant = false;
        m_pVariant->setChecked(false);
    }
    m_pVariant->setEnabled(loaded);
    if (!loaded && tellReader)
        Report(QString::fromStdString(
            VariantTableMissingMessage(JoinPath(m_strDataDir.toStdString(), kVariantTableFile))));
}

void CLeftForm::OnSearch() {
    // A refused query returns here, so the trail of the last accepted search stays in place.
    if (!RunSearch(nullptr)) return;
    // A search of its own starts the narrowing trail afresh.
    std::vector<std::uint32_t> pages;
    // RunSearch has just filled the rows in the order found, so the trail's first step gets its
    // pages in that order, whatever column the previous list was sorted by.
    for (const SearchNodeTag& row : m_SearchNodes) pages.push_back(static_cast<std::uint32_t>(row.docIndex));
    m_Trail.Start({m_Search.typed.toStdU16String(), m_Search.advanced, std::move(pages)});
    // Kept beside m_Trail: one search snapshot for the one step it now has. It must be taken after
    // RunSearch, which fills m_Search.
    m_arrTrailSearches.assign(1, m_Search);
    UpdateTrail();
}

// Runs the query in the field with the options now set. A null within searches the whole chosen
// range; otherwise the hits are limited to the pages listed, and withinText names the steps that
// led there. Returns false when the query is refused, and true when it ran, even if it found
// nothing.
bool CLeftForm::RunSearch(const std::vector<std::uint32_t>* within, const QString& withinText) {
    // This comes before the checks, so a refused query resets the current hit too; the refusing
    // returns below emit StateChanged as well.
    m_pState->SetCurHit(0);
    ReadOptionControls();
    // Two forms of the query are kept: the raw text goes into the snapshot, the history and saved
    // tables, while SearchText() gives the form that is checked and searched.
    const QString typed = m_pKeyword->text();
    std::u16string query = m_pKeyword->SearchText().toStdU16String();
    // A refused query leaves the snapshot, the rows, the statistics and the
    // option controls as they were; the reader is told why (ASCII keywords
    // would mark bytes inside the page's tags).
    if (query.empty()) {
        Report(CoreText(kMsgNoKeyword));
        emit StateChanged();
        return false;
    }
    // The advanced syntax has checks of its own; marks and contexts follow
    // its positive keywords.
    AdvancedQuery advanced;
    // An empty message means the query is accepted. Parsing also fills advanced; for a plain query
    // it stays as constructed, so the loop over its exclusions below adds nothing.
    const std::string refusal =
        m_bAdvanced ? ParseAdvancedQuery(query, advanced).message : CheckQuery(query).Message();
    if (!refusal.empty()) {
        Report(CoreText(refusal));
        emit StateChanged();
        return false;
    }
    const std::u16string marked = m_bAdvanced ? MarkedKeywords(advanced) : query;
    // Each target has its own index; the one of the chosen target is opened
    // now, so the rows on show keep theirs until a search replaces them.
    if (m_eIndexTarget != m_eTarget) {
        m_Index.Close();
        m_Index.Open(m_strDataDir.toStdString(), "Index", m_eTarget);
        m_eIndexTarget = m_eTarget;  // a failure is reported once, not again by each search
        // The newly opened index may come without a variant table, which switches the option off.
        // The options are therefore settled again before the search uses them, this time without a
        // message about the table.
        UpdateVariantOption(false);
        ReadOptionControls();
    }
    std::u16string searched = marked;  // the keywords whose ignored characters are told
    // Excluded keywords can hold ignored characters too, so they are joined on with a space:
    // marked text "A" with the exclusion "B" is examined as "A B".
    for (const std::u16string& k : advanced.exclusions) searched += u' ' + k;
    const IgnoredCharacters ignored = FindIgnoredCharacters(searched);

    m_pList->clear();
    std::vector<std::uint32_t> docs;
    std::vector<std::uint32_t> hits;
    const bool wholeBook = m_nRange == kWholeBookRange;
    // The scope holds the caller's page list by pointer, so the list has to live until the search
    // call below returns.
    const SearchScope scope{m_bAdvanced, within};
    const std::int64_t total =
        wholeBook ? SearchRowsInBook(m_Index, m_Contents.Root(), query, m_bOr, m_bVariant, docs, hits,
                                     m_SearchNodes, scope)
                  : SearchRows(m_Index, CContents::FindRangeNode(m_Contents.Root(), m_Contents.Item(m_nRange)), query,
                               m_bOr, m_bVariant, docs, hits, m_SearchNodes, scope);
    // From here on m_Search is the record of what the rows came from. Result pages, contexts and
    // saved tables read their options from it and not from the controls, so changing a control
    // afterwards does not alter the rows on show.
    m_Search.valid = true;
    ++m_Search.serial;
    m_Search.typed = typed;
    m_Search.keywords = Utf16(WithIdeographicSeparators(marked));  // separators U+3000, as result pages mark them
    m_Search.advanced = m_bAdvanced;
    m_Search.marks = MarksOfSearch(query, m_bAdvanced);
    m_Search.within = within ? withinText : QString();  // a narrowing names its earlier steps
    // The snapshot gets a copy of its own, as it outlives the caller's list. Copies of m_Search,
    // such as those in the trail, share it through the pointer.
    m_Search.withinPages = within ? std::make_shared<const std::vector<std::uint32_t>>(*within) : nullptr;
    m_Search.useOr = m_bOr;
    m_Search.foldVariants = m_bVariant;
    m_Search.target = m_eTarget;
    m_Search.range = m_nRange;
    m_Search.totalHits = total;
    m_bSearched = true;
    // The rows in the order found, kept apart from the list's order; SortRows starts from this
    // copy each time.
    m_arrRowsByPage = m_SearchNodes;
    // The contexts are keyed by page alone, but their marks and options belong to one search.
    // Entries left over would show the previous keywords.
    m_mapContexts.clear();
    m_nSortColumn = CSortListCtrl::kPageColumn;
    m_eSortOrder = Qt::AscendingOrder;
    m_pList->ShowSortIndicator(m_nSortColumn, m_eSortOrder);
    // Set before UpdateNodeCounts, as in the handler that clears the counts when the query field
    // is emptied.
    m_bCountsShown = true;
    const std::vector<koten::NodeCount> counts = UpdateNodeCounts();
    // The pages the whole book has, told when the range left some out: the
    // parts' counts the tree shows, not a second listing of every page.
    m_nWholeBookPages = 0;
    // Sums the counts of the root's direct children. With 12 rows in the range and parts of 30 and
    // 45 pages the sum is 75 and the note appears; with a sum of 12 nothing was left out and the
    // figure stays 0.
    if (!wholeBook) {
        std::int64_t pages = 0;
        for (const auto& part : m_Contents.Root()->children)
            if (part->record >= 0 && static_cast<std::size_t>(part->record) < counts.size())
                pages += counts[static_cast<std::size_t>(part->record)].pages;
        if (pages > static_cast<std::int64_t>(m_SearchNodes.size())) m_nWholeBookPages = pages;
    }
    // A narrowing is left out of the history: an entry has no place for the list of pages it was
    // limited to, so it could not be run again as it was.
    if (!within) m_pHistory->Add({m_Search.typed, m_Search.useOr, m_Search.foldVariants, m_Search.target, m_Search.range});
    m_nResultPages = ResultPageCount(m_SearchNodes.size());
    m_pStatistics->setText(CoreText(StatisticsLine(m_SearchNodes.size(), total)));
    ShowSearchNotes(ignored.empty() ? QString() : CoreText(ignored.Message()));
    // With rows, the pager is made visible and the first page filled in. Without rows, page number
    // 0 makes the previous and next commands do nothing, and the pager is hidden.
    if (m_nResultPages > 0) {
        m_nResultPage = 1;
        ArrangeResultList();
        FillResultPage();
    } else {
        m_nResultPage = 0;
        ArrangeResultList();
    }
    // Rows from damaged posting lists are shown, but the reader learns,
    // once per search, that hits may be missing.
    if (m_Index.MetDamage()) Report(QString::fromStdString(DamagedIndexMessage(m_Index.PostingPath())));
    emit StateChanged();
    return true;
}

void CLeftForm::ShowSearchNotes(const QString& ignored) {
    m_pIgnored->setText(ignored);
    m_pIgnored->setToolTip(ignored);
    m_pIgnored->setVisible(!ignored.isEmpty());
    if (m_nWholeBookPages > 0) {
        const QLocale numbers(QLocale::English);  // 5,707
        const QString line = tr("全体では %1 頁にあります。").arg(numbers.toString(static_cast<qlonglong>(m_nWholeBookPages)));
        // The label shows rich text, so both parts are escaped. The link's target only has to be
        // present: activating it starts SearchWholeBook, which takes no argument from it.
        m_pWholeBookNote->setText(QStringLiteral("%1 <a href=\"whole\">%2</a>")
                                      .arg(line.toHtmlEscaped(), tr("全体で検索").toHtmlEscaped()));
    } else {
        m_pWholeBookNote->clear();
    }
    // Visibility is settled before the layout, because LayoutControls skips hidden notes and gives
    // their room to the result list.
    m_pWholeBookNote->setVisible(m_nWholeBookPages > 0);
    LayoutControls();
}

// Writes the rows of m_nResultPage into the list and brings the pager up to date. Callers set the
// page number first; a number out of range leaves the list as it is.
void CLeftForm::FillResultPage() {
    if (m_nResultPage < 1 || m_nResultPage > m_nResultPages) return;
    m_pList->setUpdatesEnabled(false);
    m_pList->clear();
    UpdatePager();
    // Pages count from 1 and rows from 0, so page 3 begins at row 2 * kRowsPerResultPage. The last
    // page may be shorter, hence the second bound in the loop.
    const std::size_t first = static_cast<std::size_t>(m_nResultPage - 1) * kRowsPerResultPage;
    for (std::size_t k = first; k < m_SearchNodes.size() && k < first + kRowsPerResultPage; ++k) {
        const SearchNodeTag& row = m_SearchNodes[k];
        // A context composed earlier is shown at once, so paging back or sorting again does not
        // blank the column. The row's docIndex travels with the item and is read back through
        // RowData.
        const auto known = m_mapContexts.constFind(row.docIndex);
        m_pList->AddRow({Utf16(row.category), Utf16(row.book), Utf16(row.volume), QString::number(row.page),
                         QString::number(row.hits), known == m_mapContexts.constEnd() ? QString() : *known},
                        row.docIndex);
    }
    m_pList->FitColumns();
    m_pList->setUpdatesEnabled(true);
    // The "文脈" column composes each row's page: the rows show first, their
    // contexts follow as soon as the window has drawn them.
    const std::uint64_t generation = ++m_nListGeneration;
    // Each fill takes a new generation number. When the reader turns two pages before the event
    // loop runs, the first timer finds an older number and does nothing, so contexts are composed
    // for the last page alone. Passing this as context object drops the call if the form is
    // destroyed.
    QTimer::singleShot(0, this, [this, generation] {
        if (generation == m_nListGeneration) FillContexts();
    });
}

void CLeftForm::FillContexts() {
    m_pList->setUpdatesEnabled(false);
    for (int i = 0; i < m_pList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_pList->topLevelItem(i);
        // Cells filled from the cache are passed over. A page without a hit has an empty context
        // and comes through here again, but ContextOf then answers from the cache.
        if (!item->text(kContextColumn).isEmpty()) continue;
        CSortListCtrl::SetCellText(item, kContextColumn, ContextOf(CSortListCtrl::RowData(item)));
    }
    m_pList->FitColumns();
    m_pList->setUpdatesEnabled(true);
}

// Composes a page's context on first request and keeps it until the next search. The reference
// points into the cache, so use or copy it before another context is inserted.
const QString& CLeftForm::ContextOf(std::int32_t doc) {
    auto at = m_mapContexts.find(doc);
    if (at == m_mapContexts.end()) at = m_mapContexts.insert(doc, FirstHitInContext(doc, kContextWidth));
    return *at;
}

// Fills the context cache for every row, on all result pages. Returns false when cancelled; what
// was composed until then stays cached, so a second attempt passes over it quickly.
bool CLeftForm::ComposeAllContexts() {
    // Each context composes its row's page: a long search takes a while, so
    // it shows its progress and can be cancelled.
    QProgressDialog progress(tr("文脈を作っています…"), tr("キャンセル"), 0, static_cast<int>(m_SearchNodes.size()),
                             this);
    // For a modal progress dialog, setValue also processes pending events. That is how the cancel
    // button is noticed inside this loop, while modality keeps the reader from starting another
    // search in the window meanwhile.
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    for (std::size_t k = 0; k < m_SearchNodes.size(); ++k) {
        // Progress and cancelling are handled at rows 0, 64, 128 and so on, to spare the cost of
        // event processing at each row.
        if (k % 64 == 0) {
            progress.setValue(static_cast<int>(k));
            if (progress.wasCanceled()) return false;
        }
        ContextOf(m_SearchNodes[k].docIndex);
    }
    progress.setValue(static_cast<int>(m_SearchNodes.size()));
    return true;
}

// Sorts all rows found, not just the page on show, then goes to the list page that holds the
// selected row.
void CLeftForm::SortRows(int column) {
    if (column < 0 || column >= CSortListCtrl::kColumns) return;
    const bool bookOrder = column < CSortListCtrl::kPageColumn;
    // The columns before the page column share one order, that of docIndex. A click on the book
    // column after the category column therefore reverses the order instead of sorting the same
    // way again.
    const bool sameOrder = column == m_nSortColumn || (bookOrder && m_nSortColumn < CSortListCtrl::kPageColumn);
    // A new column starts ascending, except for the hit count, which starts with the largest: the
    // first click on it gives 9, 5, 1 and the second 1, 5, 9.
    const Qt::SortOrder order =
        sameOrder ? (m_eSortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder)
                  : (column == CSortListCtrl::kHitsColumn ? Qt::DescendingOrder : Qt::AscendingOrder);
    // Composed before anything is changed, so cancelling leaves rows, column and direction as they
    // were.
    if (column == CSortListCtrl::kContextColumn && !ComposeAllContexts()) return;
    const QList<QTreeWidgetItem*> selected = m_pList->selectedItems();
    const std::int32_t selectedDoc = selected.isEmpty() ? -1 : CSortListCtrl::RowData(selected.first());

    // From the rows as found (by page), so that equal keys keep page order.
    std::vector<SearchNodeTag> rows = m_arrRowsByPage;
    const bool up = order == Qt::AscendingOrder;
    // For descending order the operands are swapped instead of the result being reversed. Two rows
    // with 3 hits on pages 10 and 20 thus stay in that order in either direction.
    const auto sortBy = [&](auto key) {
        std::stable_sort(rows.begin(), rows.end(), [&](const SearchNodeTag& a, const SearchNodeTag& b) {
            return up ? key(a) < key(b) : key(b) < key(a);
        });
    };
    switch (column) {
    case CSortListCtrl::kPageColumn:
        // The rows start out in page order, so ascending needs no work. Descending compares the
        // numbers as unsigned.
        if (!up) std::stable_sort(rows.begin(), rows.end(), [](const SearchNodeTag& a, const SearchNodeTag& b) {
            return static_cast<std::uint32_t>(b.page) < static_cast<std::uint32_t>(a.page);
        });
        break;
    case CSortListCtrl::kHitsColumn: sortBy([](const SearchNodeTag& r) { return r.hits; }); break;
    // The lambda returns the string by value, so comparing two rows holds no reference into the
    // cache. ComposeAllContexts has filled the cache, so the sort itself composes no page.
    case CSortListCtrl::kContextColumn: sortBy([this](const SearchNodeTag& r) { return ContextOf(r.docIndex); }); break;
    default: sortBy([](const SearchNodeTag& r) { return r.docIndex; }); break;
    }
    m_SearchNodes = std::move(rows);
    m_nSortColumn = column;
    m_eSortOrder = order;
    m_pList->ShowSortIndicator(column, order);
    // Without rows the new column and direction are still recorded and shown, but there is no list
    // page to fill.
    if (m_nResultPages == 0) return;

    // The list page holding the selected row, the row selected again
    // without its page being written anew.
    std::size_t at = 0;
    while (at < m_SearchNodes.size() && m_SearchNodes[at].docIndex != selectedDoc) ++at;
    // A selected row at index kRowsPerResultPage + 4 is on page 2, at position 4 within it. With
    // no selection the search runs to the end and page 1 is shown.
    m_nResultPage = at < m_SearchNodes.size() ? static_cast<std::int32_t>(at / kRowsPerResultPage) + 1 : 1;
    FillResultPage();
    if (at < m_SearchNodes.size()) {
        // The row is picked after the fill, which has replaced the items. Unblocked, the selection
        // change would reach ShowResult and write the page again.
        const QSignalBlocker block(m_pList);
        m_pList->setCurrentItem(m_pList->topLevelItem(static_cast<int>(at % kRowsPerResultPage)));
    }
    emit StateChanged();
}

// Enables everything first and then takes away what does not apply, so nothing is left over from
// the page shown before.
void CLeftForm::UpdatePager() {
    m_pPrev->setEnabled(true);
    m_pNext->setEnabled(true);
    m_pPageBox->setEnabled(true);
    m_pPageBox->setText(QString::number(m_nResultPage));
    m_pPageBox->setReadOnly(false);
    // Typing then replaces the number instead of adding to it.
    m_pPageBox->selectAll();
    m_pPageCount->setText(QStringLiteral("/%1").arg(m_nResultPages));
    if (m_nResultPages == 1) {
        m_pPrev->setEnabled(false);
        m_pNext->setEnabled(false);
        m_pPageBox->setReadOnly(true);
    }
    if (m_nResultPage == 1) m_pPrev->setEnabled(false);
    if (m_nResultPage == m_nResultPages) m_pNext->setEnabled(false);
    LayoutControls();  // the page count may need a wider label
}

void CLeftForm::OnPrevResultPage() {
    // Also covers the empty list, where the page number is 0.
    if (m_nResultPage <= 1) return;
    --m_nResultPage;
    FillResultPage();
}

void CLeftForm::OnNextResultPage() {
    if (m_nResultPage >= m_nResultPages) return;
    ++m_nResultPage;
    FillResultPage();
}

void CLeftForm::GoToTypedPage() {
    const std::int64_t n = LeadingDigits(m_pPageBox->text());
    // With 5 pages, an empty box, "0" and "9" put the current number back, while "3" goes to page
    // 3.
    if (n < 1 || n > m_nResultPages) {
        m_pPageBox->setText(QString::number(m_nResultPage));
        m_pPageBox->selectAll();
        return;
    }
    if (n == m_nResultPage) return;
    m_nResultPage = static_cast<std::int32_t>(n);
    FillResultPage();
}

void CLeftForm::ArrangeResultList() {
    const bool pager = m_nResultPages > 0;
    for (QWidget* w : {static_cast<QWidget*>(m_pPrev), static_cast<QWidget*>(m_pNext),
                       static_cast<QWidget*>(m_pPageBox), static_cast<QWidget*>(m_pPageCount)})
        w->setVisible(pager);
    LayoutControls();
}

// Places the controls from top to bottom, with y as the running edge; the result list takes what
// is left above the pager. It has to run again whenever a note, the pager or a text that sets a
// width changes.
void CLeftForm::LayoutControls() {
    if (m_pTab->currentIndex() != 1) return;  // the tree fills the contents tab by itself
    // The panel's size worked back from the page's, as the numbers below are panel coordinates: a
    // page 294 wide gives W = 300.
    const int W = m_pSearchPage->width() + 2 * kOriginX;
    const int H = m_pSearchPage->height() + kOriginY + 4;
    const auto place = [](QWidget* w, int x, int y, int width, int height) {
        // The panel point (5, 28) becomes (2, 4) on the page. Sizes are held at 0 or more, since a
        // narrow or low panel makes some of the differences below negative.
        w->setGeometry(x - kOriginX, y - kOriginY, std::max(0, width), std::max(0, height));
    };
    // Rows keep the dialog's heights unless the font needs more.
    const QFontMetrics fm(m_pSearchPage->font());
    const int lineH = std::max(15, fm.height());
    const int inputH = std::max(25, m_pKeyword->sizeHint().height());
    const int radioH = std::max(20, m_pAnd->sizeHint().height());
    const int groupTop = lineH;
    // Room for the frame's title, one row of radios and 5 pixels below. With a line of 15 and
    // radios of 20 this is exactly 40; with 18 and 22 it becomes 45.
    const int groupH = std::max(40, groupTop + radioH + 5);

    int y = 28;
    place(m_pPrompt, 5, y, W - 10, lineH);
    y += lineH + 2;
    place(m_pKeyword, 5, y, W - 60, inputH);
    place(m_pSearch, W - 50, y, 45, inputH);
    y += inputH + 5;
    place(m_pLine, 4, y, W - 8, 1);
    y += 5;
    place(m_pVariant, 5, y, W - 15, lineH);
    y += lineH + 5;
    // The helper returns the height it used, as PlaceTrail does further down, so the rows below
    // move accordingly.
    y += PlaceAdvancedRow(y, W, lineH);
    place(m_pMethodGroup, 5, y, W - 10, groupH);
    place(m_pAnd, 10, y + groupTop, 50, radioH);
    place(m_pOr, W - 70, y + groupTop, 50, radioH);
    y += groupH + 5;
    place(m_pTargetGroup, 5, y, W - 10, groupH);
    const int targetX[3] = {10, 97, 189};
    for (int i = 0; i < 3; ++i) place(m_pTargetRadios[i], targetX[i], y + groupTop, 60, radioH);
    y += groupH + 5;
    place(m_pRangeGroup, 5, y, W - 10, groupH);
    // Measured from the button's text, so a longer translation still fits. The range label gives
    // up that width and ends 8 pixels before the button.
    const int wholeW = std::max(40, m_pWholeBook->fontMetrics().horizontalAdvance(m_pWholeBook->text()) + 20);
    place(m_pRangeLabel, 10, y + groupTop, W - 30 - wholeW, radioH);
    place(m_pWholeBook, W - 12 - wholeW, y + groupTop - 2, wholeW, std::max(radioH, m_pWholeBook->sizeHint().height()));
    y += groupH + 5;
    place(m_pStatistics, 5, y, W - 15, lineH);
    y += lineH;
    for (QLabel* note : {m_pIgnored, m_pWholeBookNote}) {
        // isHidden tells whether the note itself was hidden; isVisible would also be false while a
        // parent is not on show, and the note would lose its place.
        if (note->isHidden()) continue;
        // The notes wrap, so their height depends on the width they are given.
        const int h = std::max(lineH, note->heightForWidth(W - 15));
        place(note, 5, y + 2, W - 15, h);
        y += h + 2;
    }
    y += PlaceTrail(y, W, lineH);

    int B = 0;
    if (m_nResultPages > 0) {
        B = m_pPrev->height() + 2;
        // The buttons end 5 pixels above the panel's lower edge, and the list, whose height takes
        // off B + 4, ends one pixel above the buttons.
        const int py = H - B - 3;
        const int a = m_pPrev->width();
        place(m_pPrev, 5, py, a, m_pPrev->height());
        place(m_pNext, W - m_pNext->width() - 5, py, m_pNext->width(), m_pNext->height());
        // The page box and the count are centred as one strip 139 wide, with the box 37 from its
        // left end: W = 300 gives 80 + 37 = 117.
        const int boxX = (W - 139) / 2 + 37;
        place(m_pPageBox, boxX, py + 6, 35, std::max(20, fm.height() + 4));
        const int countW = std::max(30, fm.horizontalAdvance(m_pPageCount->text()) + 4);
        place(m_pPageCount, boxX + 37, py + 8, countW, 24);
        m_pPageCount->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        m_pPrev->SetToolTipText(tr(kPrevPage), true);
        m_pNext->SetToolTipText(tr(kNextPage), true);
        // The same rule as in UpdatePager; a change to one has to be made in the other, since
        // UpdatePager ends with this layout.
        m_pPrev->setEnabled(m_nResultPage != 1 && m_nResultPages > 1);
        m_pNext->setEnabled(m_nResultPage != m_nResultPages && m_nResultPages > 1);
    }
    place(m_pList, 5, y, W - 10, H - y - 4 - B);
    ShowRangeLabel();
}

void CLeftForm::ShowResult() {
    // Two files are used in turn, so a new page is not written over the file the viewer was given
    // last.
    const QString path = m_bUseFile1 ? m_strResultFile1 : m_strResultFile2;
    const QList<QTreeWidgetItem*> selected = m_pList->selectedItems();
    if (selected.isEmpty() || path.isEmpty()) return;
    const std::int32_t doc = CSortListCtrl::RowData(selected.first());
    if (doc < 0) return;

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
    std::string page;
    // Marks, target and variant folding come from the snapshot, so the page matches the search
    // that found the row. The number of hits returned goes on to the reading state.
    const int hits = m_Index.MakeResultPage(static_cast<std::uint32_t>(doc), page, m_Search.marks, m_Search.target,
                                            m_Search.foldVariants);
    const qint64 written = file.write(page.data(), static_cast<qint64>(page.size()));
    file.close();
    // A page that could not be written whole is not shown: the hit state
    // would point at anchors the viewer does not have.
    if (written != static_cast<qint64>(page.size())) return;
    if (m_pHost) m_pHost->ShowPageFile(path, QStringLiteral("0000"));
    // Switched only after a page has been written in full; after a failed write the same file is
    // tried again next time.
    m_bUseFile1 = !m_bUseFile1;
    m_pState->ResultPageShown(doc, path, hits);
}

void CLeftForm::OnRowClicked(QTreeWidgetItem* item) {
    // A click on the row already selected opens its page again when the
    // viewer has gone elsewhere since (a new selection has opened it).
    if (!item || !item->isSelected()) return;
    const std::int32_t doc = CSortListCtrl::RowData(item);
    if (m_pState->IsResultOnShow() && m_pState->ResultDoc() == doc) return;
    ShowResult();
}

QString CLeftForm::FirstHitInContext(std::int32_t doc, int width) {
    // The marks of the page the row opens, so the column shows what the
    // reader will see marked, with the options the rows were found with.
    const std::vector<KwicHit> hits = KeywordsInContext(m_Index, static_cast<std::uint32_t>(doc), m_Search.marks,
                                                        m_Search.target, m_Search.foldVariants, width);
    // An empty result is cached by ContextOf like any other, and the cell stays blank.
    if (hits.empty()) return QString();
    const KwicHit& h = hits.front();
    // Left "ab", hit "c" and right "de" give "…ab【c】de…". The arg call with several strings
    // replaces the places in one pass, so a "%2" in the page's text is not taken for a place.
    return QStringLiteral("…%1【%2】%3…")
        .arg(QString::fromStdString(h.left), QString::fromStdString(h.hit), QString::fromStdString(h.right));
}

// Builds the menu anew from the history at each call. popup returns at once and the menu deletes
// itself when closed, so the returned pointer holds only until then.
QMenu* CLeftForm::ShowHistoryMenu() {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("historyMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const HistoryEntry& e : m_pHistory->Entries()) {
        const QString options = tr("%1・%2・%3・%4")
                                    .arg(e.useOr ? QStringLiteral("or") : QStringLiteral("and"),
                                         e.foldVariants ? tr("異体字") : tr("字形どおり"),
                                         tr(kTargetTexts[RadioOfTarget(e.target)]), RangeText(e.range));
        QAction* a = menu->addAction(tr("%1　（%2）").arg(e.query, options));
        a->setData(e.query);
        // The action keeps a copy, because running the entry adds to the history it was read from.
        const HistoryEntry entry = e;
        connect(a, &QAction::triggered, this, [this, entry] { RunHistoryEntry(entry); });
    }
    if (m_pHistory->Entries().isEmpty()) menu->addAction(tr("（履歴はありません）"))->setEnabled(false);
    menu->popup(m_pKeyword->mapToGlobal(QPoint(0, m_pKeyword->height())));
    return menu;
}

// Puts a search's query, method, variant option, target and range back into the form and runs it
// as a search of its own, which starts a new trail.
void CLeftForm::RunHistoryEntry(const HistoryEntry& entry) {
    m_pKeyword->setText(entry.query);
    m_bOr = entry.useOr;
    m_bVariant = entry.foldVariants;
    SetTarget(entry.target);
    // Needed before OnSearch: RunSearch reads the method and the variant option from the controls
    // and would otherwise take their old states.
    WriteOptionControls();
    // The entry's range, shown in the tree; no volume is opened by it.
    if (entry.range == kWholeBookRange || ItemOfRecord(entry.range)) {
        SetRange(entry.range);
        SelectRangeInTree(entry.range);
    }
    OnSearch();
}

void CLeftForm::SearchWholeBook() {
    // Before the first accepted search there is nothing to repeat. Afterwards the query comes from
    // the snapshot, not from the field, which may have been edited since.
    if (!m_Search.valid) return;
    RunHistoryEntry({m_Search.typed, m_Search.useOr, m_Search.foldVariants, m_Search.target, kWholeBookRange});
}

// Writes the rows, in the order the list is sorted by now, as a CSV or TSV table. Returns false on
// failure, which is reported, and on cancelling, which is not.
bool CLeftForm::SaveResults(const QString& path, bool csv) {
    const TableFormat format = csv ? TableFormat::kCsv : TableFormat::kTsv;
    // QSaveFile writes to a temporary file and replaces the target at commit, so an earlier file
    // under this name survives a failure or a cancel.
    QSaveFile file(path);
    const auto fail = [&](const QString& why) {
        Report(tr("検索結果を保存できませんでした：%1（%2）").arg(path, why));
        return false;
    };
    if (!file.open(QIODevice::WriteOnly)) return fail(file.errorString());

    // The head line describes the search from its snapshot, so options changed in the form since
    // then do not get into the table.
    SearchProvenance p;
    p.query = m_Search.typed.toStdString();
    p.advanced = m_Search.advanced;
    p.within = m_Search.within.toStdString();
    p.useOr = m_Search.useOr;
    p.foldVariants = m_Search.foldVariants;
    p.target = SearchTargetName(m_Search.target);
    // As koten-tool writes it: the record and its plain path, or the whole book.
    p.range = m_Search.range == kWholeBookRange
                  ? std::string("whole book")
                  : std::to_string(m_Search.range) + ": " + Utf16ToUtf8(RecordPath(m_Contents, m_Search.range));
    p.rows = m_SearchNodes.size();
    p.hits = m_Search.totalHits;
    const auto& header = m_Index.FileList().GetHeaderText();
    p.dataset = DatasetLine(header.data(), header.size());

    // The table begins with the UTF-8 byte order mark, by which spreadsheet programs recognise the
    // encoding.
    std::string out = "\xEF\xBB\xBF" + ProvenanceLine(p, format) +
                      TableLine({"category", "book", "volume", "page", "doc", "hits", "left", "hit", "right"}, format);
    // Each row composes its page for the context: a long search takes a
    // while, so it shows its progress and can be cancelled.
    QProgressDialog progress(tr("検索結果を保存しています…"), tr("キャンセル"), 0,
                             static_cast<int>(m_SearchNodes.size()), this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    for (std::size_t k = 0; k < m_SearchNodes.size(); ++k) {
        if (k % 64 == 0) {
            progress.setValue(static_cast<int>(k));
            if (progress.wasCanceled()) {
                file.cancelWriting();
                return false;
            }
        }
        const SearchNodeTag& row = m_SearchNodes[k];
        // The cached contexts are no use here: they hold the three parts already joined, while the
        // table has a column for each.
        const std::vector<KwicHit> hits = KeywordsInContext(m_Index, static_cast<std::uint32_t>(row.docIndex),
                                                            m_Search.marks, m_Search.target, m_Search.foldVariants,
                                                            kContextWidth);
        // A row without a context still gets its line, with the last three cells empty, so the
        // number of lines agrees with the row count in the head.
        const KwicHit none;
        const KwicHit& h = hits.empty() ? none : hits.front();
        out += TableLine({Utf16ToUtf8(row.category), Utf16ToUtf8(row.book), Utf16ToUtf8(row.volume),
                          std::to_string(row.page), std::to_string(row.docIndex), std::to_string(row.hits), h.left,
                          h.hit, h.right},
                         format);
    }
    progress.setValue(static_cast<int>(m_SearchNodes.size()));
    // The whole table is built in memory and written at once; a short write counts as a failure.
    if (file.write(out.data(), static_cast<qint64>(out.size())) != static_cast<qint64>(out.size()))
        return fail(file.errorString());
    // Only the commit puts the file in place, so its result decides whether the save succeeded.
    if (!file.commit()) return fail(file.errorString());
    return true;
}

void CLeftForm::SelectTarget(int radioId) {
    const int i = static_cast<int>(std::find(std::begin(kTargetRadioIds), std::end(kTargetRadioIds), radioId) -
                                   std::begin(kTargetRadioIds));
    // An id that is not in the table gives 3 and is ignored.
    if (i < 3) SetTarget(kTargetOfRadio[i]);
}

// Records the target and checks its radio. The index is not touched here: RunSearch opens the one
// for the new target, so the rows on show keep theirs until then.
void CLeftForm::SetTarget(SearchTarget target) {
    m_eTarget = target;
    m_pTargetRadios[RadioOfTarget(target)]->setChecked(true);
}

}  // namespace koten
