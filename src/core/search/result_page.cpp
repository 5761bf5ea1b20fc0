// Folded result pages without listing the variant forms.
//
// Why the walk below gives the same page as composing the joined forms:
//
// Keywords. When every character position of the query is either always a
// separator or never one (whatever variant is picked), the forms all cut
// into the same keyword slots ("segments"); slot s of form x depends only on
// the picks inside s. Forms are listed with the last position turning
// fastest, so the first appearance of slot s with picks y lies in the form
// that is y inside s and the first variant everywhere else. Ordering those
// forms gives the order of first appearance: every slot with its first picks
// (form 0, slots left to right), then the last slot's other picks in order,
// then the next-to-last slot's, and so on back to the first slot. A keyword
// whose bytes were already met is skipped, as composition skips it.
//
// Skipped passes. The first pass always runs: it rewrites the stored page
// into the skeleton. After it, a pass whose keyword has no hit rewrites the
// page to the same bytes, as long as no keyword holding "<" has hit (such a
// mark can build a tag that moves cell or annotation boundaries) and the
// page after each pass is given back unchanged by a pass without marks
// (checked: a mark inside a tag carried as text ends that tag early). So
// such a pass need not run, and neither need the passes of a keyword that
// was met before. Before a pass runs, the marker is run dry over the runs it
// would mark. A keyword can hit only if each of its "*"-free parts
// occurs in the page as a pattern: its literal runs at their offsets, each
// wildcard three arbitrary bytes. The walk drops a prefix whose last part
// does not occur: no keyword below it can hit, so none of them changes the
// page while the walk is below it.
//
// Repeats. A keyword that could hit is marked only if it was not met before.
// Met keywords are kept in a set, but the dropped ones never reach it, so a
// keyword not in the set is also tested against the picks met before it: any
// picks of the slots walked earlier, and the smaller picks of its own slot
// (the first picks of all slots are always in the set).
//
// Anything else takes the direct route: a variant that is a separator for
// some picks only, or a keyword holding "<" that hits (the walk gives up at
// that point and the page is composed again from the stored page).
#include "core/search/result_page.h"

#include <cstring>
#include <set>
#include <unordered_map>
#include <vector>

#include "core/corpus/compose.h"
#include "core/corpus/hit_marker.h"
#include "core/corpus/markup.h"
#include "core/search/index.h"

namespace koten {

namespace {

using Segment = std::vector<std::vector<std::u16string>>;  // per position: its variants

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

// Literal runs of one "*"-free part at their offsets (wildcards three bytes
// each; wildcards before the first run and after the last do not count).
using PartPattern = std::vector<std::pair<std::size_t, std::string>>;

std::vector<PartPattern> PartsOf(const std::string& bytes) {
    std::vector<PartPattern> parts(1);
    std::size_t offset = 0;
    bool inRun = false;
    for (std::size_t i = 0; i < bytes.size();) {
        if (bytes[i] == '*') {
            parts.emplace_back();
            offset = 0;
            inRun = false;
            ++i;
        } else if (std::size_t w = WildcardLengthAt(bytes, i)) {
            if (!parts.back().empty()) offset += 3;
            inRun = false;
            i += w;
        } else {
            if (!inRun) parts.back().emplace_back(offset, std::string());
            parts.back().back().second.push_back(bytes[i]);
            inRun = true;
            ++offset;
            ++i;
        }
    }
    return parts;
}

bool PatternOccurs(const PartPattern& pattern, const std::string& page) {
    const std::string& head = pattern.front().second;
    for (std::size_t at = page.find(head); at != std::string::npos; at = page.find(head, at + 1)) {
        bool all = true;
        for (std::size_t k = 1; k < pattern.size() && all; ++k) {
            const auto& [off, lit] = pattern[k];
            all = at + off + lit.size() <= page.size() &&
                  std::memcmp(page.data() + at + off, lit.data(), lit.size()) == 0;
        }
        if (all) return true;
    }
    return false;
}

// Whether one pick per position of the segment spells a keyword with the
// same marker bytes as `keyword`; with `below`, only picks that come before
// those (first position slowest). Bytes are equal exactly when the texts are
// equal after dropping a final high surrogate, which the conversion drops.
bool CanSpell(const Segment& seg, const std::u16string& keyword, const std::vector<std::size_t>* below) {
    std::u16string t = keyword;
    if (!t.empty() && IsHighSurrogate(t.back())) t.pop_back();
    const std::size_t n = t.size(), len = seg.size();
    // fits(i, o, a): alternative a at position i continues t at offset o,
    // landing on an offset from which the rest can be spelled.
    std::vector<std::vector<char>> rest(len + 1, std::vector<char>(n + 1, 0));
    rest[len][n] = n == 0 || !IsHighSurrogate(t.back());
    auto fits = [&](std::size_t i, std::size_t o, const std::u16string& a) {
        if (o + a.size() <= n && t.compare(o, a.size(), a) == 0 && rest[i + 1][o + a.size()]) return true;
        // The last pick may end in one more high surrogate, which is dropped.
        return i + 1 == len && a.size() == n - o + 1 && IsHighSurrogate(a.back()) &&
               t.compare(o, n - o, a, 0, n - o) == 0;
    };
    for (std::size_t i = len; i-- > 0;)
        for (std::size_t o = 0; o <= n; ++o)
            for (const std::u16string& a : seg[i])
                if (fits(i, o, a)) {
                    rest[i][o] = 1;
                    break;
                }
    if (!below) return rest[0][0];
    // Picks before `below`: equal up to some position q, smaller there.
    std::size_t o = 0;
    for (std::size_t q = 0; q < len; ++q) {
        for (std::size_t k = 0; k < (*below)[q]; ++k)
            if (fits(q, o, seg[q][k])) return true;
        const std::u16string& a = seg[q][(*below)[q]];
        if (o + a.size() > n || t.compare(o, a.size(), a) != 0) return false;
        o += a.size();
    }
    return false;
}

class CFoldedComposer {
public:
    CFoldedComposer(const std::string& stored, int cellChoice, int target,
                    const std::vector<Segment>& segments)
        : m_strWorking(stored), m_nCellChoice(cellChoice), m_nTarget(target), m_Segments(segments) {}

    // A keyword of form 0: those are met in order, none is dropped.
    void OfferFirst(const std::u16string& keyword) {
        std::string bytes = KeywordToUtf8(keyword);
        if (!m_setMet.insert(bytes).second) return;
        if (!m_bComposed || (MayHit(bytes, false) && HasHit(bytes))) Run(bytes);
    }

    // Every pick of segment s's positions, first position slowest.
    void Walk(std::size_t s) {
        std::u16string prefix;
        std::vector<std::size_t> picks;
        Walk(s, prefix, picks);
    }

    // A keyword holding "<" hit: what follows may not be skipped safely.
    bool Abandoned() const { return m_bAbandoned; }

    int Finish(std::string& out) {
        if (m_bComposed) out.swap(m_strWorking);
        return m_nAnchor;
    }

private:
    void Walk(std::size_t s, std::u16string& prefix, std::vector<std::size_t>& picks) {
        const Segment& seg = m_Segments[s];
        if (picks.size() == seg.size()) {
            Offer(s, prefix, picks);
            return;
        }
        const std::size_t keep = prefix.size();
        const std::vector<std::u16string>& alts = seg[picks.size()];
        for (std::size_t k = 0; k < alts.size() && !m_bAbandoned; ++k) {
            prefix.append(alts[k]);
            picks.push_back(k);
            if (MayHit(KeywordToUtf8(prefix), true)) Walk(s, prefix, picks);
            picks.pop_back();
            prefix.resize(keep);
        }
    }

    void Offer(std::size_t s, const std::u16string& keyword, const std::vector<std::size_t>& picks) {
        std::string bytes = KeywordToUtf8(keyword);
        if (!m_setMet.insert(bytes).second || !MayHit(bytes, false)) return;
        for (std::size_t t = s + 1; t < m_Segments.size(); ++t)
            if (CanSpell(m_Segments[t], keyword, nullptr)) return;
        if (CanSpell(m_Segments[s], keyword, &picks)) return;
        if (HasHit(bytes)) Run(bytes);
    }

    void Run(const std::string& bytes) {
        const int hits = ComposePass(m_strWorking, m_strScratch, bytes, m_nCellChoice, m_nTarget, m_nAnchor);
        m_strWorking.swap(m_strScratch);
        m_bComposed = true;
        m_mapOccurs.clear();
        m_bRunsValid = false;
        if (hits > 0 && bytes.find('<') != std::string::npos) m_bAbandoned = true;
        // Skipping passes without hits needs a page that such a pass gives
        // back unchanged. A mark inside a tag that a cell carries as text
        // ends that tag early, so the next pass may cut the page otherwise:
        // recomposed once without marks, such a page changes.
        if (!m_bAbandoned) {
            std::int32_t unused = 0;
            ComposePass(m_strWorking, m_strScratch, std::string(), m_nCellChoice, m_nTarget, unused);
            if (m_strScratch != m_strWorking) m_bAbandoned = true;
        }
    }

    // False when the keyword (a prefix of one, with lastOnly: its last part)
    // cannot hit on the current page.
    bool MayHit(const std::string& bytes, bool lastOnly) {
        const std::vector<PartPattern> parts = PartsOf(bytes);
        if (lastOnly) return parts.back().empty() || Occurs(parts.back());
        bool anyPiece = false;
        for (const PartPattern& p : parts) {
            if (p.empty()) continue;
            anyPiece = true;
            if (!Occurs(p)) return false;
        }
        return anyPiece;  // a keyword without a literal piece marks nothing
    }

    // Whether the keyword marks anything in the runs a pass would mark: the
    // marker run dry over the current page's runs, without recomposing it.
    bool HasHit(const std::string& bytes) {
        if (!m_bRunsValid) {
            std::vector<HTMLNode> nodes;
            ParseCells(m_strWorking, nodes);
            std::vector<FilterItem> runs;
            SplitAnnotations(nodes[m_nCellChoice == 0 ? 1 : 2], runs);
            m_Runs.clear();
            for (FilterItem& run : runs) {
                const bool annotation = run.m_nKind == FilterItem::kAnnotation;
                if (annotation ? m_nTarget != kTargetMain : m_nTarget != kTargetNotes) m_Runs.push_back(std::move(run));
            }
            m_bRunsValid = true;
        }
        std::string scratch;
        for (const FilterItem& run : m_Runs) {
            std::int32_t counter = 0;
            scratch.clear();
            if (MarkHits(run, bytes, scratch, counter) > 0) return true;
        }
        return false;
    }

    // The same patterns come back from many prefixes and from every leaf;
    // answers hold until the next pass changes the page.
    bool Occurs(const PartPattern& pattern) {
        std::string key;
        for (const auto& [off, lit] : pattern) {
            key += std::to_string(off);
            key += ':';
            key += lit;
            key += '\n';
        }
        auto it = m_mapOccurs.find(key);
        if (it == m_mapOccurs.end())
            it = m_mapOccurs.emplace(std::move(key), PatternOccurs(pattern, m_strWorking)).first;
        return it->second;
    }

    std::string m_strWorking;
    std::string m_strScratch;
    std::set<std::string> m_setMet;
    std::unordered_map<std::string, bool> m_mapOccurs;
    std::vector<FilterItem> m_Runs;  // runs of the current page a pass marks
    bool m_bRunsValid = false;
    std::int32_t m_nAnchor = 0;
    bool m_bComposed = false;
    bool m_bAbandoned = false;
    int m_nCellChoice;
    int m_nTarget;
    const std::vector<Segment>& m_Segments;
};

}  // namespace

int ComposeExpandedPage(const std::string& stored, int cellChoice, const std::u16string& query,
                        const CVariantTable& variants, int target, std::string& out) {
    std::u16string joined;
    for (const std::u16string& form : variants.ExpandVariants(query)) {
        joined.append(form);
        joined.push_back(u' ');
    }
    if (!joined.empty()) joined.pop_back();
    return ComposeStoredPage(stored, cellChoice, joined, target, out);
}

int ComposeFoldedPage(const std::string& stored, int cellChoice, const std::u16string& query,
                      const CVariantTable& variants, int target, std::string& out) {
    // The query's characters (a surrogate pair is one) and their variants,
    // each written exactly as the expansion writes it.
    std::vector<std::vector<std::u16string>> positions;
    std::vector<bool> separator;
    for (std::size_t i = 0; i < query.size();) {
        std::size_t len = 1;
        if (query[i] >= 0xD800 && query[i] <= 0xDBFF && i + 1 < query.size() &&
            query[i + 1] >= 0xDC00 && query[i + 1] <= 0xDFFF)
            len = 2;
        std::vector<std::u16string> alts = variants.ExpandVariants(query.substr(i, len));
        i += len;
        std::size_t seps = 0;
        for (const std::u16string& a : alts)
            if (a.size() == 1 && IsKeywordSeparator(a[0])) ++seps;
        if (seps != 0 && seps != alts.size())
            return ComposeExpandedPage(stored, cellChoice, query, variants, target, out);
        separator.push_back(seps != 0);
        positions.push_back(std::move(alts));
    }

    // Keyword slots: maximal runs of non-separator positions.
    std::vector<Segment> segments;
    for (std::size_t p = 0; p < positions.size(); ++p) {
        if (separator[p]) continue;
        if (p == 0 || separator[p - 1]) segments.emplace_back();
        segments.back().push_back(std::move(positions[p]));
    }

    CFoldedComposer composer(stored, cellChoice, target, segments);
    for (const Segment& segment : segments) {
        std::u16string keyword;
        for (const auto& alts : segment) keyword.append(alts.front());
        composer.OfferFirst(keyword);
    }
    for (std::size_t s = segments.size(); s-- > 0 && !composer.Abandoned();) composer.Walk(s);
    if (composer.Abandoned()) return ComposeExpandedPage(stored, cellChoice, query, variants, target, out);
    return composer.Finish(out);
}

int CIndex::MakeResultPage(std::uint32_t doc, std::string& page, const std::u16string& query,
                           int target, bool foldVariants) {
    if (!foldVariants) return m_FileList.ComposePage(doc, page, query, target);
    std::string stored;
    std::string name;
    if (!m_FileList.IsOpen() || !m_FileList.ReadText(doc, stored) || !m_FileList.GetName(doc, name))
        return 0;
    const int cell = CellChoiceOfPage(CFileList::PageNumberOfName(name.data(), name.size()));
    return ComposeFoldedPage(stored, cell, query, m_VariantGroups, target, page);
}

}  // namespace koten
