// The page text parallels count positions in: the text cell without tags
// or style rules, and which characters matching looks at.
#include <gtest/gtest.h>

#include <string>

#include "core/common/utf.h"
#include "core/search/page_text.h"

namespace koten {
namespace {

std::string Utf8(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) AppendUtf8(out, static_cast<std::uint32_t>(c));
    return out;
}

TEST(PageText, IsTheTextCellWithoutMarkup) {
    struct Case {
        const char* cell;
        const char* text;
    };
    const Case cases[] = {
        {"天地", "天地"},
        {"<p>天<br>地</p>", "天地"},
        {"<div class=\"kt\"><style>.kt p{margin:0}</style>天地</div>", "天地"},
        {"<style>.kt p{margin:0}", ""},                       // a style element left open
        {"天<font size=-1 color=\"#993366\">注</font>地", "天注地"},  // notes are text
        {"天&amp;地", "天&amp;地"},                          // entities stay as written
        {"a <i>b</i>，c", "a b，c"},
    };
    for (const Case& c : cases) {
        const std::string other = "<div>第2頁</div>";
        // Even pages keep their text in the first cell, odd ones in the second.
        const std::string even = std::string("<title>t</title><TD>") + c.cell + "</TD><TD>" + other + "</TD>";
        const std::string odd = std::string("<title>t</title><TD>") + other + "</TD><TD>" + c.cell + "</TD>";
        EXPECT_EQ(Utf8(PageTextOfStored(even, 0)), c.text) << c.cell;
        EXPECT_EQ(Utf8(PageTextOfStored(odd, 1)), c.text) << c.cell;
    }
}

TEST(PageText, MatchesIdeographsAndPassesOverPunctuation) {
    const std::u32string text = U"天，地。a玄\U00020000？黃　";
    const std::vector<std::int32_t> expected = {0, 2, 5, 6, 8};
    EXPECT_EQ(MatchablePositions(text, 0, static_cast<std::int32_t>(text.size())), expected);
    EXPECT_EQ(MatchablePositions(text, 1, 6), (std::vector<std::int32_t>{2, 5}));
    EXPECT_EQ(MatchablePositions(text, -3, 99), expected);  // clipped to the text
    for (char32_t c : {U'，', U'？', U'！', U'︰', U'﹐', U'\uFFFD'}) EXPECT_FALSE(IsMatchable(c)) << c;
    for (char32_t c : {U'天', U'\U00020000', U'\uF900', U'\uE000', U'あ'}) EXPECT_TRUE(IsMatchable(c)) << c;
}

}  // namespace
}  // namespace koten
