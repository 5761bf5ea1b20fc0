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
// page to the same bytes, as long as no keyword holding "<" has hit (only
// such a mark can build a tag that moves cell or annotation boundaries). So
// such a pass need not run. A keyword can hit only if each "window" of it occurs in
// the page: a stretch of literal bytes and wildcards (three arbitrary bytes)
// that begins and ends with a non-ASCII byte and has no run of ASCII bytes
// and wildcards longer than three bytes. The walk prunes a prefix whose last
// window is absent: none of the keywords below it can hit, so none of them
// changes the page while the walk is below it.
//
// Met keywords. Pruned keywords are never added to the set of met keywords,
// yet the set stays exact: marking only inserts ASCII markup, four bytes or
// more at a time, so a window absent from the page stays absent after any
// later pass, and a prefix's windows are prefixes of the keyword's windows.
// A keyword that passes the check now would have passed it, and every check
// on its way, at any earlier appearance, so it would have been added then.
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
#include "core/search/index.h"

namespace koten {

namespace {

bool IsAscii(char c) { return static_cast<unsigned char>(c) < 0x80; }

// A window: literal pieces at fixed offsets from its start.
struct Window {
    std::vector<std::pair<std::size_t, std::string>> pieces;
};

// The windows of keyword bytes, in order. A window is a stretch of one
// "*"-free part that begins and ends with a non-ASCII literal byte and in
// which every run of ASCII literal bytes and wildcards (three bytes each)
// spans at most three bytes: markup is inserted four ASCII bytes or more at
// a time, so it can never fall inside a window's occurrence.
std::vector<Window> WindowsOf(const std::string& bytes) {
    std::vector<Window> windows;
    Window current;
    std::size_t offset = 0;        // bytes from the window's start
    bool pieceOpen = false;        // the last token added was a literal byte
    std::vector<int> pending;      // tokens since the last non-ASCII byte; kSlot is a wildcard
    std::size_t pendingBytes = 0;  // their span on the page
    auto addLiteral = [&](char c) {
        if (!pieceOpen) current.pieces.emplace_back(offset, std::string());
        current.pieces.back().second.push_back(c);
        pieceOpen = true;
        ++offset;
    };
    auto close = [&]() {
        if (!current.pieces.empty()) windows.push_back(std::move(current));
        current = Window();
        offset = 0;
        pieceOpen = false;
        pending.clear();
        pendingBytes = 0;
    };
    constexpr int kSlot = -1;
    auto addWeak = [&](int token, std::size_t span) {
        if (current.pieces.empty()) return;  // a window starts at a non-ASCII byte
        pending.push_back(token);
        pendingBytes += span;
        if (pendingBytes > 3) close();
    };
    for (std::size_t i = 0; i < bytes.size();) {
        const char c = bytes[i];
        if (c == '*') {
            close();
            ++i;
        } else if (std::size_t w = WildcardLengthAt(bytes, i)) {
            addWeak(kSlot, 3);
            i += w;
        } else if (IsAscii(c)) {
            addWeak(c, 1);
            ++i;
        } else {
            for (int t : pending) {
                if (t == kSlot) {
                    pieceOpen = false;
                    offset += 3;
                } else {
                    addLiteral(static_cast<char>(t));
                }
            }
            pending.clear();
            pendingBytes = 0;
            addLiteral(c);
            ++i;
        }
    }
    close();
    return windows;
}

bool WindowOccurs(const Window& window, const std::string& page) {
    const std::string& head = window.pieces.front().second;
    for (std::size_t at = page.find(head); at != std::string::npos; at = page.find(head, at + 1)) {
        bool all = true;
        for (std::size_t k = 1; k < window.pieces.size() && all; ++k) {
            const auto& [off, lit] = window.pieces[k];
            all = at + off + lit.size() <= page.size() &&
                  std::memcmp(page.data() + at + off, lit.data(), lit.size()) == 0;
        }
        if (all) return true;
    }
    return false;
}

class CFoldedComposer {
public:
    CFoldedComposer(const std::string& stored, int cellChoice, int target)
        : m_strWorking(stored), m_nCellChoice(cellChoice), m_nTarget(target) {}

    // One keyword at its place in the order of appearance.
    void Offer(const std::u16string& keyword) {
        std::string bytes = KeywordToUtf8(keyword);
        if (!m_setProcessed.insert(bytes).second) return;
        if (m_bAbandoned || (m_bComposed && !MayOccur(bytes, false))) return;
        const int hits = ComposePass(m_strWorking, m_strScratch, bytes, m_nCellChoice, m_nTarget, m_nAnchor);
        if (hits > 0 && bytes.find('<') != std::string::npos) m_bAbandoned = true;
        m_strWorking.swap(m_strScratch);
        m_bComposed = true;
        m_mapOccurs.clear();
    }

    // Every pick of the segment's positions, first position slowest.
    void Walk(const std::vector<std::vector<std::u16string>>& alts, std::size_t depth,
              std::u16string& prefix) {
        if (m_bAbandoned) return;
        if (depth == alts.size()) {
            Offer(prefix);
            return;
        }
        const std::size_t keep = prefix.size();
        for (const std::u16string& alt : alts[depth]) {
            if (m_bAbandoned) return;
            prefix.append(alt);
            // Before the first pass nothing may be pruned.
            if (!m_bComposed || MayOccur(KeywordToUtf8(prefix), true)) Walk(alts, depth + 1, prefix);
            prefix.resize(keep);
        }
    }

    // A keyword holding "<" hit: what follows may not be skipped safely.
    bool Abandoned() const { return m_bAbandoned; }

    int Finish(std::string& out) {
        if (m_bComposed) out.swap(m_strWorking);
        return m_nAnchor;
    }

private:
    bool MayOccur(const std::string& bytes, bool lastOnly) {
        const std::vector<Window> windows = WindowsOf(bytes);
        if (windows.empty()) return true;
        if (lastOnly) return Occurs(windows.back());
        for (const Window& w : windows)
            if (!Occurs(w)) return false;
        return true;
    }

    // The same windows come back from many prefixes and from every leaf;
    // answers hold until the next pass changes the page.
    bool Occurs(const Window& window) {
        std::string key;
        for (const auto& [off, lit] : window.pieces) {
            key += std::to_string(off);
            key += ':';
            key += lit;
            key += '\n';
        }
        auto it = m_mapOccurs.find(key);
        if (it == m_mapOccurs.end()) it = m_mapOccurs.emplace(std::move(key), WindowOccurs(window, m_strWorking)).first;
        return it->second;
    }

    std::string m_strWorking;
    std::string m_strScratch;
    std::set<std::string> m_setProcessed;
    std::unordered_map<std::string, bool> m_mapOccurs;
    std::int32_t m_nAnchor = 0;
    bool m_bComposed = false;
    bool m_bAbandoned = false;
    int m_nCellChoice;
    int m_nTarget;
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
    std::vector<std::vector<std::vector<std::u16string>>> segments;
    for (std::size_t p = 0; p < positions.size(); ++p) {
        if (separator[p]) continue;
        if (p == 0 || separator[p - 1]) segments.emplace_back();
        segments.back().push_back(std::move(positions[p]));
    }

    CFoldedComposer composer(stored, cellChoice, target);
    for (const auto& segment : segments) {
        std::u16string keyword;
        for (const auto& alts : segment) keyword.append(alts.front());
        composer.Offer(keyword);
    }
    for (auto s = segments.rbegin(); s != segments.rend(); ++s) {
        std::u16string prefix;
        composer.Walk(*s, 0, prefix);
    }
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
