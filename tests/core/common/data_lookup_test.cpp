// The data lookup over folders made here: which folder wins with each of
// --data, $KOTEN_DATA, the program folder, $XDG_DATA_HOME and
// $XDG_DATA_DIRS set, unset, empty or holding no data set, and the list of
// places looked at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/common/data_lookup.h"
#include "support/temp_dir.h"

namespace koten {
namespace {

namespace fs = std::filesystem;

// Builds scratch folders filled with one-byte files and checks which folder the lookup picks and
// the ordered list of places it reports. HoldsDataSet is tested by itself first, because the table
// test later uses it to work out part of what it expects. The table test passes a DataLookupEnv
// filled by hand, so its outcome does not depend on the variables of the running process. Only the
// last test changes the process environment, and it puts the old values back before it checks
// anything.
const char* const kFiles[] = {"vesk.dir", "Index-fl.h", "Index-fl.cnt", "Index-idx.h", "Index-idx.m"};

// The temporary stream closes at the end of the statement, so the file is on disk when this
// returns. The parent folder must exist already, as a failed open is not reported here.
void Touch(const std::string& path) { std::ofstream(path) << 'x'; }

// Creates missing parents too, so a nested name such as "xdg/koten/book" needs no preparation, and
// a folder that already exists is no error.
void MakeDataSet(const std::string& dir) {
    fs::create_directories(dir);
    for (const char* f : kFiles) Touch(dir + "/" + f);
}

TEST(HoldsDataSet, NeedsEveryFileStartUpOpens) {
    test::TempDir root;
    const std::string dir = root.File("book");
    EXPECT_FALSE(HoldsDataSet(dir)) << "missing folder";
    EXPECT_FALSE(HoldsDataSet("")) << "empty name";
    MakeDataSet(dir);
    EXPECT_TRUE(HoldsDataSet(dir));
    EXPECT_TRUE(HoldsDataSet(dir + "/")) << "trailing slash";
    // Each round breaks one file and restores it, so a failure can be due to that file alone.
    for (const char* f : kFiles) {
        const std::string path = dir + "/" + f;
        fs::remove(path);
        EXPECT_FALSE(HoldsDataSet(dir)) << "without " << f;
        // A folder of the right name must not count, so a bare existence check would fail here. It
        // has to be removed again before Touch, since a stream cannot open a folder for writing.
        fs::create_directory(path);
        EXPECT_FALSE(HoldsDataSet(dir)) << f << " a folder";
        fs::remove(path);
        Touch(path);
    }
    EXPECT_TRUE(HoldsDataSet(dir));
}

// Folders are named relative to a scratch root ("" leaves a value unset);
// `books` lists the folders that hold a data set.
struct LookupCase {
    const char* name;
    const char* option;
    const char* kotenData;
    const char* xdgDataHome;
    const char* xdgDataDirs;  // ':'-separated, each relative to the root unless it starts with '/'
    std::vector<const char*> books;
    const char* dir;  // expected folder
    // Whether `dir` holds a data set; false still comes with a folder in `dir`.
    bool found;
    // True when --data or $KOTEN_DATA chose the folder, even one without a data set; false for the
    // default places.
    bool named;
    // Places in the order tried, ending with the first that holds a data set. A named folder ends
    // the search at once, so those rows have a single entry.
    std::vector<std::pair<DataSource, const char*>> looked;
};

using S = DataSource;

const LookupCase kCases[] = {
    {"option wins over everything", "opt", "env", "xdg", "sys", {"opt", "env", "exe", "xdg/koten/book"}, "opt",
     true, true, {{S::Option, "opt"}}},
    {"option without a data set is still taken", "opt", "env", "", "", {"env", "exe"}, "opt", false, true,
     {{S::Option, "opt"}}},
    {"KOTEN_DATA before the program folder", "", "env", "", "", {"env", "exe"}, "env", true, true,
     {{S::KotenData, "env"}}},
    {"KOTEN_DATA without a data set is still taken", "", "env", "", "", {"exe"}, "env", false, true,
     {{S::KotenData, "env"}}},
    {"program folder first among the defaults", "", "", "xdg", "sys", {"exe", "xdg/koten/book", "sys/koten/book"},
     "exe", true, false, {{S::ProgramFolder, "exe"}}},
    {"XDG_DATA_HOME when the program folder holds none", "", "", "xdg", "sys",
     {"xdg/koten/book", "sys/koten/book"}, "xdg/koten/book", true, false,
     {{S::ProgramFolder, "exe"}, {S::UserData, "xdg/koten/book"}}},
    {"XDG_DATA_HOME unset: ~/.local/share", "", "", "", "sys", {"home/.local/share/koten/book", "sys/koten/book"},
     "home/.local/share/koten/book", true, false,
     {{S::ProgramFolder, "exe"}, {S::UserData, "home/.local/share/koten/book"}}},
    {"XDG_DATA_HOME relative: ignored", "", "", "rel", "sys", {"home/.local/share/koten/book"},
     "home/.local/share/koten/book", true, false,
     {{S::ProgramFolder, "exe"}, {S::UserData, "home/.local/share/koten/book"}}},
    {"each XDG_DATA_DIRS folder in order", "", "", "xdg", "sys1:sys2:sys3", {"sys2/koten/book", "sys3/koten/book"},
     "sys2/koten/book", true, false,
     {{S::ProgramFolder, "exe"},
      {S::UserData, "xdg/koten/book"},
      {S::SystemData, "sys1/koten/book"},
      {S::SystemData, "sys2/koten/book"}}},
    {"empty and relative XDG_DATA_DIRS entries skipped", "", "", "xdg", "sys1::/rel:sys2:", {"sys2/koten/book"},
     "sys2/koten/book", true, false,
     {{S::ProgramFolder, "exe"},
      {S::UserData, "xdg/koten/book"},
      {S::SystemData, "sys1/koten/book"},
      {S::SystemData, "sys2/koten/book"}}},
    {"a folder without a data set is passed over", "", "", "xdg", "sys", {"sys/koten/book"}, "sys/koten/book",
     true, false,
     {{S::ProgramFolder, "exe"}, {S::UserData, "xdg/koten/book"}, {S::SystemData, "sys/koten/book"}}},
    {"nothing found: the program folder, every place listed", "", "", "xdg", "sys1:sys2", {}, "exe", false, false,
     {{S::ProgramFolder, "exe"},
      {S::UserData, "xdg/koten/book"},
      {S::SystemData, "sys1/koten/book"},
      {S::SystemData, "sys2/koten/book"}}},
};

// Turns "a:b" into "ROOT/a:ROOT/b"; "/rel" in a case stands for the relative
// entry "rel".
std::string RootedDirs(const std::string& root, const std::string& list) {
    // With root "/t", "sys1::/rel:sys2:" becomes "/t/sys1::rel:/t/sys2:". Empty items stay empty,
    // so the lookup really meets them, and an empty list gives an empty string, which stands for
    // unset.
    std::string out;
    std::size_t begin = 0;
    while (true) {
        const std::size_t end = list.find(':', begin);
        const std::string item = list.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
        if (item == "/rel")
            out += "rel";
        else if (!item.empty())
            out += root + "/" + item;
        // Leaving before the colon is added keeps the number of separators equal to that of the
        // input.
        if (end == std::string::npos) break;
        out += ':';
        begin = end + 1;
    }
    return out;
}

TEST(LookUpDataDir, OrderOfPlaces) {
    for (const LookupCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // A new root for each case, so books made for one row cannot satisfy the next.
        test::TempDir root;
        // An empty value must stay empty to mean unset; joined to the root it would name a folder.
        const auto at = [&root](const std::string& rel) { return rel.empty() ? std::string() : root.File(rel); };
        fs::create_directories(root.File("exe"));  // the program folder exists, usually without a book
        fs::create_directories(root.File("opt"));
        fs::create_directories(root.File("env"));
        for (const char* b : c.books) MakeDataSet(root.File(b));
        DataLookupEnv env;
        env.exeDir = root.File("exe");
        env.kotenData = at(c.kotenData);
        // "rel" is passed on without the root, since rooting it would make it absolute and the row
        // would no longer test a relative value.
        env.xdgDataHome = std::string(c.xdgDataHome) == "rel" ? "rel" : at(c.xdgDataHome);
        env.xdgDataDirs = RootedDirs(root.path(), c.xdgDataDirs);
        env.home = root.File("home");

        const DataLookup r = LookUpDataDir(at(c.option), env);
        EXPECT_EQ(r.dir, root.File(c.dir));
        EXPECT_EQ(r.found, c.found);
        EXPECT_EQ(r.named, c.named);
        // Stops the test on a mismatch, because the loop below indexes both lists by the same
        // count.
        ASSERT_EQ(r.looked.size(), c.looked.size());
        for (std::size_t i = 0; i < c.looked.size(); ++i) {
            EXPECT_EQ(r.looked[i].source, c.looked[i].first) << i;
            EXPECT_EQ(r.looked[i].dir, root.File(c.looked[i].second)) << i;
            EXPECT_EQ(r.looked[i].holdsDataSet, HoldsDataSet(root.File(c.looked[i].second))) << i;
        }
    }
}

// No folder is created, so the search runs through the program folder, the user folder and both
// system folders. The count of four relies on /usr/local/share/koten/book holding no data set on
// this machine, as a hit there would end the list at three.
TEST(LookUpDataDir, XdgDataDirsUnsetMeansLocalThenSystemShare) {
    test::TempDir root;
    DataLookupEnv env;
    env.exeDir = root.File("exe");
    env.home = root.File("home");
    const DataLookup r = LookUpDataDir("", env);
    ASSERT_EQ(r.looked.size(), 4u);
    EXPECT_EQ(r.looked[2].dir, "/usr/local/share/koten/book");
    EXPECT_EQ(r.looked[3].dir, "/usr/share/koten/book");
    EXPECT_EQ(r.looked[1].dir, root.File("home/.local/share/koten/book"));
    EXPECT_EQ(UserDataHome(env), root.File("home/.local/share"));
    env.xdgDataHome = root.File("data");
    EXPECT_EQ(UserDataHome(env), root.File("data"));
}

TEST(LookUpDataDir, EnvironmentOfTheProcess) {
    struct Var {
        const char* name;
        const char* value;
        // A pointer to member ties each variable to its field, so one loop can check both
        // snapshots.
        std::string DataLookupEnv::*field;
    };
    const Var vars[] = {{"KOTEN_DATA", "/k", &DataLookupEnv::kotenData},
                        {"XDG_DATA_HOME", "/h", &DataLookupEnv::xdgDataHome},
                        {"XDG_DATA_DIRS", "/a:/b", &DataLookupEnv::xdgDataDirs},
                        {"HOME", "/home/reader", &DataLookupEnv::home}};
    std::vector<std::pair<std::string, std::string>> saved;
    for (const Var& v : vars) {
        const char* old = std::getenv(v.name);
        // "\x01" marks a variable that was unset, which keeps it apart from one set to an empty
        // string. The value is copied because setenv may invalidate the pointer from getenv.
        saved.emplace_back(v.name, old ? old : std::string("\x01"));
        ::setenv(v.name, v.value, 1);
    }
    const DataLookupEnv set = DataLookupEnv::FromProcess();
    for (const Var& v : vars) ::unsetenv(v.name);
    const DataLookupEnv unset = DataLookupEnv::FromProcess();
    // Variables marked as unset need no action, as the loop above has already removed them.
    for (const auto& [name, value] : saved) {
        if (value != "\x01") ::setenv(name.c_str(), value.c_str(), 1);
    }
    for (const Var& v : vars) {
        EXPECT_EQ(set.*(v.field), v.value) << v.name;
        EXPECT_EQ(unset.*(v.field), "") << v.name;
    }
    EXPECT_FALSE(set.exeDir.empty());
    EXPECT_EQ(set.exeDir.front(), '/');
}

}  // namespace
}  // namespace koten
