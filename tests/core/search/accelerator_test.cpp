// The accelerator beside the index: searches give the same documents, hit
// counts and sums with it as with the index alone (the index alone is held
// to a brute-force reference in query_reference_test.cpp), over random
// corpora with every target, folded and not, "?", "*", characters outside
// the BMP and phrases that run from the main text into the annotations; a
// stale or damaged accelerator is named once and ignored, and the results
// stay complete.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>

#include "core/common/utf.h"
#include "core/dataset/accelerator_writer.h"
#include "core/search/accelerator.h"
#include "core/search/accelerator_format.h"
#include "core/search/index.h"
#include "support/dataset_builder.h"
#include "support/recording_sink.h"
#include "support/temp_dir.h"

namespace koten {
namespace {

SearchTarget TargetOfKind(int kind) {
    return kind == 1 ? SearchTarget::kNotes : kind == 2 ? SearchTarget::kMain : SearchTarget::kWhole;
}

// Few distinct characters so that phrases recur: common ones, two outside
// the BMP, variant members, and characters without a slot.
const std::vector<std::uint32_t> kChars = {0x4E00, 0x4EBA, 0x5927, 0x5929, 0x4EBB, 0x5172,
                                           0x20000, 0x201A2, 0x30A2, 0xF900};
const std::vector<std::uint32_t> kSlotless = {0x3001, 0x3002, 'x'};

std::uint32_t PickChar(std::mt19937& rng) {
    if (rng() % 8 == 0) return kSlotless[rng() % kSlotless.size()];
    return kChars[rng() % (rng() % 2 ? 4 : kChars.size())];
}

std::string RandomText(std::mt19937& rng, std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) AppendUtf8(s, PickChar(rng));
    return s;
}

test::TinyDataSet RandomDataSet(std::mt19937& rng) {
    test::TinyDataSet ds;
    ds.countAllCharacters = rng() % 3 == 0;
    ds.shuffleSeed = rng() % 2 ? 1 + rng() % 100 : 0;
    // 人 in two groups: folding takes the first.
    ds.groups = {{0x5929, 0x5172}, {0x4EBA, 0x4EBB, 0x201A2}, {0x4EBA, 0x5927}, {0x3001, 0x4E00}};
    // Now and then enough pages for lists longer than a skip run.
    const int docs = rng() % 4 == 0 ? 150 + static_cast<int>(rng() % 250) : 5 + static_cast<int>(rng() % 25);
    for (int d = 0; d < docs; ++d) {
        const std::string main = RandomText(rng, rng() % 60);
        const std::string notes = RandomText(rng, rng() % 25);
        test::TinyDocument doc;
        doc.name = test::PageName("v", d + 1);
        doc.html = main + notes;
        // The whole text runs from the main text into the notes.
        doc.indexed = {main + notes, notes, main};
        ds.docs.push_back(doc);
    }
    return ds;
}

std::u16string RandomQuery(std::mt19937& rng) {
    std::u16string q;
    const int keywords = 1 + static_cast<int>(rng() % 3);
    for (int k = 0; k < keywords; ++k) {
        if (k) q += u' ';
        const int n = 1 + static_cast<int>(rng() % 6);
        for (int i = 0; i < n; ++i) {
            const int r = static_cast<int>(rng() % 100);
            std::uint32_t cp;
            if (r < 6) cp = '*';
            else if (r < 10) cp = '?';
            else if (r < 12) cp = 0xFF1F;
            else {
                do cp = PickChar(rng);
                while (cp < 0x100);
            }
            AppendUtf16(q, cp);
        }
    }
    return q;
}

struct Outcome {
    int sum = 0;
    std::vector<std::uint32_t> docs, hits;
    bool operator==(const Outcome& o) const { return sum == o.sum && docs == o.docs && hits == o.hits; }
};

Outcome Search(CIndex& index, const std::u16string& query, bool useOr, bool countHits, bool fold) {
    Outcome o;
    o.sum = useOr ? index.SearchOr(query, countHits, fold) : index.SearchAnd(query, countHits, fold);
    o.docs = index.GetResultDocs();
    o.hits = index.GetResultHits();
    return o;
}

TEST(Accelerator, RandomQueriesGiveTheIndexResults) {
    int phrases = 0, found = 0;
    for (std::uint32_t seed = 1; seed <= 16; ++seed) {
        std::mt19937 rng(seed * 4099);
        test::TempDir dir;
        const test::TinyDataSet ds = RandomDataSet(rng);
        std::string error;
        ASSERT_TRUE(test::WriteTinyDataSet(dir.path(), ds, &error)) << error;
        AcceleratorWriteOptions options;
        // Small budgets cut the documents into many segments.
        options.occurrenceBudget = seed % 3 == 0 ? 1u << 20 : 1 + rng() % 80;
        ASSERT_TRUE(WriteDataSetAccelerators(dir.path(), "Index", options, &error)) << error;
        for (int kind = 0; kind < 3; ++kind) {
            CIndex fast, plain;
            plain.SetAcceleratorAllowed(false);
            ASSERT_TRUE(fast.Open(dir.path(), "Index", TargetOfKind(kind)));
            ASSERT_TRUE(plain.Open(dir.path(), "Index", TargetOfKind(kind)));
            ASSERT_TRUE(fast.AcceleratorInUse());
            ASSERT_FALSE(plain.AcceleratorInUse());
            for (int qn = 0; qn < 80; ++qn) {
                const std::u16string query = RandomQuery(rng);
                for (int variant = 0; variant < 8; ++variant) {
                    const bool useOr = variant & 1, fold = variant & 2, count = variant & 4;
                    SCOPED_TRACE("seed " + std::to_string(seed) + " kind " + std::to_string(kind) + " 「" +
                                 Utf16ToUtf8(query) + "」" + (useOr ? " OR" : " AND") + (fold ? " folded" : "") +
                                 (count ? " counted" : ""));
                    const Outcome want = Search(plain, query, useOr, count, fold);
                    ASSERT_EQ(Search(fast, query, useOr, count, fold), want);
                    ASSERT_FALSE(fast.AcceleratorTrouble());
                    phrases += query.find_first_of(u"*?\uFF1F") == std::u16string::npos;
                    found += !want.docs.empty();
                }
            }
        }
    }
    // The generator must make phrases that are found, or nothing is compared.
    EXPECT_GT(phrases, 1000);
    EXPECT_GT(found, 2000);
}

// The answer of the accelerator itself, against the index walk, for every
// character, two- and three-character phrase over the alphabet: the search
// above could hide a wrong list behind a keyword the index answers.
TEST(Accelerator, EveryShortPhraseMatchesTheIndexWalk) {
    std::mt19937 rng(77);
    test::TempDir dir;
    const test::TinyDataSet ds = RandomDataSet(rng);
    std::string error;
    ASSERT_TRUE(test::WriteTinyDataSet(dir.path(), ds, &error)) << error;
    AcceleratorWriteOptions options;
    options.occurrenceBudget = 40;
    CIndexFiles files;
    ASSERT_TRUE(files.Open(IndexStem(dir.path(), "Index", 0)));
    AcceleratorWriteStats stats;
    ASSERT_TRUE(WriteAccelerator(files, CAccelerator::PathFor(IndexStem(dir.path(), "Index", 0)), options, &error,
                                 &stats))
        << error;
    EXPECT_GT(stats.segments, 3u);  // the lists of one key lie in several segments
    EXPECT_GT(stats.bigrams, 0u);
    CAccelerator accel;
    ASSERT_EQ(accel.Open(CAccelerator::PathFor(IndexStem(dir.path(), "Index", 0)), files),
              CAccelerator::OpenResult::kOpen);
    CVariantTable variants;
    variants.LoadFromBytes("5929,5172\n4EBA,4EBB,201A2\n4EBA,5927\n3001,4E00\n");
    int nonEmpty = 0;
    for (std::uint32_t a : kChars)
        for (std::uint32_t b : std::vector<std::uint32_t>{0, 0x4E00, 0x4EBA, 0x5927, 0x5929, 0x4EBB, 0x5172, 0x20000,
                                                          0x201A2, 0x30A2, 0xF900})
            for (std::uint32_t c : {0u, 0x4E00u, 0x20000u})
                for (bool fold : {false, true})
                    for (bool count : {false, true}) {
                        if (!b && c) continue;
                        std::u16string kw;
                        AppendUtf16(kw, a);
                        if (b) AppendUtf16(kw, b);
                        if (c) AppendUtf16(kw, c);
                        KeywordMatch want, got;
                        MatchKeyword(files, variants, kw, count, fold, want);
                        MatchKeyword(files, variants, kw, count, fold, got, &accel);
                        ASSERT_EQ(got.status, want.status) << Utf16ToUtf8(kw);
                        ASSERT_EQ(got.docs, want.docs) << Utf16ToUtf8(kw);
                        ASSERT_EQ(got.hits, want.hits) << Utf16ToUtf8(kw);
                        nonEmpty += !want.docs.empty();
                    }
    EXPECT_FALSE(accel.Damaged());
    EXPECT_GT(nonEmpty, 300);
}

// Which keywords the accelerator answers (the search keeps no helper
// thread for them): one phrase of consecutive characters, and only that.
TEST(Accelerator, AnswersKeywordsOfOnePhraseOfConsecutiveCharacters) {
    struct Case {
        const char16_t* keyword;
        bool answered;
    };
    const Case cases[] = {
        {u"不可", true},   {u"不", true},      {u"?不可", true},  {u"不可*", true},  {u"*不可?", true},
        {u"不、可", true}, {u"𠀀乙", true},    {u"不?可", false}, {u"不＿可", true}, {u"不*可", false},
        {u"*", false},     {u"?", false},      {u"、", false},    {u"不？可", false},
    };
    for (const Case& c : cases) EXPECT_EQ(AcceleratorAnswers(c.keyword), c.answered) << Utf16ToUtf8(c.keyword);
}

// --- stale and damaged files ------------------------------------------------

std::string ReadAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::uint64_t Le64At(const std::string& s, std::size_t at) {
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[at + static_cast<std::size_t>(i)]);
    return v;
}

void PutLe64At(std::string& s, std::size_t at, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) s[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

std::size_t VarintLength(const std::string& s, std::size_t at) {
    std::size_t n = 1;
    while (static_cast<unsigned char>(s[at + n - 1]) >= 0x80) ++n;
    return n;
}

// A small fixed data set whose first segment's first list is the bigram
// 一天 (slots below every other pair of its text).
test::TinyDataSet FixedDataSet() {
    test::TinyDataSet ds;
    const char* texts[] = {"一天地玄黃一天", "天地玄黃宇宙洪荒一天一天", "地玄黃宇宙", "一天地宇宙洪荒"};
    for (int d = 0; d < 4; ++d) ds.docs.push_back({test::PageName("v", d + 1), texts[d], {}});
    return ds;
}

struct Damage {
    const char* name;
    std::function<void(std::string&)> apply;
    bool refusedAtOpen;  // else met by a search
};

// The first list of the first segment: where it starts in the file.
std::size_t FirstList(const std::string& f) {
    const std::size_t seg = accel_format::kHeaderSize;
    const std::uint64_t dir = Le64At(f, seg + 8), lists = Le64At(f, seg + 24);
    return static_cast<std::size_t>(lists + Le64At(f, static_cast<std::size_t>(dir) + 8));
}

// Field n of the first list's first entry (0 document delta, 1 count, 2
// bytes of position data), past the key and the (empty) skip area.
std::size_t EntryField(const std::string& f, int n) {
    std::size_t at = FirstList(f);
    for (int i = 0; i < 3 + n; ++i) at += VarintLength(f, at);
    return at;
}

const std::vector<Damage>& Damages() {
    static const std::vector<Damage> table = {
        {"cut short by one byte", [](std::string& f) { f.pop_back(); }, true},
        {"header only", [](std::string& f) { f.resize(accel_format::kHeaderSize); }, true},
        {"not an accelerator", [](std::string& f) { f[0] = 'X'; }, true},
        {"another version", [](std::string& f) { f[8] = 9; }, true},
        {"segment count beyond the file", [](std::string& f) { f[12] = 0x7F; f[13] = 0x7F; }, true},
        {"segment ends before it starts",
         [](std::string& f) { f[accel_format::kHeaderSize + 4] = 0; f[accel_format::kHeaderSize + 5] = 0; }, true},
        {"directory beyond the file",
         [](std::string& f) { PutLe64At(f, accel_format::kHeaderSize + 8, f.size()); }, true},
        {"list area beyond the file",
         [](std::string& f) { PutLe64At(f, accel_format::kHeaderSize + 32, f.size()); }, true},
        {"list offset beyond its area",
         [](std::string& f) {
             const std::size_t dir = static_cast<std::size_t>(Le64At(f, accel_format::kHeaderSize + 8));
             PutLe64At(f, dir + 8, 1u << 30);
         },
         false},
        {"list key that does not repeat the directory's",
         [](std::string& f) { f[FirstList(f)] = 0x01; }, false},
        {"skip area longer than the list",
         [](std::string& f) {
             std::size_t at = FirstList(f);
             at += VarintLength(f, at);
             at += VarintLength(f, at);
             f[at] = 0x7F;
         },
         false},
        {"document beyond its segment", [](std::string& f) { f[EntryField(f, 0)] = 0x7F; }, false},
        {"position count zero", [](std::string& f) { f[EntryField(f, 1)] = 0; }, false},
        {"position data longer than the list", [](std::string& f) { f[EntryField(f, 2)] = 0x7F; }, false},
        {"single character's count zero",
         [](std::string& f) {
             // The second list: 一 alone (its key sorts after 一天).
             const std::size_t seg = accel_format::kHeaderSize;
             const std::size_t dir = static_cast<std::size_t>(Le64At(f, seg + 8));
             std::size_t at = static_cast<std::size_t>(Le64At(f, seg + 24) + Le64At(f, dir + 16 + 8));
             EXPECT_EQ(Le64At(f, dir + 16), accel_format::BigramKey(0x1A00, accel_format::kSingle));
             for (int i = 0; i < 3; ++i) at += VarintLength(f, at);
             f[at] = 0;
         },
         false},
        {"position count above the data", [](std::string& f) { f[EntryField(f, 1)] = 0x7F; }, false},
    };
    return table;
}

TEST(Accelerator, DamagedFilesAreNamedAndTheIndexAnswersAlone) {
    const std::vector<std::u16string> queries = {u"一天", u"一天地", u"天地玄黃", u"一天 宇宙", u"地玄黃宇宙洪荒", u"一"};
    for (const Damage& damage : Damages()) {
        SCOPED_TRACE(damage.name);
        test::TempDir dir;
        std::string error;
        ASSERT_TRUE(test::WriteTinyDataSet(dir.path(), FixedDataSet(), &error)) << error;
        ASSERT_TRUE(WriteDataSetAccelerators(dir.path(), "Index", {}, &error)) << error;
        const std::string path = CAccelerator::PathFor(IndexStem(dir.path(), "Index", 0));
        std::string bytes = ReadAll(path);
        damage.apply(bytes);
        WriteAll(path, bytes);

        CIndex plain, fast;
        test::RecordingSink sink;
        fast.SetMessageSink(&sink);
        plain.SetAcceleratorAllowed(false);
        ASSERT_TRUE(plain.Open(dir.path(), "Index", SearchTarget::kWhole));
        ASSERT_TRUE(fast.Open(dir.path(), "Index", SearchTarget::kWhole));
        EXPECT_EQ(fast.AcceleratorInUse(), !damage.refusedAtOpen);
        for (const std::u16string& q : queries)
            for (bool count : {true, false})
                ASSERT_EQ(Search(fast, q, false, count, true), Search(plain, q, false, count, true)) << Utf16ToUtf8(q);
        EXPECT_TRUE(fast.AcceleratorTrouble());
        EXPECT_FALSE(fast.AcceleratorInUse());
        // Named once, the file in the message; the data set is not blamed.
        ASSERT_EQ(sink.messages.size(), 1u);
        EXPECT_NE(sink.messages[0].find(path), std::string::npos) << sink.messages[0];
        EXPECT_FALSE(fast.MetDamage());
        // Opened again in the same process: not named again.
        CIndex again;
        again.SetMessageSink(&sink);
        ASSERT_TRUE(again.Open(dir.path(), "Index", SearchTarget::kWhole));
        Search(again, u"一天地", false, true, true);
        EXPECT_EQ(sink.messages.size(), 1u);
    }
}

TEST(Accelerator, FileLeftBesideARebuiltDataSetIsStale) {
    test::TempDir dir;
    std::string error;
    test::TinyDataSet ds = FixedDataSet();
    ASSERT_TRUE(test::WriteTinyDataSet(dir.path(), ds, &error)) << error;
    ASSERT_TRUE(WriteDataSetAccelerators(dir.path(), "Index", {}, &error)) << error;
    const std::string path = CAccelerator::PathFor(IndexStem(dir.path(), "Index", 2));
    const std::string before = ReadAll(path);
    // The data set is rebuilt with one page changed; the accelerator stays.
    // The index header comes out the same (the lists keep their blocks and
    // last documents): the posting file's time tells the rebuild, set here
    // a second on from the first build's.
    const std::string stem = IndexStem(dir.path(), "Index", 2);
    const std::string header = ReadAll(stem + "-idx.h");
    const std::uint64_t built = CAccelerator::PostingStamp(stem + "-idx.m");
    ds.docs[2].html = "地玄黃一天宇宙";
    ASSERT_TRUE(test::WriteTinyDataSet(dir.path(), ds, &error)) << error;
    ASSERT_EQ(ReadAll(path), before);
    EXPECT_EQ(ReadAll(stem + "-idx.h"), header);
    const std::uint64_t later = built + 1000000000ull;
    const timespec times[2] = {{static_cast<time_t>(later / 1000000000ull), static_cast<long>(later % 1000000000ull)},
                               {static_cast<time_t>(later / 1000000000ull), static_cast<long>(later % 1000000000ull)}};
    ASSERT_EQ(utimensat(AT_FDCWD, (stem + "-idx.m").c_str(), times, 0), 0);
    CIndex fast, plain;
    test::RecordingSink sink;
    fast.SetMessageSink(&sink);
    plain.SetAcceleratorAllowed(false);
    ASSERT_TRUE(fast.Open(dir.path(), "Index", SearchTarget::kMain));
    ASSERT_TRUE(plain.Open(dir.path(), "Index", SearchTarget::kMain));
    EXPECT_FALSE(fast.AcceleratorInUse());
    EXPECT_TRUE(fast.AcceleratorTrouble());
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_NE(sink.messages[0].find(path), std::string::npos);
    const Outcome want = Search(plain, u"一天", false, true, false);
    // The rebuilt page holds the phrase: an old list would miss it.
    EXPECT_EQ(want.docs, (std::vector<std::uint32_t>{0, 1, 2, 3}));  // the changed page counts
    EXPECT_EQ(Search(fast, u"一天", false, true, false), want);
    // Made again, it is used.
    ASSERT_TRUE(WriteDataSetAccelerators(dir.path(), "Index", {}, &error)) << error;
    CIndex renewed;
    ASSERT_TRUE(renewed.Open(dir.path(), "Index", SearchTarget::kMain));
    EXPECT_TRUE(renewed.AcceleratorInUse());
    EXPECT_EQ(Search(renewed, u"一天", false, true, false), want);
}

TEST(Accelerator, TurnedOffByTheEnvironment) {
    test::TempDir dir;
    std::string error;
    ASSERT_TRUE(test::WriteTinyDataSet(dir.path(), FixedDataSet(), &error)) << error;
    ASSERT_TRUE(WriteDataSetAccelerators(dir.path(), "Index", {}, &error)) << error;
    struct Case {
        const char* value;
        bool used;
    };
    for (const Case c : {Case{nullptr, true}, Case{"0", true}, Case{"", true}, Case{"1", false}}) {
        if (c.value) setenv("KOTEN_NO_ACCELERATOR", c.value, 1);
        else unsetenv("KOTEN_NO_ACCELERATOR");
        CIndex index;
        ASSERT_TRUE(index.Open(dir.path(), "Index", SearchTarget::kWhole));
        EXPECT_EQ(index.AcceleratorInUse(), c.used) << (c.value ? c.value : "(unset)");
    }
    unsetenv("KOTEN_NO_ACCELERATOR");
}

TEST(Accelerator, WriterRefusesADamagedIndex) {
    test::TempDir dir;
    std::string error;
    ASSERT_TRUE(test::WriteTinyDataSet(dir.path(), FixedDataSet(), &error)) << error;
    const std::string stem = IndexStem(dir.path(), "Index", 0);
    // The last document of 一 (slot 0x1A00) set to 2: its list goes on to
    // document 3, past the last it may hold.
    std::string header = ReadAll(stem + "-idx.h");
    header[1000000 + 4 * 0x1A00] = 2;
    WriteAll(stem + "-idx.h", header);
    CIndexFiles files;
    ASSERT_TRUE(files.Open(stem));
    EXPECT_FALSE(WriteAccelerator(files, CAccelerator::PathFor(stem), {}, &error));
    EXPECT_NE(error.find("damaged"), std::string::npos) << error;
    std::ifstream absent(CAccelerator::PathFor(stem));
    EXPECT_FALSE(absent.good());
}

// Directories of more entries than the reader's last window (so that its
// probes by pread run), segments that lie past the last document of rare
// characters (so that they are passed over), read from the file and from
// memory: every character and every pair of the alphabet, with some
// longer phrases, against the index walk.
TEST(Accelerator, LargeDirectoriesAndLateSegmentsMatchTheIndexWalk) {
    std::mt19937 rng(2024);
    std::vector<std::uint32_t> alphabet;
    for (std::uint32_t k = 0; k < 48; ++k) alphabet.push_back(0x4E00 + 3 * k);
    const std::vector<std::uint32_t> early = {0x6000, 0x6001, 0x6002, 0x20010};  // only in the first pages
    test::TinyDataSet ds;
    ds.groups = {{0x4E00, 0x4E03}, {0x6000, 0x4E06}};
    for (int d = 0; d < 120; ++d) {
        std::string text;
        for (int i = 0; i < 90; ++i)
            AppendUtf8(text, d < 6 && i % 9 == 0 ? early[rng() % early.size()] : alphabet[rng() % alphabet.size()]);
        test::TinyDocument doc;
        doc.name = test::PageName("v", d + 1);
        doc.html = text;
        doc.indexed = {text, "", text};
        ds.docs.push_back(doc);
    }
    test::TempDir dir;
    std::string error;
    ASSERT_TRUE(test::WriteTinyDataSet(dir.path(), ds, &error)) << error;
    const std::string stem = IndexStem(dir.path(), "Index", 0);
    CIndexFiles files;
    ASSERT_TRUE(files.Open(stem));
    AcceleratorWriteOptions options;
    options.occurrenceBudget = 2000;
    AcceleratorWriteStats stats;
    ASSERT_TRUE(WriteAccelerator(files, CAccelerator::PathFor(stem), options, &error, &stats)) << error;
    ASSERT_GE(stats.segments, 4u);
    ASSERT_GT(stats.bigrams, 4 * 256u);  // more than one window per segment
    for (const std::uint32_t cp : early) EXPECT_LT(files.LastDoc(CharToTermSlot(cp)), 6u);
    const std::string bytes = ReadAll(CAccelerator::PathFor(stem));
    CAccelerator fromFile, fromMemory;
    ASSERT_EQ(fromFile.Open(CAccelerator::PathFor(stem), files), CAccelerator::OpenResult::kOpen);
    ASSERT_EQ(fromMemory.OpenBytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                                   CAccelerator::PathFor(stem), files, CAccelerator::PostingStamp(files.PostingPath())),
              CAccelerator::OpenResult::kOpen);
    CVariantTable variants;
    variants.LoadFromBytes("4E00,4E03\n6000,4E06\n");
    std::vector<std::u16string> keywords;
    std::vector<std::uint32_t> all = alphabet;
    all.insert(all.end(), early.begin(), early.end());
    for (const std::uint32_t a : all) {
        std::u16string one;
        AppendUtf16(one, a);
        keywords.push_back(one);
        for (const std::uint32_t b : all) {
            std::u16string two = one;
            AppendUtf16(two, b);
            keywords.push_back(two);
        }
    }
    for (int i = 0; i < 300; ++i) {
        std::u16string kw;
        const int n = 3 + static_cast<int>(rng() % 3);
        for (int k = 0; k < n; ++k) AppendUtf16(kw, all[rng() % all.size()]);
        keywords.push_back(kw);
    }
    int nonEmpty = 0;
    for (const std::u16string& kw : keywords)
        for (const bool fold : {false, true})
            for (const bool count : {false, true}) {
                KeywordMatch want, file, memory;
                MatchKeyword(files, variants, kw, count, fold, want);
                MatchKeyword(files, variants, kw, count, fold, file, &fromFile);
                MatchKeyword(files, variants, kw, count, fold, memory, &fromMemory);
                ASSERT_EQ(file.docs, want.docs) << Utf16ToUtf8(kw);
                ASSERT_EQ(file.hits, want.hits) << Utf16ToUtf8(kw);
                ASSERT_EQ(memory.docs, want.docs) << Utf16ToUtf8(kw);
                ASSERT_EQ(memory.hits, want.hits) << Utf16ToUtf8(kw);
                nonEmpty += !want.docs.empty();
            }
    EXPECT_FALSE(fromFile.Damaged());
    EXPECT_FALSE(fromMemory.Damaged());
    EXPECT_GT(nonEmpty, 4000);
}

// IndexHeaderHash over pieces of any length, as a reader hashes a table it
// reads by pread, equals the hash of the whole (the value recorded in
// every accelerator already written).
TEST(Accelerator, HeaderHashOfPiecesEqualsTheWholeHash) {
    std::mt19937 rng(5);
    for (const std::size_t n : {0u, 1u, 31u, 32u, 33u, 64u, 95u, 1000u, 16384u, 40000u}) {
        std::vector<std::uint8_t> bytes(n);
        for (auto& b : bytes) b = static_cast<std::uint8_t>(rng());
        const std::uint64_t whole = accel_format::IndexHeaderHash(bytes.data(), n);
        for (int trial = 0; trial < 20; ++trial) {
            accel_format::CIndexHeaderHasher h(n);
            for (std::size_t at = 0; at < n;) {
                const std::size_t k = std::min<std::size_t>(n - at, trial == 0 ? 16384 : 1 + rng() % 70);
                h.Add(bytes.data() + at, k);
                at += k;
            }
            ASSERT_EQ(h.Finish(), whole) << n << " bytes, trial " << trial;
        }
    }
}

}  // namespace
}  // namespace koten
