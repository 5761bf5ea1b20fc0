// koten-tool ngrams: the most frequent n-grams of a range.
//
//   koten-tool ngrams [--data DIR] [--target whole|main|notes] [--range R]
//                     [--n N] [--top K] [--format text|tsv|json]
//
// One line per n-gram, most frequent first: the n-gram, its count, the
// pages holding it and Gries's DP over the range's pages
// (core/stats/ngram_table.h says which n-grams count). TSV and JSON start
// with a provenance line: n, target, range, pages, n-grams, data set. A
// progress bar shows on a terminal while the pages are read. Exit status:
// 0 done, 1 data set not readable, 2 range refused.
#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "core/common/paths.h"
#include "core/common/utf.h"
#include "core/contents/contents.h"
#include "core/contents/result_table.h"
#include "core/corpus/filelist.h"
#include "core/search/search_target.h"
#include "core/stats/ngram_table.h"
#include "core/stats/ngrams.h"
#include "tools/command_registry.h"
#include "tools/output_format.h"
#include "tools/stats_output.h"
#include "tools/tool_common.h"

namespace koten::tool {

namespace {

// Counts the n-grams of the whole data set or of one contents record and prints the most frequent
// as text, TSV or JSON. RunNgrams opens the file list and the contents records first, because the
// page range is worked out from both. CNgramTable then counts over that range, TopNgrams picks the
// rows, and the output is built as one string that WriteOut gets at the end. Load failures and a
// refused range return before that, with nothing on stdout.
struct NgramsCommand {
    std::string data;
    std::string target = "whole";
    std::optional<int> range;
    int n = 2;
    long long top = 50;
    std::string format = "text";
};

// Encodes one code point at a time, so an n-gram of n characters may take more than n bytes; empty
// text gives an empty string.
std::string Utf8(const std::u32string& text) {
    std::string out;
    for (const char32_t c : text) AppendUtf8(out, c);
    return out;
}

int RunNgrams(const NgramsCommand& cmd) {
    const std::string dir = ResolveDataDir(cmd.data);
    CFileList files;
    if (!files.Open(dir, "Index")) {
        std::cerr << files.OpenProblem() << '\n';
        return 1;
    }
    CContents contents;
    // No listing stream is passed, because only the loaded records are needed here, for checking,
    // naming and resolving the range.
    if (!contents.Load(JoinPath(dir, "vesk.dir"), nullptr).opened) {
        std::cerr << "you delete data file!\n";
        return 1;
    }
    std::string rangeText = "whole book";
    if (cmd.range) {
        const int r = *cmd.range;
        // Valid numbers run from 1 to NodeCount() - 1: with 5 nodes, 1 to 4 pass, while 0 and 5
        // are refused with status 2. A typed 0 must not get through, since 0 is the value used
        // below when no range was given.
        if (r < 1 || r >= contents.NodeCount()) {
            std::cerr << "検索範囲の目録番号 " << r << " はありません（1 から " << contents.NodeCount() - 1
                      << " まで）。\n";
            return 2;
        }
        rangeText = std::to_string(r) + ": " + Utf16ToUtf8(RecordPath(contents, r));
    }
    const SearchTarget target = SearchTargetOfName(cmd.target);
    // Without --range the record number is 0, matching the "whole book" text set above.
    const StatsRange range = RangeOfRecord(contents, cmd.range.value_or(0), files.GetRecordCount());
    CNgramTable table;
    {
        // The inner block ends the progress object's life as soon as the table is built, before
        // any result is put together. It must outlive Build, which is given its callback.
        CRangeProgress progress(range.Pages());
        table.Build(files, range, cmd.n, target, progress.Callback(), true);
    }
    // A negative --top is turned into 0, which the option's help defines as all. A plain cast of
    // -1 to size_t would give a huge number instead.
    const std::vector<NgramRow> rows = TopNgrams(table, static_cast<std::size_t>(cmd.top > 0 ? cmd.top : 0));

    const OutputFormat format = OutputFormatOf(cmd.format);
    const auto& header = files.GetHeaderText();
    const std::string dataset = DatasetLine(header.data(), header.size());
    std::string out;
    // Only TSV and JSON get a provenance record, and it goes in before the column names and rows;
    // text output starts directly with the column names.
    if (format == OutputFormat::kTsv)
        out += ParameterLine({{"n", std::to_string(table.N())},
                              {"target", SearchTargetName(target)},
                              {"range", rangeText},
                              {"pages", std::to_string(range.Pages())},
                              {"n-grams", std::to_string(table.Tokens())},
                              {"data set", dataset}});
    if (format == OutputFormat::kJson)
        out += JsonLine({{"provenance",
                          {{"n", table.N()},
                           {"target", SearchTargetName(target)},
                           {"range", rangeText},
                           {"pages", range.Pages()},
                           {"ngrams", table.Tokens()},
                           {"dataset", dataset}}}});
    // The header is requested as kTsv even when the format is text, so that the column names are
    // treated the same way in both. JSON needs none, as each object names its own fields.
    if (format != OutputFormat::kJson) out += Line({"ngram", "count", "pages", "dp"}, OutputFormat::kTsv, true);
    // JSON keeps the counts and dp as numbers, while the table formats need strings and pass dp
    // through Decimal.
    for (const NgramRow& r : rows) {
        if (format == OutputFormat::kJson)
            out += JsonLine({{"ngram", Utf8(r.text)}, {"count", r.count}, {"pages", r.pages}, {"dp", r.dp}});
        else
            out += Line({Utf8(r.text), std::to_string(r.count), std::to_string(r.pages), Decimal(r.dp)}, format);
    }
    return WriteOut(out);
}

const RegisterCommand kRegisterNgrams{37, "ngrams", [](CLI::App& app) -> std::function<int()> {
    auto cmd = std::make_shared<NgramsCommand>();
    CLI::App* sub = app.add_subcommand("ngrams", "The most frequent n-grams of the book or of a contents record");
    sub->add_option("--data", cmd->data, "Data directory (default: see koten-tool --help)");
    sub->add_option("--target", cmd->target, "Count in the whole text, the main text or the notes")
        ->check(CLI::IsMember({"whole", "main", "notes"}))
        ->capture_default_str();
    // The optional stays empty unless the option is typed, which lets RunNgrams tell a missing
    // range from a typed 0.
    sub->add_option("--range", cmd->range, "Contents record to count in (default: the whole book)");
    // This check is what keeps n between 1 and 6; RunNgrams hands n to the table without testing
    // it again.
    sub->add_option("--n", cmd->n, "Length of the n-grams (1 to 6 characters)")
        ->check(CLI::Range(1, 6))
        ->capture_default_str();
    sub->add_option("--top", cmd->top, "Print the K most frequent (0: all)")->capture_default_str();
    AddFormatOption(sub, cmd->format);
    return [cmd] { return RunNgrams(*cmd); };
}};

}  // namespace

}  // namespace koten::tool
