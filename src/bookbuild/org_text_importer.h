// COrgTextImporter: a book from the org-mode-like text files of the open
// classical-Chinese text repositories: a folder per text, a file per volume
// (juan), all ".txt" files below the source folder.
//
// A file (UTF-8, optional byte-order mark, LF or CR LF):
//   - "#+TITLE: …" names the text, "#+PROPERTY: KEY VALUE" sets a property
//     (JUAN: the volume's number; AUTHOR); other lines starting with "#"
//     are comments;
//   - "<pb:ID>" starts a page of the source: the book's page breaks there
//     and its label shows ID; the lines after it are counted from 1;
//   - "¶" ends a line of the source; a line break of the file without one
//     joins the two lines; a blank line ends a paragraph;
//   - "* text" is a heading ("*" at level 1 a major one, "**"… lesser);
//   - "&ID;" stands for a character the file could not hold: shown as
//     ［ID］.
// The structure: the part is the folder's name when it holds several texts
// (else the text's author, else its title), the book the text's title (its
// folder's name where no file has one), the volume "卷N" from JUAN (else the
// file's first heading, else its name). Errors name the file and line.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "bookbuild/importer.h"

namespace koten::build {

struct OrgTextFile {
    std::string title;
    std::map<std::string, std::string> properties;
    std::vector<TextBlock> blocks;
};

// Parses one file's text; false with "line N: …".
bool ParseOrgText(const std::string& text, OrgTextFile& out, std::string* error);

class COrgTextImporter : public CImporter {
public:
    explicit COrgTextImporter(std::string root) : m_strRoot(std::move(root)) {}

    bool Plan(std::string* error) override;
    std::size_t MaxPrefixBytes() const override { return m_nMaxPrefix; }
    std::uint64_t TotalBytes() const override { return m_nTotal; }
    std::string Description() const override;
    bool Run(CBookBuilder& builder, const ProgressFn& progress, std::string* error) override;

private:
    struct Volume {
        std::string name, path;
        std::uint64_t size = 0;
    };
    struct Text {
        std::string part, book;
        std::vector<Volume> volumes;
    };

    std::string m_strRoot;
    std::vector<Text> m_Texts;
    std::size_t m_nMaxPrefix = 0;
    std::uint64_t m_nTotal = 0;
};

}  // namespace koten::build
