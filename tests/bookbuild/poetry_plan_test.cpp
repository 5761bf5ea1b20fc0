// The plan of the default book: which files of the chinese-poetry package
// go to which part, book and volume, on the tiny package of
// support/poetry_package.h, with optional files added, and the plans it
// refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <nlohmann/json.hpp>
#include <vector>

#include "bookbuild/glyph_table.h"
#include "bookbuild/poetry_importer.h"
#include "support/poetry_package.h"
#include "support/temp_dir.h"

namespace koten::build {
namespace {

using Volume = CPoetryImporter::PlannedVolume;

// "part/book/volume <- source, source".
std::string Show(const Volume& v) {
    // The sources follow the arrow in the order the volume holds them, each after a space, so a
    // changed reading order shows up as a difference too.
    std::string s = v.part + "/" + v.book + "/" + v.volume + " <-";
    for (const auto& f : v.sources) s += " " + f;
    return s;
}

// Keeps the order of the plan, so comparing two such lists checks the place of each volume as well
// as its contents.
std::vector<std::string> Show(const std::vector<Volume>& volumes) {
    std::vector<std::string> out;
    for (const auto& v : volumes) out.push_back(Show(v));
    return out;
}

// The tiny package in a fresh folder ("pkg/dist"), changed as asked.
class CPackage {
public:
    // A failure is recorded with ADD_FAILURE because the ASSERT macros return from the function,
    // which a constructor does not allow. The test then goes on with whatever was written.
    CPackage() {
        std::string error;
        if (!test::WritePoetryPackage(m_Dir.File("pkg/dist"), &error)) ADD_FAILURE() << error;
    }
    // Takes a path relative to dist/ and creates the folders above it first, so a case can add a
    // file in a folder the tiny package lacks. An existing file is replaced, which is how a
    // malformed one is planted.
    void Write(const std::string& path, const std::string& bytes) {
        std::filesystem::create_directories(std::filesystem::path(Dist() + "/" + path).parent_path());
        m_Dir.Write("pkg/dist/" + path, bytes);
    }
    // remove_all takes a single file or a whole folder, and a path that does not exist is no
    // error. A misspelt path in a case therefore removes nothing, and shows up later as a plan
    // that is not refused.
    void Remove(const std::string& path) { std::filesystem::remove_all(Dist() + "/" + path); }
    std::string Dist() const { return m_Dir.File("pkg/dist"); }
    std::string Package() const { return m_Dir.File("pkg"); }

private:
    test::TempDir m_Dir;
};

// The full expected plan in book order; the tests compare against it whole. Files and volumes do
// not match one to one: wenzimengqiu.json supplies two volumes, and the two nantang files share
// one. The list is shared and constant, so a test that needs a variant copies it first.
const std::vector<std::string>& TinyPlan() {
    static const std::vector<std::string> plan = {
        "經部/詩經/國風・周南 <- shijing/shijing.json",
        "經部/論語/学而篇 <- lunyu/lunyu.json",
        "經部/大學/全一卷 <- sishuwujing/daxue.json",
        "經部/中庸/全一卷 <- sishuwujing/zhongyong.json",
        "經部/孟子/梁惠王上 <- sishuwujing/mengzi.json",
        "子部/幽夢影/全一卷 <- youmengying/youmengying.json",
        "子部/三字經/新版 <- mengxue/sanzijing-new.json",
        "子部/三字經/傳統版 <- mengxue/sanzijing-traditional.json",
        "子部/千字文/全一卷 <- mengxue/qianziwen.json",
        "子部/百家姓/全一卷 <- mengxue/baijiaxing.json",
        "子部/弟子規/全一卷 <- mengxue/dizigui.json",
        "子部/朱子家訓/全一卷 <- mengxue/zhuzijiaxun.json",
        "子部/增廣賢文/上集 <- mengxue/zengguangxianwen.json",
        "子部/幼學瓊林/卷一 <- mengxue/youxueqionglin.json",
        "子部/聲律啓蒙/卷一 <- mengxue/shenglvqimeng.json",
        "子部/文字蒙求/序 <- mengxue/wenzimengqiu.json",
        "子部/文字蒙求/卷一 <- mengxue/wenzimengqiu.json",
        "集部/楚辭/離騷 <- chuci/chuci.json",
        "集部/曹操詩集/全一卷 <- caocaoshiji/caocao.json",
        "集部/御定全唐詩/卷一 <- yudingquantangshi/json/001.json",
        "集部/御定全唐詩/卷二 <- yudingquantangshi/json/002.json",
        "集部/全唐詩/第一冊 <- quantangshi/poet.tang.0.json",
        "集部/全唐詩/第二冊 <- quantangshi/poet.tang.1000.json",
        "集部/全唐詩/存疑 <- quantangshi/error/poet.tang.0.json",
        "集部/全宋詩/第一冊 <- quantangshi/poet.song.0.json",
        "集部/水墨唐詩/全一卷 <- shuimotangshi/shuimotangshi.json",
        "集部/花間集/卷一 <- wudaishici/huajianji/huajianji-1-juan.json",
        "集部/南唐二主詞/全一卷 <- wudaishici/nantang/intro.json wudaishici/nantang/poetrys.json",
        "集部/宋詞/第一冊 <- songci/ci.song.0.json",
        "集部/宋詞三百首/全一卷 <- songci/宋词三百首.json",
        "集部/納蘭性德詩集/全一卷 <- nalanxingde/纳兰性德诗集.json",
        "集部/元曲/第一冊 <- yuanqu/yuanqu.json",
        "集部/唐詩三百首/五言絕句 <- mengxue/tangshisanbaishou.json",
        "集部/唐詩三百首/全唐詩本 <- quantangshi/唐诗三百首.json",
        "集部/千家詩/五言絕句 <- mengxue/qianjiashi.json",
        "集部/古文觀止/卷一・周文 <- mengxue/guwenguanzhi.json",
    };
    return plan;
}

TEST(PoetryPlan, EveryTextFileOfThePackageHasItsVolume) {
    CPackage pkg;
    CPoetryImporter importer(pkg.Package());  // finds dist/ itself
    std::string error;
    ASSERT_TRUE(importer.Plan(&error)) << error;
    // An exact comparison, so a missing, extra or misplaced volume fails here. The loop below asks
    // the opposite question, starting from the package's own list of files.
    EXPECT_EQ(Show(importer.Volumes()), TinyPlan());
    // Every file of the package but the statistics is read by some volume.
    std::vector<std::string> read;
    for (const auto& v : importer.Volumes()) read.insert(read.end(), v.sources.begin(), v.sources.end());
    for (const auto& [path, bytes] : test::PoetryPackageFiles()) {
        // rfind with position 0 matches at the start of the string or not at all, so this is a
        // prefix test.
        const bool statistics = path.rfind("strains/", 0) == 0 || path.rfind("rank/", 0) == 0;
        // Files with "author" anywhere in their path are let off as well, so a poem file whose
        // name contained that word would escape this check.
        const bool biographies = path.find("author") != std::string::npos;
        if (statistics || biographies) continue;
        EXPECT_NE(std::find(read.begin(), read.end(), path), read.end()) << path << " is read by no volume";
    }
}

// Files the package may have besides those of the tiny one: each adds its
// volume at its place in the book.
TEST(PoetryPlan, OptionalAndFurtherFilesTakeTheirPlace) {
    // One minimal poem serves as the content of every added file; what the cases vary is the path,
    // from which volume and place follow.
    const std::string poems = R"([{"title":"題","author":"某","paragraphs":["句。"]}])";
    struct Case {
        const char* file;
        const char* after;  // the volume it follows ("part/book/volume"); "" first in the book of `added`
        const char* added;
    };
    // Names come about in different ways. The files of 全唐詩 are numbered by position, so
    // poet.tang.10000 after 0 and 1000 is the third volume; those of 御定全唐詩 by their file name, so
    // 0110 is 卷一百一十 although it comes third. A second file of doubtful poems joins the existing
    // 存疑. The preface goes before 卷一 of its book, so the volume it follows belongs to the book
    // before.
    const Case cases[] = {
        {"quantangshi/唐诗补录.json", "集部/全唐詩/存疑", "集部/全唐詩/補錄 <- quantangshi/唐诗补录.json"},
        {"quantangshi/poet.tang.10000.json", "集部/全唐詩/第二冊",
         "集部/全唐詩/第三冊 <- quantangshi/poet.tang.10000.json"},
        {"quantangshi/error/poet.tang.1000.json", "集部/全唐詩/第二冊",
         "集部/全唐詩/存疑 <- quantangshi/error/poet.tang.0.json quantangshi/error/poet.tang.1000.json"},
        {"quantangshi/error/poet.song.0.json", "集部/全宋詩/第一冊",
         "集部/全宋詩/存疑 <- quantangshi/error/poet.song.0.json"},
        {"yudingquantangshi/json/0110.json", "集部/御定全唐詩/卷二",
         "集部/御定全唐詩/卷一百一十 <- yudingquantangshi/json/0110.json"},
        {"wudaishici/huajianji/huajianji-0-preface.json", "集部/水墨唐詩/全一卷",
         "集部/花間集/序 <- wudaishici/huajianji/huajianji-0-preface.json"},
        {"wudaishici/huajianji/huajianji-x-juan.json", "集部/花間集/卷一",
         "集部/花間集/卷十 <- wudaishici/huajianji/huajianji-x-juan.json"},
        {"songci/ci.song.2019y.json", "集部/宋詞/第一冊", "集部/宋詞/補遺 <- songci/ci.song.2019y.json"},
        {"songci/ci.song.1000.json", "集部/宋詞/第一冊", "集部/宋詞/第二冊 <- songci/ci.song.1000.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // A new package for each case, so that a file added by one does not show in the plan of
        // the next.
        CPackage pkg;
        pkg.Write(c.file, poems);
        CPoetryImporter importer(pkg.Dist());
        std::string error;
        ASSERT_TRUE(importer.Plan(&error)) << error;
        std::vector<std::string> expected = TinyPlan();
        // Adding " <-" makes the match cover the whole volume name; without it a name such as 卷一
        // would also match a longer one that begins the same way.
        auto at = std::find_if(expected.begin(), expected.end(),
                               [&](const std::string& v) { return v.rfind(std::string(c.after) + " <-", 0) == 0; });
        // Must end the test when nothing was found, as the iterator is advanced next and end()
        // cannot be.
        ASSERT_NE(at, expected.end()) << c.after;
        ++at;
        // A volume of the same name is replaced (more files in it), else inserted.
        const std::string name = std::string(c.added).substr(0, std::string(c.added).find(" <-"));
        // Looks at the one entry right after the named volume, which may be the end of the list.
        // For error/poet.tang.1000.json that entry is 存疑 itself, replaced by the line with two
        // sources; for poet.tang.10000.json it is 存疑 too, but the name differs, so 第三冊 goes in
        // before it.
        if (at != expected.end() && at->rfind(name + " <-", 0) == 0) {
            *at = c.added;
        } else {
            expected.insert(at, c.added);
        }
        EXPECT_EQ(Show(importer.Volumes()), expected);
    }
}

// Doubtful poems of thousands of pages come in volumes of some hundreds:
// whole files, a volume closed once it holds 768 KiB of source.
TEST(PoetryPlan, ALongVolumeIsSplitIntoNumberedOnes) {
    CPackage pkg;
    // One poem of 500 KiB. One such file stays below the limit of 768 KiB and two exceed it, so
    // the first volume takes in both and is closed after the second; the small file that follows
    // has to open another.
    const std::string big = R"([{"title":"題","author":"某","paragraphs":[")" + std::string(500 * 1024, 'x') + R"("]}])";
    pkg.Write("quantangshi/error/poet.tang.1000.json", big);
    pkg.Write("quantangshi/error/poet.tang.2000.json", big);
    pkg.Write("quantangshi/error/poet.tang.3000.json", R"([{"title":"題","author":"某","paragraphs":["句。"]}])");
    CPoetryImporter importer(pkg.Dist());
    std::string error;
    ASSERT_TRUE(importer.Plan(&error)) << error;
    // The prefix is matched without " <-" here, so that the numbered names 存疑一 and 存疑二 are both
    // collected.
    std::vector<std::string> doubtful;
    for (const std::string& v : Show(importer.Volumes()))
        if (v.rfind("集部/全唐詩/存疑", 0) == 0) doubtful.push_back(v);
    // The number is added to the name when there is a split; in the tiny plan the single volume is
    // plain 存疑. The file that crosses the limit stays in the volume it was added to, since files
    // are not divided.
    EXPECT_EQ(doubtful, (std::vector<std::string>{
                            "集部/全唐詩/存疑一 <- quantangshi/error/poet.tang.0.json quantangshi/error/poet.tang.1000.json "
                            "quantangshi/error/poet.tang.2000.json",
                            "集部/全唐詩/存疑二 <- quantangshi/error/poet.tang.3000.json"}));
}

// The package's table of described characters is no volume: it mends the
// poems that describe a character by its parts.
TEST(PoetryPlan, TheTableOfDescribedCharactersIsNoVolume) {
    CPackage pkg;
    // Placed in the same folder as 唐诗补录.json, which does add a volume, so the plan must tell the
    // two apart. The second entry has an empty list, a description without a character, and must
    // not make planning fail.
    pkg.Write("quantangshi/表面结构字.json", R"({"{艹/尔}":[{"font":"𦬼","unicode":"x"}],"{上/貝}":[]})");
    CPoetryImporter importer(pkg.Dist());
    std::string error;
    ASSERT_TRUE(importer.Plan(&error)) << error;
    EXPECT_EQ(Show(importer.Volumes()), TinyPlan());
}

TEST(GlyphTable, PutsTheCharactersInPlaceOfTheirDescriptions) {
    CGlyphTable table;
    ASSERT_TRUE(table.Load(nlohmann::json::parse(R"({"{艹/尔}":[{"font":"𦬼"}],"{上/貝}":[],"{木土}":[{"font":"杜"}]})")));
    EXPECT_EQ(table.Size(), 2u);  // {上/貝} has no character
    // In "{{木土}}" the outer brace begins no known description, yet the inner one must still be
    // found. The same holds for raw JSON, where an object's opening brace stands before the
    // description inside a string. An unclosed brace is left as it is.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"疲{艹/尔}竟何人", "疲𦬼竟何人"},
        {"{上/貝}{木土}{艹/尔}", "{上/貝}杜𦬼"},  // an unknown description stays
        {R"([{"title":"{木土}"}])", R"([{"title":"杜"}])"},  // JSON's own braces untouched
        {"{{木土}}", "{杜}"},
        {"無", "無"},
        {"{未閉", "{未閉"},
    };
    for (const auto& c : cases) {
        // Apply changes its argument in place, so each case works on a copy.
        std::string t = c.in;
        table.Apply(t);
        EXPECT_EQ(t, c.out) << c.in;
    }
    // A table has to be a JSON object keyed by description; an array, even an empty one, is
    // refused.
    EXPECT_FALSE(table.Load(nlohmann::json::array()));
}

TEST(PoetryPlan, RefusesWhatIsNotThePackage) {
    // There are two ways to take a file away because one case needs both: 全唐詩 has two volumes in
    // the tiny package, and the message about missing files comes when neither is left.
    struct Case {
        const char* what;
        const char* remove;  // a file or folder taken away
        const char* file;    // a file replaced by `bytes` (taken away as well when bytes is empty)
        const char* bytes;
        const char* says;    // part of the message
    };
    // The malformed text is 10 bytes long and breaks off where a value should follow, so the error
    // is reported at byte 11, one past its end. Messages that begin with "/" or ":" continue the
    // folder's path, which differs from run to run and is checked separately.
    const Case cases[] = {
        {"no quantangshi folder", "quantangshi", "", "", " does not look like the chinese-poetry package"},
        {"no shijing folder", "shijing", "", "", " does not look like the chinese-poetry package"},
        {"a file read at plan time is malformed", "", "mengxue/qianziwen.json", "{\"title\": ",
         "/mengxue/qianziwen.json: malformed JSON at byte 11"},
        {"a file read at plan time is missing", "mengxue/dizigui.json", "", "", "cannot open "},
        {"no 全唐詩 volumes", "quantangshi/poet.tang.0.json", "quantangshi/poet.tang.1000.json", "",
         ": no quantangshi/poet.tang.*.json"},
        {"no 御定全唐詩 volumes", "yudingquantangshi/json", "", "", ": no yudingquantangshi/json/*.json"},
        {"no 宋詞 volumes", "songci/ci.song.0.json", "", "", ": no songci/ci.song.*.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPackage pkg;
        // An empty string marks an unused field, so testing its first character is enough to skip
        // it.
        if (*c.remove) pkg.Remove(c.remove);
        if (*c.file) {
            // Empty bytes mean the file is removed, not written empty: an empty file would still
            // be found by name and would test something else.
            if (*c.bytes) {
                pkg.Write(c.file, c.bytes);
            } else {
                pkg.Remove(c.file);
            }
        }
        // Constructing the importer on a broken package reports nothing; the refusal comes from
        // Plan, through its return value and the message.
        CPoetryImporter importer(pkg.Dist());
        std::string error;
        // EXPECT and not ASSERT, so that the message is still checked and printed if the plan is
        // accepted by mistake.
        EXPECT_FALSE(importer.Plan(&error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_NE(error.find(pkg.Dist()), std::string::npos) << "names the package's folder: " << error;
    }
}

}  // namespace
}  // namespace koten::build
