// Makes the compact table of unihan_table.h from the Unicode Character
// Database's own text: the Unihan files (Unihan_Readings, Unihan_Variants,
// Unihan_IRGSources, in any order, concatenated), Blocks.txt and
// CJKRadicals.txt. The build runs it once (tools/make_unihan_table.cpp);
// tests run it on small fixtures.
//
// Kept: the fields of UnihanField, per character; kHangul without its
// source marks ("학:0E" -> "학"); variant fields as bare hex code points
// without their sources ("U+6588<kLau" -> "6588"). Lines that do not parse
// are counted and skipped, never guessed at.
#pragma once

#include <cstddef>
#include <string>

namespace koten {

struct UnihanSources {
    std::string unihan;    // Unihan_*.txt text, one or more files joined
    std::string blocks;    // Blocks.txt
    std::string radicals;  // CJKRadicals.txt
};

struct UnihanTableMade {
    std::string bytes;        // the table file
    std::string version;      // "15.0.0", from the Unihan headers ("" when none says)
    std::size_t characters = 0;
    std::size_t skipped = 0;  // lines that did not parse
};

UnihanTableMade MakeUnihanTable(const UnihanSources& sources);

}  // namespace koten
