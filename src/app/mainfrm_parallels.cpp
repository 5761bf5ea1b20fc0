// CMainFrame's parallels: 類似箇所を探す (Ctrl+Shift+P, the 検索 menu, the
// viewer's context menu) hands the selection on the page, or the volume
// chosen in the tree, to the panel's tab "類似"; 対照表示 of a row of that tab
// opens the side-by-side window.
#include <QAction>
#include <QTabWidget>

#include "app/bookview.h"
#include "app/command_ids.h"
#include "app/app_messages.h"
#include "app/mainfrm.h"
#include "app/parallel_compare_dlg.h"
#include "app/st_splitterwnd.h"
#include "core/common/utf.h"
#include "core/corpus/compose.h"
#include "core/corpus/filelist.h"
#include "core/search/page_span.h"
#include "core/search/page_text.h"
#include "panel/leftform.h"
#include "panel/parallels_tab.h"

namespace koten {

namespace {

// How long an excerpt of the passage the tab names.
constexpr int kExcerptLength = 16;
// The panel's width while it lists parallels (it may be made narrower).
constexpr int kParallelsPanelWidth = 460;

// True as soon as one character passes IsMatchable, so empty text, or text without such a
// character, gives false. The text is walked by code point: DecodeUtf16 returns how many UTF-16
// units it consumed, so a surrogate pair counts as one character and not as two halves.
bool HasMatchable(const QString& text) {
    const std::u16string s = text.toStdU16String();
    for (std::size_t i = 0; i < s.size();) {
        std::uint32_t cp = 0;
        i += DecodeUtf16(s, i, cp);
        if (IsMatchable(static_cast<char32_t>(cp))) return true;
    }
    return false;
}

// The stored page of a document and which of its cells holds the text.
bool ReadStoredPage(CIndex& index, std::uint32_t doc, std::string& stored, int& cell) {
    std::string name;
    if (!index.ReadText(doc, stored) || !index.FileList().GetName(doc, name)) return false;
    cell = CellChoiceOfPage(CFileList::PageNumberOfName(name.data(), name.size()));
    return true;
}

}  // namespace

void CMainFrame::CreateParallelActions() {
    AddAction(ID_FIND_PARALLELS, tr("類似箇所を探す(&P)"))->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    AddAction(ID_PAGE_PARALLELS, tr("この頁の類似箇所(&G)"));
}

// Besides a valid page this needs the tab itself, because OnPageParallels uses this test as its
// guard and then dereferences the tab.
bool CMainFrame::CanFindPageParallels() const {
    return m_pLeftForm && m_pLeftForm->ParallelsTab() && m_pBookView && !m_pBookView->IsBlank() &&
           PageOnShow().IsValid();
}

void CMainFrame::OnPageParallels() {
    if (!CanFindPageParallels()) return;
    CLeftForm* f = m_pLeftForm;
    const PageLocation at = PageOnShow();
    // A valid location may still have no document, which shows as a negative number. It must be
    // ruled out before the cast to unsigned.
    const std::int64_t doc = DocOfLocation(f->Contents(), at);
    if (doc < 0) return;
    ShowParallelsTab();
    // The span 0 to -1 stands for the whole page, so the stored text need not be read here to
    // learn its length.
    f->ParallelsTab()->FindParallels({{static_cast<std::uint32_t>(doc), 0, -1}},
                                     tr("頁全体：%1").arg(CitationLine(f->Contents(), at)));
}

// The left form and its parallels tab must exist by now, as both are dereferenced. Finished
// refreshes the commands when a search ends.
void CMainFrame::CreateParallelParts() {
    connect(m_pLeftForm->ParallelsTab(), &CParallelsTab::CompareRequested, this, &CMainFrame::OnCompareParallel);
    connect(m_pLeftForm->ParallelsTab(), &CParallelsTab::Finished, this, &CMainFrame::UpdateCmdUI);
}

// Returns the index of the chosen tree node when it is a volume (level 3) that has documents,
// otherwise 0. Node 0 can thus mean "none": it is excluded along with indexes past the end of the
// tree.
std::int32_t CMainFrame::ChosenVolume() const {
    const CLeftForm* f = m_pLeftForm;
    const std::int32_t r = f ? f->m_nRange : 0;
    if (r < 1 || r >= f->NodeCount()) return 0;
    const NodeItem& item = f->Item(r);
    return item.level == 3 && item.docID >= 1 && item.docNo >= 1 ? r : 0;
}

// Tests the same two sources in the same order as OnFindParallels: first a selection with
// matchable text, then the chosen volume. Keep the two in step, or the command is enabled with
// nothing to search.
bool CMainFrame::CanFindParallels() const {
    if (!m_pLeftForm || !m_pLeftForm->ParallelsTab()) return false;
    const bool page = m_pBookView && !m_pBookView->IsBlank() && PageOnShow().IsValid();
    if (page && HasMatchable(m_pBookView->SelectionText())) return true;
    return ChosenVolume() > 0;
}

// Brings the tab to the front, first reopening the panel if column 0 is hidden; the sizes are read
// after that.
void CMainFrame::ShowParallelsTab() {
    CLeftForm* f = m_pLeftForm;
    if (m_pSplitter->GetHiddenColumn() == 0) m_pSplitter->TogglePane(0);
    f->Tabs()->setCurrentWidget(f->ParallelsTab());
    // The list's columns need more room than the tree: a narrow panel
    // widens, as long as the viewer keeps most of the window.
    const QList<int> sizes = m_pSplitter->sizes();
    // The sum of the two widths is kept. Panes of 300 and 1000 become 460 and 840; panes of 300
    // and 900 stay, since 900 is not above 920.
    if (sizes.size() == 2 && sizes[0] < kParallelsPanelWidth && sizes[1] > 2 * kParallelsPanelWidth)
        m_pSplitter->setSizes({kParallelsPanelWidth, sizes[0] + sizes[1] - kParallelsPanelWidth});
}

// A selection with matchable text wins over the volume chosen in the tree. The selection path
// finishes in a callback, the volume path at once.
void CMainFrame::OnFindParallels() {
    CLeftForm* f = m_pLeftForm;
    const PageLocation at = PageOnShow();
    const bool page = m_pBookView && !m_pBookView->IsBlank() && at.IsValid();
    if (page && HasMatchable(m_pBookView->SelectionText())) {
        const std::int64_t doc = DocOfLocation(f->Contents(), at);
        std::string stored;
        int cell = 0;
        if (doc < 0 || !ReadStoredPage(f->Index(), static_cast<std::uint32_t>(doc), stored, cell)) return;
        // The stored text of the cell is what the span's offsets count in, one per code point, so
        // the selection has to be located in this text and not in the viewer's.
        const std::u32string text = PageTextOfStored(stored, cell);
        const QString citation = CitationLine(f->Contents(), at);
        // The window may be gone when the answer arrives, hence the guarded pointer. Document,
        // text and citation are captured by value, so they still describe the page of the
        // selection if the reader has turned on meanwhile.
        QPointer<CMainFrame> self(this);
        // Where the selection lies comes from the page a moment later.
        m_pBookView->FetchSelectionInCell(cell, [self, doc, text, citation](const QString& before, const QString& selected) {
            if (!self) return;
            std::int32_t start = 0, end = 0;
            if (!SelectionSpan(text, before.toStdU16String(), selected.toStdU16String(), start, end)) {
                ShowAppMessage(tr("選んだ文字を頁の本文に見つけられません。本文の漢字を選んで下さい。"));
                return;
            }
            // The span is half open: start 5 and end 25 give 20 characters, of which the tab's
            // title keeps 16 and an ellipsis.
            QString excerpt = QString::fromUcs4(text.data() + start, end - start).simplified();
            if (excerpt.size() > kExcerptLength) excerpt = excerpt.left(kExcerptLength) + QStringLiteral("…");
            self->ShowParallelsTab();
            self->m_pLeftForm->ParallelsTab()->FindParallels(
                {{static_cast<std::uint32_t>(doc), start, end}}, tr("「%1」 %2").arg(excerpt, citation));
        });
        return;
    }
    const std::int32_t r = ChosenVolume();
    if (r == 0) {
        ShowAppMessage(tr("頁の本文を選ぶか、目録で巻を選んでから実行して下さい。"));
        return;
    }
    const NodeItem& volume = f->Item(r);
    std::vector<PassageSpan> spans;
    // docID counts from 1 and documents from 0. A volume with docID 11 and docNo 3 gives the
    // documents 10, 11 and 12, each as a whole page.
    for (std::int32_t d = 0; d < volume.docNo; ++d) spans.push_back({static_cast<std::uint32_t>(volume.docID - 1 + d), 0, -1});
    ShowParallelsTab();
    f->ParallelsTab()->FindParallels(spans, tr("巻全体：%1").arg(PlaceText(f->Contents(), {r, volume.curFileName})));
}

// Cites a span by its page and by the headings that precede its two ends. If the stored page
// cannot be read, both heading counts stay -1 and the citation is made without them.
QString CMainFrame::SpanCitation(std::uint32_t doc, std::int32_t start, std::int32_t end) {
    CLeftForm* f = m_pLeftForm;
    const PageLocation at = LocationOfDoc(f->Contents(), &f->Index().FileList(), doc);
    std::string stored;
    int cell = 0;
    int from = -1, to = -1;
    if (ReadStoredPage(f->Index(), doc, stored, cell)) {
        from = HeadingsBefore(stored, cell, start);
        // The end is exclusive, so the last character decides: a span from 40 to 60 looks at 40
        // and 59. The maximum keeps an empty or open-ended span at its start.
        to = HeadingsBefore(stored, cell, std::max(start, end - 1));
    }
    return CitationLine(f->Contents(), Works(), at, from, to);
}

void CMainFrame::OnCompareParallel(int row) {
    const std::vector<ParallelRow>& rows = m_pLeftForm->ParallelsTab()->Rows();
    if (row < 0 || static_cast<std::size_t>(row) >= rows.size()) return;
    const Parallel& p = rows[static_cast<std::size_t>(row)].parallel;
    // The window deletes itself when closed, so it is built anew if it is gone and otherwise
    // reused for the next row.
    if (!m_pCompareDlg) {
        auto* dlg = new CParallelCompareDlg(this);
        dlg->setAttribute(Qt::WA_DeleteOnClose);
        m_pCompareDlg = dlg;
    }
    // A typed passage comes from no page, so its side gets an empty citation.
    m_pCompareDlg->ShowParallel(rows[static_cast<std::size_t>(row)],
                                p.typed ? QString() : SpanCitation(p.passageDoc, p.passageStart, p.passageEnd),
                                SpanCitation(p.doc, p.start, p.end));
    m_pCompareDlg->show();
    m_pCompareDlg->raise();
}

CParallelCompareDlg* CMainFrame::ParallelCompareDialog() const { return m_pCompareDlg.data(); }

}  // namespace koten
