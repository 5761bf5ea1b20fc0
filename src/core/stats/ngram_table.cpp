/*
 * Counts the n-grams of a range in an open-addressing hash table keyed by packed code points.
 * Build reads the pages in order, and CountPage adds their n-grams through Insert. An entry
 * carries the count of its latest page until Flush moves it out, when the n-gram turns up on a
 * later page or the build ends. When dispersion is asked for, those page counts are kept, and
 * ComputeDispersion turns them into DP once all pages are read.
 */
#include "core/stats/ngram_table.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/corpus/filelist.h"
#include "core/stats/page_chars.h"

namespace koten {

namespace {

// The low 21 bits, enough for any code point up to U+10FFFF.
constexpr std::uint64_t kCharMask = 0x1FFFFF;

// Slots are chosen by the low bits alone, so the shifts fold the high bits, where the later
// characters sit, down into them.
std::size_t HashOf(const NgramKey& k) {
    std::uint64_t h = k.a * 0x9E3779B97F4A7C15ULL ^ (k.b + 0x632BE59BD9B4E019ULL + (k.a >> 29));
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9ULL;
    h ^= h >> 29;
    return static_cast<std::size_t>(h);
}

}  // namespace

// Character i sits at bit 21 * (i % 3) of its word. With n = 4, the first three go into a at bits
// 0, 21 and 42, and the fourth into b at bit 0.
NgramKey KeyOf(const char32_t* chars, std::size_t n) {
    NgramKey k;
    for (std::size_t i = 0; i < n && i < 3; ++i) k.a |= (static_cast<std::uint64_t>(chars[i]) & kCharMask) << (21 * i);
    for (std::size_t i = 3; i < n && i < 6; ++i)
        k.b |= (static_cast<std::uint64_t>(chars[i]) & kCharMask) << (21 * (i - 3));
    return k;
}

// The key does not store its length, so n must be the one it was built with; a larger n would add
// zero characters.
std::u32string CharsOf(const NgramKey& key, std::size_t n) {
    std::u32string out;
    for (std::size_t i = 0; i < n && i < 6; ++i)
        out.push_back(static_cast<char32_t>(((i < 3 ? key.a : key.b) >> (21 * (i % 3))) & kCharMask));
    return out;
}

const CNgramTable::Entry* CNgramTable::Find(const NgramKey& key) const {
    if (m_arrSlots.empty()) return nullptr;
    const std::size_t mask = m_arrSlots.size() - 1;
    for (std::size_t i = HashOf(key) & mask;; i = (i + 1) & mask) {
        const Entry& e = m_arrSlots[i];
        // An empty slot ends the probe. Insert keeps the table at most 70% full, so there is
        // always one to stop at.
        if (!e.count) return nullptr;
        if (e.key == key) return &e;
    }
}

// A new entry comes back with count 0, which still marks its slot as empty. The caller must raise
// the count before the next Insert, and must not hold the reference beyond it, since Grow moves
// the entries.
CNgramTable::Entry& CNgramTable::Insert(const NgramKey& key) {
    // Also makes the first table, as 10 > 0 when there are no slots. With 1024 slots it grows for
    // the 717th entry (7170 > 7168).
    if ((m_nUsed + 1) * 10 > m_arrSlots.size() * 7) Grow();
    const std::size_t mask = m_arrSlots.size() - 1;
    for (std::size_t i = HashOf(key) & mask;; i = (i + 1) & mask) {
        Entry& e = m_arrSlots[i];
        if (!e.count) {
            e.key = key;
            e.id = static_cast<std::uint32_t>(m_nUsed);
            ++m_nUsed;
            return e;
        }
        if (e.key == key) return e;
    }
}

void CNgramTable::Grow() {
    std::vector<Entry> old(std::max<std::size_t>(1024, m_arrSlots.size() * 2));
    old.swap(m_arrSlots);
    const std::size_t mask = m_arrSlots.size() - 1;
    // Each entry is placed anew because the mask has changed. Ids are copied along, so page counts
    // already kept still point to the right n-gram.
    for (const Entry& e : old) {
        if (!e.count) continue;
        std::size_t i = HashOf(e.key) & mask;
        while (m_arrSlots[i].count) i = (i + 1) & mask;
        m_arrSlots[i] = e;
    }
}

void CNgramTable::Flush(Entry& e) {
    if (!e.onPage) return;
    if (m_bDispersion) {
        // A full chunk is left as it is and a new one begun, so records already kept are not
        // moved.
        if (m_arrPageCounts.empty() || m_arrPageCounts.back().size() == m_arrPageCounts.back().capacity()) {
            m_arrPageCounts.emplace_back();
            m_arrPageCounts.back().reserve(std::size_t(1) << 20);
        }
        // lastPage holds ordinal + 1, hence the subtraction.
        m_arrPageCounts.back().push_back({e.id, e.lastPage - 1, e.onPage});
    }
    e.onPage = 0;
}

void CNgramTable::CountPage(const PageChars& page, std::uint32_t ordinal) {
    const auto n = static_cast<std::size_t>(m_nN);
    for (std::size_t i = 0; i + n <= page.chars.size(); ++i) {
        if (!page.IsNgram(i, n)) continue;
        Entry& e = Insert(KeyOf(page.chars.data() + i, n));
        // The + 1 keeps 0 free to mean "not seen yet"; without it a new entry would seem already
        // counted on page 0.
        if (e.lastPage != ordinal + 1) {
            // Must run before lastPage changes, as the pending count belongs to the earlier page.
            Flush(e);
            e.lastPage = ordinal + 1;
            ++e.pages;
        }
        ++e.count;
        ++e.onPage;
        ++m_nTokens;
    }
}

bool CNgramTable::Build(CFileList& files, const StatsRange& range, int n, SearchTarget target,
                        const StatsProgress& progress, bool dispersion) {
    m_bDispersion = dispersion;
    m_bStopped = false;
    m_arrPageCounts.clear();
    m_arrDp.clear();
    m_nN = std::min(std::max(n, 1), kMaxN);
    m_Range = range;
    m_Target = target;
    m_nTokens = m_nCharacters = m_nParts = 0;
    m_arrSlots.clear();
    m_nUsed = 0;
    const std::uint64_t total = range.Pages();
    m_arrSizes.assign(total, 0);
    std::string buffer;
    PageChars page;
    std::uint32_t ordinal = 0;
    for (const DocSpan& span : range.spans)
        for (std::uint32_t doc = span.first; doc < span.end && !m_bStopped; ++doc) {
            if (ReadPageChars(files, doc, target, buffer, page)) {
                m_arrSizes[ordinal] = static_cast<std::uint32_t>(page.counted);
                m_nCharacters += static_cast<std::uint64_t>(page.counted);
                m_nParts += page.counted > 0 ? 1 : 0;
                CountPage(page, ordinal);
            }
            // Advances for unreadable pages too, so that m_arrSizes stays aligned with the range.
            ++ordinal;
            if (progress && !progress(ordinal, total)) m_bStopped = true;
        }
    if (m_bStopped) {
        // Empty, so that nothing reads a part of the range as the whole.
        m_Range = StatsRange{};
        m_nTokens = m_nCharacters = m_nParts = 0;
        std::vector<std::uint32_t>().swap(m_arrSizes);
        // Swapping with an empty vector gives the memory back, where clear() would keep the
        // capacity.
        std::vector<Entry>().swap(m_arrSlots);
        m_nUsed = 0;
        std::vector<std::vector<PageCount>>().swap(m_arrPageCounts);
        return false;
    }
    // The count of each n-gram's last page is still pending, as no later page came to flush it.
    for (Entry& e : m_arrSlots)
        if (e.count) Flush(e);
    if (m_bDispersion) ComputeDispersion();
    return true;
}

void CNgramTable::ComputeDispersion() {
    std::vector<std::uint32_t> counts(m_nUsed, 0);
    for (const Entry& e : m_arrSlots)
        if (e.count) counts[e.id] = e.count;
    // Pages holding the n-gram add |v - s|; the pages without it add their
    // share s, that is 1 minus the shares of the pages holding it.
    std::vector<double> sum(m_nUsed, 0.0), shares(m_nUsed, 0.0);
    const double total = static_cast<double>(m_nCharacters);
    for (const std::vector<PageCount>& chunk : m_arrPageCounts)
        for (const PageCount& p : chunk) {
            const double s = total > 0 ? m_arrSizes[p.ordinal] / total : 0;
            sum[p.id] += std::fabs(static_cast<double>(p.count) / counts[p.id] - s);
            shares[p.id] += s;
        }
    m_arrDp.resize(m_nUsed);
    // Example: all 4 occurrences on one page holding 100 of 1000 characters. Then v = 1 and s =
    // 0.1, so sum is 0.9 and shares 0.1, and DP = 0.5 * (0.9 + 1 - 0.1) = 0.9. The clamp takes up
    // rounding at the ends.
    for (std::size_t i = 0; i < m_nUsed; ++i) m_arrDp[i] = std::min(1.0, std::max(0.0, 0.5 * (sum[i] + 1.0 - shares[i])));
    std::vector<std::vector<PageCount>>().swap(m_arrPageCounts);
}

}  // namespace koten
