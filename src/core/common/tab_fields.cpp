/*
 * Cuts a line at its tabs by repeated find: two tabs give three fields, and an empty line gives
 * one empty field.
 */
#include "core/common/tab_fields.h"

namespace koten {

std::vector<std::string_view> SplitTabs(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        if (tab == std::string_view::npos) {
            out.push_back(line.substr(start));
            return out;
        }
        out.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
}

}  // namespace koten
