// A necessary condition for a keyword to hit the runs a pass marks, decided
// for a keyword still being picked form by form: can some completion of it
// be laid onto ONE run so that
// - each literal piece matches the run's bytes,
// - a piece after wildcards starts exactly three bytes per wildcard after
//   the previous piece (wildcards before a part's first piece and after its
//   last one do not count, as in the marker),
// - a piece after "*" starts at or after the end of the previous piece with
//   no "<p>" or "<h4>" starting in between (the marker's star gives up there)?
// Every complete match the marker finds is such a layout, so a keyword with
// no layout marks nothing. (The converse fails: the marker takes the leftmost
// occurrence after a star and skips ahead after a failed attempt.)
//
// The state after a prefix holds the ends its last piece can have (forward);
// tables per query position say from which ends the rest can be completed
// (backward, built once per page, as bit sets over the runs' bytes). A test
// costs the number of ends; a table, the run length plus the occurrences.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/search/query_positions.h"

namespace koten {

class CHitEmbedding {
public:
    enum Mode {
        kNoPiece,   // no literal yet (only wildcards and stars, or nothing)
        kInPiece,   // right after a literal: the next literal continues it
        kAfterGap,  // wildcards after a literal
        kAfterStar  // "*" after a piece
    };

    struct State {
        Mode m_nMode = kNoPiece;
        std::uint32_t m_nGap = 0;                     // wildcards since the last literal
        std::size_t m_nPending = std::string::npos;   // lone high surrogate form of the previous position
        std::vector<std::uint32_t> m_Ends;            // possible ends of the last piece, ascending
    };

    explicit CHitEmbedding(const std::vector<QueryPosition>& positions);

    // Takes the texts of the runs a pass marks, in page order; forgets the
    // previous ones. Buffers are kept for the next page.
    void Reset(const std::vector<const std::string*>& runs);

    // Appends form k of position i (never a separator). False when no layout
    // of the keyword so far is left.
    bool Apply(State& state, std::size_t i, std::size_t k);

    // Whether some completion from position i, ending before a position that
    // can be a separator or at the end of the query, has a layout.
    bool MayComplete(const State& state, std::size_t i);

    // Whether the keyword, ending here, has a layout.
    static bool Complete(const State& state) { return state.m_nMode != kNoPiece; }

private:
    using Bits = std::vector<std::uint64_t>;

    // Which states at one position can still be completed.
    struct Tables {
        bool m_bBuilt = false;
        Bits m_InPiece;    // kInPiece, by end of the last piece
        Bits m_AfterStar;  // kAfterStar, by end of the last piece
        Bits m_GapPiece;   // kAfterGap, by offset where the next literal must start
        Bits m_GapOther;   // kAfterGap, by end of the last piece: the gap ends without a literal
        Bits m_PickNoLow;  // kInPiece, a form picked here that is no lone low surrogate
        bool m_bNoPiece = false;
    };

    const std::vector<std::uint32_t>& Occurrences(const std::string& bytes);
    void FindLiterals();
    std::uint32_t StretchStart(std::uint32_t x) const;
    bool Place(State& state, const std::string& bytes);
    const Tables& Get(std::size_t i, std::size_t pending);
    void BuildPlain(std::size_t i, Tables& t);
    void BuildPending(std::size_t i, std::size_t pending, Tables& t);
    void FinishFromLiterals(std::vector<std::uint32_t>& lits, Tables& t) const;
    bool EndsHere(std::size_t i) const;

    const std::vector<QueryPosition>& m_Positions;
    std::string m_strFlat;                   // the runs, each followed by padding
    std::vector<std::uint32_t> m_RunStarts;  // ascending
    std::vector<std::uint32_t> m_Barriers;   // starts of "<p>" and "<h4>", ascending
    std::map<std::string, std::vector<std::uint32_t>> m_mapOccurrences;
    // The query's literal forms (one character each, at most four bytes),
    // found in one scan of the runs: keyed by length and bytes, with a bit
    // per first two bytes to skip where no form starts.
    std::vector<std::string> m_Literals;
    std::vector<std::pair<std::uint64_t, std::uint32_t>> m_LiteralKeys;  // length and bytes packed, index; sorted
    std::vector<std::size_t> m_LiteralLengths;                           // distinct, ascending
    std::vector<std::uint64_t> m_Starts;                                 // 65536 bits: first two bytes (or one, padded)
    bool m_bLiteralsFound = false;
    std::vector<Tables> m_Plain;               // by position
    std::vector<std::vector<Tables>> m_Pending;  // by position, then lone high form of the previous one
};

}  // namespace koten
