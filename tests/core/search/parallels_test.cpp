// Parallels of a passage: the seeded search against an exhaustive local
// alignment of the passage with every page, over generated books with
// planted copies; the marks of the aligned texts; refused passages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "core/common/utf.h"
#include "core/search/index.h"
#include "core/corpus/filelist.h"
#include "core/search/page_source.h"
#include "core/search/page_text.h"
#include "core/search/parallels.h"
#include "support/dataset_builder.h"
#include "support/temp_dir.h"

namespace koten {
namespace {

const std::string kNoteStart = "<font size=-1 color=\"#993366\">";
const std::string kNoteEnd = "</font>";

// A stored page whose text cell (the first on even pages, the second on odd
// ones) holds cellHtml.
std::string StoredPage(int page, const std::string& cellHtml) {
    const std::string label = "<div>第" + std::to_string(page) + "頁</div>";
    // The cell follows the page number, not the document's index: document 0 of the generated
    // books is page 1 and has its text in the second cell.
    const bool first = page % 2 == 0;
    return "<html><head><title>書　卷　第" + std::to_string(page) + "頁</title></head><body><table><tr><TD>" +
           (first ? cellHtml : label) + "</TD><TD>" + (first ? label : cellHtml) + "</TD></tr></table></body></html>";
}

std::string Utf8(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) AppendUtf8(out, static_cast<std::uint32_t>(c));
    return out;
}

// ---- The exhaustive reference: the definition of parallels.h, computed
// over the whole of every page without seeds, windows or bands.

struct RefStretch {
    // The ranges are half-open and count keys, that is matchable characters, not text positions.
    // Shared and differences add up to the columns of the stretch.
    std::int32_t aBegin, aEnd, bBegin, bEnd, shared, differences;
};

bool RefRanksBefore(const RefStretch& x, const RefStretch& y) {
    if (x.shared != y.shared) return x.shared > y.shared;
    // At equal shared counts the higher shared / (shared + differences) goes first,
    // cross-multiplied to stay in integers. With 20 shared each and 0 against 2 differences, sx is
    // 20 x 22 = 440 and sy is 20 x 20 = 400, so x leads.
    const std::int64_t sx = std::int64_t{x.shared} * (y.shared + y.differences);
    const std::int64_t sy = std::int64_t{y.shared} * (x.shared + x.differences);
    if (sx != sy) return sx > sy;
    if (x.bBegin != y.bBegin) return x.bBegin < y.bBegin;
    return x.aBegin < y.aBegin;
}

// Local alignment (+2 shared, -3 a difference) of a[a0, a1) with b[b0, b1),
// cut to its longest stretch with 9 x differences <= shared, the columns on
// either side of it searched again.
void RefAlign(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b, int a0, int a1, int b0, int b1,
              int minShared, std::vector<RefStretch>& out) {
    // Fewer than minShared keys on either side cannot hold a stretch that counts. This also ends
    // the recursion, whose page ranges keep shrinking.
    if (a1 - a0 < minShared || b1 - b0 < minShared) return;
    const int n = a1 - a0, m = b1 - b0;
    // Row 0 and column 0 stand for empty prefixes and stay 0, so an alignment may begin at any key
    // of either side.
    std::vector<std::vector<int>> h(static_cast<std::size_t>(n + 1), std::vector<int>(static_cast<std::size_t>(m + 1), 0));
    auto H = [&](int i, int j) -> int& { return h[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)]; };
    auto eq = [&](int i, int j) { return a[static_cast<std::size_t>(a0 + i - 1)] == b[static_cast<std::size_t>(b0 + j - 1)]; };
    int best = 0, bi = 0, bj = 0;
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= m; ++j) {
            // The 0 lets a local alignment start afresh where going on would cost more than it has
            // gained.
            H(i, j) = std::max({0, H(i - 1, j - 1) + (eq(i, j) ? 2 : -3), H(i - 1, j) - 3, H(i, j - 1) - 3});
            // Only a strictly higher score replaces the best, so among equal ends the one with the
            // smallest i, then the smallest j, is taken.
            if (H(i, j) > best) best = H(i, j), bi = i, bj = j;
        }
    // A stretch of s shared keys has at most s / 9 differences and so scores at least 2s - 3s / 9
    // = 5s / 3. A best score under 5/3 of minShared rules one out: for 8, a score of 13 gives 39 <
    // 40 and stops, 14 goes on.
    if (3 * best < 5 * minShared) return;
    struct Col { int i, j; bool shared; };  // 1-based; 0 for no key of that side
    std::vector<Col> path;
    // Walks back from the best cell, trying the diagonal first, then a passage key alone, then a
    // page key alone. Where scores tie, this order decides which alignment is reported. It stops
    // at a shared column reached from a score of 0, so the path both starts and ends with shared
    // columns.
    for (int i = bi, j = bj;;) {
        if (eq(i, j) && H(i, j) == H(i - 1, j - 1) + 2) {
            path.push_back({i, j, true});
            if (H(i - 1, j - 1) == 0) break;
            --i, --j;
        } else if (!eq(i, j) && H(i - 1, j - 1) > 0 && H(i, j) == H(i - 1, j - 1) - 3) {
            path.push_back({i, j, false});
            --i, --j;
        } else if (i > 1 && H(i, j) == H(i - 1, j) - 3) {
            path.push_back({i, 0, false});
            --i;
        } else {
            path.push_back({0, j, false});
            --j;
        }
    }
    // The walk collected the columns from the end to the start.
    std::reverse(path.begin(), path.end());
    int first = -1, last = -1;
    // Tries every stretch that starts and ends on a shared column. A shared column counts 1 and a
    // difference -9, so a sum of 0 or more means 9 x differences <= shared: 18 shared with 2
    // differences give 0 and pass, 17 with 2 give -1 and fail. The first of the longest wins.
    for (int s = 0; s < static_cast<int>(path.size()); ++s)
        for (int e = s; e < static_cast<int>(path.size()); ++e) {
            if (!path[static_cast<std::size_t>(s)].shared || !path[static_cast<std::size_t>(e)].shared) continue;
            int sum = 0;
            for (int c = s; c <= e; ++c) sum += path[static_cast<std::size_t>(c)].shared ? 1 : -9;
            if (sum >= 0 && (first < 0 || e - s > last - first)) first = s, last = e;
        }
    if (first < 0) return;
    RefStretch r{};
    // Path indexes are 1-based within the range, hence the -1 for a begin and none for an
    // exclusive end. The first and last columns are shared, so neither index is the 0 of a
    // one-sided column.
    r.aBegin = a0 + path[static_cast<std::size_t>(first)].i - 1;
    r.bBegin = b0 + path[static_cast<std::size_t>(first)].j - 1;
    r.aEnd = a0 + path[static_cast<std::size_t>(last)].i;
    r.bEnd = b0 + path[static_cast<std::size_t>(last)].j;
    for (int c = first; c <= last; ++c) (path[static_cast<std::size_t>(c)].shared ? r.shared : r.differences) += 1;
    // A stretch that is too short is not listed, but the page is still split around it below.
    if (r.shared >= minShared) out.push_back(r);
    // Only the page's range is split, while the passage is used whole again, since one passage may
    // be copied to several places of a page. Each part is shorter than b's range by at least the
    // stretch found, so the recursion ends.
    RefAlign(a, b, a0, a1, b0, r.bBegin, minShared, out);
    RefAlign(a, b, a0, a1, r.bEnd, b1, minShared, out);
}

using Row = std::tuple<std::uint32_t, int, int, int, int, int, int>;  // doc, start, end, pstart, pend, shared, diffs

struct RefPage {
    std::u32string text;  // the text cell without tags
};

// The reference answer for a passage span [from, to) of page passageDoc
// (or, with passageDoc < 0, typed text).
std::vector<Row> Reference(const std::vector<RefPage>& pages, int passageDoc, const std::u32string& passageText,
                           int from, int to, const std::vector<std::vector<std::uint32_t>>& groups, bool fold,
                           int minShared) {
    // A simple range is enough here, as the generated ideographs lie between U+4E00 and U+59B7 and
    // the punctuation lies outside it.
    auto matchable = [](char32_t c) { return c >= 0x3400 && c <= 0x9FFF; };
    // With folding, all characters of a group share one key above the last code point, U+10FFFF,
    // so it cannot equal a plain character. U+4E02 and U+4E03, group 1, both become 0x200001.
    auto key = [&](char32_t c) -> std::uint32_t {
        if (fold)
            for (std::size_t g = 0; g < groups.size(); ++g)
                if (std::find(groups[g].begin(), groups[g].end(), static_cast<std::uint32_t>(c)) != groups[g].end())
                    return 0x200000 + static_cast<std::uint32_t>(g);
        return static_cast<std::uint32_t>(c);
    };
    std::vector<std::uint32_t> a;
    // Maps a key's index back to its position in the passage text, as punctuation gets no key.
    std::vector<int> aPos;
    for (int p = from; p < to; ++p)
        if (matchable(passageText[static_cast<std::size_t>(p)])) a.push_back(key(passageText[static_cast<std::size_t>(p)])), aPos.push_back(p);
    std::vector<Row> rows;
    for (std::size_t d = 0; d < pages.size(); ++d) {
        const std::u32string& t = pages[d].text;
        std::vector<std::uint32_t> b;
        std::vector<int> bPos;
        // Keys of the own span still go into b, so that indexes agree with bPos, but they belong
        // to no piece. With nine keys of which 3 to 5 are the passage's, the pieces are [0, 3) and
        // [6, 9).
        std::vector<std::pair<int, int>> pieces;  // [from, to) in b, outside the passage's own span
        bool open = false;
        for (int p = 0; p < static_cast<int>(t.size()); ++p) {
            if (!matchable(t[static_cast<std::size_t>(p)])) continue;
            const bool own = static_cast<int>(d) == passageDoc && p >= from && p < to;
            const int j = static_cast<int>(b.size());
            b.push_back(key(t[static_cast<std::size_t>(p)]));
            bPos.push_back(p);
            if (own && open) pieces.back().second = j;
            // The -1 holds the place of the end, which is set when the passage's own span begins
            // or the page ends.
            if (!own && !open) pieces.push_back({j, -1});
            open = !own;
        }
        if (open) pieces.back().second = static_cast<int>(b.size());
        std::vector<RefStretch> found;
        // Aligning each piece by itself keeps a stretch from running across the passage's own
        // span.
        for (const auto& pc : pieces) RefAlign(a, b, 0, static_cast<int>(a.size()), pc.first, pc.second, minShared, found);
        std::sort(found.begin(), found.end(), RefRanksBefore);
        std::vector<RefStretch> kept;
        // Goes from the best down and keeps a stretch only if it is clear of those kept on the
        // page's side. Sharing passage characters is allowed, and ranges that just touch, such as
        // [3, 9) and [9, 15), do not overlap.
        for (const RefStretch& f : found) {
            bool overlaps = false;
            for (const RefStretch& k : kept) overlaps = overlaps || (k.bBegin < f.bEnd && f.bBegin < k.bEnd);
            if (!overlaps) kept.push_back(f);
        }
        // Turns key ranges into text positions. The end is one past the last key's character, so
        // punctuation within a stretch is covered and punctuation after it is not.
        for (const RefStretch& k : kept)
            rows.emplace_back(static_cast<std::uint32_t>(d), bPos[static_cast<std::size_t>(k.bBegin)],
                              bPos[static_cast<std::size_t>(k.bEnd - 1)] + 1, aPos[static_cast<std::size_t>(k.aBegin)],
                              aPos[static_cast<std::size_t>(k.aEnd - 1)] + 1, k.shared, k.differences);
    }
    // Sorted by value, as RowsOf does, so the comparison does not depend on the finder's ranking.
    std::sort(rows.begin(), rows.end());
    return rows;
}

std::vector<Row> RowsOf(const std::vector<Parallel>& found) {
    // Takes over places and counts only. Marked texts and similarity are left to the tests on the
    // small book.
    std::vector<Row> rows;
    for (const Parallel& p : found)
        rows.emplace_back(p.doc, p.start, p.end, p.passageStart, p.passageEnd, p.shared, p.differences);
    std::sort(rows.begin(), rows.end());
    return rows;
}

// ---- Generated books.

class GeneratedBook {
public:
    explicit GeneratedBook(unsigned seed) : m_Rng(seed) {
        // Ten variant pairs among the first characters of the alphabet.
        for (std::uint32_t g = 0; g < 10; ++g) m_Groups.push_back({0x4E00 + 2 * g, 0x4E00 + 2 * g + 1});
    }

    char32_t RandomChar() { return static_cast<char32_t>(0x4E00 + Uniform(0, 2999)); }
    // Both ends are included. The engine's numbers are fixed by the standard but the
    // distribution's mapping is not, so a seed may give another book with another standard
    // library.
    int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_Rng); }

    // Random text of n matchable characters with punctuation among them.
    std::u32string Filler(int n) {
        // n counts the ideographs. A mark follows about one in seven of them, so the string is
        // usually longer than n.
        std::u32string s;
        for (int i = 0; i < n; ++i) {
            s.push_back(RandomChar());
            if (Uniform(0, 6) == 0) s.push_back(Uniform(0, 1) ? U'，' : U'。');
        }
        return s;
    }

    // A copy of src changed as kind says.
    std::u32string Copy(const std::u32string& src, int kind) {
        std::u32string s = src;
        auto partner = [&](char32_t c) -> char32_t {
            // The groups are pairs starting at even offsets, so flipping the lowest bit gives the
            // other form: U+4E04 and U+4E05 change places. Characters from offset 20 on,
            // punctuation included, stay as they are.
            return c < 0x4E00 + 20 ? static_cast<char32_t>(((c - 0x4E00) ^ 1) + 0x4E00) : c;
        };
        switch (kind) {
            case 0: break;  // exact
            case 1:         // variant forms
                for (auto& c : s) c = partner(c);
                break;
            case 2:  // a substitution every 12 characters
                // About one change in twelve stays within the one difference to nine shared that a
                // parallel allows.
                for (std::size_t i = 6; i < s.size(); i += 12) s[i] = RandomChar();
                break;
            case 3:  // a character inserted
                s.insert(s.size() / 2, 1, RandomChar());
                break;
            case 4:  // a character dropped
                s.erase(s.size() / 2, 1);
                break;
            case 5:  // too short to count
                // Six characters are below 8, the smallest minimum the comparison uses.
                s = s.substr(0, 6);
                break;
            case 6:  // every third character changed: no parallel
                // One change to two kept characters is far above the allowed one to nine.
                for (std::size_t i = 0; i < s.size(); i += 3) s[i] = RandomChar();
                break;
        }
        return s;
    }

    std::mt19937& Rng() { return m_Rng; }
    const std::vector<std::vector<std::uint32_t>>& Groups() const { return m_Groups; }

private:
    std::mt19937 m_Rng;
    std::vector<std::vector<std::uint32_t>> m_Groups;
};

// A passage whose characters come from the low, variant-holding part of
// the alphabet often enough that variant copies differ.
std::u32string PassageOf(GeneratedBook& g, int n) {
    std::u32string s;
    for (int i = 0; i < n; ++i) {
        // One draw in four is taken from the 20 characters that have a variant form; over the
        // whole alphabet it would be 20 in 3000. Commas come on top of n.
        s.push_back(g.Uniform(0, 3) == 0 ? static_cast<char32_t>(0x4E00 + g.Uniform(0, 19)) : g.RandomChar());
        if (g.Uniform(0, 5) == 0) s.push_back(U'，');
    }
    return s;
}

// Cell HTML of a text whose stretch [noteFrom, noteTo) is an annotation.
std::string CellHtml(const std::u32string& text, std::size_t noteFrom, std::size_t noteTo) {
    std::string html = "<p>";
    for (std::size_t i = 0; i < text.size(); ++i) {
        // An empty range means no annotation. Otherwise noteTo must not lie beyond the text's end,
        // or the closing tag is never written.
        if (i == noteFrom && noteFrom < noteTo) html += kNoteStart;
        // The text is written without escaping, so it must not hold "<" or "&".
        AppendUtf8(html, static_cast<std::uint32_t>(text[i]));
        if (i + 1 == noteTo && noteFrom < noteTo) html += kNoteEnd;
        // A break after every 40 characters makes copies run across tags, which take up no
        // position in the page text.
        if (i % 40 == 39) html += "<br>";
    }
    return html + "</p>";
}

// Compares the finder with the reference on a generated book whose page 0
// holds a passage of passageLength characters; returns the parallels the
// reference found.
std::size_t CompareOnGeneratedBook(unsigned seed, int passageLength, std::size_t indexedGrams) {
    std::size_t total = 0;
    {
        GeneratedBook g(seed);
        const std::u32string passage = PassageOf(g, passageLength);
        test::TinyDataSet ds;
        // The data set gets the same variant groups as the reference, or the two would fold
        // differently.
        ds.groups = g.Groups();
        std::vector<RefPage> pages;
        int passageFrom = 0, passageTo = 0;
        for (int d = 0; d < 8; ++d) {
            std::u32string text = g.Filler(g.Uniform(5, 30));
            if (d == 0) {
                // The span is kept in text positions, the unit that both FindForSpans and
                // Reference take. Page 0 also gets planted copies after it, which must be found
                // although they share its page.
                passageFrom = static_cast<int>(text.size());
                text += passage;
                passageTo = static_cast<int>(text.size());
                text += g.Filler(10);
            }
            // Two or three planted copies of passage stretches, each kind
            // in turn, one of them inside an annotation's bounds.
            std::size_t noteFrom = 0, noteTo = 0;
            // One to three copies go on each page.
            const int copies = g.Uniform(1, 3);
            for (int c = 0; c < copies; ++c) {
                // Steps through the kinds across pages and seeds: with seed 1, page 0 starts at
                // kind 1, page 1 at kind 4 and page 2 at (6 + 0 + 1) % 7 = 0.
                const int kind = (d * 3 + c + static_cast<int>(seed)) % 7;
                // A copy takes up to 36 characters, so the passage must be at least that long, or
                // the subtraction in the next line would go below zero. The callers pass 40.
                const std::size_t len = static_cast<std::size_t>(g.Uniform(14, 36));
                const std::size_t at = static_cast<std::size_t>(g.Uniform(0, static_cast<int>(passage.size() - len)));
                const std::u32string copy = g.Copy(passage.substr(at, len), kind);
                if (c == 1) {
                    // The note starts a third of the way into the second copy and ends four
                    // characters after it, so the copy crosses the note's border. At least 12
                    // characters of filler follow, which keeps noteTo inside the text.
                    noteFrom = text.size() + copy.size() / 3;
                    noteTo = text.size() + copy.size() + 4;
                }
                text += copy + g.Filler(g.Uniform(12, 30));
            }
            ds.docs.push_back({test::PageName("v1", d + 1), StoredPage(d + 1, CellHtml(text, noteFrom, noteTo)), {}});
            pages.push_back({text});
        }
        test::TempDir dir;
        std::string error;
        EXPECT_TRUE(test::WriteTinyDataSet(dir.path(), ds, &error)) << error;
        CIndex index;
        EXPECT_TRUE(index.Open(dir.path(), "Index", SearchTarget::kWhole));
        // Pages read through the index's store, and through a mapping.
        CParallelFinder stored(index), mapped(index);
        EXPECT_TRUE(mapped.MapPages(dir.path()));
        // Checks first that document d holds exactly the text the reference works on, as positions
        // could not be compared otherwise.
        for (std::size_t d = 0; d < pages.size(); ++d) {
            std::u32string read;
            EXPECT_TRUE(ReadPageText(index, static_cast<std::uint32_t>(d), read));
            EXPECT_EQ(Utf8(read), Utf8(pages[d].text)) << "page " << d;
        }
        for (const bool fold : {true, false}) {
            // Both ways of reading pages must give the reference's answer under every setting.
            for (CParallelFinder* f : {&stored, &mapped}) {
                CParallelFinder& finder = *f;
                for (const int minShared : {8, 12}) {
                    ParallelOptions opt;
                    opt.minShared = minShared;
                    opt.foldVariants = fold;
                    opt.indexedGrams = indexedGrams;
                    std::vector<Parallel> found;
                    EXPECT_EQ(finder.FindForSpans({{0, passageFrom, passageTo}}, opt, found), PassageProblem::kNone);
                    const auto expected =
                        Reference(pages, 0, pages[0].text, passageFrom, passageTo, g.Groups(), fold, minShared);
                    EXPECT_EQ(RowsOf(found), expected) << "seed " << seed << " fold " << fold << " min " << minShared;
                    total += expected.size();

                    // The same passage typed: the same places, its own span
                    // now among them.
                    EXPECT_EQ(finder.FindForText(Utf8ToUtf16(Utf8(passage)), opt, found), PassageProblem::kNone);
                    EXPECT_EQ(RowsOf(found),
                              Reference(pages, -1, passage, 0, static_cast<int>(passage.size()), g.Groups(), fold, minShared))
                        << "typed, seed " << seed;
                }
            }
        }
    }
    // The sum still runs over both fold settings and both minimums, so one place can count up to
    // four times.
    return total / 2;  // each answer was counted for both finders
}

TEST(Parallels, AgreesWithTheExhaustiveAlignmentOnGeneratedBooks) {
    std::size_t total = 0;
    for (unsigned seed = 1; seed <= 12; ++seed) total += CompareOnGeneratedBook(seed, 40, ParallelOptions().indexedGrams);
    EXPECT_GT(total, 100u);  // the books held parallels to find
}

// A passage of more k-grams than indexedGrams reads every page instead of
// asking the index; the answer is the same.
TEST(Parallels, AgreesWhenEveryPageIsRead) {
    std::size_t total = 0;
    // With indexedGrams at 0, any passage that has a k-gram is over the limit.
    for (unsigned seed = 1; seed <= 4; ++seed) total += CompareOnGeneratedBook(seed, 40, 0);
    EXPECT_GT(total, 30u);
}

// ---- Marks and the passage's own span on a small book.

class ParallelMarks : public ::testing::Test {
protected:
    void SetUp() override {
        test::TinyDataSet ds;
        ds.groups = {{0x9EC3, 0x9EC4}};  // 黃 黄
        const std::string pages[] = {
            "天地玄黃，宇宙洪荒。日月盈昃，辰宿列張。寒來暑往，秋收冬藏。",   // 0: the source
            "序曰天地玄黄宇宙洪荒日月盈昃辰宿列張寒來暑往秋收冬藏也",           // 1: a variant form
            "天地玄黃宇宙洪荒日月盈昃辰宿列張寒來暑往秋收冬藏",                 // 2: the same
            "天地玄黃宇宙洪荒日月盈昃辰星列張寒來暑往秋收冬藏",                 // 3: 宿 -> 星
            "天地玄黃宇宙洪荒日月盈昃辰宿列張寒來暑往暑秋收冬藏",               // 4: 暑 inserted
            "天地玄黃宇宙洪荒日月盈辰宿列張寒來暑往秋收冬藏",                   // 5: 昃 dropped
            "天地玄黃宇宙洪<font size=-1 color=\"#993366\">荒日月盈昃辰</font>宿列張寒來暑往秋收冬藏",  // 6: a note inside
            "天地玄黃宇宙洪荒。雲騰致雨，露結為霜。天地玄黃宇宙洪荒日月盈昃辰宿列張",  // 7: two places, one short
        };
        // Document d is page d + 2, so document 0 has an even page number and its text in the
        // first cell.
        for (int d = 0; d < 8; ++d) ds.docs.push_back({test::PageName("v1", d + 2), StoredPage(d + 2, pages[d]), {}});
        std::string error;
        // A fatal failure in SetUp keeps the test body from running on a book that was not written
        // or opened.
        ASSERT_TRUE(test::WriteTinyDataSet(dir.path(), ds, &error)) << error;
        ASSERT_TRUE(index.Open(dir.path(), "Index", SearchTarget::kWhole));
    }

    // Declared before the index, so it is destroyed after it and the directory outlasts the index
    // that was opened in it.
    test::TempDir dir;
    CIndex index;
};

TEST_F(ParallelMarks, MarkEachKindOfDifference) {
    CParallelFinder finder(index);
    struct Case {
        bool fold;
        std::uint32_t doc;
        const char* passageText;
        const char* parallelText;
        int shared;
        const char* similarity;
    };
    // Passage texts keep the source's punctuation up to the last shared character, so the final
    // "。" is absent. Similarity is shared / (shared + differences): 23 / 24 for a substitution or
    // a dropped character, 24 / 25 for an inserted one, both printed as 0.96.
    const Case cases[] = {
        {true, 1, "天地玄{黃=黄}，宇宙洪荒。日月盈昃，辰宿列張。寒來暑往，秋收冬藏",
         "天地玄{黃=黄}宇宙洪荒日月盈昃辰宿列張寒來暑往秋收冬藏", 24, "1.00"},
        {false, 1, "天地玄[黃/黄]，宇宙洪荒。日月盈昃，辰宿列張。寒來暑往，秋收冬藏",
         "天地玄[黃/黄]宇宙洪荒日月盈昃辰宿列張寒來暑往秋收冬藏", 23, "0.96"},
        {true, 2, "天地玄黃，宇宙洪荒。日月盈昃，辰宿列張。寒來暑往，秋收冬藏",
         "天地玄黃宇宙洪荒日月盈昃辰宿列張寒來暑往秋收冬藏", 24, "1.00"},
        {true, 3, "天地玄黃，宇宙洪荒。日月盈昃，辰[宿/星]列張。寒來暑往，秋收冬藏",
         "天地玄黃宇宙洪荒日月盈昃辰[宿/星]列張寒來暑往秋收冬藏", 23, "0.96"},
        {true, 4, "天地玄黃，宇宙洪荒。日月盈昃，辰宿列張。寒來暑往[+暑]，秋收冬藏",
         "天地玄黃宇宙洪荒日月盈昃辰宿列張寒來暑往[+暑]秋收冬藏", 24, "0.96"},
        {true, 5, "天地玄黃，宇宙洪荒。日月盈[-昃]，辰宿列張。寒來暑往，秋收冬藏",
         "天地玄黃宇宙洪荒日月盈[-昃]辰宿列張寒來暑往秋收冬藏", 23, "0.96"},
        {true, 6, "天地玄黃，宇宙洪荒。日月盈昃，辰宿列張。寒來暑往，秋收冬藏",
         "天地玄黃宇宙洪荒日月盈昃辰宿列張寒來暑往秋收冬藏", 24, "1.00"},
        {true, 7, "天地玄黃，宇宙洪荒。日月盈昃，辰宿列張", "天地玄黃宇宙洪荒日月盈昃辰宿列張", 16, "1.00"},
    };
    for (const bool fold : {true, false}) {
        ParallelOptions opt;
        opt.foldVariants = fold;
        std::vector<Parallel> found;
        // An end of -1 stands for the end of the page.
        ASSERT_EQ(finder.FindForSpans({{0, 0, -1}}, opt, found), PassageProblem::kNone);
        for (const Case& c : cases) {
            // Only page 1 differs from the source by a variant form, so its two cases each fit one
            // fold setting. The others must hold under both.
            if (c.fold != fold && c.doc == 1) continue;
            // The shared count is needed besides the document, as page 7 has two places, of 8 and
            // of 16 shared characters.
            const auto it = std::find_if(found.begin(), found.end(), [&](const Parallel& p) {
                return p.doc == c.doc && p.shared == c.shared;
            });
            ASSERT_NE(it, found.end()) << "doc " << c.doc << " fold " << fold;
            EXPECT_EQ(it->passageText, c.passageText) << "doc " << c.doc;
            EXPECT_EQ(it->parallelText, c.parallelText) << "doc " << c.doc;
            char similarity[16];
            std::snprintf(similarity, sizeof similarity, "%.2f", it->similarity);
            EXPECT_STREQ(similarity, c.similarity) << "doc " << c.doc;
            EXPECT_FALSE(it->typed);
            EXPECT_EQ(it->passageDoc, 0u);
        }
        // Ranked: shared, then similarity.
        for (std::size_t i = 1; i < found.size(); ++i) EXPECT_GE(found[i - 1].shared, found[i].shared);
    }
}

TEST_F(ParallelMarks, LeavesOutOnlyThePassagesOwnSpan) {
    CParallelFinder finder(index);
    ParallelOptions opt;
    std::vector<Parallel> found;
    // Page 7 holds 天地玄黃宇宙洪荒 twice; the first is the passage.
    ASSERT_EQ(finder.FindForSpans({{7, 0, 8}}, opt, found), PassageProblem::kNone);
    bool samePage = false;
    for (const Parallel& p : found) {
        EXPECT_FALSE(p.doc == 7 && p.start < 8) << "the passage itself was listed";
        if (p.doc == 7) {
            samePage = true;
            // The first phrase with its "。" fills 0 to 8 and the two clauses after it 9 to 18, so
            // the second phrase covers [19, 27).
            EXPECT_EQ(p.start, 19);
            EXPECT_EQ(p.end, 27);
        }
    }
    EXPECT_TRUE(samePage);
    // Pages 0 and 2 to 6 hold the phrase in the same characters, which makes seven with the second
    // place on page 7. Page 1 joins them when variants are folded.
    EXPECT_GE(found.size(), 7u);
    // The limit keeps the best.
    opt.limit = 2;
    std::vector<Parallel> limited;
    ASSERT_EQ(finder.FindForSpans({{7, 0, 8}}, opt, limited), PassageProblem::kNone);
    ASSERT_EQ(limited.size(), 2u);
    // The two must be the first two of the full answer, so the limit has to apply after ranking
    // and not to the first places met.
    EXPECT_EQ(limited[0].doc, found[0].doc);
    EXPECT_EQ(limited[1].doc, found[1].doc);
}

TEST_F(ParallelMarks, MappedPagesAreTheStoresPages) {
    CMappedPages pages;
    ASSERT_TRUE(pages.Open(dir.path(), "Index"));
    ASSERT_EQ(pages.Count(), index.FileList().GetRecordCount());
    for (std::uint32_t d = 0; d < pages.Count(); ++d) {
        std::string mapped, stored, name;
        std::int32_t page = 0;
        ASSERT_TRUE(pages.Read(d, mapped, page));
        ASSERT_TRUE(index.ReadText(d, stored));
        ASSERT_TRUE(index.FileList().GetName(d, name));
        EXPECT_EQ(mapped, stored) << d;
        EXPECT_EQ(page, CFileList::PageNumberOfName(name.data(), name.size())) << d;
    }
    std::string out = "untouched";
    std::int32_t page = -7;
    // Count() is the first number without a page. The refused read must leave both outputs as they
    // were, which the preset values show.
    EXPECT_FALSE(pages.Read(pages.Count(), out, page));
    EXPECT_EQ(out, "untouched");
    EXPECT_EQ(page, -7);

    // Elsewhere nothing is mapped, and the finder reads as before.
    test::TempDir empty;
    CParallelFinder finder(index);
    // The failed mapping must not spoil the finder, which can still read pages through its index.
    EXPECT_FALSE(finder.MapPages(empty.path()));
    std::vector<Parallel> found;
    ASSERT_EQ(finder.FindForSpans({{0, 0, -1}}, ParallelOptions(), found), PassageProblem::kNone);
    EXPECT_FALSE(found.empty());
}

TEST_F(ParallelMarks, ProgressSeesEachCandidatePageAndMayStop) {
    CParallelFinder finder(index);
    ParallelOptions opt;
    std::vector<std::uint32_t> told;
    std::uint32_t books = 0;
    // Returning true lets the search go on.
    opt.progress = [&](std::uint32_t doc, std::uint32_t docCount) {
        told.push_back(doc);
        books = docCount;
        return true;
    };
    std::vector<Parallel> all;
    ASSERT_EQ(finder.FindForSpans({{0, 0, -1}}, opt, all), PassageProblem::kNone);
    ASSERT_FALSE(all.empty());
    // One call for each candidate page, in ascending order, while docCount is the number of all
    // documents and not of candidates.
    EXPECT_EQ(told.size(), finder.CandidatePages());
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
    EXPECT_EQ(books, index.FileList().GetRecordCount());
    // Stopped at the second page: no parallel, whatever the first page gave.
    std::size_t calls = 0;
    // The first call returns true and the second false, so exactly two calls are made.
    opt.progress = [&](std::uint32_t, std::uint32_t) { return ++calls < 2; };
    // Filled with the earlier answer, so the empty check below shows that a stopped search clears
    // old results.
    std::vector<Parallel> stopped = all;
    EXPECT_EQ(finder.FindForSpans({{0, 0, -1}}, opt, stopped), PassageProblem::kStopped);
    EXPECT_EQ(calls, 2u);
    EXPECT_TRUE(stopped.empty());
}

TEST_F(ParallelMarks, RefusesBadPassages) {
    CParallelFinder finder(index);
    struct Case {
        std::vector<PassageSpan> spans;
        const char* text;  // used when spans is empty
        int minShared;
        PassageProblem problem;
    };
    // The start must not be negative, though -1 is valid as an end. Equal start and end are an
    // empty passage, not a bad span. The last case ends at 30, the page's exact length, and is
    // accepted where 31 is not.
    const Case cases[] = {
        {{{99, 0, -1}}, nullptr, 8, PassageProblem::kNoDocument},
        {{{0, -1, 4}}, nullptr, 8, PassageProblem::kBadSpan},
        {{{0, 5, 4}}, nullptr, 8, PassageProblem::kBadSpan},
        {{{0, 0, 31}}, nullptr, 8, PassageProblem::kBadSpan},  // the page has 30 characters
        {{{0, 4, 5}}, nullptr, 8, PassageProblem::kEmpty},      // "，" alone
        {{{0, 3, 3}}, nullptr, 8, PassageProblem::kEmpty},
        {{}, "，。 abc", 8, PassageProblem::kEmpty},
        {{}, "", 8, PassageProblem::kEmpty},
        {{{0, 0, -1}}, nullptr, 0, PassageProblem::kBadMinimum},
        {{{0, 0, 30}}, nullptr, 8, PassageProblem::kNone},
    };
    for (const Case& c : cases) {
        ParallelOptions opt;
        opt.minShared = c.minShared;
        std::vector<Parallel> found;
        // The text is null in the cases with spans, so it may be converted only when there are
        // none.
        const PassageProblem got = c.spans.empty() ? finder.FindForText(Utf8ToUtf16(c.text), opt, found)
                                                   : finder.FindForSpans(c.spans, opt, found);
        EXPECT_EQ(got, c.problem) << (c.spans.empty() ? c.text : std::to_string(c.spans[0].start));
        if (got != PassageProblem::kNone) {
            EXPECT_TRUE(found.empty());
        }
    }
    // An index that was never opened is reported as a problem of its own, even for a passage that
    // is otherwise fine.
    CIndex closed;
    CParallelFinder none(closed);
    std::vector<Parallel> found;
    EXPECT_EQ(none.FindForText(u"天地玄黃宇宙洪荒", ParallelOptions(), found), PassageProblem::kClosed);
}

}  // namespace
}  // namespace koten
