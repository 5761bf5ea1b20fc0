// Shell commands for the installation tests: run with sh, stdout and stderr
// captured through files in a scratch folder.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <set>
#include <string>

#include "support/temp_dir.h"

namespace koten::test {

struct ShellRun {
    int status = -1;
    std::string out;
    std::string err;
};

// text in single quotes for sh.
inline std::string Quote(const std::string& text) {
    std::string q = "'";
    for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

inline ShellRun Shell(const TempDir& scratch, const std::string& command) {
    const std::string cmd = "(" + command + ") >" + Quote(scratch.File("sh.out")) + " 2>" +
                            Quote(scratch.File("sh.err")) + " </dev/null";
    const int raw = std::system(cmd.c_str());
    ShellRun r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = scratch.Read("sh.out");
    r.err = scratch.Read("sh.err");
    return r;
}

// The files (relative paths) an installation of the program holds under
// its prefix.
inline std::set<std::string> ExpectedInstalledFiles() {
    std::set<std::string> files = {
        "bin/koten",
        "bin/koten-tool",
        "share/koten/help/index.html",
        "share/koten/koten-unihan.tsv",  // the character table, made from unicode-data
        "share/applications/org.koten.Koten.desktop",
        "share/metainfo/org.koten.Koten.metainfo.xml",
        "share/icons/hicolor/scalable/apps/koten.svg",
        "share/man/man1/koten.1",
        "share/man/man1/koten-tool.1",
    };
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        files.insert("share/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/apps/koten.png");
    return files;
}

}  // namespace koten::test
