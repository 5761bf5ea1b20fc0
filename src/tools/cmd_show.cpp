// koten-tool show: writes the stored bytes of one page of a contents record
// to stdout, as the viewer's contents page file receives them.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>
#include <memory>

#include "core/common/open_problem.h"
#include "core/common/paths.h"
#include "core/contents/contents.h"
#include "core/corpus/filelist.h"
#include "tools/command_registry.h"
#include "tools/tool_common.h"

namespace koten::tool {
namespace {

struct ShowOptions {
    std::string data;
    std::int32_t record = 0;
    std::int32_t page = 0;
    // Tells an explicit --page 0 from no --page at all, since both leave page at 0.
    bool pageGiven = false;
};

int Fail(const std::string& why) {
    std::cerr << "koten-tool show: " << why << '\n';
    return 1;
}

int RunShow(const ShowOptions& o) {
    const std::string dir = ResolveDataDir(o.data);
    CContents contents;
    if (!contents.Load(JoinPath(dir, "vesk.dir"), nullptr).opened)
        return Fail("cannot read the contents records " + JoinPath(dir, "vesk.dir"));
    // Entry 0 of the contents is not a record for the user, so with a NodeCount of 10 the valid
    // numbers are 1 to 9.
    if (o.record < 1 || o.record >= contents.NodeCount())
        return Fail("record " + std::to_string(o.record) + " does not exist (records are 1 to " +
                    std::to_string(contents.NodeCount() - 1) + ")");
    const NodeItem& item = contents.Item(o.record);
    std::int32_t page = item.curFileName;
    if (o.pageGiven) {
        // Added up in 64 bits so that a large curFileName plus docNo cannot overflow. With
        // curFileName 5 and docNo 3 the pages are 5 to 7; with docNo 0 last falls below first and
        // any page given is refused.
        const std::int64_t first = item.curFileName;
        const std::int64_t last = first + static_cast<std::int64_t>(item.docNo) - 1;
        if (o.page < first || o.page > last)
            return Fail("page " + std::to_string(o.page) + " is not a page of record " + std::to_string(o.record) +
                        " (its pages are " + std::to_string(first) + " to " + std::to_string(last) + ")");
        page = o.page;
    }

    CFileList files;
    if (!files.Open(dir, "Index")) return Fail(OpenFailedMessage(files.OpenProblem()));
    std::int32_t doc = -1;
    // docID counts documents from 1 and the file list from 0, hence the 1 taken off: docID 11 is
    // document 10.
    if (!files.FindPage(item.docID - 1, page, doc))
        return Fail("page " + std::to_string(page) + " of record " + std::to_string(o.record) +
                    " does not exist in the file list");
    std::uint32_t length = 0;
    std::string text;
    // The text must be as long as the length the file list reports, or nothing is written: a page
    // cut short would otherwise look like a whole one.
    if (!files.GetTextLength(static_cast<std::uint32_t>(doc), length) ||
        !files.ReadText(static_cast<std::uint32_t>(doc), text) || text.size() != length)
        return Fail("document " + std::to_string(doc) + " cannot be read from the contents file");
    // fwrite may only fill the buffer, so a full disk or closed pipe can first show at the flush;
    // both must succeed before the status is 0.
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0)
        return Fail("cannot write the page");
    return 0;
}

const RegisterCommand registration(20, "show", [](CLI::App& app) -> std::function<int()> {
    auto o = std::make_shared<ShowOptions>();
    CLI::App* sub = app.add_subcommand(
        "show", "Write the stored bytes of one page (an HTML document, UTF-8) of a contents record to stdout");
    sub->add_option("--data", o->data,
                    "Data directory holding vesk.dir, Index-fl.h and Index-fl.cnt (default: see "
                    "koten-tool --help)");
    sub->add_option("--record", o->record,
                    "Contents record, numbered from 1 in the order of vesk.dir (as `contents` lists them)")
        ->required();
    CLI::Option* page = sub->add_option(
        "--page", o->page,
        "Page number to show, within the record's pages (curFileName to curFileName + docNo - 1); default: "
        "the record's first page");
    // Runs after parsing; during setup count() would still be 0. The captured pointer keeps alive
    // the fields that the options write into.
    return [o, page] {
        o->pageGiven = page->count() > 0;
        return RunShow(*o);
    };
});

}  // namespace
}  // namespace koten::tool
