// Local alignment of two sequences of matching keys (a passage and a page;
// a key is a character, or its variant group when folding is on), the step
// that turns the seeds of parallels.h into aligned stretches.
//
// Method, in a window of the two sequences (rows a[aFrom, aTo), columns
// b[bFrom, bTo), and only the cells whose diagonal j - i lies in
// [dLow, dHigh]):
//  1. Local alignment (Smith-Waterman): a shared key scores +2, a
//     substitution, an inserted or a dropped key -3 (so two shared keys
//     carry a difference: 床前明月光 still meets 床前看月光 at 床前). The best cell is the
//     highest score, the first in row order on a tie; the path is traced
//     back preferring the diagonal, then a dropped key, then an inserted one.
//  2. The path is cut to its longest stretch that begins and ends with a
//     shared key and holds at most one difference per ten columns (9 x
//     differences <= shared keys); the leftmost such stretch on a tie.
//  3. The stretch is kept when it shares at least minShared keys; either way
//     the columns of the window before it and after it (with all the
//     window's rows: another place may copy the same part of a) are
//     searched the same way. A window whose best score is below 5/3 of
//     minShared can hold no stretch that shares minShared keys (m shared
//     keys with at most m/9 differences score at least 2m - m/3), so the
//     search stops there.
// The result does not depend on how the window was found: a full window
// (every diagonal) gives the exhaustive answer the seeded search is tested
// against.
#pragma once

#include <climits>
#include <cstdint>
#include <vector>

namespace koten {

inline constexpr int kAlignShared = 2;
inline constexpr int kAlignDifference = 3;

// One column of an alignment: a and b index the two sequences (-1 where the
// column has no key of that side).
struct AlignColumn {
    std::int32_t a = -1;
    std::int32_t b = -1;
    bool Shared() const { return a >= 0 && b >= 0; }  // with equal keys, see LocalAlignment
};

struct LocalAlignment {
    std::int32_t aBegin = 0, aEnd = 0;  // rows [aBegin, aEnd)
    std::int32_t bBegin = 0, bEnd = 0;  // columns [bBegin, bEnd)
    std::int32_t shared = 0;            // columns with equal keys
    std::int32_t differences = 0;       // substitutions, insertions and deletions
    std::vector<AlignColumn> columns;   // in order; a column with both sides and unequal keys is a substitution
};

struct AlignWindow {
    std::int32_t aFrom = 0, aTo = 0;
    std::int32_t bFrom = 0, bTo = 0;
    std::int32_t dLow = INT_MIN / 4, dHigh = INT_MAX / 4;  // diagonals j - i kept
};

// Appends the stretches of the window (steps 1-3) to out, in the order found.
void AlignInWindow(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b, const AlignWindow& window,
                   std::int32_t minShared, std::vector<LocalAlignment>& out);

}  // namespace koten
