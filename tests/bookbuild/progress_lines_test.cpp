// The build's progress lines for another program: one step is one line of
// fixed fields, and the throttle lets through every stage change and the
// end of each stage however soon they come.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bookbuild/progress_lines.h"

namespace koten::build {
namespace {

struct Step {
    const char* stage;
    std::uint64_t done;
    std::uint64_t total;
    const char* what;
};

// Runs the steps through a CProgressLines writing to a scratch file and
// returns what it wrote.
std::string Written(const std::vector<Step>& steps, std::chrono::milliseconds interval) {
    std::FILE* f = std::tmpfile();
    EXPECT_NE(f, nullptr);
    if (!f) return {};
    {
        CProgressLines lines(f, interval);
        for (const Step& s : steps) lines.Update(s.stage, s.done, s.total, s.what);
    }
    std::rewind(f);
    std::string out;
    char buf[256];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    std::fclose(f);
    return out;
}

TEST(ProgressLines, OneStepIsOneLineOfFixedFields) {
    struct Case {
        Step step;
        const char* line;
    };
    const Case cases[] = {
        {{"read", 37, 77, "唐詩 卷一"}, "progress 37 77 read 唐詩 卷一"},
        {{"fetch", 0, 0, "npm"}, "progress 0 0 fetch npm"},
        {{"index", 0, 0, ""}, "progress 0 0 index"},
        // A name with a line break or a tab stays on its line.
        {{"read", 1, 2, "a\nprogress 9 9 read\tb\r"}, "progress 1 2 read a progress 9 9 read b "},
        {{"", 1, 2, "x"}, "progress 1 2 - x"},
        {{"read", 18446744073709551615ull, 18446744073709551615ull, "big"},
         "progress 18446744073709551615 18446744073709551615 read big"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CProgressLines::Line(c.step.stage, c.step.done, c.step.total, c.step.what), c.line);
        EXPECT_EQ(Written({c.step}, std::chrono::milliseconds(0)), std::string(c.line) + "\n");
    }
}

TEST(ProgressLines, ThrottleKeepsStageChangesAndEachStagesEnd) {
    // With an interval no test outlasts, only what must go out goes out.
    const std::vector<Step> steps = {
        {"fetch", 0, 0, "npm"},   {"fetch", 0, 0, "npm"},   {"read", 0, 100, ""},  {"read", 10, 100, "v1"},
        {"read", 50, 100, "v2"},  {"read", 100, 100, "v3"}, {"read", 100, 100, ""}, {"index", 0, 0, "indexes"},
        {"index", 0, 0, "again"},
    };
    EXPECT_EQ(Written(steps, std::chrono::hours(1)),
              "progress 0 0 fetch npm\n"
              "progress 0 100 read\n"
              "progress 100 100 read v3\n"
              "progress 0 0 index indexes\n");
    // Without a wait every step is a line.
    const std::string all = Written(steps, std::chrono::milliseconds(0));
    std::size_t lines = 0;
    for (char c : all) lines += c == '\n';
    EXPECT_EQ(lines, steps.size());
}

}  // namespace
}  // namespace koten::build
