// The search accelerator from the command line: `build` writes it,
// `accelerate` adds it to a data set made without it, and search and page
// (kwic searches through the same session as search) print the same with it, with --no-accelerator and with
// KOTEN_NO_ACCELERATOR=1; a damaged one is named once on stderr, the
// output stays complete and the status says damage.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/dataset_builder.h"
#include "support/temp_dir.h"
#include "tools/run_tool.h"

namespace koten {
namespace {

namespace fs = std::filesystem;

using test::RunTool;
using test::ToolRun;

// Pages whose phrases run over the main text into the notes; 乙 and 己
// are variants of each other.
test::TinyDataSet Book() {
    // The two parts stay separate so that each document can be indexed as whole text, notes and
    // main text. Page 0 joins to 甲乙丙甲乙丙丁, where the second 甲乙丙 exists only across the boundary
    // between main text and notes.
    struct Page {
        const char* main;
        const char* notes;
    };
    const Page pages[] = {{"甲乙丙甲乙", "丙丁"}, {"甲己丙", "甲乙"}, {"丁甲", "乙丙甲乙丙"},
                          {"甲乙甲乙", ""},       {"乙", "甲乙"},     {"甲𠀀乙", "𠀀乙"}};
    const char* names[] = {"a\\1\\0001.htm", "a\\1\\0002.htm", "a\\1\\0003.htm",
                           "a\\2\\0001.htm", "a\\2\\0002.htm", "b\\3\\0001.htm"};
    test::TinyDataSet ds;
    for (int i = 0; i < 6; ++i) {
        const std::string main = pages[i].main, notes = pages[i].notes;
        // The three texts go in the order whole, notes, main. The whole text must be main followed
        // directly by notes, as in the HTML, or phrases across the boundary would be lost.
        ds.docs.push_back({names[i], "<html>" + main + notes + "</html>", {main + notes, notes, main}});
    }
    ds.groups = {{0x4E59, 0x5DF1}};
    // After title and level come a first page counted from 1 and a page count: 巻二 with 4 and 2
    // covers indexes 3 and 4, the two pages under a\2.
    ds.records = {test::MakeRecord(u"経部", 1, 1, 5, 1), test::MakeRecord(u"易類", 2, 1, 5, 1),
                  test::MakeRecord(u"巻一", 3, 1, 3, 1), test::MakeRecord(u"巻二", 3, 4, 2, 1),
                  test::MakeRecord(u"史部", 1, 6, 1, 1), test::MakeRecord(u"正史", 2, 6, 1, 1),
                  test::MakeRecord(u"巻三", 3, 6, 1, 1)};
    return ds;
}

// Each test gets its own freshly written data set, so one test may add or damage accelerator files
// without affecting another. Tool runs get a separate scratch directory, which keeps the data set
// folder to its own files.
class ToolAccelerator : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(test::WriteTinyDataSet(data.path(), Book(), &error)) << error;
    }
    ToolRun Run(const std::string& args) { return RunTool(scratch, args); }
    std::string Data() const { return " --data '" + data.path() + "' "; }

    test::TempDir data, scratch;
};

// Each entry starts with the verb, followed by a space and its arguments, because the test splits
// at the first space to insert the --data option. Entries must find something in Book(), since
// empty output fails the baseline pass.
const char* const kCommands[] = {
    "search --raw 甲乙",       "search --raw 甲乙丙",        "search --raw --no-variants 甲乙",
    "search --raw 乙丙甲乙",    "search --raw --target main 甲乙", "search --raw --target notes 乙丙",
    "search --raw 甲𠀀乙",      "search --raw --or 甲乙 丙丁",  "search --raw 甲乙 乙丙",
    "search --raw 甲?丙",       "search --raw 甲*丙",          "search 甲乙",
    "search --by book 甲乙",   "search --format json 甲乙丙", "search --range 3 --target notes 乙丙",
    "page --doc 2 甲乙丙",      "page --doc 0 --count 甲乙",
};

TEST_F(ToolAccelerator, AddedToADataSetTheOutputStaysTheSame) {
    // No accelerator may exist yet, or the baseline below would not show the output without one.
    for (const char* stem : {"Index", "Index_content", "Index_desc"})
        ASSERT_FALSE(fs::exists(data.File(std::string(stem) + "-accel.bin")));
    std::string before[std::size(kCommands)];
    for (std::size_t i = 0; i < std::size(kCommands); ++i) {
        const std::string c = kCommands[i];
        // For "search --raw 甲乙" the verb is "search" and the rest is " --raw 甲乙", with --data
        // placed between them.
        const std::string verb = c.substr(0, c.find(' '));
        const ToolRun r = Run(verb + Data() + c.substr(c.find(' ')));
        ASSERT_EQ(r.status, 0) << c << r.err;
        before[i] = r.out;
        EXPECT_FALSE(r.out.empty()) << c;  // every command finds something
    }
    const ToolRun made = Run("accelerate" + Data());
    ASSERT_EQ(made.status, 0) << made.err;
    for (const char* stem : {"Index", "Index_content", "Index_desc"})
        EXPECT_TRUE(fs::exists(data.File(std::string(stem) + "-accel.bin"))) << stem;
    // The same commands run again in three ways, each compared with the output saved before the
    // files were added.
    for (std::size_t i = 0; i < std::size(kCommands); ++i) {
        const std::string c = kCommands[i];
        SCOPED_TRACE(c);
        const std::string verb = c.substr(0, c.find(' ')), rest = c.substr(c.find(' '));
        const ToolRun with = Run(verb + Data() + rest);
        const ToolRun without = Run(verb + Data() + " --no-accelerator " + rest);
        // The tool inherits this process's environment, so the variable is set for one run only
        // and removed before the next command, whose first run must use the accelerator.
        setenv("KOTEN_NO_ACCELERATOR", "1", 1);
        const ToolRun env = Run(verb + Data() + rest);
        unsetenv("KOTEN_NO_ACCELERATOR");
        EXPECT_EQ(with.status, 0) << with.err;
        // Matching output alone would not show that the accelerator was accepted, since a damaged
        // one also leaves the output complete; the empty stderr rules out a complaint.
        EXPECT_EQ(with.err, "");
        EXPECT_EQ(with.out, before[i]);
        EXPECT_EQ(without.out, before[i]);
        EXPECT_EQ(env.out, before[i]);
    }
}

TEST_F(ToolAccelerator, DamagedAcceleratorIsNamedOnceAndTheResultIsComplete) {
    ASSERT_EQ(Run("accelerate" + Data()).status, 0);
    const std::string path = data.File("Index-accel.bin");
    // The expected output comes from a run that ignores the accelerator, taken while the file is
    // still whole.
    const std::string want = Run("search" + Data() + "--raw --no-accelerator 甲乙 乙丙").out;
    ASSERT_FALSE(want.empty());
    // Cut short: refused when opened.
    std::string bytes = data.Read("Index-accel.bin");
    // Dropping the last three bytes leaves the rest of the file as it was.
    bytes.resize(bytes.size() - 3);
    data.Write("Index-accel.bin", bytes);
    const ToolRun r = Run("search" + Data() + "--raw 甲乙 乙丙");
    EXPECT_EQ(r.out, want);
    // Status 3 reports the damage even though the output is complete.
    EXPECT_EQ(r.status, 3);
    const std::size_t at = r.err.find(path);
    ASSERT_NE(at, std::string::npos) << r.err;
    // The second lookup starts one byte after the first match, so a repeated message would be
    // found. The query has two keywords, which would expose a message printed per keyword.
    EXPECT_EQ(r.err.find(path, at + 1), std::string::npos) << r.err;  // once
    // Made again, it is used without a word.
    ASSERT_EQ(Run("accelerate" + Data()).status, 0);
    const ToolRun again = Run("search" + Data() + "--raw 甲乙 乙丙");
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.err, "");
    EXPECT_EQ(again.out, want);
}

// Builds the same source twice, with and without the option, into separate folders so that files
// from the first build cannot satisfy or spoil the checks on the second.
TEST(ToolAcceleratorBuild, BuildWritesItUnlessToldNotTo) {
    test::TempDir tmp;
    const fs::path src = fs::path(tmp.path()) / "src" / "1_經部" / "論語";
    fs::create_directories(src);
    std::ofstream(src / "學而.txt") << "# 學而\n子曰：學而時習之，不亦說乎。\n有朋自遠方來，不亦樂乎。\n";
    for (const bool off : {false, true}) {
        SCOPED_TRACE(off ? "--no-accelerator" : "default");
        const std::string out = tmp.File(off ? "plain" : "book");
        const ToolRun r = RunTool(tmp, "build --from text '" + tmp.File("src") + "' --out '" + out + "'" +
                                           (off ? " --no-accelerator" : ""));
        ASSERT_EQ(r.status, 0) << r.err;
        for (const char* stem : {"Index", "Index_content", "Index_desc"})
            EXPECT_EQ(fs::exists(out + "/" + stem + "-accel.bin"), !off) << stem;
        const ToolRun found = RunTool(tmp, "search --raw --data '" + out + "' 不亦");
        EXPECT_EQ(found.status, 0) << found.err;
        // Document 0 has two hits, one in 不亦說乎 and one in 不亦樂乎, and both builds must report them.
        EXPECT_EQ(found.out, "0\t2\n");
        EXPECT_EQ(found.err, "");
    }
}

TEST_F(ToolAccelerator, AccelerateNamesAFolderWithoutADataSet) {
    // The folder is never created, so the command must fail with status 1, not the 3 used for
    // damage, and mention the accelerator on stderr.
    const ToolRun r = Run("accelerate --data '" + scratch.File("nothing") + "'");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("accelerator"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace koten
