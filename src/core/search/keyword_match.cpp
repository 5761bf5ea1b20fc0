// Matching one keyword against the posting lists of its characters, before
// its outcome is merged into the result set (KeywordMatch).
//
// Every term character t at pattern position p has the aligned value
// position + (L - 1 - p), so all terms of one phrase occurrence share one
// value and consecutive phrases P, Q fit when
// 0 <= aligned(Q) - aligned(P) <= 300. The terms' lists are walked together
// document by document (documents skipped whole by their length field),
// and inside a common document occurrence by occurrence, every term moving
// forward only. A keyword of a single term needs no walk: its hits in a
// document are its occurrences there (DocCursor::CountOccurrences).
//
// Nothing here writes to the index files: several keywords may be matched
// at once on different threads.
#include "core/search/keyword_match.h"

#include <algorithm>

#include "core/search/accelerator.h"
#include "core/search/doc_cursor.h"
#include "core/search/index_files.h"
#include "core/search/keyword_pattern.h"
#include "core/search/query_check.h"
#include "core/search/variants.h"

namespace koten {

namespace {

// Terms of one phrase: [first, end) in term order. Only phrases that have
// terms are kept; wildcard-only phrases impose nothing.
struct PhraseSpan {
    std::size_t first = 0;
    std::size_t end = 0;
};

enum class Outcome { kHit, kPhrase, kOrder, kDistance };

std::uint64_t MaxAligned(const std::vector<DocCursor>& terms, std::size_t end) {
    std::uint64_t m = 0;
    for (std::size_t t = 0; t < end; ++t) m = std::max(m, terms[t].aligned);
    return m;
}

// Where the hits of a walk go when their places are wanted (CKeywordSpanWalk).
struct SpanSink {
    std::vector<HitSpan>* out = nullptr;
    std::uint32_t lengthMinus1 = 0;  // L - 1: from the first phrase's aligned value to the hit's start
    void Add(std::uint64_t first, std::uint64_t last) const {
        out->push_back({static_cast<std::int64_t>(first) - static_cast<std::int64_t>(lengthMinus1),
                        static_cast<std::int64_t>(last)});
    }
};

// Counts the hits of the keyword in the document all terms stand at (stops
// at the first hit when countHits is false). Leaves the cursors inside the
// entry; the caller skips the rest by the remaining counts. spans (when
// given) receives every hit's place.
std::uint32_t MatchDocument(const CIndexFiles& index, std::vector<DocCursor>& terms,
                            const std::vector<PhraseSpan>& phrases, bool countHits, const SpanSink* spans = nullptr) {
    for (auto& t : terms) {
        std::uint32_t v = 0;
        // Every entry holds a first position, whatever its length says.
        if (!t.ReadPosition(index, v)) return 0;
        t.aligned = static_cast<std::uint64_t>(t.shift) + v;
    }
    std::uint32_t hits = 0;
    if (phrases.size() == 1 && !index.PlainDecoding()) {
        // One phrase: the same walk without the tests between phrases. A
        // hit moves every term on; a miss moves every term below the
        // largest aligned value.
        for (;;) {
            const std::uint64_t first = terms[0].aligned;
            std::uint64_t target = first;
            bool equal = true;
            for (std::size_t t = 1; t < terms.size(); ++t) {
                equal = equal && terms[t].aligned == first;
                target = std::max(target, terms[t].aligned);
            }
            if (equal) {
                ++hits;
                if (spans) spans->Add(first, first);
                if (!countHits) return hits;
                target = first + 1;
            }
            for (DocCursor& term : terms) {
                if (term.aligned >= target) continue;
                if (term.remaining == 0) return hits;
                std::uint32_t v = 0;
                if (!term.ReadPosition(index, v)) return hits;
                term.aligned += v;
            }
        }
    }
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
            if (spans) spans->Add(terms[phrases[0].first].aligned, terms[phrases.back().first].aligned);
            if (!countHits) return hits;
            target = terms[phrases[0].first].aligned + 1;
        } else if (outcome != Outcome::kDistance) {
            from = phrases[failing].first;
        }
        for (std::size_t t = from; t < terms.size(); ++t) {
            DocCursor& term = terms[t];
            if (term.aligned >= target) continue;
            if (term.remaining == 0) return hits;
            std::uint32_t v = 0;
            if (!term.ReadPosition(index, v)) return hits;
            term.aligned += v;
        }
    }
}

// Where a one-term keyword's walk stands after CountBurst.
enum class Burst {
    kEnded,    // the list's last document has been counted
    kCount,    // an entry's header is read, its positions are next
    kAdvance,  // the entry of the term's document is counted; the next
               // header breaks the document order (damaged list): the
               // caller's header read reports it
};

// Counts the hits of a one-term keyword entry after entry, straight from
// the block, while an entry (with room for an over-long last number) and
// the header after it lie inside the term's block; then leaves the term
// where the checked walk takes over. Starts with an entry's header read.
Burst CountBurst(const CIndexFiles& index, DocCursor& t, KeywordMatch& out) {
    std::uint32_t avail = 0;
    const std::uint8_t* p = index.Span(t.cursor, avail);
    std::uint32_t at = 0;
    std::uint32_t doc = t.document;
    std::uint32_t rem = t.remaining;
    Burst result = Burst::kCount;
    while (avail >= at && avail - at >= rem + 8) {
        std::uint32_t used = 0, hits = 0;
        do {
            used += PackedLength(p[at + used]);
            ++hits;
        } while (used < rem);
        if (used > rem) index.NoteDamage();  // an over-long last number
        out.docs.push_back(doc);
        out.hits.push_back(hits);
        at += used;
        rem = 0;
        if (doc == t.lastDocument) {
            result = Burst::kEnded;
            break;
        }
        std::uint32_t delta = 0;
        const std::uint32_t n = DecodePacked(p + at, delta);
        // A repeated document or one past the list's last: left to the
        // checked header read, which reports the damage and ends the list.
        if (delta == 0 || static_cast<std::uint64_t>(doc) + delta > t.lastDocument) {
            result = Burst::kAdvance;
            break;
        }
        doc += delta;
        rem = static_cast<std::uint32_t>(p[at + n]) | (static_cast<std::uint32_t>(p[at + n + 1]) << 8);
        at += n + 2;
    }
    t.cursor.offset = static_cast<std::uint16_t>(t.cursor.offset + at);
    t.document = doc;
    t.remaining = rem;
    return result;
}

// The terms of a pattern with their cursors at the start of their lists, and
// its phrases; false when a term character occurs nowhere. slots and
// consecutive say whether the accelerator can answer.
bool SetUpTerms(const CIndexFiles& files, const CVariantTable& variants, const KeywordPattern& pattern,
                bool foldVariants, std::vector<DocCursor>& terms, std::vector<PhraseSpan>& phrases,
                std::vector<std::int32_t>& slots, bool& consecutive) {
    terms.reserve(pattern.chars.size());
    std::uint32_t phraseOfLast = 0;
    consecutive = true;  // term positions follow one another
    std::uint32_t firstPosition = 0;
    for (const PatternChar& pc : pattern.chars) {
        if (pc.wildcard) continue;
        std::int32_t slot = CharToTermSlot(pc.cp);
        if (foldVariants) variants.FindVariantGroup(pc.cp, slot);
        if (files.FirstBlock(slot) < 0) return false;  // a character that occurs nowhere
        DocCursor t;
        t.cursor = files.StartCursor(slot);
        t.lastDocument = files.LastDoc(slot);
        t.shift = pattern.length - 1 - pc.position;
        if (terms.empty() || pc.phrase != phraseOfLast) phrases.push_back({terms.size(), terms.size()});
        phraseOfLast = pc.phrase;
        if (slots.empty()) firstPosition = pc.position;
        consecutive = consecutive && pc.position == firstPosition + slots.size();
        slots.push_back(slot);
        terms.push_back(t);
        phrases.back().end = terms.size();
    }
    return true;
}

}  // namespace

void MatchKeyword(const CIndexFiles& files, const CVariantTable& variants, const std::u16string& keyword,
                  bool countHits, bool foldVariants, KeywordMatch& out, const CAccelerator* accel) {
    out.docs.clear();
    out.hits.clear();
    out.status = KeywordMatch::kNothing;
    KeywordPattern pattern;
    if (!BuildKeywordPattern(keyword, pattern)) {
        out.status = KeywordMatch::kTooLong;
        return;
    }

    std::vector<DocCursor> terms;
    std::vector<PhraseSpan> phrases;
    std::vector<std::int32_t> slots;  // the terms' slots, for the accelerator
    bool consecutive = true;
    if (!SetUpTerms(files, variants, pattern, foldVariants, terms, phrases, slots, consecutive)) return;
    if (terms.empty()) return;
    out.status = KeywordMatch::kMatched;
    if (accel && phrases.size() == 1 && consecutive) {
        if (accel->MatchPhrase(slots, countHits, out)) return;
        out.docs.clear();  // damage: the index answers alone
        out.hits.clear();
    }

    if (terms.size() == 1 && !files.PlainDecoding()) {
        // One term: every occurrence is a hit, the list is read once.
        DocCursor& t = terms[0];
        if (!t.ReadEntryHeader(files)) return;
        Burst step = Burst::kCount;
        for (;;) {
            if (countHits) {
                step = CountBurst(files, t, out);
                if (step == Burst::kEnded) return;
            }
            if (step == Burst::kCount) {
                std::uint32_t h = 0;
                if (countHits) {
                    h = t.CountOccurrences(files);
                } else {
                    std::uint32_t v = 0;
                    h = t.ReadPosition(files, v) ? 1 : 0;
                }
                if (h) {
                    out.docs.push_back(t.document);
                    if (countHits) out.hits.push_back(h);
                }
            }
            // On to the next entry; a header that breaks the document order
            // ends the list (ReadEntryHeader reports it).
            if (t.document == t.lastDocument || !t.SkipEntry(files) || !t.ReadEntryHeader(files)) return;
            step = Burst::kCount;
        }
    }

    bool more = true;
    for (auto& t : terms) more = more && t.ReadEntryHeader(files);
    while (more) {
        std::uint64_t n = 0;
        for (const auto& t : terms) n = std::max<std::uint64_t>(n, t.document);
        bool together = true;
        for (const auto& t : terms) together = together && t.document == n;
        if (together) {
            const std::uint32_t h = MatchDocument(files, terms, phrases, countHits);
            if (h) {
                out.docs.push_back(static_cast<std::uint32_t>(n));
                if (countHits) out.hits.push_back(h);
            }
            ++n;
        }
        for (auto& t : terms) {
            if (!t.AdvanceTo(files, n)) {
                more = false;
                break;
            }
        }
    }
}

bool AcceleratorAnswers(const std::u16string& keyword) {
    KeywordPattern pattern;
    if (!BuildKeywordPattern(keyword, pattern)) return false;
    std::uint32_t terms = 0, first = 0, phrase = 0;
    for (const PatternChar& pc : pattern.chars) {
        if (pc.wildcard) continue;
        if (terms == 0) first = pc.position, phrase = pc.phrase;
        if (pc.phrase != phrase || pc.position != first + terms) return false;
        ++terms;
    }
    return terms > 0;
}

}  // namespace koten

namespace koten {

struct CKeywordSpanWalk::Walk {
    std::vector<DocCursor> terms;
    std::vector<PhraseSpan> phrases;
    SpanSink sink;
    bool started = false;
    bool ended = false;
};

CKeywordSpanWalk::CKeywordSpanWalk() = default;
CKeywordSpanWalk::~CKeywordSpanWalk() = default;

KeywordMatch::Status CKeywordSpanWalk::Start(const CIndexFiles& files, const CVariantTable& variants,
                                             const std::u16string& keyword, bool foldVariants) {
    m_pFiles = &files;
    m_pWalk = std::make_unique<Walk>();
    KeywordPattern pattern;
    if (!BuildKeywordPattern(keyword, pattern)) return KeywordMatch::kTooLong;
    std::vector<std::int32_t> slots;
    bool consecutive = true;
    if (!SetUpTerms(files, variants, pattern, foldVariants, m_pWalk->terms, m_pWalk->phrases, slots, consecutive) ||
        m_pWalk->terms.empty()) {
        m_pWalk->ended = true;
        return KeywordMatch::kNothing;
    }
    m_pWalk->sink.lengthMinus1 = pattern.length - 1;
    return KeywordMatch::kMatched;
}

bool CKeywordSpanWalk::HitsIn(std::uint32_t doc, std::vector<HitSpan>& spans) {
    spans.clear();
    Walk& w = *m_pWalk;
    if (w.ended) return false;
    if (!w.started) {
        w.started = true;
        for (auto& t : w.terms)
            if (!t.ReadEntryHeader(*m_pFiles)) {
                w.ended = true;
                return false;
            }
    }
    bool together = true;
    for (auto& t : w.terms) {
        // A term that cannot reach doc has ended: no later document holds
        // the keyword either.
        if (!t.AdvanceTo(*m_pFiles, doc)) {
            w.ended = true;
            return false;
        }
        together = together && t.document == doc;
    }
    if (!together) return false;
    if (w.terms.size() == 1) {
        // One term: every occurrence is a hit (the first position is read
        // whatever the length says, as the walk reads it).
        DocCursor& t = w.terms[0];
        std::uint64_t aligned = t.shift;
        std::uint32_t v = 0;
        if (!t.ReadPosition(*m_pFiles, v)) return false;
        for (;;) {
            aligned += v;
            w.sink.out = &spans;
            w.sink.Add(aligned, aligned);
            if (t.remaining == 0 || !t.ReadPosition(*m_pFiles, v)) break;
        }
        return true;
    }
    w.sink.out = &spans;
    const std::uint32_t hits = MatchDocument(*m_pFiles, w.terms, w.phrases, true, &w.sink);
    // The cursors stand inside doc's entries; the next call's AdvanceTo
    // passes over the rest of them.
    return hits > 0;
}

}  // namespace koten
