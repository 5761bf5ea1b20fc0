// koten-tool reuse: the whole book's reuse map (core/search/reuse.h): every
// pair of places on two pages that share a stretch of text, each pair once,
// and a summary of which books share how much with which.
//
//   koten-tool reuse [--data DIR] [--min N] [--no-variants] [--out FILE]
//                    [--save] [--format text|tsv|json]
//
// The pairs have the columns of koten-tool parallels (the earlier page as
// the passage). With --out they go to FILE and the summary to stdout;
// without, the pairs go to stdout and the summary follows as "# " lines.
// --save also writes the counts per page beside the data set
// (core/contents/reuse_counts.h). A progress bar on a terminal. Exit status: 0 done, 1 data set not
// readable or FILE not writable, 2 a bad minimum.
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "bookbuild/progress_bar.h"
#include "core/common/paths.h"
#include "core/common/utf.h"
#include "core/contents/contents.h"
#include "core/contents/parallel_rows.h"
#include "core/contents/reuse_counts.h"
#include "core/contents/reuse_summary.h"
#include "core/dataset/write_file.h"
#include "core/search/index.h"
#include "core/search/reuse.h"
#include "tools/command_registry.h"
#include "tools/output_format.h"
#include "tools/parallel_output.h"
#include "tools/tool_common.h"

namespace koten::tool {

namespace {

// Compares the pages of the data set with one another and streams out each group of parallels as
// CReuseFinder reports it, instead of holding them all. The same callback feeds the book summary
// and the counts per page, so these are complete only after Run returns. Provenance and summary
// therefore follow the pairs as a tail. The pairs go to stdout or to the --out file, the tail's
// summary to stdout, and progress, statistics and errors to stderr. The index, contents and finder
// must stay alive throughout the run.
struct ReuseCliOptions {
    std::string data;
    int minShared = 8;
    bool noVariants = false;
    std::string out;
    std::string format = "text";
    std::size_t maxGramPages = 64;
    bool save = false;
};

// Formats one record per pair of books. asComments puts "# " before the header and each row, so
// that a reader of the pairs can skip them; the JSON branch ignores it, since its objects are told
// apart by the "summary" key.
std::string SummaryLines(const std::vector<BookReuse>& pairs, OutputFormat format, bool asComments) {
    std::string out;
    const std::string lead = asComments ? "# " : "";
    if (format == OutputFormat::kJson) {
        for (const BookReuse& r : pairs)
            out += JsonLine({{"summary",
                              {{"part_a", Utf16ToUtf8(r.partA)},
                               {"book_a", Utf16ToUtf8(r.bookA)},
                               {"part_b", Utf16ToUtf8(r.partB)},
                               {"book_b", Utf16ToUtf8(r.bookB)},
                               {"parallels", r.parallels},
                               {"shared", r.shared}}}});
        return out;
    }
    // The summary's header is written in text format too: its numbers need naming.
    out += lead + Line({"part_a", "book_a", "part_b", "book_b", "parallels", "shared"}, OutputFormat::kTsv, true);
    // Unlike the header, the rows follow the chosen format.
    for (const BookReuse& r : pairs)
        out += lead + Line({Utf16ToUtf8(r.partA), Utf16ToUtf8(r.bookA), Utf16ToUtf8(r.partB), Utf16ToUtf8(r.bookB),
                            std::to_string(r.parallels), std::to_string(r.shared)},
                           format);
    return out;
}

int RunReuse(const ReuseCliOptions& opt) {
    if (opt.minShared < 1) {
        std::cerr << "koten-tool reuse: --min must be 1 or more\n";
        return 2;
    }
    const std::string dir = ResolveDataDir(opt.data);
    CStderrSink sink;
    CIndex index;
    index.SetMessageSink(&sink);
    if (!index.Open(dir, "Index", SearchTarget::kWhole)) return 1;
    WarnIfNoVariantTable(index, dir, !opt.noVariants);
    CContents contents;
    if (!contents.Load(JoinPath(dir, "vesk.dir"), nullptr).opened) {
        std::cerr << "you delete data file!\n";
        return 1;
    }
    std::ofstream file;
    if (!opt.out.empty()) {
        // The file is opened before the long run, so a bad path fails at once. Truncation also
        // happens here, so an earlier file of that name is already emptied if the run fails later.
        file.open(opt.out, std::ios::binary | std::ios::trunc);
        if (!file) {
            std::cerr << "koten-tool reuse: cannot write " << opt.out << '\n';
            return 1;
        }
    }
    // The pairs are written through this one reference, so the callback need not know where they
    // go.
    std::ostream& rowsOut = opt.out.empty() ? std::cout : file;
    const OutputFormat format = OutputFormatOf(opt.format);

    ReuseOptions options;
    options.parallel.minShared = opt.minShared;
    options.parallel.foldVariants = !opt.noVariants;
    options.maxGramPages = opt.maxGramPages;
    // Most of this is known now, but the number of rows is not, so the record is printed after the
    // pairs.
    ParallelProvenance prov;
    prov.passage = "every page";
    prov.minShared = opt.minShared;
    prov.foldVariants = !opt.noVariants;
    const auto& header = index.FileList().GetHeaderText();
    prov.dataset = DatasetLine(header.data(), header.size());
    // Column names must precede the first streamed row, so they are written before the run starts.
    // Only TSV has them.
    if (format == OutputFormat::kTsv) rowsOut << Line(ParallelColumns(), format, true);

    CParallelFinder finder(index);
    finder.MapPages(dir);
    CReuseFinder reuse(finder);
    CReuseSummary summary(contents.Root());
    // One counter per document, indexed by document number and starting at 0, so pages without
    // parallels are saved as 0.
    std::vector<std::uint32_t> perPage(index.FileList().GetRecordCount(), 0);
    // Three stages of one step per page, plus one, which keeps the bar's total above 0 for an
    // empty data set. With 1000 pages the total is 3001. The multiplication is done in 64 bits.
    build::CProgressBar bar(3 * std::uint64_t{index.FileList().GetRecordCount()} + 1);
    static const char* const kStages[] = {"reading pages", "pairing pages", "aligning"};
    ReuseStats stats;
    const PassageProblem problem = reuse.Run(
        options,
        [&](std::uint32_t page, const std::vector<Parallel>& found) {
            // The rows are made once and used twice, for the summary and for printing.
            const std::vector<ParallelRow> rows = PlaceParallels(contents.Root(), found);
            summary.Add(page, rows);
            for (const Parallel& p : found) {
                // Each parallel counts on both of its pages: if page 4 has two parallels on page
                // 9, both pages gain 2. The other page's number is checked against the vector
                // before it is used as an index.
                ++perPage[page];
                if (p.doc < perPage.size()) ++perPage[p.doc];
            }
            for (const ParallelRow& r : rows) rowsOut << ParallelLine(r, format);
        },
        [&](int stage, std::uint64_t done, std::uint64_t total) {
            // Places the stage's own progress on the common bar: stage 1 with 250 of 1000 done
            // gives 1250. The stage number also picks the label, so it must stay within the three
            // names of kStages.
            bar.Update(static_cast<std::uint64_t>(stage) * total + done, kStages[stage]);
            return true;
        },
        stats);
    // The bar is finished before anything else is written to stderr, on success and on failure
    // alike.
    bar.Done();
    // Rows may already have been streamed by now, so status 1 can come with partial output.
    if (problem != PassageProblem::kNone) {
        std::cerr << "koten-tool reuse: " << PassageProblemText(problem) << '\n';
        return 1;
    }
    // The total is final only here, after the last callback.
    prov.rows = stats.parallels;
    // The header stores the minimum and the variant setting next to the page count, because the
    // counts depend on both. If this file cannot be written, the command stops with status 1
    // before the provenance and summary are printed.
    if (opt.save) {
        ReuseCountsHeader h;
        h.pages = static_cast<std::uint32_t>(perPage.size());
        h.minShared = opt.minShared;
        h.foldVariants = !opt.noVariants;
        std::string error;
        const std::string path = JoinPath(dir, kReuseFileName);
        if (!WriteWholeFile(path, ReuseCountsBytes(h, perPage), &error)) {
            std::cerr << "koten-tool reuse: " << error << '\n';
            return 1;
        }
        std::cerr << "koten-tool reuse: the counts per page are in " << path << '\n';
    }
    std::string tail;
    if (format == OutputFormat::kJson)
        tail += ParallelProvenanceJson(prov, false);
    else if (format == OutputFormat::kTsv)
        tail += ParallelProvenanceLine(prov, TableFormat::kTsv);
    // The summary is marked as comments only when it shares stdout with the pairs. With --out it
    // stands alone there and needs no mark, and JSON could not carry one.
    tail += SummaryLines(summary.Pairs(), format, opt.out.empty() && format != OutputFormat::kJson);
    std::cerr << "koten-tool reuse: " << stats.pages << " pages, " << stats.keys << " characters, "
              << stats.candidatePairs << " page pairs aligned, " << stats.parallels << " parallels\n";
    if (opt.out.empty()) {
        // The pairs went through std::cout, so its buffer is emptied first to keep them ahead of
        // the tail.
        std::cout.flush();
        return WriteOut(tail);
    }
    // A failed write leaves the stream in an error state, so one test after the flush covers all
    // rows written before. The summary is printed only if the file passed it.
    file.flush();
    if (!file) {
        std::cerr << "koten-tool reuse: cannot write " << opt.out << '\n';
        return 1;
    }
    return WriteOut(tail);
}

const RegisterCommand kRegisterReuse{38, "reuse", [](CLI::App& app) -> std::function<int()> {
    auto opt = std::make_shared<ReuseCliOptions>();
    CLI::App* sub = app.add_subcommand(
        "reuse", "List every pair of places in the book that share a stretch of text, and which books share most");
    sub->add_option("--data", opt->data, "Data directory (default: see koten-tool --help)");
    sub->add_option("--min", opt->minShared, "Characters a pair shares at least")->capture_default_str();
    sub->add_flag("--no-variants", opt->noVariants, "Do not treat variant characters as one");
    sub->add_option("--out", opt->out, "Write the pairs to this file (the summary goes to stdout)");
    sub->add_flag("--save", opt->save,
                  "Also write how many parallels each page has beside the data set (Index-reuse.tsv), for the "
                  "window's status bar");
    // Defaults to the struct's 64. RunReuse hands the value on without checking it.
    sub->add_option("--max-gram-pages", opt->maxGramPages,
                    "A run of characters on more pages than this does not pair them (formulas, refrains)")
        ->capture_default_str();
    AddFormatOption(sub, opt->format);
    return [opt] { return RunReuse(*opt); };
}};

}  // namespace

}  // namespace koten::tool
