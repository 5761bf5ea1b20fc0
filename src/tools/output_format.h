// Output formats of search and kwic: text (for reading; the statistics
// line at the end), tsv (a "# " provenance line, a header line, then rows)
// and json (JSON Lines: a provenance object, then one object per row).
#pragma once

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "core/contents/result_table.h"

namespace koten::tool {

enum class OutputFormat { kText, kTsv, kJson };

OutputFormat OutputFormatOf(const std::string& name);
void AddFormatOption(CLI::App* sub, std::string& format);

// The provenance in the format: nothing for text, a "# " line for tsv, a
// {"provenance": {...}} object for json.
std::string Header(const SearchProvenance& p, OutputFormat format);
// Fields tab-separated (text and tsv). A header line of column names is
// written only for tsv (isHeader).
std::string Line(const std::vector<std::string>& fields, OutputFormat format, bool isHeader = false);

// One JSON Lines line; bytes that are not UTF-8 become U+FFFD instead of
// failing.
std::string JsonLine(const nlohmann::json& object);

// Writes to stdout; 0, or 1 when stdout fails.
int WriteOut(const std::string& text);

}  // namespace koten::tool
