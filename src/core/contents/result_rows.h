// The rows of a search: the result set kept to the search range, each
// document named by the contents nodes that hold it, sorted by page.
//
// A node covers document d (0-based) when docID <= d + 1 <= docID + docNo - 1,
// docID and docNo read as unsigned 32-bit numbers (the sum taken without
// wrapping). Name lookups, by the level of the range node:
//   CategoryOf(range)   level 1: its name; 2: its parent's; 3: its grandparent's
//   BookOf(d, range)    level 1: the first child covering d (or empty);
//                       2: its own name; 3: its parent's name
//   VolumeOf(d, range)  level 1: the first grandchild covering d, children
//                       in order, each one's children in order; 2: the first
//                       child covering d; 3: the range node itself
// Other levels give empty names and no volume.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/contents/contents.h"

namespace koten {

inline constexpr std::int32_t kRowsPerResultPage = 100;

// One row of the result list.
struct SearchNodeTag {
    std::u16string category;
    std::u16string book;
    std::u16string volume;
    std::int32_t docIndex = 0;
    std::int32_t page = 0;  // 0 when no volume covers the document
    std::int32_t hits = 0;
};

bool Covers(const ContentsNodeTag& node, std::uint32_t doc);

// Single lookups; each call prepares the range's lookup afresh, so for many
// documents CollectResults (which prepares it once) is the one to use.
std::u16string CategoryOf(const ContentsNodeTag* range);
std::u16string BookOf(std::uint32_t doc, const ContentsNodeTag* range);
const ContentsNodeTag* VolumeOf(std::uint32_t doc, const ContentsNodeTag* range);

// Builds the rows from the result documents and their hit counts (entry i
// of both belongs together; missing hit counts read as 0): documents the
// range node does not cover are left out and not counted. Rows are sorted
// by page, ascending as unsigned numbers, equal pages in result-set order.
// Empties docs and hits, replaces rows, returns the total of the rows'
// hits. A null range gives no rows. Lookups cost O(log n) per document
// for well-ordered contents (children in document order, not overlapping).
std::int64_t CollectResults(const ContentsNodeTag* range, std::vector<std::uint32_t>& docs,
                            std::vector<std::uint32_t>& hits, std::vector<SearchNodeTag>& rows);

// The same over the whole book: the rows of every part (each named as if
// that part were the range), sorted together. A null root gives no rows.
std::int64_t CollectResultsInBook(const ContentsNodeTag* root, std::vector<std::uint32_t>& docs,
                                  std::vector<std::uint32_t>& hits, std::vector<SearchNodeTag>& rows);

// Number of result-list pages for a number of rows (100 rows a page).
std::int32_t ResultPageCount(std::size_t rows);

// "全部で %d 頁で、%d 箇所でした。" (UTF-8).
std::string StatisticsLine(std::size_t rows, std::int64_t totalHits);

}  // namespace koten
