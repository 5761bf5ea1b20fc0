// The search accelerator from fuzzed bytes, read from memory beside the
// small valid data set's whole-text index: open, then phrases matched
// through it (plain and folded, hits counted and not). Whatever the bytes,
// every read stays inside them, a refused open leaves it closed, and a
// result it gives without noting damage has ascending documents and one
// count per document.
//
// Input: byte 0 chooses how the rest is used:
//   mode % 3 == 0: the file itself, with magic, version, identity and size
//                  set to match the index, so that the bytes past the
//                  header are what is judged;
//   mode % 3 == 1: the file as given (header checks);
//   mode % 3 == 2: the valid accelerator of the data set (one segment, or
//                  one per few documents when mode & 4) with patches: each
//                  is a 32-bit offset (taken modulo the size) and a byte.
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/dataset/accelerator_writer.h"
#include "core/search/accelerator.h"
#include "core/search/accelerator_format.h"
#include "core/search/index_files.h"
#include "core/search/keyword_match.h"
#include "core/search/term_slot.h"
#include "core/search/variants.h"
#include "fuzz_book.h"
#include "fuzz_support.h"

namespace {

namespace fmt = koten::accel_format;

const char16_t* const kPhrases[] = {u"天地", u"天地玄", u"地玄黃宇", u"玄黃宇宙洪荒", u"黄宇", u"宇宙天地"};

struct Setup {
    koten::CIndexFiles files;
    koten::CVariantTable variants;
    std::string stem;
    std::uint64_t stamp = 0;
    std::string valid[2];  // one segment; many

    Setup() {
        const std::string& dir = koten::fuzz::SmallBookDir();
        stem = koten::IndexStem(dir, "Index", 0);
        if (!files.Open(stem)) koten::fuzz::Fail("the small book's index does not open");
        variants.LoadVariantTable(dir);
        stamp = koten::CAccelerator::PostingStamp(files.PostingPath());
        for (int i = 0; i < 2; ++i) {
            koten::AcceleratorWriteOptions o;
            o.occurrenceBudget = i ? 20 : 1u << 20;
            const std::string path = koten::fuzz::ScratchSubdir("accel") + "/a" + std::to_string(i) + ".bin";
            std::string error;
            if (!koten::WriteAccelerator(files, path, o, &error)) koten::fuzz::Fail("cannot write the accelerator");
            std::ifstream f(path, std::ios::binary);
            valid[i].assign(std::istreambuf_iterator<char>(f), {});
        }
    }
};

Setup& Prepare() {
    static Setup setup;
    return setup;
}

void PutLe64(std::uint8_t* p, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Prepare();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Setup& s = Prepare();
    koten::fuzz::CInputParts in(data, size);
    const std::uint8_t mode = in.TakeByte();
    std::string file;
    if (mode % 3 == 2) {
        file = s.valid[(mode >> 2) & 1];
        for (std::size_t at = 1; at + 5 <= size; at += 5) {
            const std::uint32_t where = static_cast<std::uint32_t>(data[at]) | (static_cast<std::uint32_t>(data[at + 1]) << 8) |
                                        (static_cast<std::uint32_t>(data[at + 2]) << 16) |
                                        (static_cast<std::uint32_t>(data[at + 3]) << 24);
            file[where % file.size()] = static_cast<char>(data[at + 4]);
        }
    } else {
        file = in.Rest();
    }
    // An exact-size copy: a read past the file is the sanitizer's finding.
    std::unique_ptr<std::uint8_t[]> bytes(new std::uint8_t[file.size() + 1]);
    std::memcpy(bytes.get(), file.data(), file.size());
    if (mode % 3 == 0 && file.size() >= fmt::kHeaderSize) {
        std::memcpy(bytes.get(), fmt::kMagic, sizeof fmt::kMagic);
        bytes[8] = fmt::kVersion;
        bytes[9] = bytes[10] = bytes[11] = 0;
        PutLe64(bytes.get() + 16, s.files.HeaderSize());
        PutLe64(bytes.get() + 24, s.files.PostingSize());
        PutLe64(bytes.get() + 32, fmt::IndexTablesHash(s.files.HeaderData(), s.files.HeaderSize()));
        PutLe64(bytes.get() + 40, file.size());
        PutLe64(bytes.get() + 48, s.stamp);
    }
    std::unique_ptr<std::uint8_t[]> exact(new std::uint8_t[file.size()]);
    if (!file.empty()) std::memcpy(exact.get(), bytes.get(), file.size());
    bytes.reset();

    koten::CAccelerator accel;
    const auto result = accel.OpenBytes(file.empty() ? nullptr : exact.get(), file.size(), "fuzzed accelerator",
                                        s.files, s.stamp);
    if ((result == koten::CAccelerator::OpenResult::kOpen) != accel.IsOpen())
        koten::fuzz::Fail("the open result and the state disagree");
    if (!accel.IsOpen()) return 0;
    for (const char16_t* phrase : kPhrases)
        for (const bool fold : {false, true})
            for (const bool count : {true, false}) {
                koten::KeywordMatch m;
                koten::MatchKeyword(s.files, s.variants, phrase, count, fold, m, &accel);
                for (std::size_t i = 1; i < m.docs.size(); ++i)
                    if (m.docs[i] <= m.docs[i - 1]) koten::fuzz::Fail("documents out of order");
                if (count ? m.hits.size() != m.docs.size() : !m.hits.empty())
                    koten::fuzz::Fail("hit counts out of step with the documents");
            }
    return 0;
}
