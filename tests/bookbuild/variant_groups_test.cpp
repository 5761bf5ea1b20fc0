// Which characters the variant groups fold together, from small tables
// copied line for line from OpenCC's dumps: one-to-one pairs and variant
// forms fold; a reduced form that stands for several words folds with none
// of them, whichever table links it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bookbuild/variant_groups.h"
#include "core/common/utf.h"
#include "support/temp_dir.h"

namespace koten::build {
namespace {

const char* const kST =
    "学\t學\n国\t國\n开\t開\n启\t啓\n云\t雲 云\n后\t後 后\n余\t餘 余\n干\t幹 乾 干\n里\t裏 里\n"
    "发\t發 髮\n丑\t醜 丑\n只\t只 隻 祇\n谷\t谷 穀\n台\t臺 檯 颱 台\n芸\t芸 蕓\n";
const char* const kTS =
    "學\t学\n國\t国\n開\t开 𫔭\n啓\t启\n啟\t启\n雲\t云\n後\t后\n餘\t余 馀\n乾\t干 乾\n幹\t干\n裏\t里\n裡\t里\n"
    "發\t发\n髮\t发\n醜\t丑\n隻\t只\n穀\t谷\n臺\t台\n";
const char* const kTWVariants = "裏\t裡\n";
const char* const kHKVariants = "啓\t啓 啟\n";
const char* const kJPVariantsRev = "余\t餘\n台\t臺\n芸\t藝\n";
const char* const kJPShinjitai = "芸\t藝 芸\n発\t發\n";

std::uint32_t Cp(const char* utf8) {
    const std::u16string u = Utf8ToUtf16(utf8);
    std::uint32_t cp = 0;
    DecodeUtf16(u, 0, cp);
    return cp;
}

class VariantGroupsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir.Write("STCharacters.txt", kST);
        dir.Write("TSCharacters.txt", kTS);
        dir.Write("TWVariants.txt", kTWVariants);
        dir.Write("HKVariants.txt", kHKVariants);
        dir.Write("JPVariantsRev.txt", kJPVariantsRev);
        dir.Write("JPShinjitaiCharacters.txt", kJPShinjitai);
        std::string error;
        ASSERT_TRUE(LoadVariantGroups(dir.path(), groups, used, &error)) << error;
    }
    bool Fold(const char* a, const char* b) const {
        const std::uint32_t x = Cp(a), y = Cp(b);
        return std::any_of(groups.begin(), groups.end(), [&](const std::vector<std::uint32_t>& g) {
            return std::count(g.begin(), g.end(), x) && std::count(g.begin(), g.end(), y);
        });
    }
    test::TempDir dir;
    std::vector<std::vector<std::uint32_t>> groups;
    std::vector<std::string> used;
};

TEST_F(VariantGroupsTest, OneToOnePairsAndVariantFormsFold) {
    const std::vector<std::pair<const char*, const char*>> fold = {
        {"学", "學"}, {"国", "國"}, {"开", "開"}, {"開", "𫔭"}, {"启", "啓"}, {"启", "啟"},
        {"啓", "啟"}, {"裡", "裏"}, {"餘", "馀"}, {"發", "発"}};
    for (const auto& [a, b] : fold) EXPECT_TRUE(Fold(a, b)) << a << " " << b;
}

TEST_F(VariantGroupsTest, AReducedFormOfSeveralWordsFoldsWithNone) {
    // Linked by the simplified tables, the traditional ones, the variant
    // tables (余/餘, 台/臺 in the Japanese reverse table) and through one
    // another (雲 and 云 would otherwise join by 雲→云 alone).
    const std::vector<std::pair<const char*, const char*>> apart = {
        {"云", "雲"}, {"后", "後"}, {"余", "餘"}, {"余", "馀"}, {"干", "乾"}, {"干", "幹"}, {"乾", "幹"},
        {"里", "裡"}, {"里", "裏"}, {"发", "發"}, {"发", "髮"}, {"發", "髮"}, {"丑", "醜"}, {"只", "隻"},
        {"谷", "穀"}, {"台", "臺"}, {"臺", "颱"}, {"芸", "藝"}, {"芸", "蕓"}};
    for (const auto& [a, b] : apart) EXPECT_FALSE(Fold(a, b)) << a << " " << b;
}

TEST(VariantGrouperTest, FanOutsMarkedOnlyByTheTablesGiven) {
    // Without the reducing table's marks, the same links join 云 and 雲:
    // the rule lies in the marks, not in the tables' lines.
    CVariantGrouper joined;
    std::string error;
    ASSERT_TRUE(joined.AddTable(kTS, "TS", &error)) << error;
    CVariantGrouper apart;
    apart.MarkFanOuts(kST);
    ASSERT_TRUE(apart.AddTable(kTS, "TS", &error)) << error;
    EXPECT_TRUE(apart.IsFanOut(Cp("云")));
    EXPECT_FALSE(apart.IsFanOut(Cp("学")));
    const auto has = [](const CVariantGrouper& g, const char* a, const char* b) {
        for (const auto& group : g.Groups())
            if (std::count(group.begin(), group.end(), Cp(a)) && std::count(group.begin(), group.end(), Cp(b)))
                return true;
        return false;
    };
    EXPECT_TRUE(has(joined, "云", "雲"));
    EXPECT_FALSE(has(apart, "云", "雲"));
    EXPECT_TRUE(has(apart, "学", "學"));
}

}  // namespace
}  // namespace koten::build
