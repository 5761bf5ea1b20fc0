// The n-gram list of a range: the most frequent n-grams of a CNgramTable
// (ngram_table.h says what an n-gram is and how DP is computed), most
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
    double dp = 0;  // Gries's DP over the range's pages
};

// At most top rows (0: all). DP needs a table built with dispersion.
std::vector<NgramRow> TopNgrams(const CNgramTable& table, std::size_t top);

}  // namespace koten
