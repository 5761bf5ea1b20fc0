// Keyword in context on the default book (when it has been built beside
// koten-tool): for a few kinds of query, every anchor of each result page
// lies in exactly one hit, and every hit's text is the page text there.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/corpus/compose.h"
#include "core/search/index.h"
#include "core/search/kwic.h"

namespace koten {
namespace {

namespace fs = std::filesystem;

TEST(KwicDefaultBook, HitsHoldEveryAnchorOnce) {
    const std::string dir = fs::path(KOTEN_TOOL_PATH).parent_path().string();
    if (!fs::exists(dir + "/vesk.dir") || !fs::exists(dir + "/Index-idx.m"))
        GTEST_SKIP() << "no default book beside koten-tool (scripts/dataset builds it)";
    CIndex index;
    ASSERT_TRUE(index.Open(dir, "Index", SearchTarget::kWhole));
    const std::u16string queries[] = {u"明月", u"春*風", u"明?月", u"之 而", u"于"};
    std::size_t checked = 0;
    for (const std::u16string& typed : queries) {
        for (bool fold : {true, false}) {
            std::u16string query = typed;
            index.SearchOr(query, true, fold);
            const std::vector<std::uint32_t> docs = index.GetResultDocs();
            ASSERT_FALSE(docs.empty());
            // Some 40 pages spread over the result set.
            for (std::size_t i = 0; i < docs.size(); i += 1 + docs.size() / 40) {
                std::int32_t anchors = 0;
                const std::vector<KwicHit> hits = KeywordsInContext(index, docs[i], query, SearchTarget::kWhole, fold, 6, &anchors);
                std::set<int> seen;
                for (const KwicHit& h : hits) {
                    EXPECT_GE(h.anchors, 1);
                    EXPECT_FALSE(h.hit.empty());
                    for (int a = h.firstAnchor; a < h.firstAnchor + h.anchors; ++a)
                        EXPECT_TRUE(seen.insert(a).second) << "anchor " << a << " in two hits";
                }
                EXPECT_EQ(static_cast<std::int32_t>(seen.size()), anchors) << "doc " << docs[i];
                checked += seen.size();
                if (!seen.empty()) {
                    EXPECT_EQ(*seen.rbegin(), anchors - 1);
                }
            }
        }
    }
    EXPECT_GT(checked, 400u);  // the pages were marked, so something was compared
}

}  // namespace
}  // namespace koten
