// Result page with variant folding. The page must be exactly what composing
// all variant forms of the query (joined by spaces) gives, but the forms grow
// as the product of the group sizes, so ComposeFoldedPage never lists them:
// it walks the distinct keywords in their order of first appearance and runs
// a composition pass only for keywords that can still change the page.
#pragma once

#include <string>
#include <vector>

#include "core/corpus/composed_pass.h"
#include "core/search/search_target.h"
#include "core/search/variants.h"

namespace koten {

// Same bytes and anchor count as composing every variant form of the query,
// joined by single spaces (ComposeStoredPage); 0 with out untouched when no
// form holds a keyword. passes (when given) receives the passes that marked,
// as that composition would record them.
int ComposeFoldedPage(const std::string& stored, int cellChoice, const std::u16string& query,
                      const CVariantTable& variants, SearchTarget target, std::string& out,
                      std::vector<ComposedPass>* passes = nullptr);

}  // namespace koten
