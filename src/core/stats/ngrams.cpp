/*
 * Sorts pointers to the table's entries and builds rows only for those kept, so the dispersion is
 * worked out for no others.
 */
#include "core/stats/ngrams.h"

#include <algorithm>

#include "core/stats/ngram_table.h"

namespace koten {

std::vector<NgramRow> TopNgrams(const CNgramTable& table, std::size_t top) {
    std::vector<const CNgramTable::Entry*> entries;
    entries.reserve(table.Distinct());
    table.ForEach([&](const CNgramTable::Entry& e) { entries.push_back(&e); });
    const auto n = static_cast<std::size_t>(table.N());
    const auto before = [n](const CNgramTable::Entry* x, const CNgramTable::Entry* y) {
        if (x->count != y->count) return x->count > y->count;
        return CharsOf(x->key, n) < CharsOf(y->key, n);
    };
    // The cap keeps the sort's middle iterator inside the vector: with 3 entries, top 10 gives
    // keep 3, and top 0 also gives 3.
    const std::size_t keep = top == 0 ? entries.size() : std::min(top, entries.size());
    std::partial_sort(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(keep), entries.end(), before);
    std::vector<NgramRow> rows;
    rows.reserve(keep);
    for (std::size_t i = 0; i < keep; ++i)
        rows.push_back({CharsOf(entries[i]->key, n), entries[i]->count, entries[i]->pages, table.Dispersion(*entries[i])});
    return rows;
}

}  // namespace koten
