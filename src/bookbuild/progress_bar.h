// A one-line progress bar on stderr, redrawn in place, only when stderr is
// a terminal (logs and pipes get nothing). Redraws at most ten times a
// second.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace koten::build {

class CProgressBar {
public:
    explicit CProgressBar(std::uint64_t total);
    ~CProgressBar() { Done(); }

    void Update(std::uint64_t done, const std::string& what);
    void Done();  // clears the line

private:
    std::uint64_t m_nTotal;
    bool m_bTerminal;
    bool m_bShown = false;
    std::chrono::steady_clock::time_point m_Last{};
};

}  // namespace koten::build
