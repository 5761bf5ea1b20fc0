/*
 * Connects the command line to the core: finds the data directory, turns query words into UTF-16
 * and writes warnings to stderr. The warning functions leave the exit status to their callers;
 * ReportDamage returns a flag for it, and ResolveDataDir throws when there is no directory to
 * return.
 */
#include "tools/tool_common.h"

#include "core/common/data_lookup.h"
#include "core/common/paths.h"
#include "core/common/utf.h"
#include "core/search/index.h"
#include "core/search/query_check.h"

namespace koten::tool {

const char* const kDataLookupHelp =
    "The data set (the book) is looked for in this order: --data DIR; $KOTEN_DATA; the folder of this "
    "executable when it holds a data set; $XDG_DATA_HOME/koten/book (default ~/.local/share/koten/book); "
    "each folder of $XDG_DATA_DIRS (default /usr/local/share:/usr/share) + /koten/book. "
    "koten-tool build --default builds the default book into $XDG_DATA_HOME/koten/book.";

std::string ResolveDataDir(const std::string& option) {
    const DataLookupEnv env = DataLookupEnv::FromProcess();
    const DataLookup lookup = LookUpDataDir(option, env);
    // A place that was named is returned even when no data set was found there, so the failure
    // comes up when it is opened. Otherwise the places tried are listed before the throw.
    if (lookup.found || lookup.named) return lookup.dir;
    std::cerr << "koten-tool: no data set found. Looked in:\n";
    for (const DataPlace& p : lookup.looked)
        std::cerr << "  " << DataSourceName(p.source) << ": " << p.dir << " (no data set)\n";
    std::cerr << "Build the default book with koten-tool build --default (it goes into "
              << UserDataHome(env) << "/koten/book), or name a data set with --data DIR or KOTEN_DATA=DIR.\n";
    throw NoDataSet{};
}

void WarnIfNoVariantTable(const CIndex& index, const std::string& dir, bool fold) {
    // Without folding the table is not needed, so its absence is not reported.
    if (!fold || index.Variants().IsLoaded()) return;
    const std::string path = JoinPath(dir, kVariantTableFile);
    std::cerr << VariantTableMissingMessage(path) << '\n'
              << "koten-tool: the variant table " << path
              << " is missing or unreadable; variant characters are not folded\n";
}

bool ReportDamage(const CIndex& index) {
    // A damaged accelerator was named through the sink; the index answered.
    if (!index.MetDamage()) return index.AcceleratorDamaged();
    std::cerr << DamagedIndexMessage(index.PostingPath()) << '\n'
              << "koten-tool: the index file " << index.PostingPath()
              << " is damaged; the search went on without the damaged lists, so the result is incomplete\n";
    return true;
}

void WarnIgnoredCharacters(const std::u16string& query) {
    const std::string message = FindIgnoredCharacters(query).Message();
    if (!message.empty()) std::cerr << message << '\n';
}

std::u16string JoinQuery(const std::vector<std::string>& words) {
    std::string joined;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i) joined += ' ';
        joined += words[i];
    }
    std::u16string q = Utf8ToUtf16(joined);
    for (auto& c : q)
        if (c == u'\u3000') c = u' ';
    return q;
}

}  // namespace koten::tool
