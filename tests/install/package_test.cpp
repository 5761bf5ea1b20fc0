// The Debian package, built by CPack from the built tree (the same
// configuration scripts/package uses), unpacked into a scratch root with
// dpkg-deb -x: its name, its control fields, its files, and the installed
// programs run from that root.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "install/shell.h"
#include "support/temp_dir.h"

namespace koten {
namespace {

namespace fs = std::filesystem;
using test::Quote;
using test::Shell;
using test::ShellRun;

// The tools end their output with a newline, which would otherwise become part of the package's
// file name and spoil the comparisons of fields. Leading white space stays.
std::string Trim(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
}

// Builds and unpacks the package once for all tests, which then only read the results. Each step
// of the set-up needs the one before: the scratch folder for running commands, the architecture
// for the file name, the file name for unpacking.
class DebianPackage : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_pOut = std::make_unique<test::TempDir>();
        s_pRoot = std::make_unique<test::TempDir>();
        s_pScratch = std::make_unique<test::TempDir>();
        s_strArch = Trim(Shell(*s_pScratch, "dpkg --print-architecture").out);
        // On amd64 this is "koten_", the version and "_amd64.deb". It has to equal the name CPack
        // gives the file, or SetUp reports the package as missing.
        s_strDeb = s_pOut->File(std::string("koten_") + KOTEN_VERSION + "_" + s_strArch + ".deb");
        // -B sends the package to its own folder, away from the build tree.
        s_Build = Shell(*s_pScratch, Quote(KOTEN_CPACK) + " -G DEB --config " +
                                         Quote(std::string(KOTEN_BINARY_DIR) + "/CPackConfig.cmake") + " -B " +
                                         Quote(s_pOut->path()));
        // After a failed build there is nothing to unpack, and the status of s_Unpack stays at -1.
        if (s_Build.status == 0) s_Unpack = Shell(*s_pScratch, "dpkg-deb -x " + Quote(s_strDeb) + " " + Quote(s_pRoot->path()));
    }
    static void TearDownTestSuite() {
        s_pOut.reset();
        s_pRoot.reset();
        s_pScratch.reset();
    }
    // The checks follow the order of the steps, so the first message names the real cause. The
    // middle one catches a build that succeeds but names its file differently.
    void SetUp() override {
        ASSERT_EQ(s_Build.status, 0) << s_Build.out << s_Build.err;
        ASSERT_TRUE(fs::is_regular_file(s_strDeb)) << s_strDeb << " missing; cpack said:\n" << s_Build.out;
        ASSERT_EQ(s_Unpack.status, 0) << s_Unpack.err;
    }
    static ShellRun Run(const std::string& command) { return Shell(*s_pScratch, command); }
    // Given one field name, dpkg-deb prints only the value. The exit status is not looked at; a
    // field the package lacks gives an empty string.
    static std::string Field(const std::string& name) {
        return Trim(Run("dpkg-deb -f " + Quote(s_strDeb) + " " + name).out);
    }

    static std::unique_ptr<test::TempDir> s_pOut, s_pRoot, s_pScratch;
    static std::string s_strArch, s_strDeb;
    static ShellRun s_Build, s_Unpack;
};

std::unique_ptr<test::TempDir> DebianPackage::s_pOut, DebianPackage::s_pRoot, DebianPackage::s_pScratch;
std::string DebianPackage::s_strArch, DebianPackage::s_strDeb;
ShellRun DebianPackage::s_Build, DebianPackage::s_Unpack;

TEST_F(DebianPackage, ControlFields) {
    EXPECT_EQ(Field("Package"), "koten");
    EXPECT_EQ(Field("Version"), KOTEN_VERSION);
    EXPECT_EQ(Field("Architecture"), s_strArch);
    EXPECT_NE(Field("Maintainer"), "");
    EXPECT_EQ(Field("Recommends"), "qt6-translations-l10n");
    // The added separators put ", " before every package and a space or comma after it, the first
    // and last included. "a (>= 1), b" becomes ", a (>= 1), b,", where ", a " and ", b," are
    // found. A longer name such as libc6-dev does not pass for libc6.
    const std::string depends = ", " + Field("Depends") + ",";
    // Found by dpkg-shlibdeps in the executables, and named by hand.
    for (const char* package : {"libc6", "libstdc++6", "libqt6core6", "libqt6widgets6", "libqt6webenginewidgets6",
                                "libqt6webenginecore6-bin", "fonts-noto-cjk", "fonts-hanazono"}) {
        const std::string p = package;
        EXPECT_TRUE(depends.find(", " + p + " ") != std::string::npos ||
                    depends.find(", " + p + ",") != std::string::npos)
            << p << " not in Depends: " << depends;
    }
}

TEST_F(DebianPackage, HoldsTheInstalledFilesUnderUsr) {
    std::set<std::string> files;
    const std::string usr = s_pRoot->File("usr");
    for (const auto& e : fs::recursive_directory_iterator(s_pRoot->path())) {
        // The walk covers the whole root while names are relative to usr. A file packed elsewhere,
        // say etc/x, becomes "../etc/x" and fails the comparison.
        if (!e.is_directory()) files.insert(fs::relative(e.path(), usr).string());
    }
    EXPECT_EQ(files, test::ExpectedInstalledFiles());
    // Stripped: no debugging sections left in the programs.
    for (const char* program : {"bin/koten", "bin/koten-tool"}) {
        const ShellRun f = Run("file -b " + Quote(s_pRoot->File(std::string("usr/") + program)));
        EXPECT_NE(f.out.find("ELF"), std::string::npos) << f.out;
        // The comma matters: a program with its symbols is reported as ", not stripped", which
        // does not contain ", stripped".
        EXPECT_NE(f.out.find(", stripped"), std::string::npos) << program << ": " << f.out;
    }
}

TEST_F(DebianPackage, InstalledProgramsRun) {
    const ShellRun version = Run(Quote(s_pRoot->File("usr/bin/koten-tool")) + " --version");
    EXPECT_EQ(version.status, 0) << version.err;
    EXPECT_EQ(version.out.rfind("koten-tool " KOTEN_VERSION "\nUnihan: Unicode ", 0), 0u) << version.out;
    // Only the end of the path is compared; the part before it is the scratch root.
    EXPECT_NE(version.out.find("/usr/share/koten/koten-unihan.tsv)\n"), std::string::npos) << version.out;
    const ShellRun help = Run("QT_QPA_PLATFORM=offscreen " + Quote(s_pRoot->File("usr/bin/koten")) + " --help");
    EXPECT_EQ(help.status, 0) << help.err;
    EXPECT_NE(help.out.find("--data <DIR>"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("$XDG_DATA_DIRS"), std::string::npos) << help.out;
}

}  // namespace
}  // namespace koten
