/*
 * Parses each of the two marked texts into columns, then joins the lists if they agree column by
 * column. ReadSide does not know which side it reads and keeps the gap characters in
 * passageBefore; AlignedColumns moves those of the second text to parallelBefore.
 */
#include "core/search/parallel_columns.h"

#include "core/common/utf.h"
#include "core/search/page_text.h"

namespace koten {

namespace {

std::u32string Chars(const std::string& s) {
    std::u32string out;
    out.reserve(s.size() / 3 + 1);
    for (std::size_t i = 0; i < s.size();) out.push_back(NextUtf8Char(s, i));
    return out;
}

// One side: its columns, each with the side's own characters before it
// (kept in passageBefore whichever side it is).
std::vector<ParallelColumn> ReadSide(const std::u32string& t) {
    std::vector<ParallelColumn> out;
    std::u32string pending;
    // Past the end this gives 0, so the patterns below may look four characters ahead. A mark cut
    // short fails on its closing bracket.
    const auto at = [&](std::size_t i) -> char32_t { return i < t.size() ? t[i] : 0; };
    const auto push = [&](ParallelColumn::Kind kind, char32_t a, char32_t b) {
        ParallelColumn c;
        c.kind = kind;
        c.passage = a;
        c.parallel = b;
        // The swap hands the gap to this column and leaves pending empty for the next. In 甲，[乙/丙]
        // the comma goes to the substituted column.
        c.passageBefore.swap(pending);
        out.push_back(std::move(c));
    };
    for (std::size_t i = 0; i < t.size();) {
        const char32_t c = t[i];
        if (c == U'[' && IsMatchable(at(i + 1)) && at(i + 2) == U'/' && IsMatchable(at(i + 3)) && at(i + 4) == U']') {
            push(ParallelColumn::Kind::kSubstituted, at(i + 1), at(i + 3));
            i += 5;
        } else if (c == U'{' && IsMatchable(at(i + 1)) && at(i + 2) == U'=' && IsMatchable(at(i + 3)) &&
                   at(i + 4) == U'}') {
            push(ParallelColumn::Kind::kVariant, at(i + 1), at(i + 3));
            i += 5;
        } else if (c == U'[' && (at(i + 1) == U'+' || at(i + 1) == U'-') && IsMatchable(at(i + 2)) &&
                   at(i + 3) == U']') {
            if (at(i + 1) == U'+')
                push(ParallelColumn::Kind::kInserted, 0, at(i + 2));
            else
                push(ParallelColumn::Kind::kDropped, at(i + 2), 0);
            i += 4;
        } else if (IsMatchable(c)) {
            push(ParallelColumn::Kind::kSame, c, c);
            ++i;
        } else {
            // A bracket that opens no mark also ends here, as a character of the side's own.
            // Whatever is pending after the last column is not returned.
            pending.push_back(c);
            ++i;
        }
    }
    return out;
}

}  // namespace

bool AlignedColumns(const std::string& passageText, const std::string& parallelText,
                     std::vector<ParallelColumn>& out) {
    out.clear();
    std::vector<ParallelColumn> a = ReadSide(Chars(passageText));
    const std::vector<ParallelColumn> b = ReadSide(Chars(parallelText));
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Only the gaps may differ between the sides; any other difference leaves out cleared.
        if (a[i].kind != b[i].kind || a[i].passage != b[i].passage || a[i].parallel != b[i].parallel) return false;
        a[i].parallelBefore = b[i].passageBefore;
    }
    out.swap(a);
    return true;
}

}  // namespace koten
