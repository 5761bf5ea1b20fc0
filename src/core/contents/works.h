// CWorks: the poems and texts of the book ("works"), each with its author
// and title and the stretch of pages it covers, from "Index-works.tsv"
// beside the data set. A book without the file has no works (it is
// optional: a book built from plain text, or an older build).
//
// A place in a page is counted in headings: the point after k headings of
// page doc is (doc, k), k = 0 at the page's top. A work opens with its
// title heading, the heading numbered h (from 0) on page startDoc, and
// holds the points from (startDoc, h + 1) up to (endDoc, endHeading): the
// next heading of any kind (a poet's name, the next title) or, with
// endHeading = kToPageEnd, the end of endDoc. Documents count from 0, in
// the order of the file list.
//
// Layout (UTF-8 text, LF line ends):
//   line 1   "koten works 1"
//   then     startDoc TAB heading TAB endDoc TAB endHeading TAB author TAB title
// decimal numbers; lines sorted by (startDoc, heading), stretches not
// overlapping; author may be empty, title not; neither holds TAB or LF.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace koten {

class CContents;
class CVariantTable;

struct WorkTag {
    std::uint32_t startDoc = 0, heading = 0;
    std::uint32_t endDoc = 0, endHeading = 0;
    std::string author, title;
};

inline constexpr const char* kWorksFileName = "Index-works.tsv";
inline constexpr std::uint32_t kToPageEnd = 65535;

class CWorks {
public:
    // Reads dir's file; a missing file is no error (no works). A damaged
    // one is refused with the line and what is wrong; nothing is kept.
    bool Load(const std::string& dir, std::string* error);
    bool LoadFromBytes(const std::string& bytes, std::string* error);

    bool Empty() const { return m_Works.empty(); }
    const std::vector<WorkTag>& All() const { return m_Works; }
    // The work holding point (doc, headingsBefore); null when none does.
    const WorkTag* At(std::uint32_t doc, std::uint32_t headingsBefore) const;
    // The work holding the whole stretch from one point to another (both on
    // page doc or pages in order); null when it crosses a heading that is
    // no part of one work.
    const WorkTag* Holding(std::uint32_t doc, std::uint32_t fromHeadings, std::uint32_t endDoc,
                           std::uint32_t toHeadings) const;
    // Works whose titles open on pages firstDoc..lastDoc, in order.
    std::vector<const WorkTag*> OpeningIn(std::uint32_t firstDoc, std::uint32_t lastDoc) const;
    // Works named by text: a title, "author title" (spaces, also
    // ideographic) or "author〈title〉"; exact matches, else those equal with
    // variants folded (variants may be null), else titles beginning with
    // the text. In book order.
    std::vector<const WorkTag*> Find(const std::string& text, const CVariantTable* variants) const;

private:
    std::vector<WorkTag> m_Works;
};

// How a citation names a work: "李白〈靜夜思〉", "〈關雎〉" without an author.
std::string WorkLabel(const WorkTag& work);

// The volume record holding document doc and the page number there; false
// when no volume holds it.
bool VolumePageOfDoc(const CContents& contents, std::uint32_t doc, std::int32_t& record, std::int32_t& page);

}  // namespace koten
