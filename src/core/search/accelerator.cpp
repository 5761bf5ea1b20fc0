// Reading the accelerator (layout: accelerator_format.h).
//
// A phrase of L consecutive slots s0..s(L-1) occurs at p exactly when the
// bigrams (s0,s1) at p, (s2,s3) at p+2, ... cover every slot; so the
// match reads the bigrams at offsets 0, 2, 4, ... and, for an odd number of
// bigrams, the last one at L-2: ceil((L-1)/2) lists per segment. A phrase
// of two slots is one list whose position counts are its hit counts.
#include "core/search/accelerator.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

#include "core/common/open_problem.h"
#include "core/search/accelerator_format.h"
#include "core/search/index_files.h"
#include "core/search/keyword_match.h"

namespace koten {

namespace fmt = accel_format;

namespace {

// Built byte by byte, so neither the alignment of p nor the machine's byte order matters: 01 02 00
// 00 gives 513. The caller must have checked that four bytes are there.
std::uint32_t Le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint64_t Le64(const std::uint8_t* p) {
    return static_cast<std::uint64_t>(Le32(p)) | (static_cast<std::uint64_t>(Le32(p + 4)) << 32);
}

// Unsigned LEB128 inside [p, end); false when it runs past end or over 10
// bytes.
inline bool ReadVarint(const std::uint8_t*& p, const std::uint8_t* end, std::uint64_t& v) {
    // Short cut for values below 128, which take a single byte.
    if (p < end && *p < 0x80) {
        v = *p++;
        return true;
    }
    // Seven bits per byte, lowest group first, with the top bit set while more bytes follow: AC 02
    // gives 0x2C + (2 << 7) = 300.
    v = 0;
    for (unsigned shift = 0; shift < 70; shift += 7) {
        if (p >= end) return false;
        const std::uint8_t b = *p++;
        v |= static_cast<std::uint64_t>(b & 0x7F) << shift;
        if (b < 0x80) return true;
    }
    return false;
}

// One bigram list of one segment, document entry by document entry.
struct ListCursor {
    const std::uint8_t* p = nullptr;
    const std::uint8_t* end = nullptr;
    // The segment's documents run from firstDoc up to but not including endDoc. The first entry's
    // delta counts from firstDoc, later ones from the entry before.
    std::uint32_t firstDoc = 0, endDoc = 0;
    std::uint64_t doc = 0;
    std::uint64_t count = 0;
    const std::uint8_t* pos = nullptr;  // the entry's position bytes
    const std::uint8_t* posEnd = nullptr;
    // False until an entry is read or a skip is taken. It selects the base of the next delta and
    // whether a delta of 0 is allowed.
    bool started = false;
    // Skips (bigram lists): the area not yet read, the first entry, and
    // the next skip when loaded.
    const std::uint8_t* skipP = nullptr;
    const std::uint8_t* skipEnd = nullptr;
    const std::uint8_t* entries = nullptr;
    // Running sums over the skips read so far: a document, and the offset from entries of the byte
    // just after that document's entry.
    std::uint64_t skipDoc = 0, skipOff = 0;
    bool skipLoaded = false, skipStarted = false;
};

enum class Step { kEntry, kEnd, kDamage };

// positional: a bigram's entry (with position data), else a single slot's.
Step NextEntry(ListCursor& c, bool positional = true) {
    // A list may end only between entries; running out of bytes inside one is damage.
    if (c.p == c.end) return Step::kEnd;
    std::uint64_t delta = 0, count = 0, bytes = 0;
    if (!ReadVarint(c.p, c.end, delta) || !ReadVarint(c.p, c.end, count) ||
        (positional && !ReadVarint(c.p, c.end, bytes)))
        return Step::kDamage;
    if (!positional) bytes = 0;  // no position data
    // Only the first entry may have delta 0, meaning firstDoc itself. Later a 0 would repeat a
    // document.
    if (c.started && delta == 0) return Step::kDamage;
    // With firstDoc 1000, the deltas 0, 5, 3 give documents 1000, 1005 and 1008.
    const std::uint64_t doc = (c.started ? c.doc : c.firstDoc) + delta;
    // The delta is also tested alone, because a huge one could wrap the sum back into range. A
    // position takes at least one byte, so a count above the byte length cannot be true.
    if (delta >= c.endDoc || doc >= c.endDoc || count == 0 || (positional && count > bytes) ||
        bytes > static_cast<std::uint64_t>(c.end - c.p))
        return Step::kDamage;
    c.doc = doc;
    c.count = count;
    c.started = true;
    if (!positional) return Step::kEntry;
    // The position bytes are only marked and stepped over here. DecodePositions reads them later,
    // for documents that all the lists share.
    c.pos = c.p;
    c.posEnd = c.p + bytes;
    c.p = c.posEnd;
    return Step::kEntry;
}

// Reads the skip area's length and leaves the cursor at the first entry.
bool OpenSkips(ListCursor& c) {
    // The cursor must already be past the two slot numbers that head the list, since the skip
    // length follows them.
    std::uint64_t bytes = 0;
    if (!ReadVarint(c.p, c.end, bytes) || bytes > static_cast<std::uint64_t>(c.end - c.p)) return false;
    c.skipP = c.p;
    c.skipEnd = c.p + bytes;
    c.p = c.entries = c.skipEnd;
    return true;
}

// Moves to the first entry whose document is at least d: over whole runs
// of entries by the skips, then entry by entry.
Step AdvanceTo(ListCursor& c, std::uint64_t d) {
    // A cursor already at or past d stays where it is. From document 10 with d = 500 and skips at
    // 200, 450 and 700, it jumps past 200, then past 450, keeps 700 loaded, and reads single
    // entries until one reaches 500 or more.
    while (c.doc < d) {
        if (!c.skipLoaded && c.skipP != c.skipEnd) {
            std::uint64_t dd = 0, od = 0;
            if (!ReadVarint(c.skipP, c.skipEnd, dd) || !ReadVarint(c.skipP, c.skipEnd, od) ||
                (c.skipStarted && (dd == 0 || od == 0)))
                return Step::kDamage;
            c.skipDoc = (c.skipStarted ? c.skipDoc : c.firstDoc) + dd;
            c.skipOff += od;
            // The increments are tested as well as the sums, so a wrapped sum cannot pass for a
            // valid document or offset.
            if (dd >= c.endDoc || c.skipDoc >= c.endDoc || od > static_cast<std::uint64_t>(c.end - c.entries) ||
                c.skipOff > static_cast<std::uint64_t>(c.end - c.entries))
                return Step::kDamage;
            c.skipLoaded = c.skipStarted = true;
        }
        // A skip is taken only when its document is below d, so the loop cannot end right after a
        // jump. That matters because a jump sets doc but not count or pos; NextEntry must run
        // before the caller uses them.
        if (c.skipLoaded && c.skipDoc < d) {
            const std::uint8_t* to = c.entries + c.skipOff;
            // Reading entry by entry does not consume skips, so a skip may lie at or behind the
            // cursor. It is then dropped, and the cursor never moves backwards.
            if (to > c.p) {
                c.p = to;
                c.doc = c.skipDoc;
                c.started = true;
            }
            // Only a used or outdated skip is dropped. One at or beyond d stays loaded for a later
            // call with a larger d.
            c.skipLoaded = false;
            continue;
        }
        const Step st = NextEntry(c);
        if (st != Step::kEntry) return st;
    }
    return Step::kEntry;
}

// The entry's positions, ascending; false when they break the rules.
bool DecodePositions(const ListCursor& c, std::vector<std::uint64_t>& out) {
    out.clear();
    const std::uint8_t* p = c.pos;
    std::uint64_t at = 0;
    for (std::uint64_t i = 0; i < c.count; ++i) {
        std::uint64_t d = 0;
        // The first position may be 0, but a later delta of 0 would repeat a position. Bounding d
        // before the addition keeps the sum from wrapping. The deltas 4, 3, 10 give 4, 7, 17.
        if (!ReadVarint(p, c.posEnd, d) || (i > 0 && d == 0) || d > 0xFFFFFFFFull) return false;
        at += d;
        if (at > 0xFFFFFFFFull) return false;
        out.push_back(at);
    }
    // Bytes left over mean that the count and the byte length disagree.
    return p == c.posEnd;
}

// Bigram offsets that cover a phrase of n slots.
std::vector<std::size_t> CoverOffsets(std::size_t n) {
    // Needs n of at least 2, or back() would be called on an empty vector; MatchPhrase sends
    // single slots elsewhere. For n = 4 the offsets are 0 and 2. For n = 5 they are 0, 2 and then
    // 3, which overlaps slot 3 to reach slot 4.
    std::vector<std::size_t> o;
    for (std::size_t k = 0; k + 1 < n; k += 2) o.push_back(k);
    if (o.back() + 2 < n) o.push_back(n - 2);
    return o;
}

// fmt::IndexTablesHash of the index header, read through the files'
// ReadHeader (by pread when opened from disk); false when it cannot be read.
bool TablesHash(const CIndexFiles& files, std::uint64_t& hash) {
    bool ok = true;
    hash = fmt::IndexTablesHashRead(
        files.HeaderSize(),
        [&files](std::size_t at, std::size_t n, const std::function<void(const std::uint8_t*, std::size_t)>& add) {
            return files.ReadHeader(at, n, add);
        },
        ok);
    return ok;
}

}  // namespace

std::string CAccelerator::PathFor(const std::string& stem) { return stem + fmt::kSuffix; }

CAccelerator::OpenResult CAccelerator::Open(const std::string& path, const CIndexFiles& files) {
    // Drops the earlier file's state first, so nothing of it survives if this open fails.
    Close();
    m_strPath = path;
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        // Absent is the usual case: no accelerator, nothing to say.
        m_strPath.clear();
        return OpenResult::kAbsent;
    }
    if (!m_File.Open(path, true)) return Refuse(OpenResult::kDamaged, FileProblem(path));
    return Judge(m_File.data(), m_File.size(), files, PostingStamp(files.PostingPath()));
}

// The modification time in nanoseconds, which Judge compares with the stamp in the accelerator's
// header. 2 s and 5 ns give 2000000005; a file that cannot be examined gives 0.
std::uint64_t CAccelerator::PostingStamp(const std::string& postingPath) {
    struct stat st;
    if (::stat(postingPath.c_str(), &st) != 0) return 0;
    return static_cast<std::uint64_t>(st.st_mtim.tv_sec) * 1000000000ull + static_cast<std::uint64_t>(st.st_mtim.tv_nsec);
}

// The bytes are not copied: data must stay valid until Close or the next open, and so must files,
// whose address Judge keeps.
CAccelerator::OpenResult CAccelerator::OpenBytes(const std::uint8_t* data, std::size_t size, const std::string& path,
                                                 const CIndexFiles& files, std::uint64_t postingStamp) {
    Close();
    m_strPath = path;
    return Judge(data, size, files, postingStamp);
}

// No search may be running, since the data pointer and the segment table change without a lock.
// The damage mark is cleared here, so damage found by a search lasts until the next Close or open.
void CAccelerator::Close() {
    m_File.Close();
    m_pData = nullptr;
    m_nSize = 0;
    m_arrSegments.clear();
    m_pFiles = nullptr;
    m_bOpen = false;
    m_bDamaged.store(false, std::memory_order_relaxed);
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_strProblem.clear();
}

// Returns to the closed state but keeps the reason for Problem(). It hands back why so that a
// check can refuse and return in one statement.
CAccelerator::OpenResult CAccelerator::Refuse(OpenResult why, std::string problem) {
    m_File.Close();
    m_pData = nullptr;
    m_nSize = 0;
    m_arrSegments.clear();
    m_pFiles = nullptr;
    m_bOpen = false;
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_strProblem = std::move(problem);
    return why;
}

std::string CAccelerator::Problem() const {
    // A search on another thread may be storing its damage text, so the string is copied under the
    // lock.
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_strProblem;
}

// Runs the checks in an order where each makes the next one possible: enough bytes for a header,
// the magic, the version, and only then the fields laid out by that version. kDamaged means the
// file itself is broken; kStale means another version or another index.
CAccelerator::OpenResult CAccelerator::Judge(const std::uint8_t* data, std::size_t size, const CIndexFiles& files,
                                             std::uint64_t stamp) {
    const std::string name = "検索の補助ファイル " + m_strPath;
    auto damaged = [&](const std::string& what) { return Refuse(OpenResult::kDamaged, name + " は" + what + "。"); };
    if (data == nullptr || size < fmt::kHeaderSize) return damaged("短すぎます（ヘッダーがありません）");
    if (std::memcmp(data, fmt::kMagic, sizeof fmt::kMagic) != 0) return damaged("補助ファイルの形式ではありません");
    if (Le32(data + 8) != fmt::kVersion)
        return Refuse(OpenResult::kStale, name + " は別の版（" + std::to_string(Le32(data + 8)) +
                                              "）の形式です。koten-tool accelerate で作り直せます。");
    // The header records the whole file's length, so a file cut short or grown is caught before
    // any offset in it is used.
    if (Le64(data + 40) != size)
        return damaged("途中で切れています（" + std::to_string(size) + " バイト、記録は " +
                       std::to_string(Le64(data + 40)) + " バイト）");
    // The sizes and the time stamp are compared first because they are cheap. The hash has to read
    // the index header, so it is computed only when those agree.
    std::uint64_t tablesHash = 0;
    if (!files.IsOpen() || Le64(data + 16) != files.HeaderSize() || Le64(data + 24) != files.PostingSize() ||
        Le64(data + 48) != stamp || !TablesHash(files, tablesHash) || Le64(data + 32) != tablesHash)
        return Refuse(OpenResult::kStale, name +
                                              " は今の索引から作られたものではありません（索引が作り直されています）。"
                                              "koten-tool accelerate で作り直せます。");
    const std::uint32_t count = Le32(data + 12);
    // The limit on count bounds the table allocated below, and the 64-bit product keeps the size
    // test from wrapping.
    if (count > fmt::kMaxSegments || fmt::kHeaderSize + static_cast<std::uint64_t>(count) * fmt::kSegmentSize > size)
        return damaged("区分表が壊れています（区分 " + std::to_string(count) + " 個）");
    // Filled in a local table and moved into the member only when every segment has passed.
    std::vector<Segment> segments(count);
    std::uint64_t lastEnd = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t* e = data + fmt::kHeaderSize + static_cast<std::size_t>(i) * fmt::kSegmentSize;
        Segment& s = segments[i];
        s.firstDoc = Le32(e);
        s.endDoc = Le32(e + 4);
        s.directory = Le64(e + 8);
        s.entries = Le64(e + 16);
        s.lists = Le64(e + 24);
        s.listSize = Le64(e + 32);
        // Each area is tested by subtraction, since a sum of two file values could wrap: with size
        // 1000 and lists at 900, a listSize of 100 passes and 101 fails. Segments must ascend
        // without overlap; the matchers rely on it to stop early and to return documents in order.
        const bool ok = s.firstDoc < s.endDoc && (i == 0 || s.firstDoc >= lastEnd) && s.directory <= size &&
                        s.entries <= (size - s.directory) / fmt::kEntrySize && s.lists <= size &&
                        s.listSize <= size - s.lists;
        if (!ok) return damaged("区分 " + std::to_string(i) + " の記録が壊れています");
        lastEnd = s.endDoc;
    }
    m_pData = data;
    m_nSize = size;
    m_arrSegments = std::move(segments);
    m_pFiles = &files;
    m_bOpen = true;
    return OpenResult::kOpen;
}

void CAccelerator::NoteDamage(const std::string& what) const {
    // The first damage found sets the text, and later reports return here. From then on
    // MatchPhrase refuses to answer.
    if (m_bDamaged.exchange(true)) return;
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_strProblem = "検索の補助ファイル " + m_strPath + " は" + what + "。";
}

bool CAccelerator::ReadAt(std::uint64_t at, std::size_t n, std::uint8_t* out) const {
    // Testing at first keeps the subtraction from going below zero.
    if (at > m_nSize || n > m_nSize - at) return false;
    const int fd = m_File.Descriptor();
    // Without a descriptor the bytes come from memory. Otherwise pread is used, which leaves the
    // shared file position alone, so searches running at once do not disturb each other.
    if (fd < 0) {
        std::memcpy(out, m_pData + at, n);
        return true;
    }
    for (std::size_t done = 0; done < n;) {
        const ssize_t r = ::pread(fd, out + done, n - done, static_cast<off_t>(at + done));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;  // shortened since Open
        done += static_cast<std::size_t>(r);
    }
    return true;
}

// A phrase cannot occur after the earliest of its slots' last documents: slots ending at 900, 40
// and 700 give 40, and segments starting beyond 40 need no look. Without index files there is no
// limit.
std::uint64_t CAccelerator::LastDocOf(const std::vector<std::int32_t>& slots) const {
    std::uint64_t last = ~0ull;
    if (m_pFiles)
        for (const std::int32_t slot : slots) last = std::min<std::uint64_t>(last, m_pFiles->LastDoc(slot));
    return last;
}

// False means either that the key is absent or that damage was noted, so callers must ask
// Damaged() to tell them apart.
bool CAccelerator::FindList(const Segment& s, std::uint64_t key, const std::uint8_t*& begin,
                            const std::uint8_t*& end) const {
    begin = end = nullptr;
    // Probes one at a time until the key's place is known to within
    // kWindow entries (one 4 KB read), then that window and the entry after
    // it, whose offset ends the list.
    constexpr std::uint64_t kWindow = 256;
    std::uint64_t lo = 0, hi = s.entries;
    std::uint8_t probe[8];
    // Entries before lo are below key and entries from hi on are not. With 100000 entries, nine
    // probes bring the range down to 195 or so.
    while (hi - lo > kWindow) {
        const std::uint64_t mid = lo + (hi - lo) / 2;
        if (!ReadAt(s.directory + mid * fmt::kEntrySize, sizeof probe, probe)) {
            NoteDamage("読み出せません");
            return false;
        }
        if (Le64(probe) < key) lo = mid + 1;
        else hi = mid;
    }
    // Up to 256 undecided entries, then the entry at hi, which may be the key itself, and the one
    // after it. With lo = 0 and hi = 256 that is entries 0 to 257, or fewer at the directory's
    // end.
    std::uint8_t window[(kWindow + 2) * fmt::kEntrySize];
    const std::uint64_t count = std::min(hi + 2, s.entries) - lo;
    if (count > 0 && !ReadAt(s.directory + lo * fmt::kEntrySize, count * fmt::kEntrySize, window)) {
        NoteDamage("読み出せません");
        return false;
    }
    std::uint64_t a = 0, b = hi - lo;  // the first entry not below key, in the window
    while (a < b) {
        const std::uint64_t mid = a + (b - a) / 2;
        if (Le64(window + mid * fmt::kEntrySize) < key) a = mid + 1;
        else b = mid;
    }
    // Tests for the directory's end first, because there the window holds no entry at a.
    if (lo + a == s.entries || Le64(window + a * fmt::kEntrySize) != key) return false;
    const std::uint64_t from = Le64(window + a * fmt::kEntrySize + 8);
    // A directory entry stores only where its list starts. With starts 0, 40 and 95 and a listSize
    // of 120, the lists are 40, 55 and 25 bytes long.
    const std::uint64_t to = lo + a + 1 < s.entries ? Le64(window + (a + 1) * fmt::kEntrySize + 8) : s.listSize;
    if (from > to || to > s.listSize) {
        NoteDamage("一覧の位置が範囲外です");
        return false;
    }
    begin = m_pData + s.lists + from;
    end = m_pData + s.lists + to;
    return true;
}

// Reads the list filed under the slot paired with kSingle. Its entries hold a document and a
// count, with no positions and no skip area, so it is walked to the end without OpenSkips.
bool CAccelerator::MatchSingle(std::int32_t slot, bool countHits, KeywordMatch& out) const {
    const auto a = static_cast<std::uint32_t>(slot);
    const std::uint64_t lastDoc = LastDocOf({slot});
    for (const Segment& s : m_arrSegments) {
        if (s.firstDoc > lastDoc) break;  // segments ascend
        ListCursor c;
        c.firstDoc = s.firstDoc;
        c.endDoc = s.endDoc;
        if (!FindList(s, fmt::BigramKey(a, fmt::kSingle), c.p, c.end)) {
            if (Damaged()) return false;
            continue;
        }
        std::uint64_t ka = 0, kb = 0;
        // A list begins by repeating its own key. Comparing it catches a directory entry that
        // points at another list.
        if (!ReadVarint(c.p, c.end, ka) || !ReadVarint(c.p, c.end, kb) || ka != a || kb != fmt::kSingle) {
            NoteDamage("一覧の見出しが索引の項と合いません");
            return false;
        }
        for (;;) {
            const Step st = NextEntry(c, false);
            if (st == Step::kEnd) break;
            if (st == Step::kDamage) {
                NoteDamage("一覧の文書の記録が壊れています");
                return false;
            }
            out.docs.push_back(static_cast<std::uint32_t>(c.doc));
            if (countHits) out.hits.push_back(static_cast<std::uint32_t>(std::min<std::uint64_t>(c.count, 0xFFFFFFFFu)));
        }
    }
    return true;
}

// True means the answer is complete, even with no documents added. False means the accelerator
// cannot answer; out may then already hold documents from earlier segments and must not be used as
// a result. Results are appended in ascending document order.
bool CAccelerator::MatchPhrase(const std::vector<std::int32_t>& slots, bool countHits, KeywordMatch& out) const {
    if (!m_bOpen || Damaged() || slots.empty()) return false;
    if (slots.size() == 1) return MatchSingle(slots[0], countHits, out);
    const std::vector<std::size_t> cover = CoverOffsets(slots.size());
    std::vector<std::size_t> offsets;
    std::vector<ListCursor> lists;
    // One place more than the cover, for the shortest bigram that may join it. The buffers are
    // reused from document to document.
    std::vector<std::vector<std::uint64_t>> positions(cover.size() + 1);
    const std::uint64_t lastDoc = LastDocOf(slots);
    for (const Segment& s : m_arrSegments) {
        if (s.firstDoc > lastDoc) break;  // segments ascend
        offsets = cover;
        // With three slots both bigrams, 0 and 1, are already in the cover. From four on one can
        // be outside it: the cover 0, 2 leaves out bigram 1.
        if (slots.size() >= 4) {
            // The shortest bigram of the phrase joins the cover when it is
            // not in it: its few documents lead the walk, and the long
            // lists pass the rest by their skips.
            std::size_t rarest = 0;
            std::uint64_t least = ~0ull;
            bool all = true;
            for (std::size_t k = 0; k + 1 < slots.size() && all; ++k) {
                const std::uint8_t *b = nullptr, *e = nullptr;
                all = FindList(s, fmt::BigramKey(static_cast<std::uint32_t>(slots[k]),
                                                 static_cast<std::uint32_t>(slots[k + 1])),
                               b, e);
                if (all && static_cast<std::uint64_t>(e - b) < least) least = static_cast<std::uint64_t>(e - b), rarest = k;
            }
            if (Damaged()) return false;
            if (!all) continue;  // a bigram absent from the segment: no match in it
            // Added at the end, so offset 0 stays first and positions[0] still holds the places
            // where the phrase could start.
            if (std::find(offsets.begin(), offsets.end(), rarest) == offsets.end()) offsets.push_back(rarest);
        }
        lists.assign(offsets.size(), ListCursor{});
        bool present = true;
        for (std::size_t j = 0; j < offsets.size() && present; ++j) {
            const auto a = static_cast<std::uint32_t>(slots[offsets[j]]);
            const auto b = static_cast<std::uint32_t>(slots[offsets[j] + 1]);
            ListCursor& c = lists[j];
            c.firstDoc = s.firstDoc;
            c.endDoc = s.endDoc;
            present = FindList(s, fmt::BigramKey(a, b), c.p, c.end);
            if (Damaged()) return false;
            if (!present) break;
            std::uint64_t ka = 0, kb = 0;
            if (!ReadVarint(c.p, c.end, ka) || !ReadVarint(c.p, c.end, kb) || ka != a || kb != b) {
                NoteDamage("一覧の見出しが索引の項と合いません");
                return false;
            }
            if (!OpenSkips(c)) {
                NoteDamage("一覧の飛び先の記録が壊れています");
                return false;
            }
        }
        if (!present) continue;
        // Walk the lists' documents together.
        bool more = true;
        // Puts each cursor on its first entry, as the walk below compares their doc fields at
        // once. A list with no entries ends the segment here.
        for (ListCursor& c : lists) {
            const Step st = NextEntry(c);
            if (st == Step::kDamage) {
                NoteDamage("一覧の文書の記録が壊れています");
                return false;
            }
            more = more && st == Step::kEntry;
        }
        while (more) {
            std::uint64_t d = 0;
            // No document below the largest current one can be in all the lists, so the others
            // move up to it.
            for (const ListCursor& c : lists) d = std::max(d, c.doc);
            bool together = true;
            for (ListCursor& c : lists) {
                if (c.doc < d) {
                    const Step st = AdvanceTo(c, d);
                    if (st == Step::kDamage) {
                        NoteDamage("一覧の文書の記録が壊れています");
                        return false;
                    }
                    if (st == Step::kEnd) {
                        more = false;
                        break;
                    }
                }
                if (!more) break;
                together = together && c.doc == d;
            }
            if (!more) break;
            // Some list went past d, and the next round takes the new largest. Lists at 3, 7 and 7
            // may become 9, 7 and 7, so d turns from 7 to 9. Documents only rise, so the loop
            // ends.
            if (!together) continue;
            std::uint64_t hits = 0;
            // Two slots make a single bigram, so each of its positions is a hit and none needs
            // decoding.
            if (lists.size() == 1) {
                hits = lists[0].count;
            } else {
                for (std::size_t j = 0; j < lists.size(); ++j)
                    if (!DecodePositions(lists[j], positions[j])) {
                        NoteDamage("一覧の位置の記録が壊れています");
                        return false;
                    }
                // Both the starts and each list's positions ascend, so these indexes only move
                // forward and one pass over each list is enough.
                std::vector<std::size_t> at(lists.size(), 0);
                for (const std::uint64_t p : positions[0]) {
                    bool all = true;
                    for (std::size_t j = 1; j < lists.size() && all; ++j) {
                        // Every bigram must stand at its own offset from the same start: with
                        // offsets 0, 2 and 3, a start at 10 needs 12 in the second list and 13 in
                        // the third.
                        const std::uint64_t want = p + offsets[j];
                        const auto& v = positions[j];
                        while (at[j] < v.size() && v[at[j]] < want) ++at[j];
                        all = at[j] < v.size() && v[at[j]] == want;
                    }
                    if (all) {
                        ++hits;
                        // Without counting, one occurrence is enough to settle the document.
                        if (!countHits) break;
                    }
                }
            }
            // The lists can share a document without the phrase occurring in it, so only documents
            // with a hit are added.
            if (hits) {
                out.docs.push_back(static_cast<std::uint32_t>(d));
                if (countHits) out.hits.push_back(static_cast<std::uint32_t>(std::min<std::uint64_t>(hits, 0xFFFFFFFFu)));
            }
            // All cursors stand on d here, so each must step on or the same document would be
            // matched again. One list at its end finishes the segment.
            for (ListCursor& c : lists) {
                const Step st = NextEntry(c);
                if (st == Step::kDamage) {
                    NoteDamage("一覧の文書の記録が壊れています");
                    return false;
                }
                more = more && st == Step::kEntry;
            }
        }
    }
    return true;
}

}  // namespace koten
