// CBookBuilder: turns the parts, books, volumes and blocks that an importer
// hands it into a complete data set in one folder: the corpus store
// (Index-fl.h, Index-fl.cnt), the three indexes (whole text, "_content" main
// text, "_desc" annotations), the variant table (yitizi.txt) and the
// contents records (vesk.dir); and, when headings open works (poems, texts),
// the works list (Index-works.tsv).
//
// Calls come in book order: BeginPart, BeginBook, BeginVolume, AddBlock…,
// EndVolume, …, Finish. Pages are cut from each volume's blocks (paginator),
// written as they are complete and numbered from 1 within their volume;
// document names are "part\book\volume\0003.htm". Memory stays bounded
// whatever the size of the book: pages stream to the corpus store and
// postings to spill-backed index writers.
//
// Every character of a page with a term slot is indexed at its position
// (page_composer.h); characters of a variant group are also indexed under
// the group's slot (88065 + g), in all three indexes.
//
// Refused with an error: more than 9,999 contents records, more than 65535
// pages in a volume, a volume without text, a book without volumes, names
// that do not fit the name width, and whatever the index and corpus writers
// refuse (a file reaching 4 GiB, a position beyond what positions encode).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bookbuild/page_composer.h"
#include "bookbuild/page_indexer.h"
#include "bookbuild/paginator.h"
#include "bookbuild/text_block.h"
#include "core/contents/node_item.h"
#include "core/contents/works.h"
#include "core/dataset/filelist_writer.h"

namespace koten::build {

struct BookSettings {
    std::uint32_t headerWord = 1;
    std::string headerText;            // up to 260 bytes
    std::uint32_t nameWidth = 100;     // see NameWidthFor
    std::size_t memoryBudget = 192u << 20;  // for the three index writers together
};

struct BuildStats {
    std::uint64_t documents = 0;
    std::uint64_t characters = 0;  // characters of text, punctuation included
    std::uint64_t indexed = 0;     // of which have a term slot
    std::uint64_t records = 0;
    std::uint64_t volumes = 0;
    std::uint64_t groups = 0;
    std::uint64_t works = 0;
    std::uint64_t contentsBytes = 0;
    std::size_t spillRuns = 0;
};

// Name width for document names whose folder part ("part\book\volume") is
// at most prefixBytes long: room for "\65535.htm" and the NUL, at least 100.
std::uint32_t NameWidthFor(std::size_t prefixBytes);
// A name as it may appear in a document path and in the contents: no
// backslash (it separates the path), no control characters, trimmed.
std::string CleanName(const std::string& name);

class CBookBuilder {
public:
    CBookBuilder(std::string dir, std::vector<std::vector<std::uint32_t>> variantGroups);
    ~CBookBuilder();

    bool Open(const BookSettings& settings, std::string* error);
    bool BeginPart(const std::string& name, std::string* error);
    bool BeginBook(const std::string& name, std::string* error);
    bool BeginVolume(const std::string& name, std::string* error);
    bool AddBlock(TextBlock block, std::string* error);
    bool EndVolume(std::string* error);
    bool Finish(std::string* error);

    const BuildStats& Stats() const { return m_Stats; }

private:
    bool AddRecord(int level, const std::string& name, std::string* error);
    bool EndBook(std::string* error);
    bool WritePage(std::vector<TextBlock>& blocks, std::string* error);
    void CloseWork(std::uint32_t doc, std::uint32_t heading);

    std::string m_strDir;
    std::vector<std::vector<std::uint32_t>> m_VariantGroups;
    BookSettings m_Settings;
    CFileListWriter m_FileList;
    std::unique_ptr<CPageIndexer> m_pIndexer;
    std::unique_ptr<CPaginator> m_pPaginator;

    std::vector<NodeItem> m_NodeItem;
    int m_nPart = -1, m_nBook = -1, m_nVolume = -1;  // record indexes in m_NodeItem
    std::string m_strPart, m_strBook, m_strVolume;
    int m_nPage = 0;  // last page number written in the current volume
    std::string m_strSourcePage;  // the source's page id in force (TextBlock::sourcePage)

    std::vector<WorkTag> m_Works;
    bool m_bWorkOpen = false;  // m_Works.back() has no end yet

    std::string m_strHtml;
    std::vector<CharPosition> m_Chars;
    BuildStats m_Stats;
    bool m_bOpen = false;
};

}  // namespace koten::build
