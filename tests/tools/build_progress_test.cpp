// koten-tool build --progress-lines, run as a separate process: every line
// it adds to stderr is a progress line, the stages come in order, the read
// stage counts up to its total, and the summary and the errors stay as
// they are; a stopped build leaves nothing behind. The default book's
// fetch stage is seen on a machine without npm (an empty PATH), so no test
// goes to the network.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "tools/run_tool.h"

extern char** environ;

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
    // read from 0 up to its total, never back; then the indexes, unmeasured;
    // then the search accelerator, up to its own total.
    EXPECT_EQ(lines.front().stage, "read");
    EXPECT_EQ(lines.front().done, 0u);
    const std::uint64_t total = lines.front().total;
    EXPECT_GT(total, 0u);
    std::uint64_t last = 0;
    std::size_t i = 0;
    for (; i < lines.size() && lines[i].stage == "read"; ++i) {
        EXPECT_EQ(lines[i].total, total) << i;
        EXPECT_GE(lines[i].done, last) << i;
        last = lines[i].done;
    }
    EXPECT_EQ(last, total);
    ASSERT_LT(i, lines.size());
    EXPECT_EQ(lines[i].stage, "index");
    EXPECT_EQ(lines[i].total, 0u);
    ASSERT_LT(++i, lines.size()) << r.err;
    for (last = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].stage, "accelerate") << i;
        EXPECT_GE(lines[i].done, last) << i;
        last = lines[i].done;
    }
    EXPECT_EQ(lines.back().done, lines.back().total);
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

// Starts koten-tool with args (argv words), its output into files of tmp.
pid_t StartTool(const test::TempDir& tmp, std::vector<std::string> args) {
    args.insert(args.begin(), KOTEN_TOOL_PATH);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, tmp.File("stop.out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&files, 2, tmp.File("stop.err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    return rc == 0 ? pid : -1;
}

// Names in folder starting with prefix.
std::vector<std::string> Entries(const fs::path& folder, const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (name.compare(0, prefix.size(), prefix) == 0) out.push_back(name);
    }
    return out;
}

// The window's Cancel (SIGTERM) and Ctrl+C (SIGINT) stop a build that is
// writing its staging folder: the tool ends by the signal, the folder goes
// with it and the book already there stays as it was. The tool is frozen
// (SIGSTOP) as soon as its staging folder shows, given the signal, and let
// go.
TEST(BuildProgress, AStoppedBuildLeavesNothingBesideTheBook) {
    for (const int signal : {SIGTERM, SIGINT}) {
        test::TempDir tmp;
        const fs::path small = fs::path(tmp.path()) / "small", big = fs::path(tmp.path()) / "big";
        WriteFile(small / "1_甲/書一/卷一.txt", "# 題\n天地玄黃，宇宙洪荒。\n");
        // Enough text that the build takes a while to write.
        const std::string chars = "天地玄黃宇宙洪荒日月盈昃辰宿列張寒來暑往秋收冬藏閏餘成歲律呂調陽雲騰致雨露結為霜";
        std::string text;
        for (int line = 0; line < 4000; ++line) {
            const std::size_t at = static_cast<std::size_t>(line % 40) * 3;
            text += chars.substr(at) + chars.substr(0, at) + "。\n\n";
        }
        for (int v = 0; v < 12; ++v) WriteFile(big / "1_甲/書一" / ("卷" + std::to_string(v) + ".txt"), text);
        const std::string out = tmp.File("book");
        const ToolRun first = RunTool(tmp, "build --from text " + Quote(small.string()) + " --out " + Quote(out));
        ASSERT_EQ(first.status, 0) << first.err;
        const std::string before = tmp.Read("book/Index-fl.h");

        const pid_t pid = StartTool(tmp, {"build", "--from", "text", big.string(), "--out", out});
        ASSERT_GT(pid, 0);
        bool staging = false;
        while (!staging && ::waitpid(pid, nullptr, WNOHANG) == 0)
            staging = !Entries(tmp.path(), ".book.building-").empty();
        ASSERT_TRUE(staging) << "the build ended before it could be stopped";
        ::kill(pid, SIGSTOP);
        ASSERT_EQ(Entries(tmp.path(), ".book.building-").size(), 1u) << "the build ended before it could be stopped";
        ::kill(pid, signal);
        ::kill(pid, SIGCONT);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        EXPECT_EQ(Entries(tmp.path(), ".book."), std::vector<std::string>{});
        EXPECT_EQ(tmp.Read("book/Index-fl.h"), before);
        EXPECT_EQ(tmp.Read("stop.err"), "") << "the stop is no error";
    }
}

TEST(BuildProgress, HelpDocumentsTheLines) {
    test::TempDir tmp;
    const ToolRun r = RunTool(tmp, "build --help");
    EXPECT_NE(r.out.find("--progress-lines"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("progress DONE TOTAL STAGE WHAT"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace koten
