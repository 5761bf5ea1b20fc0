// Search results as a table for other programs: how the search was made
// (provenance, so a table in a paper can be reproduced) and one line per
// row, as TSV or CSV. koten-tool and the window's export write the same
// lines.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace koten {

struct SearchProvenance {
    std::string query;    // UTF-8, as typed
    bool advanced = false;  // the advanced syntax (advanced_query.h); named only when set
    std::string within;   // earlier queries the search ran within, in order, joined by " > "; named only when set
    bool useOr = false;
    bool foldVariants = true;
    std::string target;   // "whole", "main" or "notes"
    std::string range;    // "whole book" or "<record>: <path>"
    std::size_t rows = 0;
    std::int64_t hits = 0;
    std::string dataset;  // the data set's header text, lines joined by " / "
};

enum class TableFormat { kTsv, kCsv };

// The data set's header text (NUL-padded, lines) as one line.
std::string DatasetLine(const char* text, std::size_t size);

// "# " and the provenance as name=value fields, tab-separated (TSV) or
// comma-separated and quoted (CSV); ends with a line break.
std::string ProvenanceLine(const SearchProvenance& p, TableFormat format);

// One table line: TSV turns tabs and line breaks inside a field into
// spaces; CSV quotes every field that needs it (RFC 4180). Ends with "\n"
// (TSV) or "\r\n" (CSV).
std::string TableLine(const std::vector<std::string>& fields, TableFormat format);

}  // namespace koten
