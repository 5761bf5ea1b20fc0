/*
 * Collects encoded posting lists in memory, one per term slot, and lays them out as a
 * block-chained index. AddDocument checks an entry, delta-encodes it and appends it to its slot's
 * list, with lastDoc serving as the base of the next document delta. Write then counts blocks,
 * assigns them physical numbers, copies the lists in and fills the first-block, last-document and
 * chain tables. It is const and leaves the lists intact.
 */
#include "core/dataset/index_writer.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <random>

#include "core/common/byte_order.h"
#include "core/common/fail.h"
#include "core/dataset/write_file.h"
#include "core/search/packed_number.h"
#include "core/search/term_slot.h"
#include "core/search/index_format.h"

namespace koten {

namespace fmt = index_format;


CIndexWriter::CIndexWriter() : m_Lists(fmt::kSlots) {}

bool CIndexWriter::AddDocument(std::int32_t slot, std::uint32_t doc, const std::vector<std::uint32_t>& positions,
                               std::string* error) {
    if (slot < 0 || static_cast<std::uint32_t>(slot) >= fmt::kSlots)
        return Fail(error, "term slot " + std::to_string(slot) + " outside 0..99999");
    if (positions.empty()) return Fail(error, "a document entry needs at least one position");
    List& list = m_Lists[static_cast<std::size_t>(slot)];
    if (list.any && doc <= list.lastDoc)
        return Fail(error, "documents of slot " + std::to_string(slot) + " must ascend");
    const std::uint32_t delta = list.any ? doc - list.lastDoc : doc;
    if (delta > kMaxPacked) return Fail(error, "document delta beyond a packed number");
    // Encoded aside first, so an entry refused halfway leaves the list unchanged.
    std::string data;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        if (i > 0 && positions[i] <= positions[i - 1]) return Fail(error, "positions must ascend");
        // The first position is stored whole, the rest as gaps: 3, 10, 12 is packed as 3, 7, 2.
        const std::uint32_t d = i == 0 ? positions[0] : positions[i] - positions[i - 1];
        if (d > kMaxPacked) return Fail(error, "position delta beyond a packed number");
        AppendPacked(data, d);
    }
    // The length goes into a 16-bit field ahead of the data.
    if (data.size() > 0xFFFF) return Fail(error, "position data longer than 65535 bytes");
    AppendPacked(list.bytes, delta);
    AppendLE16(list.bytes, static_cast<std::uint16_t>(data.size()));
    list.bytes += data;
    list.lastDoc = doc;
    list.any = true;
    return true;
}

const std::string& CIndexWriter::ListBytes(std::int32_t slot) const {
    static const std::string empty;
    if (slot < 0 || static_cast<std::uint32_t>(slot) >= fmt::kSlots) return empty;
    return m_Lists[static_cast<std::size_t>(slot)].bytes;
}

// Zero means either no documents or document 0 as the last one.
std::uint32_t CIndexWriter::LastDoc(std::int32_t slot) const {
    if (slot < 0 || static_cast<std::uint32_t>(slot) >= fmt::kSlots) return 0;
    return m_Lists[static_cast<std::size_t>(slot)].lastDoc;
}

bool CIndexWriter::Write(const std::string& dir, const std::string& base, int kind, std::string* error) const {
    // Each list takes whole blocks of its own (at least one); block k of the
    // layout gets the physical number order[k], so a shuffled order scatters
    // the chains across the file exactly as a reader must follow them.
    std::uint64_t total = 0;
    // Rounds up to whole blocks: with 4096-byte blocks, 4096 bytes take one and 4097 take two.
    for (const List& list : m_Lists)
        if (list.any) total += std::max<std::uint64_t>(1, (list.bytes.size() + fmt::kBlock - 1) / fmt::kBlock);
    if (total > static_cast<std::uint64_t>(INT32_MAX)) return Fail(error, "too many blocks");
    std::vector<std::int32_t> order(total);
    std::iota(order.begin(), order.end(), 0);
    if (m_nShuffleSeed != 0) {
        std::mt19937 rng(m_nShuffleSeed);
        std::shuffle(order.begin(), order.end(), rng);
    }

    std::string header(fmt::kChainOffset + 4 * total, '\0');
    auto* h = reinterpret_cast<unsigned char*>(header.data());
    std::string postings(total * fmt::kBlock, '\0');
    // Starting at -1 means only links to a following block need setting; the last block of each
    // list keeps the end mark.
    std::vector<std::int32_t> chain(total, -1);
    std::uint64_t next = 0;
    for (std::uint32_t slot = 0; slot < fmt::kSlots; ++slot) {
        const List& list = m_Lists[slot];
        std::int32_t first = -1;
        if (list.any) {
            const std::uint64_t blocks = std::max<std::uint64_t>(1, (list.bytes.size() + fmt::kBlock - 1) / fmt::kBlock);
            first = order[next];
            for (std::uint64_t k = 0; k < blocks; ++k) {
                const std::int32_t b = order[next + k];
                const std::size_t from = static_cast<std::size_t>(k * fmt::kBlock);
                // A full block for all but the last; the inner min keeps the unsigned subtraction
                // from wrapping.
                const std::size_t n = std::min<std::size_t>(fmt::kBlock, list.bytes.size() - std::min(from, list.bytes.size()));
                if (n) std::memcpy(&postings[static_cast<std::size_t>(b) * fmt::kBlock], list.bytes.data() + from, n);
                // Unshuffled, a three-block list starting at block 5 gives chain[5] = 6 and
                // chain[6] = 7, while chain[7] stays -1.
                if (k + 1 < blocks) chain[static_cast<std::size_t>(b)] = order[next + k + 1];
            }
            next += blocks;
        }
        // An empty slot gets first block -1 and last document 0; the -1 tells it from a slot whose
        // only document is 0.
        PutLE32(h + fmt::kFirstBlockOffset + 4 * slot, static_cast<std::uint32_t>(first));
        PutLE32(h + fmt::kLastDocOffset + 4 * slot, list.any ? list.lastDoc : 0);
    }
    for (std::uint64_t b = 0; b < total; ++b)
        PutLE32(h + fmt::kChainOffset + 4 * b, static_cast<std::uint32_t>(chain[b]));

    const std::string stem = IndexStem(dir, base, kind);
    // The postings are written only if the header was.
    return WriteWholeFile(stem + fmt::kHeaderSuffix, header, error) &&
           WriteWholeFile(stem + fmt::kPostingSuffix, postings, error);
}

}  // namespace koten
