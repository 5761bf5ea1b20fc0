// CTextImporter: a book from a tree of plain UTF-8 text files.
//
//   ROOT/<part>/<book>/<volume>.txt
//
// Folders and files are taken in byte order of their names; a leading
// ordering prefix of ASCII digits followed by " ", "_", "-" or "." is not
// part of the name ("01_經部" is the part 經部). Hidden entries (".x") and
// files not ending in ".txt" are ignored; a ".txt" file directly in ROOT or
// in a part folder is an error.
//
// A volume file (optional byte-order mark; LF or CR LF):
//   - blank lines separate paragraphs; the lines of a paragraph stay lines
//     (a poem's lines);
//   - a line "# text" is a heading;
//   - a line "> text" is a line of annotation;
//   - "{text}" inside a line is an inline annotation (it may run on over
//     the lines of its paragraph, not beyond);
//   - "\{", "\}", "\\" stand for the characters themselves, and "\#", "\>"
//     at the start of a line for a literal "#" or ">".
// Errors name the file and line: not UTF-8, an unmatched brace, a volume
// with no text.
#pragma once

#include <string>
#include <vector>

#include "bookbuild/importer.h"

namespace koten::build {

// Parses one volume file's text into blocks; false with "line N: …".
bool ParseVolumeText(const std::string& text, std::vector<TextBlock>& blocks, std::string* error);
// The displayed name of a folder or file name (ordering prefix and ".txt"
// removed).
std::string DisplayName(const std::string& fileName);

class CTextImporter : public CImporter {
public:
    explicit CTextImporter(std::string root) : m_strRoot(std::move(root)) {}

    bool Plan(std::string* error) override;
    std::size_t MaxPrefixBytes() const override { return m_nMaxPrefix; }
    std::uint64_t TotalBytes() const override { return m_nTotal; }
    std::string Description() const override;
    bool Run(CBookBuilder& builder, const ProgressFn& progress, std::string* error) override;

private:
    struct Volume {
        std::string name;
        std::string path;
        std::uint64_t size = 0;
    };
    struct Book {
        std::string name;
        std::vector<Volume> volumes;
    };
    struct Part {
        std::string name;
        std::vector<Book> books;
    };

    std::string m_strRoot;
    std::vector<Part> m_Parts;
    std::size_t m_nMaxPrefix = 0;
    std::uint64_t m_nTotal = 0;
};

}  // namespace koten::build
