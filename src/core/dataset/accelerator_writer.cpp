#include "core/dataset/accelerator_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
#include <future>
#include <thread>
#include <vector>

#include "core/common/big_buffer.h"
#include "core/common/direct_file_writer.h"
#include "core/search/accelerator.h"
#include "core/search/accelerator_format.h"
#include "core/search/doc_cursor.h"
#include "core/search/index_files.h"
#include "core/search/search_target.h"
#include "core/search/term_slot.h"

namespace koten {

namespace fmt = accel_format;

namespace {

struct Occurrence {
    std::uint32_t doc, pos, slot;
};

struct Place {
    std::uint64_t key;
    std::uint64_t docPos;  // document << 32 | position
};

template <class T>
using BigVector = std::vector<T, BigBufferAllocator<T>>;

// The work of a run is split over two threads (the machines it runs on
// have at least two cores); f(0) runs here, f(1) on a thread of its own.
template <class F>
void OnTwo(F&& f) {
    std::exception_ptr failed;
    std::thread other([&] {
        try {
            f(1);
        } catch (...) {
            failed = std::current_exception();
        }
    });
    try {
        f(0);
    } catch (...) {
        other.join();
        throw;
    }
    other.join();
    if (failed) std::rethrow_exception(failed);
}

// Growing byte buffer written through a pointer: a varint is one capacity
// check, not one per byte.
class CBytes {
public:
    void Clear() { m_nSize = 0; }
    std::size_t Size() const { return m_nSize; }
    const char* Data() const { return reinterpret_cast<const char*>(m_Bytes.data()); }
    std::uint8_t* Need(std::size_t k) {
        if (m_nSize + k > m_Bytes.size()) m_Bytes.resize(std::max(m_Bytes.size() * 2, m_nSize + k + 4096));
        return m_Bytes.data() + m_nSize;
    }
    void Varint(std::uint64_t v) {
        std::uint8_t* p = Need(10);
        std::size_t k = 0;
        while (v >= 0x80) {
            p[k++] = static_cast<std::uint8_t>((v & 0x7F) | 0x80);
            v >>= 7;
        }
        p[k++] = static_cast<std::uint8_t>(v);
        m_nSize += k;
    }
    void LE64(std::uint64_t v) {
        std::uint8_t* p = Need(8);
        for (int i = 0; i < 8; ++i) p[i] = static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF);
        m_nSize += 8;
    }
    void Append(const CBytes& o) {
        if (o.m_nSize == 0) return;
        std::memcpy(Need(o.m_nSize), o.m_Bytes.data(), o.m_nSize);
        m_nSize += o.m_nSize;
    }

private:
    BigVector<std::uint8_t> m_Bytes;  // capacity; the first m_nSize bytes are the content
    std::size_t m_nSize = 0;
};

inline unsigned VarintLength(std::uint64_t v) {
    unsigned n = 1;
    while (v >= 0x80) {
        v >>= 7;
        ++n;
    }
    return n;
}

void PutLE64(std::string& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void PutLE32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

unsigned BitsFor(std::uint64_t v) {
    unsigned n = 0;
    while (v) {
        ++n;
        v >>= 1;
    }
    return n;
}

// A stable least-significant-digit radix sort of v by key(x), a number of
// the given bits, in passes of at most 13 bits; each pass's counting and
// scattering is split over two threads, the first half of v going first
// into every bucket, so the sort stays stable.
template <class V, class Key>
void RadixSortOnTwo(V& v, V& scratch, unsigned bits, Key key) {
    if (bits == 0 || v.size() < 2) return;
    const unsigned passes = (bits + 12) / 13;
    const unsigned digit = (bits + passes - 1) / passes;
    const std::size_t buckets = std::size_t{1} << digit, mask = buckets - 1;
    const std::size_t n = v.size(), mid = n / 2;
    scratch.resize(n);
    std::vector<std::size_t> count[2] = {std::vector<std::size_t>(buckets), std::vector<std::size_t>(buckets)};
    for (unsigned shift = 0; shift < bits; shift += digit) {
        OnTwo([&](int t) {
            std::vector<std::size_t>& c = count[t];
            std::fill(c.begin(), c.end(), 0);
            for (std::size_t i = t ? mid : 0, to = t ? n : mid; i < to; ++i) ++c[(key(v[i]) >> shift) & mask];
        });
        for (std::size_t b = 0, at = 0; b < buckets; ++b) {
            const std::size_t c0 = count[0][b], c1 = count[1][b];
            count[0][b] = at;
            count[1][b] = at + c0;
            at += c0 + c1;
        }
        OnTwo([&](int t) {
            std::vector<std::size_t>& c = count[t];
            for (std::size_t i = t ? mid : 0, to = t ? n : mid; i < to; ++i) scratch[c[(key(v[i]) >> shift) & mask]++] = v[i];
        });
        v.swap(scratch);
    }
}

// Bigram places of occ[from, to) (whole documents, sorted by document and
// position), sorted by key, document and position: every slot at p with
// every slot at p + 1 of one document. Counted first, then made straight
// into the buckets of the key's lowest 12 bits (the first pass of a stable
// least-significant-digit radix sort, 12 bits a pass over the 2 x 17 bits
// of the key); made in document and position order, each key's places
// stay in that order through the stable passes. The buffers are sized
// exactly, never doubled past what the run needs.
void MakeSortedPlaces(const BigVector<Occurrence>& occ, std::size_t from, std::size_t to, BigVector<Place>& places,
                      BigVector<Place>& scratch) {
    constexpr std::size_t kBuckets = std::size_t{1} << 12;
    std::vector<std::size_t> count(kBuckets + 1, 0);
    // Calls f(i, j, k) for each position's occurrences [i, j) and those of
    // the next position of the document [j, k).
    auto pairs = [&](auto&& f) {
        for (std::size_t i = from; i < to;) {
            std::size_t j = i;
            while (j < to && occ[j].doc == occ[i].doc && occ[j].pos == occ[i].pos) ++j;
            std::size_t k = j;
            if (j < to && occ[j].doc == occ[i].doc && occ[j].pos == occ[i].pos + 1ull)
                while (k < to && occ[k].doc == occ[j].doc && occ[k].pos == occ[j].pos) ++k;
            if (k > j) f(i, j, k);
            i = j;
        }
    };
    pairs([&](std::size_t i, std::size_t j, std::size_t k) {
        for (std::size_t b = j; b < k; ++b) count[(occ[b].slot & (kBuckets - 1)) + 1] += j - i;
    });
    for (std::size_t d = 1; d <= kBuckets; ++d) count[d] += count[d - 1];
    const std::size_t n = count[kBuckets];
    for (BigVector<Place>* v : {&places, &scratch})
        if (v->capacity() < n) {
            *v = BigVector<Place>();
            v->reserve(n + n / 8);  // later runs seldom need a new block
        }
    places.resize(n);
    scratch.resize(n);
    pairs([&](std::size_t i, std::size_t j, std::size_t k) {
        for (std::size_t a = i; a < j; ++a) {
            const std::uint64_t docPos = (static_cast<std::uint64_t>(occ[a].doc) << 32) | occ[a].pos;
            for (std::size_t b = j; b < k; ++b)
                places[count[occ[b].slot & (kBuckets - 1)]++] = {fmt::BigramKey(occ[a].slot, occ[b].slot), docPos};
        }
    });
    for (unsigned shift = 12; shift < 2 * fmt::kSlotBits; shift += 12) {
        std::fill(count.begin(), count.end(), 0);
        for (const Place& p : places) ++count[((p.key >> shift) & (kBuckets - 1)) + 1];
        for (std::size_t d = 1; d <= kBuckets; ++d) count[d] += count[d - 1];
        for (const Place& p : places) scratch[count[(p.key >> shift) & (kBuckets - 1)]++] = p;
        places.swap(scratch);
    }
}

// A sorted run of places of one key or of a key range, taken from two
// arrays in turn (the earlier documents' first).
struct PlaceRuns {
    const Place* a = nullptr;
    std::size_t na = 0;
    const Place* b = nullptr;
    std::size_t nb = 0;
    std::size_t Size() const { return na + nb; }
    const Place& operator[](std::size_t i) const { return i < na ? a[i] : b[i - na]; }
};

struct Encoder {
    CBytes lists;
    BigVector<std::uint64_t> directory;  // key, list offset in lists
    CBytes entries, skips;

    // The list of a bigram key: its documents with their positions.
    void Bigram(std::uint64_t key, const PlaceRuns& r, std::uint64_t first) {
        entries.Clear();
        skips.Clear();
        std::uint64_t n = 0, prevDoc = first, skipDoc = first, skipOff = 0;
        for (std::size_t i = 0; i < r.Size();) {
            const std::uint64_t doc = r[i].docPos >> 32;
            if (n > 0 && n % fmt::kSkipEvery == 0) {
                skips.Varint(prevDoc - skipDoc);
                skips.Varint(entries.Size() - skipOff);
                skipDoc = prevDoc;
                skipOff = entries.Size();
            }
            std::size_t j = i;
            std::uint64_t bytes = 0, prevPos = 0;
            for (; j < r.Size() && r[j].docPos >> 32 == doc; ++j) {
                const std::uint64_t p = r[j].docPos & 0xFFFFFFFFull;
                bytes += VarintLength(p - prevPos);
                prevPos = p;
            }
            entries.Varint(doc - prevDoc);
            entries.Varint(j - i);
            entries.Varint(bytes);
            prevPos = 0;
            for (; i < j; ++i) {
                const std::uint64_t p = r[i].docPos & 0xFFFFFFFFull;
                entries.Varint(p - prevPos);
                prevPos = p;
            }
            prevDoc = doc;
            ++n;
        }
        Start(key);
        lists.Varint(skips.Size());
        lists.Append(skips);
        lists.Append(entries);
    }

    // The list of a slot alone: its documents and counts.
    void Single(std::uint64_t key, const Place* p, std::size_t n, std::uint64_t first) {
        Start(key);
        std::uint64_t prevDoc = first;
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint64_t doc = p[i].docPos >> 32;
            lists.Varint(doc - prevDoc);
            lists.Varint(p[i].docPos & 0xFFFFFFFFull);
            prevDoc = doc;
        }
    }

    void Start(std::uint64_t key) {
        directory.push_back(key);
        directory.push_back(lists.Size());
        lists.Varint(key >> fmt::kSlotBits);
        lists.Varint(key & ((1u << fmt::kSlotBits) - 1));
    }

    // Every list of the keys in [from, to): bigram places from the two
    // halves (each sorted by key, document, position), the slots alone
    // from singles (sorted by key and document).
    void Encode(const BigVector<Place>& p0, const BigVector<Place>& p1, const BigVector<Place>& singles,
                std::uint64_t from, std::uint64_t to, std::uint64_t first) {
        lists.Clear();
        directory.clear();
        const auto below = [](const Place& p, std::uint64_t k) { return p.key < k; };
        auto range = [&](const BigVector<Place>& v) {
            const Place* b = std::lower_bound(v.data(), v.data() + v.size(), from, below);
            const Place* e = std::lower_bound(b, v.data() + v.size(), to, below);
            return std::make_pair(b, e);
        };
        auto [a0, e0] = range(p0);
        auto [a1, e1] = range(p1);
        auto [s, es] = range(singles);
        constexpr std::uint64_t kNone = ~0ull;
        for (;;) {
            const std::uint64_t k0 = a0 < e0 ? a0->key : kNone, k1 = a1 < e1 ? a1->key : kNone;
            const std::uint64_t ks = s < es ? s->key : kNone;
            const std::uint64_t key = std::min({k0, k1, ks});
            if (key == kNone) break;
            if (key == ks) {
                const Place* t = s;
                while (t < es && t->key == key) ++t;
                Single(key, s, static_cast<std::size_t>(t - s), first);
                s = t;
                continue;
            }
            PlaceRuns r;
            r.a = a0;
            while (a0 < e0 && a0->key == key) ++a0;
            r.na = static_cast<std::size_t>(a0 - r.a);
            r.b = a1;
            while (a1 < e1 && a1->key == key) ++a1;
            r.nb = static_cast<std::size_t>(a1 - r.b);
            Bigram(key, r, first);
        }
    }
};

// The posting file is read through its mapping, and every page read stays
// resident (a fault maps a window of its neighbours too) until released.
// Released every few million positions (tens of megabytes of postings) and
// every 256 slots (each slot's list starts on a page of its own; a run reads
// its slots in file order, so what is dropped lies behind), the mapping's
// resident part stays small whatever the book's size.
constexpr std::uint64_t kReleasePositions = 8u << 20;
constexpr std::size_t kReleaseSlots = 256;

// One write at a time on a thread of its own; Wait joins it.
struct CWriter {
    std::thread thread;
    bool ok = true;
    template <class F>
    void Start(F&& write) {
        thread = std::thread([this, write] { ok = write(); });
    }
    void Wait() {
        if (thread.joinable()) thread.join();
    }
    ~CWriter() { Wait(); }
};

// What one of the two threads reads and makes of a run.
struct Half {
    BigVector<Occurrence> occ;
    BigVector<Place> singlesRead, places, scratch;
    // The slots to read in the run, by where their cursors stand in the
    // posting file; and where each slot's singles lie in singlesRead.
    std::vector<std::uint32_t> order;
    struct Span {
        std::uint32_t slotIndex;
        std::size_t from, to;
    };
    std::vector<Span> spans;
    Encoder encoder;
};

}  // namespace

namespace {

// What the first pass finds: the slots in use, their positions, the runs
// of documents and how the slots are shared between the two threads.
struct Plan {
    std::vector<std::int32_t> used;
    std::vector<std::uint64_t> perSlot;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> runs;  // [first, end) documents
    std::uint64_t largest = 0;                                   // positions of the largest run
    std::uint64_t total = 0;
    std::size_t slotCut = 0;  // slots [0, slotCut) are read by the first thread
};

using Progress = std::function<void(std::uint64_t, std::uint64_t)>;
constexpr std::uint64_t kWork = 1000;  // progress: 300 for the plan, 700 for the lists

// Pass 1, on one or two threads: positions per document, to cut the
// documents into runs, and per slot, to give the two threads of pass 2
// equal shares of slots.
bool MakePlan(const CIndexFiles& files, std::uint64_t budget, int threads, const Progress& progress, Plan& plan,
              std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (!files.IsOpen()) return fail("the index is not open");
    if (files.MetDamage()) return fail("the index " + files.PostingPath() + " is damaged");
    std::vector<std::int32_t>& used = plan.used;
    std::uint64_t docCount = 0;
    for (std::int32_t slot = 0; slot < kTermSlotCount; ++slot) {
        if (files.FirstBlock(slot) < 0) continue;
        used.push_back(slot);
        docCount = std::max<std::uint64_t>(docCount, static_cast<std::uint64_t>(files.LastDoc(slot)) + 1);
    }
    if (docCount > 0xFFFFFFFFull) return fail("the index names a document beyond the format");
    std::vector<std::uint32_t> perDoc[2];
    std::vector<std::uint64_t>& perSlot = plan.perSlot;
    perSlot.assign(used.size(), 0);
    bool damaged[2] = {false, false};
    const auto step = static_cast<std::size_t>(threads);
    auto count = [&](int t) {
        std::vector<std::uint32_t>& counts = perDoc[t];
        counts.assign(static_cast<std::size_t>(docCount), 0);
        std::uint64_t sum = 0, released = 0, seen = 0;
        for (std::size_t i = static_cast<std::size_t>(t); i < used.size(); i += step) {
            DocCursor c;
            c.cursor = files.StartCursor(used[i]);
            c.lastDocument = files.LastDoc(used[i]);
            bool ok = c.ReadEntryHeader(files);
            while (ok) {
                const std::uint32_t n = c.CountOccurrences(files);
                counts[c.document] += n;
                perSlot[i] += n;
                if (c.document == c.lastDocument) break;
                ok = c.SkipEntry(files) && c.ReadEntryHeader(files);
            }
            if (!ok) damaged[t] = true;
            sum += perSlot[i];
            if (t == 0 && progress && i % 256 == 0) progress(i * 300 / used.size(), kWork);
            if (sum - released >= kReleasePositions / step || ++seen % (kReleaseSlots / step) == 0) {
                files.ReleasePostingPages();
                released = sum;
            }
        }
    };
    if (threads == 2)
        OnTwo(count);
    else
        count(0);
    if (damaged[0] || damaged[1] || files.MetDamage()) return fail("the index " + files.PostingPath() + " is damaged");
    for (std::size_t d = 0; d < perDoc[1].size(); ++d) perDoc[0][d] += perDoc[1][d];
    perDoc[1] = std::vector<std::uint32_t>();
    for (const std::uint64_t n : perSlot) plan.total += n;
    for (std::uint64_t sum = 0; plan.slotCut < used.size() && 2 * sum < plan.total; ++plan.slotCut)
        sum += perSlot[plan.slotCut];
    for (std::uint64_t d = 0, sum = 0, first = 0; d < docCount; ++d) {
        sum += perDoc[0][d];
        if (sum >= budget || d + 1 == docCount) {
            plan.runs.emplace_back(static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(d + 1));
            plan.largest = std::max(plan.largest, sum);
            first = d + 1;
            sum = 0;
        }
    }
    return true;
}

// Pass 2: the lists of every run, written to path.
bool WritePlanned(const CIndexFiles& files, const Plan& plan, const std::string& path, const Progress& progress,
                  std::string* error, AcceleratorWriteStats* stats) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    const std::vector<std::int32_t>& used = plan.used;
    const auto& runs = plan.runs;
    const std::uint64_t largest = plan.largest, total = plan.total, work = kWork;
    const std::size_t slotCut = plan.slotCut;

    const std::string temp = path + ".part";
    CDirectFileWriter out;
    if (!out.Open(temp)) return fail("cannot write " + temp + ": " + std::strerror(out.Error()));
    std::string head(fmt::kHeaderSize + runs.size() * fmt::kSegmentSize, '\0');
    if (!out.Write(head)) {
        std::remove(temp.c_str());
        return fail("cannot write " + temp);
    }
    std::string table;

    // Pass 2: every slot's cursor moves through the runs in turn.
    std::vector<DocCursor> cursors(used.size());
    std::vector<char> live(used.size(), 0);
    files.ReleasePostingPages();
    for (std::size_t i = 0; i < used.size(); ++i) {
        if (i % kReleaseSlots == kReleaseSlots - 1) files.ReleasePostingPages();
        cursors[i].cursor = files.StartCursor(used[i]);
        cursors[i].lastDocument = files.LastDoc(used[i]);
        live[i] = cursors[i].ReadEntryHeader(files);
    }
    Half halves[2];
    bool readFailed[2] = {false, false};
    BigVector<Occurrence>& occ = halves[0].occ;  // both halves' occurrences, once sorted
    BigVector<Occurrence> occScratch;
    BigVector<Place> singles;  // the run's singles by key
    occ.reserve(static_cast<std::size_t>(largest));
    std::uint64_t read = 0, bigrams = 0;
    CBytes directory;
    std::uint64_t fileAt = out.At();
    CWriter writer;  // joined before out closes
    for (const auto& [first, end] : runs) {
        // Each thread reads its slots' entries of the run's documents.
        OnTwo([&, end = end](int t) {
            Half& h = halves[t];
            if (t == 1) h.occ.clear();
            h.singlesRead.clear();
            h.spans.clear();
            // In the order of the posting file: one fault then serves the
            // neighbouring slots' lists too, and a release drops only pages
            // already passed. (The order of the occurrences read does not
            // matter: they are sorted by document and position below, and
            // the places of one position are distinct keys.)
            h.order.clear();
            for (std::size_t i = t ? slotCut : 0, to = t ? used.size() : slotCut; i < to; ++i)
                if (live[i] && cursors[i].document < end) h.order.push_back(static_cast<std::uint32_t>(i));
            std::sort(h.order.begin(), h.order.end(), [&](std::uint32_t x, std::uint32_t y) {
                const PostingCursor& a = cursors[x].cursor;
                const PostingCursor& b = cursors[y].cursor;
                return a.block != b.block ? a.block < b.block : a.offset < b.offset;
            });
            for (std::size_t k = 0; k < h.order.size(); ++k) {
                if (k % kReleaseSlots == kReleaseSlots - 1) files.ReleasePostingPages();
                const std::uint32_t i = h.order[k];
                DocCursor& c = cursors[i];
                const auto slot = static_cast<std::uint32_t>(used[i]);
                const std::size_t from = h.singlesRead.size();
                while (live[i] && c.document < end) {
                    const std::size_t before = h.occ.size();
                    const std::uint32_t doc = c.document;
                    const std::uint32_t n =
                        c.ReadPositions(files, [&](std::uint32_t p) { h.occ.push_back({doc, p, slot}); });
                    if (n == 0) {
                        h.occ.resize(before);
                        live[i] = false;
                        readFailed[t] = true;
                        break;
                    }
                    // The slot alone: its document and occurrence count.
                    h.singlesRead.push_back({fmt::BigramKey(slot, fmt::kSingle), (static_cast<std::uint64_t>(doc) << 32) | n});
                    live[i] = c.document != c.lastDocument && c.SkipEntry(files) && c.ReadEntryHeader(files);
                }
                h.spans.push_back({i, from, h.singlesRead.size()});
            }
            std::sort(h.spans.begin(), h.spans.end(),
                      [](const Half::Span& x, const Half::Span& y) { return x.slotIndex < y.slotIndex; });
        });
        if (files.MetDamage() || readFailed[0] || readFailed[1]) {
            writer.Wait();
            out.Close();
            std::remove(temp.c_str());
            return fail("the index " + files.PostingPath() + " is damaged");
        }
        // The singles by key (the first thread's slots are the lower), each
        // slot's in document order.
        singles.clear();
        for (const Half& h : halves)
            for (const Half::Span& span : h.spans)
                singles.insert(singles.end(), h.singlesRead.begin() + static_cast<std::ptrdiff_t>(span.from),
                               h.singlesRead.begin() + static_cast<std::ptrdiff_t>(span.to));
        // The run's occurrences by document and position.
        occ.insert(occ.end(), halves[1].occ.begin(), halves[1].occ.end());
        read += occ.size();
        files.ReleasePostingPages();
        std::uint32_t maxPos = 0;
        for (const Occurrence& o : occ) maxPos = std::max(maxPos, o.pos);
        const unsigned posBits = BitsFor(maxPos);
        RadixSortOnTwo(occ, occScratch, BitsFor(end - first - 1) + posBits, [first = first, posBits](const Occurrence& o) {
            return (static_cast<std::uint64_t>(o.doc - first) << posBits) | o.pos;
        });
        // Places of the first and the second half of the documents, each
        // sorted by key; a key's places are then those of the first half,
        // then those of the second, in document and position order.
        std::size_t docCut = occ.size() / 2;
        while (docCut > 0 && docCut < occ.size() && occ[docCut].doc == occ[docCut - 1].doc) ++docCut;
        OnTwo([&](int t) {
            Half& h = halves[t];
            MakeSortedPlaces(occ, t ? docCut : 0, t ? occ.size() : docCut, h.places, h.scratch);
        });
        bigrams += halves[0].places.size() + halves[1].places.size();
        // Lists, the keys below keyCut by the first thread, the others by
        // the second; written one after the other.
        const BigVector<Place>& p0 = halves[0].places;
        const BigVector<Place>& p1 = halves[1].places;
        const std::uint64_t keyCut = !p0.empty() ? p0[p0.size() / 2].key : !p1.empty() ? p1[p1.size() / 2].key : 0;
        writer.Wait();  // the last run's lists are written: the encoders are free
        if (!writer.ok) break;
        OnTwo([&, first = first](int t) {
            halves[t].encoder.Encode(p0, p1, singles, t ? keyCut : 0, t ? ~0ull : keyCut, first);
        });
        occ.clear();
        const Encoder& e0 = halves[0].encoder;
        const Encoder& e1 = halves[1].encoder;
        const std::uint64_t lists = e0.lists.Size() + e1.lists.Size();
        const std::uint64_t entries = (e0.directory.size() + e1.directory.size()) / 2;
        PutLE32(table, first);
        PutLE32(table, end);
        PutLE64(table, fileAt + lists);
        PutLE64(table, entries);
        PutLE64(table, fileAt);
        PutLE64(table, lists);
        PutLE64(table, 0);
        fileAt += lists + entries * fmt::kEntrySize;
        // The file is written while the next run is read and sorted.
        writer.Start([&] {
            directory.Clear();
            for (int t = 0; t < 2; ++t) {
                const Encoder& e = halves[t].encoder;
                const std::uint64_t base = t ? e0.lists.Size() : 0;
                for (std::size_t k = 0; k < e.directory.size(); k += 2) {
                    directory.LE64(e.directory[k]);
                    directory.LE64(base + e.directory[k + 1]);
                }
            }
            return out.Write(e0.lists.Data(), e0.lists.Size()) && out.Write(e1.lists.Data(), e1.lists.Size()) &&
                   out.Write(directory.Data(), directory.Size());
        });
        if (progress) progress(300 + (total ? read * 700 / total : 700), work);
    }
    writer.Wait();
    if (!writer.ok || fileAt != out.At()) table.clear();
    if (table.size() != runs.size() * fmt::kSegmentSize) {
        const int why = out.Error() ? out.Error() : EIO;
        out.Close();
        std::remove(temp.c_str());
        return fail("cannot write " + temp + ": " + std::strerror(why));
    }
    std::string header(fmt::kMagic, sizeof fmt::kMagic);
    PutLE32(header, fmt::kVersion);
    PutLE32(header, static_cast<std::uint32_t>(runs.size()));
    PutLE64(header, files.HeaderSize());
    PutLE64(header, files.PostingSize());
    PutLE64(header, fmt::IndexTablesHash(files.HeaderData(), files.HeaderSize()));
    PutLE64(header, out.At());
    PutLE64(header, CAccelerator::PostingStamp(files.PostingPath()));
    header.resize(fmt::kHeaderSize, '\0');
    const std::uint64_t size = out.At();
    int why = 0;
    if (!out.Close() || !CDirectFileWriter::PatchFile(temp, 0, header + table, &why)) {
        std::remove(temp.c_str());
        return fail("cannot write " + temp + ": " + std::strerror(why ? why : out.Error() ? out.Error() : EIO));
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return fail("cannot rename " + temp + " to " + path + ": " + std::strerror(errno));
    }
    if (stats) *stats = {read, bigrams, runs.size(), size};
    if (progress) progress(work, work);
    return true;
}

}  // namespace

bool WriteAccelerator(const CIndexFiles& files, const std::string& path, const AcceleratorWriteOptions& options,
                      std::string* error, AcceleratorWriteStats* stats) {
    Plan plan;
    return MakePlan(files, std::max<std::uint64_t>(1, options.occurrenceBudget), 2, options.progress, plan, error) &&
           WritePlanned(files, plan, path, options.progress, error, stats);
}

bool WriteDataSetAccelerators(const std::string& dir, const std::string& base,
                              const AcceleratorWriteOptions& options, std::string* error) {
    // The whole text, the main text, the annotations: each index's first
    // pass runs on a thread of its own while the one before writes its
    // lists (which leave a core idle part of the time).
    constexpr int kOrder[3] = {0, 2, 1};
    CIndexFiles files[3];
    for (int k = 0; k < 3; ++k)
        if (!files[k].Open(IndexStem(dir, base, kOrder[k]))) {
            if (error) *error = files[k].OpenProblem();
            return false;
        }
    const std::uint64_t budget = std::max<std::uint64_t>(1, options.occurrenceBudget);
    struct Planned {
        Plan plan;
        bool ok = false;
        std::string error;
    };
    auto progressOf = [&](int k) -> Progress {
        if (!options.progress) return nullptr;
        return [&, k](std::uint64_t done, std::uint64_t total) {
            options.progress(static_cast<std::uint64_t>(k) * total + done, 3 * total);
        };
    };
    Planned current;
    current.ok = MakePlan(files[0], budget, 2, progressOf(0), current.plan, &current.error);
    for (int k = 0; k < 3; ++k) {
        std::future<Planned> next;
        if (current.ok && k + 1 < 3)
            next = std::async(std::launch::async, [&, k] {
                Planned p;
                p.ok = MakePlan(files[k + 1], budget, 1, nullptr, p.plan, &p.error);
                return p;
            });
        if (!current.ok || !WritePlanned(files[k], current.plan, CAccelerator::PathFor(IndexStem(dir, base, kOrder[k])),
                                         progressOf(k), &current.error, nullptr)) {
            if (error) *error = current.error;
            return false;  // next, if any, is waited for as it goes
        }
        if (k + 1 < 3) current = next.get();
    }
    return true;
}

}  // namespace koten
