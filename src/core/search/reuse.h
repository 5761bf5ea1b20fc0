// The whole-book reuse map: every pair of places on two different pages
// that are parallels of each other (parallels.h's definition, with its
// options), each pair once: page a's whole text as the passage, the
// parallels found on pages b > a. Repeats within one page are not pairs.
//
// Method: the parallels finder asked once per page would read the whole
// book for each, so the candidates come from one pass instead.
//  1. Every page's keys are cut into k-grams (the finder's seed length);
//     each distinct k-gram of a page gives one entry, its hash with the
//     page number in one 64-bit word (hash above, page below), sorted.
//  2. Pages sharing a k-gram are candidate pairs (a, b), a < b. A k-gram on
//     more than maxGramPages pages (a formula, a refrain) makes no pairs:
//     the rest of a real parallel's text pairs its pages. Pairs are kept
//     sorted and unique (compacted as they grow, so memory stays near the
//     entries' 8 bytes per character of text).
//  3. For each page a, the finder aligns a with its candidates
//     (FindForSpansAmong), so the answer on a candidate is the finder's.
// A hash collision only adds a candidate that the alignment turns away.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/search/parallels.h"

namespace koten {

struct ReuseOptions {
    ParallelOptions parallel;  // minShared and foldVariants apply; limit does not
    std::size_t maxGramPages = 64;
};

struct ReuseStats {
    std::uint64_t pages = 0;
    std::uint64_t keys = 0;           // matchable characters read
    std::uint64_t candidatePairs = 0;  // page pairs aligned
    std::uint64_t parallels = 0;
    bool stopped = false;              // the progress callback asked to stop
};

class CReuseFinder {
public:
    // The finder reads the pages (map them first with MapPages for speed).
    explicit CReuseFinder(CParallelFinder& finder) : m_Finder(finder) {}

    // Progress: stage 0 reading pages, 1 pairing, 2 aligning; done of total
    // (pages). Returning false stops the run (stats.stopped).
    using Progress = std::function<bool(int stage, std::uint64_t done, std::uint64_t total)>;
    // Called with each page's parallels, pages in order (none: not called).
    using Sink = std::function<void(std::uint32_t page, const std::vector<Parallel>& parallels)>;

    PassageProblem Run(const ReuseOptions& options, const Sink& sink, const Progress& progress, ReuseStats& stats);

private:
    CParallelFinder& m_Finder;
};

}  // namespace koten
