// Bracketed editorial notes inside verse: which stretches become notes and
// how the lines they broke are mended. Notation of a line: main text as it
// is, a note run in [[…]]; lines joined by " / ".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bookbuild/bracket_notes.h"

namespace koten::build {
namespace {

std::string Show(const TextBlock& b) {
    std::string s;
    for (std::size_t i = 0; i < b.lines.size(); ++i) {
        if (i) s += " / ";
        for (const auto& run : b.lines[i]) s += run.note ? "[[" + run.text + "]]" : run.text;
    }
    return s;
}

TEST(BracketNotes, NotesLeaveTheMainTextAndMendItsLines) {
    const struct {
        std::vector<std::string> lines;
        const char* want;
    } cases[] = {
        {{"禾（一作「木」）頭生耳黍穗黑，", "農夫田婦（一作「父」）無消息。"},
         "禾[[（一作「木」）]]頭生耳黍穗黑， / 農夫田婦[[（一作「父」）]]無消息。"},
        // A note the source cut at its full stops, leaving 「）。」 alone.
        {{"切直平生盡，何爲勞是形？", "（按：錄二句。", "卷三七收入。", "）。"},
         "切直平生盡，何爲勞是形？[[（按：錄二句。卷三七收入。）]]。"},
        // ASCII brackets, the note opening at a line's end.
        {{"回樂烽前沙似雪，受降城外月如霜。(回樂", "／一作：回樂／)", "不知何處吹蘆管。"},
         "回樂烽前沙似雪，受降城外月如霜。[[(回樂／一作：回樂／)]] / 不知何處吹蘆管。"},
        // Nested brackets stay in one note.
        {{"甲（見《乙》（卷一））丙"}, "甲[[（見《乙》（卷一））]]丙"},
        // No brackets: unchanged; a stray closing bracket is main text.
        {{"床前明月光，", "疑是地上霜。"}, "床前明月光， / 疑是地上霜。"},
        {{"甲）乙"}, "甲）乙"},
        // A note left open runs to the end.
        {{"甲（未完", "乙"}, "甲[[（未完乙]]"},
    };
    for (const auto& c : cases) EXPECT_EQ(Show(MarkBracketNotes(Paragraph(c.lines))), c.want) << c.lines[0];
}

TEST(BracketNotes, AnnotationRunsAreKept) {
    TextBlock b;
    b.lines.push_back({TextRun{"甲", false}, TextRun{"(注)", true}, TextRun{"乙(丙)", false}});
    EXPECT_EQ(Show(MarkBracketNotes(b)), "甲[[(注)]]乙[[(丙)]]");
}

}  // namespace
}  // namespace koten::build
