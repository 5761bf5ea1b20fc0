// CIndex over index files written byte by byte here (not through the
// writer): opening, term slots, packed numbers, chained blocks, and
// damaged files that must end cleanly.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/common/messages.h"
#include "core/search/index.h"
#include "support/dataset_builder.h"
#include "support/temp_dir.h"
#include "support/recording_sink.h"

namespace koten {
namespace {

void Set32(std::string& s, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

struct Slot {
    std::int32_t first;
    std::uint32_t last;
};

// Header: every first block -1 except the given slots, reserved blocks
// zero, then the chain table.
std::string RawHeader(const std::map<std::int32_t, Slot>& slots, const std::vector<std::int32_t>& chain) {
    std::string h(1400000 + 4 * chain.size(), '\0');
    for (std::size_t i = 0; i < 100000; ++i) Set32(h, 4 * i, 0xFFFFFFFFu);
    for (const auto& [slot, s] : slots) {
        Set32(h, 4 * static_cast<std::size_t>(slot), static_cast<std::uint32_t>(s.first));
        Set32(h, 1000000 + 4 * static_cast<std::size_t>(slot), s.last);
    }
    for (std::size_t b = 0; b < chain.size(); ++b) Set32(h, 1400000 + 4 * b, static_cast<std::uint32_t>(chain[b]));
    return h;
}

// Posting file of n blocks filled with `fill`.
std::string RawBlocks(std::size_t n, char fill = '\0') { return std::string(n * 4096, fill); }

void Place(std::string& postings, std::size_t block, std::size_t offset, const std::string& bytes) {
    postings.replace(block * 4096 + offset, bytes.size(), bytes);
}

std::string Bytes(std::initializer_list<int> b) {
    std::string s;
    for (int x : b) s.push_back(static_cast<char>(x));
    return s;
}


// A data set directory with an empty corpus store.
struct DataDir {
    test::TempDir dir;
    DataDir() {
        std::string fl(268, '\0');
        Set32(fl, 4, 100);
        dir.Write("Index-fl.h", fl);
        dir.Write("Index-fl.cnt", "");
    }
    void Index(const std::string& header, const std::string& postings, const std::string& stem = "Index") const {
        dir.Write(stem + "-idx.h", header);
        dir.Write(stem + "-idx.m", postings);
    }
};

TEST(IndexFiles, CharToTermSlot) {
    struct Case {
        std::uint32_t cp;
        std::int32_t slot;
    } cases[] = {
        {0x3400, 0},      {0x9FFF, 27647},  {0xF900, 27904},  {0xFAFF, 28415},  {0x20000, 32512},
        {0x2A6DF, 75231}, {0x2F800, 75232}, {0x2FA1F, 75775}, {0x3042, 75776},  {0x30F6, 75956},
        {0xE000, 75957},  {0xFFFF, 84148},  {0xFB00, 0xFB00 + 0x48B5},  // after the F900 row
        {0x3041, -1},     {0x3000, -1},     {0x30F7, -1},     {0x2A6E0, -1},    {0x2F7FF, -1},
        {0x2FA20, -1},    {0x33FF, -1},     {'A', -1},        {0, -1},          {0x7F, -1},
        {0x10FFFF, -1},   {0xFFFFFFFF, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(CIndex::CharToTermSlot(c.cp), c.slot) << std::hex << c.cp;
}

TEST(IndexFiles, HeaderSizeDecidesOpenAndTheChainTable) {
    struct Case {
        std::size_t size;
        bool opens;
        std::uint32_t chain;
    } cases[] = {
        {0, false, 0}, {1399999, false, 0}, {1400000, true, 0}, {1400001, true, 0},
        {1400003, true, 0}, {1400004, true, 1}, {1400011, true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        DataDir d;
        std::string h = RawHeader({{0, {0, 0}}}, {});
        h.resize(c.size, '\0');
        d.Index(h, RawBlocks(1));
        test::RecordingSink sink;
        CIndex index;
        index.SetMessageSink(&sink);
        EXPECT_EQ(index.Open(d.dir.path(), "Index", SearchTarget::kWhole), c.opens);
        EXPECT_EQ(index.IsOpen(), c.opens);
        EXPECT_EQ(index.Files().GetBlockChainCount(), c.chain);
        if (c.opens) {
            EXPECT_TRUE(sink.messages.empty());
        } else {
            ASSERT_EQ(sink.messages.size(), 1u);
            EXPECT_EQ(sink.messages[0], "データを開けませんでした。ファイル " + d.dir.File("Index-idx.h") + " が短すぎます（" +
                                            std::to_string(c.size) + " バイト、少なくとも 1400000 バイト必要です）。");
            EXPECT_EQ(index.Files().FirstBlock(0), -1);
        }
    }
}

TEST(IndexFiles, KindChoosesTheFilesAndEveryFailureReportsOnce) {
    DataDir d;
    // Each kind's files mark slot 7 with a different first block.
    d.Index(RawHeader({{7, {0, 0}}}, {-1}), RawBlocks(1));
    d.Index(RawHeader({{7, {1, 0}}}, {-1, -1}), RawBlocks(2), "Index_desc");
    d.Index(RawHeader({{7, {2, 0}}}, {-1, -1, -1}), RawBlocks(3), "Index_content");
    const std::pair<SearchTarget, std::int32_t> targets[] = {
        {SearchTarget::kWhole, 0}, {SearchTarget::kNotes, 1}, {SearchTarget::kMain, 2}};
    CIndex index;
    for (auto [target, first] : targets) {
        SCOPED_TRACE(IndexKindOf(target));
        ASSERT_TRUE(index.Open(d.dir.path(), "Index", target));
        EXPECT_EQ(index.Files().FirstBlock(7), first);
        index.Close();
    }
    EXPECT_EQ(CIndex::IndexStem("/d", "Index", SearchTarget::kNotes), "/d/Index_desc");
    EXPECT_EQ(CIndex::IndexStem("/d/", "Index", SearchTarget::kMain), "/d/Index_content");
    EXPECT_EQ(CIndex::IndexStem("/d", "Index", SearchTarget::kWhole), "/d/Index");

    // Missing files: the header, the postings, the corpus store.
    for (const char* missing : {"Index-idx.h", "Index-idx.m", "Index-fl.h", "Index-fl.cnt"}) {
        SCOPED_TRACE(missing);
        DataDir bad;
        bad.Index(RawHeader({{7, {0, 0}}}, {-1}), RawBlocks(1));
        bad.dir.Write("yitizi.txt", "4E00,4E01\n");
        ASSERT_EQ(std::remove(bad.dir.File(missing).c_str()), 0);
        test::RecordingSink sink;
        CIndex failing;
        failing.SetMessageSink(&sink);
        EXPECT_FALSE(failing.Open(bad.dir.path(), "Index", SearchTarget::kWhole));
        EXPECT_EQ(sink.messages.size(), 1u);
        EXPECT_FALSE(failing.IsOpen());
        EXPECT_FALSE(failing.FileList().IsOpen());
        EXPECT_EQ(failing.Files().FirstBlock(7), -1);
        EXPECT_EQ(failing.Files().GetBlockChainCount(), 0u);
        // The variant table is loaded whatever follows.
        EXPECT_EQ(failing.Variants().Groups().size(), 1u);
        failing.Close();
        failing.Close();
    }
}

TEST(IndexFiles, CloseReleasesEverythingAndIsHarmlessTwice) {
    DataDir d;
    d.Index(RawHeader({{7, {0, 3}}}, {-1}), RawBlocks(1));
    CIndex index;
    index.Close();  // closed from the start
    ASSERT_TRUE(index.Open(d.dir.path(), "Index", SearchTarget::kWhole));
    EXPECT_TRUE(index.FileList().IsOpen());
    index.Close();
    index.Close();
    EXPECT_FALSE(index.IsOpen());
    EXPECT_FALSE(index.FileList().IsOpen());
    EXPECT_EQ(index.Files().FirstBlock(7), -1);
    PostingCursor c = index.Files().StartCursor(7);
    std::uint8_t b = 0;
    EXPECT_FALSE(index.Files().ReadByte(c, b));
}

TEST(IndexFiles, PackedNumbers) {
    struct Case {
        std::string bytes;
        std::uint32_t value;
    } cases[] = {
        {Bytes({0x05}), 5},           {Bytes({0x7F}), 127},           {Bytes({0x80, 0x05}), 5},
        {Bytes({0xBF, 0xFF}), 16383}, {Bytes({0xC1, 0x02, 0x03}), 66051},
        {Bytes({0xC0, 0x00, 0x7F}), 127}, {Bytes({0xFF, 0xFF, 0xFF}), 4194303}, {Bytes({0x00}), 0},
    };
    std::string postings = RawBlocks(1);
    std::size_t at = 0;
    for (const auto& c : cases) {
        Place(postings, 0, at, c.bytes);
        at += c.bytes.size();
    }
    DataDir d;
    d.Index(RawHeader({{0, {0, 0}}}, {-1}), postings);
    CIndex index;
    ASSERT_TRUE(index.Open(d.dir.path(), "Index", SearchTarget::kWhole));
    PostingCursor cur = index.Files().StartCursor(0);
    for (const auto& c : cases) {
        std::uint32_t v = 0;
        ASSERT_TRUE(index.Files().ReadPacked(cur, v));
        EXPECT_EQ(v, c.value);
    }
    EXPECT_EQ(cur.offset, at);
}

// Three lists that cross block boundaries, in blocks out of file order:
//  slot 10: blocks 2 -> 0; its second entry's 3-byte delta straddles;
//  slot 11: blocks 1 -> 3; its first entry ends exactly at a block end;
//  slot 12: blocks 4 -> 5; its second entry's length field straddles.
struct ChainedFixture {
    DataDir d;
    std::string header, postings;  // the bytes of the two files
    ChainedFixture() {
        std::string p = RawBlocks(6);
        // slot 10: doc 5 with positions 5, 6, ..., 5 + 4089; then doc 66056 at 7.
        std::string e = Bytes({0x05, 0xFB, 0x0F, 0x80, 0x05}) + std::string(4089, '\x01') + Bytes({0xC1, 0x02});
        Place(p, 2, 0, e);
        Place(p, 0, 0, Bytes({0x03, 0x01, 0x00, 0x07}));
        // slot 11: doc 0 with positions 1..4093; then doc 2 at 0.
        Place(p, 1, 0, Bytes({0x00, 0xFD, 0x0F}) + std::string(4093, '\x01'));
        Place(p, 3, 0, Bytes({0x02, 0x01, 0x00, 0x00}));
        // slot 12: doc 1 with positions 1..4091; then doc 2 at 256.
        Place(p, 4, 0, Bytes({0x01, 0xFB, 0x0F}) + std::string(4091, '\x01') + Bytes({0x01, 0x02}));
        Place(p, 5, 0, Bytes({0x00, 0x81, 0x00}));
        header = RawHeader({{10, {2, 66056}}, {11, {1, 2}}, {12, {4, 2}}}, {-1, 3, 0, -1, 5, -1});
        postings = p;
        d.Index(header, postings);
    }
};

std::vector<std::uint32_t> Ascending(std::uint32_t from, std::uint32_t count) {
    std::vector<std::uint32_t> v;
    for (std::uint32_t i = 0; i < count; ++i) v.push_back(from + i);
    return v;
}

TEST(IndexFiles, ListsAreReadAcrossChainedBlocks) {
    ChainedFixture f;
    CIndex index;
    ASSERT_TRUE(index.Open(f.d.dir.path(), "Index", SearchTarget::kWhole));
    using List = std::map<std::uint32_t, std::vector<std::uint32_t>>;
    const std::pair<std::int32_t, List> expected[] = {
        {10, {{5, Ascending(5, 4090)}, {66056, {7}}}},
        {11, {{0, Ascending(1, 4093)}, {2, {0}}}},
        {12, {{1, Ascending(1, 4091)}, {2, {256}}}},
    };
    for (const auto& [slot, list] : expected) {
        SCOPED_TRACE(slot);
        std::string problem;
        EXPECT_EQ(test::DecodePostingList(index, slot, &problem), list);
        EXPECT_EQ(problem, "");
    }
}

// The same bytes held in memory open, refuse and read exactly as they do
// from the index's files: both opens judge and read through one path.
TEST(IndexFiles, BytesInMemoryReadAsTheirFiles) {
    const ChainedFixture chained;
    const struct Case {
        const char* what;
        std::string header, postings;
        bool opens;
        std::size_t slot10Docs;  // documents in slot 10's list
    } cases[] = {
        {"lists across chained blocks", chained.header, chained.postings, true, 2},
        {"stray bytes after the chain", chained.header + "\x01\x02", chained.postings, true, 2},
        {"header shorter than its tables", chained.header.substr(0, 1399999), chained.postings, false, 0},
        {"a list starts beyond the postings", chained.header, chained.postings.substr(0, 4 * 4096), false, 0},
        {"postings cut inside a list", chained.header, chained.postings.substr(0, 4 * 4096 + 9), true, 2},
        {"no lists, no posting bytes", RawHeader({}, {}), "", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DataDir d;
        d.Index(c.header, c.postings);
        test::RecordingSink filesSink, memorySink;
        CIndex files, memory;
        files.SetMessageSink(&filesSink);
        memory.SetMessageSink(&memorySink);
        // The bytes stand for the files, so that both opens name the same.
        const std::string stem = CIndex::IndexStem(d.dir.path(), "Index", SearchTarget::kWhole);
        const IndexBytes bytes{reinterpret_cast<const std::uint8_t*>(c.header.data()), c.header.size(),
                               reinterpret_cast<const std::uint8_t*>(c.postings.data()), c.postings.size(),
                               stem + index_format::kPostingSuffix, stem + index_format::kHeaderSuffix};
        EXPECT_EQ(files.Open(d.dir.path(), "Index", SearchTarget::kWhole), c.opens);
        EXPECT_EQ(memory.OpenWithIndexBytes(d.dir.path(), "Index", bytes), c.opens);
        EXPECT_EQ(memory.IsOpen(), c.opens);
        EXPECT_EQ(memory.FileList().IsOpen(), c.opens);
        EXPECT_EQ(memorySink.messages, filesSink.messages);
        EXPECT_EQ(memory.Files().GetBlockChainCount(), files.Files().GetBlockChainCount());
        if (!c.opens) continue;
        EXPECT_EQ(memory.PostingPath(), files.PostingPath());
        for (std::int32_t slot : {10, 11, 12, 13}) {
            SCOPED_TRACE(slot);
            std::string fromFiles, fromMemory;
            const auto list = test::DecodePostingList(memory, slot, &fromMemory);
            EXPECT_EQ(list, test::DecodePostingList(files, slot, &fromFiles));
            EXPECT_EQ(fromMemory, fromFiles);
            EXPECT_EQ(memory.MetDamage(), files.MetDamage());
            EXPECT_EQ(memory.Files().LastDoc(slot), files.Files().LastDoc(slot));
            if (slot == 10) {
                EXPECT_EQ(list.size(), c.slot10Docs);
            }
        }
    }
    // Missing bytes are refused like a missing file.
    DataDir d;
    CIndex index;
    EXPECT_FALSE(index.OpenWithIndexBytes(d.dir.path(), "Index", IndexBytes{}));
    EXPECT_FALSE(index.IsOpen());
}

TEST(IndexFiles, SkipToTheExactBlockEndResolvesOnTheNextRead) {
    ChainedFixture f;
    CIndex index;
    ASSERT_TRUE(index.Open(f.d.dir.path(), "Index", SearchTarget::kWhole));
    PostingCursor c = index.Files().StartCursor(11);
    ASSERT_TRUE(index.Files().Skip(c, 3 + 4093));
    EXPECT_EQ(c.block, 1);
    EXPECT_EQ(c.offset, 4096);
    std::uint8_t b = 0;
    ASSERT_TRUE(index.Files().ReadByte(c, b));
    EXPECT_EQ(c.block, 3);
    EXPECT_EQ(c.offset, 1);
    EXPECT_EQ(b, 0x02);
    // A skip of more than a block follows the chain: 4096 + 2 from slot 12.
    c = index.Files().StartCursor(12);
    ASSERT_TRUE(index.Files().Skip(c, 4098));
    EXPECT_EQ(c.block, 5);
    EXPECT_EQ(c.offset, 2);
}

// Damaged files: each list must end with a false step, never a crash, a
// read outside the mapping or an endless loop.
TEST(IndexFiles, DamagedListsEndCleanly) {
    struct Case {
        const char* what;
        std::map<std::int32_t, Slot> slots;
        std::vector<std::int32_t> chain;
        std::string postings;
    };
    std::string ones = RawBlocks(2, '\x01');  // entries "delta 1, length 0x0101, ..."
    std::vector<Case> cases = {
        {"chain entry beyond the posting file", {{0, {0, 0xFFFFFF}}}, {999}, ones},
        {"block beyond the chain table", {{0, {1, 0xFFFFFF}}}, {-1}, ones},
        {"chain table empty", {{0, {0, 0xFFFFFF}}}, {}, ones},
        {"chain ends with -1 before the last document", {{0, {0, 0xFFFFFF}}}, {1, -1}, ones},
        {"chain loops over two blocks", {{0, {0, 0xFFFFFF}}}, {1, 0}, ones},
        {"block chained to itself", {{0, {1, 0xFFFFFF}}}, {0, 1}, ones},
        {"list runs off a truncated posting file", {{0, {0, 0xFFFFFF}}}, {1, -1}, ones.substr(0, 5000)},
        {"list never reaches its last document", {{0, {0, 0xFFFFFF}}}, {-1}, RawBlocks(1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DataDir d;
        d.Index(RawHeader(c.slots, c.chain), c.postings);
        CIndex index;
        ASSERT_TRUE(index.Open(d.dir.path(), "Index", SearchTarget::kWhole));
        std::string problem;
        test::DecodePostingList(index, 0, &problem);
        EXPECT_NE(problem, "");
        // Reading byte by byte also ends, within the file's bytes plus one.
        PostingCursor cur = index.Files().StartCursor(0);
        std::uint8_t b = 0;
        std::size_t n = 0;
        while (index.Files().ReadByte(cur, b) && n <= c.postings.size()) ++n;
        EXPECT_LE(n, c.postings.size());
        EXPECT_FALSE(index.Files().ReadByte(cur, b));  // an ended cursor stays ended
        // So does skipping through the chain.
        cur = index.Files().StartCursor(0);
        std::size_t skips = 0;
        while (index.Files().Skip(cur, 5000) && skips < 100) ++skips;
        EXPECT_LT(skips, 100u);
    }
}

// Open judges only what every valid data set satisfies: each used slot's
// list starts inside the posting file. Chain entries that no list follows
// (a list's last block, spare blocks) carry no meaning and never refuse.
TEST(IndexFiles, OpenRefusesListsThatStartOutsideThePostingFile) {
    struct Case {
        const char* what;
        std::map<std::int32_t, Slot> slots;
        std::vector<std::int32_t> chain;
        std::size_t postingBytes;
        bool opens;
    } cases[] = {
        {"first block beyond the posting file", {{0, {5, 9}}}, {-1, -1, -1, -1, -1, -1}, 2 * 4096, false},
        {"first block just past the last block", {{7, {2, 0}}}, {}, 2 * 4096, false},
        {"negative first block other than -1", {{0, {-7, 9}}}, {-1}, 4096, false},
        {"a list in an empty posting file", {{99999, {0, 0}}}, {}, 0, false},
        // Slots at the edges of the pieces the check reads at once (4,096
        // slots) and elsewhere; with two, the lower one is named.
        {"slot 1023", {{1023, {3, 0}}}, {}, 4096, false},
        {"slot 1024", {{1024, {-2, 0}}}, {}, 4096, false},
        {"the last slot of a piece", {{4095, {0x7FFFFFFF, 0}}}, {}, 4096, false},
        {"the first slot of the next piece", {{4096, {1, 0}}}, {}, 4096, false},
        {"the last slot of the table", {{99999, {-0x7FFFFFFF - 1, 0}}}, {}, 4096, false},
        {"slot 99327", {{99327, {1, 0}}}, {}, 4096, false},
        {"two slots, the lower named", {{2047, {8, 0}}, {50000, {9, 0}}}, {}, 4096, false},
        {"two slots in one piece, the lower named", {{4097, {9, 0}}, {4100, {8, 0}}}, {}, 4096, false},
        {"first block in a short last block", {{0, {2, 0}}}, {}, 2 * 4096 + 10, true},
        {"no list at all, no posting bytes", {}, {}, 0, true},
        {"chain entries nothing follows point anywhere", {{0, {0, 0}}}, {999, -5, 0x7FFFFFFF, 3}, 4096, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DataDir d;
        d.Index(RawHeader(c.slots, c.chain), std::string(c.postingBytes, '\0'));
        test::RecordingSink sink;
        CIndex index;
        index.SetMessageSink(&sink);
        EXPECT_EQ(index.Open(d.dir.path(), "Index", SearchTarget::kWhole), c.opens);
        EXPECT_EQ(index.IsOpen(), c.opens);
        ASSERT_EQ(sink.messages.size(), c.opens ? 0u : 1u);
        if (!c.opens) {
            // The first sentence, then the header, the slot and the posting file.
            const std::string& m = sink.messages[0];
            EXPECT_EQ(m.rfind(kMsgOpenFailed, 0), 0u) << m;
            EXPECT_NE(m.find(d.dir.File("Index-idx.h") + " の項 " + std::to_string(c.slots.begin()->first) + " の一覧が第 " +
                             std::to_string(c.slots.begin()->second.first) + " ブロックから"),
                      std::string::npos)
                << m;
            EXPECT_NE(m.find(d.dir.File("Index-idx.m") + " は " + std::to_string((c.postingBytes + 4095) / 4096) +
                             " ブロックしかありません。"),
                      std::string::npos)
                << m;
        }
    }
}

// A data set that cannot be opened is named in the message: the first
// sentence, then the file and what is wrong with it.
TEST(IndexFiles, OpenFailureNamesTheFileAndTheProblem) {
    struct Case {
        const char* what;
        const char* file;  // the file damaged or removed
        const char* bytes;  // nullptr: removed; "dir": a folder in its place
        const char* problem;  // after the file's path
    } cases[] = {
        {"no index header", "Index-idx.h", nullptr, " がありません。"},
        {"no posting file", "Index-idx.m", nullptr, " がありません。"},
        {"no file list", "Index-fl.h", nullptr, " がありません。"},
        {"no contents file", "Index-fl.cnt", nullptr, " がありません。"},
        {"a folder for the posting file", "Index-idx.m", "dir", " を読めません。"},
        {"a folder for the contents file", "Index-fl.cnt", "dir", " を読めません。"},
        {"a header of ten bytes", "Index-idx.h", "0123456789", " が短すぎます（10 バイト、少なくとも 1400000 バイト必要です）。"},
        {"a name width of 0", "Index-fl.h", "width 0", " の名前の幅 0 は 1 から 260 の間でなければなりません。"},
        {"a name width of 261", "Index-fl.h", "width 261", " の名前の幅 261 は 1 から 260 の間でなければなりません。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DataDir d;
        d.Index(RawHeader({{7, {0, 0}}}, {-1}), RawBlocks(1));
        const std::string path = d.dir.File(c.file);
        ASSERT_EQ(std::remove(path.c_str()), 0);
        const std::string bytes = c.bytes ? c.bytes : "";
        if (bytes == "dir") {
            ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
        } else if (bytes.rfind("width ", 0) == 0) {
            std::string fl(268, '\0');
            Set32(fl, 4, static_cast<std::uint32_t>(std::stoul(bytes.substr(6))));
            d.dir.Write(c.file, fl);
        } else if (c.bytes) {
            d.dir.Write(c.file, bytes);
        }
        test::RecordingSink sink;
        CIndex index;
        index.SetMessageSink(&sink);
        EXPECT_FALSE(index.Open(d.dir.path(), "Index", SearchTarget::kWhole));
        EXPECT_EQ(sink.messages, std::vector<std::string>{"データを開けませんでした。ファイル " + path + c.problem});
    }
}

// Damage met by a search is remembered with its result and named by the
// posting file; the next search starts clean. Here slot 0 (U+3400) is
// damaged and slot 1 (U+3401) intact.
TEST(IndexFiles, SearchesRememberTheDamageTheyMet) {
    const std::string intact = Bytes({0, 1, 0, 0});  // document 0, one position 0
    std::string ones = RawBlocks(3, '\x01');
    Place(ones, 2, 0, intact);
    std::string twos = RawBlocks(3, '\x02');  // documents 2, 4, 6, ...
    Place(twos, 2, 0, intact);
    std::string zeros = RawBlocks(3);
    Place(zeros, 2, 0, intact);
    std::string wrap = RawBlocks(3);
    Place(wrap, 0, 0, Bytes({5, 1, 0, 0, 0xC0, 0, 0, 1, 0, 0}));  // documents 5, then 5 again
    Place(wrap, 2, 0, intact);
    std::string overlong = RawBlocks(3);
    Place(overlong, 0, 0, Bytes({0, 0, 0, 0x81, 0x02}));  // length 0, yet a position follows
    Place(overlong, 2, 0, intact);
    struct Case {
        const char* what;
        std::uint32_t last;
        std::vector<std::int32_t> chain;
        std::string postings;
    } cases[] = {
        {"chain loops", 0xFFFFFF, {1, 0, -1}, ones},
        {"chain ends before the last document", 0xFFFFFF, {1, -1, -1}, ones},
        {"chain names a block beyond the file", 0xFFFFFF, {1, 77, -1}, ones},
        {"chain table too short", 0xFFFFFF, {}, ones},
        {"documents step over the last document", 3, {1, -1, -1}, twos},
        {"documents do not ascend", 9, {-1, -1, -1}, wrap},
        {"a document entry repeats", 9, {1, -1, -1}, zeros},
        {"position data longer than its length", 0, {-1, -1, -1}, overlong},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DataDir d;
        d.Index(RawHeader({{0, {0, c.last}}, {1, {2, 0}}}, c.chain), c.postings);
        CIndex index;
        ASSERT_TRUE(index.Open(d.dir.path(), "Index", SearchTarget::kWhole));
        EXPECT_EQ(index.PostingPath(), d.dir.File("Index-idx.m"));
        std::u16string damaged = u"\u3400", whole = u"\u3401", both = u"\u3401 \u3400";
        index.SearchOr(damaged, true, false);
        EXPECT_TRUE(index.MetDamage());
        index.SearchAnd(whole, true, false);
        EXPECT_FALSE(index.MetDamage());
        EXPECT_EQ(index.GetResultDocs(), std::vector<std::uint32_t>{0});
        index.SearchOr(both, true, false);
        EXPECT_TRUE(index.MetDamage());
        EXPECT_FALSE(index.GetResultDocs().empty());  // the intact keyword's hits stay
    }
}

TEST(IndexFiles, SlotsOutsideTheTableHaveNoList) {
    DataDir d;
    d.Index(RawHeader({}, {}), RawBlocks(1));
    CIndex index;
    ASSERT_TRUE(index.Open(d.dir.path(), "Index", SearchTarget::kWhole));
    for (std::int32_t slot : {-1, 100000, 123456}) {
        EXPECT_EQ(index.Files().FirstBlock(slot), -1);
        EXPECT_EQ(index.Files().LastDoc(slot), 0u);
        PostingCursor c = index.Files().StartCursor(slot);
        std::uint8_t b = 0;
        EXPECT_FALSE(index.Files().ReadByte(c, b));
    }
}

}  // namespace
}  // namespace koten
