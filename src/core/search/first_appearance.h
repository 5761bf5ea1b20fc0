// The distinct keywords of all variant forms of a query joined by spaces, in
// order of first appearance, without listing the forms.
//
// A keyword of the joined forms is a run [a, b) of positions whose picks are
// no separators, with a separator (or the query's end) on either side. The
// first form holding it has its picks in [a, b), the first separator form at
// a - 1 and at b, and form 0 everywhere else. The walk goes through forms in
// order (first position slowest) but only through forms of that shape: while
// all picks so far are 0, a keyword may still start later; once a keyword
// is open its picks vary; after it ends, only 0 follows. A form is the first
// appearance of at most the keywords its walk carries, reported in order of
// position, so keywords come out in order of first appearance. A keyword met
// before under other picks comes out again; the visitor tells them apart.
#pragma once

#include <cstddef>
#include <vector>

#include "core/search/query_positions.h"

namespace koten {

class IKeywordVisitor {
public:
    virtual ~IKeywordVisitor() = default;
    // Asked right before entering forms in which only completions of the
    // keyword begun at position a (picks of [a, d) in form) appear for the
    // first time. False skips them all: nothing else comes between them, so
    // the page stays as it is now while they are skipped.
    virtual bool MayHit(std::size_t a, std::size_t d, const std::vector<std::size_t>& form) = 0;
    // Keyword [a, b) whose first appearance is form (picks of all positions).
    virtual void Keyword(std::size_t a, std::size_t b, const std::vector<std::size_t>& form) = 0;
};

void WalkFirstAppearances(const std::vector<QueryPosition>& positions, IKeywordVisitor& visitor);

}  // namespace koten
