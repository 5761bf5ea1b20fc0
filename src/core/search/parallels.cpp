/*
 * Finds the places in the corpus that share runs of characters with a passage. The public calls
 * turn spans or typed text into Segments, and Find does the rest: characters become keys, runs of
 * k keys become hashed k-grams, the index narrows the pages, and each candidate page is read,
 * seeded, aligned and written out. Three kinds of position meet here: keys over all segments (i),
 * keys on a page (j) and characters of a text; seg.pos and pagePos lead from keys to characters.
 * Searches on one finder must not overlap, since they share its page buffer and candidate count.
 */
#include "core/search/parallels.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

#include "core/common/utf.h"
#include "core/corpus/compose.h"
#include "core/search/alignment.h"
#include "core/search/doc_cursor.h"
#include "core/search/index.h"
#include "core/search/page_text.h"
#include "core/search/term_slot.h"

namespace koten {

namespace {

constexpr std::int32_t kSeedLength = 5;
constexpr std::int32_t kDiagonalJump = 16;    // a new seed group where the diagonal jumps further
constexpr std::int32_t kDiagonalSpread = 64;  // ... or the group's diagonals spread further
constexpr std::int32_t kPassageGap = 64;      // ... or the passage position jumps further
constexpr std::int32_t kReach = 16;           // window beyond the seeds, and band beyond their diagonals
constexpr std::uint32_t kGroupKeyBase = 0x200000;  // keys of variant groups, above every code point
// A k-gram that the passage repeats more often than this seeds nothing: a
// run like 哈哈哈… would otherwise seed every pair of places, and its
// other k-grams seed the stretches that matter.
constexpr std::size_t kMaxGramRepeats = 64;


// The passage's k-grams by hash, in one flat table probed linearly behind
// a bit filter (a large passage's table does not fit the caches; the
// filter does, and turns most of a page's k-grams away): each hash with
// the passage positions holding it.
class CGramTable {
public:
    // Sorts the caller's list by hash and then position, which puts equal hashes side by side.
    // Meant for a fresh table: the representatives are appended, not replaced.
    void Build(std::vector<std::pair<std::uint64_t, std::int32_t>>& items) {
        std::sort(items.begin(), items.end());
        std::size_t distinct = 0;
        for (std::size_t n = 0; n < items.size(); ++n)
            if (n == 0 || items[n].first != items[n - 1].first) ++distinct;
        // A power of two, so the mask can stand for a modulo, and at least twice the distinct
        // hashes, so probing meets an empty entry and ends. 100 distinct hashes get 256 entries.
        std::size_t cap = 16;
        while (cap < 2 * distinct) cap *= 2;
        m_nMask = cap - 1;
        m_Entries.assign(cap, Entry{});
        m_Bits.assign(std::size_t{1} << 15, 0);
        m_Positions.resize(items.size());
        for (std::size_t n = 0; n < items.size();) {
            std::size_t e = n;
            while (e < items.size() && items[e].first == items[n].first) {
                m_Positions[e] = items[e].second;
                ++e;
            }
            std::size_t slot = static_cast<std::size_t>(items[n].first) & m_nMask;
            while (m_Entries[slot].count) slot = (slot + 1) & m_nMask;
            m_Entries[slot] = Entry{items[n].first, static_cast<std::uint32_t>(n), static_cast<std::uint32_t>(e - n)};
            // Positions ascend within a hash, so this is the first place in the passage that holds
            // it.
            m_Representatives.push_back(items[n].second);
            // Dropping 43 of 64 bits leaves 21, which matches the 2^21 bits of the filter. The
            // table slot uses the low bits, so the two choices draw on different parts of the
            // hash.
            const std::size_t bit = static_cast<std::size_t>(items[n].first >> 43);
            m_Bits[bit >> 6] |= std::uint64_t{1} << (bit & 63);
            n = e;
        }
    }
    // The positions holding hash h (count 0: none).
    const std::int32_t* Find(std::uint64_t h, std::size_t& count) const {
        // A clear filter bit proves the hash absent. A set one proves nothing, because other
        // hashes share it, and the table is probed.
        count = 0;
        const std::size_t bit = static_cast<std::size_t>(h >> 43);
        if (!((m_Bits[bit >> 6] >> (bit & 63)) & 1u)) return nullptr;
        for (std::size_t slot = static_cast<std::size_t>(h) & m_nMask;; slot = (slot + 1) & m_nMask) {
            const Entry& e = m_Entries[slot];
            if (e.count == 0) break;
            if (e.hash == h) {
                count = e.count;
                return m_Positions.data() + e.first;
            }
        }
        count = 0;
        return nullptr;
    }
    // One position of each distinct hash.
    const std::vector<std::int32_t>& Representatives() const { return m_Representatives; }
    std::size_t size() const { return m_Representatives.size(); }

private:
    // An entry is a run of m_Positions: count positions from first on. A count of 0 marks the
    // entry as empty, since a stored hash has at least one position.
    struct Entry {
        std::uint64_t hash = 0;
        std::uint32_t first = 0, count = 0;
    };
    std::vector<Entry> m_Entries;
    std::vector<std::int32_t> m_Positions;
    std::vector<std::int32_t> m_Representatives;
    std::vector<std::uint64_t> m_Bits;  // 2^21 bits, one per hash's top bits: most page k-grams stop here
    std::size_t m_nMask = 0;
};

// The documents of one term slot, as a list and as bits.
struct SlotDocs {
    std::vector<std::uint32_t> docs;
    std::vector<std::uint64_t> bits;
    // Needs d below the document count the bits were sized for.
    bool Has(std::uint32_t d) const { return (bits[d >> 6] >> (d & 63)) & 1u; }
};

void ReadSlotDocs(const CIndexFiles& files, std::int32_t slot, std::uint32_t docCount, SlotDocs& out) {
    // The bits are sized even when the slot has no documents, so Has can be asked of the result in
    // either case.
    out.bits.assign(docCount / 64 + 1, 0);
    if (slot < 0 || slot >= kTermSlotCount || files.FirstBlock(slot) < 0) return;
    DocCursor c;
    c.cursor = files.StartCursor(slot);
    c.lastDocument = files.LastDoc(slot);
    while (c.ReadEntryHeader(files)) {
        if (c.document < docCount) {
            out.docs.push_back(c.document);
            out.bits[c.document >> 6] |= std::uint64_t{1} << (c.document & 63);
        }
        // Stops after the slot's last document. If an entry cannot be skipped, the documents read
        // so far stay in out.
        if (c.document == c.lastDocument || !c.SkipEntry(files)) break;
    }
}

// The occurrences of a slot in the documents docs (ascending), each as
// document << 32 | position, ascending. Entries of other documents are
// passed over without reading their positions.
void ReadSlotPositions(const CIndexFiles& files, std::int32_t slot, const std::vector<std::uint32_t>& docs,
                       std::vector<std::uint64_t>& out) {
    if (slot < 0 || slot >= kTermSlotCount || files.FirstBlock(slot) < 0 || docs.empty()) return;
    DocCursor c;
    c.cursor = files.StartCursor(slot);
    c.lastDocument = files.LastDoc(slot);
    if (!c.ReadEntryHeader(files)) return;
    // One cursor serves the whole list because the wanted documents ascend and it only has to move
    // forward.
    for (std::uint32_t want : docs) {
        if (!c.AdvanceTo(files, want)) return;
        // The cursor already stands on a later document; it is left there, as that one may be
        // wanted next.
        if (c.document != want) continue;
        std::uint32_t v = 0;
        if (!c.ReadPosition(files, v)) return;
        // An entry's first position is absolute and each later one is the distance from the one
        // before: 12, 5, 3 stands for 12, 17, 20.
        std::uint64_t pos = v;
        const std::uint64_t doc = std::uint64_t{c.document} << 32;
        out.push_back(doc | pos);
        while (c.remaining > 0 && c.ReadPosition(files, v)) {
            pos += v;
            if (pos >> 32) break;  // damaged: positions run past what a page holds
            out.push_back(doc | pos);
        }
        if (c.document == c.lastDocument) return;
    }
}

// Whether, from occurrence x of key t - 1, the keys t, t + 1, ... follow
// as the k-gram has them: key t at gap..2 x gap + 2 positions after the one
// before it (gap: its distance in keys in the k-gram).
bool FollowsNear(const std::vector<const std::vector<std::uint64_t>*>& lists, const std::vector<std::uint64_t>& gaps,
                 std::size_t t, std::uint64_t x) {
    if (t == lists.size()) return true;
    const std::vector<std::uint64_t>& v = *lists[t];
    // With a gap of 2 after an occurrence at 100, the key may stand from 102 to 106. The lower
    // bound is the distance with nothing in between; the rest leaves room for punctuation and line
    // breaks.
    const std::uint64_t lo = x + gaps[t], hi = x + 2 * gaps[t] + 2;
    for (auto it = std::lower_bound(v.begin(), v.end(), lo); it != v.end() && *it <= hi; ++it)
        if (FollowsNear(lists, gaps, t + 1, *it)) return true;
    return false;
}

// Marks the documents of holders where the keys' occurrences lie near each
// other as FollowsNear says; lists[t] holds key t's occurrences (document
// << 32 | position, ascending).
void MarkNearKeys(const std::vector<const std::vector<std::uint64_t>*>& lists, const std::vector<std::uint64_t>& gaps,
                  const std::vector<std::uint32_t>& holders, std::vector<std::uint64_t>& candidate) {
    const std::vector<std::uint64_t>& first = *lists[0];
    for (std::uint32_t doc : holders) {
        // With the document in the high half, the smallest value of a document is its number
        // shifted by 32, and the binary search lands on its first occurrence.
        const std::uint64_t base = std::uint64_t{doc} << 32;
        for (auto it = std::lower_bound(first.begin(), first.end(), base); it != first.end() && (*it >> 32) == doc; ++it)
            if (FollowsNear(lists, gaps, 1, *it)) {
                candidate[doc >> 6] |= std::uint64_t{1} << (doc & 63);
                // One place is enough to make the page a candidate; how many there are is found
                // out from its text.
                break;
            }
    }
}

// One k-gram shared by passage and page: i is its first key in the passage, j on the page, and
// diagonal is j - i. Seeds of an unbroken parallel lie on one diagonal; a character only the page
// has moves the following ones up by one, a character it lacks moves them down by one.
struct Seed {
    std::int32_t segment, piece, diagonal, i, j;
};

// A stretch found on a page, before it is written out.
struct Found {
    std::int32_t segment;
    LocalAlignment alignment;
};

// Whether x ranks before y: more shared, more similar, then earlier on the
// page, then earlier in the passage.
bool RanksBefore(const LocalAlignment& x, const LocalAlignment& y) {
    if (x.shared != y.shared) return x.shared > y.shared;
    // Compares shared / (shared + differences) by cross-multiplying in 64 bits, without rounding.
    // For x with 8 shared and 2 differences against y with 8 and 4, 8 x 12 = 96 exceeds 8 x 10 =
    // 80, so x ranks first.
    const std::int64_t sx = std::int64_t{x.shared} * (y.shared + y.differences);
    const std::int64_t sy = std::int64_t{y.shared} * (x.shared + x.differences);
    if (sx != sy) return sx > sy;
    if (x.bBegin != y.bBegin) return x.bBegin < y.bBegin;
    return x.aBegin < y.aBegin;
}

void AppendChars(std::string& out, const std::u32string& text, std::int32_t from, std::int32_t to) {
    for (std::int32_t p = from; p < to; ++p) AppendUtf8(out, static_cast<std::uint32_t>(text[static_cast<std::size_t>(p)]));
}

}  // namespace

// Passage and page k-grams are both hashed here, so equal runs of keys give equal hashes. The
// reverse does not hold, and Find compares the keys themselves after a hit.
std::uint64_t HashKeys(const std::uint32_t* keys, std::int32_t n) {
    std::uint64_t h = 0x9E3779B97F4A7C15ull;
    for (std::int32_t i = 0; i < n; ++i) {
        h ^= keys[i];
        h *= 0x100000001B3ull;
        // Multiplication carries differences upward only. The shift brings them back down to the
        // low bits, which choose the table slot.
        h ^= h >> 29;
    }
    return h;
}

const char* PassageProblemText(PassageProblem problem) {
    switch (problem) {
        case PassageProblem::kNone: return "";
        case PassageProblem::kClosed: return "the data set is not open";
        case PassageProblem::kNoDocument: return "no such document";
        case PassageProblem::kBadSpan: return "the span lies outside the page's text";
        case PassageProblem::kEmpty: return "the passage holds no character to match";
        case PassageProblem::kBadMinimum: return "the minimum of shared characters must be at least 1";
        case PassageProblem::kStopped: return "the search was stopped";
    }
    return "";
}

// One stretch of the passage, either a page span or typed text. Its keys lie together in the
// passage's keys: key first + n belongs to the character at pos[n].
struct CParallelFinder::Segment {
    bool typed = false;
    std::uint32_t doc = 0;
    std::int32_t start = 0, end = 0;
    std::u32string text;
    std::vector<std::int32_t> pos;  // matchable positions in [start, end)
    std::int32_t first = 0;         // its first key in the passage's keys
};

CParallelFinder::CParallelFinder(CIndex& index) : m_Index(index) {
    const auto& groups = index.Variants().Groups();
    std::uint32_t top = 0;
    for (const auto& g : groups)
        for (std::uint32_t cp : g)
            if (cp <= 0x10FFFF) top = std::max(top, cp);
    // Indexed by code point up to the largest one in a group; -1 means the character is in none.
    m_GroupOf.assign(groups.empty() ? 0 : top + 1, -1);
    // Groups past kMaxVariantGroups are not entered, so their characters count as themselves.
    // KeyOf and SlotOf both read this table and therefore fold alike.
    for (std::size_t g = 0; g < groups.size() && g < static_cast<std::size_t>(kMaxVariantGroups); ++g)
        for (std::uint32_t cp : groups[g])
            if (cp < m_GroupOf.size() && m_GroupOf[cp] < 0) m_GroupOf[cp] = static_cast<std::int16_t>(g);  // first group wins
}

// The mapping is used only when it has as many pages as the index has documents, since document
// numbers must mean the same page in both. Otherwise it is closed and ReadPage reads through the
// index.
bool CParallelFinder::MapPages(const std::string& dir, const std::string& base) {
    if (m_Pages.Open(dir, base) && m_Index.IsOpen() && m_Pages.Count() == m_Index.FileList().GetRecordCount())
        return true;
    m_Pages.Close();
    return false;
}

bool CParallelFinder::ReadPage(std::uint32_t doc, std::u32string& text) {
    if (!m_Pages.IsOpen()) return ReadPageText(m_Index, doc, text);
    std::int32_t page = 0;
    // m_strStored is kept between calls, so its storage is used again from page to page.
    if (!m_Pages.Read(doc, m_strStored, page)) return false;
    text = PageTextOfStored(m_strStored, CellChoiceOfPage(page));
    return true;
}

// The number two characters are compared by. With folding, all characters of group 3 get 0x200003
// and so count as equal; a character without a group keeps its code point.
std::uint32_t CParallelFinder::KeyOf(char32_t c, bool fold) const {
    if (fold && static_cast<std::uint32_t>(c) < m_GroupOf.size() && m_GroupOf[c] >= 0)
        return kGroupKeyBase + static_cast<std::uint32_t>(m_GroupOf[c]);
    return static_cast<std::uint32_t>(c);
}

// Goes with KeyOf: characters that share a key through a group must also be looked up in that
// group's slot. Otherwise step 2 would miss pages that write the passage with other variants.
std::int32_t CParallelFinder::SlotOf(char32_t c, bool fold) const {
    if (fold && static_cast<std::uint32_t>(c) < m_GroupOf.size() && m_GroupOf[c] >= 0)
        return kFirstVariantSlot + m_GroupOf[c];
    return CharToTermSlot(static_cast<std::uint32_t>(c));
}

// Reads each span's page and checks the span against its text; the first problem ends the reading.
// A negative end means the end of the page. An empty span passes here, and Find reports kEmpty
// when no span yields a key.
PassageProblem CParallelFinder::ReadSpans(const std::vector<PassageSpan>& spans, std::vector<Segment>& segments) {
    if (!m_Index.IsOpen()) return PassageProblem::kClosed;
    for (const PassageSpan& s : spans) {
        Segment seg;
        seg.doc = s.doc;
        if (!ReadPage(s.doc, seg.text)) return PassageProblem::kNoDocument;
        const auto size = static_cast<std::int32_t>(seg.text.size());
        seg.start = s.start;
        seg.end = s.end < 0 ? size : s.end;
        if (s.start < 0 || seg.end > size || seg.start > seg.end) return PassageProblem::kBadSpan;
        segments.push_back(std::move(seg));
    }
    return PassageProblem::kNone;
}

PassageProblem CParallelFinder::FindForSpans(const std::vector<PassageSpan>& spans, const ParallelOptions& options,
                                             std::vector<Parallel>& out) {
    out.clear();
    std::vector<Segment> segments;
    const PassageProblem problem = ReadSpans(spans, segments);
    return problem != PassageProblem::kNone ? problem : Find(segments, options, nullptr, out);
}

PassageProblem CParallelFinder::FindForSpansAmong(const std::vector<PassageSpan>& spans,
                                                  const std::vector<std::uint32_t>& pages,
                                                  const ParallelOptions& options, std::vector<Parallel>& out) {
    out.clear();
    std::vector<Segment> segments;
    const PassageProblem problem = ReadSpans(spans, segments);
    return problem != PassageProblem::kNone ? problem : Find(segments, options, &pages, out);
}

// Makes the keys as Find makes them for a page, but without leaving out any span. Hashed in runs
// of SeedLength by HashKeys, they give the k-grams Find looks up.
bool CParallelFinder::ReadPageKeys(std::uint32_t doc, bool fold, std::vector<std::uint32_t>& keys) {
    keys.clear();
    std::u32string text;
    if (!ReadPage(doc, text)) return false;
    for (const char32_t c : text)
        if (IsMatchable(c)) keys.push_back(KeyOf(c, fold));
    return true;
}

std::int32_t CParallelFinder::SeedLength(const ParallelOptions& options) {
    // The length Find uses: 3 for a minimum of 3, 5 for a minimum of 20. The lower bound of 1
    // matters for minimums Find refuses.
    return std::max<std::int32_t>(1, std::min(kSeedLength, options.minShared));
}

std::uint32_t CParallelFinder::PageCount() const {
    return m_Index.IsOpen() ? m_Index.FileList().GetRecordCount() : 0;
}

// Typed text becomes a single segment over all its characters. It belongs to no page, so no part
// of any page is left out as the passage itself.
PassageProblem CParallelFinder::FindForText(const std::u16string& text, const ParallelOptions& options,
                                            std::vector<Parallel>& out) {
    out.clear();
    if (!m_Index.IsOpen()) return PassageProblem::kClosed;
    Segment seg;
    seg.typed = true;
    for (std::size_t i = 0; i < text.size();) {
        std::uint32_t cp = 0;
        i += DecodeUtf16(text, i, cp);
        seg.text.push_back(static_cast<char32_t>(cp));
    }
    seg.end = static_cast<std::int32_t>(seg.text.size());
    std::vector<Segment> segments;
    segments.push_back(std::move(seg));
    return Find(segments, options, nullptr, out);
}

PassageProblem CParallelFinder::Find(std::vector<Segment>& segments, const ParallelOptions& options,
                                     const std::vector<std::uint32_t>* given, std::vector<Parallel>& out) {
    m_nCandidates = 0;
    if (options.minShared < 1) return PassageProblem::kBadMinimum;
    const bool fold = options.foldVariants;
    // No longer than the minimum, so that a parallel of only 3 shared characters can still hold a
    // seed. The seed must be unbroken: with a minimum of 7, a place sharing runs of 4 and 3
    // characters but no run of 5 is not found.
    const std::int32_t k = std::min(kSeedLength, options.minShared);

    // The passage's keys, span after span.
    std::vector<std::uint32_t> keys;
    // keys, slots and segmentOf grow together, one entry for each matchable character, so one
    // index i serves all three.
    std::vector<std::int32_t> segmentOf;
    std::vector<std::int32_t> slots;
    for (std::size_t s = 0; s < segments.size(); ++s) {
        Segment& seg = segments[s];
        seg.pos = MatchablePositions(seg.text, seg.start, seg.end);
        seg.first = static_cast<std::int32_t>(keys.size());
        for (std::int32_t p : seg.pos) {
            const char32_t c = seg.text[static_cast<std::size_t>(p)];
            keys.push_back(KeyOf(c, fold));
            slots.push_back(SlotOf(c, fold));
            segmentOf.push_back(static_cast<std::int32_t>(s));
        }
    }
    if (keys.empty()) return PassageProblem::kEmpty;

    // Step 1: the passage's k-grams.
    std::vector<std::pair<std::uint64_t, std::int32_t>> gramList;
    for (const Segment& seg : segments) {
        const auto n = static_cast<std::int32_t>(seg.pos.size());
        // Ends at the segment's last key, so no k-gram runs from one span into the next. 7 keys
        // with k = 5 give three k-grams.
        for (std::int32_t i = seg.first; i + k <= seg.first + n; ++i)
            gramList.push_back({HashKeys(&keys[static_cast<std::size_t>(i)], k), i});
    }
    CGramTable grams;
    grams.Build(gramList);
    // The swap gives the list's memory back before the index is read; clear would keep it.
    std::vector<std::pair<std::uint64_t, std::int32_t>>().swap(gramList);

    // Step 2: candidate pages, from the documents of each key's slot.
    const std::uint32_t docCount = m_Index.FileList().GetRecordCount();
    // Each distinct slot once; slotAt gives the passage key's.
    std::unordered_map<std::int32_t, std::int32_t> slotIndex;
    std::vector<std::int32_t> slotAt(slots.size());
    std::vector<std::int32_t> distinct;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const auto it = slotIndex.emplace(slots[i], static_cast<std::int32_t>(distinct.size())).first;
        // A slot met for the first time was just given the number distinct.size(); one met before
        // holds a smaller number. The equality therefore tells new slots from known ones.
        if (it->second == static_cast<std::int32_t>(distinct.size())) distinct.push_back(slots[i]);
        slotAt[i] = it->second;
    }
    // A long passage shares some k-gram with nearly every page: every page
    // is a candidate, and the index is not read.
    const bool paired = !given && grams.size() <= options.indexedGrams;
    // With given pages or a long passage this stays empty, and the loops below that work from the
    // index do nothing.
    std::vector<SlotDocs> slotDocs(paired ? distinct.size() : 0);
    for (std::size_t d = 0; d < slotDocs.size(); ++d) ReadSlotDocs(m_Index.Files(), distinct[d], docCount, slotDocs[d]);
    // All bits start set only when neither the index nor a given list chooses the pages. Bits past
    // docCount do no harm, since the page loop ends there.
    std::vector<std::uint64_t> candidate(docCount / 64 + 1, paired || given ? 0 : ~std::uint64_t{0});
    if (given)
        for (const std::uint32_t d : *given)
            if (d < docCount) candidate[d >> 6] |= std::uint64_t{1} << (d & 63);
    // Pass 1: each k-gram's documents holding all its keys. Short passages
    // keep them with the k-gram's three rarest keys for pass 2; long ones
    // take them as candidates.
    struct NearCheck {
        std::vector<std::size_t> slots;     // the keys' slots, in k-gram order
        std::vector<std::uint64_t> gaps;    // gaps[t]: keys from key t - 1 to key t
        std::vector<std::uint32_t> holders;
    };
    std::vector<NearCheck> checks;
    // Gathers, over all k-grams, the documents each slot's positions are needed for, so that pass
    // 2 goes through a slot once.
    std::vector<std::vector<std::uint32_t>> wanted(distinct.size());  // per slot: documents to read positions of
    std::vector<std::uint32_t> holders;
    std::vector<const SlotDocs*> gramDocs(static_cast<std::size_t>(k));
    std::vector<std::int32_t> order(static_cast<std::size_t>(k));
    // One position per distinct hash will do: a k-gram repeated in the passage would ask for the
    // same documents again.
    for (const std::int32_t i : grams.Representatives()) {
        if (!paired) break;
        for (std::int32_t t = 0; t < k; ++t) {
            gramDocs[static_cast<std::size_t>(t)] = &slotDocs[static_cast<std::size_t>(slotAt[static_cast<std::size_t>(i + t)])];
            order[static_cast<std::size_t>(t)] = t;
        }
        // Puts the rarest key first. Its list is the only one walked, and the other keys are asked
        // by bit: with lists of 40, 9000 and 12000 documents, 40 are tested.
        std::stable_sort(order.begin(), order.end(), [&](std::int32_t x, std::int32_t y) {
            return gramDocs[static_cast<std::size_t>(x)]->docs.size() < gramDocs[static_cast<std::size_t>(y)]->docs.size();
        });
        holders.clear();
        for (std::uint32_t d : gramDocs[static_cast<std::size_t>(order[0])]->docs) {
            bool all = true;
            for (std::int32_t t = 0; t < k && all; ++t)
                all = t == order[0] || gramDocs[static_cast<std::size_t>(t)]->Has(d);
            if (all) holders.push_back(d);
        }
        if (holders.empty()) continue;
        // With a single key there is no distance to check, and holding it makes the page a
        // candidate.
        if (k < 2) {
            for (std::uint32_t d : holders) candidate[d >> 6] |= std::uint64_t{1} << (d & 63);
            continue;
        }
        std::vector<std::int32_t> near(order.begin(), order.begin() + std::min<std::int32_t>(3, k));
        // The three rarest keys go back into k-gram order, because the gaps are measured forward.
        // Rarest keys at 4, 0 and 2 become 0, 2, 4 with gaps 0, 2, 2.
        std::sort(near.begin(), near.end());
        NearCheck c;
        for (std::size_t n = 0; n < near.size(); ++n) {
            c.slots.push_back(static_cast<std::size_t>(slotAt[static_cast<std::size_t>(i + near[n])]));
            c.gaps.push_back(n == 0 ? 0 : static_cast<std::uint64_t>(near[n] - near[n - 1]));
        }
        c.holders = holders;
        for (std::size_t u : c.slots) wanted[u].insert(wanted[u].end(), holders.begin(), holders.end());
        checks.push_back(std::move(c));
    }
    // Pass 2: the positions of those slots in those documents only, then
    // the keys near each other as the page's text has them: each gap keys
    // after the one before, plus what punctuation and line breaks may take
    // between them.
    std::vector<std::vector<std::uint64_t>> slotPositions(distinct.size());
    for (std::size_t u = 0; u < distinct.size(); ++u) {
        if (wanted[u].empty()) continue;
        // ReadSlotPositions needs ascending documents, and k-grams sharing a slot often name the
        // same one. Sorting and removing duplicates lets the cursor go forward and read each entry
        // once.
        std::sort(wanted[u].begin(), wanted[u].end());
        wanted[u].erase(std::unique(wanted[u].begin(), wanted[u].end()), wanted[u].end());
        ReadSlotPositions(m_Index.Files(), distinct[u], wanted[u], slotPositions[u]);
    }
    std::vector<const std::vector<std::uint64_t>*> lists;
    for (const NearCheck& c : checks) {
        lists.clear();
        // Pointers into slotPositions, which is not resized from here until the checks are done.
        for (std::size_t u : c.slots) lists.push_back(&slotPositions[u]);
        // This only nominates pages; the shared characters are established from the text below.
        // Where more stands between the keys than the window allows, this k-gram does not nominate
        // the page, though another may.
        MarkNearKeys(lists, c.gaps, c.holders, candidate);
    }

    // The index data has served its purpose once the candidates are marked, and is freed before
    // the pages are read.
    std::vector<SlotDocs>().swap(slotDocs);
    std::vector<std::vector<std::uint64_t>>().swap(slotPositions);
    std::vector<NearCheck>().swap(checks);

    // Steps 3 and 4, page by page.
    std::unordered_map<std::uint32_t, std::vector<std::pair<std::int32_t, std::int32_t>>> ownSpans;
    for (const Segment& seg : segments)
        if (!seg.typed) ownSpans[seg.doc].push_back({seg.start, seg.end});
    const std::vector<std::pair<std::int32_t, std::int32_t>> noSpans;
    std::vector<Found> found;
    std::u32string text;
    std::vector<std::uint32_t> pageKeys;
    std::vector<std::int32_t> pagePos, piece, pieceFrom, pieceTo;
    std::vector<Seed> seeds;
    std::vector<LocalAlignment> stretches;
    for (std::uint32_t doc = 0; doc < docCount; ++doc) {
        if (!((candidate[doc >> 6] >> (doc & 63)) & 1u)) continue;
        ++m_nCandidates;
        // Asked before each candidate page is read. Returning false ends the search and throws
        // away the parallels already found.
        if (options.progress && !options.progress(doc, docCount)) {
            out.clear();
            return PassageProblem::kStopped;
        }
        // A page that cannot be read is passed over; it is still in the candidate count.
        if (!ReadPage(doc, text)) continue;
        pageKeys.clear();
        pagePos.clear();
        piece.clear();
        pieceFrom.clear();
        pieceTo.clear();
        // The page's keys outside the passage's own spans, in pieces.
        const auto spansHere = ownSpans.find(doc);
        // The page is cut into pieces around the passage's own spans. With ten keys of which 4 and
        // 5 are the passage's, the pieces are [0,4) and [6,10), and piece reads 0 0 0 0 -1 -1 1 1
        // 1 1.
        const auto& own = spansHere == ownSpans.end() ? noSpans : spansHere->second;
        bool open = false;
        for (std::int32_t p = 0; p < static_cast<std::int32_t>(text.size()); ++p) {
            const char32_t c = text[static_cast<std::size_t>(p)];
            if (!IsMatchable(c)) continue;
            bool inOwn = false;
            for (const auto& span : own)
                if (p >= span.first && p < span.second) inOwn = true;
            const auto j = static_cast<std::int32_t>(pageKeys.size());
            // Keys inside an own span are kept too, so that j indexes pageKeys, pagePos and piece
            // alike. The -1 alone keeps them from seeding.
            pageKeys.push_back(KeyOf(c, fold));
            pagePos.push_back(p);
            if (inOwn) {
                piece.push_back(-1);
                if (open) pieceTo.push_back(j);
                open = false;
                continue;
            }
            if (!open) pieceFrom.push_back(j);
            open = true;
            piece.push_back(static_cast<std::int32_t>(pieceFrom.size()) - 1);
        }
        // Closes the last piece, so pieceTo has an end for each start in pieceFrom.
        if (open) pieceTo.push_back(static_cast<std::int32_t>(pageKeys.size()));

        seeds.clear();
        for (std::int32_t j = 0; j + k <= static_cast<std::int32_t>(pageKeys.size()); ++j) {
            const std::int32_t pc = piece[static_cast<std::size_t>(j)];
            // Pieces are unbroken runs of keys, so if both ends of the k-gram lie in one piece,
            // everything between does too. A k-gram reaching across an own span is refused.
            if (pc < 0 || piece[static_cast<std::size_t>(j + k - 1)] != pc) continue;
            std::size_t count = 0;
            const std::int32_t* at = grams.Find(HashKeys(&pageKeys[static_cast<std::size_t>(j)], k), count);
            if (count > kMaxGramRepeats) continue;  // see kMaxGramRepeats
            for (std::size_t c = 0; c < count; ++c) {
                const std::int32_t i = at[c];
                // Different k-grams can share a hash; comparing the keys drops those.
                if (!std::equal(&keys[static_cast<std::size_t>(i)], &keys[static_cast<std::size_t>(i)] + k,
                                &pageKeys[static_cast<std::size_t>(j)]))
                    continue;
                seeds.push_back({segmentOf[static_cast<std::size_t>(i)], pc, j - i, i, j});
            }
        }
        if (seeds.empty()) continue;
        // Puts seeds of the same span, piece and neighbouring diagonals side by side, which the
        // grouping below depends on.
        std::sort(seeds.begin(), seeds.end(), [](const Seed& x, const Seed& y) {
            if (x.segment != y.segment) return x.segment < y.segment;
            if (x.piece != y.piece) return x.piece < y.piece;
            if (x.diagonal != y.diagonal) return x.diagonal < y.diagonal;
            return x.i < y.i;
        });
        // found holds only this page's stretches from here on and is cut back to this size once
        // they are dealt with.
        const std::size_t pageFirst = found.size();
        for (std::size_t g = 0; g < seeds.size();) {
            // One diagonal group [g, h).
            std::size_t h = g + 1;
            // Diagonals 0, 10, 22 and 45 make two groups, since 22 to 45 is a step of 23, above
            // 16. The limit on the spread stops a chain of small steps from growing into an ever
            // wider band.
            while (h < seeds.size() && seeds[h].segment == seeds[g].segment && seeds[h].piece == seeds[g].piece &&
                   seeds[h].diagonal - seeds[h - 1].diagonal <= kDiagonalJump &&
                   seeds[h].diagonal - seeds[g].diagonal <= kDiagonalSpread)
                ++h;
            // Changes the order from diagonal to passage position, as the next cut follows the
            // passage. The group's bounds are already fixed, so the sort stays inside them.
            std::sort(seeds.begin() + static_cast<std::ptrdiff_t>(g), seeds.begin() + static_cast<std::ptrdiff_t>(h),
                      [](const Seed& x, const Seed& y) { return x.i != y.i ? x.i < y.i : x.j < y.j; });
            // Splits the group where the passage position jumps by more than kPassageGap, so that
            // distant matches on similar diagonals get windows of their own.
            for (std::size_t a = g; a < h;) {
                std::size_t b = a + 1;
                while (b < h && seeds[b].i - seeds[b - 1].i <= kPassageGap) ++b;
                const Segment& seg = segments[static_cast<std::size_t>(seeds[a].segment)];
                const std::int32_t pc = seeds[a].piece;
                AlignWindow w;
                std::int32_t jMin = seeds[a].j, jMax = seeds[a].j, dMin = seeds[a].diagonal, dMax = seeds[a].diagonal;
                // The seeds are sorted by i only, so the extremes of j and of the diagonal have to
                // be searched for; those of i are simply the first and last seed.
                for (std::size_t s = a; s < b; ++s) {
                    jMin = std::min(jMin, seeds[s].j);
                    jMax = std::max(jMax, seeds[s].j);
                    dMin = std::min(dMin, seeds[s].diagonal);
                    dMax = std::max(dMax, seeds[s].diagonal);
                }
                // The window reaches kReach keys beyond the seeds, but not out of the segment or
                // the piece. Seeds at i = 100 to 120 with k = 5 give 84 to 141 where the span
                // allows.
                w.aFrom = std::max(seg.first, seeds[a].i - kReach);
                w.aTo = std::min(seg.first + static_cast<std::int32_t>(seg.pos.size()), seeds[b - 1].i + k + kReach);
                w.bFrom = std::max(pieceFrom[static_cast<std::size_t>(pc)], jMin - kReach);
                w.bTo = std::min(pieceTo[static_cast<std::size_t>(pc)], jMax + k + kReach);
                // The band is widened alike: diagonals 3 to 7 become -13 to 23, which leaves room
                // for characters inserted or dropped beyond the outer seeds.
                w.dLow = dMin - kReach;
                w.dHigh = dMax + kReach;
                stretches.clear();
                AlignInWindow(keys, pageKeys, w, options.minShared, stretches);
                for (LocalAlignment& st : stretches) found.push_back({seeds[a].segment, std::move(st)});
                a = b;
            }
            g = h;
        }

        // Step 5 for this page: overlapping stretches of one passage span
        // are one parallel.
        std::sort(found.begin() + static_cast<std::ptrdiff_t>(pageFirst), found.end(),
                  [](const Found& x, const Found& y) { return RanksBefore(x.alignment, y.alignment); });
        // Stretches come best first, so one that overlaps a kept stretch is the weaker and is
        // dropped. Windows may overlap and yield the same place twice. Only stretches of the same
        // segment compete, as two spans of the passage may match one place; stretches that merely
        // touch are both kept.
        std::vector<Found> kept;
        for (std::size_t f = pageFirst; f < found.size(); ++f) {
            bool overlaps = false;
            for (const Found& o : kept)
                if (o.segment == found[f].segment && o.alignment.bBegin < found[f].alignment.bEnd &&
                    found[f].alignment.bBegin < o.alignment.bEnd)
                    overlaps = true;
            if (!overlaps) kept.push_back(std::move(found[f]));
        }
        found.resize(pageFirst);

        for (const Found& f : kept) {
            const Segment& seg = segments[static_cast<std::size_t>(f.segment)];
            const LocalAlignment& al = f.alignment;
            Parallel par;
            par.typed = seg.typed;
            par.passageDoc = seg.doc;
            // The alignment's passage indexes run over all segments; taking off seg.first gives
            // the index within this one.
            const auto aPos = [&](std::int32_t i) { return seg.pos[static_cast<std::size_t>(i - seg.first)]; };
            par.passageStart = aPos(al.aBegin);
            // aEnd is exclusive, so the last aligned key is aEnd - 1, and the span stops right
            // after its character without any punctuation that follows.
            par.passageEnd = aPos(al.aEnd - 1) + 1;
            par.doc = doc;
            par.start = pagePos[static_cast<std::size_t>(al.bBegin)];
            par.end = pagePos[static_cast<std::size_t>(al.bEnd - 1)] + 1;
            par.shared = al.shared;
            par.differences = al.differences;
            // 18 shared characters and 2 differences give 0.9.
            par.similarity = static_cast<double>(al.shared) / static_cast<double>(al.shared + al.differences);
            // The texts: each side's own characters up to its next aligned
            // one, then the column.
            std::int32_t atA = par.passageStart, atB = par.start;
            for (const AlignColumn& col : al.columns) {
                const char32_t ca = col.a >= 0 ? seg.text[static_cast<std::size_t>(aPos(col.a))] : 0;
                const char32_t cb = col.b >= 0 ? text[static_cast<std::size_t>(pagePos[static_cast<std::size_t>(col.b)])] : 0;
                if (col.a >= 0) {
                    AppendChars(par.passageText, seg.text, atA, aPos(col.a));
                    atA = aPos(col.a) + 1;
                }
                if (col.b >= 0) {
                    AppendChars(par.parallelText, text, atB, pagePos[static_cast<std::size_t>(col.b)]);
                    atB = pagePos[static_cast<std::size_t>(col.b)] + 1;
                }
                std::string mark;
                // A negative col.a or col.b means that side has no character in the column.
                if (col.a >= 0 && col.b >= 0 && ca == cb) {
                    AppendUtf8(mark, static_cast<std::uint32_t>(ca));
                } else if (col.a >= 0 && col.b >= 0) {
                    // Different characters with equal keys belong to one variant group and are
                    // written as {甲=乙}. Without folding the keys are the characters themselves, so
                    // such a column becomes a substitution.
                    const bool same = keys[static_cast<std::size_t>(col.a)] == pageKeys[static_cast<std::size_t>(col.b)];
                    mark = same ? "{" : "[";
                    AppendUtf8(mark, static_cast<std::uint32_t>(ca));
                    mark += same ? "=" : "/";
                    AppendUtf8(mark, static_cast<std::uint32_t>(cb));
                    mark += same ? "}" : "]";
                } else if (col.a >= 0) {
                    mark = "[-";
                    AppendUtf8(mark, static_cast<std::uint32_t>(ca));
                    mark += "]";
                } else {
                    mark = "[+";
                    AppendUtf8(mark, static_cast<std::uint32_t>(cb));
                    mark += "]";
                }
                // The same mark goes into both texts, which is what lets AlignedColumns pair them
                // again.
                par.passageText += mark;
                par.parallelText += mark;
            }
            out.push_back(std::move(par));
        }
    }

    // Pages were worked through by number, so the ranking over all of them is made here. Document,
    // start and passage position settle ties.
    std::sort(out.begin(), out.end(), [](const Parallel& x, const Parallel& y) {
        if (x.shared != y.shared) return x.shared > y.shared;
        const std::int64_t sx = std::int64_t{x.shared} * (y.shared + y.differences);
        const std::int64_t sy = std::int64_t{y.shared} * (x.shared + x.differences);
        if (sx != sy) return sx > sy;
        if (x.doc != y.doc) return x.doc < y.doc;
        if (x.start != y.start) return x.start < y.start;
        return x.passageStart < y.passageStart;
    });
    // Cutting after the sort keeps the best ones; a limit of 0 keeps all.
    if (options.limit > 0 && out.size() > options.limit) out.resize(options.limit);
    return PassageProblem::kNone;
}

}  // namespace koten
