/*
 * Reads the marks and anchors of a composed page back into hits with their surrounding text.
 * KeywordsInContext composes the page and picks its marked cell, HitsInContext splits that cell
 * into runs, and HitsInRuns strips the tags into one PlainCell before cutting out the hits.
 * Positions in that cell are character indexes, and an anchor's number ties its marked stretch to
 * the pass that wrote it. All runs must be added before any hit is cut, because positions and
 * paragraph numbers carry on from one run to the next.
 */
#include "core/search/kwic.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "core/common/utf.h"
#include "core/corpus/compose.h"
#include "core/corpus/hit_marker.h"
#include "core/corpus/markup.h"
#include "core/search/index.h"

namespace koten {

namespace {

// The cell's text as characters, with what the tags said about them.
struct PlainCell {
    // chars, run and segment grow together, one entry per character, so one index reads all three.
    std::u32string chars;
    std::vector<std::int32_t> run;      // per character: run index
    std::vector<std::int32_t> segment;  // per character: paragraph number
    std::vector<bool> annotation;       // per run
    std::map<std::int32_t, std::pair<std::int32_t, std::int32_t>> anchors;  // anchor -> [start, end)
};

bool StartsWith(const std::string& t, std::size_t at, const char* what) {
    const std::size_t n = std::strlen(what);
    return t.size() - at >= n && t.compare(at, n, what) == 0;
}

// Appends one run's text and records where each anchor's marked stretch starts and ends. The
// segment counter is the caller's and carries on into the next run, while open marks are local: an
// anchor whose mark is not closed within the run keeps an empty range.
void AddRun(PlainCell& cell, const FilterItem& run, std::int32_t runIndex, std::int32_t& segment) {
    const std::string& t = run.m_strText;
    const auto pos = [&cell] { return static_cast<std::int32_t>(cell.chars.size()); };
    // Marks still open, each with the anchors whose marked stretch it is.
    std::vector<std::vector<std::int32_t>> open;
    std::int32_t pending = -1;  // anchor whose mark opens next
    for (std::size_t i = 0; i < t.size();) {
        if (t[i] != '<') {
            cell.chars.push_back(NextUtf8Char(t, i));
            cell.run.push_back(runIndex);
            cell.segment.push_back(segment);
            continue;
        }
        std::int32_t number = 0;
        std::size_t end = 0;
        if (ParseAnchor(t, i, number, end)) {
            // The range starts out empty; its end is filled in when the mark that holds the anchor
            // closes.
            cell.anchors[number] = {pos(), pos()};
            if (StartsWith(t, end, kMarkStart))
                pending = number;
            else if (!open.empty())
                open.back().push_back(number);  // a gap's anchor sits inside its mark
            i = end;
            continue;
        }
        if (StartsWith(t, i, kMarkStart)) {
            open.emplace_back();
            if (pending >= 0) open.back().push_back(pending);
            // Cleared so that a later mark without an anchor of its own is not credited to this
            // one.
            pending = -1;
            i += std::strlen(kMarkStart);
            continue;
        }
        if (StartsWith(t, i, kMarkEnd) && !open.empty()) {
            // A mark end closes the innermost open mark. If it opened at character 5 and two
            // characters followed, its anchors end at 7.
            for (std::int32_t a : open.back()) cell.anchors[a].second = pos();
            open.pop_back();
            i += std::strlen(kMarkEnd);
            continue;
        }
        // Any other tag: no text; paragraphs and headings end the context.
        if (StartsWith(t, i, "<p>") || StartsWith(t, i, "<h4>")) ++segment;
        // A "<" with no closing ">" drops the rest of the run's text.
        const std::size_t close = t.find('>', i);
        i = close == std::string::npos ? t.size() : close + 1;
    }
}

std::string Utf8Of(const std::u32string& chars, std::size_t from, std::size_t to) {
    std::string out;
    for (std::size_t k = from; k < to; ++k) AppendUtf8(out, chars[k]);
    return out;
}

}  // namespace

// Node 1 is the first cell and node 2 the second, so the page must parse into at least that many
// nodes.
std::vector<KwicHit> HitsInContext(const std::string& page, int cellChoice, const std::vector<ComposedPass>& passes,
                                   int width) {
    std::vector<HTMLNode> nodes;
    ParseCells(page, nodes);
    std::vector<FilterItem> runs;
    SplitAnnotations(nodes[cellChoice == 0 ? 1 : 2], runs);
    return HitsInRuns(runs, passes, width);
}

std::vector<KwicHit> HitsInRuns(const std::vector<FilterItem>& runs, const std::vector<ComposedPass>& passes,
                                int width) {
    PlainCell cell;
    std::int32_t segment = 0;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const bool annotation = runs[r].m_nKind == FilterItem::kAnnotation;
        cell.annotation.push_back(annotation);
        // Runs the target does not mark hold no hits, but their text is the
        // cell's text all the same (positions count it).
        AddRun(cell, runs[r], static_cast<std::int32_t>(r), segment);
        ++segment;  // a run boundary also ends the context
    }

    std::vector<KwicHit> hits;
    const std::size_t w = static_cast<std::size_t>(std::max(0, width));
    for (const ComposedPass& pass : passes) {
        // Each match owns k consecutive anchors. A pass over anchors 4 to 10 (end excluded) with k
        // = 3 gives hits at 4 and 7; an incomplete group at the end is not read.
        const std::int32_t k = std::max<std::int32_t>(1, AnchorsPerMatch(pass.keyword));
        for (std::int32_t a = pass.firstAnchor; a + k <= pass.endAnchor; a += k) {
            const auto first = cell.anchors.find(a), last = cell.anchors.find(a + k - 1);
            // A hit needs both its first and last anchor in this cell; otherwise it is left out.
            if (first == cell.anchors.end() || last == cell.anchors.end()) continue;
            const auto start = static_cast<std::size_t>(first->second.first);
            // Keeps the range from running backwards when the last anchor ends before the first
            // starts; the hit text is then empty.
            const auto end = static_cast<std::size_t>(std::max(last->second.second, first->second.first));
            KwicHit h;
            h.firstAnchor = a;
            h.anchors = k;
            h.position = static_cast<std::int32_t>(start);
            h.keyword = pass.keyword;
            h.hit = Utf8Of(cell.chars, start, end);
            // Context stays in the hit's paragraph and run.
            std::size_t from = start;
            // A hit at the very end of the text has no character at start, so the paragraph of the
            // character before it is used, or 0 when the cell is empty.
            const std::int32_t segStart = start < cell.segment.size() ? cell.segment[start]
                                          : start > 0                ? cell.segment[start - 1]
                                                                     : 0;
            while (from > 0 && start - from < w && cell.segment[from - 1] == segStart) --from;
            std::size_t to = end;
            // Taken from the hit's last character, because a hit with "*" may end in a later
            // paragraph than it starts in. With width 1, a hit on "cd" in "abcdef" gets "b" on the
            // left and "e" on the right.
            const std::int32_t segEnd = end > start ? cell.segment[end - 1] : segStart;
            while (to < cell.chars.size() && to - end < w && cell.segment[to] == segEnd) ++to;
            h.left = Utf8Of(cell.chars, from, start);
            h.right = Utf8Of(cell.chars, end, to);
            const std::size_t at = start < cell.run.size() ? start : (start > 0 ? start - 1 : 0);
            h.annotation = !cell.run.empty() && cell.annotation[static_cast<std::size_t>(cell.run[at])];
            hits.push_back(std::move(h));
        }
    }
    // Passes are read one after another, so hits of different keywords need merging by position;
    // hits at the same position stay in pass order.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const KwicHit& x, const KwicHit& y) { return x.position < y.position; });
    return hits;
}

std::vector<KwicHit> KeywordsInContext(CIndex& index, std::uint32_t doc, const std::u16string& query,
                                       SearchTarget target, bool foldVariants, int width, std::int32_t* anchorsOut) {
    // An empty item list means no pairs, so no hit is left out for want of a partner.
    return KeywordsInContext(index, doc, PageMarks{query, {}}, target, foldVariants, width, anchorsOut);
}

std::vector<KwicHit> KeywordsInContext(CIndex& index, std::uint32_t doc, const PageMarks& marks, SearchTarget target,
                                       bool foldVariants, int width, std::int32_t* anchorsOut) {
    // Set to zero before the first early return, so the caller never reads a stale count.
    if (anchorsOut) *anchorsOut = 0;
    std::string name;
    if (!index.IsOpen() || !index.FileList().GetName(doc, name)) return {};
    std::string page;
    std::vector<ComposedPass> passes;
    const int anchors = index.MakeResultPage(doc, page, marks, target, foldVariants, &passes);
    if (anchorsOut) *anchorsOut = anchors;
    if (anchors == 0) return {};
    // The marked cell follows from the page number in the document's name, not from the composed
    // page.
    const int cell = CellChoiceOfPage(CFileList::PageNumberOfName(name.data(), name.size()));
    return HitsInContext(page, cell, passes, width);
}

}  // namespace koten
