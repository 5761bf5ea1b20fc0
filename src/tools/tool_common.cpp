#include "tools/tool_common.h"

#include "core/common/paths.h"
#include "core/common/utf.h"

namespace koten::tool {

std::string ResolveDataDir(const std::string& option) {
    return option.empty() ? ExecutableDir() : option;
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
