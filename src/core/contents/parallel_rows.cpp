/*
 * Turns parallels into table rows and their text. PlaceParallels asks the search's own row
 * collector where each page lies and joins the answers back by document number, since the
 * collector returns them in page order and leaves out pages no part covers. ParallelFields then
 * writes a row in the order ParallelColumns names, and ParallelProvenanceLine describes the table
 * as a whole.
 */
#include "core/contents/parallel_rows.h"

#include <cstdio>
#include <map>

#include "core/common/utf.h"
#include "core/contents/result_rows.h"

namespace koten {

std::vector<ParallelRow> PlaceParallels(const ContentsNodeTag* root, const std::vector<Parallel>& parallels) {
    std::vector<std::uint32_t> docs, hits;
    for (const Parallel& p : parallels) docs.push_back(p.doc);
    std::vector<SearchNodeTag> places;
    // The collector empties docs and hits, so it gets a scratch list; hits is empty from the start
    // because the places' hit counts are not used here.
    CollectResultsInBook(root, docs, hits, places);
    std::map<std::uint32_t, const SearchNodeTag*> placeOf;
    // emplace keeps the first place of a document, so repeated parallels on one page share it. The
    // pointers hold because places no longer changes.
    for (const SearchNodeTag& t : places) placeOf.emplace(static_cast<std::uint32_t>(t.docIndex), &t);
    std::vector<ParallelRow> rows;
    rows.reserve(parallels.size());
    for (const Parallel& p : parallels) {
        ParallelRow r;
        r.parallel = p;
        const auto it = placeOf.find(p.doc);
        // A page outside every part still gets its row, with empty names and page 0.
        if (it != placeOf.end()) {
            r.part = it->second->category;
            r.book = it->second->book;
            r.volume = it->second->volume;
            r.page = it->second->page;
        }
        rows.push_back(std::move(r));
    }
    return rows;
}

const std::vector<std::string>& ParallelColumns() {
    // Same order and number as the values in ParallelFields; a change to one needs the other.
    static const std::vector<std::string> kColumns = {
        "passage_doc", "passage_start", "passage_end", "doc", "start", "end", "shared", "similarity",
        "part", "book", "volume", "page", "passage_text", "parallel_text"};
    return kColumns;
}

std::string SimilarityText(double similarity) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", similarity);
    return buf;
}

std::vector<std::string> ParallelFields(const ParallelRow& row) {
    const Parallel& p = row.parallel;
    return {p.typed ? std::string("-") : std::to_string(p.passageDoc),
            std::to_string(p.passageStart),
            std::to_string(p.passageEnd),
            std::to_string(p.doc),
            std::to_string(p.start),
            std::to_string(p.end),
            std::to_string(p.shared),
            SimilarityText(p.similarity),
            Utf16ToUtf8(row.part),
            Utf16ToUtf8(row.book),
            Utf16ToUtf8(row.volume),
            std::to_string(row.page),
            p.passageText,
            p.parallelText};
}

// A limit of 0 is written as none.
std::string ParallelProvenanceLine(const ParallelProvenance& p, TableFormat format) {
    const std::vector<std::string> fields = {
        "passage=" + p.passage,
        "min=" + std::to_string(p.minShared),
        std::string("variants=") + (p.foldVariants ? "folded" : "as typed"),
        "limit=" + (p.limit ? std::to_string(p.limit) : std::string("none")),
        "rows=" + std::to_string(p.rows),
        "data set=" + p.dataset,
    };
    return "# " + TableLine(fields, format);
}

}  // namespace koten
