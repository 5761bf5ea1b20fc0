// Parallels (core/search/parallels.h) as rows of a table: each parallel
// with the place of its page in the book, the columns koten-tool parallels
// prints, and the provenance line of the table. A window that lists
// parallels takes the same rows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/contents/contents.h"
#include "core/contents/result_table.h"
#include "core/search/parallels.h"

namespace koten {

struct ParallelRow {
    Parallel parallel;
    std::u16string part;    // the part, book and volume that hold the parallel's page
    std::u16string book;
    std::u16string volume;
    std::int32_t page = 0;  // 0 when no volume covers the page
};

// The rows, in the parallels' order, each named by the contents nodes that
// hold its page (as the search's rows name a page).
std::vector<ParallelRow> PlaceParallels(const ContentsNodeTag* root, const std::vector<Parallel>& parallels);

// Column names, in order: passage document, start, end, parallel document,
// start, end, shared, similarity, part, book, volume, page, passage text,
// parallel text.
const std::vector<std::string>& ParallelColumns();

// A row's fields under those columns (UTF-8): the passage's document is "-"
// for typed text, the similarity has two decimals.
std::vector<std::string> ParallelFields(const ParallelRow& row);

// Similarity with two decimals ("0.95").
std::string SimilarityText(double similarity);

// How a table of parallels was made.
struct ParallelProvenance {
    std::string passage;  // "doc 12 [0, 40)", "text <typed text>"
    std::int32_t minShared = 8;
    bool foldVariants = true;
    std::size_t limit = 0;
    std::size_t rows = 0;
    std::string dataset;  // the data set's header text as one line
};

// "# " and the provenance as name=value fields, as ProvenanceLine writes a
// search's; ends with a line break.
std::string ParallelProvenanceLine(const ParallelProvenance& p, TableFormat format);

}  // namespace koten
