// koten-tool search: the search panel's search command on the command line.
//
//   koten-tool search [--data DIR] [--or] [--no-variants]
//                     [--target whole|main|notes] [--range R] [--raw] QUERY...
//
// Rows: category, book, volume, page, document number, hits (tab-separated,
// sorted by page), then the statistics line. --raw: the result set as the
// index holds it, "<doc>\t<hits>" per line. Exit status: 0 done, 1 data
// set not readable, 2 query or range refused, 3 the index is damaged (what
// was found is printed, but hits may be missing; stderr names the file).
#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "core/common/paths.h"
#include "core/common/utf.h"
#include "core/contents/contents.h"
#include "core/contents/result_rows.h"
#include "core/contents/search_rows.h"
#include "core/search/index.h"
#include "core/search/query_check.h"
#include "core/search/search_target.h"
#include "tools/command_registry.h"
#include "tools/tool_common.h"

namespace koten::tool {

namespace {

constexpr const char* kMsgNoRange = "検索範囲をまた指定していません。";
constexpr const char* kMsgContentsMissing = "you delete data file!";

struct SearchOptions {
    std::string data;
    bool useOr = false;
    bool noVariants = false;
    std::string target = "whole";
    int range = 1;
    bool raw = false;
    std::vector<std::string> query;
};

int RunSearch(const SearchOptions& opt) {
    const std::string dir = ResolveDataDir(opt.data);
    std::u16string query = JoinQuery(opt.query);
    const QueryCheck check = CheckQuery(query);
    if (!check.ok()) {
        std::cerr << check.Message() << '\n';
        return 2;
    }
    if (!opt.raw && opt.range == 0) {
        std::cerr << kMsgNoRange << '\n';
        return 2;
    }

    CStderrSink sink;
    CIndex index;
    index.SetMessageSink(&sink);
    if (!index.Open(dir, "Index", IndexKindOf(SearchTargetOfName(opt.target)))) return 1;
    WarnIfNoVariantTable(index, dir, !opt.noVariants);

    // The range is checked before searching, so nothing reaches stdout on error.
    CContents contents;
    const ContentsNodeTag* range = nullptr;
    if (!opt.raw) {
        const ContentsLoadResult loaded = contents.Load(JoinPath(dir, "vesk.dir"), nullptr);
        if (!loaded.opened) {
            std::cerr << kMsgContentsMissing << '\n';
            return 1;
        }
        if (opt.range < 1 || opt.range >= contents.NodeCount()) {
            std::cerr << "検索範囲の目録番号 " << opt.range << " はありません（1 から " << contents.NodeCount() - 1
                      << " まで）。\n";
            return 2;
        }
        range = CContents::FindRangeNode(contents.Root(), contents.Item(opt.range));
    }

    std::vector<std::uint32_t> docs, hits;
    std::string out;
    if (opt.raw) {
        if (opt.useOr)
            index.SearchOr(query, true, !opt.noVariants);
        else
            index.SearchAnd(query, true, !opt.noVariants);
        docs = index.GetResultDocs();
        hits = index.GetResultHits();
        for (std::size_t i = 0; i < docs.size(); ++i)
            out += std::to_string(docs[i]) + '\t' + std::to_string(i < hits.size() ? hits[i] : 0) + '\n';
    } else {
        std::vector<SearchNodeTag> rows;
        const std::int64_t total = SearchRows(index, range, query, opt.useOr, !opt.noVariants, docs, hits, rows);
        for (const SearchNodeTag& r : rows) {
            out += Utf16ToUtf8(r.category) + '\t' + Utf16ToUtf8(r.book) + '\t' + Utf16ToUtf8(r.volume) + '\t' +
                   std::to_string(r.page) + '\t' + std::to_string(r.docIndex) + '\t' + std::to_string(r.hits) +
                   '\n';
        }
        out += StatisticsLine(rows.size(), total) + '\n';
    }
    std::cout << out << std::flush;
    if (!std::cout) return 1;
    return ReportDamage(index) ? kExitDamaged : 0;
}

const RegisterCommand kRegisterSearch{30, [](CLI::App& app) -> std::function<int()> {
    auto opt = std::make_shared<SearchOptions>();
    CLI::App* sub = app.add_subcommand("search", "Search the book as the search panel does and list the pages found");
    sub->add_option("--data", opt->data, "Data directory (default: the executable's folder)");
    sub->add_flag("--or", opt->useOr, "Pages holding any keyword (default: all keywords)");
    sub->add_flag("--no-variants", opt->noVariants, "Do not treat variant characters as one");
    sub->add_option("--target", opt->target, "Search target: whole text, main text or notes")
        ->check(CLI::IsMember({"whole", "main", "notes"}))
        ->capture_default_str();
    sub->add_option("--range", opt->range, "Contents record of the search range")->capture_default_str();
    sub->add_flag("--raw", opt->raw, "Print the result set as '<doc>\\t<hits>' lines, in its order");
    sub->add_option("QUERY", opt->query, "Keywords; \"*\" a gap of up to 300 characters, \"?\" one character")
        ->required();
    return [opt] { return RunSearch(*opt); };
}};

}  // namespace

}  // namespace koten::tool
