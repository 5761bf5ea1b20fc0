// koten-tool books: the books on the shelf (core/shelf/shelf.h), one line
// each: name, pages, size in MiB, title, folder.
//
//   koten-tool books [--format text|tsv|json]
//
// Exit status: 0 (an empty shelf prints where books go, on stderr).
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "core/shelf/shelf.h"
#include "tools/command_registry.h"
#include "tools/output_format.h"

namespace koten::tool {

namespace {

// Mebibytes with one decimal: 1,572,864 bytes give "1.5", and a book under about 0.05 MiB shows as
// "0.0". The largest 64-bit count needs 16 characters, so the buffer has room to spare.
std::string MiB(std::uint64_t bytes) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(bytes) / (1024.0 * 1024.0));
    return buf;
}

int RunBooks(const std::string& formatName) {
    const DataLookupEnv env = DataLookupEnv::FromProcess();
    const std::vector<ShelfBook> books = ListShelf(env);
    const OutputFormat format = OutputFormatOf(formatName);
    std::string out = Line({"name", "pages", "mib", "title", "dir"}, format, true);
    for (const ShelfBook& b : books) {
        // JSON keeps the exact byte count and marks the default book; the line formats have the
        // rounded MiB column instead and no default mark. A new column has to be added in both
        // branches and in the heading above.
        if (format == OutputFormat::kJson)
            out += JsonLine({{"name", b.name},
                             {"pages", b.pages},
                             {"bytes", b.bytes},
                             {"title", b.title},
                             {"dir", b.dir},
                             {"default", b.isDefault}});
        else
            out += Line({b.name, std::to_string(b.pages), MiB(b.bytes), b.title, b.dir}, format);
    }
    // Goes to stderr so that stdout holds nothing but the listing, and the status stays that of
    // the write.
    if (books.empty())
        std::cerr << "koten-tool books: no book on the shelf; koten-tool build --default makes the default book, "
                     "koten-tool build --name NAME puts a book into "
                  << UserShelfDir(env) << "/NAME\n";
    return WriteOut(out);
}

// CLI11 writes the option through the pointer at parse time, after this lambda has returned. The
// string therefore lives in a shared_ptr that the returned closure also holds.
const RegisterCommand kRegisterBooks{72, "books", [](CLI::App& app) -> std::function<int()> {
    auto format = std::make_shared<std::string>("text");
    CLI::App* sub = app.add_subcommand("books", "List the books on the shelf: name, pages, size, title and folder");
    AddFormatOption(sub, *format);
    return [format] { return RunBooks(*format); };
}};

}  // namespace

}  // namespace koten::tool
