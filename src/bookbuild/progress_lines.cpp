/*
 * Writes progress as text lines and flushes each one, so that a reader on a pipe sees it at once;
 * Update decides whether a step is due and Line formats it.
 */
#include "bookbuild/progress_lines.h"

namespace koten::build {

CProgressLines::CProgressLines(std::FILE* out, std::chrono::milliseconds interval)
    : m_pOut(out), m_Interval(interval) {}

std::string CProgressLines::Line(const std::string& stage, std::uint64_t done, std::uint64_t total,
                                 const std::string& what) {
    std::string line = "progress " + std::to_string(done) + " " + std::to_string(total) + " " +
                       (stage.empty() ? std::string("-") : stage);
    if (!what.empty()) line += " ";
    // The cast keeps UTF-8 bytes from 0x80 up intact; as signed chars they would be negative and
    // turn into spaces.
    for (char c : what) line += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? ' ' : c;
    return line;
}

void CProgressLines::Update(const std::string& stage, std::uint64_t done, std::uint64_t total,
                            const std::string& what) {
    const auto now = std::chrono::steady_clock::now();
    const bool newStage = !m_bAny || stage != m_strStage;
    // m_nDone is the last count written, not the last one passed in: after 60 of 100, a step to
    // 100 goes out at once, and a repeated 100 waits for the interval.
    const bool reached = total != 0 && done >= total && m_nDone < total;
    if (!newStage && !reached && now - m_Last < m_Interval) return;
    m_bAny = true;
    m_strStage = stage;
    m_nDone = done;
    m_Last = now;
    const std::string line = Line(stage, done, total, what) + "\n";
    std::fwrite(line.data(), 1, line.size(), m_pOut);
    std::fflush(m_pOut);
}

}  // namespace koten::build
