/*
 * Runs one query over the books in turn, opening each book's index and contents file only for its
 * own pass of the loop. A book that fails to open adds a line to problems and the loop goes on.
 */
#include "core/shelf/shelf_search.h"

#include "core/common/paths.h"
#include "core/contents/contents.h"
#include "core/contents/search_rows.h"
#include "core/search/index.h"

namespace koten {

ShelfSearchResult SearchShelf(const std::vector<ShelfBook>& books, const ShelfQuery& query,
                              const std::function<bool(std::size_t, std::size_t)>& progress) {
    ShelfSearchResult out;
    // Sized up front so that a book that fails or is never reached keeps 0 and the indexes still
    // match books.
    out.hits.assign(books.size(), 0);
    out.pages.assign(books.size(), 0);
    for (std::size_t b = 0; b < books.size(); ++b) {
        if (progress && !progress(b, books.size())) break;
        CIndex index;
        if (!index.Open(books[b].dir, "Index", query.target)) {
            out.problems.push_back(books[b].name + ": the index in " + books[b].dir + " cannot be opened");
            continue;
        }
        CContents contents;
        if (!contents.Load(JoinPath(books[b].dir, "vesk.dir"), nullptr).opened) {
            out.problems.push_back(books[b].name + ": the contents file in " + books[b].dir + " cannot be read");
            continue;
        }
        std::vector<std::uint32_t> docs, hits;
        std::vector<SearchNodeTag> rows;
        out.hits[b] = SearchRowsInBook(index, contents.Root(), query.query, query.useOr, query.foldVariants, docs,
                                       hits, rows);
        out.pages[b] = rows.size();
        for (SearchNodeTag& r : rows) out.rows.push_back({b, std::move(r)});
    }
    // The closing call reports the end; its return value is ignored.
    if (progress) progress(books.size(), books.size());
    return out;
}

}  // namespace koten
