// Hit marker: copies one run of a cell and wraps every hit of a keyword in
// mark and anchor markup. Works on UTF-8 bytes; does not use the index.
//
// Keyword syntax: "*" reaches any distance up to the next "<p>" or "<h4>";
// a wildcard ("?" or U+FF1F) stands for exactly three bytes of page text.
// The marker never drops, reorders or changes bytes of the run; it only
// inserts markup. Every anchor takes the counter's value, then advances it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/corpus/markup.h"

namespace koten {

inline constexpr char kMarkStart[] = "<b style='color:red;background:#D9D9D9;'>";
inline constexpr char kMarkEnd[] = "</b>";

struct HitPiece {
    enum Kind { kFirst, kStar, kGap };
    Kind m_nKind = kFirst;
    std::string m_strBytes;  // never empty
    int m_nGap = 0;          // gap pieces: wildcards since the previous piece
};

using HitPattern = std::vector<HitPiece>;

HitPattern ParseHitPattern(const std::string& keyword);

// Length of the wildcard at s[i] ("?" 1, U+FF1F 3), 0 when there is none.
std::size_t WildcardLengthAt(const std::string& s, std::size_t i);

// Appends "<a name="%04d"></a>" with the counter's value and advances it.
void AppendAnchor(std::string& out, std::int32_t& anchor);
// Reads what AppendAnchor writes, at t[i]: the anchor's number and the
// index past it; false when no anchor starts there.
bool ParseAnchor(const std::string& t, std::size_t i, std::int32_t& number, std::size_t& end);

// Appends the run's text with every complete match marked and anchored;
// returns the number of complete matches.
int MarkHits(const FilterItem& run, std::string keyword, std::string& marked,
             std::int32_t& anchor);

}  // namespace koten
