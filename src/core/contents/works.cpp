/*
 * Keeps a list of works, each a stretch of the book with author and title, and answers which work
 * a point lies in, which open on given pages and which a typed name means. A work runs from just
 * after its own heading to its end point, inclusive. LoadFromBytes refuses works out of order or
 * overlapping, and At, Holding and OpeningIn rely on that. Lookups return pointers into the list,
 * so loading again makes them invalid. VolumePageOfDoc stands apart and reads the contents nodes.
 */
#include "core/contents/works.h"

#include <algorithm>
#include <cerrno>
#include <tuple>

#include "core/common/fail.h"
#include "core/common/read_file.h"
#include "core/common/utf.h"
#include "core/common/tab_fields.h"
#include "core/contents/contents.h"
#include "core/search/variants.h"

namespace koten {

namespace {

constexpr const char* kFirstLine = "koten works 1";

bool ParseNumber(std::string_view s, std::uint32_t& n) {
    // Nine digits stay below 2^32, and adding 1 to a heading number later cannot wrap either.
    // Leading zeros are accepted.
    if (s.empty() || s.size() > 9) return false;
    n = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + static_cast<std::uint32_t>(c - '0');
    }
    return true;
}

// Points are ordered as (doc, headings before).
bool Before(std::uint32_t docA, std::uint32_t hA, std::uint32_t docB, std::uint32_t hB) {
    return std::tie(docA, hA) < std::tie(docB, hB);
}

// Code points, variants folded to one stand-in per group (beyond U+10FFFF).
std::u32string Folded(const std::string& text, const CVariantTable* variants) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        std::uint32_t cp = 0;
        const std::size_t n = DecodeUtf8(text, i, cp);
        // A length of 0 ends the text here; without the break i would stand still and the loop
        // would not finish.
        if (n == 0) break;
        i += n;
        std::int32_t slot = 0;
        out.push_back(variants && variants->FindVariantGroup(cp, slot) ? 0x110000u + static_cast<std::uint32_t>(slot)
                                                                       : cp);
    }
    return out;
}

std::string Trimmed(const std::string& s) {
    static const std::string kSpaces[] = {" ", "\t", "\xE3\x80\x80"};  // U+3000 too
    std::size_t b = 0, e = s.size();
    for (bool more = true; more;) {
        more = false;
        for (const auto& sp : kSpaces) {
            // The length test keeps b from passing e when the text is all spaces; the outer loop
            // repeats because the kinds of space may be mixed.
            if (e - b >= sp.size() && s.compare(b, sp.size(), sp) == 0) b += sp.size(), more = true;
            if (e - b >= sp.size() && s.compare(e - sp.size(), sp.size(), sp) == 0) e -= sp.size(), more = true;
        }
    }
    return s.substr(b, e - b);
}

// The ways text may name a work: (author or empty, title).
std::vector<std::pair<std::string, std::string>> Readings(const std::string& raw) {
    std::string text = Trimmed(raw);
    std::vector<std::pair<std::string, std::string>> out;
    const std::string open = "\xE3\x80\x88", close = "\xE3\x80\x89";  // 〈 〉
    // With brackets, as WorkLabel writes them, there is a single reading; if the closing one is
    // missing, the title runs to the end.
    const std::size_t o = text.find(open);
    if (o != std::string::npos) {
        const std::size_t c = text.find(close, o);
        const std::string title = text.substr(o + open.size(), c == std::string::npos ? std::string::npos
                                                                                      : c - o - open.size());
        out.emplace_back(Trimmed(text.substr(0, o)), Trimmed(title));
        return out;
    }
    out.emplace_back(std::string(), text);
    for (const std::string sp : {" ", "\xE3\x80\x80"}) {
        // Cut at the first space of this kind, beside the reading of the whole text as a title: "A
        // B C" may also be author "A" with title "B C".
        const std::size_t at = text.find(sp);
        if (at != std::string::npos && at > 0)
            out.emplace_back(Trimmed(text.substr(0, at)), Trimmed(text.substr(at + sp.size())));
    }
    return out;
}

}  // namespace

bool CWorks::Load(const std::string& dir, std::string* error) {
    m_Works.clear();
    const std::string path = dir + "/" + kWorksFileName;
    std::string bytes;
    int err = 0;
    if (!ReadWholeFile(path, bytes, &err)) {
        // The list is optional: with no file the load succeeds and holds no works.
        if (err == ENOENT) return true;
        return Fail(error, path + ": cannot be read");
    }
    if (!LoadFromBytes(bytes, error)) {
        if (error) *error = path + ": " + *error;
        return false;
    }
    return true;
}

bool CWorks::LoadFromBytes(const std::string& bytes, std::string* error) {
    m_Works.clear();
    std::vector<WorkTag> works;
    std::size_t at = 0, lineNo = 0;
    while (at < bytes.size()) {
        std::size_t end = bytes.find('\n', at);
        if (end == std::string::npos) end = bytes.size();
        const std::string line = bytes.substr(at, end - at);
        at = end + 1;
        ++lineNo;
        const std::string where = "line " + std::to_string(lineNo) + ": ";
        if (lineNo == 1) {
            if (line != kFirstLine) return Fail(error, where + "not a works list (no \"" + kFirstLine + "\")");
            continue;
        }
        const std::vector<std::string_view> f = SplitTabs(line);
        if (f.size() != 6) return Fail(error, where + std::to_string(f.size()) + " fields, not 6");
        WorkTag w;
        if (!ParseNumber(f[0], w.startDoc) || !ParseNumber(f[1], w.heading) || !ParseNumber(f[2], w.endDoc) ||
            !ParseNumber(f[3], w.endHeading))
            return Fail(error, where + "a page or heading number is not a number");
        if (f[5].empty()) return Fail(error, where + "a work without a title");
        // The opening point is heading + 1 because the work's own heading already counts as before
        // it. Heading 1 on page 10 opens at (10, 2); an end of (10, 2) still passes, (10, 1) does
        // not.
        if (Before(w.endDoc, w.endHeading, w.startDoc, w.heading + 1))
            return Fail(error, where + "the work ends before it begins");
        // A work may open on the very point where the one before ends; At then gives the later
        // one.
        if (!works.empty() && Before(w.startDoc, w.heading + 1, works.back().endDoc, works.back().endHeading))
            return Fail(error, where + "out of order or overlapping the work before");
        w.author = std::string(f[4]);
        w.title = std::string(f[5]);
        works.push_back(std::move(w));
    }
    if (lineNo == 0) return Fail(error, "empty file");
    // Filled only now, so a refused file leaves the list empty and not half read.
    m_Works = std::move(works);
    return true;
}

const WorkTag* CWorks::At(std::uint32_t doc, std::uint32_t headingsBefore) const {
    // The last work opening at or before the point, if the point is in it.
    auto it = std::upper_bound(m_Works.begin(), m_Works.end(), std::make_pair(doc, headingsBefore),
                               [](const std::pair<std::uint32_t, std::uint32_t>& p, const WorkTag& w) {
                                   return Before(p.first, p.second, w.startDoc, w.heading + 1);
                               });
    if (it == m_Works.begin()) return nullptr;
    --it;
    // The end point belongs to the work: with an end of (12, 0), point (12, 0) is inside and (12,
    // 1) is past it.
    return Before(it->endDoc, it->endHeading, doc, headingsBefore) ? nullptr : &*it;
}

const WorkTag* CWorks::Holding(std::uint32_t doc, std::uint32_t fromHeadings, std::uint32_t endDoc,
                               std::uint32_t toHeadings) const {
    // Works are in order and do not overlap, so when both ends fall in the same entry, everything
    // between them does too.
    const WorkTag* a = At(doc, fromHeadings);
    return a && a == At(endDoc, toHeadings) ? a : nullptr;
}

std::vector<const WorkTag*> CWorks::OpeningIn(std::uint32_t firstDoc, std::uint32_t lastDoc) const {
    std::vector<const WorkTag*> out;
    // Opening pages never descend along the list, which this search needs. A work begun before
    // firstDoc is not listed, even if it still runs there.
    auto it = std::lower_bound(m_Works.begin(), m_Works.end(), firstDoc,
                               [](const WorkTag& w, std::uint32_t d) { return w.startDoc < d; });
    for (; it != m_Works.end() && it->startDoc <= lastDoc; ++it) out.push_back(&*it);
    return out;
}

std::vector<const WorkTag*> CWorks::Find(const std::string& text, const CVariantTable* variants) const {
    const auto readings = Readings(text);
    // Exact, then folded, then folded title prefix: the first that finds any.
    for (int level = 0; level < 3; ++level) {
        std::vector<const WorkTag*> out;
        for (const WorkTag& w : m_Works) {
            for (const auto& [author, title] : readings) {
                // An empty title would be a prefix of every work's title at the last level.
                if (title.empty()) continue;
                bool match = false;
                if (level == 0) {
                    match = w.title == title && (author.empty() || w.author == author);
                } else {
                    const std::u32string t = Folded(title, variants), wt = Folded(w.title, variants);
                    const bool titleOk = level == 1 ? wt == t : wt.compare(0, t.size(), t) == 0;
                    // An author, if given, must match in full at each level; only the title may be
                    // a prefix.
                    match = titleOk && (author.empty() || Folded(w.author, variants) == Folded(author, variants));
                }
                if (match) {
                    out.push_back(&w);
                    // One matching reading is enough; going on could list the work twice.
                    break;
                }
            }
        }
        if (!out.empty()) return out;
    }
    return {};
}

std::string WorkLabel(const WorkTag& work) {
    return work.author + "\xE3\x80\x88" + work.title + "\xE3\x80\x89";  // 〈 〉
}

bool VolumePageOfDoc(const CContents& contents, std::uint32_t doc, std::int32_t& record, std::int32_t& page) {
    for (std::int32_t r = 1; r < contents.NodeCount(); ++r) {
        const NodeItem& rec = contents.Item(r);
        if (rec.level != 3 || rec.docID < 1 || rec.docNo < 1) continue;
        const auto first = static_cast<std::uint32_t>(rec.docID) - 1;
        // The first test guards the subtraction, which would wrap for a doc below first. With
        // docID 101, docNo 50 and curFileName 1, docs 100 to 149 are taken, and doc 120 gives page
        // 21.
        if (doc < first || doc - first >= static_cast<std::uint32_t>(rec.docNo)) continue;
        record = r;
        page = rec.curFileName + static_cast<std::int32_t>(doc - first);
        return true;
    }
    return false;
}

}  // namespace koten
