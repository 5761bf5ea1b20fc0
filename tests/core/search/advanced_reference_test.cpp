// The advanced syntax (exclusions, NEAR/n, BEFORE/n) and searches within an
// earlier result, compared with a brute-force reference over small random
// corpora, with and without variant folding. The reference never touches
// the index: it numbers each text's characters as the data set does, finds
// every hit of a keyword (characters and "?") by trying each position, pairs
// hits by trying every pair, and merges literally; narrowing keeps the
// reference's pages that the step before found.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>

#include "core/common/utf.h"
#include "core/search/advanced_query.h"
#include "core/search/advanced_search.h"
#include "core/search/index.h"
#include "core/search/narrowing_trail.h"
#include "support/dataset_builder.h"
#include "support/temp_dir.h"

namespace koten {
namespace {

using Text = std::vector<std::uint32_t>;
using PosMap = std::map<std::uint32_t, std::uint32_t>;  // position -> character

// texts, positions and documents share one index: entry d of each vector describes document d.
struct Corpus {
    std::vector<Text> texts;
    // Holds only characters with a term slot, keyed by their number in the text. A missing key
    // below the largest one is a slotless character that was counted.
    std::vector<PosMap> positions;
    // Characters in one inner list match each other when folding is on, and only then.
    std::vector<std::vector<std::uint32_t>> groups;
    // When true, a character without a slot still uses up a position, which widens the distance
    // between its neighbours.
    bool countAll = false;
};

// A negative slot means the index keeps no list for the character, so it can neither be stored as
// a position nor searched for.
bool HasSlot(std::uint32_t cp) { return CIndex::CharToTermSlot(cp) >= 0; }

// With folding, the first group containing the query character decides alone. A character in no
// group falls through to plain equality, as 一 and 大 do in these corpora.
bool CharMatches(const Corpus& c, bool fold, std::uint32_t query, std::uint32_t text) {
    if (fold)
        for (const auto& g : c.groups)
            if (std::find(g.begin(), g.end(), query) != g.end()) return std::find(g.begin(), g.end(), text) != g.end();
    return query == text;
}

// Both ends are inclusive. They are signed because a leading "?" may lie before the text: "?人"
// with 人 at position 0 is the span -1..0.
struct Span {
    std::int64_t first, last;
};

// Every hit of a keyword of characters and "?" in one text.
std::vector<Span> RefHits(const Corpus& c, bool fold, const PosMap& text, const std::u16string& keyword) {
    std::vector<std::pair<bool, std::uint32_t>> pattern;  // (wildcard, cp)
    for (std::size_t i = 0; i < keyword.size();) {
        std::uint32_t cp = 0;
        // Advances by the code units just decoded, so a surrogate pair becomes one pattern place.
        i += DecodeUtf16(keyword, i, cp);
        // The full-width question mark is a wildcard too. A character with no slot is dropped and
        // takes no place in the pattern.
        if (cp == '?' || cp == 0xFF1F) pattern.push_back({true, 0});
        else if (HasSlot(cp)) pattern.push_back({false, cp});
    }
    const auto L = static_cast<std::int64_t>(pattern.size());
    // A keyword made only of "?" finds nothing, although by the loop below it would match at each
    // position.
    bool anyTerm = false;
    for (auto& p : pattern) anyTerm = anyTerm || !p.first;
    std::vector<Span> hits;
    if (!anyTerm || text.empty()) return hits;
    // The map is ordered, so its last key is the highest position. The return above guarantees
    // that there is one.
    const std::int64_t top = static_cast<std::int64_t>(text.rbegin()->first);
    // Ends past the last character are tried because a trailing "?" may hang over the text: "人?"
    // with 人 at top ends at top + 1.
    for (std::int64_t end = 0; end <= top + L; ++end) {
        bool all = true;
        for (std::int64_t p = 0; p < L && all; ++p) {
            // A wildcard accepts a gap in the numbering or a place outside the text as readily as
            // a character.
            if (pattern[static_cast<std::size_t>(p)].first) continue;
            // Pattern place p lies L - 1 - p before the end: with L = 3 and end = 5, the places
            // are 3, 4 and 5.
            const std::int64_t at = end - (L - 1 - p);
            // A negative place is turned away before the cast, which would otherwise wrap it to a
            // huge position.
            const auto it = at < 0 ? text.end() : text.find(static_cast<std::uint32_t>(at));
            all = it != text.end() && CharMatches(c, fold, pattern[static_cast<std::size_t>(p)].second, it->second);
        }
        if (all) hits.push_back({end - (L - 1), end});
    }
    return hits;
}

// Flags each hit that belongs to at least one pair, then counts the flags of both sides. A hit
// that pairs with several others therefore still counts once.
std::uint32_t RefPairHits(const std::vector<Span>& a, const std::vector<Span>& b, std::int64_t n, bool ordered) {
    std::vector<char> ina(a.size()), inb(b.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        for (std::size_t j = 0; j < b.size(); ++j) {
            // The distance is the number of positions strictly between the spans: 0..1 and 4..4
            // are 4 - 1 - 1 = 2 apart. Touching spans are 0 apart, and overlapping ones fail the
            // first comparison.
            const bool ab = a[i].last < b[j].first && b[j].first - a[i].last - 1 <= n;
            const bool ba = b[j].last < a[i].first && a[i].first - b[j].last - 1 <= n;
            if (ab || (!ordered && ba)) ina[i] = inb[j] = 1;
        }
    return static_cast<std::uint32_t>(std::count(ina.begin(), ina.end(), 1) + std::count(inb.begin(), inb.end(), 1));
}

// Parallel vectors: hits[i] belongs to docs[i].
struct RefResult {
    std::vector<std::uint32_t> docs, hits;
};

// Folds one item's result k into the running result r. The order of the pages matters, since the
// tests compare whole vectors: OR appends new pages at the end, so {1, 4} then {2, 4} gives {1, 4,
// 2}.
void RefMerge(RefResult& r, const RefResult& k, bool useOr, bool first) {
    if (first) {
        r = k;
        return;
    }
    // OR grows from what was found so far, while AND starts empty and takes over only the pages
    // found on both sides.
    RefResult out = useOr ? r : RefResult{};
    for (std::size_t j = 0; j < k.docs.size(); ++j) {
        const auto it = std::find(r.docs.begin(), r.docs.end(), k.docs[j]);
        const std::size_t i = static_cast<std::size_t>(it - r.docs.begin());
        if (useOr) {
            // out began as a copy of r and only gets additions at its end, so index i from r fits
            // out as well.
            if (it != r.docs.end()) out.hits[i] += k.hits[j];
            else out.docs.push_back(k.docs[j]), out.hits.push_back(k.hits[j]);
        } else if (it != r.docs.end()) {
            out.docs.push_back(k.docs[j]), out.hits.push_back(k.hits[j] + r.hits[i]);
        }
    }
    r = out;
}

// A null within means all pages; otherwise it must be ascending, because it is probed by binary
// search.
RefResult RefSearch(const Corpus& c, bool fold, bool useOr, const AdvancedQuery& q,
                    const std::vector<std::uint32_t>* within) {
    // One hit of one excluded keyword rules a page out for each item, so under OR no other item
    // can bring it back.
    std::set<std::uint32_t> excluded;
    for (const auto& k : q.exclusions)
        for (std::uint32_t d = 0; d < c.texts.size(); ++d)
            if (!RefHits(c, fold, c.positions[d], k).empty()) excluded.insert(d);
    RefResult r;
    for (std::size_t i = 0; i < q.items.size(); ++i) {
        const AdvancedItem& item = q.items[i];
        RefResult k;
        for (std::uint32_t d = 0; d < c.texts.size(); ++d) {
            if (excluded.count(d) || (within && !std::binary_search(within->begin(), within->end(), d))) continue;
            const std::vector<Span> a = RefHits(c, fold, c.positions[d], item.first);
            std::uint32_t h = static_cast<std::uint32_t>(a.size());
            // For a pair, the plain count of the first keyword is replaced. A page holding both
            // keywords too far apart gets 0 and is left out.
            if (item.kind != AdvancedItem::kKeyword)
                h = RefPairHits(a, RefHits(c, fold, c.positions[d], item.second), item.distance,
                                item.kind == AdvancedItem::kBefore);
            if (h) k.docs.push_back(d), k.hits.push_back(h);
        }
        // The first item replaces r even when it found nothing, so a following AND stays empty.
        RefMerge(r, k, useOr, i == 0);
    }
    return r;
}

// --- random corpora and queries -------------------------------------------

// 一 人 大 天, 三 亻 (a variant of 人), and characters without a slot.
const std::vector<std::uint32_t> kChars = {0x4E00, 0x4EBA, 0x5927, 0x5929, 0x4E09, 0x4EBB};
const std::vector<std::uint32_t> kSlotless = {0x3001, 0x3002};

// minDocs: a corpus large enough makes a pair's pages be walked in two
// parts side by side.
Corpus RandomCorpus(std::mt19937& rng, std::size_t minDocs = 6) {
    Corpus c;
    c.countAll = rng() % 3 == 0;
    // 一 and 大 belong to no group, so folded searches also meet characters without variants.
    c.groups = {{0x4EBA, 0x4EBB}, {0x5929, 0x4E09}};
    for (std::size_t d = 0, n = minDocs + rng() % 20; d < n; ++d) {
        Text t;
        // Lengths run from 0 to 49, so empty texts occur.
        for (std::size_t i = 0, len = rng() % 50; i < len; ++i)
            t.push_back(rng() % 8 == 0 ? kSlotless[rng() % kSlotless.size()] : kChars[rng() % kChars.size()]);
        PosMap pos;
        std::uint32_t at = 0;
        for (std::uint32_t cp : t) {
            // The character is stored before the number moves on. 人、大 becomes positions 0 and 1,
            // or 0 and 2 when slotless characters are counted.
            if (HasSlot(cp)) pos[at] = cp;
            if (HasSlot(cp) || c.countAll) ++at;
        }
        c.texts.push_back(t);
        c.positions.push_back(pos);
    }
    return c;
}

// One to three places, each a "?" one time in seven, so keywords of wildcards alone can come up.
std::u16string RandomKeyword(std::mt19937& rng) {
    std::u16string k;
    for (int i = 0, n = 1 + static_cast<int>(rng() % 3); i < n; ++i) {
        if (rng() % 7 == 0) k += u'?';
        else AppendUtf16(k, kChars[rng() % kChars.size()]);
    }
    return k;
}

std::u16string RandomQuery(std::mt19937& rng) {
    std::u16string q;
    const auto add = [&q](const std::u16string& s) {
        if (!q.empty()) q += u' ';
        q += s;
    };
    for (int i = 0, n = 1 + static_cast<int>(rng() % 2); i < n; ++i) {
        if (rng() % 3 == 0) {
            add(RandomKeyword(rng));
        } else {
            // Distances run from 0 to 5. The ideographic space before the second keyword checks
            // that it separates like the ASCII one.
            const std::u16string op = rng() % 2 ? u"NEAR/" : u"BEFORE/";
            add(RandomKeyword(rng) + u' ' + op + Utf8ToUtf16(std::to_string(rng() % 6)) + u'\u3000' +
                RandomKeyword(rng));
        }
    }
    // At least one item has been added by now, so a query never consists of an exclusion alone.
    if (rng() % 3 == 0) add(u"-" + RandomKeyword(rng));
    return q;
}

test::TinyDataSet ToDataSet(const Corpus& c, std::uint32_t seed) {
    test::TinyDataSet ds;
    ds.groups = c.groups;
    ds.countAllCharacters = c.countAll;
    // Odd seeds pass themselves on as the shuffle seed; even seeds pass 0.
    ds.shuffleSeed = seed % 2 ? seed : 0;
    // Pages are added in corpus order, because the reference uses the index into texts as the
    // document number.
    for (std::size_t d = 0; d < c.texts.size(); ++d) {
        test::TinyDocument doc;
        doc.name = test::PageName("v", static_cast<int>(d + 1));
        for (std::uint32_t cp : c.texts[d]) AppendUtf8(doc.html, cp);
        ds.docs.push_back(doc);
    }
    return ds;
}

TEST(AdvancedReference, NearBeforeExclusionAndNarrowingMatchTheReference) {
    int compared = 0, nonEmpty = 0, narrowedNonEmpty = 0;
    for (std::uint32_t seed = 1; seed <= 13; ++seed) {
        // Each seed has its own generator, so a failing seed can be rerun by itself with the same
        // corpus.
        std::mt19937 rng(seed * 104729);
        const Corpus corpus = RandomCorpus(rng, seed == 13 ? 600 : 6);
        test::TempDir dir;
        std::string error;
        ASSERT_TRUE(test::WriteTinyDataSet(dir.path(), ToDataSet(corpus, seed), &error)) << error;
        CIndex index;
        ASSERT_TRUE(index.Open(dir.path(), "Index", SearchTarget::kWhole));
        // The large corpus gets 6 queries instead of 40, as the reference tries each position of
        // each page.
        for (int qn = 0, queries = seed == 13 ? 6 : 40; qn < queries; ++qn) {
            const std::u16string query = RandomQuery(rng), inner = RandomQuery(rng);
            AdvancedQuery parsed, parsedInner;
            // The reference takes its items from this parse, so what is compared below is the
            // evaluation of a query, not its parsing.
            ASSERT_TRUE(ParseAdvancedQuery(query, parsed).ok) << Utf16ToUtf8(query);
            ASSERT_TRUE(ParseAdvancedQuery(inner, parsedInner).ok) << Utf16ToUtf8(inner);
            for (int variant = 0; variant < 4; ++variant) {
                // The low bit selects OR and the next one folding, so the four variants cover each
                // combination.
                const bool useOr = variant & 1, fold = variant & 2;
                SCOPED_TRACE("seed " + std::to_string(seed) + " 「" + Utf16ToUtf8(query) + "」 then 「" +
                             Utf16ToUtf8(inner) + "」 " + (useOr ? "OR" : "AND") + (fold ? " folded" : ""));
                const RefResult want = RefSearch(corpus, fold, useOr, parsed, nullptr);
                index.SearchAdvanced(query, useOr, true, fold);
                ASSERT_EQ(index.GetResultDocs(), want.docs);
                ASSERT_EQ(index.GetResultHits(), want.hits);
                // Without hit counting the pages and their order must stay the same.
                index.SearchAdvanced(query, useOr, false, fold);
                ASSERT_EQ(index.GetResultDocs(), want.docs);

                // Narrowing: the inner query over the pages found, as a trail.
                CNarrowingTrail trail;
                trail.Start({query, true, want.docs});
                // A copy, because Narrow and StepBack change what Within() gives, and the pages
                // are compared again after stepping back.
                const std::vector<std::uint32_t> pages = *trail.Within();
                const RefResult narrowed = RefSearch(corpus, fold, useOr, parsedInner, &pages);
                index.SearchAdvanced(inner, useOr, true, fold, trail.Within());
                ASSERT_EQ(index.GetResultDocs(), narrowed.docs);
                ASSERT_EQ(index.GetResultHits(), narrowed.hits);
                ASSERT_TRUE(trail.Narrow({inner, true, index.GetResultDocs()}));
                // A plain query within the narrowed pages: the plain search's
                // rows that lie among them.
                const std::u16string plain = parsedInner.items[0].first;
                // This search covers the whole index. Its rows are filtered into plainWant before
                // SearchWithin replaces the result.
                index.SearchAnd(plain, true, fold);
                RefResult plainWant;
                for (std::size_t i = 0; i < index.GetResultDocs().size(); ++i)
                    if (std::binary_search(trail.Within()->begin(), trail.Within()->end(), index.GetResultDocs()[i]))
                        plainWant.docs.push_back(index.GetResultDocs()[i]),
                            plainWant.hits.push_back(index.GetResultHits()[i]);
                index.SearchWithin(plain, false, true, fold, *trail.Within());
                ASSERT_EQ(index.GetResultDocs(), plainWant.docs);
                ASSERT_EQ(index.GetResultHits(), plainWant.hits);
                // Stepping back restores the first step's pages.
                ASSERT_TRUE(trail.StepBack());
                ASSERT_EQ(*trail.Within(), pages);
                // Only the starting step is left, and it cannot be undone.
                ASSERT_FALSE(trail.StepBack());
                // Reaches (12 * 40 + 6) * 4 = 1944, so more than 486 searches and more than 194
                // narrowed ones must find a page.
                ++compared;
                nonEmpty += !want.docs.empty();
                narrowedNonEmpty += !narrowed.docs.empty();
            }
        }
    }
    // The generator must produce searches that find something.
    EXPECT_GT(nonEmpty, compared / 4);
    EXPECT_GT(narrowedNonEmpty, compared / 10);
}

// With no operator, the advanced syntax finds what the plain one finds.
TEST(AdvancedReference, PlainKeywordsFindWhatThePlainSearchFinds) {
    std::mt19937 rng(77);
    const Corpus corpus = RandomCorpus(rng);
    test::TempDir dir;
    std::string error;
    // Seed 3 is odd, so this data set is written with a shuffle seed.
    ASSERT_TRUE(test::WriteTinyDataSet(dir.path(), ToDataSet(corpus, 3), &error)) << error;
    CIndex index;
    ASSERT_TRUE(index.Open(dir.path(), "Index", SearchTarget::kWhole));
    for (const char16_t* q : {u"人", u"人 大", u"一*天", u"人?大 一", u"天\u3000三"}) {
        for (int variant = 0; variant < 4; ++variant) {
            const bool useOr = variant & 1, fold = variant & 2;
            SCOPED_TRACE(Utf16ToUtf8(q) + (useOr ? " OR" : " AND") + (fold ? " folded" : ""));
            // The plain syntax keeps U+3000 inside a keyword; the advanced
            // one separates there, as the ASCII space does.
            std::u16string plain = q;
            std::replace(plain.begin(), plain.end(), u'\u3000', u' ');
            useOr ? index.SearchOr(plain, true, fold) : index.SearchAnd(plain, true, fold);
            // Copies, since the advanced search below replaces the index's result.
            const auto docs = index.GetResultDocs();
            const auto hits = index.GetResultHits();
            // Takes q with its U+3000 still in place; only the plain search got the replaced text.
            index.SearchAdvanced(q, useOr, true, fold);
            EXPECT_EQ(index.GetResultDocs(), docs);
            EXPECT_EQ(index.GetResultHits(), hits);
        }
    }
}

// Hits one apart or overlapping, by hand: 人大一人 numbered 0..3.
TEST(AdvancedReference, PairedHitsCountEachTakingPartHitOnce) {
    // want counts the hits of both sides together, so a single pair gives 2.
    struct Case {
        std::vector<HitSpan> a, b;
        std::uint32_t n;
        bool ordered;
        std::uint32_t want;
    };
    const std::vector<Case> cases = {
        {{{0, 0}, {3, 3}}, {{1, 1}}, 0, false, 2},  // 人 before 大 touching: one pair
        {{{0, 0}, {3, 3}}, {{1, 1}}, 1, false, 3},  // the second 人 is 1 apart after 大
        {{{0, 0}, {3, 3}}, {{1, 1}}, 1, true, 2},   // ordered: only 人 before 大
        {{{1, 1}}, {{0, 0}, {3, 3}}, 1, true, 2},   // 大 before 人 (1 apart)
        {{{0, 1}}, {{1, 1}}, 5, false, 0},          // overlapping hits are no pair
        {{{0, 0}}, {{3, 3}}, 1, false, 0},          // two apart
        {{{0, 0}, {3, 3}}, {{0, 0}, {3, 3}}, 2, false, 4},  // the same keyword: each hit on both sides
    };
    for (const Case& c : cases) {
        // For the last case, 0 and 3 are 3 - 0 - 1 = 2 apart, within n = 2. Each side has both
        // hits flagged, which gives 4.
        EXPECT_EQ(PairedHits(c.a.data(), c.a.size(), c.b.data(), c.b.size(), c.n, c.ordered), c.want)
            << "n " << c.n << (c.ordered ? " ordered" : "");
        // Hit by hit: as many flags raised as hits counted.
        std::vector<char> inA, inB;
        // The flag vectors start empty and are filled by the call; its return value must agree
        // with the flags as well as with the plain count.
        EXPECT_EQ(PairedFlags(c.a, c.b, c.n, c.ordered, inA, inB), c.want);
        EXPECT_EQ(static_cast<std::uint32_t>(std::count(inA.begin(), inA.end(), 1) + std::count(inB.begin(), inB.end(), 1)),
                  c.want);
    }
}

}  // namespace
}  // namespace koten
