// CProgressLines: the build's progress for another program to read (the
// window's progress dialog): one line per step on a stream,
//
//   progress DONE TOTAL STAGE WHAT
//
// DONE and TOTAL are decimal counts of the stage's own unit (TOTAL 0: not
// known, as while fetching), STAGE one word (fetch, read, index) and WHAT
// the rest of the line, free text with control characters made spaces so
// that one step is always one line. A line goes out when the stage
// changes, when DONE first reaches TOTAL, and otherwise at most once per
// interval, so a reader gets a few lines a second at most.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

namespace koten::build {

class CProgressLines {
public:
    explicit CProgressLines(std::FILE* out,
                            std::chrono::milliseconds interval = std::chrono::milliseconds(250));

    void Update(const std::string& stage, std::uint64_t done, std::uint64_t total, const std::string& what);

    // The line for one step, without the newline.
    static std::string Line(const std::string& stage, std::uint64_t done, std::uint64_t total,
                            const std::string& what);

private:
    std::FILE* m_pOut;
    std::chrono::milliseconds m_Interval;
    bool m_bAny = false;
    std::string m_strStage;
    std::uint64_t m_nDone = 0;
    std::chrono::steady_clock::time_point m_Last{};
};

}  // namespace koten::build
