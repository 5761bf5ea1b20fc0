// koten-tool build: makes a data set from the chinese-poetry package, a tree
// of text files, TEI XML or an org-text repository, in a staging folder beside --out that is moved into
// place when everything has been written (and removed when the build is
// stopped: build_stop.h). The search accelerator (one "<stem>-accel.bin"
// beside each index) is written into the staging folder too, unless
// --no-accelerator.
#include <CLI/CLI.hpp>
#include <sys/resource.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <mutex>

#include "bookbuild/book_builder.h"
#include "bookbuild/default_sources.h"
#include "core/shelf/shelf.h"
#include "bookbuild/poetry_importer.h"
#include "bookbuild/progress_bar.h"
#include "bookbuild/org_text_importer.h"
#include "bookbuild/progress_lines.h"
#include "bookbuild/staging_dir.h"
#include "bookbuild/tei_importer.h"
#include "bookbuild/text_importer.h"
#include "bookbuild/variant_groups.h"
#include "core/common/data_lookup.h"
#include "core/common/paths.h"
#include "core/dataset/accelerator_writer.h"
#include "core/search/accelerator.h"
#include "core/search/term_slot.h"
#include "tools/build_stop.h"
#include "tools/command_registry.h"

namespace koten::tool {
namespace {

// Shown by the page indicator before the page number; names the edition of
// the page layout.
constexpr std::uint32_t kHeaderWord = 1;
// Used for the size report at the end of Build. The names are relative to the staging folder; the
// accelerator files are not among them and are counted apart.
constexpr const char* kDataSetFiles[] = {"Index-fl.h",          "Index-fl.cnt",       "Index-idx.h",
                                         "Index-idx.m",         "Index_content-idx.h", "Index_content-idx.m",
                                         "Index_desc-idx.h",    "Index_desc-idx.m",   "yitizi.txt",
                                         "vesk.dir"};

// Filled by the command line, then completed by RunBuild, which works on its own copy: --default
// sets from, variants and out, and --name sets out. Build reads the finished result and does not
// look at defaultBook or name.
struct BuildOptions {
    std::vector<std::string> from;
    std::string variants;
    std::string out;
    std::size_t memoryMiB = 192;
    int levels = 0;  // TEI: the depth of the divisions that make volumes; 0 for the deepest with text
    bool defaultBook = false;
    std::string name;  // a book on the user's shelf
    bool progressLines = false;
    bool noAccelerator = false;
};

// Returns 1 whatever the message, so that a caller can report and leave in one statement, `return
// Fail(why)`.
int Fail(const std::string& why) {
    // A build being stopped fails as its files vanish: no news.
    if (!CBuildStop::Stopping()) std::cerr << "koten-tool build: " << why << '\n';
    return 1;
}

// Commas go in from the right, so that an insertion does not shift the places still to come:
// 1234567 gets one at 4 ("1234,567"), then at 1 ("1,234,567"). The index is signed because numbers
// of one or two digits start it below zero, which skips the loop.
std::string Thousands(std::uint64_t n) {
    std::string s = std::to_string(n);
    for (int i = static_cast<int>(s.size()) - 3; i > 0; i -= 3) s.insert(static_cast<std::size_t>(i), ",");
    return s;
}

// The 260-byte header text: what the data set is and where it came from,
// cut on a character boundary.
std::string HeaderText(const std::string& source, const std::vector<std::string>& tables) {
    std::string t = "Koten data set, page layout edition " + std::to_string(kHeaderWord) + "\nsource: " + source +
                    "\nvariants: ";
    if (tables.empty()) {
        t += "none";
    } else {
        t += "OpenCC";
        // Drops the last four characters, the ".txt" of a table's file name: "STCharacters.txt" is
        // listed as "STCharacters".
        for (const auto& n : tables) t += " " + n.substr(0, n.size() - 4);
    }
    t += "\n";
    // At most 259 bytes of text, which leaves one byte of the 260 free.
    if (t.size() > 259) {
        // t[cut] is the first byte to be dropped. While it is a UTF-8 continuation byte (10xxxxxx)
        // the cut would split a character, so it moves back to that character's first byte. With a
        // three-byte character at 258 to 260, t[259] is a continuation byte and t[258] is not: the
        // text ends at 258 bytes and the character goes as a whole.
        std::size_t cut = 259;
        while (cut > 0 && (static_cast<unsigned char>(t[cut]) & 0xC0) == 0x80) --cut;
        t.resize(cut);
    }
    return t;
}

// Runs one build from checked options to the printed report and returns the exit status, 0 or 1.
// The order is plan, staging folder, import, indexes, accelerator, commit; nothing is moved to
// o.out before the commit, so an error on the way returns without having put a partial data set
// there. A null `lines` means that progress is drawn as a bar.
int Build(const BuildOptions& o, build::CProgressLines* lines) {
    const auto started = std::chrono::steady_clock::now();
    // The option parser takes exactly two values, so this catches a --from that was left out. It
    // also guards the o.from[0] and o.from[1] below.
    if (o.from.size() != 2)
        return Fail("--from needs a kind and a source: --from chinese-poetry PKGDIR, --from text ROOT, "
                    "--from tei FILE_OR_DIR or --from orgtext DIR (or --default for the default book)");
    // 0 stands for "not given": the option's own check accepts 1 to 32.
    if (o.levels > 0 && o.from[0] != "tei") return Fail("--levels goes with --from tei");
    const std::string& kind = o.from[0];
    std::unique_ptr<build::CImporter> importer;
    if (kind == "chinese-poetry") {
        if (o.variants.empty()) return Fail("--from chinese-poetry needs --variants OPENCC_TEXT_DIR");
        importer = std::make_unique<build::CPoetryImporter>(o.from[1]);
    } else if (kind == "text") {
        importer = std::make_unique<build::CTextImporter>(o.from[1]);
    } else if (kind == "tei") {
        importer = std::make_unique<build::CTeiImporter>(o.from[1], o.levels);
    } else if (kind == "orgtext") {
        importer = std::make_unique<build::COrgTextImporter>(o.from[1]);
    } else {
        return Fail("unknown source kind \"" + kind + "\" (chinese-poetry, text, tei or orgtext)");
    }

    std::string error;
    std::vector<std::vector<std::uint32_t>> groups;
    std::vector<std::string> tables;
    // Without --variants the loader is not called, and groups and tables stay empty; the header
    // text then says "variants: none".
    if (!o.variants.empty() && !build::LoadVariantGroups(o.variants, groups, tables, &error)) return Fail(error);
    // The plan comes before the importer is asked for its description, longest prefix and total
    // size, and before a staging folder exists, so a source that fails here leaves nothing to
    // clear away.
    if (!importer->Plan(&error)) return Fail(error);

    // Before the builder starts its threads; after the plan, whose OpenCC
    // runs should take a stop as they always have.
    CBuildStop stop;
    build::CStagingDir staging;
    if (!staging.Create(o.out, &error)) return Fail(error);
    // The path is handed over as soon as the folder exists, before the long work starts. As
    // `staging` is declared after `stop`, it is also destroyed before it on each return from here
    // on.
    stop.Watch(staging.Path());

    build::BookSettings settings;
    settings.headerWord = kHeaderWord;
    settings.headerText = HeaderText(importer->Description(), tables);
    // The width depends on the longest part, book and volume prefix found by the plan, so it is
    // settled before the first document is written. Over 260 the build is refused rather than
    // names being cut.
    settings.nameWidth = build::NameWidthFor(importer->MaxPrefixBytes());
    if (settings.nameWidth > 260)
        return Fail("part, book and volume names together are " + std::to_string(importer->MaxPrefixBytes()) +
                    " bytes long; document names hold at most 249: shorten them");
    // MiB to bytes: the default 192 becomes 201,326,592. The option's upper limit of 65536 gives
    // 2^36, which needs a 64-bit size_t.
    settings.memoryBudget = o.memoryMiB << 20;

    // Held by pointer, not as a plain local, so that it can be destroyed in the middle of this
    // function, before the accelerator is made. `builder` is just a short name for the same
    // object.
    auto owned = std::make_unique<build::CBookBuilder>(staging.Path(), groups);
    build::CBookBuilder& builder = *owned;
    if (!builder.Open(settings, &error)) return Fail(error);
    {
        // The lines replace the bar (never drawn then): both would write
        // to stderr.
        const std::uint64_t total = importer->TotalBytes();
        // The bar counts input bytes, and its scope ends with this block, before the accelerator's
        // bar is created.
        build::CProgressBar bar(total);
        const auto progress = [&](std::uint64_t done, const std::string& what) {
            if (lines)
                lines->Update("read", done, total, what);
            else
                bar.Update(done, what);
        };
        // Gives the reading program the total before the importer makes its first report.
        if (lines) lines->Update("read", 0, total, "");
        if (!importer->Run(builder, progress, &error)) return Fail(error);
        if (lines) {
            // Closes the read stage at DONE = TOTAL, whatever the importer reported last, before
            // the index stage is announced.
            lines->Update("read", total, total, "");
            // Merging the index runs has no measure of its own.
            lines->Update("index", 0, 0, "writing the indexes");
        } else {
            bar.Update(total, "writing the indexes");
        }
        if (!builder.Finish(&error)) return Fail(error);
    }
    // The builder's buffers go before the accelerator is made.
    const build::BuildStats s = builder.Stats();
    // `builder` dangles from here on, which is why the figures were copied into `s` first. The
    // report below must use `s`.
    owned.reset();
    std::uint64_t accelBytes = 0;
    if (!o.noAccelerator) {
        build::CProgressBar bar(1000);
        AcceleratorWriteOptions options;
        // Lines pass the raw counts on; the bar was made with 1000 steps, so 3 of 8 becomes 375. A
        // total of 0 would divide by zero and shows as 0 instead.
        options.progress = [&](std::uint64_t done, std::uint64_t all) {
            if (lines)
                lines->Update("accelerate", done, all, "writing the search accelerator");
            else
                bar.Update(all ? done * 1000 / all : 0, "writing the search accelerator");
        };
        // Written into the staging folder, so that the accelerator moves into place together with
        // the indexes it belongs to.
        if (!WriteDataSetAccelerators(staging.Path(), "Index", options, &error)) return Fail(error);
        for (int k = 0; k < 3; ++k) {
            std::error_code ec;
            accelBytes += std::filesystem::file_size(CAccelerator::PathFor(IndexStem(staging.Path(), "Index", k)), ec);
        }
    }
    // Measured before the commit, while the files are still under the staging path.
    std::uint64_t sizes[std::size(kDataSetFiles)] = {};
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < std::size(kDataSetFiles); ++i) {
        std::error_code ec;
        sizes[i] = std::filesystem::file_size(JoinPath(staging.Path(), kDataSetFiles[i]), ec);
        total += sizes[i];
    }
    {
        // The flag is set under the same lock as the move, so that a stop waiting for the lock
        // finds either an uncommitted folder or a finished book, not the moment between them. If
        // the move fails, the flag stays false.
        std::lock_guard<std::mutex> lock(stop.CommitLock());
        if (!staging.Commit(&error)) return Fail(error);
        stop.Committed();
    }

    // Counted from the top of Build, so planning, import, accelerator and commit are included; the
    // fetching done for --default is not.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::cout << "Built " << o.out << " from " << importer->Description() << "\n"
              << "  documents   " << Thousands(s.documents) << " pages\n"
              << "  characters  " << Thousands(s.characters) << " (" << Thousands(s.indexed)
              << " with a term slot)\n"
              << "  records     " << Thousands(s.records) << " (" << Thousands(s.volumes) << " volumes)\n"
              << "  groups      " << Thousands(s.groups) << " variant groups\n"
              << "  works       " << Thousands(s.works) << " poems and texts with title and author\n"
              << "  sizes       " << Thousands(total) << " bytes in all\n";
    for (std::size_t i = 0; i < std::size(kDataSetFiles); ++i)
        std::cout << "              " << kDataSetFiles[i] << " " << Thousands(sizes[i]) << "\n";
    // Zero with --no-accelerator, and then the line is left out.
    if (accelBytes) std::cout << "  accelerator " << Thousands(accelBytes) << " bytes beside the indexes\n";
    const std::vector<std::string> converted = importer->ConvertedBooks();
    if (!converted.empty()) {
        std::cout << "  converted   from simplified to traditional characters (OpenCC s2t):\n";
        for (const auto& c : converted) std::cout << "              " << c << "\n";
    }
    if (const std::string summary = importer->Summary(); !summary.empty()) std::cout << "  note        " << summary << "\n";
    char line[160];
    // The parenthesis stays open here, because the spill runs may still be added inside it; the
    // ")" is printed after them. 3,000,000 characters in 2 seconds print as 1.50 million, and a
    // time of zero prints 0.00 instead of dividing by it. On Linux ru_maxrss is in KiB, so
    // dividing by 1024 gives MiB.
    std::snprintf(line, sizeof line, "  seconds     %.1f (%.2f million characters a second; peak memory %.0f MiB",
                  seconds, seconds > 0 ? static_cast<double>(s.characters) / seconds / 1e6 : 0.0,
                  static_cast<double>(usage.ru_maxrss) / 1024.0);
    std::cout << line;
    if (s.spillRuns) std::cout << "; " << s.spillRuns << " spill runs";
    std::cout << ")\n";
    return 0;
}

// A file-size limit (ulimit -f) turns into write errors that name the file,
// rather than a signal that ends the tool without a word; and no exception
// ends it without one either.
int RunBuild(BuildOptions o) {
    std::signal(SIGXFSZ, SIG_IGN);
    // Stays null without --progress-lines, which is how Build knows to draw the bar. Build borrows
    // the pointer; the object lives until RunBuild returns.
    std::unique_ptr<build::CProgressLines> lines;
    if (o.progressLines) lines = std::make_unique<build::CProgressLines>(stderr);
    try {
        if (o.defaultBook) {
            // The default book: its sources fetched into the cache, built
            // into the user's data folder unless --out says elsewhere.
            if (!o.from.empty() || !o.variants.empty())
                return Fail("--default takes its own sources: leave out --from and --variants");
            if (!o.name.empty()) return Fail("--default builds the default book: leave out --name");
            build::DefaultSources sources;
            std::string error;
            if (lines) lines->Update("fetch", 0, 0, "the chinese-poetry package (npm) and OpenCC's tables");
            if (!build::FetchDefaultSources(sources, &error)) return Fail(error);
            // From here the default book is an ordinary chinese-poetry build, with the fetched
            // tables as its variants.
            o.from = {"chinese-poetry", sources.package};
            o.variants = sources.tables;
            if (o.out.empty()) o.out = UserDataHome(DataLookupEnv::FromProcess()) + "/koten/book";
            std::error_code ec;
            // Makes the parent folders of the destination, as the staging folder is created beside
            // it. The error_code form reports a file system error through `ec` instead of
            // throwing.
            std::filesystem::create_directories(std::filesystem::path(o.out).parent_path(), ec);
            const int status = Build(o, lines.get());
            if (status == 0) std::cout << "The default book is in " << o.out << "\n";
            return status;
        }
        if (!o.name.empty()) {
            if (!o.out.empty()) return Fail("give either --name (a book on the shelf) or --out DIR");
            // An empty answer means that the name is acceptable. It is asked before the name
            // becomes part of a path.
            if (const std::string why = BookNameProblem(o.name); !why.empty()) return Fail(why);
            o.out = UserShelfDir(DataLookupEnv::FromProcess()) + "/" + o.name;
            std::error_code ec;
            std::filesystem::create_directories(std::filesystem::path(o.out).parent_path(), ec);
            const int status = Build(o, lines.get());
            if (status == 0) std::cout << "The book \"" << o.name << "\" is on the shelf in " << o.out << "\n";
            return status;
        }
        // Reached with neither --default nor --name, so --out is the one remaining way to say
        // where the book goes.
        if (o.out.empty())
            return Fail("--out DIR or --name NAME is needed (or --default, which builds the default book)");
        return Build(o, lines.get());
    } catch (const std::exception& e) {
        return Fail(std::string("stopped: ") + e.what());
    }
}

// A namespace-scope object: its constructor registers the command during static initialization.
// The lambda declares the options and returns the action to run; both share `o`, which has to
// outlive the lambda because CLI11 fills it later, while parsing.
const RegisterCommand registration(50, "build", [](CLI::App& app) -> std::function<int()> {
    auto o = std::make_shared<BuildOptions>();
    CLI::App* sub = app.add_subcommand(
        "build", "Build a data set (book) from the chinese-poetry package, a text tree, TEI XML or org-text files");
    sub->add_option("--from", o->from,
                    "Source kind and place: `chinese-poetry PKGDIR` (the npm package folder), `text ROOT` "
                    "(ROOT/part/book/volume.txt), `tei FILE_OR_DIR` (TEI P5 XML, one file or a folder of .xml "
                    "files) or `orgtext DIR` (org-mode-like text files: a folder per text, a file per volume)")
        ->expected(2);
    sub->add_option("--variants", o->variants,
                    "Folder of OpenCC character tables dumped as text (STCharacters.txt, TSCharacters.txt, ...); "
                    "required for chinese-poetry, optional for text");
    sub->add_option("--out", o->out,
                    "Data directory to build; made if missing, else its data-set files are replaced "
                    "(with --default: the user's data folder, $XDG_DATA_HOME/koten/book, unless given)");
    sub->add_option("--name", o->name,
                    "Put the book on the shelf under this name: $XDG_DATA_HOME/koten/books/NAME (koten-tool books "
                    "lists the shelf)");
    sub->add_flag("--default", o->defaultBook,
                  "Build the default book: fetch the chinese-poetry package with npm and OpenCC's tables "
                  "from its installed data into ~/.cache/koten, then build");
    sub->add_flag("--progress-lines", o->progressLines,
                  "Report progress on stderr as lines for another program to read, instead of the "
                  "terminal's bar: `progress DONE TOTAL STAGE WHAT`, STAGE one of fetch (fetching the "
                  "default book's sources), read (DONE of TOTAL input bytes; WHAT the volume), index "
                  "(writing the indexes), accelerate (writing the search accelerator); TOTAL 0 when the stage has no measure; at most four lines a "
                  "second");
    sub->add_flag("--no-accelerator", o->noAccelerator,
                  "Do not write the search accelerator (koten-tool accelerate can add it later)");
    // Parsing refuses values outside 1 to 32, so levels is 0 just when the option was left out;
    // Build relies on that when it refuses --levels for other kinds.
    sub->add_option("--levels", o->levels,
                    "With --from tei: the depth of the divisions that make volumes (1 = the outermost div); "
                    "books and parts are the two levels above. Default: the deepest division holding text")
        ->check(CLI::Range(1, 32));
    // Both bounds are std::size_t to match the type of memoryMiB.
    sub->add_option("--memory", o->memoryMiB, "Memory for index buffers in MiB before they spill to disk")
        ->capture_default_str()
        ->check(CLI::Range(std::size_t{8}, std::size_t{65536}));
    return [o] { return RunBuild(*o); };
});

}  // namespace
}  // namespace koten::tool
