/*
 * Finds parallel passages between different pages in three passes, the first two each leaving a
 * sorted array of 64-bit words for the next: gram entries, then page pairs. Sorting brings equal
 * upper parts together, so the following pass is one walk over runs. A stop asked for by the
 * progress callback still returns kNone, so a caller must also look at stats.stopped; parallels
 * already given to the sink are not taken back.
 */
#include "core/search/reuse.h"

#include <algorithm>

namespace koten {

namespace {

void Compact(std::vector<std::uint64_t>& v) {
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
}

}  // namespace

PassageProblem CReuseFinder::Run(const ReuseOptions& options, const Sink& sink, const Progress& progress,
                                 ReuseStats& stats) {
    stats = ReuseStats{};
    if (options.parallel.minShared < 1) return PassageProblem::kBadMinimum;
    const std::uint32_t pages = m_Finder.PageCount();
    if (pages == 0) return PassageProblem::kClosed;
    stats.pages = pages;
    const bool fold = options.parallel.foldVariants;
    const std::int32_t k = CParallelFinder::SeedLength(options.parallel);
    // The fewest bits that hold every page number: 1000 pages take 10 bits (1024 >= 1000) and the
    // mask is 1023, leaving 54 bits for the hash.
    int pageBits = 1;
    while (pageBits < 32 && (std::uint64_t{1} << pageBits) < pages) ++pageBits;
    const std::uint64_t pageMask = (std::uint64_t{1} << pageBits) - 1;
    const auto report = [&](int stage, std::uint64_t done) {
        if (progress && !progress(stage, done, pages)) stats.stopped = true;
        return !stats.stopped;
    };

    // 1. Each page's distinct k-grams.
    std::vector<std::uint64_t> entries;
    std::vector<std::uint32_t> keys;
    std::vector<std::uint64_t> grams;
    for (std::uint32_t doc = 0; doc < pages; ++doc) {
        if ((doc & 1023) == 0 && !report(0, doc)) return PassageProblem::kNone;
        if (!m_Finder.ReadPageKeys(doc, fold, keys)) continue;
        stats.keys += keys.size();
        grams.clear();
        // Adding k to i, rather than subtracting it from the unsigned size, keeps a page shorter
        // than k from wrapping round; it gives no grams.
        for (std::size_t i = 0; i + static_cast<std::size_t>(k) <= keys.size(); ++i)
            grams.push_back(HashKeys(&keys[i], k) << pageBits | doc);
        // With one entry per gram and page, the holders below come out distinct and ascending, so
        // x < y gives a < b.
        Compact(grams);
        entries.insert(entries.end(), grams.begin(), grams.end());
    }
    std::vector<std::uint32_t>().swap(keys);
    if (!report(1, 0)) return PassageProblem::kNone;
    std::sort(entries.begin(), entries.end());

    // 2. Pages sharing a k-gram, each pair once.
    std::vector<std::uint64_t> pairs;
    std::size_t compactAt = std::size_t{1} << 24;
    std::vector<std::uint32_t> holders;
    for (std::size_t n = 0; n < entries.size();) {
        const std::uint64_t hash = entries[n] >> pageBits;
        std::size_t e = n;
        holders.clear();
        while (e < entries.size() && (entries[e] >> pageBits) == hash) holders.push_back(static_cast<std::uint32_t>(entries[e++] & pageMask));
        if (holders.size() >= 2 && holders.size() <= options.maxGramPages)
            for (std::size_t x = 0; x < holders.size(); ++x)
                for (std::size_t y = x + 1; y < holders.size(); ++y)
                    pairs.push_back(std::uint64_t{holders[x]} << 32 | holders[y]);
        if (pairs.size() >= compactAt) {
            Compact(pairs);
            // Doubling when at least half survives keeps a mostly distinct list from being sorted
            // again after every few additions: 9 million left of 16777216 moves the threshold to
            // 33554432.
            if (pairs.size() >= compactAt / 2) compactAt *= 2;
        }
        n = e;
    }
    std::vector<std::uint64_t>().swap(entries);
    Compact(pairs);
    stats.candidatePairs = pairs.size();

    // 3. Each page with its candidates.
    std::vector<std::uint32_t> candidates;
    std::vector<Parallel> found;
    ParallelOptions each = options.parallel;
    each.limit = 0;
    for (std::size_t n = 0; n < pairs.size();) {
        const auto a = static_cast<std::uint32_t>(pairs[n] >> 32);
        if (!report(2, a)) return PassageProblem::kNone;
        candidates.clear();
        // This moves n past the whole run of page a, so the continues below go on to the next
        // page.
        while (n < pairs.size() && static_cast<std::uint32_t>(pairs[n] >> 32) == a)
            candidates.push_back(static_cast<std::uint32_t>(pairs[n++] & 0xFFFFFFFFu));
        const PassageProblem problem = m_Finder.FindForSpansAmong({{a, 0, -1}}, candidates, each, found);
        if (problem == PassageProblem::kEmpty || problem == PassageProblem::kNoDocument) continue;
        if (problem != PassageProblem::kNone) return problem;
        if (found.empty()) continue;
        stats.parallels += found.size();
        if (sink) sink(a, found);
    }
    report(2, pages);
    return PassageProblem::kNone;
}

}  // namespace koten
