/*
 * Formats numbers with three decimals and joins name and value pairs into one line.
 */
#include "tools/stats_output.h"

#include <cstdio>

namespace koten::tool {

std::string Decimal(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

std::string ParameterLine(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string out = "# ";
    // The tab goes before every field but the first.
    for (std::size_t i = 0; i < fields.size(); ++i) out += (i ? "\t" : "") + fields[i].first + "=" + fields[i].second;
    return out + '\n';
}

}  // namespace koten::tool
