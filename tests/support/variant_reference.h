// The folded result page by its definition, for comparing with the folded
// walk: list every variant form of the query, join them with spaces and
// compose one pass per distinct keyword. Slow and plain on purpose.
#pragma once

#include <string>
#include <vector>

#include "core/search/search_target.h"
#include "core/search/variants.h"

namespace koten::test {

// Every variant form, first character slowest, however many there are (the
// table's own listing stops at kMaxVariantForms).
std::vector<std::u16string> AllVariantForms(const std::u16string& query, const CVariantTable& table);

// The result page of every variant form joined with spaces; returns the
// number of anchors, as ComposeFoldedPage does.
int ComposeEveryVariantForm(const std::string& stored, int cell, const std::u16string& query,
                            const CVariantTable& table, SearchTarget target, std::string& out);

}  // namespace koten::test
