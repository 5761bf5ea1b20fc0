/*
 * Scores how strongly two words attract each other from their observed and expected counts;
 * undefined logarithms and divisions are guarded to give 0.
 */
#include "core/stats/association.h"

#include <algorithm>
#include <cmath>

namespace koten {

double MutualInformation(const Contingency& c) {
    const double e = c.Expected();
    return c.o11 > 0 && e > 0 ? std::log2(c.o11 / e) : 0;
}

double TScore(const Contingency& c) { return c.o11 > 0 ? (c.o11 - c.Expected()) / std::sqrt(c.o11) : 0; }

double LogLikelihood(const Contingency& c) {
    if (c.n <= 0) return 0;
    const double o[4] = {c.o11, std::max(0.0, c.r1 - c.o11), std::max(0.0, c.c1 - c.o11),
                         std::max(0.0, c.n - c.r1 - c.c1 + c.o11)};
    // Margins are summed again from the clamped cells, so the expected counts agree with them.
    const double rows[2] = {o[0] + o[1], o[2] + o[3]};
    const double cols[2] = {o[0] + o[2], o[1] + o[3]};
    const double n = o[0] + o[1] + o[2] + o[3];
    double sum = 0;
    for (int i = 0; i < 4; ++i) {
        const double e = rows[i / 2] * cols[i % 2] / n;
        if (o[i] > 0 && e > 0) sum += o[i] * std::log(o[i] / e);
    }
    return 2 * sum;
}

double LogDice(double pair, double node, double collocate) {
    // Peaks at 14 when pair, node and collocate are equal; 10, 40 and 40 give 14 + log2(20 / 80) =
    // 12.
    return pair > 0 && node + collocate > 0 ? 14 + std::log2(2 * pair / (node + collocate)) : 0;
}

}  // namespace koten
