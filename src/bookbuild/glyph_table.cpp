/*
 * Load collects the brace descriptions that have a character, and Apply replaces them in a text in
 * one pass from left to right. The longest key seen by Load bounds the lookups in Apply, so the
 * two must stay in step.
 */
#include "bookbuild/glyph_table.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace koten::build {

bool CGlyphTable::Load(const nlohmann::json& j) {
    if (!j.is_object()) return false;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        if (key.size() < 3 || key.front() != '{' || key.back() != '}' || !it.value().is_array()) continue;
        for (const auto& f : it.value()) {
            if (!f.is_object()) continue;
            const auto font = f.find("font");
            if (font == f.end() || !font->is_string() || font->get<std::string>().empty()) continue;
            // The first entry with a non-empty font wins; a key with none is left out, so Apply
            // keeps its description.
            m_Glyphs.emplace(key, font->get<std::string>());
            m_nLongest = std::max(m_nLongest, key.size());
            break;
        }
    }
    return true;
}

void CGlyphTable::Apply(std::string& text) const {
    if (m_Glyphs.empty() || text.find('{') == std::string::npos) return;
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t open = text.find('{', i);
        if (open == std::string::npos) break;
        out.append(text, i, open - i);
        const std::size_t close = text.find('}', open + 1);
        // The length limit spares a lookup for the long brace pairs of raw JSON.
        if (close != std::string::npos && close + 1 - open <= m_nLongest) {
            const auto it = m_Glyphs.find(text.substr(open, close + 1 - open));
            if (it != m_Glyphs.end()) {
                out += it->second;
                i = close + 1;
                continue;
            }
        }
        // Only the brace is copied, so a key further in is still found: "{a{x/y}" fails at 0, then
        // matches "{x/y}" at 2.
        out += '{';
        i = open + 1;
    }
    out.append(text, i, std::string::npos);
    text.swap(out);
}

}  // namespace koten::build
