// koten-tool contents: prints the listing of the contents records.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>

#include "core/common/paths.h"
#include "core/contents/contents.h"
#include "tools/command_registry.h"
#include "tools/tool_common.h"

namespace koten::tool {
namespace {

// Prints the listing that CContents::Load produces while it reads vesk.dir from the resolved data
// directory. The registration at the end binds the command-line options to a ContentsOptions and
// returns a callback that passes them to RunContents. Warnings and errors go to stderr, so stdout
// carries the listing alone.
struct ContentsOptions {
    std::string data;
};

int RunContents(const ContentsOptions& o) {
    const std::string path = JoinPath(ResolveDataDir(o.data), "vesk.dir");
    CContents contents;
    std::ostringstream listing;
    // The listing is collected in memory first, so a file that cannot be opened leaves stdout
    // empty and ends with status 1.
    const ContentsLoadResult r = contents.Load(path, &listing);
    if (!r.opened) {
        std::cerr << "koten-tool contents: cannot read the contents records " << path << '\n';
        return 1;
    }
    for (const auto& w : r.warnings) std::cerr << "koten-tool contents: warning: " << w << '\n';
    const std::string text = listing.str();
    // A short count shows a failed write, but buffered bytes may fail only when flushed, so both
    // are tested before 0 is returned.
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
        std::cerr << "koten-tool contents: cannot write the listing\n";
        return 1;
    }
    return 0;
}

const RegisterCommand registration(10, "contents", [](CLI::App& app) -> std::function<int()> {
    auto o = std::make_shared<ContentsOptions>();
    CLI::App* sub = app.add_subcommand(
        "contents",
        "Print the contents listing: one line per record of vesk.dir (UTF-8)");
    sub->footer(
        "Each line reads name=NAME<TAB>docID=N<TAB>docNo=N<TAB>curFileName=N, indented by one tab for a book "
        "(level 2) and two for a volume (level 3). Problems in vesk.dir are reported on stderr as warnings.");
    sub->add_option("--data", o->data,
                    "Data directory holding vesk.dir (default: see koten-tool --help)");
    // The captured shared pointer keeps the options alive after this function returns, since CLI11
    // fills them by reference during parsing.
    return [o] { return RunContents(*o); };
});

}  // namespace
}  // namespace koten::tool
