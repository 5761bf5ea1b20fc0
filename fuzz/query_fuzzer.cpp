// Query checking and evaluation on a small valid data set: a fuzzed query
// checked, searched with AND and OR, with and without variant folding, its
// rows collected under the whole book, and the result pages of the first and
// last documents found composed and taken apart into concordance hits. A valid data set must never be reported as
// damaged, and every document found must exist.
//
// Input: byte 0 chooses the search target; the rest is the query as
// UTF-16LE code units (so that lone surrogates and every control character
// reach the checker).
#include <cstdint>
#include <string>
#include <vector>

#include "core/contents/contents.h"
#include "core/contents/result_rows.h"
#include "core/contents/search_rows.h"
#include "core/search/index.h"
#include "core/search/kwic.h"
#include "core/search/query_check.h"
#include "core/search/search_target.h"
#include "fuzz_book.h"
#include "fuzz_support.h"

namespace {

struct Book {
    koten::CIndex index[3];
    koten::CContents contents;
};

Book& Open() {
    static Book* book = [] {
        auto* b = new Book;
        for (koten::SearchTarget t : {koten::SearchTarget::kWhole, koten::SearchTarget::kMain, koten::SearchTarget::kNotes})
            if (!b->index[koten::IndexKindOf(t)].Open(koten::fuzz::SmallBookDir(), "Index", t))
                koten::fuzz::Fail("the small data set does not open");
        if (!b->contents.Load(koten::fuzz::SmallBookDir() + "/vesk.dir", nullptr).opened)
            koten::fuzz::Fail("the small data set has no contents");
        return b;
    }();
    return *book;
}

}  // namespace

// Writes and opens the data set before the first input, so that no input's
// time includes it.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Open();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 4096) return 0;
    Book& book = Open();
    const auto searchTarget = static_cast<koten::SearchTarget>(size > 0 ? data[0] % 3 : 0);
    const int kind = koten::IndexKindOf(searchTarget);
    std::u16string query;
    for (std::size_t i = 1; i + 1 < size; i += 2) query.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));

    const koten::QueryCheck check = koten::CheckQuery(query);
    check.Message();
    koten::CIndex::CountKeywords(query);
    koten::CIndex& index = book.index[kind];
    const koten::ContentsNodeTag* range = koten::CContents::FindRangeNode(book.contents.Root(), book.contents.Item(1));
    for (int run = 0; run < 4; ++run) {
        const bool useOr = run & 1, fold = run & 2;
        std::u16string q = query;
        std::vector<std::uint32_t> docs, hits;
        std::vector<koten::SearchNodeTag> rows;
        koten::SearchRows(index, range, q, useOr, fold, docs, hits, rows);
        if (index.MetDamage()) koten::fuzz::Fail("a valid data set was reported damaged");
        const auto& found = index.GetResultDocs();
        if (!check.ok()) continue;  // refused queries leave the last result as it was
        for (std::uint32_t d : found)
            if (d >= koten::fuzz::SmallBookDocuments()) koten::fuzz::Fail("a document beyond the data set");
        if (rows.size() != found.size()) koten::fuzz::Fail("a document found has no row");
        if (found.empty()) continue;
        for (std::uint32_t d : {found.front(), found.back()}) {
            std::string page;
            const int marked = index.MakeResultPage(d, page, query, searchTarget, fold);
            // The concordance takes its hits from the same page: every anchor
            // in exactly one hit.
            std::int32_t anchors = -1;
            const auto inContext = koten::KeywordsInContext(index, d, query, searchTarget, fold, 8, &anchors);
            if (anchors != marked) koten::fuzz::Fail("the concordance composed a different page");
            std::vector<bool> seen(static_cast<std::size_t>(marked > 0 ? marked : 0), false);
            for (const koten::KwicHit& h : inContext)
                for (std::int32_t a = h.firstAnchor; a < h.firstAnchor + h.anchors; ++a) {
                    if (a < 0 || a >= marked || seen[static_cast<std::size_t>(a)])
                        koten::fuzz::Fail("a concordance hit names an anchor outside the page or twice");
                    seen[static_cast<std::size_t>(a)] = true;
                }
            for (bool s : seen)
                if (!s) koten::fuzz::Fail("an anchor of the page lies in no concordance hit");
        }
    }
    return 0;
}
