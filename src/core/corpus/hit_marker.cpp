/*
 * Finds a keyword's matches in one run of text and wraps them in marks and numbered anchors.
 * ParseHitPattern cuts the keyword into literal pieces, each with a rule for how it follows the
 * one before; MarkHits locates the pieces in order and writes a match only when all were found.
 * The text itself passes through unchanged and in order, with marks and anchors merely inserted.
 * The anchor counter belongs to the caller and runs on from call to call.
 */
#include "core/corpus/hit_marker.h"

#include <cstdio>

namespace koten {

std::size_t WildcardLengthAt(const std::string& s, std::size_t i) {
    if (s[i] == '?') return 1;
    // The three bytes EF BC 9F are the fullwidth question mark, U+FF1F.
    if (i + 2 < s.size() && static_cast<unsigned char>(s[i]) == 0xEF &&
        static_cast<unsigned char>(s[i + 1]) == 0xBC && static_cast<unsigned char>(s[i + 2]) == 0x9F)
        return 3;
    return 0;
}

namespace {

// Splits one "*"-free part into its piece and gap pieces.
void ParsePart(const std::string& part, bool first, HitPattern& pattern) {
    std::string literal;
    int wildcards = 0;
    bool havePiece = false;
    auto flush = [&]() {
        if (literal.empty()) return;
        HitPiece piece;
        if (!havePiece) {
            piece.m_nKind = first ? HitPiece::kFirst : HitPiece::kStar;
        } else {
            piece.m_nKind = HitPiece::kGap;
            piece.m_nGap = wildcards;
        }
        piece.m_strBytes.swap(literal);
        pattern.push_back(std::move(piece));
        havePiece = true;
        wildcards = 0;
    };
    for (std::size_t i = 0; i < part.size();) {
        if (std::size_t w = WildcardLengthAt(part, i)) {
            flush();
            // Wildcards before the first literal run do not count.
            if (havePiece) ++wildcards;
            i += w;
        } else {
            literal.push_back(part[i]);
            ++i;
        }
    }
    flush();  // wildcards after the last literal run are ignored
}

}  // namespace

HitPattern ParseHitPattern(const std::string& keyword) {
    HitPattern pattern;
    std::size_t start = 0;
    while (start <= keyword.size()) {
        std::size_t star = keyword.find('*', start);
        if (star == std::string::npos) star = keyword.size();
        // Empty parts are passed over, so "a**b" equals "a*b". In "*a" the part starts at 1, so
        // its piece is kStar, not kFirst; "*" or "?" alone gives an empty pattern.
        if (star > start) ParsePart(keyword.substr(start, star - start), start == 0, pattern);
        start = star + 1;
    }
    return pattern;
}

void AppendAnchor(std::string& out, std::int32_t& anchor) {
    char buf[40];
    // Four digits are a minimum, not a limit: 7 becomes 0007, 12345 stays as it is.
    int n = std::snprintf(buf, sizeof buf, "<a name=\"%04d\"></a>", static_cast<int>(anchor));
    out.append(buf, static_cast<std::size_t>(n));
    ++anchor;
}

bool ParseAnchor(const std::string& t, std::size_t i, std::int32_t& number, std::size_t& end) {
    static const char kOpen[] = "<a name=\"";
    static const char kClose[] = "\"></a>";
    // The range test comes first because compare throws when the position lies past the end of the
    // string.
    if (i > t.size() || t.compare(i, sizeof kOpen - 1, kOpen) != 0) return false;
    std::size_t j = i + sizeof kOpen - 1;
    std::int64_t n = 0;
    const std::size_t digits = j;
    while (j < t.size() && t[j] >= '0' && t[j] <= '9' && n < (std::int64_t{1} << 31)) n = n * 10 + (t[j++] - '0');
    // At least one digit is required. number and end are set only after the whole anchor has
    // matched.
    if (j == digits || t.compare(j, sizeof kClose - 1, kClose) != 0) return false;
    number = static_cast<std::int32_t>(n);
    end = j + sizeof kClose - 1;
    return true;
}

int MarkHits(const FilterItem& run, std::string keyword, std::string& marked,
             std::int32_t& anchor) {
    const std::string& t = run.m_strText;
    if (t.empty()) return 0;
    const HitPattern pattern = ParseHitPattern(keyword);
    // A keyword without any literal text matches nothing, but the run must still reach the output.
    if (pattern.empty()) {
        marked.append(t);
        return 0;
    }
    const std::size_t end = t.size();
    // The scan may retry from every byte, asking each piece again from a
    // start only a little further on; each search remembers its last answer
    // and gives it again while the start has not passed it (nothing lies in
    // between), so a run is not searched over and over.
    struct Found {
        std::size_t from = 1;  // last start asked (1 > 0 = at: nothing known yet)
        std::size_t at = 0;    // first occurrence at or after it, or end
    };
    auto findFrom = [&](const std::string& what, std::size_t from, Found& known) {
        // An answer holds for starts from known.from to known.at, as no occurrence lies between
        // them. Once the answer is end, each later start gets end without a search.
        if (from >= known.from && from <= known.at) return known.at;
        const std::size_t pos = t.find(what, from);
        known.from = from;
        known.at = pos == std::string::npos ? end : pos;
        return known.at;
    };
    std::vector<Found> pieceFound(pattern.size());
    Found paraFound, headFound;
    std::vector<std::size_t> located;
    located.reserve(pattern.size());
    // s is the first byte not yet written, f the place the scan has reached, m where the current
    // piece's search starts.
    std::size_t s = 0, f = 0, m = 0;
    int matches = 0;
    while (s < end) {
        located.clear();
        for (std::size_t k = 0; k < pattern.size(); ++k) {
            const HitPiece& piece = pattern[k];
            Found& known = pieceFound[k];
            const std::size_t len = piece.m_strBytes.size();
            if (piece.m_nKind == HitPiece::kFirst) {
                m = f;
                f = findFrom(piece.m_strBytes, m, known);
                if (f != end) {
                    located.push_back(f);
                    f += len;
                }
            } else if (f == end) {
                continue;
            } else if (piece.m_nKind == HitPiece::kStar) {
                m = f;
                f = findFrom(piece.m_strBytes, m, known);
                const std::size_t p = findFrom("<p>", m, paraFound);
                const std::size_t h = findFrom("<h4>", m, headFound);
                // A star does not reach over a paragraph or h4 heading: if such a tag comes before
                // the piece, the piece is not located and the scan moves past the tag.
                if (p < f) {
                    f = p + 3;
                } else if (h < f) {
                    f = h + 4;
                } else if (f != end) {
                    located.push_back(f);
                    f += len;
                }
            } else {
                // Each wildcard stands for three bytes, the UTF-8 length of a common CJK
                // character. For "a?b" in "a字b", a ends at 1, so b must start at exactly 4.
                const std::size_t gap = 3 * static_cast<std::size_t>(piece.m_nGap);
                if (f + gap >= end) continue;
                m = f + gap;
                const std::size_t at = findFrom(piece.m_strBytes, m, known);
                if (at == m) {
                    located.push_back(m);
                    f = m + len;
                } else if (at != end) {
                    // The piece occurs, but further on: f stays just after the previous piece, and
                    // the next round tries from there.
                    f = m - gap;
                } else {
                    // The piece occurs nowhere in the rest, so no later round could match either.
                    f = end;
                }
            }
            if (f > end) f = end;
        }
        // One missing piece is enough to fail the round, even if others were located.
        if (located.size() == pattern.size()) {
            ++matches;
            marked.append(t, s, located[0] - s);
            for (std::size_t i = 0; i < pattern.size(); ++i) {
                const std::size_t at = located[i];
                const std::size_t len = pattern[i].m_strBytes.size();
                AppendAnchor(marked, anchor);
                marked.append(kMarkStart);
                marked.append(t, at, len);
                marked.append(kMarkEnd);
                if (i + 1 < pattern.size()) {
                    const std::size_t next = located[i + 1];
                    // Text under wildcards gets marks and an anchor of its own, here inside the
                    // mark, whereas a piece's anchor stands before it. Text under a star is copied
                    // bare. "a?b" thus writes three anchors, "a*b" two.
                    if (pattern[i + 1].m_nKind == HitPiece::kGap) {
                        marked.append(kMarkStart);
                        AppendAnchor(marked, anchor);
                        marked.append(t, at + len, next - (at + len));
                        marked.append(kMarkEnd);
                    } else {
                        marked.append(t, at + len, next - (at + len));
                    }
                }
            }
        } else {
            // f is always past s here; the guard keeps the scan moving even so.
            if (f <= s) f = s + 1;
            marked.append(t, s, f - s);
        }
        // The next round starts after the last piece, so matches never overlap: "aa" in "aaa" is
        // marked once, and the last a is copied plain.
        s = f;
    }
    return matches;
}

}  // namespace koten
