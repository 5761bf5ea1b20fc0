// What a search's result page marks. A plain query marks every hit of its
// keywords. An advanced query (advanced_query.h) marks its positive
// keywords, but the keywords of a NEAR/BEFORE pair only where a hit takes
// part in a pair, so that the marks the reader steps through, keyword in
// context and the hits the search counted for the pair are the same hits.
//
// How: the page is composed for all the positive keywords as before
// (MakeResultPage), then the marks of unpaired hits are taken off. Pairing
// is the search's own (PairedFlags over the index's places of both
// keywords on that page); a keyword's marks in reading order are matched
// one to one with its hits in the index. Where the two do not correspond
// (the marker marks overlapping hits of a keyword once, the index each; a
// data set numbers characters the page shows apart as neighbours) that
// keyword's marks all stay, as a plain keyword's do. A keyword that is also
// a plain item of the query keeps every mark; a hit kept by any pair it is
// in stays. Removing a hit removes its anchors and the marks they open; the
// anchors left are renumbered 0..k-1 keeping their order, and the passes
// (composed_pass.h) shrink with them, so the page reads exactly as one the
// marker wrote.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/corpus/composed_pass.h"
#include "core/search/advanced_query.h"
#include "core/search/keyword_match.h"

namespace koten {

class CIndexFiles;
class CVariantTable;

struct PageMarks {
    std::u16string keywords;          // the keywords composed, separated by spaces
    std::vector<AdvancedItem> items;  // advanced: the positive items; empty for a plain query

    bool HasPairs() const;
};

// A plain query marks itself; an advanced one its positive keywords and
// items (a refused advanced query marks nothing).
PageMarks MarksOfSearch(const std::u16string& query, bool advanced);

// The index's hits of keywords page by page, each keyword's walk kept
// while pages are asked in ascending order (keyword in context over a
// result list), started again otherwise.
class CPairWalks {
public:
    CPairWalks();
    ~CPairWalks();
    CPairWalks(const CPairWalks&) = delete;
    CPairWalks& operator=(const CPairWalks&) = delete;

    void HitsOf(const CIndexFiles& files, const CVariantTable& variants, const std::u16string& keyword, bool fold,
                std::uint32_t doc, std::vector<HitSpan>& spans);
    // Forgets every walk (the index files closed or opened again).
    void Clear();

private:
    struct Walk;
    std::vector<std::unique_ptr<Walk>> m_Walks;
};

// Takes the marks of unpaired hits off a page composed for
// marks.keywords; passes: what that composition recorded (replaced by what
// is left). Returns the anchors left.
int KeepPairedMarks(const CIndexFiles& files, const CVariantTable& variants, CPairWalks& walks, std::uint32_t doc,
                    const PageMarks& marks, bool foldVariants, int cellChoice, int anchors, std::string& page,
                    std::vector<ComposedPass>& passes);

// Whether a composition pass's keyword (UTF-8, as the marker saw it) is a
// form of a query keyword: the keyword itself, or with folding one of its
// variant spellings.
bool IsFormOf(const std::string& passKeyword, const std::u16string& keyword, bool foldVariants,
              const CVariantTable& variants);

}  // namespace koten
