#include "core/search/hit_embedding.h"

#include <algorithm>

#include "core/common/utf.h"

namespace koten {

namespace {

constexpr std::size_t kNone = std::string::npos;

using Bits = std::vector<std::uint64_t>;

bool Test(const Bits& b, std::size_t x) { return ((b[x >> 6] >> (x & 63)) & 1u) != 0; }

void Set(Bits& b, std::size_t x) { b[x >> 6] |= std::uint64_t{1} << (x & 63); }

// Bits lo..hi, both included.
void SetRange(Bits& b, std::size_t lo, std::size_t hi) {
    const std::size_t wl = lo >> 6, wh = hi >> 6;
    const std::uint64_t ml = ~std::uint64_t{0} << (lo & 63);
    const std::uint64_t mh = ~std::uint64_t{0} >> (63 - (hi & 63));
    if (wl == wh) {
        b[wl] |= ml & mh;
        return;
    }
    b[wl] |= ml;
    for (std::size_t w = wl + 1; w < wh; ++w) b[w] = ~std::uint64_t{0};
    b[wh] |= mh;
}

void OrInto(Bits& to, const Bits& from) {
    for (std::size_t w = 0; w < to.size(); ++w) to[w] |= from[w];
}

// to[x] |= from[x + 3]: one wildcard, three bytes.
void OrShifted3(Bits& to, const Bits& from) {
    for (std::size_t w = 0; w < to.size(); ++w)
        to[w] |= (from[w] >> 3) | (w + 1 < from.size() ? from[w + 1] << 61 : 0);
}

bool AnyAt(const Bits& table, const std::vector<std::uint32_t>& at) {
    for (std::uint32_t e : at)
        if (Test(table, e)) return true;
    return false;
}

// Length and bytes of a form of at most four bytes, as one number.
std::uint64_t LiteralKey(const std::string& s, std::size_t at, std::size_t len) {
    std::uint64_t key = len;
    for (std::size_t i = 0; i < len; ++i) key = key << 8 | static_cast<unsigned char>(s[at + i]);
    return key;
}


}  // namespace

CHitEmbedding::CHitEmbedding(const std::vector<QueryPosition>& positions)
    : m_Positions(positions), m_Starts(65536 / 64, 0) {
    for (const QueryPosition& p : positions)
        for (std::size_t k = 0; k < p.m_Forms.size(); ++k)
            if (p.m_Kinds[k] == FormKind::kLiteral &&
                std::find(m_Literals.begin(), m_Literals.end(), p.m_Bytes[k]) == m_Literals.end())
                m_Literals.push_back(p.m_Bytes[k]);
    for (std::size_t id = 0; id < m_Literals.size(); ++id) {
        const std::string& lit = m_Literals[id];
        m_LiteralKeys.emplace_back(LiteralKey(lit, 0, lit.size()), static_cast<std::uint32_t>(id));
        const unsigned b0 = static_cast<unsigned char>(lit[0]);
        if (lit.size() > 1) Set(m_Starts, b0 << 8 | static_cast<unsigned char>(lit[1]));
        else
            for (unsigned b = 0; b < 256; ++b) Set(m_Starts, b0 << 8 | b);  // whatever follows a one-byte form
        if (std::find(m_LiteralLengths.begin(), m_LiteralLengths.end(), lit.size()) == m_LiteralLengths.end())
            m_LiteralLengths.push_back(lit.size());
    }
    std::sort(m_LiteralKeys.begin(), m_LiteralKeys.end());
    std::sort(m_LiteralLengths.begin(), m_LiteralLengths.end());
    m_Plain.resize(positions.size() + 1);
    m_Pending.resize(positions.size() + 1);
    for (std::size_t i = 1; i <= positions.size(); ++i) m_Pending[i].resize(positions[i - 1].m_Forms.size());
}

void CHitEmbedding::Reset(const std::vector<const std::string*>& runs) {
    // Padding after each run: 0xFF, a byte no literal holds (UTF-8 and the
    // marker's encoding of lone surrogates never use it), so every match lies
    // inside one run; wider than all the wildcards of the query together, so
    // a gap never reaches the next run.
    const std::size_t pad = 3 * (m_Positions.size() + 2) + 4;
    m_strFlat.clear();
    m_RunStarts.clear();
    m_Barriers.clear();
    for (const std::string* run : runs) {
        const auto start = static_cast<std::uint32_t>(m_strFlat.size());
        m_RunStarts.push_back(start);
        m_strFlat += *run;
        m_strFlat.append(pad, '\xFF');
        for (const char* tag : {"<p>", "<h4>"})
            for (std::size_t p = run->find(tag); p != std::string::npos; p = run->find(tag, p + 1))
                m_Barriers.push_back(start + static_cast<std::uint32_t>(p));
    }
    std::sort(m_Barriers.begin(), m_Barriers.end());
    m_mapOccurrences.clear();
    m_bLiteralsFound = false;
    for (Tables& t : m_Plain) t.m_bBuilt = false;
    for (std::vector<Tables>& pending : m_Pending)
        for (Tables& t : pending) t.m_bBuilt = false;
}

// Where the stretch a star may cross to reach x begins: after the last
// barrier before x in its run, or at the run's start.
std::uint32_t CHitEmbedding::StretchStart(std::uint32_t x) const {
    const std::uint32_t run = *(std::upper_bound(m_RunStarts.begin(), m_RunStarts.end(), x) - 1);
    const auto b = std::lower_bound(m_Barriers.begin(), m_Barriers.end(), x);
    return b != m_Barriers.begin() && *(b - 1) >= run ? *(b - 1) + 1 : run;
}

// One scan for all literal forms: searching each on its own costs a compare
// at nearly every CJK character, as they share their first bytes.
void CHitEmbedding::FindLiterals() {
    std::vector<std::vector<std::uint32_t>> at(m_Literals.size());
    const std::size_t n = m_strFlat.size();
    for (std::size_t x = 0; x < n; ++x) {
        const unsigned next = x + 1 < n ? static_cast<unsigned char>(m_strFlat[x + 1]) : 0;
        if (!Test(m_Starts, static_cast<unsigned char>(m_strFlat[x]) << 8 | next)) continue;
        for (std::size_t len : m_LiteralLengths) {
            if (x + len > n) break;
            const std::uint64_t key = LiteralKey(m_strFlat, x, len);
            auto it = std::lower_bound(m_LiteralKeys.begin(), m_LiteralKeys.end(), std::make_pair(key, std::uint32_t{0}));
            if (it != m_LiteralKeys.end() && it->first == key) at[it->second].push_back(static_cast<std::uint32_t>(x));
        }
    }
    for (std::size_t id = 0; id < m_Literals.size(); ++id) m_mapOccurrences[m_Literals[id]] = std::move(at[id]);
    m_bLiteralsFound = true;
}

const std::vector<std::uint32_t>& CHitEmbedding::Occurrences(const std::string& bytes) {
    if (!m_bLiteralsFound) FindLiterals();
    auto it = m_mapOccurrences.find(bytes);
    if (it != m_mapOccurrences.end()) return it->second;
    std::vector<std::uint32_t> at;
    for (std::size_t x = m_strFlat.find(bytes); x != std::string::npos; x = m_strFlat.find(bytes, x + 1))
        at.push_back(static_cast<std::uint32_t>(x));
    return m_mapOccurrences.emplace(bytes, std::move(at)).first->second;
}

bool CHitEmbedding::Place(State& state, const std::string& bytes) {
    const auto len = static_cast<std::uint32_t>(bytes.size());
    std::vector<std::uint32_t> ends;
    switch (state.m_nMode) {
        case kNoPiece:
            for (std::uint32_t x : Occurrences(bytes)) ends.push_back(x + len);
            break;
        case kInPiece:
        case kAfterGap: {
            const std::uint32_t gap = state.m_nMode == kAfterGap ? 3 * state.m_nGap : 0;
            for (std::uint32_t e : state.m_Ends)
                if (std::size_t{e} + gap <= m_strFlat.size() && m_strFlat.compare(std::size_t{e} + gap, len, bytes) == 0)
                    ends.push_back(e + gap + len);
            break;
        }
        case kAfterStar:
            // Some end e of the previous piece with e <= x and no barrier in [e, x).
            for (std::uint32_t x : Occurrences(bytes)) {
                auto it = std::upper_bound(state.m_Ends.begin(), state.m_Ends.end(), x);
                if (it != state.m_Ends.begin() && *(it - 1) >= StretchStart(x)) ends.push_back(x + len);
            }
            break;
    }
    state.m_Ends.swap(ends);
    state.m_nMode = kInPiece;
    state.m_nGap = 0;
    return !state.m_Ends.empty();
}

bool CHitEmbedding::Apply(State& state, std::size_t i, std::size_t k) {
    const QueryPosition& p = m_Positions[i];
    if (state.m_nPending != kNone) {
        // The marker bytes of a lone high surrogate depend on what follows:
        // with a lone low one it makes a pair, otherwise three bytes of its own.
        const char16_t high = m_Positions[i - 1].m_Forms[state.m_nPending][0];
        state.m_nPending = kNone;
        std::string bytes;
        if (p.m_Kinds[k] == FormKind::kLiteral && p.m_LoneLow[k]) {
            AppendUtf8(bytes, CombineSurrogates(high, p.m_Forms[k][0]));
            return Place(state, bytes);
        }
        AppendUtf8(bytes, high);
        if (!Place(state, bytes)) return false;
    }
    switch (p.m_Kinds[k]) {
        case FormKind::kLiteral:
            return Place(state, p.m_Bytes[k]);
        case FormKind::kWildcard:
            // Wildcards count only between two literals of one part.
            if (state.m_nMode == kInPiece) {
                state.m_nMode = kAfterGap;
                state.m_nGap = 1;
            } else if (state.m_nMode == kAfterGap) {
                ++state.m_nGap;
            }
            return true;
        case FormKind::kStar:
            if (state.m_nMode == kInPiece || state.m_nMode == kAfterGap) state.m_nMode = kAfterStar;
            return true;
        case FormKind::kLoneHigh:
            state.m_nPending = k;
            return true;
        case FormKind::kSeparator:
            break;
    }
    return false;
}

bool CHitEmbedding::MayComplete(const State& state, std::size_t i) {
    const Tables& t = Get(i, state.m_nPending);
    switch (state.m_nMode) {
        case kNoPiece:
            return t.m_bNoPiece;
        case kInPiece:
            return AnyAt(t.m_InPiece, state.m_Ends);
        case kAfterGap: {
            const std::size_t gap = 3 * std::size_t{state.m_nGap};
            for (std::uint32_t e : state.m_Ends)
                if ((e + gap < m_strFlat.size() && Test(t.m_GapPiece, e + gap)) || Test(t.m_GapOther, e)) return true;
            return false;
        }
        case kAfterStar:
            return AnyAt(t.m_AfterStar, state.m_Ends);
    }
    return false;
}

bool CHitEmbedding::EndsHere(std::size_t i) const {
    return i == m_Positions.size() || m_Positions[i].CanSeparate();
}

const CHitEmbedding::Tables& CHitEmbedding::Get(std::size_t i, std::size_t pending) {
    Tables& t = pending == kNone ? m_Plain[i] : m_Pending[i][pending];
    if (!t.m_bBuilt) {
        const std::size_t words = m_strFlat.size() / 64 + 1;
        for (Bits* b : {&t.m_InPiece, &t.m_AfterStar, &t.m_GapPiece, &t.m_GapOther}) b->assign(words, 0);
        t.m_bNoPiece = false;
        if (pending == kNone) BuildPlain(i, t);
        else BuildPending(i, pending, t);
        if (EndsHere(i)) {
            // The keyword may end here: any state with a piece is complete.
            for (Bits* b : {&t.m_InPiece, &t.m_AfterStar, &t.m_GapOther}) std::fill(b->begin(), b->end(), ~std::uint64_t{0});
        }
        t.m_bBuilt = true;
    }
    return t;
}

// Literal placements that lead on (lits: where a literal may start). The
// same literal continues a piece, fills a gap, or follows a star from any end
// in the stretch before it that holds no barrier.
void CHitEmbedding::FinishFromLiterals(std::vector<std::uint32_t>& lits, Tables& t) const {
    std::sort(lits.begin(), lits.end());
    std::size_t filled = 0;
    for (std::uint32_t x : lits) {
        Set(t.m_InPiece, x);
        Set(t.m_GapPiece, x);
        t.m_bNoPiece = true;
        const std::size_t from = std::max<std::size_t>(StretchStart(x), filled);
        if (from <= x) SetRange(t.m_AfterStar, from, x);
        filled = std::max<std::size_t>(filled, std::size_t{x} + 1);
    }
}

void CHitEmbedding::BuildPlain(std::size_t i, Tables& t) {
    if (i == m_Positions.size()) return;  // only the end: filled in by Get
    const QueryPosition& p = m_Positions[i];
    const bool noLow = i > 0 && m_Positions[i - 1].m_bHasLoneHigh;
    const Tables& next = Get(i + 1, kNone);
    std::vector<std::uint32_t> lits, litsNoLow;
    for (std::size_t k = 0; k < p.m_Forms.size(); ++k) {
        switch (p.m_Kinds[k]) {
            case FormKind::kSeparator:
                break;
            case FormKind::kLiteral: {
                const std::size_t len = p.m_Bytes[k].size();
                for (std::uint32_t x : Occurrences(p.m_Bytes[k]))
                    if (Test(next.m_InPiece, x + len)) {
                        lits.push_back(x);
                        if (noLow && !p.m_LoneLow[k]) litsNoLow.push_back(x);
                    }
                break;
            }
            case FormKind::kWildcard:
                OrShifted3(t.m_GapPiece, next.m_GapPiece);
                OrShifted3(t.m_InPiece, next.m_GapPiece);
                OrInto(t.m_InPiece, next.m_GapOther);
                OrInto(t.m_AfterStar, next.m_AfterStar);
                OrInto(t.m_GapOther, next.m_GapOther);
                t.m_bNoPiece |= next.m_bNoPiece;
                break;
            case FormKind::kStar:
                OrInto(t.m_InPiece, next.m_AfterStar);
                OrInto(t.m_AfterStar, next.m_AfterStar);
                OrInto(t.m_GapOther, next.m_AfterStar);
                t.m_bNoPiece |= next.m_bNoPiece;
                break;
            case FormKind::kLoneHigh: {
                const Tables& h = Get(i + 1, k);
                OrInto(t.m_InPiece, h.m_InPiece);
                OrInto(t.m_AfterStar, h.m_AfterStar);
                OrInto(t.m_GapPiece, h.m_GapPiece);
                OrInto(t.m_GapOther, h.m_GapOther);
                t.m_bNoPiece |= h.m_bNoPiece;
                break;
            }
        }
    }
    if (noLow) {
        // What a pending lone high surrogate continues with when the form
        // picked here does not pair with it (the end not included).
        t.m_PickNoLow = t.m_InPiece;
        for (std::uint32_t x : litsNoLow) Set(t.m_PickNoLow, x);
    }
    FinishFromLiterals(lits, t);
}

void CHitEmbedding::BuildPending(std::size_t i, std::size_t pending, Tables& t) {
    std::vector<std::uint32_t> lits;
    if (i < m_Positions.size()) {
        const char16_t high = m_Positions[i - 1].m_Forms[pending][0];
        const QueryPosition& p = m_Positions[i];
        const Tables& self = Get(i, kNone);
        std::string alone;
        AppendUtf8(alone, high);
        for (std::uint32_t x : Occurrences(alone))
            if (Test(self.m_PickNoLow, x + alone.size())) lits.push_back(x);
        const Tables& next = Get(i + 1, kNone);
        for (std::size_t k = 0; k < p.m_Forms.size(); ++k) {
            if (p.m_Kinds[k] != FormKind::kLiteral || !p.m_LoneLow[k]) continue;
            std::string pair;
            AppendUtf8(pair, CombineSurrogates(high, p.m_Forms[k][0]));
            for (std::uint32_t x : Occurrences(pair))
                if (Test(next.m_InPiece, x + pair.size())) lits.push_back(x);
        }
    }
    FinishFromLiterals(lits, t);
}

}  // namespace koten
