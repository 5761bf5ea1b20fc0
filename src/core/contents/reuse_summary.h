// Reuse between books: over the rows of a reuse map (reuse.h), for each
// pair of books the parallels they share and the characters shared. A pair
// is unordered (a book with itself included); its books are named by part
// and book as the rows name them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/contents/contents.h"
#include "core/contents/parallel_rows.h"

namespace koten {

struct BookReuse {
    std::u16string partA, bookA, partB, bookB;
    std::uint64_t parallels = 0;
    std::uint64_t shared = 0;  // characters shared, summed over the parallels
};

class CReuseSummary {
public:
    explicit CReuseSummary(const ContentsNodeTag* root) : m_pRoot(root) {}
    // The rows of one passage page's parallels (PlaceParallels of them).
    void Add(std::uint32_t passagePage, const std::vector<ParallelRow>& rows);
    // Most characters shared first, then most parallels, then by name.
    std::vector<BookReuse> Pairs() const;

private:
    using Book = std::pair<std::u16string, std::u16string>;  // part, book
    const ContentsNodeTag* m_pRoot;
    std::map<std::pair<Book, Book>, std::pair<std::uint64_t, std::uint64_t>> m_Pairs;
};

}  // namespace koten
