/*
 * Checks an index writer that spills postings to run files under a memory budget against one that
 * keeps everything in memory. The same entries go into both through AddDocument, with document
 * numbers ascending within each slot, and Write then produces an -idx.h and an -idx.m file that
 * must match byte for byte. The in-memory writer serves as the reference, so the layout itself is
 * not spelled out here. Further tests cover the file names of the index kinds, entries that must
 * be refused without a trace, and a temporary folder that cannot be written.
 */
#include "core/dataset/spill_index_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "core/dataset/index_writer.h"
#include "support/temp_dir.h"

namespace koten {
namespace {

// The arguments of one AddDocument call, kept so that both writers can be given exactly the same
// sequence.
struct Entry {
    std::int32_t slot;
    std::uint32_t doc;
    std::vector<std::uint32_t> positions;
};

// Entries in the order a book produces them: document by document, each
// document touching a random handful of slots (a few very frequent ones, so
// that some lists span many blocks).
std::vector<Entry> RandomBook(std::uint32_t seed, std::uint32_t docs) {
    std::mt19937 rng(seed);
    std::vector<Entry> out;
    std::uniform_int_distribution<std::int32_t> anySlot(0, 99999);
    std::uniform_int_distribution<std::int32_t> hotSlot(0, 7);
    // Steps of 1 to 3 leave gaps between document numbers while keeping them ascending, as
    // AddDocument demands.
    for (std::uint32_t doc = 0; doc < docs; doc += 1 + rng() % 3) {
        std::vector<std::int32_t> slots;
        for (int k = 0; k < 12; ++k) slots.push_back(k < 6 ? hotSlot(rng) : anySlot(rng));
        // Sorting and removing repeats is needed because the hot slots are drawn from only eight
        // values. A slot drawn twice would add the same document twice to one list, and the writer
        // refuses that.
        std::sort(slots.begin(), slots.end());
        slots.erase(std::unique(slots.begin(), slots.end()), slots.end());
        for (std::int32_t slot : slots) {
            Entry e{slot, doc, {}};
            std::uint32_t pos = rng() % 400;
            const int n = 1 + static_cast<int>(rng() % 40);
            for (int i = 0; i < n; ++i) {
                e.positions.push_back(pos);
                // Usually the step is 1 to 200, and about once in fifty it is 20001, which mixes
                // short and long packed deltas. At most 39 steps follow a start below 400, so
                // positions stay under 780439, far below the limit of 4194304.
                pos += 1 + (rng() % 50 == 0 ? 20000 : rng() % 200);
            }
            out.push_back(std::move(e));
        }
    }
    return out;
}

TEST(SpillIndexWriter, ByteIdenticalToInMemoryWriterWhateverTheBudget) {
    const auto book = RandomBook(7, 1500);
    test::TempDir dir;
    CIndexWriter reference;
    std::string error;
    for (const auto& e : book) ASSERT_TRUE(reference.AddDocument(e.slot, e.doc, e.positions, &error)) << error;
    ASSERT_TRUE(reference.Write(dir.path(), "Ref", 0, &error)) << error;

    // A tiny budget forces many runs; a huge one keeps everything in memory.
    for (std::size_t budget : {std::size_t{4096}, std::size_t{50000}, std::size_t{1} << 30}) {
        SCOPED_TRACE(budget);
        {
            // The writer lives in its own block, so it is already destroyed when the folder is
            // searched for leftover run files below.
            CSpillIndexWriter spill(dir.path(), "run", budget);
            for (const auto& e : book) ASSERT_TRUE(spill.AddDocument(e.slot, e.doc, e.positions, &error)) << error;
            // Makes sure that the small budget really led to spilling; otherwise the comparison
            // would say nothing about joining runs.
            if (budget == 4096) {
                EXPECT_GT(spill.RunCount(), 10u);
            }
            if (budget == (std::size_t{1} << 30)) {
                EXPECT_EQ(spill.RunCount(), 0u);
            }
            ASSERT_TRUE(spill.Write(dir.path(), "Spill", 0, &error)) << error;
        }
        EXPECT_EQ(dir.Read("Spill-idx.h"), dir.Read("Ref-idx.h"));
        EXPECT_EQ(dir.Read("Spill-idx.m"), dir.Read("Ref-idx.m"));
        // Run files are gone once the index is written.
        for (const auto& f : std::filesystem::directory_iterator(dir.path()))
            EXPECT_NE(f.path().extension(), ".run") << f.path();
    }
}

// The per-slot tables reach only the highest slot added and the header's
// tail is written as fill: the bytes are still the whole format's, however
// few or high the slots a book uses (none, the first, the last, both ends).
TEST(SpillIndexWriter, ByteIdenticalWhicheverSlotsAreUsed) {
    const std::vector<std::int32_t> slotSets[] = {{}, {0}, {3, 17}, {99999}, {0, 99999}, {4095, 40000}};
    for (const auto& slots : slotSets) {
        SCOPED_TRACE(::testing::PrintToString(slots));
        test::TempDir dir;
        std::string error;
        CIndexWriter reference;
        CSpillIndexWriter spill(dir.path(), "run", 4096);
        // Slot i skips each document where doc + i is a multiple of 3, so two slots get different
        // lists: document 0 goes only to the second, 1 to both, 2 only to the first. With the
        // empty set nothing is added, and Write must still succeed.
        for (std::uint32_t doc = 0; doc < 300; ++doc)
            for (std::size_t i = 0; i < slots.size(); ++i) {
                if ((doc + i) % 3 == 0) continue;
                // doc % 7 is at most 6 and the second position at least 40, so the pair is
                // ascending for every document.
                const std::vector<std::uint32_t> positions{doc % 7, 40 + doc};
                ASSERT_TRUE(reference.AddDocument(slots[i], doc, positions, &error)) << error;
                ASSERT_TRUE(spill.AddDocument(slots[i], doc, positions, &error)) << error;
            }
        ASSERT_TRUE(reference.Write(dir.path(), "Ref", 0, &error)) << error;
        ASSERT_TRUE(spill.Write(dir.path(), "Spill", 0, &error)) << error;
        EXPECT_EQ(dir.Read("Spill-idx.h"), dir.Read("Ref-idx.h"));
        EXPECT_EQ(dir.Read("Spill-idx.m"), dir.Read("Ref-idx.m"));
    }
}

TEST(SpillIndexWriter, NamesTheIndexKindLikeTheReader) {
    test::TempDir dir;
    std::string error;
    for (int kind : {0, 1, 2}) {
        // All three kinds share the folder and the base name "Index", and only the suffix keeps
        // their files apart. Finding six files afterwards shows that no kind overwrote another.
        CSpillIndexWriter spill(dir.path(), "k" + std::to_string(kind));
        ASSERT_TRUE(spill.AddDocument(5, 0, {1}, &error));
        ASSERT_TRUE(spill.Write(dir.path(), "Index", kind, &error)) << error;
    }
    for (const char* name : {"Index-idx.h", "Index-idx.m", "Index_desc-idx.h", "Index_desc-idx.m",
                             "Index_content-idx.h", "Index_content-idx.m"})
        EXPECT_TRUE(std::filesystem::exists(dir.File(name))) << name;
}

TEST(SpillIndexWriter, RefusesWhatTheFormatCannotHoldAndStaysUsable) {
    test::TempDir dir;
    std::string error;
    CSpillIndexWriter spill(dir.path(), "run", 4096);
    // This entry sets the state the cases are measured against: document 5 is the last one in slot
    // 10, so 5 again is not ascending and 5 + 4194304 is a gap one too large.
    ASSERT_TRUE(spill.AddDocument(10, 5, {0, 3}, &error));
    struct Case {
        const char* what;
        std::int32_t slot;
        std::uint32_t doc;
        std::vector<std::uint32_t> positions;
    };
    std::vector<std::uint32_t> huge;  // 20000 three-byte deltas: 60000 bytes is fine, 22000 are not
    // Each step of 20000 fits a packed number, so it is the total that is too large: 21999 steps
    // of three bytes make 65997, above 65535.
    for (std::uint32_t i = 0; i < 22000; ++i) huge.push_back(i * 20000);
    const Case cases[] = {
        {"slot below range", -1, 6, {1}},
        {"slot beyond range", 100000, 6, {1}},
        {"no positions", 10, 6, {}},
        {"document not ascending", 10, 5, {1}},
        {"positions not ascending", 10, 6, {4, 4}},
        {"position beyond a packed number", 10, 6, {4194304}},
        {"document gap beyond a packed number", 10, 5 + 4194304, {1}},
        {"position data beyond 65535 bytes", 10, 6, huge},
    };
    for (const auto& c : cases) {
        // Cleared each time so that a message left by the previous case cannot pass for this
        // one's.
        error.clear();
        EXPECT_FALSE(spill.AddDocument(c.slot, c.doc, c.positions, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    // Nothing of the refused entries was kept: the list decodes as before plus
    // one good entry.
    ASSERT_TRUE(spill.AddDocument(10, 6, {2}, &error)) << error;
    ASSERT_TRUE(spill.Write(dir.path(), "Index", 0, &error)) << error;

    // The reference sees only the two accepted entries, so equal files prove that the refused ones
    // left no bytes behind. Document 6 being accepted after several refusals with the same number
    // shows that they did not move the last document forward either.
    CIndexWriter reference;
    ASSERT_TRUE(reference.AddDocument(10, 5, {0, 3}, &error));
    ASSERT_TRUE(reference.AddDocument(10, 6, {2}, &error));
    ASSERT_TRUE(reference.Write(dir.path(), "Ref", 0, &error));
    EXPECT_EQ(dir.Read("Index-idx.m"), dir.Read("Ref-idx.m"));
    EXPECT_EQ(dir.Read("Index-idx.h"), dir.Read("Ref-idx.h"));
}

TEST(SpillIndexWriter, ReportsAnUnwritableTemporaryFolder) {
    test::TempDir dir;
    std::string error;
    // The folder "missing" is never created. The constructor reports nothing, so the failure has
    // to come out of AddDocument once the budget forces a first spill.
    CSpillIndexWriter spill(dir.File("missing"), "run", 4096);
    bool ok = true;
    // Ten thousand entries are far more than 4096 bytes can hold. The loop stops at the first
    // failure, which keeps that message in error for the check below.
    for (std::uint32_t doc = 0; ok && doc < 10000; ++doc) ok = spill.AddDocument(1, doc, {1, 2, 3}, &error);
    EXPECT_FALSE(ok);
    EXPECT_NE(error.find("spill file"), std::string::npos) << error;
}

}  // namespace
}  // namespace koten
