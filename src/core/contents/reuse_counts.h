// The reuse map's counts beside the data set, "Index-reuse.tsv": for each
// page, how many parallels (reuse.h) it shares with other pages, both sides
// of each pair counted. `koten-tool reuse --save` writes it; the window
// reads it to say how many parallels the page on show has. Optional: a book
// without it has no counts. Written for one data set: a file whose page
// count differs from the book's is ignored (ForPages).
//
// Layout (UTF-8 text, LF line ends):
//   line 1   "koten reuse 1" TAB pages TAB min TAB ("folded" | "as typed")
//   then     doc TAB parallels
// decimal numbers without signs or leading zeros; docs ascending, each
// below pages; parallels at least 1; pages without parallels not listed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace koten {

inline constexpr const char* kReuseFileName = "Index-reuse.tsv";

struct ReuseCountsHeader {
    std::uint32_t pages = 0;
    std::int32_t minShared = 8;
    bool foldVariants = true;
};

class CReuseCounts {
public:
    // Reads dir's file; false with error empty when there is none, false
    // with the line and what is wrong when it is damaged (nothing kept).
    bool Load(const std::string& dir, std::string* error);
    bool LoadFromBytes(const std::string& bytes, std::string* error);

    bool Loaded() const { return m_bLoaded; }
    const ReuseCountsHeader& Header() const { return m_Header; }
    // True when the counts were made for a book of that many pages.
    bool ForPages(std::uint32_t pages) const { return m_bLoaded && m_Header.pages == pages; }
    // Parallels of page doc (0: none, or no counts).
    std::uint32_t Count(std::uint32_t doc) const;

private:
    bool m_bLoaded = false;
    ReuseCountsHeader m_Header;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> m_Counts;  // doc, parallels; docs ascending
};

// The file's bytes: counts[doc] parallels of each page (counts.size() is
// the header's pages).
std::string ReuseCountsBytes(const ReuseCountsHeader& header, const std::vector<std::uint32_t>& counts);

}  // namespace koten
