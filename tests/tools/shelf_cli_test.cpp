// The shelf from the command line: build --name puts a book on the user's
// shelf, books lists it beside the default book and a system one, --book
// opens one, --all-books runs a command over every book with each line
// naming its book, and bad names and mixed options are refused.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sys/wait.h>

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
using test::ToolRun;

// Single quotes keep the shell from touching spaces and other special characters. s must not hold
// a single quote itself, since that would end the quoting early.
std::string Quote(const std::string& s) { return "'" + s + "'"; }

// Missing parent folders are created first, as an ofstream does not make them. The stream is a
// temporary, so the file is flushed and closed when the statement ends, before a tool process can
// read it.
void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A final newline adds no empty last element, so the size equals the number of printed lines.
// Empty output gives an empty vector.
std::vector<std::string> Lines(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// Everything lives under one temporary folder: the source trees a and b, an empty home, user as
// XDG_DATA_HOME and sys as XDG_DATA_DIRS. Named books belong in koten/books below user or sys, and
// the default book in user/koten/book.
class Shelf : public ::testing::Test {
protected:
    void SetUp() override {
        // Two small text trees: one for the user's shelf, one for a system
        // folder's shelf, and the first again as the default book.
        WriteFile(fs::path(tmp.path()) / "a/1_集部/唐詩/卷一.txt", "# 靜夜思\n床前明月光，疑是地上霜。\n");
        WriteFile(fs::path(tmp.path()) / "b/1_子部/論語/學而.txt", "學而時習之，不亦說乎。明月。\n");
        fs::create_directories(tmp.File("home"));
        fs::create_directories(tmp.File("sys") + "/koten/books");
        fs::create_directories(tmp.File("user") + "/koten");
    }
    // Runs koten-tool with the shelf's folders in its environment.
    ToolRun Tool(const std::string& args) {
        // Setting all four variables cuts the run off from the books of whoever runs the tests;
        // KOTEN_DATA is set to empty for the same reason. RunTool has no place for such a prefix,
        // so the command is put together here.
        const std::string cmd = "env HOME=" + Quote(tmp.File("home")) + " XDG_DATA_HOME=" + Quote(tmp.File("user")) +
                                " XDG_DATA_DIRS=" + Quote(tmp.File("sys")) + " KOTEN_DATA= '" + KOTEN_TOOL_PATH +
                                "' " + args + " >" + Quote(tmp.File("o")) + " 2>" + Quote(tmp.File("e"));
        const int raw = std::system(cmd.c_str());
        ToolRun r;
        // An exit code exists only after a normal exit. Anything else becomes -1, which matches no
        // status expected here.
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        // Each run overwrites the files o and e, so both are read into the result before another
        // run can start.
        r.out = tmp.Read("o");
        r.err = tmp.Read("e");
        return r;
    }
    // The three books arrive by different routes: 唐詩集 by --name onto the user's shelf, 論語 by --out
    // into the system folder, and the default book by --out into user/koten/book. The default book
    // and 唐詩集 come from the same tree and so hold the same text.
    void BuildAll() {
        ToolRun r = Tool("build --from text " + Quote(tmp.File("a")) + " --name 唐詩集 --no-accelerator");
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find("The book \"唐詩集\" is on the shelf in " + tmp.File("user") + "/koten/books/唐詩集"),
                  std::string::npos)
            << r.out;
        r = Tool("build --from text " + Quote(tmp.File("b")) + " --out " + Quote(tmp.File("sys") + "/koten/books/論語") +
                 " --no-accelerator");
        ASSERT_EQ(r.status, 0) << r.err;
        r = Tool("build --from text " + Quote(tmp.File("a")) + " --out " + Quote(tmp.File("user") + "/koten/book") +
                 " --no-accelerator");
        ASSERT_EQ(r.status, 0) << r.err;
    }

    test::TempDir tmp;
};

TEST_F(Shelf, BooksListsTheDefaultBookFirstThenByName) {
    // An empty shelf is not an error: the status is 0, stdout stays empty and the remark goes to
    // stderr.
    ToolRun r = Tool("books");
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_NE(r.err.find("no book on the shelf"), std::string::npos) << r.err;

    BuildAll();
    r = Tool("books --format tsv");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> lines = Lines(r.out);
    // One header and three books. The rfind calls with position 0 below test whether a line starts
    // with the given text.
    ASSERT_EQ(lines.size(), 4u) << r.out;
    EXPECT_EQ(lines[0], "name\tpages\tmib\ttitle\tdir");
    EXPECT_EQ(lines[1].rfind("default\t1\t", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2].rfind("唐詩集\t1\t", 0), 0u) << lines[2];
    EXPECT_EQ(lines[3].rfind("論語\t1\t", 0), 0u) << lines[3];
    EXPECT_NE(lines[3].find("\t" + tmp.File("sys") + "/koten/books/論語"), std::string::npos) << lines[3];

    // A user's book of a system book's name comes first.
    ASSERT_EQ(Tool("build --from text " + Quote(tmp.File("a")) + " --name 論語 --no-accelerator").status, 0);
    r = Tool("books --format json");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> objects = Lines(r.out);
    // Still three: the user's 論語 takes the place of the system one instead of adding a line. JSON
    // output has no header, so the last book is at index 2.
    ASSERT_EQ(objects.size(), 3u) << r.out;
    EXPECT_EQ(nlohmann::json::parse(objects[2])["dir"], tmp.File("user") + "/koten/books/論語");
}

TEST_F(Shelf, BookAndAllBooksRunTheCommandOnTheShelf) {
    BuildAll();
    const ToolRun one = Tool("search --book 論語 明月");
    ASSERT_EQ(one.status, 0) << one.err;
    // Opening the same folder by its path must give the same output as opening it by name.
    const ToolRun direct = Tool("search --data " + Quote(tmp.File("sys") + "/koten/books/論語") + " 明月");
    EXPECT_EQ(one.out, direct.out);
    EXPECT_NE(one.out.find("論語"), std::string::npos) << one.out;

    // Every book in turn, each line naming its book; one TSV header.
    const ToolRun all = Tool("search --all-books --format tsv 明月");
    ASSERT_EQ(all.status, 0) << all.err;
    const std::vector<std::string> lines = Lines(all.out);
    std::vector<std::string> rows, provenance;
    int headers = 0;
    for (const std::string& l : lines) {
        // The 7 skips "# book=", and the name runs up to the first tab. The header must be
        // recognised before the last branch, or it would be counted as a row of a book called
        // "book".
        if (l.rfind("# book=", 0) == 0) provenance.push_back(l.substr(7, l.find('\t') - 7));
        else if (l.rfind("book\tcategory\t", 0) == 0) ++headers;
        else rows.push_back(l.substr(0, l.find('\t')));
    }
    EXPECT_EQ(provenance, (std::vector<std::string>{"default", "唐詩集", "論語"})) << all.out;
    EXPECT_EQ(rows, (std::vector<std::string>{"default", "唐詩集", "論語"})) << all.out;
    EXPECT_EQ(headers, 1) << all.out;

    const ToolRun json = Tool("kwic --all-books --format json 明月");
    ASSERT_EQ(json.status, 0) << json.err;
    int hits = 0;
    for (const std::string& l : Lines(json.out)) {
        // ordered_json keeps the keys as printed. Plain nlohmann::json sorts them, so its first
        // key would say nothing about the order in the line.
        const auto o = nlohmann::ordered_json::parse(l);
        EXPECT_EQ(o.begin().key(), "book") << l;
        if (!o.contains("provenance")) ++hits;
    }
    // Each book holds 明月 once, which makes three; the provenance objects are left out of the
    // count.
    EXPECT_EQ(hits, 3) << json.out;

    struct Case {
        const char* args;
        int status;
        const char* says;
    };
    // The first message lists all the books, so BuildAll must have run. Mixed or incomplete
    // options end with 2 for search and kwic, but build answers with 1 even for --name beside
    // --out. The build rows expect a complaint about the options, not about the source folder
    // /nowhere.
    const Case cases[] = {
        {"search --book 無い 明月", 1, "no book named \"無い\" on the shelf (books: default 唐詩集 論語)"},
        {"search --book", 2, "--book needs a book's name"},
        {"search --book 論語 --all-books 明月", 2, "give either --book or --all-books"},
        {"kwic --all-books --data /tmp 明月", 2, "--data names one data set"},
        {"build --from text /nowhere --name ../x", 1, "a book name cannot start with '.'"},
        {"build --from text /nowhere --name a/b", 1, "a book name cannot hold '/'"},
        {"build --from text /nowhere --name default", 1, "belongs to the default book"},
        {"build --from text /nowhere --name x --out /tmp/y", 1, "give either --name"},
    };
    for (const Case& c : cases) {
        const ToolRun r = Tool(c.args);
        EXPECT_EQ(r.status, c.status) << c.args << ": " << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
    }
}

}  // namespace
}  // namespace koten
