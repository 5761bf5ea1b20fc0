#include "tools/tool_common.h"

#include "core/common/paths.h"
#include "core/common/utf.h"
#include "core/search/index.h"

namespace koten::tool {

std::string ResolveDataDir(const std::string& option) {
    return option.empty() ? ExecutableDir() : option;
}

void WarnIfNoVariantTable(const CIndex& index, const std::string& dir, bool fold) {
    if (!fold || index.Variants().IsLoaded()) return;
    const std::string path = JoinPath(dir, kVariantTableFile);
    std::cerr << VariantTableMissingMessage(path) << '\n'
              << "koten-tool: the variant table " << path
              << " is missing or unreadable; variant characters are not folded\n";
}

bool ReportDamage(const CIndex& index) {
    if (!index.MetDamage()) return false;
    std::cerr << DamagedIndexMessage(index.PostingPath()) << '\n'
              << "koten-tool: the index file " << index.PostingPath()
              << " is damaged; the search went on without the damaged lists, so the result is incomplete\n";
    return true;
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
