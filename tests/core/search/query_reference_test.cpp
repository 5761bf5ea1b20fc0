// The index search compared with a brute-force reference over small random
// corpora. The reference never touches the index: it reads the documents'
// texts, numbers their characters as the data set does (characters with a
// term slot, or every character), finds each keyword's phrases in them and
// counts hits by the matching rules:
//  - one phrase: every aligned value at which all its characters occur
//    (overlapping occurrences all count);
//  - two phrases: every occurrence of the first that has an occurrence of
//    the second 0 to 300 positions after its end;
//  - three or more: the occurrence walk, term by term (each failure moves
//    terms one occurrence forward), simulated over plain position arrays.
//    Every hit it reports must also be a valid chain.
// Results are merged with the literal list scans of the result set.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>

#include "core/common/utf.h"
#include "core/search/index.h"
#include "support/dataset_builder.h"
#include "support/temp_dir.h"

namespace koten {
namespace {

using Text = std::vector<std::uint32_t>;

constexpr std::uint32_t kGap = 300;

struct Corpus {
    std::vector<std::array<Text, 3>> texts;  // per document, per index kind
    std::vector<std::vector<std::uint32_t>> groups;
    bool countAll = false;
    // Position -> character of each text, by the data set's numbering.
    std::vector<std::array<std::map<std::uint32_t, std::uint32_t>, 3>> positions;
    std::array<std::set<std::uint32_t>, 3> present;  // characters with a slot, per kind
};

// --- the reference ---------------------------------------------------------

bool HasSlot(std::uint32_t cp) { return CIndex::CharToTermSlot(cp) >= 0; }

struct RefTerm {
    std::uint32_t cp = 0;
    std::uint32_t shift = 0;  // L - 1 - pattern position
};
struct RefKeyword {
    std::vector<std::vector<RefTerm>> phrases;  // phrases that hold terms
};

RefKeyword ParseKeyword(const std::u16string& kw) {
    // Code points; "*" splits phrases; "?"/U+FF1F are wildcards; characters
    // without a slot vanish.
    std::vector<std::vector<std::pair<bool, std::uint32_t>>> raw(1);  // (wildcard, cp)
    for (std::size_t i = 0; i < kw.size(); ++i) {
        std::uint32_t c = kw[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < kw.size() && kw[i + 1] >= 0xDC00 && kw[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (kw[i + 1] - 0xDC00u);
            ++i;
        }
        if (c == '*') raw.emplace_back();
        else if (c == '?' || c == 0xFF1F) raw.back().push_back({true, 0});
        else if (HasSlot(c)) raw.back().push_back({false, c});
    }
    std::uint32_t L = 0;
    for (auto& p : raw) L += static_cast<std::uint32_t>(p.size());
    RefKeyword k;
    std::uint32_t pos = 0;
    for (auto& p : raw) {
        std::vector<RefTerm> terms;
        for (auto& [wild, cp] : p) {
            if (!wild) terms.push_back({cp, L - 1 - pos});
            ++pos;
        }
        if (!terms.empty()) k.phrases.push_back(terms);
    }
    return k;
}

const std::vector<std::uint32_t>* FirstGroup(const Corpus& c, std::uint32_t cp) {
    for (const auto& g : c.groups)
        if (std::find(g.begin(), g.end(), cp) != g.end()) return &g;
    return nullptr;
}

bool CharMatches(const Corpus& c, bool fold, std::uint32_t query, std::uint32_t text) {
    if (fold)
        if (const auto* g = FirstGroup(c, query)) return std::find(g->begin(), g->end(), text) != g->end();
    return query == text;
}

// Position -> character of a text, by the data set's numbering.
std::map<std::uint32_t, std::uint32_t> Positions(const Corpus& c, const Text& t) {
    std::map<std::uint32_t, std::uint32_t> out;
    std::uint32_t pos = 0;
    for (std::uint32_t cp : t) {
        if (HasSlot(cp)) out[pos] = cp;
        if (HasSlot(cp) || c.countAll) ++pos;
    }
    return out;
}

std::vector<std::uint64_t> Occurrences(const Corpus& c, bool fold, const std::map<std::uint32_t, std::uint32_t>& text,
                                       const RefTerm& term) {
    std::vector<std::uint64_t> out;
    for (auto& [pos, cp] : text)
        if (CharMatches(c, fold, term.cp, cp)) out.push_back(pos + static_cast<std::uint64_t>(term.shift));
    return out;  // aligned values, ascending
}

// Aligned values at which a whole phrase occurs.
std::vector<std::uint64_t> PhraseValues(const Corpus& c, bool fold, const std::map<std::uint32_t, std::uint32_t>& text,
                                        const std::vector<RefTerm>& phrase) {
    std::vector<std::uint64_t> out;
    for (std::uint64_t v : Occurrences(c, fold, text, phrase[0])) {
        bool all = true;
        for (const RefTerm& t : phrase) {
            const std::int64_t x = static_cast<std::int64_t>(v) - t.shift;
            auto it = text.find(static_cast<std::uint32_t>(x));
            all = all && x >= 0 && it != text.end() && CharMatches(c, fold, t.cp, it->second);
        }
        if (all) out.push_back(v);
    }
    return out;
}

// The occurrence walk over arrays, for three phrases or more.
std::uint32_t WalkHits(const std::vector<std::vector<std::vector<std::uint64_t>>>& occ) {
    struct T {
        const std::vector<std::uint64_t>* list;
        std::size_t at;
        std::size_t phrase;
    };
    std::vector<T> ts;
    std::vector<std::size_t> start;  // first term of each phrase
    for (std::size_t k = 0; k < occ.size(); ++k) {
        start.push_back(ts.size());
        for (auto& l : occ[k]) ts.push_back({&l, 0, k});
    }
    start.push_back(ts.size());
    auto val = [&](std::size_t t) { return (*ts[t].list)[ts[t].at]; };
    auto maxUpTo = [&](std::size_t endTerm) {
        std::uint64_t m = 0;
        for (std::size_t t = 0; t < endTerm; ++t) m = std::max(m, val(t));
        return m;
    };
    std::uint32_t hits = 0;
    for (;;) {
        std::uint64_t target = 0;
        std::size_t from = 0;
        bool hit = true;
        for (std::size_t k = 0; hit && k + 1 < start.size(); ++k)
            for (std::size_t t = start[k]; t < start[k + 1]; ++t)
                if (val(t) != val(start[k])) {
                    hit = false, target = maxUpTo(start[k + 1]), from = start[k];
                    break;
                }
        for (std::size_t k = 0; hit && k + 2 < start.size(); ++k) {
            const std::uint64_t a = val(start[k]), b = val(start[k + 1]);
            if (b < a) hit = false, target = maxUpTo(start[k + 1]), from = start[k];
            else if (b - a > kGap) hit = false, target = maxUpTo(ts.size()), from = 0;
        }
        if (hit) {
            ++hits;
            target = val(0) + 1;
            from = 0;
        }
        for (std::size_t t = from; t < ts.size(); ++t) {
            if (val(t) >= target) continue;
            if (ts[t].at + 1 == ts[t].list->size()) return hits;
            ++ts[t].at;
        }
    }
}

std::uint32_t RefDocumentHits(const Corpus& c, bool fold, const std::map<std::uint32_t, std::uint32_t>& text,
                              const RefKeyword& k) {
    std::vector<std::vector<std::vector<std::uint64_t>>> occ;
    for (const auto& p : k.phrases) {
        occ.emplace_back();
        for (const RefTerm& t : p) {
            occ.back().push_back(Occurrences(c, fold, text, t));
            if (occ.back().back().empty()) return 0;
        }
    }
    std::vector<std::vector<std::uint64_t>> values;
    for (const auto& p : k.phrases) values.push_back(PhraseValues(c, fold, text, p));
    // Occurrences of the first phrase that start a valid chain.
    std::uint32_t chains = 0;
    for (std::uint64_t v : values[0]) {
        std::vector<std::uint64_t> reach{v};
        for (std::size_t q = 1; q < values.size() && !reach.empty(); ++q) {
            std::vector<std::uint64_t> next;
            for (std::uint64_t w : values[q])
                for (std::uint64_t r : reach)
                    if (w >= r && w - r <= kGap) {
                        next.push_back(w);
                        break;
                    }
            reach = next;
        }
        if (!reach.empty()) ++chains;
    }
    if (k.phrases.size() <= 2) return k.phrases.size() == 1 ? static_cast<std::uint32_t>(values[0].size()) : chains;
    const std::uint32_t walked = WalkHits(occ);
    EXPECT_LE(walked, chains) << "the walk counted a hit that is no chain";
    return walked;
}

struct RefResult {
    std::vector<std::uint32_t> docs, hits;
};

// Literal merges: a scan of the earlier set per document.
void RefMerge(RefResult& r, const RefResult& k, int mode) {
    const std::size_t c = r.docs.size();
    auto find = [&](std::uint32_t d) -> std::ptrdiff_t {
        for (std::size_t i = 0; i < c; ++i)
            if (r.docs[i] == d) return static_cast<std::ptrdiff_t>(i);
        return -1;
    };
    if (mode == 0) {
        r = k;
    } else if (mode == 1) {
        for (std::size_t j = 0; j < k.docs.size(); ++j) {
            const auto i = find(k.docs[j]);
            if (i >= 0) r.hits[static_cast<std::size_t>(i)] += k.hits[j];
            else r.docs.push_back(k.docs[j]), r.hits.push_back(k.hits[j]);
        }
    } else {
        RefResult out;
        for (std::size_t j = 0; j < k.docs.size(); ++j) {
            const auto i = find(k.docs[j]);
            if (i >= 0) out.docs.push_back(k.docs[j]), out.hits.push_back(k.hits[j] + r.hits[static_cast<std::size_t>(i)]);
        }
        r = out;
    }
}

// Returns the sum the search returns; fills r.
int RefSearch(const Corpus& c, int kind, bool fold, bool useOr, const std::u16string& query, RefResult& r) {
    r = {};
    int sum = 0;
    bool first = true;
    std::size_t s = 0;
    while (s < query.size()) {
        std::size_t e = query.find(u' ', s);
        if (e == std::u16string::npos) e = query.size();
        if (e > s) {
            const int mode = useOr ? 1 : first ? 0 : 2;
            first = false;
            const RefKeyword k = ParseKeyword(query.substr(s, e - s));
            // A term whose character occurs in no document: nothing matches.
            bool inIndex = !k.phrases.empty();
            for (const auto& p : k.phrases)
                for (const RefTerm& t : p) {
                    bool any = false;
                    for (std::uint32_t cp : c.present[static_cast<std::size_t>(kind)])
                        any = any || CharMatches(c, fold, t.cp, cp);
                    inIndex = inIndex && any;
                }
            if (!inIndex) {
                if (mode != 1) r = {};
            } else {
                RefResult kr;
                for (std::size_t d = 0; d < c.texts.size(); ++d) {
                    const std::uint32_t h = RefDocumentHits(c, fold, c.positions[d][static_cast<std::size_t>(kind)], k);
                    if (h) kr.docs.push_back(static_cast<std::uint32_t>(d)), kr.hits.push_back(h);
                }
                RefMerge(r, kr, mode);
                sum += static_cast<int>(r.docs.size());
            }
        }
        s = e + 1;
    }
    return sum;
}

// --- random corpora and queries -----------------------------------------

// Characters with a slot from every range (two above U+FFFF), the variant
// members, and characters without a slot.
const std::vector<std::uint32_t> kCommon = {0x4E00, 0x4EBA, 0x5927, 0x5929};
const std::vector<std::uint32_t> kRare = {0x4E09, 0x4EBB, 0x5172, 0x20000, 0x2A6D0, 0x30A2, 0xF900, 0xFF1F, 0x201A2};
const std::vector<std::uint32_t> kSlotless = {0x3001, 0x3002, 'x', 0x0101};
constexpr std::uint32_t kFiller = 0x4E8C;  // never in a query

std::uint32_t PickChar(std::mt19937& rng) {
    const int r = static_cast<int>(rng() % 100);
    if (r < 55) return kCommon[rng() % kCommon.size()];
    if (r < 85) return kRare[rng() % kRare.size()];
    return kSlotless[rng() % kSlotless.size()];
}

Text RandomText(std::mt19937& rng, std::size_t n) {
    Text t;
    for (std::size_t i = 0; i < n; ++i) t.push_back(PickChar(rng));
    return t;
}

Corpus RandomCorpus(std::mt19937& rng) {
    Corpus c;
    c.countAll = rng() % 3 == 0;
    // 人 is in two groups: folding 人 takes the first, folding 大 the second.
    c.groups = {{0x5929, 0x5172}, {0x4EBA, 0x4EBB, 0x201A2}, {0x4EBA, 0x5927}, {0x3001, 0x4E09}};
    const std::size_t docs = 8 + rng() % 30;
    for (std::size_t d = 0; d < docs; ++d) {
        Text main;
        if (rng() % 4 == 0) {
            // A long page of filler (a character no query holds) with a few
            // query characters, some pairs placed around the 300-position
            // gap limit, so that gaps of 299 to 302 are searched.
            main.assign(400 + rng() % 900, kFiller);
            for (int i = 0, n = 2 + static_cast<int>(rng() % 5); i < n; ++i)
                main[rng() % main.size()] = PickChar(rng);
            for (int i = 0, n = static_cast<int>(rng() % 4); i < n; ++i) {
                const std::size_t at = rng() % (main.size() - 310);
                main[at] = kCommon[rng() % kCommon.size()];
                main[at + 299 + rng() % 5] = kCommon[rng() % kCommon.size()];
            }
        } else {
            main = RandomText(rng, rng() % 40);
        }
        Text notes = RandomText(rng, rng() % 20);
        Text whole = main;
        whole.insert(whole.end(), notes.begin(), notes.end());
        c.texts.push_back({whole, notes, main});
        c.positions.push_back({Positions(c, whole), Positions(c, notes), Positions(c, main)});
        for (std::size_t k = 0; k < 3; ++k)
            for (const auto& [pos, cp] : c.positions.back()[k]) c.present[k].insert(cp);
    }
    return c;
}

std::u16string RandomQuery(std::mt19937& rng) {
    std::u16string q;
    const int keywords = 1 + static_cast<int>(rng() % 3);
    for (int k = 0; k < keywords; ++k) {
        if (k) q += u' ';
        const int n = 1 + static_cast<int>(rng() % 6);
        for (int i = 0; i < n; ++i) {
            const int r = static_cast<int>(rng() % 100);
            std::uint32_t cp;
            if (r < 12) cp = '*';
            else if (r < 18) cp = '?';
            else if (r < 22) cp = 0xFF1F;
            else {
                do cp = PickChar(rng);
                while (cp < 0x100);  // a query holds no ASCII letter
            }
            AppendUtf16(q, cp);
        }
    }
    return q;
}

test::TinyDataSet ToDataSet(const Corpus& c) {
    test::TinyDataSet ds;
    ds.groups = c.groups;
    ds.countAllCharacters = c.countAll;
    for (std::size_t d = 0; d < c.texts.size(); ++d) {
        test::TinyDocument doc;
        doc.name = test::PageName("v", static_cast<int>(d + 1));
        std::string texts[3];
        for (int k = 0; k < 3; ++k)
            for (std::uint32_t cp : c.texts[d][static_cast<std::size_t>(k)]) AppendUtf8(texts[k], cp);
        doc.html = texts[0];
        doc.indexed = {texts[0], texts[1], texts[2]};
        ds.docs.push_back(doc);
    }
    return ds;
}

std::string Show(const std::u16string& q) { return Utf16ToUtf8(q); }

TEST(QueryReference, RandomQueriesOverRandomCorporaMatchTheReference) {
    int compared = 0, nonEmpty = 0;
    for (std::uint32_t seed = 1; seed <= 14; ++seed) {
        std::mt19937 rng(seed * 7919);
        const Corpus corpus = RandomCorpus(rng);
        test::TempDir dir;
        test::TinyDataSet ds = ToDataSet(corpus);
        ds.shuffleSeed = seed % 2 ? seed : 0;
        std::string error;
        ASSERT_TRUE(test::WriteTinyDataSet(dir.path(), ds, &error)) << error;
        for (int kind = 0; kind < 3; ++kind) {
            CIndex index;
            const SearchTarget target = kind == 1 ? SearchTarget::kNotes : kind == 2 ? SearchTarget::kMain : SearchTarget::kWhole;
            ASSERT_EQ(IndexKindOf(target), kind);
            ASSERT_TRUE(index.Open(dir.path(), "Index", target));
            for (int qn = 0; qn < 60; ++qn) {
                const std::u16string query = RandomQuery(rng);
                for (int variant = 0; variant < 4; ++variant) {
                    const bool useOr = variant & 1, fold = variant & 2;
                    SCOPED_TRACE("seed " + std::to_string(seed) + " kind " + std::to_string(kind) + " query 「" +
                                 Show(query) + "」 " + (useOr ? "OR" : "AND") + (fold ? " folded" : ""));
                    RefResult want;
                    const int wantSum = RefSearch(corpus, kind, fold, useOr, query, want);
                    std::u16string buffer = query;
                    const int got = useOr ? index.SearchOr(buffer, true, fold) : index.SearchAnd(buffer, true, fold);
                    ASSERT_EQ(index.GetResultDocs(), want.docs);
                    ASSERT_EQ(index.GetResultHits(), want.hits);
                    ASSERT_EQ(index.GetResultCount(), static_cast<std::int32_t>(want.docs.size()));
                    ASSERT_EQ(got, wantSum);
                    ASSERT_FALSE(index.MetDamage());  // a valid data set reads whole
                    // Without hit counting: the same documents, no counts.
                    buffer = query;
                    useOr ? index.SearchOr(buffer, false, fold) : index.SearchAnd(buffer, false, fold);
                    ASSERT_EQ(index.GetResultDocs(), want.docs);
                    ASSERT_TRUE(index.GetResultHits().empty());
                    ++compared;
                    nonEmpty += !want.docs.empty();
                }
            }
        }
    }
    // The generator must produce searches that find something, or the
    // comparison proves little.
    EXPECT_GT(nonEmpty, compared / 4);
}

}  // namespace
}  // namespace koten
