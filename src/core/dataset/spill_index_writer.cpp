#include "core/dataset/spill_index_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "core/common/byte_order.h"
#include "core/common/paths.h"
#include "core/dataset/index_writer.h"
#include "core/search/index.h"
#include "core/search/index_format.h"

namespace koten {

namespace fmt = index_format;

namespace {

bool Fail(std::string* error, const std::string& what) {
    if (error) *error = what;
    return false;
}

struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f) std::fclose(f);
    }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Posting files past 4 GiB are beyond what the data set may hold.
constexpr std::uint64_t kMaxPostingBytes = 0xFFFFFFFFull;

// One spilled run, read forward record by record:
//   u32 slot, u32 length, length bytes of encoded entries; slots ascend.
struct RunReader {
    std::vector<char> buffer;  // stdio buffer; declared first so it outlives the file
    FilePtr file;
    std::uint32_t slot = 0;
    std::uint32_t length = 0;
    bool atEnd = false;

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

}  // namespace

CSpillIndexWriter::CSpillIndexWriter(std::string tempDir, std::string runPrefix, std::size_t memoryBudget)
    : m_strTempDir(std::move(tempDir)),
      m_strRunPrefix(std::move(runPrefix)),
      m_nBudget(std::max<std::size_t>(memoryBudget, 4096)),
      m_Buffers(fmt::kSlots),
      m_LastDoc(fmt::kSlots, 0),
      m_Present(fmt::kSlots, false) {}

CSpillIndexWriter::~CSpillIndexWriter() { RemoveRuns(); }

void CSpillIndexWriter::RemoveRuns() {
    for (const auto& path : m_RunPaths) std::remove(path.c_str());
    m_RunPaths.clear();
}

bool CSpillIndexWriter::AddDocument(std::int32_t slot, std::uint32_t doc, const std::uint32_t* positions,
                                    std::size_t count, std::string* error) {
    if (slot < 0 || static_cast<std::uint32_t>(slot) >= fmt::kSlots)
        return Fail(error, "term slot " + std::to_string(slot) + " outside 0..99999");
    if (count == 0) return Fail(error, "a document entry needs at least one position");
    const auto s = static_cast<std::size_t>(slot);
    if (m_Present[s] && doc <= m_LastDoc[s])
        return Fail(error, "documents of slot " + std::to_string(slot) + " must ascend");
    const std::uint32_t delta = m_Present[s] ? doc - m_LastDoc[s] : doc;
    if (delta > kMaxPacked)
        return Fail(error, "document " + std::to_string(doc) + ": the gap to the previous document of slot " +
                               std::to_string(slot) + " exceeds what a packed number holds");

    std::string& buf = m_Buffers[s];
    const std::size_t rollback = buf.size();
    AppendPacked(buf, delta);
    const std::size_t lengthAt = buf.size();
    buf.append(2, '\0');
    std::uint32_t previous = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0 && positions[i] <= previous) {
            buf.resize(rollback);
            return Fail(error, "positions must ascend");
        }
        const std::uint32_t d = positions[i] - previous;
        if (d > kMaxPacked) {
            buf.resize(rollback);
            return Fail(error, "document " + std::to_string(doc) + ": position " + std::to_string(positions[i]) +
                                   " is beyond what positions can encode");
        }
        AppendPacked(buf, d);
        previous = positions[i];
    }
    const std::size_t dataLength = buf.size() - lengthAt - 2;
    if (dataLength > 0xFFFF) {
        buf.resize(rollback);
        return Fail(error, "document " + std::to_string(doc) + ": position data of slot " + std::to_string(slot) +
                               " longer than 65535 bytes");
    }
    PutLE16(reinterpret_cast<unsigned char*>(&buf[lengthAt]), static_cast<std::uint16_t>(dataLength));

    const std::size_t added = buf.size() - rollback;
    if (rollback == 0) m_Touched.push_back(static_cast<std::uint32_t>(slot));
    m_LastDoc[s] = doc;
    m_Present[s] = true;
    m_nBuffered += added;
    m_nListBytes += added;
    ++m_nEntries;
    if (m_nBuffered >= m_nBudget) return Spill(error);
    return true;
}

bool CSpillIndexWriter::Spill(std::string* error) {
    const std::string path =
        JoinPath(m_strTempDir, m_strRunPrefix + "." + std::to_string(m_RunPaths.size()) + ".run");
    FilePtr f(std::fopen(path.c_str(), "wb"));
    if (!f) return Fail(error, "cannot create the spill file " + path + ": " + std::strerror(errno));
    m_RunPaths.push_back(path);
    std::sort(m_Touched.begin(), m_Touched.end());
    for (std::uint32_t slot : m_Touched) {
        std::string& buf = m_Buffers[slot];
        unsigned char head[8];
        PutLE32(head, slot);
        PutLE32(head + 4, static_cast<std::uint32_t>(buf.size()));
        if (std::fwrite(head, 1, sizeof head, f.get()) != sizeof head ||
            std::fwrite(buf.data(), 1, buf.size(), f.get()) != buf.size())
            return Fail(error, "cannot write the spill file " + path + " (disk full?)");
        buf.clear();
    }
    if (std::fclose(f.release()) != 0) return Fail(error, "cannot write the spill file " + path + " (disk full?)");
    m_nBuffered = 0;
    m_Touched.clear();
    // Kept capacity saves reallocation in the next round, but it must not
    // outgrow the budget: a book whose vocabulary shifts would pile it up.
    std::size_t capacity = 0;
    for (const auto& buf : m_Buffers) capacity += buf.capacity();
    if (capacity > m_nBudget) {
        for (auto& buf : m_Buffers) std::string().swap(buf);
    }
    return true;
}

bool CSpillIndexWriter::Write(const std::string& dir, const std::string& base, int kind, std::string* error) {
    std::uint64_t totalBlocks = 0;
    std::vector<RunReader> runs(m_RunPaths.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
        runs[i].file.reset(std::fopen(m_RunPaths[i].c_str(), "rb"));
        if (!runs[i].file) return Fail(error, "cannot reopen the spill file " + m_RunPaths[i]);
        runs[i].buffer.resize(256 * 1024);
        std::setvbuf(runs[i].file.get(), runs[i].buffer.data(), _IOFBF, runs[i].buffer.size());
        if (!runs[i].Next(error, m_RunPaths[i])) return false;
    }

    const std::string stem = CIndex::IndexStem(dir, base, kind);
    const std::string postingPath = stem + fmt::kPostingSuffix;
    const std::string headerPath = stem + fmt::kHeaderSuffix;
    std::vector<char> outBuffer(1 << 20);
    FilePtr out(std::fopen(postingPath.c_str(), "wb"));
    if (!out) return Fail(error, "cannot create " + postingPath + ": " + std::strerror(errno));
    std::setvbuf(out.get(), outBuffer.data(), _IOFBF, outBuffer.size());

    std::vector<std::int32_t> firstBlock(fmt::kSlots, -1);
    std::vector<std::int32_t> chain;
    std::vector<char> copy(1 << 16);
    std::uint64_t written = 0;
    static const char zeros[fmt::kBlock] = {};
    for (std::uint32_t slot = 0; slot < fmt::kSlots; ++slot) {
        if (!m_Present[slot]) continue;
        std::uint64_t listBytes = 0;
        for (std::size_t r = 0; r < runs.size(); ++r) {
            RunReader& run = runs[r];
            if (run.atEnd || run.slot != slot) continue;
            std::uint32_t left = run.length;
            while (left > 0) {
                const std::size_t n = std::min<std::size_t>(left, copy.size());
                if (std::fread(copy.data(), 1, n, run.file.get()) != n)
                    return Fail(error, "cannot read the spill file " + m_RunPaths[r]);
                if (std::fwrite(copy.data(), 1, n, out.get()) != n)
                    return Fail(error, "cannot write " + postingPath + " (disk full?)");
                left -= static_cast<std::uint32_t>(n);
            }
            listBytes += run.length;
            if (!run.Next(error, m_RunPaths[r])) return false;
        }
        std::string& buf = m_Buffers[slot];
        if (!buf.empty() && std::fwrite(buf.data(), 1, buf.size(), out.get()) != buf.size())
            return Fail(error, "cannot write " + postingPath + " (disk full?)");
        listBytes += buf.size();
        std::string().swap(buf);

        // Each list takes whole blocks of its own, its tail zero-filled.
        const std::uint64_t blocks = std::max<std::uint64_t>(1, (listBytes + fmt::kBlock - 1) / fmt::kBlock);
        if ((totalBlocks + blocks) * fmt::kBlock > kMaxPostingBytes)
            return Fail(error, "the posting file " + postingPath + " would reach 4 GiB: the book is too large");
        const std::uint64_t pad = blocks * fmt::kBlock - listBytes;
        if (pad && std::fwrite(zeros, 1, pad, out.get()) != pad)
            return Fail(error, "cannot write " + postingPath + " (disk full?)");
        firstBlock[slot] = static_cast<std::int32_t>(totalBlocks);
        for (std::uint64_t k = 0; k + 1 < blocks; ++k) chain.push_back(static_cast<std::int32_t>(totalBlocks + k + 1));
        chain.push_back(-1);
        totalBlocks += blocks;
        written += blocks * fmt::kBlock;
    }
    if (std::fclose(out.release()) != 0) return Fail(error, "cannot write " + postingPath + " (disk full?)");
    runs.clear();
    RemoveRuns();
    m_nPostingBytes = written;

    // Header: first-block table, two zeroed reserved blocks, last-document
    // table, block chain.
    std::string header(fmt::kChainOffset, '\0');
    auto* h = reinterpret_cast<unsigned char*>(header.data());
    for (std::uint32_t slot = 0; slot < fmt::kSlots; ++slot) {
        PutLE32(h + fmt::kFirstBlockOffset + 4 * slot, static_cast<std::uint32_t>(firstBlock[slot]));
        PutLE32(h + fmt::kLastDocOffset + 4 * slot, m_Present[slot] ? m_LastDoc[slot] : 0);
    }
    std::string chainBytes(chain.size() * 4, '\0');
    for (std::size_t b = 0; b < chain.size(); ++b)
        PutLE32(reinterpret_cast<unsigned char*>(&chainBytes[4 * b]), static_cast<std::uint32_t>(chain[b]));
    FilePtr hf(std::fopen(headerPath.c_str(), "wb"));
    if (!hf) return Fail(error, "cannot create " + headerPath + ": " + std::strerror(errno));
    if (std::fwrite(header.data(), 1, header.size(), hf.get()) != header.size() ||
        (!chainBytes.empty() && std::fwrite(chainBytes.data(), 1, chainBytes.size(), hf.get()) != chainBytes.size()))
        return Fail(error, "cannot write " + headerPath + " (disk full?)");
    if (std::fclose(hf.release()) != 0) return Fail(error, "cannot write " + headerPath + " (disk full?)");
    return true;
}

}  // namespace koten
