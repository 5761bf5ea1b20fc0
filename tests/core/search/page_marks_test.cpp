// The marks of NEAR/BEFORE pairs on result pages (page_marks.h) against a
// brute-force reference over small random books: the reference numbers
// each page's characters as the data set does, finds a keyword's hits in
// the index's positions by trying every position, pairs them by trying
// every pair, and reads the marks the page would carry without pairs from
// the plainly composed page. Per page: the marks left are exactly the
// paired hits (and every hit of a plain keyword), keyword in context lists
// exactly them, the page differs from the plain one only in markup, its
// anchors are 0..k-1, and with one pair the marks count what the search
// counted.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>

#include "core/common/utf.h"
#include "core/corpus/compose.h"
#include "core/corpus/hit_marker.h"
#include "core/corpus/markup.h"
#include "core/search/advanced_query.h"
#include "core/search/index.h"
#include "core/search/kwic.h"
#include "core/search/page_marks.h"
#include "support/dataset_builder.h"
#include "support/temp_dir.h"

namespace koten {
namespace {

using Chars = std::vector<std::uint32_t>;

struct TextRun {
    bool note = false;
    Chars chars;
};

bool HasSlot(std::uint32_t cp) { return CIndex::CharToTermSlot(cp) >= 0; }

std::size_t KindOf(SearchTarget t) { return t == SearchTarget::kWhole ? 0 : t == SearchTarget::kNotes ? 1 : 2; }

// One page: its runs, the text cell, and per index kind each character's
// position (-1: none) and the characters at the positions.
struct RefPage {
    std::vector<TextRun> runs;
    std::string cell;
    Chars plain;
    std::vector<std::int64_t> pos[3];
    std::map<std::int64_t, std::uint32_t> at[3];
};

RefPage MakePage(std::vector<TextRun> runs, bool countAll) {
    RefPage p;
    p.runs = std::move(runs);
    std::int64_t next[3] = {0, 0, 0};
    const auto tag = [&](const char* t) {
        p.cell += t;
        if (countAll) next[0] += static_cast<std::int64_t>(std::string(t).size());  // the whole text's markup
    };
    for (const TextRun& r : p.runs) {
        if (r.note) tag(kAnnotationStart);
        for (std::uint32_t c : r.chars) {
            AppendUtf8(p.cell, c);
            p.plain.push_back(c);
            for (std::size_t k = 0; k < 3; ++k) {
                const bool indexed = k == 0 || (k == 1) == r.note;
                const bool counts = indexed && (HasSlot(c) || countAll);
                p.pos[k].push_back(indexed && HasSlot(c) ? next[k] : -1);
                if (indexed && HasSlot(c)) p.at[k][next[k]] = c;
                next[k] += counts;
            }
        }
        if (r.note) tag(kAnnotationEnd);
    }
    return p;
}

// The text each index kind numbers: the whole cell with its markup, or the
// runs of one kind.
std::string IndexedText(const RefPage& p, std::size_t kind) {
    if (kind == 0) return p.cell;
    std::string out;
    for (const TextRun& r : p.runs)
        if ((kind == 1) == r.note)
            for (std::uint32_t c : r.chars) AppendUtf8(out, c);
    return out;
}

const std::vector<std::vector<std::uint32_t>> kGroups = {{0x4EBA, 0x4EBB}, {0x5929, 0x4E09}};

bool CharMatches(bool fold, std::uint32_t q, std::uint32_t t) {
    if (q == t) return true;
    if (!fold) return false;
    for (const auto& g : kGroups)
        if (std::count(g.begin(), g.end(), q) && std::count(g.begin(), g.end(), t)) return true;
    return false;
}

Chars CodePoints(const std::string& utf8) {
    Chars out;
    const std::u16string u = Utf8ToUtf16(utf8);
    for (std::size_t i = 0; i < u.size();) {
        std::uint32_t c = 0;
        i += DecodeUtf16(u, i, c);
        out.push_back(c);
    }
    return out;
}

bool RefFormOf(bool fold, const std::string& passKeyword, const std::u16string& keyword) {
    const Chars a = CodePoints(passKeyword), b = CodePoints(Utf16ToUtf8(keyword));
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!CharMatches(fold, b[i], a[i])) return false;
    return true;
}

struct Span {
    std::int64_t first, last;
    bool operator==(const Span& o) const { return first == o.first && last == o.last; }
};

// Every hit of a literal keyword in the index's positions of one kind.
std::vector<Span> RefHits(const RefPage& p, std::size_t kind, bool fold, const std::u16string& keyword) {
    const Chars k = CodePoints(Utf16ToUtf8(keyword));
    std::vector<Span> hits;
    for (const auto& [start, c] : p.at[kind]) {
        bool all = true;
        for (std::size_t i = 0; i < k.size() && all; ++i) {
            const auto it = p.at[kind].find(start + static_cast<std::int64_t>(i));
            all = it != p.at[kind].end() && CharMatches(fold, k[i], it->second);
        }
        if (all) hits.push_back({start, start + static_cast<std::int64_t>(k.size()) - 1});
    }
    return hits;
}

bool Partners(const Span& x, const Span& y, std::int64_t n, bool xFirstOnly) {
    const bool xy = x.last < y.first && y.first - x.last - 1 <= n;
    const bool yx = y.last < x.first && x.first - y.last - 1 <= n;
    return xy || (!xFirstOnly && yx);
}

// The anchors of a page in page order.
std::vector<int> AnchorNumbers(const std::string& page) {
    std::vector<int> out;
    for (std::size_t at = page.find("<a name=\""); at != std::string::npos; at = page.find("<a name=\"", at + 1))
        out.push_back(std::stoi(page.substr(at + 9)));
    return out;
}

// The page without the marker's markup.
std::string Unmarked(std::string page) {
    for (const std::string& t : {std::string(kMarkStart), std::string(kMarkEnd)})
        for (std::size_t at = page.find(t); at != std::string::npos; at = page.find(t, at)) page.erase(at, t.size());
    for (std::size_t at = page.find("<a name=\""); at != std::string::npos; at = page.find("<a name=\"", at))
        page.erase(at, page.find("</a>", at) + 4 - at);
    return page;
}

struct Book {
    std::vector<RefPage> pages;
    bool countAll = false;
};

const Chars kChars = {0x4E00, 0x4EBA, 0x5927, 0x5929, 0x4E09, 0x4EBB};  // 一 人 大 天 三 亻
const Chars kSlotless = {0x3001, 0x3002};

test::TinyDataSet ToDataSet(const Book& b) {
    test::TinyDataSet ds;
    ds.groups = kGroups;
    ds.countAllCharacters = b.countAll;
    for (std::size_t d = 0; d < b.pages.size(); ++d) {
        const int number = static_cast<int>(d + 1);
        test::TinyDocument doc;
        doc.name = test::PageName("v", number);
        const bool first = CellChoiceOfPage(number) == 0;
        doc.html = "<html><head><title>t</title></head><body><table><tr><TD>" +
                   (first ? b.pages[d].cell : std::string("p")) + "</TD><TD>" +
                   (first ? std::string("p") : b.pages[d].cell) + "</TD></tr></table></body></html>";
        for (std::size_t k = 0; k < 3; ++k) doc.indexed[k] = IndexedText(b.pages[d], k);
        ds.docs.push_back(doc);
    }
    return ds;
}

Book RandomBook(std::mt19937& rng) {
    Book b;
    b.countAll = rng() % 3 == 0;
    for (std::size_t d = 0, n = 8 + rng() % 10; d < n; ++d) {
        std::vector<TextRun> runs;
        for (std::size_t r = 0, nr = 1 + rng() % 3; r < nr; ++r) {
            TextRun run;
            run.note = r % 2 == 1;
            for (std::size_t i = 0, len = 1 + rng() % 25; i < len; ++i)
                run.chars.push_back(rng() % 9 == 0 ? kSlotless[rng() % 2] : kChars[rng() % kChars.size()]);
            runs.push_back(run);
        }
        b.pages.push_back(MakePage(runs, b.countAll));
    }
    return b;
}

std::u16string RandomKeyword(std::mt19937& rng, bool pairOperand) {
    std::u16string k;
    // Pair operands never start with 一, so a plain keyword 一 is another.
    for (int i = 0, n = 1 + static_cast<int>(rng() % 2); i < n; ++i)
        AppendUtf16(k, kChars[(i == 0 && pairOperand ? 1 : 0) + rng() % (kChars.size() - (i == 0 && pairOperand))]);
    return k;
}

std::u16string RandomQuery(std::mt19937& rng) {
    std::u16string q = RandomKeyword(rng, true) + (rng() % 2 ? u" NEAR/" : u" BEFORE/") +
                       Utf8ToUtf16(std::to_string(rng() % 5)) + u" " + RandomKeyword(rng, true);
    if (rng() % 3 == 0) q += u" 一";
    if (rng() % 5 == 0) q = u"一 " + q;
    return q;
}

struct Tally {
    int pages = 0, dropped = 0, oneToOne = 0, counted = 0, fallback = 0;
};

using Marked = std::vector<std::pair<std::int32_t, std::string>>;

Marked MarkedOf(const std::vector<KwicHit>& hits) {
    Marked out;
    for (const KwicHit& h : hits) out.push_back({h.position, h.keyword});
    return out;
}

// Checks one result page against the reference; its marks into marked.
void CheckPage(CIndex& index, const RefPage& ref, std::uint32_t doc, const AdvancedQuery& parsed,
               const PageMarks& marks, SearchTarget target, bool fold, std::uint32_t searchHits, Tally& tally,
               Marked& marked) {
    const std::size_t kind = KindOf(target);
    std::string plainPage, page;
    std::vector<ComposedPass> plainPasses, passes;
    const int plainAnchors = index.MakeResultPage(doc, plainPage, marks.keywords, target, fold, &plainPasses);
    const int anchors = index.MakeResultPage(doc, page, marks, target, fold, &passes);
    const int cell = CellChoiceOfPage(static_cast<std::int32_t>(doc + 1));
    const std::vector<KwicHit> all = HitsInContext(plainPage, cell, plainPasses, 2);
    const std::vector<KwicHit> got = KeywordsInContext(index, doc, marks, target, fold, 2);
    marked = MarkedOf(got);
    ++tally.pages;

    // Only markup differs; anchors 0..k-1, each once, as the hits hold them.
    EXPECT_EQ(Unmarked(page), Unmarked(plainPage));
    std::vector<int> numbers = AnchorNumbers(page);
    std::sort(numbers.begin(), numbers.end());
    std::vector<int> want(static_cast<std::size_t>(anchors));
    for (int a = 0; a < anchors; ++a) want[static_cast<std::size_t>(a)] = a;
    EXPECT_EQ(numbers, want);
    const std::vector<KwicHit> fromPage = HitsInContext(page, cell, passes, 2);
    ASSERT_EQ(fromPage.size(), got.size());
    int anchorsInHits = 0;
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(fromPage[i].position, got[i].position);
        EXPECT_EQ(fromPage[i].hit, got[i].hit);
        EXPECT_EQ(fromPage[i].left + fromPage[i].hit + fromPage[i].right, got[i].left + got[i].hit + got[i].right);
        anchorsInHits += got[i].anchors;
    }
    EXPECT_EQ(anchorsInHits, anchors);
    tally.dropped += anchors < plainAnchors;

    // The reference's verdict for each mark of the plain page.
    // A mark of a plain keyword, or of no keyword of the query, stays.
    std::vector<char> keep(all.size(), 1);
    for (std::size_t h = 0; h < all.size(); ++h)
        for (const AdvancedItem& item : parsed.items)
            if (item.kind != AdvancedItem::kKeyword &&
                (RefFormOf(fold, all[h].keyword, item.first) || RefFormOf(fold, all[h].keyword, item.second)))
                keep[h] = 0;
    for (std::size_t h = 0; h < all.size(); ++h)
        for (const AdvancedItem& item : parsed.items)
            if (item.kind == AdvancedItem::kKeyword && RefFormOf(fold, all[h].keyword, item.first)) keep[h] = 1;
    bool allOneToOne = true;
    for (const AdvancedItem& item : parsed.items) {
        if (item.kind == AdvancedItem::kKeyword) continue;
        const bool ordered = item.kind == AdvancedItem::kBefore;
        const std::vector<Span> a = RefHits(ref, kind, fold, item.first), b = RefHits(ref, kind, fold, item.second);
        for (int side = 0; side < 2; ++side) {
            const std::u16string& k = side == 0 ? item.first : item.second;
            const std::vector<Span>& mine = side == 0 ? a : b;
            const std::vector<Span>& other = side == 0 ? b : a;
            std::vector<std::size_t> onPage;
            for (std::size_t h = 0; h < all.size(); ++h)
                if (RefFormOf(fold, all[h].keyword, k)) onPage.push_back(h);
            if (onPage.size() != mine.size()) {
                allOneToOne = false;
                ++tally.fallback;
                for (std::size_t h : onPage) keep[h] = 1;
                continue;
            }
            ++tally.oneToOne;
            for (std::size_t j = 0; j < onPage.size(); ++j) {
                // The mark is the index's hit: same places.
                const KwicHit& h = all[onPage[j]];
                const std::size_t first = static_cast<std::size_t>(h.position);
                const std::size_t last = first + CodePoints(h.hit).size() - 1;
                ASSERT_LT(last, ref.plain.size());
                EXPECT_EQ((Span{ref.pos[kind][first], ref.pos[kind][last]}), mine[j]);
                bool paired = false;
                for (const Span& o : other)
                    paired = paired || (side == 0 ? Partners(mine[j], o, item.distance, ordered)
                                                  : Partners(o, mine[j], item.distance, ordered));
                if (paired) keep[onPage[j]] = 1;
            }
        }
    }
    std::set<std::pair<std::int32_t, std::string>> kept, expected;
    for (const KwicHit& h : got) kept.insert({h.position, h.keyword});
    for (std::size_t h = 0; h < all.size(); ++h)
        if (keep[h]) expected.insert({all[h].position, all[h].keyword});
    EXPECT_EQ(kept, expected);

    // One pair, its keywords' marks apart and each the index's hits: the
    // marks count what the search counted.
    if (parsed.items.size() == 1 && allOneToOne) {
        bool shared = false;
        for (const KwicHit& h : all)
            shared = shared || (RefFormOf(fold, h.keyword, parsed.items[0].first) &&
                                RefFormOf(fold, h.keyword, parsed.items[0].second));
        if (!shared) {
            EXPECT_EQ(got.size(), searchHits);
            ++tally.counted;
        }
    }
}

TEST(PageMarks, PairMarksAreThePairedHitsOfRandomBooks) {
    Tally tally;
    for (std::uint32_t seed = 1; seed <= 10; ++seed) {
        std::mt19937 rng(seed * 7919);
        const Book book = RandomBook(rng);
        test::TempDir dir;
        std::string error;
        ASSERT_TRUE(test::WriteTinyDataSet(dir.path(), ToDataSet(book), &error)) << error;
        for (const SearchTarget target : {SearchTarget::kWhole, SearchTarget::kMain, SearchTarget::kNotes}) {
            CIndex index;
            ASSERT_TRUE(index.Open(dir.path(), "Index", target));
            for (int qn = 0; qn < 12; ++qn) {
                const std::u16string query = RandomQuery(rng);
                AdvancedQuery parsed;
                ASSERT_TRUE(ParseAdvancedQuery(query, parsed).ok) << Utf16ToUtf8(query);
                const PageMarks marks = MarksOfSearch(query, true);
                for (const bool fold : {false, true}) {
                    SCOPED_TRACE("seed " + std::to_string(seed) + " 「" + Utf16ToUtf8(query) + "」 " +
                                 SearchTargetName(target) + (fold ? " folded" : "") +
                                 (book.countAll ? " all counted" : ""));
                    index.SearchAdvanced(query, false, true, fold);
                    const std::vector<std::uint32_t> docs = index.GetResultDocs(), hits = index.GetResultHits();
                    std::vector<Marked> marked(docs.size());
                    for (std::size_t i = 0; i < docs.size(); ++i)
                        CheckPage(index, book.pages[docs[i]], docs[i], parsed, marks, target, fold, hits[i], tally,
                                  marked[i]);
                    // Pages asked backwards (each walk starts again) read the same.
                    for (std::size_t i = docs.size(); i-- > 0;)
                        EXPECT_EQ(MarkedOf(KeywordsInContext(index, docs[i], marks, target, fold, 2)), marked[i]);
                }
            }
        }
    }
    // The books must make every case happen.
    EXPECT_GT(tally.pages, 300);
    EXPECT_GT(tally.dropped, tally.pages / 5);
    EXPECT_GT(tally.oneToOne, tally.pages);
    EXPECT_GT(tally.counted, tally.pages / 4);
    EXPECT_GT(tally.fallback, 0);
}

// By hand, one page each (characters without a position: 。): where the
// marks stand (characters of the cell's text) and what the search counts.
TEST(PageMarks, PairsByHand) {
    struct Case {
        const char* what;
        std::vector<std::pair<bool, const char*>> runs;  // (annotation, text)
        const char16_t* query;
        SearchTarget target;
        std::set<std::int32_t> marks;
        std::uint32_t hits;
    };
    const std::vector<Case> cases = {
        {"one hit paired with two", {{false, "大人大一人"}}, u"人 NEAR/0 大", SearchTarget::kWhole, {0, 1, 2}, 3},
        {"overlapping hits are no pair", {{false, "人大天一一一人大一大天"}}, u"人大 NEAR/1 大天", SearchTarget::kWhole,
         {6, 9}, 2},
        {"an annotation between (whole text)", {{false, "人一"}, {true, "三三"}, {false, "大。人大"}}, u"人 NEAR/1 大",
         SearchTarget::kWhole, {4, 6, 7}, 3},
        {"an annotation between (main text)", {{false, "人一"}, {true, "三三"}, {false, "大。人大"}}, u"人 NEAR/1 大",
         SearchTarget::kMain, {0, 4, 6, 7}, 4},
        {"a plain keyword beside", {{false, "一人大一一人一一一大"}}, u"一 人 NEAR/0 大", SearchTarget::kWhole,
         {0, 1, 2, 3, 4, 6, 7, 8}, 8},
        {"before keeps the order", {{false, "大人一人大"}}, u"人 BEFORE/0 大", SearchTarget::kWhole, {3, 4}, 2},
        {"a wildcard inside", {{false, "人一大天一人三大一天"}}, u"人?大 NEAR/0 天", SearchTarget::kWhole, {0, 3}, 2},
        // Each hit counts on both sides, but is marked once.
        {"one keyword on both sides", {{false, "人一人一一一人"}}, u"人 NEAR/1 人", SearchTarget::kWhole, {0, 2}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<TextRun> runs;
        for (const auto& [note, text] : c.runs) runs.push_back({note, CodePoints(text)});
        Book book;
        book.pages.push_back(MakePage(runs, false));
        test::TempDir dir;
        std::string error;
        ASSERT_TRUE(test::WriteTinyDataSet(dir.path(), ToDataSet(book), &error)) << error;
        CIndex index;
        ASSERT_TRUE(index.Open(dir.path(), "Index", c.target));
        ASSERT_EQ(index.SearchAdvanced(c.query, false, true, false), 1);
        EXPECT_EQ(index.GetResultHits().at(0), c.hits);
        std::set<std::int32_t> marks;
        for (const KwicHit& h : KeywordsInContext(index, 0, MarksOfSearch(c.query, true), c.target, false, 2))
            marks.insert(h.position);
        EXPECT_EQ(marks, c.marks);
    }
}

}  // namespace
}  // namespace koten
