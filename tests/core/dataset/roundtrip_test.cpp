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

// Decodes a whole posting list: document -> positions. Position data is
// read number by number and must end exactly where Skip(length) lands.
std::map<std::uint32_t, std::vector<std::uint32_t>> DecodeList(const CIndex& index, std::int32_t slot) {
    std::map<std::uint32_t, std::vector<std::uint32_t>> out;
    if (index.FirstBlock(slot) < 0) return out;
    PostingCursor c = index.StartCursor(slot);
    std::uint32_t doc = 0;
    for (bool first = true;; first = false) {
        std::uint32_t delta = 0;
        std::uint8_t lo = 0, hi = 0;
        if (!index.ReadPacked(c, delta) || !index.ReadByte(c, lo) || !index.ReadByte(c, hi)) {
            ADD_FAILURE() << "list of slot " << slot << " ends early";
            return out;
        }
        doc = first ? delta : doc + delta;
        const std::uint32_t length = lo | (hi << 8u);
        PostingCursor data = c;
        std::uint32_t consumed = 0, position = 0;
        auto& positions = out[doc];
        while (consumed < length) {
            PostingCursor peek = data;
            std::uint8_t b0 = 0;
            std::uint32_t d = 0;
            if (!index.ReadByte(peek, b0) || !index.ReadPacked(data, d)) {
                ADD_FAILURE() << "position data ends early";
                return out;
            }
            consumed += b0 < 0x80 ? 1 : b0 < 0xC0 ? 2 : 3;
            position += d;
            positions.push_back(position);
        }
        EXPECT_EQ(consumed, length);
        EXPECT_TRUE(index.Skip(c, length));
        // Skip may stop at offset 4096 where reading has moved to the next block.
        std::uint8_t a = 0, b = 0;
        PostingCursor c2 = c, d2 = data;
        if (doc == index.LastDoc(slot)) break;
        EXPECT_TRUE(index.ReadByte(c2, a) && index.ReadByte(d2, b));
        EXPECT_EQ(c2.block, d2.block);
        EXPECT_EQ(c2.offset, d2.offset);
        if (::testing::Test::HasFailure()) break;
    }
    return out;
}

std::string RandomText(std::mt19937& rng, const std::vector<std::uint32_t>& alphabet, int length) {
    std::string s;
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
        std::mt19937 rng(1234 + seed);
        TinyDataSet ds;
        ds.shuffleSeed = seed;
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

        for (int kind : {0, 1}) {
            CIndex index;
            ASSERT_TRUE(index.Open(dir.path(), "Index", kind));
            std::map<std::int32_t, std::map<std::uint32_t, std::vector<std::uint32_t>>> expected;
            for (std::uint32_t d = 0; d < ds.docs.size(); ++d) {
                const auto& doc = ds.docs[d];
                const std::string& text = doc.indexed[static_cast<std::size_t>(kind)]
                                              ? *doc.indexed[static_cast<std::size_t>(kind)]
                                              : doc.html;
                std::vector<std::int32_t> slots;
                for (std::uint32_t cp : alphabet) slots.push_back(CIndex::CharToTermSlot(cp));
                slots.push_back(kFirstVariantSlot);
                slots.push_back(kFirstVariantSlot + 1);
                for (std::int32_t slot : slots) {
                    if (slot < 0) continue;
                    auto p = test::TermPositions(ds, text, slot);
                    if (!p.empty()) expected[slot][d] = p;
                }
            }
            for (const auto& [slot, docs] : expected) {
                SCOPED_TRACE(slot);
                EXPECT_EQ(DecodeList(index, slot), docs);
            }
            EXPECT_LT(index.FirstBlock(CIndex::CharToTermSlot(0x5000)), 0);
        }
        // The stored texts come back unchanged.
        CIndex index;
        ASSERT_TRUE(index.Open(dir.path(), "Index", 2));
        for (std::uint32_t d = 0; d < ds.docs.size(); ++d) {
            std::string text;
            ASSERT_TRUE(index.ReadText(d, text));
            EXPECT_EQ(text, ds.docs[d].html);
        }
    }
}

}  // namespace
}  // namespace koten
