// koten-tool parallels: the other places in the book that share a stretch
// of text with a passage (core/search/parallels.h).
//
//   koten-tool parallels [--data DIR] [--min N] [--no-variants] [--limit N]
//                        [--format text|tsv|json]
//                        (--doc D [--from A --to B] | --text TEXT)
//
// One line per parallel, best first: passage document ("-" for typed text),
// start, end (exclusive), parallel's document, start, end, shared
// characters, similarity, part, book, volume, page, then the two aligned
// texts with the differences marked. Positions count the characters of the
// page's text without markup from 0. --doc alone takes the whole page.
// Exit status: 0 done, 1 data set not readable, 2 a bad document, span,
// minimum or empty passage.
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/common/paths.h"
#include "core/common/utf.h"
#include "core/contents/contents.h"
#include "core/contents/parallel_rows.h"
#include "core/search/index.h"
#include "core/search/page_text.h"
#include "core/search/parallels.h"
#include "tools/command_registry.h"
#include "tools/output_format.h"
#include "tools/parallel_output.h"
#include "tools/tool_common.h"

namespace koten::tool {

namespace {

// Looks up the passages that share text with one given passage, which is either a span of a
// document or typed text. RunParallels refuses contradictory options before it opens the index and
// the contents records, then lets CParallelFinder search and PlaceParallels attach the results to
// the contents tree. Both kinds of passage fill the same result vector, problem code and
// description, so the code after the branch serves both. Output is gathered in one string and
// written last.
struct ParallelsOptions {
    std::string data;
    int minShared = 8;
    bool noVariants = false;
    std::size_t limit = 0;
    std::string format = "text";
    // Presence matters for these four, not just value: 0 is a valid document and a valid position,
    // and an empty --text still counts as given.
    std::optional<long long> doc;
    std::optional<int> from;
    std::optional<int> to;
    std::optional<std::string> text;
};

// Returns the status for bad input, so that a caller can report and leave in one return statement.
int Refuse(const std::string& why) {
    std::cerr << "koten-tool parallels: " << why << '\n';
    return 2;
}

int RunParallels(const ParallelsOptions& opt) {
    // The two flags are equal when both options are given or neither is, so this one comparison
    // refuses both cases.
    if (opt.doc.has_value() == opt.text.has_value()) return Refuse("give either --doc or --text");
    if (opt.text && (opt.from || opt.to)) return Refuse("--from and --to go with --doc");
    if (opt.minShared < 1) return Refuse("--min must be 1 or more");

    const std::string dir = ResolveDataDir(opt.data);
    CStderrSink sink;
    CIndex index;
    index.SetMessageSink(&sink);
    // The index is opened for the whole text, as this command has no --target option.
    if (!index.Open(dir, "Index", SearchTarget::kWhole)) return 1;
    WarnIfNoVariantTable(index, dir, !opt.noVariants);
    CContents contents;
    if (!contents.Load(JoinPath(dir, "vesk.dir"), nullptr).opened) {
        std::cerr << "you delete data file!\n";
        return 1;
    }

    ParallelOptions options;
    options.minShared = opt.minShared;
    options.foldVariants = !opt.noVariants;
    options.limit = opt.limit;
    CParallelFinder finder(index);
    // The finder is prepared with the data directory before either kind of search runs.
    finder.MapPages(dir);
    std::vector<Parallel> found;
    PassageProblem problem = PassageProblem::kNone;
    std::string passage;
    if (opt.doc) {
        const std::uint32_t count = index.FileList().GetRecordCount();
        // The comparison is made in long long, so negative numbers and numbers beyond 32 bits are
        // refused before the cast below could wrap them. With 100 documents, 0 to 99 pass. An
        // empty data set gets its own wording, because count - 1 would wrap around.
        if (*opt.doc < 0 || *opt.doc >= static_cast<long long>(count))
            return Refuse("document " + std::to_string(*opt.doc) + " is not in the data set (" +
                          (count ? "documents are 0 to " + std::to_string(count - 1) : std::string("it holds none")) +
                          ")");
        PassageSpan span;
        span.doc = static_cast<std::uint32_t>(*opt.doc);
        span.start = opt.from.value_or(0);
        // An end of -1 stands for the end of the page when --to is missing.
        span.end = opt.to.value_or(-1);
        // Without this test a typed --to -1 would be taken for the missing option and silently
        // reach to the page's end.
        if (opt.to && *opt.to < 0) return Refuse("--to must be 0 or more");
        problem = finder.FindForSpans({span}, options, found);
        // Written as a half-open interval: document 12 from 5 to 20 reads "doc 12 [5, 20)", and
        // without --from and --to it reads "doc 12 [0, end)". The text serves both the message
        // below and the provenance.
        passage = "doc " + std::to_string(span.doc) + " [" + std::to_string(span.start) + ", " +
                  (opt.to ? std::to_string(*opt.to) : std::string("end")) + ")";
        // The page is read again only on this path, to tell the user how many characters the span
        // may cover.
        if (problem == PassageProblem::kBadSpan) {
            std::u32string text;
            ReadPageText(index, span.doc, text);
            return Refuse("the span " + passage + " lies outside the page's text, which has " +
                          std::to_string(text.size()) + " characters");
        }
    } else {
        problem = finder.FindForText(Utf8ToUtf16(*opt.text), options, found);
        passage = "text " + *opt.text;
    }
    // Covers what remains from both branches, such as an empty passage, and gives status 2 like
    // the option errors.
    if (problem != PassageProblem::kNone) return Refuse(PassageProblemText(problem));

    const std::vector<ParallelRow> rows = PlaceParallels(contents.Root(), found);
    const OutputFormat format = OutputFormatOf(opt.format);
    ParallelProvenance prov;
    prov.passage = passage;
    prov.minShared = options.minShared;
    prov.foldVariants = options.foldVariants;
    prov.limit = options.limit;
    // Counts the rows actually printed, so it is set after the finder has applied the limit it was
    // given.
    prov.rows = rows.size();
    const auto& header = index.FileList().GetHeaderText();
    prov.dataset = DatasetLine(header.data(), header.size());

    std::string out;
    // TSV gets a provenance line and column names and JSON a provenance object, while text output
    // consists of the rows alone.
    if (format == OutputFormat::kTsv) {
        out += ParallelProvenanceLine(prov, TableFormat::kTsv);
        out += Line(ParallelColumns(), format, true);
    } else if (format == OutputFormat::kJson) {
        out += ParallelProvenanceJson(prov, true);
    }
    for (const ParallelRow& r : rows) out += ParallelLine(r, format);
    return WriteOut(out);
}

const RegisterCommand kRegisterParallels{36, "parallels", [](CLI::App& app) -> std::function<int()> {
    auto opt = std::make_shared<ParallelsOptions>();
    CLI::App* sub = app.add_subcommand(
        "parallels", "List the other places in the book that share a stretch of text with a passage");
    sub->add_option("--data", opt->data, "Data directory (default: see koten-tool --help)");
    sub->add_option("--min", opt->minShared, "Characters a parallel shares at least")->capture_default_str();
    sub->add_flag("--no-variants", opt->noVariants, "Do not treat variant characters as one");
    sub->add_option("--limit", opt->limit, "List at most this many parallels, the best (default: all)");
    AddFormatOption(sub, opt->format);
    // The parser accepts --doc and --text in any combination; the rule that exactly one is given
    // is enforced at the top of RunParallels.
    sub->add_option("--doc", opt->doc, "Document (page) of the passage, as search lists it");
    sub->add_option("--from", opt->from, "First character of the passage in the page's text (from 0)");
    sub->add_option("--to", opt->to, "Character after the passage (default: the page's end)");
    sub->add_option("--text", opt->text, "The passage as text instead of a page's span");
    return [opt] { return RunParallels(*opt); };
}};

}  // namespace

}  // namespace koten::tool
