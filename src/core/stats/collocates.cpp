/*
 * Counts the n-grams standing near the hits of a search and scores them against the range's table.
 * The documents are first sorted and made unique, because CountSpans walks the range's spans
 * forward alongside them. CountSpans finds a page's hits, in its stored text or in its composed
 * result page, and gathers the totals into a SpanCounts. With several indexes there is one
 * SpanCounts per thread, and these are summed after the threads end. RowsOf then joins the totals
 * with the table, works out the measures and sorts the rows.
 */
#include "core/stats/collocates.h"

#include <algorithm>
#include <thread>
#include <unordered_map>

#include "core/corpus/compose.h"
#include "core/corpus/filelist.h"
#include "core/corpus/markup.h"
#include "core/search/index.h"
#include "core/search/kwic.h"
#include "core/stats/association.h"
#include "core/stats/literal_hits.h"
#include "core/stats/ngram_table.h"
#include "core/stats/page_chars.h"

namespace koten {

namespace {

struct KeyHash {
    // The sum may wrap, which does no harm: equal keys still hash alike, and keys that collide are
    // told apart by operator==.
    std::size_t operator()(const NgramKey& k) const { return std::hash<std::uint64_t>()(k.a * 31 + k.b); }
};

// Counts code points by skipping UTF-8 continuation bytes (10xxxxxx), so a three-byte kanji adds
// 1. Hit lengths need this unit because page.chars is indexed by character, not by byte.
std::size_t CharCount(const std::string& utf8) {
    std::size_t n = 0;
    for (const char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

}  // namespace

namespace {

// What the spans of some documents hold.
struct SpanCounts {
    // Raised for a hit even when its spans hold no n-gram.
    std::uint64_t node = 0;
    // Grows in step with pairs, so it equals the sum of the counts there; RowsOf uses it as R1.
    std::uint64_t spanTokens = 0;
    std::unordered_map<NgramKey, std::uint64_t, KeyHash> pairs;
};

// Counts the spans of the hits on documents [first, last) (sorted, unique).
void CountSpans(CIndex& index, const std::uint32_t* first, const std::uint32_t* last, const std::u16string& query,
                SearchTarget target, bool foldVariants, const CNgramTable& table, const CollocateOptions& options,
                SpanCounts& out) {
    const auto n = static_cast<std::size_t>(table.N());
    // A negative width becomes 0 before the cast, which would otherwise turn it into a huge
    // unsigned span.
    const auto left = static_cast<std::size_t>(std::max(0, options.left));
    const auto right = static_cast<std::size_t>(std::max(0, options.right));
    std::string composed, name, stored, literal;
    // An empty literal is the flag that sends the pages below to composition.
    if (!IsSingleLiteralQuery(query, foldVariants, index.Variants(), literal)) literal.clear();
    const std::size_t literalChars = CharCount(literal);
    std::vector<std::pair<std::int32_t, std::size_t>> hitPositions;  // character and length of each hit
    std::vector<std::int32_t> literalPositions;
    std::vector<ComposedPass> passes;
    std::vector<HTMLNode> nodes;
    std::vector<FilterItem> runs;
    PageChars page;
    const StatsRange& range = table.Range();
    std::size_t span = 0;  // the range's span at or after the last document (docs are sorted)
    for (const std::uint32_t* it = first; it != last; ++it) {
        const std::uint32_t doc = *it;
        while (span < range.spans.size() && range.spans[span].end <= doc) ++span;
        // The documents ascend, so once the spans run out no later document can be in the range.
        if (span == range.spans.size()) break;
        // The document lies in a gap before the current span.
        if (doc < range.spans[span].first) continue;
        if (!index.FileList().GetName(doc, name)) continue;
        const std::int32_t pageNumber = CFileList::PageNumberOfName(name.data(), name.size());
        // A query that marks in one pass of one literal keyword has its hits
        // found in the stored page's runs, the page uncomposed; any other
        // query, or a page whose text could mark otherwise, is composed.
        hitPositions.clear();
        bool found = false;
        if (!literal.empty() && index.FileList().ReadText(doc, stored)) {
            nodes.clear();
            ParseCells(stored, nodes);
            runs.clear();
            // ParseCells appends to nodes, so it is cleared first; the page number then chooses
            // between cells 1 and 2. The composed branch makes the same choice, so both ways read
            // the same cell.
            SplitAnnotations(nodes[CellChoiceOfPage(pageNumber) == 0 ? 1 : 2], runs);
            // On false, page and literalPositions may be half filled. The composed branch
            // therefore fills hitPositions afresh and reads page again.
            found = ReadLiteralHits(runs, target, literal, page, literalPositions);
        }
        if (!found) {
            // One composition: the hits and the characters come from the
            // same result page, whose cell text (tags aside) is the stored
            // page's, so the positions kwic counts index page.chars directly.
            passes.clear();
            // The passes filled here belong to this very composition, and HitsInRuns needs them to
            // read its hits.
            if (index.MakeResultPage(doc, composed, query, target, foldVariants, &passes) == 0) continue;
            nodes.clear();
            ParseCells(composed, nodes);
            runs.clear();
            SplitAnnotations(nodes[CellChoiceOfPage(pageNumber) == 0 ? 1 : 2], runs);
            for (const KwicHit& h : HitsInRuns(runs, passes, 0))
                hitPositions.emplace_back(h.position, CharCount(h.hit));
            // Without hits, page may still hold an earlier document; the empty check below leaves
            // before it is read.
            if (!hitPositions.empty()) ReadPageCharsOfRuns(runs, target, page);
        } else {
            for (const std::int32_t p : literalPositions) hitPositions.emplace_back(p, literalChars);
        }
        if (hitPositions.empty()) continue;
        const std::size_t size = page.chars.size();
        for (const auto& [position, length] : hitPositions) {
            ++out.node;
            // The span rule of HitsInContext.
            const auto start = std::min(static_cast<std::size_t>(std::max(0, position)), size);
            // Both ends are clamped to the page, so start <= end <= size holds for all the
            // indexing below.
            const std::size_t end = std::min(start + length, size);
            // A hit starting at the very end of the page has no character of its own there and
            // takes the segment of the last one; on an empty page the value is 0 and nothing is
            // indexed.
            const std::int32_t segStart = start < size ? page.segment[start] : start > 0 ? page.segment[start - 1] : 0;
            const std::int32_t segEnd = end > start ? page.segment[end - 1] : segStart;
            // Walks back until the width is used up, the page begins or the segment changes. With
            // left 5 and start 12, from stops at 7 at the lowest.
            std::size_t from = start;
            while (from > 0 && start - from < left && page.segment[from - 1] == segStart) --from;
            // The same walk forward, against the segment of the hit's last character, which can
            // differ from that of its first.
            std::size_t to = end;
            while (to < size && to - end < right && page.segment[to] == segEnd) ++to;
            // The two sides are scanned apart so that no n-gram crosses the hit. A full side of 5
            // characters gives at most 4 n-grams of length 2; a side shorter than n gives none.
            for (const auto& [a, b] : {std::make_pair(from, start), std::make_pair(end, to)})
                for (std::size_t i = a; i + n <= b; ++i) {
                    // Positions that do not start a valid n-gram add to neither the pair nor R1,
                    // matching how the table counts its own tokens.
                    if (!page.IsNgram(i, n)) continue;
                    ++out.pairs[KeyOf(page.chars.data() + i, n)];
                    ++out.spanTokens;
                }
        }
    }
}

// A document listed twice would have its hits counted twice, and one out of order could be passed
// over by the forward walk in CountSpans.
std::vector<std::uint32_t> SortedDocs(const std::vector<std::uint32_t>& docs) {
    std::vector<std::uint32_t> sorted(docs);
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    return sorted;
}

CollocateResult RowsOf(const SpanCounts& counts, const CNgramTable& table, const CollocateOptions& options) {
    CollocateResult result;
    result.rangeTokens = table.Tokens();
    result.node = counts.node;
    result.spanTokens = counts.spanTokens;
    const auto n = static_cast<std::size_t>(table.N());
    for (const auto& [key, count] : counts.pairs) {
        // A minFreq below 1 works as 1, which also keeps a negative value from becoming a huge
        // unsigned limit.
        if (count < static_cast<std::uint64_t>(std::max(1, options.minFreq))) continue;
        // An n-gram missing from the table gets a collocate frequency of 0.
        const CNgramTable::Entry* e = table.Find(key);
        CollocateRow row;
        row.text = CharsOf(key, n);
        row.pair = count;
        row.collocate = e ? e->count : 0;
        // The order is that of Contingency's fields: o11, r1, c1, n.
        const Contingency c{static_cast<double>(count), static_cast<double>(result.spanTokens),
                            static_cast<double>(row.collocate), static_cast<double>(result.rangeTokens)};
        row.mi = MutualInformation(c);
        row.t = TScore(c);
        row.g2 = LogLikelihood(c);
        // logDice takes the number of hits, where the other three measures take the span tokens as
        // R1.
        row.logDice = LogDice(c.o11, static_cast<double>(result.node), c.c1);
        result.rows.push_back(std::move(row));
    }
    SortCollocates(result.rows, CollocateSort::kFrequency);
    return result;
}

}  // namespace

CollocateResult Collocates(CIndex& index, const std::vector<std::uint32_t>& docs, const std::u16string& query,
                           SearchTarget target, bool foldVariants, const CNgramTable& table,
                           const CollocateOptions& options) {
    const std::vector<std::uint32_t> sorted = SortedDocs(docs);
    SpanCounts counts;
    CountSpans(index, sorted.data(), sorted.data() + sorted.size(), query, target, foldVariants, table, options,
               counts);
    return RowsOf(counts, table, options);
}

CollocateResult Collocates(const std::vector<CIndex*>& indexes, const std::vector<std::uint32_t>& docs,
                           const std::u16string& query, SearchTarget target, bool foldVariants,
                           const CNgramTable& table, const CollocateOptions& options) {
    const std::vector<std::uint32_t> sorted = SortedDocs(docs);
    // At least one part, so that counts[0] exists even with no index or document, and never more
    // parts than documents otherwise. For 10 documents and 4 indexes the bounds are 0, 2, 5, 7 and
    // 10.
    const std::size_t parts = std::max<std::size_t>(1, std::min(indexes.size(), sorted.size()));
    // Sized before any thread starts and never resized, so each worker can write its own element
    // without a lock.
    std::vector<SpanCounts> counts(parts);
    std::vector<std::thread> workers;
    // Contiguous runs of documents, one per index; the first runs here.
    const auto bound = [&](std::size_t k) { return sorted.data() + sorted.size() * k / parts; };
    for (std::size_t k = 1; k < parts; ++k)
        workers.emplace_back([&, k] {
            // Each worker has its own index and SpanCounts; the query, the options and the table
            // are shared and passed as const.
            CountSpans(*indexes[k], bound(k), bound(k + 1), query, target, foldVariants, table, options, counts[k]);
        });
    if (!indexes.empty())
        CountSpans(*indexes[0], bound(0), bound(1), query, target, foldVariants, table, options, counts[0]);
    // Must come before the sums, which read what the workers write, and before the locals they
    // hold by reference go away.
    for (std::thread& w : workers) w.join();
    // Sums: the same counts whatever the split.
    for (std::size_t k = 1; k < parts; ++k) {
        counts[0].node += counts[k].node;
        counts[0].spanTokens += counts[k].spanTokens;
        // A key new to counts[0] starts at 0, so n-grams seen by just one worker are kept too.
        for (const auto& [key, count] : counts[k].pairs) counts[0].pairs[key] += count;
    }
    return RowsOf(counts[0], table, options);
}

void SortCollocates(std::vector<CollocateRow>& rows, CollocateSort by) {
    const auto value = [by](const CollocateRow& r) {
        switch (by) {
        case CollocateSort::kMi: return r.mi;
        case CollocateSort::kT: return r.t;
        case CollocateSort::kG2: return r.g2;
        case CollocateSort::kLogDice: return r.logDice;
        // Leaves the switch for the pair count returned below.
        case CollocateSort::kFrequency: break;
        }
        return static_cast<double>(r.pair);
    };
    // The rows come out of an unordered map and std::sort is not stable, so the tie rules are what
    // make the order repeatable.
    std::sort(rows.begin(), rows.end(), [&](const CollocateRow& x, const CollocateRow& y) {
        const double vx = value(x), vy = value(y);
        if (vx != vy) return vx > vy;
        if (x.pair != y.pair) return x.pair > y.pair;
        return x.text < y.text;
    });
}

}  // namespace koten
