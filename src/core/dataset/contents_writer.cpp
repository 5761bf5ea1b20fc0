#include "core/dataset/contents_writer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "core/common/paths.h"
#include "core/contents/contents.h"

namespace koten {

bool WriteContents(const std::string& path, const std::vector<NodeItem>& records, std::string* error) {
    if (records.size() > static_cast<std::size_t>(kNodeSlots - 1)) {
        if (error) *error = "more than " + std::to_string(kNodeSlots - 1) + " contents records";
        return false;
    }
    std::error_code ec;
    const std::string file = std::filesystem::is_directory(path, ec) ? JoinPath(path, "vesk.dir") : path;
    std::string bytes(records.size() * kNodeItemSize, '\0');
    for (std::size_t i = 0; i < records.size(); ++i)
        EncodeNodeItem(records[i], reinterpret_cast<unsigned char*>(&bytes[i * kNodeItemSize]));
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) {
        if (error) *error = "cannot create " + file + ": " + std::strerror(errno);
        return false;
    }
    const bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if ((std::fclose(f) != 0) || !ok) {
        if (error) *error = "cannot write " + file;
        return false;
    }
    return true;
}

}  // namespace koten
