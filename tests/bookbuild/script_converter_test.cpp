// Which texts count as simplified, and OpenCC's conversion of them: the
// characters that stand for several words come out by their context.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "bookbuild/script_converter.h"
#include "support/temp_dir.h"

namespace koten::build {
namespace {

TEST(LooksSimplified, JudgesByTheCharactersOnlyOneScriptUses) {
    const struct {
        const char* text;
        bool simplified;
    } cases[] = {
        {"关关雎鸠，在河之洲。", true},
        {"關關雎鳩，在河之洲。", false},
        {"国风・周南", true},
        {"床前明月光，疑是地上霜。", false},          // neither script's own characters
        {"白云千载空悠悠", false},                    // 云 alone says nothing: 云 is classical too
        {"春風又綠江南岸，明月何時照我还。", false},  // one stray form in a traditional line
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(LooksSimplified(c.text), c.simplified) << c.text;
}

class OpenCCTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::system("opencc --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no opencc command";
    }
};

TEST_F(OpenCCTest, AmbiguousCharactersComeOutByTheirContext) {
    // 云 "say" stays, 云 "cloud" becomes 雲; 后 "empress" stays, 后 "after"
    // becomes 後; 干 of 干戈 stays, 干 "trunk" becomes 幹; 发 "hair" becomes
    // 髮, 发 "send out" 發.
    const struct {
        const char* simplified;
        const char* traditional;
    } cases[] = {
        {"诗云：白云千载空悠悠。", "詩云：白雲千載空悠悠。"},
        {"人云亦云，不知所云。", "人云亦云，不知所云。"},
        {"皇后然后归。", "皇后然後歸。"},
        {"干戈满树干。", "干戈滿樹幹。"},
        {"白发三千丈，春风发。", "白髮三千丈，春風發。"},
        // Inside brackets 云 is "says": a play's stage direction, an
        // editor's 一云; outside them the cloud is still 雲.
        {"（正末云）白云飞。", "（正末云）白雲飛。"},
        {"长亭(一云：短亭)", "長亭(一云：短亭)"},
    };
    CScriptConverter conv;
    for (const auto& c : cases) {
        std::string text = c.simplified, error;
        ASSERT_TRUE(conv.ToTraditional(text, &error)) << error;
        EXPECT_EQ(text, c.traditional) << c.simplified;
    }
}

TEST_F(OpenCCTest, ConvertsAFileOnlyWhenItIsSimplifiedAndRecordsIt) {
    test::TempDir dir;
    dir.Write("s.json", "[\"关关雎鸠\",\"白云\"]");
    dir.Write("t.json", "[\"關關雎鳩\",\"白云\"]");
    CScriptConverter conv;
    std::string s = "[\"关关雎鸠\",\"白云\"]", t = "[\"關關雎鳩\",\"白云\"]", error;
    ASSERT_TRUE(conv.ConvertIfSimplified(dir.File("s.json"), s, &error)) << error;
    ASSERT_TRUE(conv.ConvertIfSimplified(dir.File("t.json"), t, &error)) << error;
    EXPECT_EQ(s, "[\"關關雎鳩\",\"白雲\"]");
    EXPECT_EQ(t, "[\"關關雎鳩\",\"白云\"]");  // a traditional file is left as it is
    EXPECT_EQ(conv.Converted(), std::vector<std::string>{dir.File("s.json")});
}

// An in-process conversion stands in for the command (which is missing
// here), and the rule for 云 in brackets still applies after it; its
// failure is the converter's.
TEST(ScriptConverter, AnInProcessConversionReplacesTheCommand) {
    CScriptConverter conv("koten-no-such-opencc");
    conv.SetConversion([](const std::string& text, std::string& converted, std::string*) {
        converted = text;
        for (std::size_t at = converted.find("云"); at != std::string::npos; at = converted.find("云", at + 3))
            converted.replace(at, 3, "雲");
        return true;
    });
    std::string text = "（正末云）白云", error;
    ASSERT_TRUE(conv.ToTraditional(text, &error)) << error;
    EXPECT_EQ(text, "（正末云）白雲");
    conv.SetConversion([](const std::string&, std::string&, std::string* e) {
        *e = "refused";
        return false;
    });
    std::string other = "风";
    EXPECT_FALSE(conv.ToTraditional(other, &error));
    EXPECT_EQ(error, "refused");
    EXPECT_EQ(other, "风");
}

TEST(ScriptConverter, AMissingCommandIsAnErrorThatNamesThePackage) {
    CScriptConverter conv("koten-no-such-opencc");
    std::string text = "关关", error;
    EXPECT_FALSE(conv.ToTraditional(text, &error));
    EXPECT_NE(error.find("opencc"), std::string::npos) << error;
    EXPECT_EQ(text, "关关");
}

}  // namespace
}  // namespace koten::build
