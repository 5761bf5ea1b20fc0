// CGlyphTable: how the chinese-poetry package writes characters its texts
// could not encode, and the characters themselves. Its poems describe such a
// character by its parts in braces ("疲{艹/尔}竟何人"); the package's
// quantangshi/表面结构字.json maps each description to the character where
// one exists ({"{艹/尔}": [{"font": "𦬼", …}], "{上/貝}": []}). It is a
// table, not a text: the importer puts the characters in place of their
// descriptions and leaves the descriptions it cannot resolve as they are.
#pragma once

#include <string>
#include <unordered_map>

#include <nlohmann/json_fwd.hpp>

namespace koten::build {

class CGlyphTable {
public:
    // Takes the descriptions that have a character; false when j is not an
    // object of that shape.
    bool Load(const nlohmann::json& j);
    // Replaces every known description in text (raw JSON text or plain text
    // alike: only the exact "{…}" keys are touched).
    void Apply(std::string& text) const;
    std::size_t Size() const { return m_Glyphs.size(); }

private:
    std::unordered_map<std::string, std::string> m_Glyphs;
    std::size_t m_nLongest = 0;  // bytes of the longest description
};

}  // namespace koten::build
