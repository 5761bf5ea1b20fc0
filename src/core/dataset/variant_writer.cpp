/*
 * Turns groups of 32-bit values into text and stores the result as one file. WriteVariantTable
 * checks the groups first and only then formats and writes, so refused input leaves an existing
 * file as it was.
 */
#include "core/dataset/variant_writer.h"

#include <cstdio>

#include "core/common/fail.h"
#include "core/common/paths.h"
#include "core/dataset/write_file.h"
#include "core/search/variants.h"

namespace koten {

std::string FormatVariantTable(const std::vector<std::vector<std::uint32_t>>& groups) {
    std::string out;
    // A 32-bit value takes at most 8 hex digits and a terminator. A group of 0x4E00 and 0x4E01
    // becomes the line "4E00,4E01".
    char buf[16];
    for (const auto& group : groups) {
        for (std::size_t i = 0; i < group.size(); ++i) {
            if (i) out.push_back(',');
            std::snprintf(buf, sizeof buf, "%X", static_cast<unsigned>(group[i]));
            out += buf;
        }
        out.push_back('\n');
    }
    return out;
}

bool WriteVariantTable(const std::string& dir, const std::vector<std::vector<std::uint32_t>>& groups,
                       std::string* error) {
    if (groups.size() > static_cast<std::size_t>(kMaxVariantGroups))
        return Fail(error, "more than " + std::to_string(kMaxVariantGroups) + " variant groups");
    for (const auto& g : groups)
        if (g.empty()) return Fail(error, "an empty variant group");
    return WriteWholeFile(JoinPath(dir, "yitizi.txt"), FormatVariantTable(groups), error);
}

}  // namespace koten
