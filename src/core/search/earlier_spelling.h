// Whether a keyword of the joined variant forms was met before: some keyword
// that comes earlier in order of first appearance has the same marker bytes.
// The walk skips keywords that cannot hit, so they never reach a set of met
// keywords; this looks at every earlier keyword instead, without listing
// them: for each run of positions that can form a keyword, a table over
// (position, length spelled) with whether the picks so far already make an
// earlier form. Cost: positions x keyword length x forms per run of positions.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "core/search/query_positions.h"

namespace koten {

class CEarlierSpelling {
public:
    explicit CEarlierSpelling(const std::vector<QueryPosition>& positions);

    // Keyword [a, b) whose first appearance is form.
    bool SpelledBefore(const std::vector<std::size_t>& form, std::size_t a, std::size_t b) const;

private:
    const std::vector<QueryPosition>& m_Positions;
    std::vector<std::pair<std::size_t, std::size_t>> m_Spans;  // every [a, b) that can be a keyword
};

}  // namespace koten
