// The index header and postings from fuzzed bytes, read from memory over a
// small valid corpus store: open, a few fixed searches (AND, OR, "*", "?",
// variants folded and not), and the result page and concordance of a
// document found, composed for each search target in turn (the fuzzed
// bytes stand for that target's index).
//
// Input: byte 0 chooses the header size (0-1: whole tables and the chain;
// 2: one to three stray bytes after the chain; 3: shorter than the fixed
// tables, which must fail to open). Then, for each of the slots the queries
// use, a first block and a last document (32-bit little-endian each); a
// 16-bit count of chain entries and the entries; the rest is the posting
// file.
#include <sanitizer/asan_interface.h>

#include <cstdint>
#include <iterator>
#include <memory>
#include <string>

#include "core/common/byte_order.h"
#include "core/search/index.h"
#include "core/search/index_format.h"
#include "core/search/kwic.h"
#include "core/search/search_target.h"
#include "fuzz_book.h"
#include "fuzz_support.h"

namespace {

namespace fmt = koten::index_format;

// 天 地 玄 黃 黄 宇 宙, the groups of 黃/黄 and 宇/宙/U+20000, U+20000.
constexpr std::int32_t kSlots[] = {0x5929 - 0x3400, 0x5730 - 0x3400, 0x7384 - 0x3400, 0x9EC3 - 0x3400,
                                   0x9EC4 - 0x3400, 0x5B87 - 0x3400, 0x5B99 - 0x3400, 88065,
                                   88066,           32512};

const char16_t* const kQueries[] = {u"天", u"天地", u"天*黃", u"地?玄", u"黄 宇", u"*宙", u"天地 玄黃 宇"};

constexpr koten::SearchTarget kTargets[] = {koten::SearchTarget::kWhole, koten::SearchTarget::kMain,
                                            koten::SearchTarget::kNotes};

// Room for the fixed tables, the longest chain an input can give and the
// stray bytes.
constexpr std::size_t kHeaderRoom = fmt::kChainOffset + 4 * 65535 + 3;

// One header buffer for every input: the fixed tables (no list anywhere)
// are written once; an input patches only its slots and chain and puts the
// slots back afterwards. Bytes past the input's header are poisoned, so a
// read beyond the header is still a finding.
struct Setup {
    std::unique_ptr<std::uint8_t[]> header{new std::uint8_t[kHeaderRoom]()};

    Setup() {
        for (std::uint32_t i = 0; i < fmt::kSlots; ++i) koten::PutLE32(header.get() + 4 * i, 0xFFFFFFFFu);
        koten::fuzz::SmallBookDir();
    }
    void PatchSlot(std::int32_t slot, std::uint32_t first, std::uint32_t last) {
        koten::PutLE32(header.get() + fmt::kFirstBlockOffset + 4 * static_cast<std::size_t>(slot), first);
        koten::PutLE32(header.get() + fmt::kLastDocOffset + 4 * static_cast<std::size_t>(slot), last);
    }
};

Setup& Prepare() {
    static Setup setup;
    return setup;
}

}  // namespace

// Sets up the corpus store and the header before the first input, so that
// no input's time includes it.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Prepare();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Setup& s = Prepare();
    ASAN_UNPOISON_MEMORY_REGION(s.header.get(), kHeaderRoom);
    koten::fuzz::CInputParts in(data, size);
    const std::uint8_t mode = in.TakeByte();
    for (std::int32_t slot : kSlots) {
        const std::uint32_t first = in.TakeU32();
        s.PatchSlot(slot, first, in.TakeU32());
    }
    const std::size_t chain = in.TakeByte() | (static_cast<std::size_t>(in.TakeByte()) << 8);
    for (std::size_t i = 0; i < chain; ++i) koten::PutLE32(s.header.get() + fmt::kChainOffset + 4 * i, in.TakeU32());
    std::size_t headerSize = fmt::kChainOffset + 4 * chain;
    if ((mode & 3) == 2) {
        const std::size_t stray = 1 + (mode >> 2) % 3;
        for (std::size_t i = 0; i < stray; ++i) s.header[headerSize + i] = 0xAB;
        headerSize += stray;
    }
    if ((mode & 3) == 3) headerSize = (static_cast<std::size_t>(mode) << 12) % fmt::kChainOffset;
    koten::IndexBytes bytes;
    bytes.header = s.header.get();
    bytes.headerSize = headerSize;
    bytes.postings = in.RestData(bytes.postingSize);
    bytes.postingPath = "fuzzed postings";
    ASAN_POISON_MEMORY_REGION(s.header.get() + headerSize, kHeaderRoom - headerSize);

    koten::CIndex index;
    // Helper threads would only add start-up time per input: the keywords
    // are matched the same way on one thread.
    index.SetHelperThreads(false);
    const bool opened = index.OpenWithIndexBytes(koten::fuzz::SmallBookDir(), "Index", bytes);
    if (!opened && index.IsOpen()) koten::fuzz::Fail("a failed Open left the index open");
    if (opened && (mode & 3) == 3) koten::fuzz::Fail("a header shorter than its tables opened");
    for (std::size_t q = 0; opened && q < std::size(kQueries); ++q) {
        const koten::SearchTarget target = kTargets[q % std::size(kTargets)];
        for (const bool fold : {false, true}) {
            std::u16string query = kQueries[q];
            index.SearchAnd(query, true, fold);
            query = kQueries[q];
            index.SearchOr(query, true, fold);
            const auto& docs = index.GetResultDocs();
            if (index.GetResultCount() != static_cast<std::int32_t>(docs.size()) ||
                index.GetResultHits().size() != docs.size())
                koten::fuzz::Fail("result set out of step with its count");
            // The page of the last document found, which the fuzzed lists
            // chose (with nothing found the page would be the same valid
            // page every time, nothing the lists decide).
            if (docs.empty()) continue;
            std::string page;
            const int marked = index.MakeResultPage(docs.back(), page, kQueries[q], target, fold);
            std::int32_t anchors = -1;
            koten::KeywordsInContext(index, docs.back(), kQueries[q], target, fold, 8, &anchors);
            if (anchors != marked) koten::fuzz::Fail("the concordance composed a different page");
        }
    }
    index.Close();
    ASAN_UNPOISON_MEMORY_REGION(s.header.get(), kHeaderRoom);
    for (std::int32_t slot : kSlots) s.PatchSlot(slot, 0xFFFFFFFFu, 0);
    return 0;
}
