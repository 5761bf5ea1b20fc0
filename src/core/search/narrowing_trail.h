// The steps of a search narrowed within its own results: the first search,
// then each query run only over the pages the step before it found. The
// trail can be stepped back to any earlier step. It holds what makes each
// step (its query and syntax) and the pages it found; the caller runs the
// searches (CIndex::SearchWithin, SearchAdvanced with within).
//
// Invariants: the pages of each step are ascending and lie among the pages
// of the step before; Within() is the current step's pages (null when the
// trail is empty), the set the next narrowing runs over.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace koten {

struct NarrowingStep {
    std::u16string query;
    bool advanced = false;
    std::vector<std::uint32_t> pages;  // documents found, ascending
};

class CNarrowingTrail {
public:
    void Clear() { m_arrSteps.clear(); }
    // A new search: the trail holds it alone.
    void Start(NarrowingStep step);
    // A search within the current step's pages; false (trail unchanged)
    // when the trail is empty or the step's pages are not among them.
    bool Narrow(NarrowingStep step);
    // Drops the current step; false when there is none before it.
    bool StepBack();

    bool Empty() const { return m_arrSteps.empty(); }
    std::size_t Depth() const { return m_arrSteps.size(); }
    bool CanStepBack() const { return m_arrSteps.size() > 1; }
    const std::vector<NarrowingStep>& Steps() const { return m_arrSteps; }
    const NarrowingStep* Current() const { return m_arrSteps.empty() ? nullptr : &m_arrSteps.back(); }
    // The pages the current step found: the set of the next narrowing.
    const std::vector<std::uint32_t>* Within() const { return m_arrSteps.empty() ? nullptr : &m_arrSteps.back().pages; }
    // The pages a step searched over: the step before it found them (null
    // for the first step).
    const std::vector<std::uint32_t>* WithinOf(std::size_t step) const {
        return step == 0 || step >= m_arrSteps.size() ? nullptr : &m_arrSteps[step - 1].pages;
    }

private:
    std::vector<NarrowingStep> m_arrSteps;
};

// The ascending, distinct pages of a result (any order, repeats allowed).
std::vector<std::uint32_t> SortedPages(std::vector<std::uint32_t> docs);

}  // namespace koten
