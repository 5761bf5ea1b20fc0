/*
 * Writes search results, and how they were found, as lines of TSV or CSV. TableLine does the
 * escaping and ends the line; ProvenanceLine builds name=value fields and passes them through it,
 * so both kinds of line follow the same rules. DatasetLine flattens a header text beforehand.
 */
#include "core/contents/result_table.h"

namespace koten {

std::string DatasetLine(const char* text, std::size_t size) {
    std::string out;
    std::size_t n = 0;
    while (n < size && text[n] != '\0') ++n;
    bool pendingBreak = false;
    for (std::size_t i = 0; i < n; ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            // The separator waits for the next kept character, so leading and trailing breaks
            // vanish and a run counts once: "A\r\n\r\nB\n" gives "A / B".
            pendingBreak = !out.empty();
            continue;
        }
        if (pendingBreak) out += " / ";
        pendingBreak = false;
        // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed and
        // turn into spaces.
        out += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
    }
    return out;
}

std::string ProvenanceLine(const SearchProvenance& p, TableFormat format) {
    std::vector<std::string> fields = {
        "query=" + p.query,
        std::string("method=") + (p.useOr ? "or" : "and"),
        std::string("variants=") + (p.foldVariants ? "folded" : "as typed"),
        "target=" + p.target,
        "range=" + p.range,
        "rows=" + std::to_string(p.rows),
        "hits=" + std::to_string(p.hits),
        "data set=" + p.dataset,
    };
    if (p.advanced) fields.insert(fields.begin() + 1, "syntax=advanced");
    // Inserted after syntax but at the same place, so the order becomes query, within, syntax,
    // method.
    if (!p.within.empty()) fields.insert(fields.begin() + 1, "within=" + p.within);
    std::string line = TableLine(fields, format);
    return "# " + line;
}

std::string TableLine(const std::vector<std::string>& fields, TableFormat format) {
    std::string out;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::string& f = fields[i];
        if (format == TableFormat::kTsv) {
            if (i) out += '\t';
            for (char c : f) out += (c == '\t' || c == '\n' || c == '\r') ? ' ' : c;
        } else {
            if (i) out += ',';
            if (f.find_first_of(",\"\r\n") == std::string::npos) {
                out += f;
            } else {
                out += '"';
                for (char c : f) {
                    if (c == '"') out += '"';
                    out += c;
                }
                out += '"';
            }
        }
    }
    out += format == TableFormat::kTsv ? "\n" : "\r\n";
    return out;
}

}  // namespace koten
