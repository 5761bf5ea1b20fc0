// koten-tool collocates: what goes with the hits of a search.
//
//   koten-tool collocates [--data DIR] [--or] [--no-variants] [--target …]
//                         [--range R] [--span L,R] [--ngram N] [--min-freq N]
//                         [--sort mi|t|g2|logdice|freq] [--top K]
//                         [--format text|tsv|json] QUERY...
//
// The search runs as `search` runs it; the hits and their spans are those
// of `kwic` (core/stats/collocates.h). One line per collocate: the n-gram,
// f(pair) in the spans, f(collocate) in the range, MI, t-score, G² and
// logDice (core/stats/association.h). TSV and JSON start with the search's
// provenance and a line of the statistic's parameters and totals. Exit
// status as for `search`.
#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>
#include <string>

#include "core/common/utf.h"
#include "core/stats/collocates.h"
#include "core/stats/ngram_table.h"
#include "tools/command_registry.h"
#include "tools/output_format.h"
#include "tools/search_session.h"
#include "tools/stats_output.h"

namespace koten::tool {

namespace {

// The initial values are also the defaults shown by --help, through capture_default_str below, so
// a change here changes the help text too.
struct CollocatesCommand {
    SearchOptions search;
    std::string format = "text";
    std::string span = "5,5";
    int ngram = 1;
    int minFreq = 3;
    std::string sort = "logdice";
    long long top = 0;
};

// Accepts exactly two whole numbers, 0 or more, around a comma. stoi stops at the first character
// it cannot use, so the used lengths are compared with the piece lengths: "5x,5" uses 1 of 2
// characters and is refused, and "5,5,5" fails on the right in the same way. An empty or
// overflowing number makes stoi throw, which also gives false. On false, left and right may
// already have been changed.
bool ParseSpan(const std::string& text, int& left, int& right) {
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos) return false;
    try {
        std::size_t usedLeft = 0, usedRight = 0;
        left = std::stoi(text.substr(0, comma), &usedLeft);
        right = std::stoi(text.substr(comma + 1), &usedRight);
        return usedLeft == comma && usedRight == text.size() - comma - 1 && left >= 0 && right >= 0;
    } catch (const std::exception&) {
        return false;
    }
}

// "logdice" has no line of its own: it is the fallback. A sort name added to the option's list but
// not here would silently sort by logDice.
CollocateSort SortOf(const std::string& name) {
    if (name == "mi") return CollocateSort::kMi;
    if (name == "t") return CollocateSort::kT;
    if (name == "g2") return CollocateSort::kG2;
    if (name == "freq") return CollocateSort::kFrequency;
    return CollocateSort::kLogDice;
}

std::string Utf8(const std::u32string& text) {
    std::string out;
    for (const char32_t c : text) AppendUtf8(out, c);
    return out;
}

// Runs the search, counts the n-grams of the searched range, then sets the spans around the hits
// against those counts. Rows are sorted, cut to --top and printed with the parameters that
// produced them.
int RunCollocates(const CollocatesCommand& cmd) {
    CollocateOptions options;
    // Checked before the search, so that a mistyped span is reported at once and not after the
    // long work.
    if (!ParseSpan(cmd.span, options.left, options.right)) {
        std::cerr << "koten-tool collocates: --span takes L,R (two numbers, 0 or more)\n";
        return 2;
    }
    options.minFreq = cmd.minFreq;
    SearchSession& s = FreshSession();
    if (const int status = s.Run(cmd.search)) return status;
    // The same part of the book as the search covered, taken from the session's range record, so
    // that the frequencies in the range column belong to the hits.
    const StatsRange range = RangeOfRecord(s.contents, s.RangeRecord(), s.index.FileList().GetRecordCount());
    CNgramTable table;
    {
        // The progress display lives in this block, so it is gone before the collocates are
        // computed and printed.
        CRangeProgress progress(range.Pages());
        table.Build(s.index.FileList(), range, cmd.ngram, s.Target(), progress.Callback());
    }
    // The document numbers of the search's own rows, in their order: the statistic works on what
    // the search found and does not search again.
    std::vector<std::uint32_t> docs;
    for (const SearchNodeTag& r : s.rows) docs.push_back(static_cast<std::uint32_t>(r.docIndex));
    // The variant setting has to be the search's own, or hits found through a variant form would
    // not be matched in the same way here. The option is negative, the parameter positive, hence
    // the "!".
    CollocateResult result =
        Collocates(s.index, docs, s.query, s.Target(), !cmd.search.noVariants, table, options);
    SortCollocates(result.rows, SortOf(cmd.sort));
    // Cut after sorting, so that --top 20 keeps the first 20 in the chosen order. Just the rows
    // are cut: the totals printed below still describe the whole result. 0 means no limit.
    if (cmd.top > 0 && result.rows.size() > static_cast<std::size_t>(cmd.top))
        result.rows.resize(static_cast<std::size_t>(cmd.top));

    const OutputFormat format = OutputFormatOf(cmd.format);
    // Values are kept as text so that the TSV line and the JSON object can share the list; in JSON
    // the numbers among them therefore appear as strings, unlike those in the rows.
    const std::vector<std::pair<std::string, std::string>> parameters = {
        {"span", std::to_string(options.left) + "," + std::to_string(options.right)},
        {"ngram", std::to_string(table.N())},
        {"min-freq", std::to_string(options.minFreq)},
        {"sort", cmd.sort},
        {"node", std::to_string(result.node)},
        {"span n-grams", std::to_string(result.spanTokens)},
        {"range n-grams", std::to_string(result.rangeTokens)}};
    std::string out = Header(s.provenance, format);
    if (format == OutputFormat::kTsv) out += ParameterLine(parameters);
    if (format == OutputFormat::kJson) {
        // Starts as null and turns into an object at the first p[name].
        nlohmann::json p;
        for (const auto& [name, value] : parameters) p[name] = value;
        out += JsonLine({{"parameters", p}});
    }
    const std::vector<std::string> columns = {"collocate", "span", "range", "mi", "t", "g2", "logdice"};
    // Text output uses the tab-separated heading as well. JSON has none, since its rows name their
    // fields.
    if (format != OutputFormat::kJson) out += Line(columns, OutputFormat::kTsv, true);
    for (const CollocateRow& r : result.rows) {
        // JSON passes the measures on as numbers, unrounded here; the other formats print them
        // through Decimal.
        if (format == OutputFormat::kJson)
            out += JsonLine({{"collocate", Utf8(r.text)}, {"span", r.pair}, {"range", r.collocate}, {"mi", r.mi},
                             {"t", r.t}, {"g2", r.g2}, {"logdice", r.logDice}});
        else
            out += Line({Utf8(r.text), std::to_string(r.pair), std::to_string(r.collocate), Decimal(r.mi),
                         Decimal(r.t), Decimal(r.g2), Decimal(r.logDice)},
                        format);
    }
    // Text output has no parameter line at its head, so it gets the totals here, after the rows.
    if (format == OutputFormat::kText)
        out += "node=" + std::to_string(result.node) + "\tspan n-grams=" + std::to_string(result.spanTokens) +
               "\trange n-grams=" + std::to_string(result.rangeTokens) + '\n';
    // A write error is returned before the index is asked about damage, so it takes precedence as
    // the exit status.
    if (const int status = WriteOut(out)) return status;
    return ReportDamage(s.index) ? kExitDamaged : 0;
}

const RegisterCommand kRegisterCollocates{36, "collocates", [](CLI::App& app) -> std::function<int()> {
    auto cmd = std::make_shared<CollocatesCommand>();
    CLI::App* sub = app.add_subcommand(
        "collocates", "Characters and n-grams near the hits of a search, with MI, t-score, G2 and logDice");
    AddSearchOptions(sub, cmd->search);
    AddFormatOption(sub, cmd->format);
    sub->add_option("--span", cmd->span, "Characters before and after each hit, L,R")->capture_default_str();
    // 1 to 4 is enforced while parsing; RunCollocates passes the length on to the table without a
    // check of its own.
    sub->add_option("--ngram", cmd->ngram, "Length of the collocates (1 to 4 characters)")
        ->check(CLI::Range(1, 4))
        ->capture_default_str();
    // The lower bound of 1 keeps out a threshold of 0 or less.
    sub->add_option("--min-freq", cmd->minFreq, "Leave out collocates seen fewer times in the spans")
        ->check(CLI::Range(1, 1 << 30))
        ->capture_default_str();
    sub->add_option("--sort", cmd->sort, "Order: mi, t, g2, logdice or freq (in the spans), highest first")
        ->check(CLI::IsMember({"mi", "t", "g2", "logdice", "freq"}))
        ->capture_default_str();
    sub->add_option("--top", cmd->top, "Print at most K collocates (0: all)")->capture_default_str();
    return [cmd] { return RunCollocates(*cmd); };
}};

}  // namespace

}  // namespace koten::tool
