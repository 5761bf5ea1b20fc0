/*
 * Turns a stored page and a query into a marked page. ComposePage fetches the text and picks a
 * cell from the page number in the document's name; ComposeStoredPage cuts the query into keywords
 * and runs ComposePass for each. A pass parses the working page into title and two cells, marks
 * one cell run by run, and builds the page anew. The output of one pass is the input of the next,
 * so the skeleton written here must stay parsable by ParseCells.
 */
#include "core/corpus/compose.h"

#include <set>
#include <vector>

#include "core/common/utf.h"
#include "core/corpus/filelist.h"
#include "core/corpus/hit_marker.h"
#include "core/corpus/markup.h"

namespace koten {

namespace {

// The page skeleton. Only the title text and the two cells' texts of a
// stored page survive; its own head and table are replaced by these pieces.
constexpr char kPieceHead[] =
    "<html><head>\t\t<meta http-equiv=\"Content-Type\" content=\"text/html; "
    "charset=UTF-8\"><title>";
constexpr char kPieceTable[] =
    "</title></head><div align=\"center\"><center><BODY>\t\t<TABLE border=1 cellPadding=0 "
    "cellSpacing=1 class=wd_gray height=477 width=635 bordercolor=\"#FFCC66\">\t\t<tr>  "
    "<TD height=477 width=80 vAlign=top align=\"center\" background=\"../Back.gif\">";
constexpr char kPieceBetween[] = "</TD>\t\t<TD height=477 width=450 vAlign=top align=\"center\">";
constexpr char kPieceTail[] = "</TD> \t\t</tr></table></div></div>\t\t</center></BODY></html>";
// sizeof counts the closing NUL, hence the - 1. An edit that changes a piece's length stops the
// build until its number here is changed too.
static_assert(sizeof kPieceHead - 1 == 88, "skeleton piece 1");
static_assert(sizeof kPieceTable - 1 == 235, "skeleton piece 3");
static_assert(sizeof kPieceBetween - 1 == 58, "skeleton piece 5");
static_assert(sizeof kPieceTail - 1 == 58, "skeleton piece 7");

}  // namespace

std::string KeywordToUtf8(const std::u16string& keyword) {
    std::string out;
    out.reserve(keyword.size() * 3);
    const std::size_t n = keyword.size();
    for (std::size_t i = 0; i < n; ++i) {
        // A keyword that is just one high surrogate thus becomes empty bytes; the marker then
        // copies the text unchanged and writes no anchor.
        if (IsHighSurrogate(keyword[i]) && i + 1 == n) break;  // nothing to pair with: dropped
        std::uint32_t cp = 0;
        // The decoder's result is the number of units used, and the loop's own ++i supplies one of
        // them: a pair gives 2, so i moves by 1 here and 1 there.
        i += DecodeUtf16(keyword, i, cp) - 1;
        AppendUtf8(out, cp);
    }
    return out;
}

int CellChoiceOfPage(std::int32_t pageNumber) {
    // Odd negative numbers choose the second cell too.
    return (pageNumber % 2 == 0) ? 0 : 1;
}

int ComposePass(const std::string& working, std::string& out, const std::string& keyword,
                int cellChoice, SearchTarget target, std::int32_t& anchor, std::vector<ComposedPass>* passes) {
    std::vector<HTMLNode> nodes;
    ParseCells(working, nodes);
    // nodes[0] is the title, so choice 0 means nodes[1] and choice 1 means nodes[2]. This is a
    // reference into nodes: the vector must not grow or shrink until the page is written.
    HTMLNode& chosen = nodes[cellChoice == 0 ? 1 : 2];
    std::vector<FilterItem> runs;
    SplitAnnotations(chosen, runs);

    int matches = 0;
    const std::int32_t firstAnchor = anchor;
    std::string cell;
    cell.reserve(10000);
    std::string marked;
    // Each run is searched on its own, so no match reaches across the edge of an annotation.
    for (FilterItem& run : runs) {
        const bool annotation = run.m_nKind == FilterItem::kAnnotation;
        const bool mark = TargetMarks(target, annotation);
        if (annotation) cell.append(kAnnotationStart);
        if (mark) {
            marked.clear();
            marked.reserve(100000);
            matches += MarkHits(run, keyword, marked, anchor);
            cell.append(marked);
        } else {
            cell.append(run.m_strText);
        }
        // The annotation's delimiters go back around its run whether or not it was marked, so that
        // the next pass can split the cell again.
        if (annotation) cell.append(kAnnotationEnd);
        std::string().swap(run.m_strText);
    }
    // Puts the rebuilt cell into nodes, from where the appends below take it.
    chosen.m_strText.swap(cell);
    NotePass(passes, keyword, firstAnchor, anchor);

    out.clear();
    out.reserve(sizeof kPieceHead + sizeof kPieceTable + sizeof kPieceBetween + sizeof kPieceTail +
                nodes[0].m_strText.size() + nodes[1].m_strText.size() + nodes[2].m_strText.size());
    out.append(kPieceHead);
    out.append(nodes[0].m_strText);
    out.append(kPieceTable);
    out.append(nodes[1].m_strText);
    out.append(kPieceBetween);
    out.append(nodes[2].m_strText);
    out.append(kPieceTail);
    return matches;
}

int ComposeStoredPage(const std::string& stored, int cellChoice, const std::u16string& query,
                      SearchTarget target, std::string& out, std::vector<ComposedPass>* passes) {
    if (query.empty()) return 0;
    std::int32_t anchor = 0;
    std::set<std::string> processed;
    std::string working = stored;
    std::string result;
    // For a stored page of 10,000 bytes the page limit is 320,000 and the limit on bytes written
    // 2,560,000; below 8,192 bytes the 256 KiB floor decides.
    CMarkingBudget budget(stored.size());
    bool composed = false;
    std::u16string keyword;
    auto finishKeyword = [&]() {
        std::string bytes = KeywordToUtf8(keyword);
        keyword.clear();
        // Tells repeats apart by their bytes. A skipped keyword leaves working and result as the
        // last pass left them.
        if (!processed.insert(bytes).second || budget.Exhausted(working.size())) return;
        ComposePass(working, result, bytes, cellChoice, target, anchor, passes);
        // A pass that changes nothing costs nothing. The first may be charged without a hit, since
        // it replaces the stored page's own head and table.
        if (result != working) budget.Charge(result.size());
        // A copy, not a swap: result must still hold the last page when the query ends.
        working = result;
        composed = true;
    };
    for (char16_t c : query) {
        if (IsKeywordSeparator(c)) {
            if (!keyword.empty()) finishKeyword();
        } else {
            keyword.push_back(c);
        }
    }
    if (!keyword.empty()) finishKeyword();
    // out is first touched here, so it keeps its old content when no pass ran.
    if (composed) out.swap(result);
    return anchor;
}

int CFileList::ComposePage(std::uint32_t index, std::string& out, const std::u16string& query,
                           SearchTarget target, std::vector<ComposedPass>* passes) {
    if (!m_bOpen) return 0;
    std::string stored;
    std::string name;
    // A document outside the record table (or a damaged record) composes
    // nothing rather than reading outside the files.
    if (!ReadText(index, stored) || !GetName(index, name)) return 0;
    if (query.empty()) return 0;
    // A name ending in "\12.htm" gives page 12 and the first cell, "\7.htm" the second; a name
    // without a number counts as page 0, hence the first.
    const int cell = CellChoiceOfPage(PageNumberOfName(name.data(), name.size()));
    return ComposeStoredPage(stored, cell, query, target, out, passes);
}

}  // namespace koten
