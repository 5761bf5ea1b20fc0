// A span of the page text in the stored page: marked in the markup, the
// headings before a point, and the span a reader's selection covers.
#include <gtest/gtest.h>

#include <string>

#include "core/common/utf.h"
#include "core/search/page_span.h"
#include "core/search/page_text.h"

namespace koten {
namespace {

std::u32string U32(const std::string& s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) out.push_back(NextUtf8Char(s, i));
    return out;
}

// The texts inside the span's marks, in order, joined.
std::string MarkedText(const std::string& page) {
    std::string out;
    for (std::size_t at = page.find(kSpanMarkStart); at != std::string::npos; at = page.find(kSpanMarkStart, at)) {
        at += sizeof kSpanMarkStart - 1;
        const std::size_t end = page.find(kSpanMarkEnd, at);
        out += page.substr(at, end - at);
    }
    return out;
}

std::string Page(const std::string& first, const std::string& second) {
    return "<html><head><title>t</title></head><body><table><tr><TD>" + first + "</TD><TD>" + second +
           "</TD></tr></table></body></html>";
}

TEST(PageSpan, MarksTheSpanBetweenTagsAndAddsOnlyMarkup) {
    struct Case {
        const char* cell;
        std::int32_t start, end;
        const char* marked;  // the marks' texts joined
        int marks;
    };
    const Case cases[] = {
        {"天地玄黃", 1, 3, "地玄", 1},
        {"<p>天地<br>玄黃</p>", 1, 3, "地玄", 2},  // a line break inside: two marks
        {"<div class=\"kt\"><style>.kt p{margin:0}</style>天地玄黃</div>", 0, 2, "天地", 1},
        {"天<font size=-1 color=\"#993366\">注文</font>地", 0, 4, "天注文地", 3},  // into a note and out
        {"天&amp;地", 1, 6, "&amp;", 1},  // an entity counts as written
        {"天地玄黃", 3, 4, "黃", 1},
    };
    for (const Case& c : cases) {
        for (int choice : {0, 1}) {
            const std::string stored = choice == 0 ? Page(c.cell, "<div>第2頁 天地</div>") : Page("<div>天地</div>", c.cell);
            std::string out;
            ASSERT_TRUE(MarkPageSpan(stored, choice, c.start, c.end, out)) << c.cell;
            EXPECT_EQ(MarkedText(out), c.marked) << c.cell;
            EXPECT_EQ(PageTextOfStored(out, choice), PageTextOfStored(stored, choice)) << c.cell;
            EXPECT_EQ(PageTextOfStored(out, 1 - choice), PageTextOfStored(stored, 1 - choice)) << c.cell;
            std::size_t marks = 0;
            for (std::size_t at = out.find(kSpanMarkStart); at != std::string::npos; at = out.find(kSpanMarkStart, at + 1))
                ++marks;
            EXPECT_EQ(marks, static_cast<std::size_t>(c.marks)) << c.cell;
            // One anchor, right before the first mark.
            const std::string anchor = std::string("<a name=\"") + kSpanAnchor + "\"></a>";
            EXPECT_EQ(out.find(anchor) + anchor.size(), out.find(kSpanMarkStart)) << c.cell;
            EXPECT_EQ(out.find(anchor, out.find(anchor) + 1), std::string::npos) << c.cell;
        }
    }
}

TEST(PageSpan, RefusesSpansOutsideTheText) {
    const std::string stored = Page("天地", "玄黃");
    std::string out = "untouched";
    for (const auto& span : {std::pair<int, int>{0, 3}, {-1, 1}, {1, 1}, {2, 1}}) {
        EXPECT_FALSE(MarkPageSpan(stored, 0, span.first, span.second, out)) << span.first << " " << span.second;
        EXPECT_EQ(out, "untouched");
    }
}

TEST(PageSpan, CountsTheHeadingsBeforeAPoint) {
    const std::string stored = Page("<h4>甲</h4><p>一二</p><h4>乙</h4><p>三四</p>", "<h4>x</h4>");
    // Text: 甲一二乙三四 (0..5).
    const std::pair<std::int32_t, std::int32_t> cases[] = {{0, 1}, {1, 1}, {2, 1}, {3, 2}, {5, 2}, {99, 2}};
    for (const auto& c : cases) EXPECT_EQ(HeadingsBefore(stored, 0, c.first), c.second) << c.first;
    EXPECT_EQ(HeadingsBefore(stored, 1, 0), 1);
}

TEST(PageSpan, FindsTheSpanOfASelection) {
    // The page text holds 明月 twice and an entity for 光.
    const std::u32string page = U32("床前明月，疑是地上霜。\n舉頭望明月，低頭&#x5149;。");
    struct Case {
        const char* before;
        const char* selected;
        bool found;
        std::int32_t start, end;
    };
    const Case cases[] = {
        {"", "床前明月", true, 0, 4},
        {"床前", "明月，疑是", true, 2, 7},
        {"床前明月，疑是地上霜。\n舉頭望", "明月", true, 15, 17},  // the second 明月
        {"床", "前明月，", true, 1, 4},                             // punctuation at the end left out
        {"床前明月", "， ", false, 0, 0},                            // nothing to match
        {"床前明月，疑是地上霜。舉頭望明月，低頭", "光", false, 0, 0},  // an entity on the page
        {"", "明月", true, 2, 4},                                    // a count that is off: the nearest
        {"床前明月，疑是地上霜舉頭望明月，低頭望", "明月", true, 15, 17},
        {"", "天地", false, 0, 0},
    };
    for (const Case& c : cases) {
        std::int32_t start = -1, end = -1;
        EXPECT_EQ(SelectionSpan(page, Utf8ToUtf16(c.before), Utf8ToUtf16(c.selected), start, end), c.found)
            << c.selected;
        if (!c.found) continue;
        EXPECT_EQ(start, c.start) << c.selected;
        EXPECT_EQ(end, c.end) << c.selected;
    }
}

}  // namespace
}  // namespace koten
