/*
 * Keeps the steps of a narrowed search, each with its pages sorted and distinct. Start and Narrow
 * sort before storing, which the subset test relies on.
 */
#include "core/search/narrowing_trail.h"

#include <algorithm>

namespace koten {

void CNarrowingTrail::Start(NarrowingStep step) {
    step.pages = SortedPages(std::move(step.pages));
    m_arrSteps.clear();
    m_arrSteps.push_back(std::move(step));
}

bool CNarrowingTrail::Narrow(NarrowingStep step) {
    if (m_arrSteps.empty()) return false;
    step.pages = SortedPages(std::move(step.pages));
    const std::vector<std::uint32_t>& before = m_arrSteps.back().pages;
    // std::includes needs both ranges ascending. After pages 2, 5, 9 a step with 5, 9 is accepted;
    // one with 5, 7 is refused.
    if (!std::includes(before.begin(), before.end(), step.pages.begin(), step.pages.end())) return false;
    m_arrSteps.push_back(std::move(step));
    return true;
}

bool CNarrowingTrail::StepBack() {
    if (m_arrSteps.size() < 2) return false;
    m_arrSteps.pop_back();
    return true;
}

std::vector<std::uint32_t> SortedPages(std::vector<std::uint32_t> docs) {
    std::sort(docs.begin(), docs.end());
    docs.erase(std::unique(docs.begin(), docs.end()), docs.end());
    return docs;
}

}  // namespace koten
