// One keyword matched against the posting lists of its characters: the
// documents holding it, with hit counts, before the outcome is merged into
// the result set (CResultSet). Reads the index files only, so the keywords
// of one query may be matched on several threads at once.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace koten {

class CAccelerator;
class CIndexFiles;
class CVariantTable;

struct KeywordMatch {
    enum Status { kMatched, kTooLong, kNothing } status = kNothing;
    std::vector<std::uint32_t> docs;  // ascending
    std::vector<std::uint32_t> hits;  // per document, when hits are counted
};

// kTooLong: the keyword does not fit the pattern buffer; kNothing: it has
// no indexed character, or one of them occurs nowhere. With an open
// accelerator (accelerator.h), a keyword whose terms form one phrase of
// consecutive characters is answered from it, with the same outcome; on
// damage it falls back to the index.
void MatchKeyword(const CIndexFiles& files, const CVariantTable& variants, const std::u16string& keyword,
                  bool countHits, bool foldVariants, KeywordMatch& out, const CAccelerator* accel = nullptr);

// One hit's place in the index's positions: its first and last position,
// both inclusive; a "?" at either end of the keyword counts (so first may
// lie before the page's first position).
struct HitSpan {
    std::int64_t first = 0;
    std::int64_t last = 0;
};

// A keyword's hits with their places, page by page, read from the index
// alone (the accelerator holds no places): the same hits MatchKeyword
// counts. For a keyword with "*" a hit runs from the start of its first
// piece to the end of its last. The index files must outlive the walk.
class CKeywordSpanWalk {
public:
    CKeywordSpanWalk();
    ~CKeywordSpanWalk();
    CKeywordSpanWalk(const CKeywordSpanWalk&) = delete;
    CKeywordSpanWalk& operator=(const CKeywordSpanWalk&) = delete;

    // kMatched: the walk can be asked (a keyword with no term, or a term
    // that occurs nowhere, gives kNothing and finds no hit).
    KeywordMatch::Status Start(const CIndexFiles& files, const CVariantTable& variants, const std::u16string& keyword,
                               bool foldVariants);
    // The hits in doc, ascending by first position (spans replaced); false
    // when there are none. Documents must be asked in ascending order.
    bool HitsIn(std::uint32_t doc, std::vector<HitSpan>& spans);

private:
    struct Walk;
    const CIndexFiles* m_pFiles = nullptr;
    std::unique_ptr<Walk> m_pWalk;
};

// Whether an accelerator answers the keyword (its terms form one phrase of
// consecutive characters), judged from the keyword alone.
bool AcceleratorAnswers(const std::u16string& keyword);

}  // namespace koten
