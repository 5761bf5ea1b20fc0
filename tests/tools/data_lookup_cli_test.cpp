// Where koten-tool finds the book without --data: a copy of the tool in a
// folder of its own, run with $KOTEN_DATA, $XDG_DATA_HOME, $XDG_DATA_DIRS
// and $HOME pointing into a scratch tree in which each place holds a book
// of its own (its first contents record names the place), and the message
// when no place holds one.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/common/utf.h"
#include "support/dataset_builder.h"
#include "support/temp_dir.h"

namespace koten {
namespace {

namespace fs = std::filesystem;

struct ToolResult {
    int status = -1;
    std::string out, err;
};

class ToolLookup : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* d : {"exe", "home", "xdg", "sys1", "sys2"}) fs::create_directories(root.File(d));
        fs::copy_file(KOTEN_TOOL_PATH, root.File("exe/koten-tool"));
    }

    // Gives `place` (relative to the root) a book whose first record is `name`.
    void Book(const std::string& place, const std::u16string& name) {
        test::TinyDataSet ds;
        ds.docs.push_back({test::PageName("a\\v1", 1), "<html>甲</html>", {}});
        ds.records = {test::MakeRecord(name, 1, 1, 1, 1)};
        fs::create_directories(root.File(place));
        std::string error;
        ASSERT_TRUE(test::WriteTinyDataSet(root.File(place), ds, &error)) << error;
    }

    // kotenData: "" leaves KOTEN_DATA unset.
    ToolResult Tool(const std::string& args, const std::string& kotenData = "") {
        std::string env = "env -u KOTEN_DATA XDG_DATA_HOME='" + root.File("xdg") + "' XDG_DATA_DIRS='" +
                          root.File("sys1") + ":" + root.File("sys2") + "' HOME='" + root.File("home") + "'";
        if (!kotenData.empty()) env += " KOTEN_DATA='" + root.File(kotenData) + "'";
        const std::string cmd = env + " '" + root.File("exe/koten-tool") + "' " + args + " >'" +
                                scratch.File("out") + "' 2>'" + scratch.File("err") + "'";
        const int raw = std::system(cmd.c_str());
        ToolResult r;
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.out = scratch.Read("out");
        r.err = scratch.Read("err");
        return r;
    }

    test::TempDir root, scratch;
};

TEST_F(ToolLookup, EachPlaceInTurn) {
    // Places from the last to the first: each book added hides the ones
    // after it.
    struct Step {
        const char* place;
        std::u16string name;
        const char* kotenData;
    };
    const Step steps[] = {{"sys2/koten/book", u"系二", ""},
                          {"sys1/koten/book", u"系一", ""},
                          {"xdg/koten/book", u"利用者", ""},
                          {"exe", u"同所", ""},
                          {"named", u"変数", "named"}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.place);
        Book(s.place, s.name);
        const ToolResult r = Tool("contents", s.kotenData);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out.substr(0, r.out.find('\t')), "name=" + Utf16ToUtf8(s.name));
    }
    // --data before everything.
    Book("opt", u"指定");
    const ToolResult r = Tool("contents --data '" + root.File("opt") + "'", "named");
    EXPECT_EQ(r.out.substr(0, r.out.find('\t')), "name=指定");
}

TEST_F(ToolLookup, NoBookAnywhereSaysWhereItLooked) {
    fs::create_directories(root.File("xdg/koten/book"));  // a folder without a data set
    for (const char* args : {"contents", "show --record 1", "search 甲", "page --doc 0 甲"}) {
        SCOPED_TRACE(args);
        const ToolResult r = Tool(args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        const std::string expected = "koten-tool: no data set found. Looked in:\n"
                                     "  program folder: " + root.File("exe") + " (no data set)\n"
                                     "  $XDG_DATA_HOME: " + root.File("xdg/koten/book") + " (no data set)\n"
                                     "  $XDG_DATA_DIRS: " + root.File("sys1/koten/book") + " (no data set)\n"
                                     "  $XDG_DATA_DIRS: " + root.File("sys2/koten/book") + " (no data set)\n"
                                     "Build the default book with koten-tool build --default "
                                     "(it goes into " + root.File("xdg/koten/book") +
                                     "), or name a data set with --data DIR or KOTEN_DATA=DIR.\n";
        EXPECT_EQ(r.err, expected);
    }
}

TEST_F(ToolLookup, HelpAndVersion) {
    const ToolResult help = Tool("--help");
    EXPECT_EQ(help.status, 0);
    for (const char* place : {"--data DIR", "$KOTEN_DATA", "$XDG_DATA_HOME/koten/book", "$XDG_DATA_DIRS"})
        EXPECT_NE(help.out.find(place), std::string::npos) << place << " in\n" << help.out;
    const ToolResult version = Tool("--version");
    EXPECT_EQ(version.status, 0);
    // The version, then the character table's Unicode version (or that
    // there is none where this copy of the tool runs).
    EXPECT_EQ(version.out.substr(0, version.out.find('\n') + 1), std::string("koten-tool ") + KOTEN_VERSION + "\n");
    EXPECT_EQ(version.out.find("Unihan: ", version.out.find('\n')), version.out.find('\n') + 1) << version.out;
}

}  // namespace
}  // namespace koten
