/*
 * Works out which marks an advanced query leaves on a composed page and removes the others.
 * MarksOfSearch turns the query into keywords and items; once the page has been composed with
 * those keywords, KeepPairedMarks reads its hits back, asks CPairWalks for the same keywords'
 * places in the index, and keeps the hits that PairedFlags finds paired. WithoutAnchors then
 * rewrites the page. Page text, pass ranges and anchor count change together, so callers must go
 * on with all three. CPairWalks keeps its walks between calls, which is cheapest when documents
 * are asked in ascending order.
 */
#include "core/search/page_marks.h"

#include <algorithm>
#include <cstring>

#include "core/corpus/compose.h"
#include "core/corpus/hit_marker.h"
#include "core/search/advanced_search.h"
#include "core/search/kwic.h"
#include "core/search/query_positions.h"
#include "core/search/variants.h"

namespace koten {

namespace {

// Walks kept at once: a query has few keywords.
constexpr std::size_t kKeptWalks = 16;

bool StartsWith(const std::string& t, std::size_t at, const char* what) {
    const std::size_t n = std::strlen(what);
    return t.size() - at >= n && t.compare(at, n, what) == 0;
}

// The page without the dropped anchors and the marks they open, the other
// anchors renumbered (before[a]: dropped anchors below a). An anchor the
// marker wrote stands before its piece's mark, or first inside a gap's
// mark; a mark closes at the next mark end (as keyword in context reads
// them).
std::string WithoutAnchors(const std::string& page, const std::vector<char>& dropped,
                           const std::vector<std::int32_t>& before) {
    // Anchors numbered outside the marker's range are not renumbered; they are copied through like
    // any other text.
    const auto ours = [&](std::int32_t a) { return a >= 0 && static_cast<std::size_t>(a) < dropped.size(); };
    const std::size_t markStart = std::strlen(kMarkStart), markEnd = std::strlen(kMarkEnd);
    std::string out;
    out.reserve(page.size());
    std::vector<char> open;  // per open mark: dropped
    const auto anchor = [&](std::int32_t a) {
        std::int32_t renumbered = a - before[static_cast<std::size_t>(a)];
        AppendAnchor(out, renumbered);
    };
    for (std::size_t i = 0; i < page.size();) {
        if (page[i] != '<') {
            out.push_back(page[i++]);
            continue;
        }
        std::int32_t a = 0;
        std::size_t end = 0;
        if (ParseAnchor(page, i, a, end) && ours(a)) {
            const bool drop = dropped[static_cast<std::size_t>(a)];
            if (!drop) anchor(a);
            i = end;
            if (StartsWith(page, i, kMarkStart)) {  // the piece's mark
                // The stack remembers each mark's fate, so its end tag is written exactly when its
                // start was. The text inside is copied either way.
                open.push_back(drop);
                if (!drop) out.append(kMarkStart);
                i += markStart;
            }
            continue;
        }
        if (StartsWith(page, i, kMarkStart)) {
            // A gap's mark opens before its anchor.
            const bool gap = ParseAnchor(page, i + markStart, a, end) && ours(a) && !StartsWith(page, end, kMarkStart);
            const bool drop = gap && dropped[static_cast<std::size_t>(a)];
            open.push_back(drop);
            if (!drop) out.append(kMarkStart);
            if (gap) {
                if (!drop) anchor(a);
                i = end;
            } else {
                i += markStart;
            }
            continue;
        }
        if (StartsWith(page, i, kMarkEnd) && !open.empty()) {
            if (!open.back()) out.append(kMarkEnd);
            open.pop_back();
            i += markEnd;
            continue;
        }
        out.push_back(page[i++]);
    }
    return out;
}

}  // namespace

bool PageMarks::HasPairs() const {
    for (const AdvancedItem& item : items)
        if (item.kind != AdvancedItem::kKeyword) return true;
    return false;
}

PageMarks MarksOfSearch(const std::u16string& query, bool advanced) {
    PageMarks marks;
    if (!advanced) {
        marks.keywords = query;
        return marks;
    }
    AdvancedQuery parsed;
    if (!ParseAdvancedQuery(query, parsed).ok) return marks;
    // The keywords are read from parsed before its items are moved out. A query that does not
    // parse has already returned with empty marks.
    marks.keywords = MarkedKeywords(parsed);
    marks.items = std::move(parsed.items);
    return marks;
}

struct CPairWalks::Walk {
    const CIndexFiles* files = nullptr;
    std::u16string keyword;
    bool fold = false;
    bool started = false;
    bool matched = false;  // Start answered kMatched
    std::uint32_t last = 0;
    std::vector<HitSpan> spans;  // of the last document asked
    CKeywordSpanWalk walk;
};

CPairWalks::CPairWalks() = default;
CPairWalks::~CPairWalks() = default;

void CPairWalks::Clear() { m_Walks.clear(); }

// Answers from a kept walk where possible, since a walk only goes forward. Asked for documents 3,
// 7, 7 and 5, it starts at 3, moves on to 7, copies the stored spans for the second 7 and starts
// again for 5. Walks are found by the address of files, so the files must outlive them or Clear
// must come first.
void CPairWalks::HitsOf(const CIndexFiles& files, const CVariantTable& variants, const std::u16string& keyword,
                        bool fold, std::uint32_t doc, std::vector<HitSpan>& spans) {
    Walk* w = nullptr;
    for (const auto& p : m_Walks)
        if (p->files == &files && p->fold == fold && p->keyword == keyword) w = p.get();
    if (!w) {
        // Dropping every walk at the limit costs only restarts, because each one can be rebuilt
        // from its keyword.
        if (m_Walks.size() >= kKeptWalks) m_Walks.clear();
        m_Walks.push_back(std::make_unique<Walk>());
        w = m_Walks.back().get();
        w->files = &files;
        w->keyword = keyword;
        w->fold = fold;
    }
    if (w->started && doc == w->last) {  // both sides of a pair with one keyword
        spans = w->spans;
        return;
    }
    if (!w->started || doc < w->last) {
        w->matched = w->walk.Start(files, variants, keyword, fold) == KeywordMatch::kMatched;
        w->started = true;
    }
    w->last = doc;
    // A failed start or a document without hits stores an empty list, so a repeated question gets
    // the same answer.
    if (!w->matched || !w->walk.HitsIn(doc, w->spans)) w->spans.clear();
    spans = w->spans;
}

// Tells whether passKeyword can be spelt by taking one form at each position of keyword. With
// forms {a, b} then {c}, "bc" fits: b leads to position 1, byte 1, and c to position 2, byte 2,
// where both end. Several partial spellings stay on the stack because forms may differ in byte
// length.
bool IsFormOf(const std::string& passKeyword, const std::u16string& keyword, bool foldVariants,
              const CVariantTable& variants) {
    if (!foldVariants) return passKeyword == KeywordToUtf8(keyword);
    const std::vector<QueryPosition> positions = QueryPositions(keyword, variants);
    // Depth first: each position's forms against the bytes that follow.
    std::vector<std::pair<std::size_t, std::size_t>> todo = {{0, 0}};  // (position, byte)
    while (!todo.empty()) {
        const auto [p, at] = todo.back();
        todo.pop_back();
        if (p == positions.size()) {
            if (at == passKeyword.size()) return true;
            continue;
        }
        for (const std::u16string& form : positions[p].m_Forms) {
            const std::string bytes = KeywordToUtf8(form);
            // compare stops at the end of passKeyword, so a form longer than what is left does not
            // match, and the byte offset never passes the end.
            if (!bytes.empty() && passKeyword.compare(at, bytes.size(), bytes) == 0)
                todo.push_back({p + 1, at + bytes.size()});
        }
    }
    return false;
}

// Returns the number of anchors left. With no pairs, no anchors or nothing to drop, page and
// passes stay as they were.
int KeepPairedMarks(const CIndexFiles& files, const CVariantTable& variants, CPairWalks& walks, std::uint32_t doc,
                    const PageMarks& marks, bool foldVariants, int cellChoice, int anchors, std::string& page,
                    std::vector<ComposedPass>& passes) {
    if (!marks.HasPairs() || anchors <= 0 || passes.empty()) return anchors;
    // Width 0, as only the anchors and the order of the hits matter here. This must come before
    // the page is rewritten, while its anchors still agree with passes.
    const std::vector<KwicHit> hits = HitsInContext(page, cellChoice, passes, 0);

    // The query's distinct keywords; plain: some item is the keyword alone.
    std::vector<std::u16string> keywords;
    std::vector<char> plain;
    const auto keywordIndex = [&](const std::u16string& k, bool isPlain) {
        std::size_t i = 0;
        while (i < keywords.size() && keywords[i] != k) ++i;
        if (i == keywords.size()) {
            keywords.push_back(k);
            plain.push_back(0);
        }
        if (isPlain) plain[i] = 1;
        return i;
    };
    std::vector<std::pair<std::size_t, std::size_t>> pairKeywords;
    for (const AdvancedItem& item : marks.items) {
        const std::size_t first = keywordIndex(item.first, item.kind == AdvancedItem::kKeyword);
        // Plain items get an entry too, which keeps this list in step with marks.items.
        pairKeywords.push_back({first, item.kind == AdvancedItem::kKeyword ? first : keywordIndex(item.second, false)});
    }
    // Which keywords each pass is a form of.
    std::vector<std::vector<char>> formOf(passes.size(), std::vector<char>(keywords.size()));
    for (std::size_t p = 0; p < passes.size(); ++p)
        for (std::size_t k = 0; k < keywords.size(); ++k)
            formOf[p][k] = IsFormOf(passes[p].keyword, keywords[k], foldVariants, variants);
    std::vector<std::size_t> passOf(hits.size(), 0);
    // Hits are in reading order, not anchor order, so each search starts from the first pass; the
    // passes must ascend by anchor. With passes ending at 4 and 9, anchor 4 belongs to the second,
    // as the end is excluded.
    for (std::size_t h = 0; h < hits.size(); ++h)
        while (passOf[h] + 1 < passes.size() && hits[h].firstAnchor >= passes[passOf[h]].endAnchor) ++passOf[h];

    // A hit stays when it is of a plain keyword, of no keyword at all, or
    // paired.
    std::vector<char> keep(hits.size(), 1);
    for (std::size_t h = 0; h < hits.size(); ++h) {
        bool ofPair = false, ofPlain = false;
        for (std::size_t k = 0; k < keywords.size(); ++k) {
            if (!formOf[passOf[h]][k]) continue;
            (plain[k] ? ofPlain : ofPair) = true;
        }
        // Hits that are only of paired keywords start as dropped. The loop below can only turn
        // keep on, so a partner in any one item is enough.
        keep[h] = ofPlain || !ofPair;
    }
    std::vector<HitSpan> spansA, spansB;
    std::vector<char> inA, inB;
    for (std::size_t i = 0; i < marks.items.size(); ++i) {
        const AdvancedItem& item = marks.items[i];
        if (item.kind == AdvancedItem::kKeyword) continue;
        walks.HitsOf(files, variants, item.first, foldVariants, doc, spansA);
        walks.HitsOf(files, variants, item.second, foldVariants, doc, spansB);
        // Yields one flag per span, in span order, for each side; a kBefore item also asks for the
        // order of the two.
        PairedFlags(spansA, spansB, item.distance, item.kind == AdvancedItem::kBefore, inA, inB);
        for (const auto& [k, flags] : {std::make_pair(pairKeywords[i].first, &inA),
                                       std::make_pair(pairKeywords[i].second, &inB)}) {
            std::vector<std::size_t> onPage;  // the keyword's hits, reading order
            for (std::size_t h = 0; h < hits.size(); ++h)
                if (formOf[passOf[h]][k]) onPage.push_back(h);
            // Marks and index hits not one to one: every mark stays.
            const bool matched = onPage.size() == flags->size();
            // The j-th mark on the page is taken as the j-th span in the index. With three marks
            // and flags 1, 0, 1 the second gets no support from this item; with three marks and
            // two flags all three stay.
            for (std::size_t j = 0; j < onPage.size(); ++j)
                if (!matched || (*flags)[j]) keep[onPage[j]] = 1;
        }
    }

    std::vector<char> dropped(static_cast<std::size_t>(anchors), 0);
    bool any = false;
    for (std::size_t h = 0; h < hits.size(); ++h) {
        if (keep[h]) continue;
        // All anchors of a hit go together, so a match of several pieces never keeps half its
        // marks.
        for (std::int32_t a = hits[h].firstAnchor; a < hits[h].firstAnchor + hits[h].anchors; ++a)
            if (a >= 0 && a < anchors) dropped[static_cast<std::size_t>(a)] = any = true;
    }
    if (!any) return anchors;
    std::vector<std::int32_t> before(static_cast<std::size_t>(anchors) + 1, 0);
    // Running count with one extra entry for the end. Dropped flags 0, 1, 1, 0 give before = 0, 0,
    // 1, 2, 2, so anchor 3 becomes 1 and two anchors remain.
    for (std::size_t a = 0; a < dropped.size(); ++a) before[a + 1] = before[a] + dropped[a];
    page = WithoutAnchors(page, dropped, before);
    std::vector<ComposedPass> left;
    for (const ComposedPass& p : passes) {
        // A pass may end at anchors itself, which the extra entry covers; min keeps larger values
        // inside the table. In the same example a pass from 0 to 4 becomes 0 to 2.
        const auto at = [&](std::int32_t x) { return x - before[static_cast<std::size_t>(std::min(x, anchors))]; };
        NotePass(&left, p.keyword, at(p.firstAnchor), at(p.endAnchor));
    }
    passes.swap(left);
    return anchors - before.back();
}

}  // namespace koten
