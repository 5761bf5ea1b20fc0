// Folded result pages without listing the variant forms.
//
// The walk (first_appearance.h) yields the distinct keywords of the joined
// forms in order of first appearance; this file decides which of them need
// a composition pass.
//
// Skipped passes. A pass without a hit rewrites the page marking nothing:
// the same bytes whatever its keyword. While those bytes equal the page (the
// page is "settled"), such a pass changes nothing and need not run. The
// stored page is not settled (the first pass writes the skeleton), and a
// pass that marks may unsettle it: a mark inside a tag can cut it so that a
// "<TD" left after it becomes a tag of its own, whether or not the keyword
// holds "<". So after each pass that marks, either the marked runs show no
// such tag or the page is rewritten once more to see; while it is not
// settled, the next keyword runs whatever it holds.
//
// On a settled page a keyword runs only when the marker, run over the cell's
// runs, hits; the marked runs then replace the cell's text on the page.
// Before that, the walk drops at once the forms of a keyword prefix that has
// no layout on the runs (hit_embedding.h): none of its completions can hit.
// It asks only where those forms hold nothing but that keyword's
// completions, so no pass runs between the test and the keywords it drops.
//
// Repeats. A keyword whose bytes an earlier keyword had is not marked again,
// even when the earlier one never got near a pass (earlier_spelling.h).
#include "core/search/result_page.h"

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "core/corpus/compose.h"
#include "core/corpus/hit_marker.h"
#include "core/corpus/markup.h"
#include "core/search/earlier_spelling.h"
#include "core/search/first_appearance.h"
#include "core/search/hit_embedding.h"
#include "core/search/index.h"
#include "core/search/query_positions.h"

namespace koten {

namespace {

bool StartsWith(const std::string& text, std::size_t at, const char* literal) {
    return text.compare(at, std::strlen(literal), literal) == 0;
}

// Whether the runs of a cell just marked on a settled page leave it settled:
// rescanned on their own, they hold no tag that moves a cell or annotation
// boundary and leave no tag open, so the page splits into the same title,
// cells and runs again. (False may still be settled: the caller then
// rewrites to see.)
bool MarksKeepStructure(const std::vector<FilterItem>& runs) {
    for (const FilterItem& run : runs) {
        const std::string& t = run.m_strText;
        for (std::size_t open = t.find('<'); open != std::string::npos; open = t.find('<', open + 1)) {
            const std::size_t close = t.find('>', open + 1);
            if (close == std::string::npos) return false;
            for (const char* tag : {"<TD", "</TD", "</title>", kAnnotationStart, kAnnotationEnd})
                if (StartsWith(t, open, tag) && std::strlen(tag) <= close - open + 1) return false;
            open = close;
        }
    }
    return true;
}

class CComposer final : public IKeywordVisitor {
public:
    CComposer(const std::string& stored, int cellChoice, SearchTarget target, const std::vector<QueryPosition>& positions,
              std::vector<ComposedPass>* passes)
        : m_strWorking(stored), m_Budget(stored.size()), m_nCellChoice(cellChoice), m_Target(target), m_pPasses(passes),
          m_Positions(positions), m_Spelling(positions), m_Frames(positions.size() + 1), m_Embedding(positions) {}

    bool MayHit(std::size_t a, std::size_t d, const std::vector<std::size_t>& form) override {
        if (Full()) return false;
        if (!m_bSettled) return true;
        const CHitEmbedding::State* state = StateAt(a, d, form);
        if (state == nullptr) return false;
        Frame& f = m_Frames[d];
        const Frame& parent = m_Frames[d > 0 ? d - 1 : 0];
        if (d > a && m_Positions[d - 1].m_Forms.size() == 1 && parent.m_nTested == m_nVersion) {
            // A position with one form: the completions from here are those
            // from before it, on the same page.
            f.m_bMayHit = parent.m_bMayHit;
        } else {
            f.m_bMayHit = Embedding().MayComplete(*state, d);
        }
        f.m_nTested = m_nVersion;
        return f.m_bMayHit;
    }

    void Keyword(std::size_t a, std::size_t b, const std::vector<std::size_t>& form) override {
        if (Full()) return;
        if (m_bSettled) {
            const CHitEmbedding::State* state = StateAt(a, b, form);
            if (state == nullptr || !CHitEmbedding::Complete(*state)) return;
        }
        std::u16string keyword;
        for (std::size_t j = a; j < b; ++j) keyword += m_Positions[j].m_Forms[form[j]];
        const std::string bytes = KeywordToUtf8(keyword);
        if (!m_setMet.insert(bytes).second) return;
        if (!m_bSettled) {
            // The next keyword runs whatever it holds.
            if (m_Spelling.SpelledBefore(form, a, b)) return;
            ComposePass(m_strWorking, m_strScratch, bytes, m_nCellChoice, m_Target, m_nAnchor, m_pPasses);
            if (m_strScratch != m_strWorking) m_Budget.Charge(m_strScratch.size());
            Take();
            m_bSettled = SettledByRewriting();
            return;
        }
        // On a settled page a pass without a hit gives the page back. The
        // marker run over the cell's runs tells, and gives the runs of the
        // next page.
        const std::vector<FilterItem>& cell = Cell();
        std::vector<FilterItem> next;
        std::int32_t anchor = m_nAnchor;
        int hits = 0;
        for (const FilterItem& run : cell) {
            next.push_back(FilterItem{run.m_nKind, {}});
            if (Marks(run)) hits += MarkHits(run, bytes, next.back().m_strText, anchor);
            else next.back().m_strText = run.m_strText;
        }
        if (hits == 0 || m_Spelling.SpelledBefore(form, a, b)) return;
        if (Splice(cell, next)) {
            NotePass(m_pPasses, bytes, m_nAnchor, anchor);  // as the pass would
        } else {
            std::int32_t same = m_nAnchor;
            ComposePass(m_strWorking, m_strScratch, bytes, m_nCellChoice, m_Target, same, m_pPasses);
        }
        m_nAnchor = anchor;
        m_Budget.Charge(m_strScratch.size());  // marks were added
        Take();
        if (MarksKeepStructure(next)) {
            m_Cell.swap(next);
            m_nCellVersion = m_nVersion;
        } else {
            m_bSettled = SettledByRewriting();
        }
    }

    int Finish(std::string& out) {
        if (m_bComposed) out.swap(m_strWorking);
        return m_nAnchor;
    }

private:
    // Layout state of the keyword begun at a after the picks of [a, d).
    struct Frame {
        std::size_t m_nStart = 0;
        std::uint64_t m_nVersion = 0;  // 0: never computed
        std::uint64_t m_nStamp = 0;
        std::uint64_t m_nParent = 0;   // stamp of the frame it was computed from
        std::size_t m_nPick = 0;
        bool m_bDead = false;
        CHitEmbedding::State m_State;
        std::uint64_t m_nTested = 0;  // page version m_bMayHit was found for
        bool m_bMayHit = false;
    };

    // Frames are kept along the walk's path and computed again only where
    // the picks or the page changed.
    const CHitEmbedding::State* StateAt(std::size_t a, std::size_t d, const std::vector<std::size_t>& form) {
        std::size_t j = a;
        for (; j <= d; ++j) {
            const Frame& f = m_Frames[j];
            const bool valid = f.m_nStart == a && f.m_nVersion == m_nVersion &&
                               (j == a || (f.m_nPick == form[j - 1] && f.m_nParent == m_Frames[j - 1].m_nStamp));
            if (!valid) break;
            if (f.m_bDead) return nullptr;
        }
        for (; j <= d; ++j) {
            Frame& f = m_Frames[j];
            f.m_nStart = a;
            f.m_nVersion = m_nVersion;
            f.m_nStamp = ++m_nStamps;
            f.m_nTested = 0;
            if (j == a) {
                f.m_nParent = 0;
                f.m_bDead = false;
                f.m_State = CHitEmbedding::State();
            } else {
                const Frame& parent = m_Frames[j - 1];
                f.m_nPick = form[j - 1];
                f.m_nParent = parent.m_nStamp;
                f.m_State = parent.m_State;
                f.m_bDead = !Embedding().Apply(f.m_State, j - 1, form[j - 1]);
            }
            if (f.m_bDead) return nullptr;
        }
        return &m_Frames[d].m_State;
    }

    // No pass runs on a page this large (compose.h).
    bool Full() const { return m_Budget.Exhausted(m_strWorking.size()); }

    // The pass just written becomes the page.
    void Take() {
        m_strWorking.swap(m_strScratch);
        m_bComposed = true;
        ++m_nVersion;
    }

    // Settled when one more pass without a hit gives the same bytes.
    bool SettledByRewriting() {
        std::int32_t anchor = m_nAnchor;
        ComposePass(m_strWorking, m_strScratch, std::string(), m_nCellChoice, m_Target, anchor);
        return m_strScratch == m_strWorking;
    }

    bool Marks(const FilterItem& run) const {
        return TargetMarks(m_Target, run.m_nKind == FilterItem::kAnnotation);
    }

    // The runs of the chosen cell of the current page.
    const std::vector<FilterItem>& Cell() {
        if (m_nCellVersion != m_nVersion) {
            std::vector<HTMLNode> nodes;
            ParseCells(m_strWorking, nodes);
            m_Cell.clear();
            SplitAnnotations(nodes[m_nCellChoice == 0 ? 1 : 2], m_Cell);
            m_nCellVersion = m_nVersion;
        }
        return m_Cell;
    }

    // A settled page is the skeleton around its cells as the runs rebuild
    // them, so a pass replaces the chosen cell's text and nothing else. Into
    // m_strScratch when that text occurs once on the page (else a pass must
    // rebuild the page).
    bool Splice(const std::vector<FilterItem>& cell, const std::vector<FilterItem>& next) {
        std::string before, after;
        for (std::size_t r = 0; r < cell.size(); ++r) {
            const bool annotation = cell[r].m_nKind == FilterItem::kAnnotation;
            for (std::string* text : {&before, &after}) {
                if (annotation) text->append(kAnnotationStart);
                text->append(text == &before ? cell[r].m_strText : next[r].m_strText);
                if (annotation) text->append(kAnnotationEnd);
            }
        }
        const std::size_t at = m_strWorking.find(before);
        if (at == std::string::npos || m_strWorking.find(before, at + 1) != std::string::npos) return false;
        m_strScratch.assign(m_strWorking, 0, at);
        m_strScratch += after;
        m_strScratch.append(m_strWorking, at + before.size(), std::string::npos);
        return true;
    }

    CHitEmbedding& Embedding() {
        if (m_nEmbedded != m_nVersion) {
            std::vector<const std::string*> marked;
            for (const FilterItem& run : Cell())
                if (Marks(run)) marked.push_back(&run.m_strText);
            m_Embedding.Reset(marked);
            m_nEmbedded = m_nVersion;
        }
        return m_Embedding;
    }

    std::string m_strWorking;
    std::string m_strScratch;
    CMarkingBudget m_Budget;
    int m_nCellChoice;
    SearchTarget m_Target;
    std::vector<ComposedPass>* m_pPasses;
    const std::vector<QueryPosition>& m_Positions;
    CEarlierSpelling m_Spelling;
    std::set<std::string> m_setMet;
    std::int32_t m_nAnchor = 0;
    bool m_bComposed = false;
    bool m_bSettled = false;  // the stored page: the first pass always runs
    std::uint64_t m_nVersion = 1;  // of the page
    std::uint64_t m_nStamps = 0;
    std::vector<Frame> m_Frames;
    std::vector<FilterItem> m_Cell;
    std::uint64_t m_nCellVersion = 0;  // page version m_Cell belongs to
    CHitEmbedding m_Embedding;
    std::uint64_t m_nEmbedded = 0;  // page version m_Embedding holds
};

}  // namespace

int ComposeFoldedPage(const std::string& stored, int cellChoice, const std::u16string& query,
                      const CVariantTable& variants, SearchTarget target, std::string& out,
                      std::vector<ComposedPass>* passes) {
    const std::vector<QueryPosition> positions = QueryPositions(query, variants);
    CComposer composer(stored, cellChoice, target, positions, passes);
    WalkFirstAppearances(positions, composer);
    return composer.Finish(out);
}

int CIndex::MakeResultPage(std::uint32_t doc, std::string& page, const std::u16string& query,
                           SearchTarget target, bool foldVariants, std::vector<ComposedPass>* passes) {
    if (!foldVariants) return m_FileList.ComposePage(doc, page, query, target, passes);
    std::string stored;
    std::string name;
    if (!m_FileList.IsOpen() || !m_FileList.ReadText(doc, stored) || !m_FileList.GetName(doc, name))
        return 0;
    const int cell = CellChoiceOfPage(CFileList::PageNumberOfName(name.data(), name.size()));
    return ComposeFoldedPage(stored, cell, query, m_VariantGroups, target, page, passes);
}

int CIndex::MakeResultPage(std::uint32_t doc, std::string& page, const PageMarks& marks, SearchTarget target,
                           bool foldVariants, std::vector<ComposedPass>* passes) {
    if (!marks.HasPairs()) return MakeResultPage(doc, page, marks.keywords, target, foldVariants, passes);
    std::vector<ComposedPass> composed;
    std::string name;
    const int anchors = MakeResultPage(doc, page, marks.keywords, target, foldVariants, &composed);
    if (anchors == 0 || !m_FileList.GetName(doc, name)) return anchors;
    const int cell = CellChoiceOfPage(CFileList::PageNumberOfName(name.data(), name.size()));
    const int left =
        KeepPairedMarks(m_Files, m_VariantGroups, m_PairWalks, doc, marks, foldVariants, cell, anchors, page, composed);
    for (const ComposedPass& p : composed) NotePass(passes, p.keyword, p.firstAnchor, p.endAnchor);
    return left;
}

}  // namespace koten
