// CTeiImporter: a book from one TEI P5 file or a folder of them (every
// ".xml" or ".tei" file below it, hidden ones left out, in byte order of
// their paths). tei_reader.h says how a document is read.
//
// Parts, books and volumes: a document's divisions nest to some depth D
// (the deepest division that holds text; 0 for text directly in the body).
// Volumes are the divisions at depth V (V = D, or --levels), books those at
// V-1 and parts those at V-2; the document's title stands at depth 0 and
// above it the collection (the folder's name, or for a single file the
// author, else the title). Where a depth is missing, a level takes the
// name of the level below it; text standing above depth V (a preface before
// the chapters) makes a volume of its own division. Divisions deeper than V
// are headings inside their volume. When the part is a division, the title
// goes before its name ("Title・Part"), so that documents stay apart.
//
// The plan parses every document (so malformed XML is reported before
// anything is written) and the run parses it again, one document in memory
// at a time; a single document is parsed once, the plan keeping it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "bookbuild/importer.h"
#include "bookbuild/tei_reader.h"

namespace koten::build {

class CTeiImporter : public CImporter {
public:
    // levels: the depth V of the volumes; 0 for each document's own D.
    explicit CTeiImporter(std::string source, int levels = 0) : m_strSource(std::move(source)), m_nLevels(levels) {}

    bool Plan(std::string* error) override;
    std::size_t MaxPrefixBytes() const override { return m_nMaxPrefix; }
    std::uint64_t TotalBytes() const override { return m_nTotal; }
    std::string Description() const override;
    bool Run(CBookBuilder& builder, const ProgressFn& progress, std::string* error) override;
    std::string Summary() const override;

private:
    struct File {
        std::string path;
        std::uint64_t size = 0;
        int volumeDepth = 0;
    };

    std::string m_strSource;
    int m_nLevels = 0;
    std::string m_strCollection;  // for a folder: its name
    bool m_bFolder = false;
    std::vector<File> m_Files;
    std::size_t m_nMaxPrefix = 0;
    std::uint64_t m_nTotal = 0;
    std::map<std::string, std::uint64_t> m_Unknown;
    CTeiDocument m_Planned;  // the last document the plan parsed
};

}  // namespace koten::build
