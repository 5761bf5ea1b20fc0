/*
 * Builds an index by sorting occurrences in pieces and merging them. AddDocument checks an entry
 * and stores each position as one 64-bit key; when the key buffer would overflow, Spill has
 * SortAndEncode turn it into a run of per-slot records and saves that to a temporary file. Write
 * treats the keys still in memory as the last run, walks the slots once, joins each slot's pieces
 * in run order and then writes the header tables. Document gaps continue across runs through
 * m_EncodedDoc, so runs must be joined in the order they were encoded.
 */
#include "core/dataset/spill_index_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <stdio.h>

#include "core/common/byte_order.h"
#include "core/common/fail.h"
#include "core/common/paths.h"
#include "core/dataset/index_writer.h"
#include "core/search/packed_number.h"
#include "core/search/term_slot.h"
#include "core/search/index_format.h"

namespace koten {

namespace fmt = index_format;

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f) std::fclose(f);
    }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Block numbers are signed 32-bit: a posting file holds at most 2^31 blocks.
constexpr std::uint64_t kMaxPostingBytes = (std::uint64_t{1} << 31) * 4096;

// Stdio buffers, left uninitialised: stdio fills them before it reads them.
constexpr std::size_t kRunBuffer = 256 * 1024;
constexpr std::size_t kOutBuffer = 1 << 20;

// Writes count bytes of value, from a fixed piece at a time.
bool WriteFill(std::FILE* f, unsigned char value, std::size_t count) {
    unsigned char piece[fmt::kBlock];
    std::memset(piece, value, sizeof piece);
    for (std::size_t n; count > 0; count -= n) {
        n = std::min(count, sizeof piece);
        if (std::fwrite(piece, 1, n, f) != n) return false;
    }
    return true;
}

// One spilled run, read forward record by record:
//   u32 slot, u32 length, length bytes of encoded entries; slots ascend.
struct RunReader {
    std::unique_ptr<char[]> buffer;  // stdio buffer (kRunBuffer); declared first so it outlives the file
    FilePtr file;
    std::uint32_t slot = 0;
    std::uint32_t length = 0;
    bool atEnd = false;

    // Reads only the record head, so the caller must consume exactly length bytes before calling
    // again. No bytes at a record boundary is the normal end; a partial head is an error.
    bool Next(std::string* error, const std::string& path) {
        unsigned char head[8];
        const std::size_t n = std::fread(head, 1, sizeof head, file.get());
        if (n == 0 && std::feof(file.get())) {
            atEnd = true;
            return true;
        }
        if (n != sizeof head) return Fail(error, "cannot read the spill file " + path);
        slot = GetLE32(head);
        length = GetLE32(head + 4);
        return true;
    }
};


// A key packs slot, document and position from high bits to low: position in bits 0 to 21,
// document in bits 22 to 44, slot from bit 45. The 17 bits needed for slots up to 99999 end at bit
// 61. Slot 5, document 3, position 7 is (5 << 45) | (3 << 22) | 7.
constexpr int kSlotShift = 45;
constexpr int kDocShift = 22;
constexpr std::uint64_t kDocLimit = std::uint64_t{1} << (kSlotShift - kDocShift);  // 2^23
constexpr std::uint64_t kPosMask = (std::uint64_t{1} << kDocShift) - 1;             // holds kMaxPacked

}  // namespace

// A budget of 16 MiB gives 1,048,576 keys; below 4096 bytes the floor of 256 keys applies.
CSpillIndexWriter::CSpillIndexWriter(std::string tempDir, std::string runPrefix, std::size_t memoryBudget)
    : m_strTempDir(std::move(tempDir)),
      m_strRunPrefix(std::move(runPrefix)),
      // Keys and their sort scratch, 16 bytes per occurrence.
      m_nMaxKeys(std::max<std::size_t>(memoryBudget / 16, 256)) {}

CSpillIndexWriter::~CSpillIndexWriter() { RemoveRuns(); }

void CSpillIndexWriter::RemoveRuns() {
    for (const auto& path : m_RunPaths) std::remove(path.c_str());
    m_RunPaths.clear();
}

bool CSpillIndexWriter::AddDocument(std::int32_t slot, std::uint32_t doc, const std::uint32_t* positions,
                                    std::size_t count, std::string* error) {
    // The arguments are checked in full before any state changes, because SortAndEncode cannot
    // report an error and relies on what is proved here.
    if (slot < 0 || static_cast<std::uint32_t>(slot) >= fmt::kSlots)
        return Fail(error, "term slot " + std::to_string(slot) + " outside 0..99999");
    if (count == 0) return Fail(error, "a document entry needs at least one position");
    const auto s = static_cast<std::size_t>(slot);
    const bool present = s < m_Present.size() && m_Present[s];
    if (present && doc <= m_LastDoc[s])
        return Fail(error, "documents of slot " + std::to_string(slot) + " must ascend");
    // A larger number would run into the slot bits of the key.
    if (doc >= kDocLimit) return Fail(error, "more documents than an index holds");
    const std::uint32_t delta = present ? doc - m_LastDoc[s] : doc;
    if (delta > kMaxPacked)
        return Fail(error, "the gap to the previous document of slot " + std::to_string(slot) +
                               " exceeds what a packed number holds");
    std::size_t dataLength = 0;
    std::uint32_t previous = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0 && positions[i] <= previous) return Fail(error, "positions must ascend");
        // The position itself is tested, not only the gap, because it must fit the low 22 bits of
        // the key whole.
        if (positions[i] > kMaxPacked)
            return Fail(error, "position " + std::to_string(positions[i]) + " is beyond what positions can encode");
        dataLength += static_cast<std::size_t>(PackedSize(positions[i] - previous));
        previous = positions[i];
    }
    if (dataLength > 0xFFFF)
        return Fail(error, "position data of slot " + std::to_string(slot) + " longer than 65535 bytes");
    // Spilling happens before the entry is added, so its positions stay in one run; split, they
    // would be encoded as two entries for one document. An entry larger than the whole buffer is
    // still taken once the buffer is empty.
    if (m_Keys.size() + count > m_nMaxKeys && !m_Keys.empty() && !Spill(error)) return false;
    if (s >= m_Present.size()) {
        // The per-slot tables reach only as far as the highest slot added.
        m_LastDoc.resize(s + 1, 0);
        m_EncodedDoc.resize(s + 1, 0);
        m_Present.resize(s + 1, false);
        m_Encoded.resize(s + 1, false);
    }
    const std::uint64_t head = (static_cast<std::uint64_t>(slot) << kSlotShift) | (std::uint64_t{doc} << kDocShift);
    for (std::size_t i = 0; i < count; ++i) m_Keys.push_back(head | positions[i]);
    m_LastDoc[s] = doc;
    m_Present[s] = true;
    ++m_nEntries;
    return true;
}

// Sorts the keys by slot, keeping arrival order within a slot (documents
// and positions ascend there already), and encodes them into m_Run as run
// records: u32 slot, u32 length, the slot's entries.
void CSpillIndexWriter::SortAndEncode() {
    // Two stable counting passes over the 17 slot bits: 9 low, then 8 high.
    m_Sorted.resize(m_Keys.size());
    std::vector<std::size_t> count(512);
    std::uint64_t* from = m_Keys.data();
    std::uint64_t* to = m_Sorted.data();
    for (int pass = 0; pass < 2; ++pass) {
        // Slot 1000 is sorted by 488 in the first pass (1000 & 511) and by 1 in the second (1000
        // >> 9).
        const int shift = kSlotShift + (pass == 0 ? 0 : 9);
        const std::uint64_t mask = pass == 0 ? 511 : 255;
        std::fill(count.begin(), count.end(), 0);
        for (std::size_t i = 0; i < m_Keys.size(); ++i) ++count[(from[i] >> shift) & mask];
        std::size_t sum = 0;
        for (auto& c : count) {
            const std::size_t n = c;
            c = sum;
            sum += n;
        }
        // Walking forward and advancing each start keeps equal slots in arrival order; the second
        // pass needs that to preserve the first, and the encoder to see ascending documents.
        for (std::size_t i = 0; i < m_Keys.size(); ++i) to[count[(from[i] >> shift) & mask]++] = from[i];
        std::swap(from, to);
    }
    // After two passes the sorted keys are back in m_Keys.

    m_Run.clear();
    const std::uint64_t* k = m_Keys.data();
    const std::uint64_t* end = k + m_Keys.size();
    while (k < end) {
        const auto slot = static_cast<std::uint32_t>(*k >> kSlotShift);
        AppendLE32(m_Run, slot);
        // The length is known only after encoding, so its place is kept as an index, which stays
        // valid when m_Run reallocates.
        const std::size_t lengthAt = m_Run.size();
        AppendLE32(m_Run, 0);
        for (; k < end && static_cast<std::uint32_t>(*k >> kSlotShift) == slot;) {
            const auto doc = static_cast<std::uint32_t>((*k >> kDocShift) & (kDocLimit - 1));
            // m_Encoded and m_EncodedDoc outlive the run: if an earlier run ended this slot at
            // document 10 and this one begins with 15, 5 is packed, and the pieces join into one
            // continuous list.
            AppendPacked(m_Run, m_Encoded[slot] ? doc - m_EncodedDoc[slot] : doc);
            m_EncodedDoc[slot] = doc;
            m_Encoded[slot] = true;
            const std::size_t dataAt = m_Run.size();
            m_Run.append(2, '\0');
            std::uint32_t previous = 0;
            // Slot and document are compared together, so the entry also ends where the next slot
            // begins with the same document number.
            for (; k < end && (*k >> kDocShift) == ((std::uint64_t{slot} << (kSlotShift - kDocShift)) | doc); ++k) {
                const auto pos = static_cast<std::uint32_t>(*k & kPosMask);
                AppendPacked(m_Run, pos - previous);
                previous = pos;
            }
            // Fits 16 bits because AddDocument limited the entry's position data to 65535 bytes.
            PutLE16(reinterpret_cast<unsigned char*>(&m_Run[dataAt]),
                    static_cast<std::uint16_t>(m_Run.size() - dataAt - 2));
        }
        PutLE32(reinterpret_cast<unsigned char*>(&m_Run[lengthAt]),
                static_cast<std::uint32_t>(m_Run.size() - lengthAt - 4));
    }
    m_Keys.clear();
}

bool CSpillIndexWriter::Spill(std::string* error) {
    const std::string path =
        JoinPath(m_strTempDir, m_strRunPrefix + "." + std::to_string(m_RunPaths.size()) + ".run");
    FilePtr f(std::fopen(path.c_str(), "wb"));
    if (!f) return Fail(error, "cannot create the spill file " + path + ": " + std::strerror(errno));
    // Listed as soon as the file exists, so RemoveRuns deletes it even if the write below fails.
    m_RunPaths.push_back(path);
    SortAndEncode();
    if (!m_Run.empty() && std::fwrite(m_Run.data(), 1, m_Run.size(), f.get()) != m_Run.size())
        return Fail(error, "cannot write the spill file " + path + ": " + std::strerror(errno));
    // Buffered bytes may fail only at close, so the result is checked instead of leaving it to
    // FileCloser.
    if (std::fclose(f.release()) != 0) return Fail(error, "cannot write the spill file " + path + ": " + std::strerror(errno));
    m_Run.clear();
    return true;
}

// Consumes the collected entries: once the posting file is closed, the run files are deleted and
// m_Run is freed, before the header is written.
bool CSpillIndexWriter::Write(const std::string& dir, const std::string& base, int kind, std::string* error) {
    std::uint64_t totalBlocks = 0;
    // What is still in memory is encoded too and read like the last run.
    SortAndEncode();
    std::vector<RunReader> runs(m_RunPaths.size() + (m_Run.empty() ? 0 : 1));
    std::vector<std::string> runNames = m_RunPaths;
    for (std::size_t i = 0; i < m_RunPaths.size(); ++i) {
        runs[i].file.reset(std::fopen(m_RunPaths[i].c_str(), "rb"));
        if (!runs[i].file)
            return Fail(error, "cannot reopen the spill file " + m_RunPaths[i] + ": " + std::strerror(errno));
        runs[i].buffer.reset(new char[kRunBuffer]);
        std::setvbuf(runs[i].file.get(), runs[i].buffer.get(), _IOFBF, kRunBuffer);
    }
    if (!m_Run.empty()) {
        // The stream reads m_Run in place, so m_Run must stay untouched until runs is cleared.
        runs.back().file.reset(::fmemopen(m_Run.data(), m_Run.size(), "rb"));
        if (!runs.back().file) return Fail(error, "cannot read the index buffers");
        runNames.push_back("(memory)");
    }
    for (std::size_t i = 0; i < runs.size(); ++i)
        if (!runs[i].Next(error, runNames[i])) return false;

    const std::string stem = IndexStem(dir, base, kind);
    const std::string postingPath = stem + fmt::kPostingSuffix;
    const std::string headerPath = stem + fmt::kHeaderSuffix;
    // Declared before out so that it is destroyed after it; closing the stream still flushes from
    // this buffer.
    std::unique_ptr<char[]> outBuffer(new char[kOutBuffer]);
    FilePtr out(std::fopen(postingPath.c_str(), "wb"));
    if (!out) return Fail(error, "cannot create " + postingPath + ": " + std::strerror(errno));
    std::setvbuf(out.get(), outBuffer.get(), _IOFBF, kOutBuffer);

    // Slots at and past m_Present.size() were never added.
    const auto used = static_cast<std::uint32_t>(m_Present.size());
    std::vector<std::int32_t> firstBlock(used, -1);
    std::vector<std::int32_t> chain;
    std::vector<char> copy(1 << 16);
    std::uint64_t written = 0;
    static const char zeros[fmt::kBlock] = {};
    for (std::uint32_t slot = 0; slot < used; ++slot) {
        if (!m_Present[slot]) continue;
        std::uint64_t listBytes = 0;
        // Slots ascend in each run and in this loop, so a run is finished, waiting at this slot or
        // at a later one, and one forward pass is enough. Taking runs in spill order keeps the
        // document gaps right.
        for (std::size_t r = 0; r < runs.size(); ++r) {
            RunReader& run = runs[r];
            if (run.atEnd || run.slot != slot) continue;
            std::uint32_t left = run.length;
            while (left > 0) {
                const std::size_t n = std::min<std::size_t>(left, copy.size());
                if (std::fread(copy.data(), 1, n, run.file.get()) != n)
                    return Fail(error, "cannot read the spill file " + runNames[r] + ": " + std::strerror(errno));
                if (std::fwrite(copy.data(), 1, n, out.get()) != n)
                    return Fail(error, "cannot write " + postingPath + ": " + std::strerror(errno));
                left -= static_cast<std::uint32_t>(n);
            }
            listBytes += run.length;
            if (!run.Next(error, runNames[r])) return false;
        }

        // Each list takes whole blocks of its own, its tail zero-filled.
        const std::uint64_t blocks = std::max<std::uint64_t>(1, (listBytes + fmt::kBlock - 1) / fmt::kBlock);
        if ((totalBlocks + blocks) * fmt::kBlock > kMaxPostingBytes)
            return Fail(error, "the posting file " + postingPath + " would pass 2^31 blocks: the book is too large");
        // For 5000 bytes and 4096-byte blocks, two blocks are taken and 3192 zeros added. A
        // present slot has data, so pad is below one block and zeros is long enough.
        const std::uint64_t pad = blocks * fmt::kBlock - listBytes;
        if (pad && std::fwrite(zeros, 1, pad, out.get()) != pad)
            return Fail(error, "cannot write " + postingPath + ": " + std::strerror(errno));
        firstBlock[slot] = static_cast<std::int32_t>(totalBlocks);
        // Blocks are appended in number order, so chain's index is the block number: a three-block
        // list at block 5 adds 6, 7, -1.
        for (std::uint64_t k = 0; k + 1 < blocks; ++k) chain.push_back(static_cast<std::int32_t>(totalBlocks + k + 1));
        chain.push_back(-1);
        totalBlocks += blocks;
        written += blocks * fmt::kBlock;
    }
    if (std::fclose(out.release()) != 0) return Fail(error, "cannot write " + postingPath + ": " + std::strerror(errno));
    // The streams go first: they read from the run files and from m_Run, which are removed next.
    runs.clear();
    RemoveRuns();
    std::string().swap(m_Run);
    m_nPostingBytes = written;

    // Header: first-block table, two zeroed reserved blocks, last-document
    // table, block chain. Only the used slots' entries are built; the rest
    // of each table is written as its fill (first block -1, last document
    // 0), so no header-sized buffer is needed.
    std::string tables(8 * static_cast<std::size_t>(used), '\0');
    auto* h = reinterpret_cast<unsigned char*>(tables.data());
    for (std::uint32_t slot = 0; slot < used; ++slot) {
        PutLE32(h + 4 * slot, static_cast<std::uint32_t>(firstBlock[slot]));
        PutLE32(h + 4 * (used + slot), m_Present[slot] ? m_LastDoc[slot] : 0);
    }
    std::string chainBytes(chain.size() * 4, '\0');
    for (std::size_t b = 0; b < chain.size(); ++b)
        PutLE32(reinterpret_cast<unsigned char*>(&chainBytes[4 * b]), static_cast<std::uint32_t>(chain[b]));
    FilePtr hf(std::fopen(headerPath.c_str(), "wb"));
    if (!hf) return Fail(error, "cannot create " + headerPath + ": " + std::strerror(errno));
    const std::size_t usedBytes = 4 * static_cast<std::size_t>(used);
    const std::size_t unusedBytes = 4 * static_cast<std::size_t>(fmt::kSlots - used);
    // The pieces go out in file order and the first short write stops the chain. Four 0xFF bytes
    // read as -1, the mark of an empty slot; with 3 used slots of 100000, 12 bytes come from the
    // table and 399,988 are fill.
    if (std::fwrite(h, 1, usedBytes, hf.get()) != usedBytes || !WriteFill(hf.get(), 0xFF, unusedBytes) ||
        !WriteFill(hf.get(), 0, fmt::kLastDocOffset - fmt::kFirstBlockOffset - 4 * fmt::kSlots) ||
        std::fwrite(h + usedBytes, 1, usedBytes, hf.get()) != usedBytes ||
        !WriteFill(hf.get(), 0, unusedBytes + (fmt::kChainOffset - fmt::kLastDocOffset - 4 * fmt::kSlots)) ||
        (!chainBytes.empty() && std::fwrite(chainBytes.data(), 1, chainBytes.size(), hf.get()) != chainBytes.size()))
        return Fail(error, "cannot write " + headerPath + ": " + std::strerror(errno));
    if (std::fclose(hf.release()) != 0) return Fail(error, "cannot write " + headerPath + ": " + std::strerror(errno));
    return true;
}

}  // namespace koten
