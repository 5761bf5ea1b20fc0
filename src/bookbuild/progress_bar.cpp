/*
 * Draws by rewriting a single terminal line: Update goes back to column one, clears it and prints
 * bar, percent and text without a newline, so Done (also run by the destructor) has to erase it.
 */
#include "bookbuild/progress_bar.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace koten::build {

CProgressBar::CProgressBar(std::uint64_t total) : m_nTotal(total), m_bTerminal(::isatty(STDERR_FILENO) == 1) {}

void CProgressBar::Update(std::uint64_t done, const std::string& what) {
    if (!m_bTerminal) return;
    const auto now = std::chrono::steady_clock::now();
    // A skipped call leaves m_Last alone; the first call after construction or Done draws at once.
    if (m_bShown && now - m_Last < std::chrono::milliseconds(100)) return;
    m_Last = now;
    m_bShown = true;
    // A total of 0 counts as finished, which avoids dividing by zero.
    const double f = m_nTotal ? static_cast<double>(done) / static_cast<double>(m_nTotal) : 1.0;
    const int width = 30;
    // Rounded to the nearest cell: 1 of 4 gives 0.25 * 30 + 0.5 = 8 cells.
    const int filled = static_cast<int>(f * width + 0.5);
    std::string bar(static_cast<std::size_t>(std::min(filled, width)), '#');
    bar.resize(width, '.');
    // Only the tail of a long path fits the line; it starts on a character.
    std::string tail = what;
    if (what.size() > 40) {
        std::size_t from = what.size() - 37;
        while (from < what.size() && (static_cast<unsigned char>(what[from]) & 0xC0) == 0x80) ++from;
        tail = "..." + what.substr(from);
    }
    std::fprintf(stderr, "\r\x1b[K[%s] %3d%% %s", bar.c_str(), static_cast<int>(f * 100), tail.c_str());
    std::fflush(stderr);
}

void CProgressBar::Done() {
    if (m_bTerminal && m_bShown) {
        std::fprintf(stderr, "\r\x1b[K");
        std::fflush(stderr);
    }
    m_bShown = false;
}

}  // namespace koten::build
