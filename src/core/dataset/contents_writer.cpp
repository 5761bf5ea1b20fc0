/*
 * Turns contents records into one file image and writes it in a single call; nothing is written
 * when there are too many records.
 */
#include "core/dataset/contents_writer.h"

#include <filesystem>

#include "core/common/fail.h"
#include "core/common/paths.h"
#include "core/contents/contents.h"
#include "core/dataset/write_file.h"

namespace koten {

bool WriteContents(const std::string& path, const std::vector<NodeItem>& records, std::string* error) {
    if (records.size() > static_cast<std::size_t>(kNodeSlots - 1))
        return Fail(error, "more than " + std::to_string(kNodeSlots - 1) + " contents records");
    std::error_code ec;
    // The error_code form reports a missing path as not a directory instead of throwing, so path
    // is then the file to create.
    const std::string file = std::filesystem::is_directory(path, ec) ? JoinPath(path, "vesk.dir") : path;
    std::string bytes(records.size() * kNodeItemSize, '\0');
    for (std::size_t i = 0; i < records.size(); ++i)
        EncodeNodeItem(records[i], reinterpret_cast<unsigned char*>(&bytes[i * kNodeItemSize]));
    return WriteWholeFile(file, bytes, error);
}

}  // namespace koten
