/*
 * Writes parallels and their provenance as output lines, taking the column order from
 * ParallelFields and ParallelColumns, whose positions must agree with the indexes used here.
 */
#include "tools/parallel_output.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace koten::tool {

std::string ParallelLine(const ParallelRow& r, OutputFormat format) {
    const std::vector<std::string> fields = ParallelFields(r);
    if (format != OutputFormat::kJson) return Line(fields, format);
    const Parallel& p = r.parallel;
    nlohmann::json o;
    const auto& names = ParallelColumns();
    o[names[0]] = p.typed ? nlohmann::json(nullptr) : nlohmann::json(p.passageDoc);
    o[names[1]] = p.passageStart;
    o[names[2]] = p.passageEnd;
    o[names[3]] = p.doc;
    o[names[4]] = p.start;
    o[names[5]] = p.end;
    o[names[6]] = p.shared;
    // Parsed back from the formatted field, so that JSON carries the same rounded value as the
    // text and TSV rows.
    o[names[7]] = std::stod(fields[7]);
    // From column 8 on the fields are strings, except column 11, the page, which stays a number.
    for (std::size_t c = 8; c < names.size(); ++c) o[names[c]] = c == 11 ? nlohmann::json(r.page) : nlohmann::json(fields[c]);
    return JsonLine(o);
}

std::string ParallelProvenanceJson(const ParallelProvenance& p, bool withLimit) {
    nlohmann::json o = {{"passage", p.passage}, {"min", p.minShared}, {"variants", p.foldVariants}};
    if (withLimit) o["limit"] = p.limit;
    o["rows"] = p.rows;
    o["dataset"] = p.dataset;
    return JsonLine({{"provenance", o}});
}

}  // namespace koten::tool
