// The install rules, run on the built tree into a scratch prefix: the files
// installed, the icons' sizes, the desktop entry and the AppStream metadata
// through their validators, the manual pages against --help, and the
// installed programs run from the prefix.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "install/shell.h"
#include "support/dataset_builder.h"
#include "support/temp_dir.h"

namespace koten {
namespace {

namespace fs = std::filesystem;
using test::Quote;
using test::Shell;
using test::ShellRun;

// A file that cannot be opened gives an empty string and no error, so a missing file shows up in
// the callers' size and search checks. Binary mode keeps the bytes of the PNG icons as they are.
std::string ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Gives one indented item per line for failure messages. Both sides of a comparison come out in
// the set's sorted order, so they can be compared by eye.
std::string Join(const std::set<std::string>& items) {
    std::string s;
    for (const auto& i : items) s += "  " + i + "\n";
    return s;
}

// "SECTION --option" for every long option in the option lines of a
// --help text (CLI11's "  -h,--help" and Qt's "  -h, --help" alike).
std::set<std::string> HelpOptions(const std::string& help, const std::string& section) {
    // Group 1 is the name without its dashes. The match is tied to the start of the line, after
    // the indent and an optional short form, so an option mentioned further along in a description
    // is not taken. "  -h,--help" gives "help".
    static const std::regex option(R"(^\s+(?:-[A-Za-z],\s?)?--([a-z0-9][a-z0-9-]*))");
    std::set<std::string> found;
    std::istringstream in(help);
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        // With an empty section the entry keeps the leading space, as in " --help". ManOptions
        // builds its entries the same way, and the two sets compare equal only while both do.
        if (std::regex_search(line, m, option)) found.insert(section + " --" + m[1].str());
    }
    return found;
}

// The subcommands listed under "Subcommands:" in koten-tool --help.
std::vector<std::string> HelpSubcommands(const std::string& help) {
    // The name must be indented and followed by white space, so "  contents  Lists" gives
    // "contents".
    static const std::regex name(R"(^\s+([a-z][a-z-]*)\s)");
    std::vector<std::string> names;
    std::istringstream in(help);
    bool listing = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("Subcommands:", 0) == 0) {
            listing = true;
            continue;
        }
        std::smatch m;
        // Blank lines keep the listing open; the first line that starts in column 0 closes it. The
        // search for a character other than a space also proves the line is not empty before
        // line[0] is read.
        if (listing && std::regex_search(line, m, name))
            names.push_back(m[1].str());
        else if (listing && line.find_first_not_of(' ') != std::string::npos && line[0] != ' ')
            listing = false;
    }
    return names;
}

// "SECTION --option" for the long options in the tag line of each .TP
// entry of a manual page: under .SH OPTIONS the section is "", under
// .SH COMMANDS that of the .SS naming the command.
std::set<std::string> ManOptions(const std::string& man) {
    // The page source writes each hyphen as \-, so a long option starts with \-\- and may hold
    // further \- pairs. In "\-\-data DIR" the match stops at the space and group 1 is "data".
    static const std::regex option(R"(\\-\\-((?:[a-z0-9]|\\-)+))");
    std::set<std::string> found;
    std::istringstream in(man);
    std::string section;
    bool listing = false, tag = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(".SH ", 0) == 0) {
            const std::string name = line.substr(4);
            // Each .SH line decides anew whether tags count, so options named in other sections
            // are left out. Clearing the section keeps the last command's name off the entries
            // that follow.
            listing = name == "OPTIONS" || name == "COMMANDS";
            section.clear();
        } else if (line.rfind(".SS ", 0) == 0) {
            // Only the first word is read, so a heading that goes on with arguments still gives
            // the bare command name, which is what HelpSubcommands returns.
            std::istringstream words(line.substr(4));
            words >> section;
        } else if (line == ".TP") {
            // The flag covers just the next line, the tag. Options mentioned in the description
            // below it are therefore not collected.
            tag = true;
        } else if (tag) {
            tag = false;
            if (!listing) continue;
            // One tag line may name several long options, and each becomes an entry of its own.
            for (std::sregex_iterator it(line.begin(), line.end(), option), end; it != end; ++it) {
                std::string name = (*it)[1].str();
                // Erasing one character at the match drops the backslash and leaves the hyphen:
                // "no\-net" becomes "no-net". Each pass removes one pair, so the loop ends.
                for (std::size_t p; (p = name.find("\\-")) != std::string::npos;) name.erase(p, 1);
                found.insert(section + " --" + name);
            }
        }
    }
    return found;
}

// Installs once for the whole suite, and all tests share that prefix. A test that adds files to it
// must take them away again, because another test compares the complete tree and the order of
// tests is not fixed.
class InstallTree : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_pPrefix = std::make_unique<test::TempDir>();
        s_pScratch = std::make_unique<test::TempDir>();
        // The scratch folder has to exist by now, since Shell captures the command's output there.
        // Keeping it apart from the prefix keeps sh.out and sh.err out of the list of installed
        // files.
        s_Install = Shell(*s_pScratch, Quote(KOTEN_CMAKE) + " --install " + Quote(KOTEN_BINARY_DIR) +
                                           " --prefix " + Quote(s_pPrefix->path()));
    }
    static void TearDownTestSuite() {
        s_pPrefix.reset();
        s_pScratch.reset();
    }
    // A fatal failure here skips the test body, so a broken installation is reported with cmake's
    // own output and not as a row of missing files.
    void SetUp() override { ASSERT_EQ(s_Install.status, 0) << s_Install.out << s_Install.err; }

    static std::string At(const std::string& rel) { return s_pPrefix->File(rel); }
    // Every run overwrites the same two capture files. Shell copies them into the result before it
    // returns, so earlier results stay valid.
    static ShellRun Run(const std::string& command) { return Shell(*s_pScratch, command); }

    static std::unique_ptr<test::TempDir> s_pPrefix, s_pScratch;
    // Its status is -1 until the install command has run, which SetUp counts as a failure.
    static ShellRun s_Install;
};

std::unique_ptr<test::TempDir> InstallTree::s_pPrefix, InstallTree::s_pScratch;
ShellRun InstallTree::s_Install;

TEST_F(InstallTree, HoldsTheProgramsAndTheirFiles) {
    std::set<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(s_pPrefix->path())) {
        // Directories are skipped, so an empty one goes unnoticed. Paths are made relative to the
        // prefix, as in "bin/koten", to match the expected names.
        if (!e.is_directory()) files.insert(fs::relative(e.path(), s_pPrefix->path()).string());
    }
    const std::set<std::string> expected = test::ExpectedInstalledFiles();
    // The sets must be equal: a file installed without being added to ExpectedInstalledFiles fails
    // just like a missing one.
    EXPECT_EQ(files, expected) << "installed:\n" << Join(files) << "expected:\n" << Join(expected);
    for (const char* program : {"bin/koten", "bin/koten-tool"}) {
        const auto perms = fs::status(At(program)).permissions();
        EXPECT_NE(perms & fs::perms::others_exec, fs::perms::none) << program;
    }
}

TEST_F(InstallTree, IconsAreOfTheirFolderSize) {
    // The same sizes are listed in ExpectedInstalledFiles; a new size has to be added in both
    // places.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const std::string dim = std::to_string(size) + "x" + std::to_string(size);
        const std::string png = ReadFile(At("share/icons/hicolor/" + dim + "/apps/koten.png"));
        // The 8-byte signature, the 4-byte length and 4-byte type of the first chunk, then width
        // and height of 4 bytes each make 24. The check must be fatal, as be32 reads up to index
        // 23.
        ASSERT_GE(png.size(), 24u) << dim;
        ASSERT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n") << dim;
        const auto be32 = [&png](std::size_t at) {
            std::uint32_t v = 0;
            // PNG numbers are stored high byte first: 00 00 01 00 gives 256. Without the cast a
            // signed char of 0x80 would extend its sign, and the width 128 would read as
            // 0xFFFFFF80.
            for (int i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(png[at + i]);
            return v;
        };
        EXPECT_EQ(be32(16), static_cast<std::uint32_t>(size)) << dim << " width";
        EXPECT_EQ(be32(20), static_cast<std::uint32_t>(size)) << dim << " height";
    }
    const std::string svg = ReadFile(At("share/icons/hicolor/scalable/apps/koten.svg"));
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_NE(svg.find("viewBox=\"0 0 48 48\""), std::string::npos);
    EXPECT_EQ(svg.find("<text"), std::string::npos) << "text depends on the viewer's fonts";
}

TEST_F(InstallTree, DesktopEntryValidatesAndNamesWhatIsInstalled) {
    const std::string entry = At("share/applications/org.koten.Koten.desktop");
    const ShellRun v = Run("desktop-file-validate " + Quote(entry));
    EXPECT_EQ(v.status, 0) << v.out << v.err;
    // The validator can print warnings or hints and still exit with 0, so its output has to be
    // empty as well.
    EXPECT_EQ(v.out + v.err, "");
    const std::string text = ReadFile(entry);
    // The newline before the key and the "=" after it make the match exact: "Name" finds neither
    // "GenericName=" nor "Name[ja]=". Those two characters are the 2 added to the key's length. A
    // key that is absent gives an empty string.
    const auto value = [&text](const std::string& key) {
        const std::size_t at = text.find("\n" + key + "=");
        if (at == std::string::npos) return std::string();
        const std::size_t begin = at + key.size() + 2;
        return text.substr(begin, text.find('\n', begin) - begin);
    };
    // The whole Exec value is taken as a file name, so adding arguments to that line in the entry
    // would fail here.
    EXPECT_TRUE(fs::exists(At("bin/" + value("Exec")))) << value("Exec");
    EXPECT_TRUE(fs::exists(At("share/icons/hicolor/48x48/apps/" + value("Icon") + ".png"))) << value("Icon");
    EXPECT_EQ(value("Categories"), "Education;Literature;");
    // Passes for an absent key as well as for an empty one.
    EXPECT_EQ(value("MimeType"), "");
    for (const char* key : {"Name[ja]", "Comment", "Comment[ja]"}) EXPECT_NE(value(key), "") << key;
}

TEST_F(InstallTree, AppStreamMetadataValidatesAndNamesThisRelease) {
    const std::string file = At("share/metainfo/org.koten.Koten.metainfo.xml");
    // Without network access the result does not depend on whether outside links can be reached.
    const ShellRun v = Run("appstreamcli validate --no-net " + Quote(file));
    EXPECT_EQ(v.status, 0) << v.out << v.err;
    const std::string xml = ReadFile(file);
    // KOTEN_VERSION is a string literal joined into the text, so raising the version fails this
    // test until the metadata lists that release.
    EXPECT_NE(xml.find("<release version=\"" KOTEN_VERSION "\""), std::string::npos)
        << "the metadata lists no release " KOTEN_VERSION;
    EXPECT_NE(xml.find("<launchable type=\"desktop-id\">org.koten.Koten.desktop</launchable>"),
              std::string::npos);
    for (const char* tag : {"<metadata_license>", "<project_license>", "<caption>"})
        EXPECT_NE(xml.find(tag), std::string::npos) << tag;
}

TEST_F(InstallTree, ManualPagesNameEveryOptionOfHelp) {
    // koten: its one option list.
    const ShellRun help = Run("QT_QPA_PLATFORM=offscreen " + Quote(At("bin/koten")) + " --help");
    ASSERT_EQ(help.status, 0) << help.err;
    const std::set<std::string> kotenHelp = HelpOptions(help.out, "");
    const std::set<std::string> kotenMan = ManOptions(ReadFile(At("share/man/man1/koten.1")));
    // Guards the comparison below: if the help layout changed and nothing matched, two empty sets
    // would count as equal.
    EXPECT_GE(kotenHelp.size(), 4u) << help.out;
    EXPECT_EQ(kotenMan, kotenHelp) << "koten.1:\n" << Join(kotenMan) << "koten --help:\n" << Join(kotenHelp);

    // koten-tool: its own options, then each command's (without the
    // --help every command has).
    const std::string tool = Quote(At("bin/koten-tool"));
    const ShellRun top = Run(tool + " --help");
    ASSERT_EQ(top.status, 0) << top.err;
    std::set<std::string> toolHelp = HelpOptions(top.out, "");
    const std::vector<std::string> commands = HelpSubcommands(top.out);
    // If the list were not recognised, the loop below would not run and no command's options would
    // be compared.
    EXPECT_GE(commands.size(), 5u) << top.out;
    for (const std::string& c : commands) {
        const ShellRun sub = Run(tool + " " + c + " --help");
        ASSERT_EQ(sub.status, 0) << c << ": " << sub.err;
        for (const std::string& o : HelpOptions(sub.out, c)) {
            // Only the commands' own --help is dropped. The one from the top level is already in
            // the set, so the manual must list it under OPTIONS.
            if (o != c + " --help") toolHelp.insert(o);
        }
    }
    const std::set<std::string> toolMan = ManOptions(ReadFile(At("share/man/man1/koten-tool.1")));
    EXPECT_EQ(toolMan, toolHelp) << "koten-tool.1:\n" << Join(toolMan) << "koten-tool --help:\n" << Join(toolHelp);
}

TEST_F(InstallTree, InstalledProgramsRunAndFindABookInTheSystemDataFolder) {
    const ShellRun version = Run(Quote(At("bin/koten-tool")) + " --version");
    EXPECT_EQ(version.status, 0) << version.err;
    // Both name the installed character table and its Unicode version.
    const std::string table = " (" + At("share/koten/koten-unihan.tsv") + ")\n";
    EXPECT_EQ(version.out.rfind("koten-tool " KOTEN_VERSION "\nUnihan: Unicode ", 0), 0u) << version.out;
    EXPECT_NE(version.out.find(table), std::string::npos) << version.out;
    const ShellRun gui = Run("QT_QPA_PLATFORM=offscreen " + Quote(At("bin/koten")) + " --version");
    EXPECT_EQ(gui.status, 0) << gui.err;
    EXPECT_EQ(gui.out.rfind("Koten " KOTEN_VERSION "\nUnihan: Unicode ", 0), 0u) << gui.out;
    EXPECT_NE(gui.out.find(table), std::string::npos) << gui.out;

    // A book installed for every user under PREFIX/share/koten/book.
    test::TempDir home;
    test::TinyDataSet ds;
    ds.docs.push_back({test::PageName("a\\v1", 1), "<html>甲</html>", {}});
    ds.records = {test::MakeRecord(u"共有", 1, 1, 1, 1)};
    fs::create_directories(At("share/koten/book"));
    std::string error;
    ASSERT_TRUE(test::WriteTinyDataSet(At("share/koten/book"), ds, &error)) << error;
    // The environment is narrowed so that a book belonging to whoever runs the tests cannot be
    // listed instead: KOTEN_DATA is removed, HOME is a fresh folder and the system data folders
    // are just the prefix's share.
    const ShellRun listing = Run("env -u KOTEN_DATA HOME=" + Quote(home.path()) + " XDG_DATA_HOME= XDG_DATA_DIRS=" +
                                 Quote(At("share")) + " " + Quote(At("bin/koten-tool")) + " contents");
    // Removed before the checks, so a failed one cannot leave the book in the shared prefix. The
    // listing is already held in memory.
    fs::remove_all(At("share/koten/book"));
    EXPECT_EQ(listing.status, 0) << listing.err;
    EXPECT_EQ(listing.out, "name=共有\tdocID=1\tdocNo=1\tcurFileName=1\n");
}

}  // namespace
}  // namespace koten
