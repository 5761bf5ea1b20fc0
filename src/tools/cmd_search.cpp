// koten-tool search: the search panel's search command on the command line.
//
//   koten-tool search [--data DIR] [--or] [--no-variants] [--no-accelerator]
//                     [--target whole|main|notes] [--range R]
//                     [--format text|tsv|json] [--by part|book|volume]
//                     [--advanced] [--within Q]... [--raw] QUERY...
//
// Rows: category, book, volume, page, document number, hits (sorted by
// page), then the statistics line. Without --range the rows of the whole
// book; with it, those of contents record R as the window lists them.
// --by: pages and hits under each part, book or volume, in contents order;
// with --rate also the hits per 10,000 characters of that node inside the
// range (the characters the index holds, core/stats/distribution.h).
// --raw: the result set as the index holds it, "<doc>\t<hits>" per line.
// --advanced: the advanced syntax (core/search/advanced_query.h); --within:
// each query runs within the pages the one before listed, QUERY last.
// Exit status: 0 done, 1 data set not readable, 2 query or range refused,
// 3 the index is damaged (what was found is printed, but hits may be
// missing; stderr names the file).
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "core/common/utf.h"
#include "core/contents/node_counts.h"
#include "core/search/advanced_query.h"
#include "core/search/narrowing_trail.h"
#include "core/search/query_check.h"
#include "core/stats/distribution.h"
#include "tools/command_registry.h"
#include "tools/output_format.h"
#include "tools/search_session.h"
#include "tools/stats_output.h"

namespace koten::tool {

namespace {

struct SearchCommand {
    SearchOptions search;
    std::string format = "text";
    std::string by;
    bool rate = false;
    bool raw = false;
};

int RunRaw(const SearchOptions& opt) {
    const std::u16string query = JoinQuery(opt.query);
    std::vector<std::u16string> steps;
    for (const std::string& w : opt.within) steps.push_back(Utf8ToUtf16(w));
    steps.push_back(query);
    for (const std::u16string& step : steps) {
        AdvancedQuery parsed;
        const std::string refusal =
            opt.advanced ? ParseAdvancedQuery(step, parsed).message : CheckQuery(step).Message();
        if (!refusal.empty()) {
            std::cerr << refusal << '\n';
            return 2;
        }
    }
    CStderrSink sink;
    CIndex index;
    index.SetMessageSink(&sink);
    index.SetAcceleratorAllowed(!opt.noAccelerator);
    const std::string dir = ResolveDataDir(opt.data);
    if (!index.Open(dir, "Index", SearchTargetOfName(opt.target))) return 1;
    WarnIfNoVariantTable(index, dir, !opt.noVariants);
    if (!opt.advanced) WarnIgnoredCharacters(query);
    // Each step within the documents of the one before (the result set's,
    // no range here).
    std::vector<std::uint32_t> pages;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const std::vector<std::uint32_t>* within = i ? &pages : nullptr;
        if (opt.advanced)
            index.SearchAdvanced(steps[i], opt.useOr, true, !opt.noVariants, within);
        else if (within)
            index.SearchWithin(steps[i], opt.useOr, true, !opt.noVariants, *within);
        else if (opt.useOr)
            index.SearchOr(steps[i], true, !opt.noVariants);
        else
            index.SearchAnd(steps[i], true, !opt.noVariants);
        pages = SortedPages(index.GetResultDocs());
    }
    const auto& docs = index.GetResultDocs();
    const auto& hits = index.GetResultHits();
    std::string out;
    for (std::size_t i = 0; i < docs.size(); ++i)
        out += std::to_string(docs[i]) + '\t' + std::to_string(i < hits.size() ? hits[i] : 0) + '\n';
    if (const int status = WriteOut(out)) return status;
    return ReportDamage(index) ? kExitDamaged : 0;
}

int LevelOf(const std::string& by) { return by == "part" ? 1 : by == "book" ? 2 : 3; }

int RunSearch(const SearchCommand& cmd) {
    if (cmd.raw) return RunRaw(cmd.search);
    SearchSession& s = FreshSession();
    if (const int status = s.Run(cmd.search)) return status;
    const OutputFormat format = OutputFormatOf(cmd.format);
    std::string out = Header(s.provenance, format);

    if (!cmd.by.empty()) {
        const std::vector<NodeCount> counts = CountByRecord(s.contents, s.index.GetResultDocs(), s.index.GetResultHits());
        const int level = LevelOf(cmd.by);
        // The rate reads every page of the range to count its characters
        // (seconds for the whole book), so it is asked for.
        std::vector<double> rates(static_cast<std::size_t>(s.contents.NodeCount()), 0.0);
        if (cmd.rate) {
            const StatsRange range =
                RangeOfRecord(s.contents, s.RangeRecord(), s.index.FileList().GetRecordCount());
            std::vector<std::uint32_t> sizes;
            {
                CRangeProgress progress(range.Pages());
                sizes = CountPageCharacters(s.index.FileList(), range, s.Target(), progress.Callback()).value();
            }
            for (const NodeRate& n : RatesByNode(s.contents, s.RangeFirst(), s.RangeEnd(), level, range, sizes,
                                                 s.index.GetResultDocs(), s.index.GetResultHits()))
                rates[static_cast<std::size_t>(n.record)] = n.per10k;
        }
        if (format != OutputFormat::kJson) {
            std::vector<std::string> head = {"node", "pages", "hits"};
            if (cmd.rate) head.push_back("per10k");
            out += Line(head, format, true);
        }
        for (std::int32_t r = 1; r < s.contents.NodeCount(); ++r) {
            const NodeCount& c = counts[static_cast<std::size_t>(r)];
            if (s.contents.Item(r).level != level || !s.InRange(r) || c.pages == 0) continue;
            const std::string name = Utf16ToUtf8(s.contents.Item(r).Name());
            const double rate = rates[static_cast<std::size_t>(r)];
            if (format == OutputFormat::kJson) {
                nlohmann::json line = {{"record", r}, {"node", name}, {"pages", c.pages}, {"hits", c.hits}};
                if (cmd.rate) line["per10k"] = rate;
                out += JsonLine(line);
            } else {
                std::vector<std::string> cells = {name, std::to_string(c.pages), std::to_string(c.hits)};
                if (cmd.rate) cells.push_back(Decimal(rate));
                out += Line(cells, format);
            }
        }
        if (format == OutputFormat::kText) out += StatisticsLine(s.rows.size(), s.total) + '\n';
        if (const int status = WriteOut(out)) return status;
        return ReportDamage(s.index) ? kExitDamaged : 0;
    }

    if (format != OutputFormat::kJson && format != OutputFormat::kText)
        out += Line({"category", "book", "volume", "page", "doc", "hits"}, format, true);
    for (const SearchNodeTag& r : s.rows) {
        if (format == OutputFormat::kJson) {
            out += JsonLine({{"category", Utf16ToUtf8(r.category)}, {"book", Utf16ToUtf8(r.book)},
                             {"volume", Utf16ToUtf8(r.volume)}, {"page", r.page}, {"doc", r.docIndex},
                             {"hits", r.hits}});
        } else {
            out += Line({Utf16ToUtf8(r.category), Utf16ToUtf8(r.book), Utf16ToUtf8(r.volume), std::to_string(r.page),
                         std::to_string(r.docIndex), std::to_string(r.hits)},
                        format);
        }
    }
    if (format == OutputFormat::kText) out += StatisticsLine(s.rows.size(), s.total) + '\n';
    if (const int status = WriteOut(out)) return status;
    return ReportDamage(s.index) ? kExitDamaged : 0;
}

const RegisterCommand kRegisterSearch{30, "search", [](CLI::App& app) -> std::function<int()> {
    auto cmd = std::make_shared<SearchCommand>();
    CLI::App* sub = app.add_subcommand("search", "Search the book as the search panel does and list the pages found");
    AddSearchOptions(sub, cmd->search);
    AddFormatOption(sub, cmd->format);
    sub->add_option("--by", cmd->by, "Count the pages and hits under each part, book or volume instead")
        ->check(CLI::IsMember({"part", "book", "volume"}));
    sub->add_flag("--rate", cmd->rate,
                  "With --by: add the hits per 10,000 characters of each node in the range (reads every page of "
                  "the range)");
    sub->add_flag("--raw", cmd->raw, "Print the result set as '<doc>\\t<hits>' lines, in its order");
    return [cmd] { return RunSearch(*cmd); };
}};

}  // namespace

}  // namespace koten::tool
