// Collocates of a search: the n-grams (ngram_table.h) found within a span
// of `left` characters before and `right` characters after each hit.
//
// The hits are those keyword in context takes from the result page of each
// document found (kwic.h: the marked matches of the query, target and
// folding), and a span is cut exactly as the concordance cuts its context:
// at a paragraph, a heading, or the edge of the hit's run of main text or
// annotation. An n-gram counts when it lies wholly in the left or the right
// span (never across the hit). Spans of hits close together overlap; an
// n-gram in both counts for each (the usual window counting).
//
// f(node) is the number of hits; f(collocate) and N come from the range's
// table, which must be built for the same n and target; documents outside
// its range are skipped. association.h defines the measures. Collocates
// whose f(pair) is below minFreq are left out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/search/search_target.h"

namespace koten {

class CIndex;
class CNgramTable;

struct CollocateOptions {
    int left = 5;
    int right = 5;
    int minFreq = 3;
};

struct CollocateRow {
    std::u32string text;
    std::uint64_t pair = 0;       // f(pair): in the spans
    std::uint64_t collocate = 0;  // f(collocate): in the range
    double mi = 0;
    double t = 0;
    double g2 = 0;
    double logDice = 0;
};

struct CollocateResult {
    std::uint64_t node = 0;        // f(node): hits
    std::uint64_t spanTokens = 0;  // R1
    std::uint64_t rangeTokens = 0; // N
    std::vector<CollocateRow> rows;  // by f(pair), most first, ties by text
};

enum class CollocateSort { kFrequency, kMi, kT, kG2, kLogDice };

// docs: the documents the search found (any order).
CollocateResult Collocates(CIndex& index, const std::vector<std::uint32_t>& docs, const std::u16string& query,
                           SearchTarget target, bool foldVariants, const CNgramTable& table,
                           const CollocateOptions& options);

// The same with the documents shared among several indexes, each opened on
// the same data set and target and used by one thread of its own (an index
// reads its files through one handle, so it is never shared): the counts
// are sums, the result is the one-index result. No index: an empty result.
CollocateResult Collocates(const std::vector<CIndex*>& indexes, const std::vector<std::uint32_t>& docs,
                           const std::u16string& query, SearchTarget target, bool foldVariants,
                           const CNgramTable& table, const CollocateOptions& options);

// Highest first; ties by f(pair), then by text.
void SortCollocates(std::vector<CollocateRow>& rows, CollocateSort by);

}  // namespace koten
