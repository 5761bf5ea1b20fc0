// The index header and postings from fuzzed bytes, over a small valid corpus
// store: open, a few fixed searches (AND, OR, "*", "?", variants folded and
// not), and the result page of a document found.
//
// Input: byte 0 chooses the header size (0-1: whole tables and the chain;
// 2: one to three stray bytes after the chain; 3: shorter than the fixed
// tables, which must fail to open). Then, for each of the slots the queries
// use, a first block and a last document (32-bit little-endian each); a
// 16-bit count of chain entries and the entries; the rest is the posting
// file.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/common/byte_order.h"
#include "core/search/index.h"
#include "core/search/kwic.h"
#include "core/search/index_format.h"
#include "fuzz_book.h"
#include "fuzz_support.h"

namespace {

namespace fmt = koten::index_format;

// 天 地 玄 黃 黄 宇 宙, the groups of 黃/黄 and 宇/宙/U+20000, U+20000.
constexpr std::int32_t kSlots[] = {0x5929 - 0x3400, 0x5730 - 0x3400, 0x7384 - 0x3400, 0x9EC3 - 0x3400,
                                   0x9EC4 - 0x3400, 0x5B87 - 0x3400, 0x5B99 - 0x3400, 88065,
                                   88066,           32512};

const char16_t* const kQueries[] = {u"天", u"天地", u"天*黃", u"地?玄", u"黄 宇", u"*宙", u"天地 玄黃 宇"};

struct Setup {
    std::string dir;
    std::vector<unsigned char> header;  // the fixed tables, absent slots everywhere
};

Setup& Prepare() {
    static Setup setup = [] {
        Setup s;
        s.dir = koten::fuzz::ScratchSubdir("index");
        for (const char* name : {"Index-fl.h", "Index-fl.cnt", "yitizi.txt", "vesk.dir"}) {
            std::error_code ec;
            std::filesystem::copy_file(koten::fuzz::SmallBookDir() + "/" + name, s.dir + "/" + name,
                                       std::filesystem::copy_options::overwrite_existing, ec);
            if (ec) koten::fuzz::Fail("cannot copy the small data set");
        }
        s.header.assign(fmt::kChainOffset, 0);
        for (std::uint32_t i = 0; i < fmt::kSlots; ++i) koten::PutLE32(s.header.data() + 4 * i, 0xFFFFFFFFu);
        return s;
    }();
    return setup;
}

}  // namespace

// Sets up the corpus store before the first input, so that no input's time
// includes it.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Prepare();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Setup& s = Prepare();
    koten::fuzz::CInputParts in(data, size);
    const std::uint8_t mode = in.TakeByte();
    std::vector<unsigned char> header = s.header;
    for (std::int32_t slot : kSlots) {
        koten::PutLE32(header.data() + fmt::kFirstBlockOffset + 4 * static_cast<std::size_t>(slot), in.TakeU32());
        koten::PutLE32(header.data() + fmt::kLastDocOffset + 4 * static_cast<std::size_t>(slot), in.TakeU32());
    }
    const std::size_t chain = in.TakeByte() | (static_cast<std::size_t>(in.TakeByte()) << 8);
    for (std::size_t i = 0; i < chain; ++i) {
        unsigned char entry[4];
        koten::PutLE32(entry, in.TakeU32());
        header.insert(header.end(), entry, entry + 4);
    }
    if ((mode & 3) == 2) header.resize(header.size() + 1 + (mode >> 2) % 3, 0xAB);
    if ((mode & 3) == 3) header.resize((static_cast<std::size_t>(mode) << 12) % fmt::kChainOffset);
    const std::string postings = in.Rest();
    koten::fuzz::WriteFileOrDie(s.dir + "/Index-idx.h", header.data(), header.size());
    koten::fuzz::WriteFileOrDie(s.dir + "/Index-idx.m", postings);

    koten::CIndex index;
    if (!index.Open(s.dir, "Index", 0)) {
        if (index.IsOpen()) koten::fuzz::Fail("a failed Open left the index open");
        return 0;
    }
    if ((mode & 3) == 3) koten::fuzz::Fail("a header shorter than its tables opened");
    for (const char16_t* q : kQueries) {
        for (int variant = 0; variant < 2; ++variant) {
            std::u16string query = q;
            index.SearchAnd(query, true, variant != 0);
            query = q;
            index.SearchOr(query, true, variant != 0);
            const auto& docs = index.GetResultDocs();
            if (index.GetResultCount() != static_cast<std::int32_t>(docs.size()) ||
                index.GetResultHits().size() != docs.size())
                koten::fuzz::Fail("result set out of step with its count");
            std::string page;
            const std::uint32_t doc = docs.empty() ? 0 : docs.back();
            const int marked = index.MakeResultPage(doc, page, q, variant, variant != 0);
            std::int32_t anchors = -1;
            koten::KeywordsInContext(index, doc, q, variant, variant != 0, 8, &anchors);
            if (anchors != marked && !docs.empty()) koten::fuzz::Fail("the concordance composed a different page");
        }
    }
    return 0;
}
