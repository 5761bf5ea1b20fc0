// One keyword matched against the posting lists of its characters: the
// documents holding it, with hit counts, before the outcome is merged into
// the result set (CResultSet). Reads the index files only, so the keywords
// of one query may be matched on several threads at once.
#pragma once

#include <cstdint>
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

// Whether an accelerator answers the keyword (its terms form one phrase of
// consecutive characters), judged from the keyword alone.
bool AcceleratorAnswers(const std::u16string& keyword);

}  // namespace koten
