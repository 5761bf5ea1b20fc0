// What `collocates` and `ngrams` share: numbers printed the same way in
// every format, the "# name=value" parameter line, and a progress bar for
// reading a range's pages.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bookbuild/progress_bar.h"
#include "core/stats/ngram_table.h"

namespace koten::tool {

// Three decimals, "-" never: a measure is always a number.
std::string Decimal(double value);

// "# a=1\tb=2\n".
std::string ParameterLine(const std::vector<std::pair<std::string, std::string>>& fields);

// Reports to a progress bar on stderr (drawn only on a terminal).
class CRangeProgress {
public:
    explicit CRangeProgress(std::uint64_t pages) : m_Bar(pages) {}
    // Never stops the work. Called after every page; the text is made only
    // every 256 pages, as the bar is redrawn ten times a second at most.
    StatsProgress Callback() {
        return [this](std::uint64_t done, std::uint64_t total) {
            if (done % 256 == 0 || done == total)
                m_Bar.Update(done, std::to_string(done) + "/" + std::to_string(total) + " pages");
            return true;
        };
    }
    void Done() { m_Bar.Done(); }

private:
    build::CProgressBar m_Bar;
};

}  // namespace koten::tool
