// The n-gram list of a range: the most frequent n-grams of a CNgramTable
// (ngram_table.h says what an n-gram is and how D is computed), most
// frequent first, ties in code-point order of the text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace koten {

class CNgramTable;

struct NgramRow {
    std::u32string text;
    std::uint64_t count = 0;
    std::uint64_t pages = 0;
    double juilland = 0;  // Juilland's D over the range's pages
};

// At most top rows (0: all).
std::vector<NgramRow> TopNgrams(const CNgramTable& table, std::size_t top);

}  // namespace koten
