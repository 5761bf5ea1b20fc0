// Page composition: a stored page with every hit of every keyword marked
// and numbered, written into a fixed page skeleton. CFileList::ComposePage
// reads the document and calls ComposeStoredPage.
//
// Keywords are the maximal runs of the query between U+0020 and U+3000; each
// distinct keyword (by its UTF-8 bytes) is marked once, in order of first
// appearance, each pass working on the page the previous pass wrote. One
// anchor counter runs across the whole page. A keyword that matches the
// marks of earlier passes (letters of their tags, or text inside a damaged
// page's unclosed tag) marks inside them, so each such pass can multiply the
// page; once the page or the bytes written grow too large (CMarkingBudget),
// no further pass runs.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/corpus/composed_pass.h"
#include "core/search/search_target.h"

namespace koten {

// When marking stops. A page may grow to 32 times the stored page (at least
// 256 KiB), and the passes that change it may write 8 times that in all; far
// above any real page with every character marked, yet a bound on the time
// a page full of marks takes.
class CMarkingBudget {
public:
    explicit CMarkingBudget(std::size_t stored)
        : m_nPageLimit(std::max<std::size_t>(std::size_t(256) << 10, stored * 32)) {}

    // Whether no further pass may run on a page of this size.
    bool Exhausted(std::size_t page) const { return page > m_nPageLimit || m_nWritten > 8 * m_nPageLimit; }
    // A pass wrote a page of this size that differs from the one it read.
    void Charge(std::size_t page) { m_nWritten += page; }

private:
    std::size_t m_nPageLimit;
    std::size_t m_nWritten = 0;
};

inline bool IsKeywordSeparator(char16_t c) { return c == u' ' || c == u'\u3000'; }

// UTF-16 to UTF-8 for the marker: a pair becomes four bytes, an unpaired
// surrogate followed by more text is encoded on its own (three bytes), a high
// surrogate as the last unit is dropped.
std::string KeywordToUtf8(const std::u16string& keyword);

// The cell to mark: 0 first cell (even page numbers), 1 second cell (odd).
int CellChoiceOfPage(std::int32_t pageNumber);

// Whether a target marks a run: the whole text marks every run, the main
// text the runs outside annotations, the annotations the runs inside.
inline bool TargetMarks(SearchTarget target, bool annotation) {
    return annotation ? target != SearchTarget::kMain : target != SearchTarget::kNotes;
}

// One pass: clears out and writes the working page into it with the keyword
// marked in the runs of the chosen cell that the target covers. Returns the
// number of matches marked; the anchor counter advances by the anchors. A
// pass that marked is recorded into passes (when given).
int ComposePass(const std::string& working, std::string& out, const std::string& keyword,
                int cellChoice, SearchTarget target, std::int32_t& anchor,
                std::vector<ComposedPass>* passes = nullptr);

// Composes a stored page for a query. Returns the number of anchors; 0 with
// out untouched when the query holds no keyword. passes as for ComposePass.
int ComposeStoredPage(const std::string& stored, int cellChoice, const std::u16string& query,
                      SearchTarget target, std::string& out, std::vector<ComposedPass>* passes = nullptr);

}  // namespace koten
