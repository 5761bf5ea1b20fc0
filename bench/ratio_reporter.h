// Console reporter that also keeps each benchmark's real time per
// iteration, so a program can print ratios against its alternative at the
// end.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace koten::bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs)
            if (r.run_type == Run::RT_Iteration) m_mapTimes[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    // Prints "what: a/b" when both ran.
    void PrintRatio(const std::string& a, const std::string& b, const char* what) const {
        const auto x = m_mapTimes.find(a), y = m_mapTimes.find(b);
        if (x != m_mapTimes.end() && y != m_mapTimes.end() && y->second > 0)
            std::printf("%s: %.3g\n", what, x->second / y->second);
    }

private:
    std::map<std::string, double> m_mapTimes;
};

}  // namespace koten::bench
