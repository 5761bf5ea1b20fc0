// koten-tool page: the result page the search panel writes to its result
// file, for one document.
//
//   koten-tool page [--data DIR] --doc N [--target whole|main|notes]
//                   [--no-variants] [--no-accelerator] [--count] QUERY...
//
// stdout: exactly the page bytes (or, with --count, the number of anchors
// on it and a line break). Exit status: 0 done, 1 data set not readable or
// document outside it.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "core/search/index.h"
#include "core/search/advanced_query.h"
#include "core/search/query_check.h"
#include "core/search/search_target.h"
#include "tools/command_registry.h"
#include "tools/tool_common.h"

namespace koten::tool {

namespace {

struct PageOptions {
    std::string data;
    long long doc = 0;
    std::string target = "whole";
    bool noVariants = false;
    bool noAccelerator = false;
    bool count = false;
    bool advanced = false;
    std::vector<std::string> query;
};

int RunPage(const PageOptions& opt) {
    const std::string dir = ResolveDataDir(opt.data);
    CStderrSink sink;
    CIndex index;
    index.SetMessageSink(&sink);
    index.SetAcceleratorAllowed(!opt.noAccelerator);
    const SearchTarget target = SearchTargetOfName(opt.target);
    if (!index.Open(dir, "Index", target)) return 1;
    WarnIfNoVariantTable(index, dir, !opt.noVariants);

    const std::uint32_t count = index.FileList().GetRecordCount();
    if (opt.doc < 0 || opt.doc >= static_cast<long long>(count)) {
        std::cerr << "koten-tool page: document " << opt.doc << " is not in the data set ("
                  << (count ? "documents are 0 to " + std::to_string(count - 1) : std::string("it holds none"))
                  << ")\n";
        return 1;
    }
    const auto doc = static_cast<std::uint32_t>(opt.doc);
    std::string stored;
    if (!index.ReadText(doc, stored)) {
        std::cerr << "koten-tool page: document " << doc << " cannot be read from the contents file\n";
        return 1;
    }

    // The page marks the typed text; a query the search would take is told
    // which of its characters the search passes over, as the search is.
    // Under the advanced syntax the page marks its positive keywords, as
    // the window's result page does.
    std::u16string query = JoinQuery(opt.query);
    if (opt.advanced) {
        AdvancedQuery parsed;
        const AdvancedCheck check = ParseAdvancedQuery(query, parsed);
        if (!check.ok) {
            std::cerr << check.message << '\n';
            return 2;
        }
    }
    // A pair's keywords are marked only where they pair (page_marks.h).
    const PageMarks marks = MarksOfSearch(query, opt.advanced);
    query = marks.keywords;
    if (CheckQuery(query).ok()) WarnIgnoredCharacters(query);
    std::string page;
    const int anchors = index.MakeResultPage(doc, page, marks, target, !opt.noVariants);
    if (opt.count) {
        std::cout << anchors << '\n' << std::flush;
        return std::cout ? 0 : 1;
    }
    if (std::fwrite(page.data(), 1, page.size(), stdout) != page.size() || std::fflush(stdout) != 0) {
        std::cerr << "koten-tool page: cannot write the page\n";
        return 1;
    }
    return 0;
}

const RegisterCommand kRegisterPage{40, "page", [](CLI::App& app) -> std::function<int()> {
    auto opt = std::make_shared<PageOptions>();
    CLI::App* sub = app.add_subcommand(
        "page", "Write the hit-marked result page of a document (HTML, UTF-8) to stdout, as the viewer shows it");
    sub->add_option("--data", opt->data, "Data directory (default: see koten-tool --help)");
    sub->add_option("--doc", opt->doc, "Document number, from 0 in file-list order (as `search --raw` prints it)")
        ->required();
    sub->add_option("--target", opt->target, "Page target: whole text, main text or notes")
        ->check(CLI::IsMember({"whole", "main", "notes"}))
        ->capture_default_str();
    sub->add_flag("--no-variants", opt->noVariants, "Mark only the keywords as typed, not their variant forms");
    sub->add_flag("--no-accelerator", opt->noAccelerator, "Use the index alone, without the search accelerator");
    sub->add_flag("--advanced", opt->advanced,
                  "Read QUERY in the advanced syntax (as search --advanced) and mark its keywords (not the "
                  "excluded ones)");
    sub->add_flag("--count", opt->count, "Print only the number of anchors (hits to step through) on the page");
    sub->add_option("QUERY", opt->query, "Keywords; \"*\" reaches to the next paragraph, \"?\" one character")
        ->required();
    return [opt] { return RunPage(*opt); };
}};

}  // namespace

}  // namespace koten::tool
