#include "core/dataset/variant_writer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/common/paths.h"
#include "core/search/variants.h"

namespace koten {

std::string FormatVariantTable(const std::vector<std::vector<std::uint32_t>>& groups) {
    std::string out;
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
    if (groups.size() > static_cast<std::size_t>(kMaxVariantGroups)) {
        if (error) *error = "more than " + std::to_string(kMaxVariantGroups) + " variant groups";
        return false;
    }
    for (const auto& g : groups) {
        if (g.empty()) {
            if (error) *error = "an empty variant group";
            return false;
        }
    }
    const std::string path = JoinPath(dir, "yitizi.txt");
    const std::string text = FormatVariantTable(groups);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        if (error) *error = "cannot create " + path + ": " + std::strerror(errno);
        return false;
    }
    const bool ok = text.empty() || std::fwrite(text.data(), 1, text.size(), f) == text.size();
    if ((std::fclose(f) != 0) || !ok) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace koten
