// Where a page lies in the book and how to name it: the status bar's place
// and page texts, the citation line of "出典付きでコピー", and the reverse,
// reading a citation ("書名 卷 頁", or the citation line itself) or a page
// number typed into the go-to-page dialog.
//
// A page is named by its volume's record (level 3) and its page number;
// the pages of a volume are curFileName .. curFileName + docNo - 1.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace koten {

class CContents;
class CFileList;
class CVariantTable;
class CWorks;

struct PageLocation {
    std::int32_t record = 0;  // volume record; 0: no page
    std::int32_t page = 0;
    bool IsValid() const { return record > 0; }
};

// "經部 › 詩經 › 国风・周南"; empty for no page.
QString PlaceText(const CContents& contents, const PageLocation& at);
// "第 P 頁／全 N 頁" (N: the volume's page count); empty for no page.
QString PageCountText(const CContents& contents, const PageLocation& at);
// "《書名》卷名 第P頁": the book is the volume's parent record. Empty for
// no page.
QString CitationLine(const CContents& contents, const PageLocation& at);
// The citation of a stretch of the page at, between the points after
// fromHeadings and toHeadings of its headings (core/contents/works.h): with
// the work's author and title before it when the stretch lies within one
// work ("李白〈靜夜思〉《唐詩三百首》五言絕句 第3頁"), else CitationLine.
// works may be null.
QString CitationLine(const CContents& contents, const CWorks* works, const PageLocation& at, int fromHeadings,
                     int toHeadings);
// The document (0-based) of a page; -1 for none.
std::int64_t DocOfLocation(const CContents& contents, const PageLocation& at);

// The volume (level 3) holding document doc (0-based) and the document's
// page number (from its stored name when the file list has it, else its
// place in the volume). Invalid when no volume holds it.
PageLocation LocationOfDoc(const CContents& contents, CFileList* files, std::uint32_t doc);

// Outcome of reading typed input: a page, or a message saying what does not
// exist.
struct PageLookup {
    PageLocation at;
    QString error;
    bool noSuchBook = false;  // the citation's book name names no book
    // When works were named: each work's page and citation, in book order
    // (at is the first).
    std::vector<PageLocation> workPages;
    QStringList workCitations;
    bool ok() const { return at.IsValid() && error.isEmpty(); }
};

// A page number of the volume record ("3", "第3頁", "３"); the message names
// the volume's pages when the number is not one of them.
PageLookup LookUpPageInVolume(const CContents& contents, std::int32_t volume, const QString& text);
// A citation: "書名 卷 頁" separated by spaces (also ideographic), or
// "《書名》卷 第P頁". Names match exactly, else with variant characters
// folded (variants may be null); a volume may also be named by the part of
// its name before "・" ("卷一" for "卷一・周文"). Without a page the volume's
// first page; without a volume a book's only volume.
PageLookup LookUpCitation(const CContents& contents, const CVariantTable* variants, const QString& text);
// A citation as above, also with a work's author and title before it (the
// line 出典付きでコピー writes for a selection within one poem); else, when
// the book has works (works may be null), works named by text: a title,
// "作者 題" or "作者〈題〉" (CWorks::Find).
PageLookup LookUpCitationOrWork(const CContents& contents, const CVariantTable* variants, const CWorks* works,
                                const QString& text);

// Page number typed as digits (ASCII or full width), optionally as
// "第…頁"; -1 when the text is no such number.
int ParsePageNumber(const QString& text);

}  // namespace koten
