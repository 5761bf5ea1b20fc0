// koten-tool works: the poems and texts of the book (the works list) under a
// contents record, or those a title names, one per line as
// "record TAB page TAB author TAB title"; the window's list of a volume's
// works and its go-to by title make the same calls.
#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>

#include "core/common/paths.h"
#include "core/contents/contents.h"
#include "core/contents/works.h"
#include "core/search/variants.h"
#include "tools/command_registry.h"
#include "tools/tool_common.h"

namespace koten::tool {
namespace {

struct WorksOptions {
    std::string data;
    std::int32_t record = 0;
    std::string find;
    bool noVariants = false;
};

int Fail(const std::string& why) {
    std::cerr << "koten-tool works: " << why << '\n';
    return 1;
}

// A work whose first document VolumePageOfDoc cannot place on a volume's page gets no line, and
// the run goes on.
void Print(const CContents& contents, const WorkTag& w) {
    std::int32_t record = 0, page = 0;
    if (!VolumePageOfDoc(contents, w.startDoc, record, page)) return;
    std::cout << record << '\t' << page << '\t' << w.author << '\t' << w.title << '\n';
}

int RunWorks(const WorksOptions& o) {
    const std::string dir = ResolveDataDir(o.data);
    CContents contents;
    if (!contents.Load(JoinPath(dir, "vesk.dir"), nullptr).opened)
        return Fail("cannot read the contents records " + JoinPath(dir, "vesk.dir"));
    CWorks works;
    std::string error;
    if (!works.Load(dir, &error)) return Fail(error);
    if (works.Empty()) return Fail("this book has no works list (" + std::string(kWorksFileName) + ")");
    // A title search covers the whole book and returns from this block, so --record is neither
    // checked nor applied beside --find.
    if (!o.find.empty()) {
        CVariantTable variants;
        // With --no-variants the table is not even loaded. A table that fails to load is no error:
        // Find then gets a null pointer, as if folding had been turned off.
        const bool haveVariants = !o.noVariants && variants.LoadVariantTable(dir);
        const auto found = works.Find(o.find, haveVariants ? &variants : nullptr);
        if (found.empty()) return Fail("no work is titled \"" + o.find + "\"");
        for (const WorkTag* w : found) Print(contents, *w);
        return 0;
    }
    // Unlike in show, 0 passes here, because it stands for the whole book.
    if (o.record < 0 || o.record >= contents.NodeCount())
        return Fail("record " + std::to_string(o.record) + " does not exist (records are 1 to " +
                    std::to_string(contents.NodeCount() - 1) + ")");
    // Volume by volume, so that each work's page is found without a search.
    for (std::int32_t r = 1; r < contents.NodeCount(); ++r) {
        const NodeItem& vol = contents.Item(r);
        // Only level 3 records, the volumes, are walked. Those without documents are left out
        // before the subtractions below, which in unsigned arithmetic would wrap round to huge
        // document numbers.
        if (vol.level != 3 || vol.docID < 1 || vol.docNo < 1) continue;
        if (o.record > 0) {
            const NodeItem& scope = contents.Item(o.record);
            // A volume belongs to the scope when its first document lies in the scope's half-open
            // range: docID 11 with docNo 5 takes in volumes starting at 11 to 15, not 16. A volume
            // given as the record matches itself.
            if (vol.docID < scope.docID || vol.docID >= scope.docID + scope.docNo) continue;
        }
        // Zero-based, like startDoc. For docID 11, docNo 5 and curFileName 1, the documents asked
        // for are 10 to 14, both ends included, and a work starting at document 12 is on page 1 +
        // (12 - 10) = 3.
        const auto first = static_cast<std::uint32_t>(vol.docID - 1);
        for (const WorkTag* w : works.OpeningIn(first, first + static_cast<std::uint32_t>(vol.docNo) - 1))
            std::cout << r << '\t' << vol.curFileName + static_cast<std::int32_t>(w->startDoc - first) << '\t'
                      << w->author << '\t' << w->title << '\n';
    }
    return 0;
}

const RegisterCommand registration(25, "works", [](CLI::App& app) -> std::function<int()> {
    auto o = std::make_shared<WorksOptions>();
    CLI::App* sub = app.add_subcommand(
        "works", "List the poems and texts (works) of the book: record, page, author and title, one per line");
    sub->add_option("--data", o->data, "Data directory (default: see koten-tool --help)");
    sub->add_option("--record", o->record,
                    "Only the works under this contents record (a part, book or volume; 0: the whole book)");
    sub->add_option("--find", o->find,
                    "Only the works this names: a title, \"author title\" or \"author〈title〉\" (exact, else "
                    "with variants folded, else titles beginning with it)");
    sub->add_flag("--no-variants", o->noVariants, "Do not fold variant characters when a title does not match exactly");
    return [o] { return RunWorks(*o); };
});

}  // namespace
}  // namespace koten::tool
