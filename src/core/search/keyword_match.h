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

// One hit's place in the index's positions: its first and last position,
// both inclusive; a "?" at either end of the keyword counts (so first may
// lie before the page's first position).
struct HitSpan {
    std::int64_t first = 0;
    std::int64_t last = 0;
};

// A keyword's hits with their places: the documents holding it, ascending;
// the hits of docs[i] are spans[first[i]] .. spans[first[i + 1] - 1], in
// the order the walk finds them (ascending first position).
struct KeywordSpans {
    KeywordMatch::Status status = KeywordMatch::kNothing;
    std::vector<std::uint32_t> docs;
    std::vector<std::uint32_t> first{0};
    std::vector<HitSpan> spans;
};

// The same hits MatchKeyword counts, with their places, read from the index
// alone (the accelerator holds no places). within (when given, ascending)
// limits the walk to those documents. For a keyword with "*" a hit runs from
// the start of its first piece to the end of its last.
void MatchKeywordSpans(const CIndexFiles& files, const CVariantTable& variants, const std::u16string& keyword,
                       bool foldVariants, const std::vector<std::uint32_t>* within, KeywordSpans& out);

// Whether an accelerator answers the keyword (its terms form one phrase of
// consecutive characters), judged from the keyword alone.
bool AcceleratorAnswers(const std::u16string& keyword);

}  // namespace koten
