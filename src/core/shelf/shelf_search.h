// One search over every book of the shelf: each book opened and searched
// over its whole book as koten-tool search does (SearchRowsInBook), its
// rows tagged with the book. `koten-tool search --all-books` runs the same
// search book by book, so the window and the command line list the same
// rows. Books are searched in the order given; a book that cannot be opened
// is named in problems and the others are searched all the same.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/contents/result_rows.h"
#include "core/search/search_target.h"
#include "core/shelf/shelf.h"

namespace koten {

struct ShelfRow {
    std::size_t book = 0;  // index into the books searched
    SearchNodeTag row;
};

struct ShelfSearchResult {
    std::vector<ShelfRow> rows;  // book by book, each book's rows by page
    std::vector<std::int64_t> hits;   // per book: the rows' total hits
    std::vector<std::size_t> pages;   // per book: its rows
    std::vector<std::string> problems;  // "NAME: what went wrong"
};

struct ShelfQuery {
    std::u16string query;  // checked with CheckQuery by the caller
    bool useOr = false;
    bool foldVariants = true;
    SearchTarget target = SearchTarget::kWhole;
};

// progress(done, total) before each book; false stops (the books searched
// so far are kept).
ShelfSearchResult SearchShelf(const std::vector<ShelfBook>& books, const ShelfQuery& query,
                              const std::function<bool(std::size_t, std::size_t)>& progress = nullptr);

}  // namespace koten
