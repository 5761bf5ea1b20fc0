// The marked texts of a parallel read back as aligned columns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/common/utf.h"
#include "core/search/parallel_columns.h"

namespace koten {
namespace {

using Kind = ParallelColumn::Kind;

std::string Utf8(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) AppendUtf8(out, static_cast<std::uint32_t>(c));
    return out;
}

// A column as "kind:passage/parallel|passage's before|parallel's before".
std::string Show(const ParallelColumn& c) {
    // The array is indexed by the enum's integer value, so its order has to follow the order in
    // which Kind declares its values.
    const char* kinds[] = {"same", "variant", "sub", "ins", "del"};
    std::string s = kinds[static_cast<int>(c.kind)];
    s += ":";
    // A zero character means the column has nothing on that side, as the passage of an insertion
    // has.
    s += c.passage ? Utf8(std::u32string(1, c.passage)) : "_";
    s += "/";
    s += c.parallel ? Utf8(std::u32string(1, c.parallel)) : "_";
    // Both befores are printed as soon as one holds text, so "疑/疑|，|" is a comma on the passage's
    // side only.
    if (!c.passageBefore.empty() || !c.parallelBefore.empty())
        s += "|" + Utf8(c.passageBefore) + "|" + Utf8(c.parallelBefore);
    return s;
}

TEST(ParallelColumns, ReadsEveryKindOfColumn) {
    std::vector<ParallelColumn> cols;
    ASSERT_TRUE(AlignedColumns("{床=牀}前[明/看]月光，疑[-是]地[+上]霜", "{床=牀}前[明/看]月光疑[-是]地[+上]、霜", cols));
    std::vector<std::string> shown;
    for (const ParallelColumn& c : cols) shown.push_back(Show(c));
    const std::vector<std::string> expected = {"variant:床/牀", "same:前/前", "sub:明/看", "same:月/月", "same:光/光",
                                               "same:疑/疑|，|",  "del:是/_",   "same:地/地", "ins:_/上",
                                               "same:霜/霜||、"};
    EXPECT_EQ(shown, expected);
}

TEST(ParallelColumns, BracketsThatAreNoMarksAreText) {
    std::vector<ParallelColumn> cols;
    // "[" before a mark, and "[a/b]" of letters: text of the side.
    ASSERT_TRUE(AlignedColumns("[[+乙]甲[a/b]", "[+乙]甲", cols));
    // The "[a/b]" after 甲 follows the last column and makes none of its own.
    ASSERT_EQ(cols.size(), 2u);
    EXPECT_EQ(Show(cols[0]), "ins:_/乙|[|");
    EXPECT_EQ(Show(cols[1]), "same:甲/甲");
}

TEST(ParallelColumns, RefusesTextsWithOtherColumns) {
    // Three columns are there beforehand, so the empty check after the refusal shows that old
    // content is cleared.
    std::vector<ParallelColumn> cols(3);
    EXPECT_FALSE(AlignedColumns("甲乙", "甲丙", cols));
    EXPECT_TRUE(cols.empty());
    // The same two characters are a substitution on one side and a variant on the other, and that
    // alone is refused.
    EXPECT_FALSE(AlignedColumns("甲[乙/丙]", "甲{乙=丙}", cols));
    EXPECT_FALSE(AlignedColumns("甲乙", "甲", cols));
    // Two empty texts do align, giving success with no columns.
    EXPECT_TRUE(AlignedColumns("", "", cols));
    EXPECT_TRUE(cols.empty());
}

}  // namespace
}  // namespace koten
