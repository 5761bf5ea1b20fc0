// koten-tool build --progress-lines, run as a separate process: every line
// it adds to stderr is a progress line, the stages come in order, the read
// stage counts up to its total, and the summary and the errors stay as
// they are. The default book's fetch stage is seen on a machine without
// npm (an empty PATH), so no test goes to the network.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "tools/run_tool.h"

namespace koten {
namespace {

namespace fs = std::filesystem;

using test::RunTool;
using test::ToolRun;

struct Line {
    std::uint64_t done = 0, total = 0;
    std::string stage, what;
};

// The lines of stderr, each parsed; a line that is not a progress line
// fails the test.
std::vector<Line> ProgressLines(const std::string& err) {
    std::vector<Line> out;
    std::istringstream in(err);
    std::string text;
    while (std::getline(in, text)) {
        std::istringstream fields(text);
        std::string word;
        Line l;
        fields >> word >> l.done >> l.total >> l.stage;
        EXPECT_TRUE(word == "progress" && !fields.fail()) << "not a progress line: " << text;
        std::getline(fields, l.what);
        if (!l.what.empty() && l.what[0] == ' ') l.what.erase(0, 1);
        out.push_back(l);
    }
    return out;
}

void WriteFile(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

std::string Quote(const std::string& s) { return "'" + s + "'"; }

TEST(BuildProgress, LinesCountTheReadingUpToItsTotalThenTheIndexes) {
    test::TempDir tmp;
    const fs::path src = fs::path(tmp.path()) / "src";
    WriteFile(src / "1_甲/書一/卷一.txt", "# 題\n天地玄黃，宇宙洪荒。\n");
    WriteFile(src / "1_甲/書一/卷二.txt", "# 題二\n日月盈昃，辰宿列張。\n");
    WriteFile(src / "2_乙/書二/卷一.txt", "寒來暑往，秋收冬藏。\n");
    const std::string args = "build --from text " + Quote(src.string()) + " --out " + Quote(tmp.File("book"));

    const ToolRun r = RunTool(tmp, args + " --progress-lines");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Built "), std::string::npos) << "the summary stays on stdout";
    const std::vector<Line> lines = ProgressLines(r.err);
    ASSERT_GE(lines.size(), 3u) << r.err;
    // read from 0 up to its total, never back; then the indexes, unmeasured.
    EXPECT_EQ(lines.front().stage, "read");
    EXPECT_EQ(lines.front().done, 0u);
    const std::uint64_t total = lines.front().total;
    EXPECT_GT(total, 0u);
    std::uint64_t last = 0;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        EXPECT_EQ(lines[i].stage, "read") << i;
        EXPECT_EQ(lines[i].total, total) << i;
        EXPECT_GE(lines[i].done, last) << i;
        last = lines[i].done;
    }
    EXPECT_EQ(last, total);
    EXPECT_EQ(lines.back().stage, "index");
    EXPECT_EQ(lines.back().total, 0u);
    // Some read line names a volume of the tree.
    bool named = false;
    for (const Line& l : lines) named = named || l.what.find("卷") != std::string::npos;
    EXPECT_TRUE(named) << r.err;

    // Without the option nothing is written to a stderr that is no terminal.
    const ToolRun plain = RunTool(tmp, args);
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(plain.err, "");

    // A failing build keeps its error, after the lines.
    const ToolRun bad = RunTool(tmp, "build --from text " + Quote(tmp.File("nothing")) + " --out " +
                                         Quote(tmp.File("book2")) + " --progress-lines");
    EXPECT_NE(bad.status, 0);
    EXPECT_NE(bad.err.find("koten-tool build: "), std::string::npos) << bad.err;
}

TEST(BuildProgress, TheDefaultBookSaysItIsFetchingBeforeItFetches) {
    test::TempDir tmp;
    // No npm to be found and an empty cache: the fetch stage starts, then
    // fails with the tool's reason.
    const std::string cmd = "env PATH=" + Quote(tmp.File("nobin")) + " XDG_CACHE_HOME=" + Quote(tmp.File("cache")) +
                            " '" + KOTEN_TOOL_PATH + "' build --default --out " + Quote(tmp.File("book")) +
                            " --progress-lines 2>" + Quote(tmp.File("err"));
    const int raw = std::system(cmd.c_str());
    EXPECT_NE(raw, 0);
    const std::string err = tmp.Read("err");
    EXPECT_EQ(err.rfind("progress 0 0 fetch ", 0), 0u) << err;
    EXPECT_NE(err.find("koten-tool build: cannot run npm"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(tmp.File("book")));
}

TEST(BuildProgress, HelpDocumentsTheLines) {
    test::TempDir tmp;
    const ToolRun r = RunTool(tmp, "build --help");
    EXPECT_NE(r.out.find("--progress-lines"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("progress DONE TOTAL STAGE WHAT"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace koten
