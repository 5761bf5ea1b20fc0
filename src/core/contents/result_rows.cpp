#include "core/contents/result_rows.h"

#include <algorithm>
#include <cstdio>

namespace koten {

namespace {

std::int64_t FirstDoc(const ContentsNodeTag& n) { return static_cast<std::uint32_t>(n.docID); }
std::int64_t LastDoc(const ContentsNodeTag& n) {
    return static_cast<std::int64_t>(static_cast<std::uint32_t>(n.docID)) + static_cast<std::uint32_t>(n.docNo) - 1;
}

// The first node of a list, in order, that covers a document. When the
// nodes' ranges ascend without overlapping (the normal contents) the answer
// is found by binary search; otherwise by a scan, so the answer is always
// the one the scan gives.
class CCoverLookup {
public:
    explicit CCoverLookup(std::vector<const ContentsNodeTag*> nodes) : m_nodes(std::move(nodes)) {
        std::int64_t prevLast = -1;
        for (const ContentsNodeTag* n : m_nodes) {
            if (LastDoc(*n) < FirstDoc(*n)) continue;  // covers nothing
            if (FirstDoc(*n) <= prevLast) {
                m_ordered = false;
                break;
            }
            prevLast = LastDoc(*n);
        }
        // Ordered, only the nodes that cover something are searched: the
        // others are dropped in place rather than copied out.
        if (m_ordered)
            m_nodes.erase(std::remove_if(m_nodes.begin(), m_nodes.end(),
                                         [](const ContentsNodeTag* n) { return LastDoc(*n) < FirstDoc(*n); }),
                          m_nodes.end());
    }

    const ContentsNodeTag* Find(std::uint32_t doc) const {
        if (!m_ordered) {
            for (const ContentsNodeTag* n : m_nodes)
                if (Covers(*n, doc)) return n;
            return nullptr;
        }
        const std::int64_t x = static_cast<std::int64_t>(doc) + 1;
        // First node whose last document is at or after x.
        auto it = std::lower_bound(m_nodes.begin(), m_nodes.end(), x,
                                   [](const ContentsNodeTag* n, std::int64_t v) { return LastDoc(*n) < v; });
        return it != m_nodes.end() && FirstDoc(**it) <= x ? *it : nullptr;
    }

private:
    std::vector<const ContentsNodeTag*> m_nodes;  // ordered: only those covering something
    bool m_ordered = true;
};

// Sized first: a search names its rows through these lists, and the
// memory they would leave behind growing costs more than the counting.
std::vector<const ContentsNodeTag*> Children(const ContentsNodeTag& n) {
    std::vector<const ContentsNodeTag*> out;
    out.reserve(n.children.size());
    for (const auto& c : n.children) out.push_back(c.get());
    return out;
}

std::vector<const ContentsNodeTag*> Grandchildren(const ContentsNodeTag& n) {
    std::size_t count = 0;
    for (const auto& c : n.children) count += c->children.size();
    std::vector<const ContentsNodeTag*> out;
    out.reserve(count);
    for (const auto& c : n.children)
        for (const auto& g : c->children) out.push_back(g.get());
    return out;
}

const ContentsNodeTag* Ancestor(const ContentsNodeTag* n, int up) {
    while (n && up-- > 0) n = n->parent;
    return n;
}

std::u16string NameOf(const ContentsNodeTag* n) { return n ? n->name : std::u16string(); }

// The lookups of one range node, prepared once for many documents.
class CRangeNames {
public:
    explicit CRangeNames(const ContentsNodeTag& range)
        : m_range(range),
          m_books(range.level == 1 ? Children(range) : std::vector<const ContentsNodeTag*>()),
          m_volumes(range.level == 1   ? Grandchildren(range)
                    : range.level == 2 ? Children(range)
                                       : std::vector<const ContentsNodeTag*>()) {}

    std::u16string Book(std::uint32_t doc) const {
        switch (m_range.level) {
        case 1: return NameOf(m_books.Find(doc));
        case 2: return m_range.name;
        case 3: return NameOf(m_range.parent);
        default: return {};
        }
    }
    const ContentsNodeTag* Volume(std::uint32_t doc) const {
        switch (m_range.level) {
        case 1:
        case 2: return m_volumes.Find(doc);
        case 3: return &m_range;
        default: return nullptr;
        }
    }

private:
    const ContentsNodeTag& m_range;
    CCoverLookup m_books;
    CCoverLookup m_volumes;
};

}  // namespace

bool Covers(const ContentsNodeTag& node, std::uint32_t doc) {
    const std::int64_t x = static_cast<std::int64_t>(doc) + 1;
    return FirstDoc(node) <= x && x <= LastDoc(node);
}

std::u16string CategoryOf(const ContentsNodeTag* range) {
    if (!range || range->level < 1 || range->level > 3) return {};
    return NameOf(Ancestor(range, range->level - 1));
}

std::u16string BookOf(std::uint32_t doc, const ContentsNodeTag* range) {
    return range ? CRangeNames(*range).Book(doc) : std::u16string();
}

const ContentsNodeTag* VolumeOf(std::uint32_t doc, const ContentsNodeTag* range) {
    return range ? CRangeNames(*range).Volume(doc) : nullptr;
}

namespace {

// Rows of the documents the range covers, appended unsorted; their hits.
std::int64_t AppendRows(const ContentsNodeTag& range, const std::vector<std::uint32_t>& docs,
                        const std::vector<std::uint32_t>& hits, std::vector<SearchNodeTag>& rows) {
    std::int64_t total = 0;
    const CRangeNames names(range);
    const std::u16string category = CategoryOf(&range);
    // Counted first: rows grown one at a time leave their earlier copies
    // behind, fresh memory a short search pays more for than the count.
    std::size_t covered = 0;
    for (const std::uint32_t d : docs) covered += Covers(range, d);
    rows.reserve(rows.size() + covered);
    for (std::size_t i = 0; i < docs.size(); ++i) {
        const std::uint32_t d = docs[i];
        if (!Covers(range, d)) continue;
        SearchNodeTag row;
        row.category = category;
        row.book = names.Book(d);
        if (const ContentsNodeTag* v = names.Volume(d)) {
            row.volume = v->name;
            row.page = static_cast<std::int32_t>(static_cast<std::int64_t>(d) + 1 - v->docID + v->curFileName);
        }
        row.docIndex = static_cast<std::int32_t>(d);
        row.hits = static_cast<std::int32_t>(i < hits.size() ? hits[i] : 0);
        total += i < hits.size() ? hits[i] : 0;
        rows.push_back(std::move(row));
    }
    return total;
}

void SortRows(std::vector<SearchNodeTag>& rows) {
    std::stable_sort(rows.begin(), rows.end(), [](const SearchNodeTag& a, const SearchNodeTag& b) {
        return static_cast<std::uint32_t>(a.page) < static_cast<std::uint32_t>(b.page);
    });
}

}  // namespace

std::int64_t CollectResults(const ContentsNodeTag* range, std::vector<std::uint32_t>& docs,
                            std::vector<std::uint32_t>& hits, std::vector<SearchNodeTag>& rows) {
    rows.clear();
    const std::int64_t total = range ? AppendRows(*range, docs, hits, rows) : 0;
    docs.clear();
    hits.clear();
    SortRows(rows);
    return total;
}

std::int64_t CollectResultsInBook(const ContentsNodeTag* root, std::vector<std::uint32_t>& docs,
                                  std::vector<std::uint32_t>& hits, std::vector<SearchNodeTag>& rows) {
    rows.clear();
    std::int64_t total = 0;
    if (root)
        for (const auto& part : root->children)
            if (part->level == 1) total += AppendRows(*part, docs, hits, rows);
    docs.clear();
    hits.clear();
    SortRows(rows);
    return total;
}

std::int32_t ResultPageCount(std::size_t rows) {
    return static_cast<std::int32_t>(rows / kRowsPerResultPage + (rows % kRowsPerResultPage ? 1 : 0));
}

std::string StatisticsLine(std::size_t rows, std::int64_t totalHits) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "全部で %lld 頁で、%lld 箇所でした。", static_cast<long long>(rows),
                  static_cast<long long>(totalHits));
    return buf;
}

}  // namespace koten
