// make_unihan_table OUT BLOCKS RADICALS UNIHAN...: writes the character
// card's table (core/chars/unihan_table.h) from Blocks.txt, CJKRadicals.txt
// and the Unihan text files (already decompressed). Run by the build.
#include <cstdio>
#include <string>

#include "core/chars/unihan_source.h"
#include "core/common/read_file.h"
#include "core/dataset/write_file.h"

// Gathers the input texts whole into one UnihanSources, has MakeUnihanTable build the table in
// memory, and writes it only once it has passed a check, so a failed read or an empty result
// leaves OUT untouched. The exit status is 2 for too few arguments, 1 for a failed read, build or
// write, and 0 on success.
int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s OUT BLOCKS RADICALS UNIHAN...\n", argv[0]);
        return 2;
    }
    koten::UnihanSources sources;
    auto read = [](const char* path, std::string& into) {
        if (koten::ReadWholeFile(path, into)) return true;
        std::fprintf(stderr, "make_unihan_table: cannot read %s\n", path);
        return false;
    };
    if (!read(argv[2], sources.blocks) || !read(argv[3], sources.radicals)) return 1;
    for (int i = 4; i < argc; ++i) {
        std::string text;
        if (!read(argv[i], text)) return 1;
        sources.unihan += text;
        // The files are joined into one text; without this newline, a last line that lacks one
        // would run into the first line of the next file.
        if (!sources.unihan.empty() && sources.unihan.back() != '\n') sources.unihan += '\n';
    }
    const koten::UnihanTableMade made = koten::MakeUnihanTable(sources);
    if (made.characters == 0 || made.version.empty()) {
        std::fprintf(stderr, "make_unihan_table: no characters or no Unicode version in the Unihan files\n");
        return 1;
    }
    std::string error;
    if (!koten::WriteWholeFile(argv[1], made.bytes, &error)) {
        std::fprintf(stderr, "make_unihan_table: cannot write %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    std::printf("make_unihan_table: Unicode %s, %zu characters, %zu lines skipped\n", made.version.c_str(),
                made.characters, made.skipped);
    return 0;
}
