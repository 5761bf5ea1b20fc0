/*
 * Turns results into text, TSV or JSON Lines. A command maps its --format name to the enum, then
 * builds one string from Header and the rows, made by Line for text and TSV and by JsonLine for
 * JSON. WriteOut sends that string to stdout at the end and supplies the exit status.
 */
#include "tools/output_format.h"

#include <nlohmann/json.hpp>

#include <iostream>

namespace koten::tool {

OutputFormat OutputFormatOf(const std::string& name) {
    if (name == "tsv") return OutputFormat::kTsv;
    if (name == "json") return OutputFormat::kJson;
    // Also the answer for an unknown name; the IsMember check below refuses those while parsing.
    return OutputFormat::kText;
}

void AddFormatOption(CLI::App* sub, std::string& format) {
    sub->add_option("--format", format,
                    "text (to read), tsv (tab-separated with a '#' provenance line) or json (JSON Lines, "
                    "a provenance object first)")
        ->check(CLI::IsMember({"text", "tsv", "json"}))
        ->capture_default_str();
}

std::string Header(const SearchProvenance& p, OutputFormat format) {
    switch (format) {
    case OutputFormat::kTsv: return ProvenanceLine(p, TableFormat::kTsv);
    case OutputFormat::kJson: {
        nlohmann::json j{{"provenance",
                               {{"query", p.query},
                                {"method", p.useOr ? "or" : "and"},
                                {"variants", p.foldVariants},
                                {"target", p.target},
                                {"range", p.range},
                                {"rows", p.rows},
                                {"hits", p.hits},
                                {"dataset", p.dataset}}}};
        if (p.advanced) j["provenance"]["syntax"] = "advanced";
        if (!p.within.empty()) j["provenance"]["within"] = p.within;
        return JsonLine(j);
    }
    default: return std::string();
    }
}

std::string Line(const std::vector<std::string>& fields, OutputFormat format, bool isHeader) {
    if (isHeader && format != OutputFormat::kTsv) return std::string();
    // Text rows are laid out as TSV rows too; the formats differ only in the lines around them.
    return TableLine(fields, TableFormat::kTsv);
}

std::string JsonLine(const nlohmann::json& object) {
    // The indent of -1 keeps the object on one line, as JSON Lines needs.
    return object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';
}

int WriteOut(const std::string& text) {
    std::cout << text << std::flush;
    return std::cout ? 0 : 1;
}

}  // namespace koten::tool
