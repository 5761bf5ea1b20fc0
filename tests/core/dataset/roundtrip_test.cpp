// Data sets written by the writers read back exactly through the readers:
// every posting list of a random corpus is decoded and compared with the
// positions computed directly from the document texts.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "core/common/utf.h"
#include "core/contents/contents.h"
#include "core/search/index.h"
#include "support/dataset_builder.h"
#include "support/temp_dir.h"

namespace koten {
namespace {

using test::TinyDataSet;

// Gives the posting list of one slot as document number to positions. A decoding problem is
// recorded as a failure, but the list is still returned, so the caller's comparison also reports
// how far it got.
std::map<std::uint32_t, std::vector<std::uint32_t>> DecodeList(const CIndex& index, std::int32_t slot) {
    std::string problem;
    auto list = test::DecodePostingList(index, slot, &problem);
    EXPECT_EQ(problem, "");
    return list;
}

std::string RandomText(std::mt19937& rng, const std::vector<std::uint32_t>& alphabet, int length) {
    std::string s;
    // Both bounds are inclusive, hence the -1. The alphabet must not be empty, or the subtraction
    // would wrap around and the pick would run out of range.
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    for (int i = 0; i < length; ++i) AppendUtf8(s, alphabet[pick(rng)]);
    return s;
}

TEST(DataSetRoundTrip, RandomCorpusPostingsMatchTheTexts) {
    // Characters from every slot range, some without a slot, one above BMP.
    const std::vector<std::uint32_t> alphabet = {0x4E00, 0x4E01, 0x5929, 0x5730, 0xF900, 0x20000, 0x3042,
                                                 0xE000, 0x3001, u'a', 0x9EC3, 0x9EC4, 0x2F800};
    for (std::uint32_t seed : {0u, 7u}) {
        SCOPED_TRACE(seed);
        // Fixed seeds make a failing corpus come back on the next run.
        std::mt19937 rng(1234 + seed);
        TinyDataSet ds;
        ds.shuffleSeed = seed;
        // The second group names 0x4E00 twice and mixes in a character above the BMP, so repeated
        // members and four-byte characters are covered too.
        ds.groups = {{0x9EC3, 0x9EC4}, {0x4E00, 0x20000, 0x4E00}};
        std::uniform_int_distribution<int> len(1, 3000);
        for (int d = 0; d < 40; ++d) {
            test::TinyDocument doc;
            doc.name = test::PageName("v1", d + 1);
            doc.html = RandomText(rng, alphabet, len(rng));
            doc.indexed[1] = RandomText(rng, alphabet, 5);
            doc.indexed[2] = "";
            ds.docs.push_back(doc);
        }
        test::TempDir dir;
        std::string error;
        ASSERT_TRUE(test::WriteTinyDataSet(dir.path(), ds, &error)) << error;

        for (SearchTarget target : {SearchTarget::kWhole, SearchTarget::kNotes}) {
            // Entry 0 of doc.indexed stays unset, and for an unset kind the expected positions
            // come from the page's html. An entry set to an empty string is different: it means
            // that the document has no text in that index.
            const int kind = IndexKindOf(target);  // the text each index kind holds
            CIndex index;
            ASSERT_TRUE(index.Open(dir.path(), "Index", target));
            // Slot, then document, then positions: the inner map has the same type as the result
            // of DecodeList, so a whole list can be compared at once.
            std::map<std::int32_t, std::map<std::uint32_t, std::vector<std::uint32_t>>> expected;
            for (std::uint32_t d = 0; d < ds.docs.size(); ++d) {
                const auto& doc = ds.docs[d];
                const std::string& text = doc.indexed[static_cast<std::size_t>(kind)]
                                              ? *doc.indexed[static_cast<std::size_t>(kind)]
                                              : doc.html;
                std::vector<std::int32_t> slots;
                for (std::uint32_t cp : alphabet) slots.push_back(CIndex::CharToTermSlot(cp));
                // These two slots cover the variant groups set up above, which no single character
                // of the alphabet would lead to through CharToTermSlot.
                slots.push_back(kFirstVariantSlot);
                slots.push_back(kFirstVariantSlot + 1);
                for (std::int32_t slot : slots) {
                    // Characters without a slot give a negative number and cannot be looked up.
                    if (slot < 0) continue;
                    auto p = test::TermPositions(ds, text, slot);
                    // Documents without the term are left out, since an empty entry would make the
                    // map differ from the decoded list.
                    if (!p.empty()) expected[slot][d] = p;
                }
            }
            for (const auto& [slot, docs] : expected) {
                SCOPED_TRACE(slot);
                EXPECT_EQ(DecodeList(index, slot), docs);
            }
            // 0x5000 is in neither the alphabet nor a group, so its slot has no list, which the
            // index reports as a negative first block.
            EXPECT_LT(index.Files().FirstBlock(CIndex::CharToTermSlot(0x5000)), 0);
        }
        // The stored texts come back unchanged.
        CIndex index;
        ASSERT_TRUE(index.Open(dir.path(), "Index", SearchTarget::kMain));
        for (std::uint32_t d = 0; d < ds.docs.size(); ++d) {
            std::string text;
            // The stored text is the page's html even for documents whose indexed texts differ
            // from it.
            ASSERT_TRUE(index.ReadText(d, text));
            EXPECT_EQ(text, ds.docs[d].html);
        }
    }
}

}  // namespace
}  // namespace koten
