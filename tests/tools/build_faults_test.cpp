// koten-tool build when things go wrong: folders and files it cannot read,
// file names it cannot take as numbers, builds killed at random moments,
// writes that fail (a file-size limit, a full file system). The destination
// must always hold a whole data set, the old one or the new one, and the
// message must say what failed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/poetry_package.h"
#include "support/temp_dir.h"
#include "tools/run_tool.h"

namespace koten {
namespace {

namespace fs = std::filesystem;

using test::RunTool;
using test::ToolRun;

constexpr const char* kDataSetFiles[] = {"Index-fl.h",          "Index-fl.cnt",        "Index-idx.h",
                                         "Index-idx.m",         "Index_content-idx.h", "Index_content-idx.m",
                                         "Index_desc-idx.h",    "Index_desc-idx.m",    "yitizi.txt",
                                         "vesk.dir"};

void WriteFile(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(f.good()) << p;
}

std::string ReadFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

std::string Quote(const std::string& s) { return "'" + s + "'"; }

// A book of two parts: the first with two books of `volumes` volumes of
// `chars` characters each, the second with one small volume. Every folder
// and file has others after it, so an error met early is not covered up by
// later reads.
void WriteTree(const fs::path& root, int volumes, int chars, const std::string& text = "天地玄黃宇宙洪荒") {
    for (const char* book : {"01 書", "02 書"}) {
        for (int v = 1; v <= volumes; ++v) {
            std::string body = "# 卷" + std::to_string(v) + "\n";
            for (int i = 0; static_cast<int>(body.size()) < chars * 3; ++i) body += text + (i % 8 == 7 ? "\n\n" : "");
            WriteFile(root / "01 部" / book / ("0" + std::to_string(v) + " 卷.txt"), body);
        }
    }
    WriteFile(root / "02 部" / "01 書" / "01 卷.txt", text);
}

// The data-set files of a folder, name -> bytes (missing files absent).
std::map<std::string, std::string> DataSet(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const char* name : kDataSetFiles)
        if (fs::exists(dir / name)) files[name] = ReadFile(dir / name);
    return files;
}

// Hidden folders that builds leave beside a destination named `name`.
std::vector<std::string> Leftovers(const fs::path& parent, const std::string& name) {
    std::vector<std::string> found;
    for (const auto& e : fs::directory_iterator(parent)) {
        const std::string n = e.path().filename().string();
        if (n.compare(0, name.size() + 2, "." + name + ".") == 0) found.push_back(n);
    }
    return found;
}

// Runs the tool as an ordinary user: as root, through setpriv as nobody
// (root reads any folder, so permissions would test nothing).
ToolRun RunToolAsUser(const test::TempDir& scratch, const std::string& args) {
    const std::string user = ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    const std::string cmd = user + Quote(KOTEN_TOOL_PATH) + " " + args + " >" + Quote(scratch.File("tool.stdout")) +
                            " 2>" + Quote(scratch.File("tool.stderr"));
    const int raw = std::system(cmd.c_str());
    ToolRun r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = scratch.Read("tool.stdout");
    r.err = scratch.Read("tool.stderr");
    return r;
}

TEST(BuildFaults, EveryFileSystemErrorInTheTreeStopsTheBuildNamingThePath) {
    struct Case {
        const char* what;
        const char* path;  // under the tree
        int mode;          // -1: replace it by a link to nowhere
        const char* reason;
    } cases[] = {
        {"a part folder that cannot be read", "01 部", 0, "Permission denied"},
        {"a book folder that cannot be read", "01 部/01 書", 0, "Permission denied"},
        {"a volume file that cannot be read", "01 部/01 書/01 卷.txt", 0, "Permission denied"},
        {"a book that is a link to nowhere", "01 部/03 書", -1, "No such file or directory"},
        {"a volume that is a link to nowhere", "01 部/01 書/00 卷.txt", -1, "No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir tmp;
        ::chmod(tmp.path().c_str(), 0777);  // open to the ordinary user the tool runs as
        const fs::path tree = fs::path(tmp.path()) / "src";
        WriteTree(tree, 2, 40);
        for (const auto& e : fs::recursive_directory_iterator(tree)) ::chmod(e.path().c_str(), e.is_directory() ? 0755 : 0644);
        ::chmod(tree.c_str(), 0755);
        const fs::path target = tree / c.path;
        if (c.mode < 0) {
            fs::create_symlink(tmp.File("nowhere"), target);
        } else {
            ::chmod(target.c_str(), static_cast<mode_t>(c.mode));
        }
        const ToolRun r =
            RunToolAsUser(tmp, "build --from text " + Quote(tree.string()) + " --out " + Quote(tmp.File("book")));
        ::chmod(target.c_str(), 0755);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(target.string() + ": " + c.reason), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(tmp.File("book")));
        EXPECT_EQ(Leftovers(tmp.path(), "book"), std::vector<std::string>{});
    }
}

TEST(BuildFaults, NumericFileNamesOfAnyLengthAreTakenInNumberOrder) {
    test::TempDir tmp;
    std::string error;
    ASSERT_TRUE(test::WritePoetryPackage(tmp.File("pkg/dist"), &error)) << error;
    WriteFile(tmp.File("occ/STCharacters.txt"), "国\t國\n");
    const std::string poem = R"([{"title":"長","author":"某","paragraphs":["長名之詩。"]}])";
    WriteFile(tmp.File("pkg/dist/yudingquantangshi/json/123456789012345678901234567890.json"), poem);
    WriteFile(tmp.File("pkg/dist/quantangshi/poet.tang.99999999999999999999999.json"), poem);
    const ToolRun r = RunTool(tmp, "build --from chinese-poetry " + Quote(tmp.File("pkg")) + " --variants " +
                                       Quote(tmp.File("occ")) + " --out " + Quote(tmp.File("book")));
    ASSERT_EQ(r.status, 0) << r.err;
    const ToolRun contents = RunTool(tmp, "contents --data " + Quote(tmp.File("book")));
    ASSERT_EQ(contents.status, 0) << contents.err;
    // Behind 卷一 and 卷二 (001, 002), a volume named by the long number itself.
    const std::size_t one = contents.out.find("卷二"), big = contents.out.find("卷123456789012345678901234567890");
    ASSERT_NE(one, std::string::npos) << contents.out;
    ASSERT_NE(big, std::string::npos) << contents.out;
    EXPECT_LT(one, big);
    EXPECT_NE(contents.out.find("第三冊"), std::string::npos) << contents.out;  // tang 0, 1000, then the long one
}

// Starts the tool, kills it with SIGKILL after `delay`, and reaps it.
void KillBuildAfter(const std::vector<std::string>& args, std::chrono::microseconds delay) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(KOTEN_TOOL_PATH));
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        ::execv(KOTEN_TOOL_PATH, argv.data());
        ::_exit(127);
    }
    std::this_thread::sleep_for(delay);
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
}

TEST(BuildFaults, BuildsKilledAtRandomMomentsLeaveTheOldOrTheNewDataSet) {
    test::TempDir tmp;
    const fs::path dest = fs::path(tmp.path()) / "bin";
    WriteTree(fs::path(tmp.path()) / "old", 1, 200, "甲乙丙丁");
    WriteTree(fs::path(tmp.path()) / "new", 3, 3000);
    // The new book's data set, built apart; builds are deterministic.
    const auto build = [&](const std::string& from, const fs::path& out) {
        return RunTool(tmp, "build --from text " + Quote(tmp.File(from)) + " --out " + Quote(out.string()));
    };
    ToolRun r = build("new", fs::path(tmp.path()) / "reference");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto fresh = DataSet(fs::path(tmp.path()) / "reference");
    // The destination holds the old book and things of its own.
    r = build("old", dest);
    ASSERT_EQ(r.status, 0) << r.err;
    WriteFile(dest / "koten", "an executable");
    WriteFile(dest / "plugins" / "one.so", "a plugin");
    fs::create_symlink("koten", dest / "koten-link");
    const auto old = DataSet(dest);
    ASSERT_EQ(old.size(), std::size(kDataSetFiles));
    ASSERT_NE(old, fresh);

    // How long an undisturbed build takes, to spread the kills over it.
    const auto t0 = std::chrono::steady_clock::now();
    r = build("new", fs::path(tmp.path()) / "timing");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(DataSet(fs::path(tmp.path()) / "timing"), fresh);
    const auto span = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0);

    std::mt19937 rng(20240611);
    int sawOld = 0, sawNew = 0;
    for (int k = 0; k < 36; ++k) {
        SCOPED_TRACE(k);
        // Half the kills anywhere, half near the end, where the files move.
        const double at = k % 2 ? std::uniform_real_distribution<double>(0.0, 1.0)(rng)
                                : std::uniform_real_distribution<double>(0.7, 1.2)(rng);
        KillBuildAfter({"build", "--from", "text", tmp.File("new"), "--out", dest.string()},
                       std::chrono::microseconds(static_cast<long long>(at * static_cast<double>(span.count()))));
        const auto now = DataSet(dest);
        const bool isOld = now == old, isNew = now == fresh;
        EXPECT_TRUE(isOld || isNew) << "a mix of " << now.size() << " files";
        sawOld += isOld;
        sawNew += isNew;
        EXPECT_EQ(ReadFile(dest / "koten"), "an executable");
        EXPECT_EQ(ReadFile(dest / "plugins" / "one.so"), "a plugin");
        EXPECT_EQ(fs::read_symlink(dest / "koten-link"), "koten");
        if (isNew) {  // start again from the old book
            ASSERT_EQ(build("old", dest).status, 0);
        }
    }
    // The next build leaves nothing behind.
    r = build("new", dest);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(DataSet(dest), fresh);
    EXPECT_EQ(Leftovers(tmp.path(), "bin"), std::vector<std::string>{});
    EXPECT_EQ(ReadFile(dest / "plugins" / "one.so"), "a plugin");
    EXPECT_GT(sawOld, 0);
}

TEST(BuildFaults, AFileSizeLimitStopsTheBuildNamingTheFileAndKeepsTheOldDataSet) {
    test::TempDir tmp;
    const fs::path dest = fs::path(tmp.path()) / "book";
    WriteTree(fs::path(tmp.path()) / "src", 2, 400);
    ToolRun r = RunTool(tmp, "build --from text " + Quote(tmp.File("src")) + " --out " + Quote(dest.string()));
    ASSERT_EQ(r.status, 0) << r.err;
    const auto old = DataSet(dest);
    WriteTree(fs::path(tmp.path()) / "src", 3, 600, "日月盈昃");
    // 1000 blocks of 512 bytes (or of 1024, as the shell counts): the index
    // headers (1.4 MB) cannot be written.
    const std::string cmd = "sh -c " +
                            Quote("ulimit -f 1000; exec \"$0\" \"$@\"") + " '" + std::string(KOTEN_TOOL_PATH) +
                            "' build --from text " + Quote(tmp.File("src")) + " --out " + Quote(dest.string()) +
                            " >" + Quote(tmp.File("out")) + " 2>" + Quote(tmp.File("err"));
    const int raw = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(raw)) << "ended by a signal: " << (WIFSIGNALED(raw) ? WTERMSIG(raw) : 0);
    EXPECT_EQ(WEXITSTATUS(raw), 1);
    const std::string err = tmp.Read("err");
    EXPECT_NE(err.find("cannot write "), std::string::npos) << err;
    EXPECT_NE(err.find("idx.h: File too large"), std::string::npos) << err;
    EXPECT_EQ(DataSet(dest), old);
    EXPECT_EQ(Leftovers(tmp.path(), "book"), std::vector<std::string>{});
}

// A file system too small for a second data set, made in a private mount
// namespace where the machine allows one.
TEST(BuildFaults, AFullFileSystemStopsTheBuildAndKeepsTheOldDataSet) {
    test::TempDir tmp;
    WriteTree(fs::path(tmp.path()) / "small", 1, 100);
    WriteTree(fs::path(tmp.path()) / "large", 2, 400, "日月盈昃");
    fs::create_directories(tmp.File("mnt"));
    const std::string tool = Quote(KOTEN_TOOL_PATH);
    const std::string script =
        "mount -t tmpfs -o size=6m koten-test " + Quote(tmp.File("mnt")) + " || exit 77\n" +
        tool + " build --from text " + Quote(tmp.File("small")) + " --out " + Quote(tmp.File("mnt/book")) +
        " >/dev/null || exit 78\n"
        "cp -r " + Quote(tmp.File("mnt/book")) + " " + Quote(tmp.File("before")) + "\n" +
        tool + " build --from text " + Quote(tmp.File("large")) + " --out " + Quote(tmp.File("mnt/book")) + " 2>" +
        Quote(tmp.File("err")) + "\necho $? >" + Quote(tmp.File("status")) + "\n"
        "cp -r " + Quote(tmp.File("mnt/book")) + " " + Quote(tmp.File("after")) + "\n"
        "ls -a " + Quote(tmp.File("mnt")) + " >" + Quote(tmp.File("listing")) + "\n";
    WriteFile(tmp.File("script.sh"), script);
    const int raw = std::system(("unshare -rm sh " + Quote(tmp.File("script.sh")) + " 2>/dev/null").c_str());
    if (!WIFEXITED(raw) || WEXITSTATUS(raw) == 77 || (WEXITSTATUS(raw) == 1 && !fs::exists(tmp.File("status"))))
        GTEST_SKIP() << "no private tmpfs on this machine (unshare -rm, mount -t tmpfs)";
    ASSERT_EQ(WEXITSTATUS(raw), 0) << "the first, small build failed";
    EXPECT_EQ(tmp.Read("status"), "1\n");
    const std::string err = tmp.Read("err");
    EXPECT_NE(err.find("No space left on device"), std::string::npos) << err;
    EXPECT_NE(err.find(tmp.File("mnt")), std::string::npos) << err;
    EXPECT_EQ(DataSet(tmp.File("after")), DataSet(tmp.File("before")));
    EXPECT_EQ(DataSet(tmp.File("after")).size(), std::size(kDataSetFiles));
    EXPECT_EQ(tmp.Read("listing"), ".\n..\nbook\n");
}

}  // namespace
}  // namespace koten
