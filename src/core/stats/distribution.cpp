/*
 * Places the hits of a search along a range of pages. Its functions share one coordinate, the
 * ordinal: a page's place when the range's spans are laid end to end. CountPageCharacters gives
 * the page sizes by ordinal, and RatesByNode takes such sizes with the hits and works out totals
 * per contents record from running sums. HitStrip needs no sizes and lists the result pages
 * themselves in range order. In both, docs and hits are parallel lists, and a missing hits entry
 * counts as 0.
 */
#include "core/stats/distribution.h"

#include <algorithm>
#include <string>

#include "core/contents/contents.h"
#include "core/corpus/filelist.h"
#include "core/stats/page_chars.h"

namespace koten {

std::optional<std::vector<std::uint32_t>> CountPageCharacters(CFileList& files, const StatsRange& range,
                                                              SearchTarget target, const StatsProgress& progress) {
    const std::uint64_t total = range.Pages();
    std::vector<std::uint32_t> sizes(total, 0);
    std::string buffer;
    PageChars page;
    std::uint64_t ordinal = 0;
    for (const DocSpan& span : range.spans)
        for (std::uint32_t doc = span.first; doc < span.end; ++doc) {
            // A page that cannot be read keeps size 0 but still takes its ordinal, so later pages
            // stay aligned.
            if (ReadPageChars(files, doc, target, buffer, page))
                sizes[ordinal] = static_cast<std::uint32_t>(page.counted);
            ++ordinal;
            // A refusal after the last page also discards the result, although all pages have been
            // read.
            if (progress && !progress(ordinal, total)) return std::nullopt;
        }
    return sizes;
}

std::vector<NodeRate> RatesByNode(const CContents& contents, std::int32_t first, std::int32_t end, int level,
                                  const StatsRange& range, const std::vector<std::uint32_t>& sizes,
                                  const std::vector<std::uint32_t>& docs, const std::vector<std::uint32_t>& hits) {
    // Hits and characters by range ordinal, as running sums.
    const std::uint64_t pages = range.Pages();
    // Entry i sums the pages before ordinal i, so a run [a, b) is one subtraction. Sizes 100, 50,
    // 70 give 0, 100, 150, 220, and the last two pages hold 220 - 100 = 120.
    std::vector<std::uint64_t> chars(pages + 1, 0), hitSum(pages + 1, 0), pageSum(pages + 1, 0);
    for (std::uint64_t i = 0; i < pages; ++i) chars[i + 1] = chars[i] + (i < sizes.size() ? sizes[i] : 0);
    std::vector<std::uint32_t> hitsAt(pages, 0);
    std::vector<std::uint8_t> found(pages, 0);
    for (std::size_t i = 0; i < docs.size(); ++i) {
        const std::int64_t o = range.Ordinal(docs[i]);
        if (o < 0) continue;
        // A document listed twice adds its hits twice, but found is a flag, so its page counts
        // once.
        hitsAt[static_cast<std::size_t>(o)] += i < hits.size() ? hits[i] : 0;
        found[static_cast<std::size_t>(o)] = 1;
    }
    for (std::uint64_t i = 0; i < pages; ++i) {
        hitSum[i + 1] = hitSum[i] + hitsAt[i];
        pageSum[i + 1] = pageSum[i] + found[i];
    }
    std::vector<NodeRate> out;
    for (std::int32_t r = std::max(1, first); r < end && r < contents.NodeCount(); ++r) {
        const NodeItem& item = contents.Item(r);
        if (item.level != level) continue;
        NodeRate rate;
        rate.record = r;
        // The record's pages inside the range: a run of ordinals per span.
        const StatsRange own = RangeOfRecord(contents, r, range.spans.empty() ? 0 : range.spans.back().end);
        for (const DocSpan& s : own.spans) {
            for (const DocSpan& in : range.spans) {
                // The overlap of two half-open spans; it is empty when lo >= hi.
                const std::uint32_t lo = std::max(s.first, in.first), hi = std::min(s.end, in.end);
                if (lo >= hi) continue;
                // hi may lie just past the range and have no ordinal there, so b is taken from the
                // last page inside, plus 1. Ordinals are consecutive within one span, which makes
                // [a, b) exactly this overlap.
                const auto a = static_cast<std::size_t>(range.Ordinal(lo)), b = static_cast<std::size_t>(range.Ordinal(hi - 1)) + 1;
                rate.characters += chars[b] - chars[a];
                rate.hits += static_cast<std::int64_t>(hitSum[b] - hitSum[a]);
                rate.pages += static_cast<std::int64_t>(pageSum[b] - pageSum[a]);
            }
        }
        // For example, 3 hits in 12,000 characters give 2.5.
        rate.per10k = rate.characters ? 10000.0 * static_cast<double>(rate.hits) / static_cast<double>(rate.characters) : 0;
        out.push_back(rate);
    }
    return out;
}

std::vector<StripPoint> HitStrip(const StatsRange& range, const std::vector<std::uint32_t>& docs,
                                 const std::vector<std::uint32_t>& hits) {
    std::vector<StripPoint> out;
    for (std::size_t i = 0; i < docs.size(); ++i) {
        const std::int64_t o = range.Ordinal(docs[i]);
        if (o >= 0) out.push_back({static_cast<std::uint64_t>(o), docs[i], i < hits.size() ? hits[i] : 0});
    }
    // docs may come in any order, so the strip is put in range order here.
    std::sort(out.begin(), out.end(), [](const StripPoint& a, const StripPoint& b) { return a.ordinal < b.ordinal; });
    return out;
}

}  // namespace koten
