/*
 * Turns a page's text cell into parallel arrays of characters, segment numbers and flags, which
 * IsNgram then tests without looking at the markup again. The overload taking the store fetches
 * the text and the page number, the one taking a page string picks the cell and splits it into
 * runs, and ReadPageCharsOfRuns does the scan. An output object can be filled again and again,
 * since its arrays are resized to each cell.
 */
#include "core/stats/page_chars.h"

#include <cstring>

#include "core/common/utf.h"
#include "core/corpus/compose.h"
#include "core/corpus/filelist.h"
#include "core/corpus/markup.h"
#include "core/search/term_slot.h"

namespace koten {

namespace {

// N includes the literal's closing zero, so "<p>" has N = 4 and compares 3 bytes. at must not
// exceed t.size(), or the unsigned subtraction wraps.
template <std::size_t N>
bool StartsWith(const std::string& t, std::size_t at, const char (&what)[N]) {
    return t.size() - at >= N - 1 && std::memcmp(t.data() + at, what, N - 1) == 0;
}


}  // namespace

bool IsPunctuation(char32_t c) {
    return (c >= 0xFE10 && c <= 0xFE1F) || (c >= 0xFE30 && c <= 0xFE6F) || (c >= 0xFF01 && c <= 0xFF0F) ||
           (c >= 0xFF1A && c <= 0xFF20) || (c >= 0xFF3B && c <= 0xFF40) || (c >= 0xFF5B && c <= 0xFF65) ||
           (c >= 0xFFE0 && c <= 0xFFEE) || c >= 0xFFF0;
}

void PageChars::Clear() {
    chars.clear();
    segment.clear();
    flags.clear();
    counted = 0;
}

// The break flag is ignored on the first character, because that break lies before the n-gram:
// with "A<br>BC", BC can be a bigram but AB cannot.
bool PageChars::IsNgram(std::size_t at, std::size_t n) const {
    if (n == 0 || at + n > chars.size()) return false;
    for (std::size_t k = 0; k < n; ++k) {
        const std::uint8_t f = flags[at + k];
        if (!(f & kCounts) || (k > 0 && ((f & kAfterBreak) || segment[at + k] != segment[at]))) return false;
    }
    return true;
}

void ReadPageChars(const std::string& page, std::int32_t pageNumber, SearchTarget target, PageChars& out) {
    std::vector<HTMLNode> nodes;
    ParseCells(page, nodes);
    std::vector<FilterItem> runs;
    SplitAnnotations(nodes[CellChoiceOfPage(pageNumber) == 0 ? 1 : 2], runs);
    ReadPageCharsOfRuns(runs, target, out);
}

void ReadPageCharsOfRuns(const std::vector<FilterItem>& runs, SearchTarget target, PageChars& out,
                         const std::vector<RunByte>* at, std::vector<std::int32_t>* charsAt) {
    out.counted = 0;
    std::size_t next = 0;  // the first of at not yet placed
    // Zero unless both pointers are given, which switches off all placing of bytes below.
    const std::size_t marks = at && charsAt ? at->size() : 0;
    if (charsAt) charsAt->assign(marks, -1);
    // At most one character per byte: the arrays are sized once and cut to
    // what was read.
    std::size_t bytes = 0;
    for (const FilterItem& run : runs) bytes += run.m_strText.size();
    out.chars.resize(bytes);
    out.segment.resize(bytes);
    out.flags.resize(bytes);
    char32_t* chars = out.chars.data();
    std::int32_t* segments = out.segment.data();
    std::uint8_t* flags = out.flags.data();
    std::size_t n = 0;
    std::int32_t segment = 0;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const FilterItem& run = runs[r];
        const bool covered = TargetMarks(target, run.m_nKind == FilterItem::kAnnotation);
        const std::string& t = run.m_strText;
        bool afterBreak = false;
        for (std::size_t i = 0; i < t.size();) {
            // Bytes asked for that this step passes over start no character.
            while (next < marks && ((*at)[next].run < r || ((*at)[next].run == r && (*at)[next].byte < i))) ++next;
            // The character about to be written gets index n. If the same byte is asked for twice,
            // only the first request is answered; the second is passed over on the next step and
            // keeps -1.
            if (next < marks && (*at)[next].run == r && (*at)[next].byte == i && t[i] != '<')
                (*charsAt)[next++] = static_cast<std::int32_t>(n);
            if (t[i] != '<') {
                // Moves i past the whole character; this branch advances i nowhere else.
                const char32_t c = NextUtf8Char(t, i);
                // The common case first: a CJK ideograph has a slot and is no punctuation.
                const bool counts =
                    covered && ((c >= 0x4E00 && c <= 0x9FFF) || (CharToTermSlot(c) >= 0 && !IsPunctuation(c)));
                chars[n] = c;
                segments[n] = segment;
                flags[n] = static_cast<std::uint8_t>((counts ? PageChars::kCounts : 0) |
                                                     (afterBreak ? PageChars::kAfterBreak : 0));
                ++n;
                out.counted += counts ? 1 : 0;
                // Cleared only once a character has taken the mark, so a break still counts when
                // other tags follow it.
                afterBreak = false;
                continue;
            }
            // Tags in a row can skip segment numbers; only equality between characters matters.
            if (StartsWith(t, i, "<p>") || StartsWith(t, i, "<h4>")) ++segment;
            if (StartsWith(t, i, "<br>")) afterBreak = true;
            // A tag that is never closed swallows the rest of its run.
            const std::size_t close = t.find('>', i);
            i = close == std::string::npos ? t.size() : close + 1;
        }
        ++segment;  // a run boundary ends a context too
    }
    out.chars.resize(n);
    out.segment.resize(n);
    out.flags.resize(n);
}

bool ReadPageChars(CFileList& files, std::uint32_t doc, SearchTarget target, std::string& buffer, PageChars& out) {
    std::string name;
    if (!files.GetName(doc, name) || !files.ReadText(doc, buffer)) {
        out.Clear();
        return false;
    }
    ReadPageChars(buffer, CFileList::PageNumberOfName(name.data(), name.size()), target, out);
    return true;
}

}  // namespace koten
