// Keyword in context: the hits of a query on one document, each with the
// text around it, taken from the result page that MakeResultPage composes
// for the same query, target and folding (so the hits are exactly the
// marked ones).
//
// A hit is one match of one keyword: its anchors are those the match wrote
// (one per piece; a "?" gap adds one); its text runs from the first marked
// character to the last, so a "*" hit holds the text between its pieces.
// Contexts are the page text without tags, up to `width` characters on each
// side, cut where the hit's paragraph ("<p>", "<h4>") or its run of main
// text or annotation ends. Characters are code points (an Extension B
// character is one). Hits come in reading order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/corpus/composed_pass.h"
#include "core/corpus/markup.h"
#include "core/search/page_marks.h"
#include "core/search/search_target.h"

namespace koten {

class CIndex;

struct KwicHit {
    std::int32_t firstAnchor = 0;  // anchors firstAnchor .. firstAnchor + anchors - 1
    std::int32_t anchors = 0;
    bool annotation = false;     // the hit lies in an annotation
    std::int32_t position = 0;   // characters of the marked cell's text before the hit
    std::string left;            // UTF-8
    std::string hit;
    std::string right;
    std::string keyword;         // the keyword (variant form) that matched, UTF-8
};

// The marked cell (0 first, 1 second) of a composed result page taken apart
// into hits. passes: what the composition recorded (composed_pass.h).
std::vector<KwicHit> HitsInContext(const std::string& page, int cellChoice, const std::vector<ComposedPass>& passes,
                                   int width);
// The same from the marked cell already split into its runs
// (SplitAnnotations), for a caller that reads the cell for more than hits.
std::vector<KwicHit> HitsInRuns(const std::vector<FilterItem>& runs, const std::vector<ComposedPass>& passes,
                                int width);

// Composes the document's result page and takes its hits; anchorsOut (when
// given) receives the page's anchor count. Empty for a closed index or a
// document outside it.
std::vector<KwicHit> KeywordsInContext(CIndex& index, std::uint32_t doc, const std::u16string& query,
                                       SearchTarget target, bool foldVariants, int width,
                                       std::int32_t* anchorsOut = nullptr);
// The same for what a search marks (page_marks.h): with an advanced query's
// pairs, only the hits that take part in a pair.
std::vector<KwicHit> KeywordsInContext(CIndex& index, std::uint32_t doc, const PageMarks& marks, SearchTarget target,
                                       bool foldVariants, int width, std::int32_t* anchorsOut = nullptr);

}  // namespace koten
