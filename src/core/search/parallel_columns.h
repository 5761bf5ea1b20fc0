// The two marked texts of a parallel (parallels.h: passageText and
// parallelText) read back as aligned columns, for views that show the two
// side by side with each kind of difference drawn apart.
//
// Reading: a mark's characters are always ones matching looks at
// (IsMatchable) and the text between the aligned characters never is, so
// "[甲/乙]", "[+乙]", "[-甲]" and "{甲=乙}" with such characters are marks and
// every other matchable character is a shared one. Both texts hold the same
// columns in the same order; each side's own characters between columns
// (punctuation, line breaks) are kept with the column they come before.
#pragma once

#include <string>
#include <vector>

namespace koten {

struct ParallelColumn {
    enum class Kind {
        kSame,         // the same character on both sides
        kVariant,      // variant forms counted equal ({甲=乙})
        kSubstituted,  // [甲/乙]
        kInserted,     // only the parallel has it ([+乙])
        kDropped,      // only the passage has it ([-甲])
    };
    Kind kind = Kind::kSame;
    char32_t passage = 0;   // 0 for kInserted
    char32_t parallel = 0;  // 0 for kDropped
    std::u32string passageBefore;   // the passage's own characters before this column
    std::u32string parallelBefore;  // the parallel's
};

// The columns of the two texts; false (out cleared) when the two do not
// hold the same columns (texts not made by parallels.h).
bool AlignedColumns(const std::string& passageText, const std::string& parallelText,
                    std::vector<ParallelColumn>& out);

}  // namespace koten
