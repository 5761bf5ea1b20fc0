// The association measures against values worked out by hand from the
// contingency counts (association.h gives the formulas).
#include <gtest/gtest.h>

#include <cmath>

#include "core/stats/association.h"

namespace koten {
namespace {

struct MeasureCase {
    const char* what;
    Contingency counts;  // O11, R1, C1, N
    double node;         // f(node), for logDice
    double mi, t, g2, logDice;
};

const MeasureCase kCases[] = {
    // E11 = 10 * 5 / 100 = 0.5; MI = log2 6; t = 2.5 / sqrt 3;
    // cells 3 7 2 88 against 0.5 9.5 4.5 85.5; logDice = 14 + log2(6 / 9).
    {"attracted", {3, 10, 5, 100}, 4, 2.584962501, 1.443375673, 8.303890039, 13.415037499},
    // E11 = 1; cells 2 1 0 3 against 1 2 1 2: G2 = 2(2 ln 2 - ln 2 + 3 ln 1.5).
    {"a six-character text", {2, 3, 2, 6}, 2, 1.0, 0.707106781, 3.819085010, 14.0},
    {"every occurrence in the spans", {10, 40, 10, 1000}, 12, 4.643856190, 3.035786554, 67.016257140, 13.862496476},
    // E11 = 20: seen far less than expected; G2 is large all the same.
    {"repelled", {1, 50, 400, 1000}, 30, -4.321928095, -19.0, 43.664622325, 6.251807150},
};

TEST(Association, MeasuresAgainstHandComputedValues) {
    for (const MeasureCase& c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(MutualInformation(c.counts), c.mi, 1e-8);
        EXPECT_NEAR(TScore(c.counts), c.t, 1e-8);
        EXPECT_NEAR(LogLikelihood(c.counts), c.g2, 1e-8);
        EXPECT_NEAR(LogDice(c.counts.o11, c.node, c.counts.c1), c.logDice, 1e-8);
    }
}

TEST(Association, EmptyCountsGiveZeroNotInfinity) {
    const Contingency none{0, 0, 0, 0};
    for (const double v : {MutualInformation(none), TScore(none), LogLikelihood(none), LogDice(0, 0, 0)}) {
        EXPECT_TRUE(std::isfinite(v));
        EXPECT_EQ(v, 0.0);
    }
    // Spans larger than the range (hits close together): the cells are
    // clamped at zero, the measure stays a number.
    EXPECT_TRUE(std::isfinite(LogLikelihood({3, 20, 4, 10})));
}

}  // namespace
}  // namespace koten
