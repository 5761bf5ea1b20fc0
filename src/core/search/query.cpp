// Query evaluation: a query is cut into keywords at ASCII spaces; each
// keyword is matched against the posting lists of its characters and merged
// into the result set (replace then intersect for AND, union for OR).
//
// Matching one keyword: every term character t at pattern position p has
// the aligned value position + (L - 1 - p), so all terms of one phrase
// occurrence share one value and consecutive phrases P, Q fit when
// 0 <= aligned(Q) - aligned(P) <= 300. The terms' lists are walked together
// document by document (documents skipped whole by their length field),
// and inside a common document occurrence by occurrence, every term moving
// forward only.
//
// A query with a keyword too long for the pattern buffer is refused whole:
// the message goes to the message sink, the result set is emptied (so no
// earlier result is listed as if it answered this query) and the query
// text is left as it was.
#include <algorithm>

#include "core/search/index.h"
#include "core/search/keyword_pattern.h"
#include "core/search/query_check.h"
#include "core/search/term_cursor.h"

namespace koten {

namespace {

// Terms of one phrase: [first, end) in term order. Only phrases that have
// terms are kept; wildcard-only phrases impose nothing.
struct PhraseSpan {
    std::size_t first = 0;
    std::size_t end = 0;
};

enum class Outcome { kHit, kPhrase, kOrder, kDistance };

std::uint64_t MaxAligned(const std::vector<TermCursor>& terms, std::size_t end) {
    std::uint64_t m = 0;
    for (std::size_t t = 0; t < end; ++t) m = std::max(m, terms[t].aligned);
    return m;
}

// Counts the hits of the keyword in the document all terms stand at (stops
// at the first hit when countHits is false). Leaves the cursors inside the
// entry; the caller skips the rest by the remaining counts.
std::uint32_t MatchDocument(const CIndex& index, std::vector<TermCursor>& terms,
                            const std::vector<PhraseSpan>& phrases, bool countHits) {
    for (auto& t : terms) {
        std::uint32_t v = 0;
        // Every entry holds a first position, whatever its length says.
        if (!t.ReadPosition(index, v)) return 0;
        t.aligned = static_cast<std::uint64_t>(t.shift) + v;
    }
    std::uint32_t hits = 0;
    for (;;) {
        Outcome outcome = Outcome::kHit;
        std::size_t failing = 0;  // phrase of a phrase or order failure
        std::uint64_t target = 0;
        for (std::size_t k = 0; k < phrases.size() && outcome == Outcome::kHit; ++k) {
            const std::uint64_t v = terms[phrases[k].first].aligned;
            for (std::size_t t = phrases[k].first + 1; t < phrases[k].end; ++t) {
                if (terms[t].aligned != v) {
                    outcome = Outcome::kPhrase;
                    failing = k;
                    target = MaxAligned(terms, phrases[k].end);
                    break;
                }
            }
        }
        if (outcome == Outcome::kHit) {
            for (std::size_t k = 0; k + 1 < phrases.size(); ++k) {
                const std::uint64_t a = terms[phrases[k].first].aligned;
                const std::uint64_t b = terms[phrases[k + 1].first].aligned;
                if (b < a) {
                    outcome = Outcome::kOrder;
                    failing = k;
                    target = MaxAligned(terms, phrases[k].end);
                    break;
                }
                if (b - a > kMaxPhraseGap) {
                    outcome = Outcome::kDistance;
                    target = MaxAligned(terms, terms.size());
                    break;
                }
            }
        }
        std::size_t from = 0;
        if (outcome == Outcome::kHit) {
            ++hits;
            if (!countHits) return hits;
            target = terms[phrases[0].first].aligned + 1;
        } else if (outcome != Outcome::kDistance) {
            from = phrases[failing].first;
        }
        for (std::size_t t = from; t < terms.size(); ++t) {
            TermCursor& term = terms[t];
            if (term.aligned >= target) continue;
            if (term.remaining == 0) return hits;
            std::uint32_t v = 0;
            if (!term.ReadPosition(index, v)) return hits;
            term.aligned += v;
        }
    }
}

}  // namespace

int CIndex::CountKeywords(const std::u16string& query) {
    int count = 0;
    bool open = false;
    for (char16_t c : query) {
        if (c == u' ' || c == u'\u3000') {
            open = false;
        } else if (c >= 0x100 || c == u'*' || c == u'?') {
            if (!open) ++count;
            open = true;
        } else {
            return 0;
        }
    }
    return count;
}

namespace {

// The common course of SearchAnd and SearchOr: check the query, empty the
// result set, evaluate each keyword (cut at ASCII spaces) with
// evaluate(keyword, isFirst), then write the separators back as U+3000.
template <typename Evaluate, typename Refuse>
int SearchKeywords(CIndex& index, std::u16string& query, Evaluate evaluate, Refuse refuse) {
    if (CIndex::CountKeywords(query) == 0) return 0;
    const QueryCheck check = CheckQuery(query);
    if (!check.ok()) {
        // A keyword too long for the pattern buffer: refused as a whole
        // rather than searched cut short.
        refuse(check.Message());
        index.ClearResults();
        return 0;
    }
    index.ClearResults();
    int sum = 0;
    std::size_t start = 0;
    bool first = true;
    while (start < query.size()) {
        std::size_t end = query.find(u' ', start);
        if (end == std::u16string::npos) end = query.size();
        if (end > start) {
            sum += evaluate(query.substr(start, end - start), first);
            first = false;
        }
        start = end + 1;
    }
    for (auto& c : query)
        if (c == u' ') c = u'\u3000';
    return sum;
}

}  // namespace

int CIndex::SearchAnd(std::u16string& query, bool countHits, bool foldVariants) {
    return SearchKeywords(
        *this, query,
        [&](const std::u16string& keyword, bool first) {
            return EvaluateKeyword(keyword, first ? 0 : 2, countHits, foldVariants);
        },
        [this](const std::string& message) { Report(message.c_str()); });
}

int CIndex::SearchOr(std::u16string& query, bool countHits, bool foldVariants) {
    return SearchKeywords(
        *this, query,
        [&](const std::u16string& keyword, bool) { return EvaluateKeyword(keyword, 1, countHits, foldVariants); },
        [this](const std::string& message) { Report(message.c_str()); });
}

int CIndex::EvaluateKeyword(const std::u16string& keyword, int mode, bool countHits, bool foldVariants) {
    // Guard: hit counts that do not belong to the documents cannot be added to.
    if (countHits && mode != 1 && m_arrResultHits.size() != m_arrResultDocs.size()) {
        ClearResults();
        return 0;
    }
    KeywordPattern pattern;
    if (!BuildKeywordPattern(keyword, pattern)) {
        Report(kMsgKeywordTooLong);
        if (mode != 1) ClearResults();
        return 0;
    }

    std::vector<TermCursor> terms;
    std::vector<PhraseSpan> phrases;
    terms.reserve(pattern.chars.size());
    bool missing = false;
    std::uint32_t phraseOfLast = 0;
    for (const PatternChar& pc : pattern.chars) {
        if (pc.wildcard) continue;
        std::int32_t slot = CharToTermSlot(pc.cp);
        if (foldVariants) FindVariantGroup(pc.cp, slot);
        if (FirstBlock(slot) < 0) {
            missing = true;
            break;
        }
        TermCursor t;
        t.cursor = StartCursor(slot);
        t.lastDocument = LastDoc(slot);
        t.shift = pattern.length - 1 - pc.position;
        if (terms.empty() || pc.phrase != phraseOfLast) phrases.push_back({terms.size(), terms.size()});
        phraseOfLast = pc.phrase;
        terms.push_back(t);
        phrases.back().end = terms.size();
    }
    if (missing || terms.empty()) {
        if (mode != 1) ClearResults();
        return 0;
    }

    std::vector<std::uint32_t> docs;
    std::vector<std::uint32_t> hits;
    bool more = true;
    for (auto& t : terms) more = more && t.ReadEntryHeader(*this);
    while (more) {
        std::uint64_t n = 0;
        for (const auto& t : terms) n = std::max<std::uint64_t>(n, t.document);
        bool together = true;
        for (const auto& t : terms) together = together && t.document == n;
        if (together) {
            const std::uint32_t h = MatchDocument(*this, terms, phrases, countHits);
            if (h) {
                docs.push_back(static_cast<std::uint32_t>(n));
                if (countHits) hits.push_back(h);
            }
            ++n;
        }
        for (auto& t : terms) {
            while (t.document < n) {
                if (t.document == t.lastDocument || !t.SkipEntry(*this) || !t.ReadEntryHeader(*this)) {
                    more = false;
                    break;
                }
            }
            if (!more) break;
        }
    }
    return MergeResults(docs, hits, mode, countHits);
}

}  // namespace koten
