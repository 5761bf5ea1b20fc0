// The query as the variant expansion sees it: one position per character (a
// surrogate pair is one), each with the forms its variant group gives, in
// group order. A form listed twice is kept once: every keyword its second
// listing spells, the first listing spells in an earlier form.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/search/variants.h"

namespace koten {

// What one form does inside a keyword.
enum class FormKind {
    kSeparator,  // ends the keyword (U+0020, U+3000)
    kStar,       // "*"
    kWildcard,   // "?" or U+FF1F
    kLoneHigh,   // a high surrogate alone: its bytes depend on the next form
    kLiteral     // anything else, marker bytes in m_Bytes
};

struct QueryPosition {
    std::vector<std::u16string> m_Forms;
    std::vector<FormKind> m_Kinds;
    std::vector<std::string> m_Bytes;     // literal forms: their marker bytes
    std::vector<char> m_LoneLow;          // literal forms: a low surrogate alone
    std::size_t m_nFirstSeparator = std::string::npos;  // first separator form
    bool m_bJoins = false;                // some form is not a separator
    bool m_bHasLoneHigh = false;

    bool CanSeparate() const { return m_nFirstSeparator != std::string::npos; }
};

std::vector<QueryPosition> QueryPositions(const std::u16string& query, const CVariantTable& variants);

}  // namespace koten
