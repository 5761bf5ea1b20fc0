// One parallel (core/contents/parallel_rows.h) as a line of output, shared
// by koten-tool parallels and reuse.
#pragma once

#include <string>

#include "core/contents/parallel_rows.h"
#include "tools/output_format.h"

namespace koten::tool {

// A text or TSV line of ParallelFields, or a JSON object under
// ParallelColumns (numbers as numbers, null for typed text's document).
std::string ParallelLine(const ParallelRow& row, OutputFormat format);

// The JSON line {"provenance": {...}} of a table of parallels; without
// withLimit the limit is left out (a table that is never cut).
std::string ParallelProvenanceJson(const ParallelProvenance& p, bool withLimit);

}  // namespace koten::tool
