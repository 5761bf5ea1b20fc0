// Association measures of a node (the hits of a search) and a collocate
// (an n-gram), from a window-based contingency table (Evert's counts for
// co-occurrence within a span):
//   O11 = f(pair): the collocate's occurrences inside the spans of the hits;
//   R1  = the n-grams counted inside all the spans (the span size, summed
//         over the hits as the boundaries actually cut them; this is the
//         span-size correction: the expected count scales with the real
//         window, not with f(node));
//   C1  = f(collocate): its occurrences in the whole range;
//   N   = the n-grams of that length counted in the range.
//   E11 = R1 * C1 / N.
// MI        = log2(O11 / E11)
// t-score   = (O11 - E11) / sqrt(O11)
// G²        = 2 * sum over the four cells O_ij * ln(O_ij / E_ij), with
//             O12 = R1 - O11, O21 = C1 - O11, O22 = N - R1 - C1 + O11 (each
//             at least 0), E_ij = row_i * col_j / N; an empty cell adds 0.
// logDice   = 14 + log2(2 * O11 / (f(node) + C1)), f(node) the hits.
// Every measure is 0 when a count it divides by is 0.
#pragma once

#include <cstdint>

namespace koten {

struct Contingency {
    double o11 = 0;  // f(pair)
    double r1 = 0;   // n-grams in the spans
    double c1 = 0;   // f(collocate) in the range
    double n = 0;    // n-grams in the range

    double Expected() const { return n > 0 ? r1 * c1 / n : 0; }
};

double MutualInformation(const Contingency& c);
double TScore(const Contingency& c);
double LogLikelihood(const Contingency& c);
double LogDice(double pair, double node, double collocate);

}  // namespace koten
