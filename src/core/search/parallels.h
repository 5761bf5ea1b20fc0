// Parallels of a passage: the other places in the book that share a stretch
// of text with it, allowing variant forms and a few differences.
//
// Definitions:
//  - Text: a page's text is page_text.h's (the text cell without tags and
//    style rules), and positions count its characters from 0. Matching
//    looks only at the matchable characters (page_text.h: those with a term
//    slot, fullwidth punctuation aside); the others are kept for display. A character's key is the character itself, or, with folding
//    on, its variant group (the first group of yitizi.txt holding it), so
//    that variant forms are equal.
//  - Passage: spans of pages (one span of a page, or whole pages such as a
//    volume's), or typed text. Each span is matched on its own; a stretch
//    never crosses from one span into the next.
//  - Parallel: a stretch of a page aligned with a stretch of the passage by
//    alignment.h (local alignment, cut to at most one difference per ten
//    columns) that shares at least minShared keys. The passage's own spans
//    are not searched; the rest of their pages is. On one page, stretches
//    whose page spans overlap and that come from the same passage span are
//    one parallel: the one that shares most (then the most similar, then the
//    first) is kept.
//  - Similarity: shared keys / columns (shared + substituted + inserted +
//    dropped). Order: shared keys, similarity (both descending), then
//    document, start, passage start (ascending).
//
// Method (how the definition is met without aligning every page):
//  1. Seeds. Every stretch that qualifies holds k = min(5, minShared)
//     consecutive equal keys (with 9 x differences <= shared, the shared
//     keys between differences make a run of at least 5 once 8 or more are
//     shared, and a stretch of fewer than 10 columns has no difference). So
//     the passage is cut into its k-grams of keys.
//  2. Candidate pages from the index alone: for each key the documents of
//     its term slot (the group's slot when folding) are read from the
//     whole-text index, document entries only. A page is a candidate when
//     it holds every key of some k-gram and the k-gram's three rarest keys
//     lie near each other in it: each one d keys after the one before in
//     the k-gram at d to 2d + 2 index positions after it (punctuation and
//     line breaks take positions in some data sets, not in others); their
//     positions are read only in the pages holding every key. The pages
//     themselves are then read (step 3), so index positions serve only to
//     choose pages. A passage of more than 4096 k-grams (indexedGrams)
//     shares some k-gram with nearly every page: every page is a
//     candidate. Where a data set leaves a wide gap in its positions
//     between paragraphs or at a note, a stretch that crosses it with no
//     k-gram on either side (fewer than about ten characters) is not seen
//     through the index.
//  3. On each candidate page, the page's k-grams are looked up in a table of
//     the passage's; each hit is a seed (passage key i, page key j). A
//     k-gram the passage holds more than 64 times (a run of one character)
//     seeds nothing, so that such runs cost no more than other text. Seeds
//     are grouped by diagonal j - i (a new group where the diagonal jumps by
//     more than 16 or the group's diagonals spread over more than 64) and,
//     within a group, by passage position (a new group after a gap of more
//     than 64 keys).
//  4. Each group is aligned (alignment.h) in a window reaching 16 keys
//     beyond its first and last seeds, on the diagonals of its seeds
//     widened by 16 (each insertion or deletion moves the path by one
//     diagonal; between seeds the path stays near theirs, and beyond the
//     outer seeds it runs at most a few keys), clipped to the passage span
//     and to the part of the page outside the passage's own spans.
//  5. Stretches are merged per page and ordered as defined above; limit
//     keeps the first ones.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/search/page_source.h"

namespace koten {

class CIndex;

struct ParallelOptions {
    std::int32_t minShared = 8;  // at least 1
    bool foldVariants = true;
    std::size_t limit = 0;  // 0: every parallel
    // Passages of more k-grams than this look at every page instead of
    // asking the index for candidate pages (same answer, other speed).
    std::size_t indexedGrams = 4096;
    // Optional: told before each candidate page is read (its document, the
    // documents in the book, so a window can show progress); returning
    // false stops the search, which then gives kStopped and no parallel.
    std::function<bool(std::uint32_t doc, std::uint32_t docCount)> progress;
};

// A span of one page's text: characters [start, end); end -1 for the page's
// end.
struct PassageSpan {
    std::uint32_t doc = 0;
    std::int32_t start = 0;
    std::int32_t end = -1;
};

enum class PassageProblem {
    kNone,
    kClosed,      // the index is not open
    kNoDocument,  // a span's document is not in the book
    kBadSpan,     // start < 0, end beyond the page's text, or start > end
    kEmpty,       // the passage holds no matchable character
    kBadMinimum,  // minShared below 1
    kStopped,     // options.progress asked to stop
};

// The hash of n consecutive keys: the finder's k-gram table and the reuse
// map's pairing of pages use it.
std::uint64_t HashKeys(const std::uint32_t* keys, std::int32_t n);

// English words for a problem, for messages.
const char* PassageProblemText(PassageProblem problem);

struct Parallel {
    bool typed = false;               // the passage was typed text (passageDoc unused)
    std::uint32_t passageDoc = 0;
    std::int32_t passageStart = 0;    // characters of the passage's page (or typed text)
    std::int32_t passageEnd = 0;      // exclusive
    std::uint32_t doc = 0;
    std::int32_t start = 0;
    std::int32_t end = 0;             // exclusive
    std::int32_t shared = 0;          // keys shared (variant forms counted equal included)
    std::int32_t differences = 0;     // substituted, inserted and dropped keys
    double similarity = 0;            // shared / (shared + differences)
    // The two stretches as they read, each with its own characters between
    // the aligned ones, the differences marked alike in both: [甲/乙] a
    // substitution, [+乙] a character only the parallel has, [-甲] one only
    // the passage has, {甲=乙} variant forms counted equal (甲 the passage's,
    // 乙 the parallel's). UTF-8.
    std::string passageText;
    std::string parallelText;
};

// Finds parallels through one open whole-text index. Holds the variant
// lookup made from the index's table, so a finder serves many passages.
class CParallelFinder {
public:
    explicit CParallelFinder(CIndex& index);
    // Reads pages through a mapping of the corpus store in dir (the index's
    // data set) rather than the index's file calls: the same pages, faster
    // when many are read. False (and pages read as before) when the files
    // cannot be mapped or hold another number of pages.
    bool MapPages(const std::string& dir, const std::string& base = "Index");

    PassageProblem FindForSpans(const std::vector<PassageSpan>& spans, const ParallelOptions& options,
                                std::vector<Parallel>& out);
    PassageProblem FindForText(const std::u16string& text, const ParallelOptions& options, std::vector<Parallel>& out);
    // As FindForSpans, but only the listed pages are searched and the index
    // is not asked for candidates (step 2 is the caller's). The whole-book
    // reuse map (reuse.h) gives the pages that share a k-gram with the
    // passage.
    PassageProblem FindForSpansAmong(const std::vector<PassageSpan>& spans, const std::vector<std::uint32_t>& pages,
                                     const ParallelOptions& options, std::vector<Parallel>& out);

    // A page's matchable characters as the finder's keys (the character, or
    // its variant group's key when folding), in text order. False when the
    // page cannot be read.
    bool ReadPageKeys(std::uint32_t doc, bool fold, std::vector<std::uint32_t>& keys);
    // The seed length: every parallel holds this many consecutive equal keys.
    static std::int32_t SeedLength(const ParallelOptions& options);
    std::uint32_t PageCount() const;

    // What the last search looked at (for benchmarks and tests).
    std::size_t CandidatePages() const { return m_nCandidates; }

private:
    struct Segment;
    PassageProblem ReadSpans(const std::vector<PassageSpan>& spans, std::vector<Segment>& segments);
    // given: the candidate pages, or null to ask the index.
    PassageProblem Find(std::vector<Segment>& segments, const ParallelOptions& options,
                        const std::vector<std::uint32_t>* given, std::vector<Parallel>& out);
    std::uint32_t KeyOf(char32_t c, bool fold) const;
    std::int32_t SlotOf(char32_t c, bool fold) const;
    bool ReadPage(std::uint32_t doc, std::u32string& text);

    CIndex& m_Index;
    CMappedPages m_Pages;
    std::string m_strStored;  // scratch for ReadPage
    std::vector<std::int16_t> m_GroupOf;  // by code point: its group number (< kMaxVariantGroups), or -1
    std::size_t m_nCandidates = 0;
};

}  // namespace koten
