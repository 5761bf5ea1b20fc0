#include "core/chars/unihan_source.h"

#include <cstdio>
#include <map>
#include <string_view>

#include "core/chars/unihan_table.h"

namespace koten {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

bool ParseHex(std::string_view text, std::uint32_t& cp) {
    if (text.empty() || text.size() > 6) return false;
    std::uint32_t v = 0;
    for (char c : text) {
        int d = -1;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        if (d < 0) return false;
        v = v * 16 + static_cast<std::uint32_t>(d);
    }
    if (v > 0x10FFFF) return false;
    cp = v;
    return true;
}

std::string Hex(std::uint32_t cp) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04X", static_cast<unsigned>(cp));
    return buf;
}

// Calls f on every line of text (without its line end).
template <typename F>
void ForEachLine(const std::string& text, F f) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        f(line);
        start = end + 1;
    }
}

int FieldIndex(std::string_view name) {
    for (int i = 0; i < kUnihanFieldCount; ++i)
        if (name == UnihanFieldName(static_cast<UnihanField>(i))) return i;
    return -1;
}

bool IsVariantField(int i) { return i >= static_cast<int>(UnihanField::kTraditionalVariant); }

// "U+6588<kLau,kMatthews U+6585" -> "6588 6585"; false when a token is no
// code point.
bool VariantValue(std::string_view value, std::string& out) {
    out.clear();
    std::size_t i = 0;
    while (i < value.size()) {
        std::size_t end = value.find(' ', i);
        if (end == std::string_view::npos) end = value.size();
        std::string_view token = value.substr(i, end - i);
        i = end + 1;
        if (token.empty()) continue;
        const std::size_t lt = token.find('<');
        if (lt != std::string_view::npos) token = token.substr(0, lt);
        std::uint32_t cp = 0;
        if (token.size() < 3 || token.substr(0, 2) != "U+" || !ParseHex(token.substr(2), cp)) return false;
        if (!out.empty()) out += ' ';
        out += Hex(cp);
    }
    return !out.empty();
}

// "학:0E 핵:N" -> "학 핵".
std::string HangulValue(std::string_view value) {
    std::string out;
    std::size_t i = 0;
    while (i < value.size()) {
        std::size_t end = value.find(' ', i);
        if (end == std::string_view::npos) end = value.size();
        std::string_view token = value.substr(i, end - i);
        i = end + 1;
        const std::size_t colon = token.find(':');
        if (colon != std::string_view::npos) token = token.substr(0, colon);
        if (token.empty()) continue;
        if (!out.empty()) out += ' ';
        out += token;
    }
    return out;
}

}  // namespace

UnihanTableMade MakeUnihanTable(const UnihanSources& sources) {
    UnihanTableMade made;
    std::map<std::uint32_t, std::array<std::string, kUnihanFieldCount>> chars;
    const std::string_view versionMark = "# Unicode version:";
    ForEachLine(sources.unihan, [&](std::string_view line) {
        if (line.empty()) return;
        if (line[0] == '#') {
            if (made.version.empty() && line.substr(0, versionMark.size()) == versionMark) {
                made.version = std::string(Trim(line.substr(versionMark.size())));
                // A version with control characters would break its line.
                for (char c : made.version)
                    if (static_cast<unsigned char>(c) < 0x20) made.version.clear();
            }
            return;
        }
        const std::size_t t1 = line.find('\t');
        const std::size_t t2 = t1 == std::string_view::npos ? t1 : line.find('\t', t1 + 1);
        std::uint32_t cp = 0;
        if (t2 == std::string_view::npos || line.substr(0, 2) != "U+" || !ParseHex(line.substr(2, t1 - 2), cp)) {
            ++made.skipped;
            return;
        }
        const int field = FieldIndex(line.substr(t1 + 1, t2 - t1 - 1));
        if (field < 0) return;  // a field the card does not show
        const std::string_view value = Trim(line.substr(t2 + 1));
        std::string kept;
        if (IsVariantField(field)) {
            if (!VariantValue(value, kept)) {
                ++made.skipped;
                return;
            }
        } else if (field == static_cast<int>(UnihanField::kHangul)) {
            kept = HangulValue(value);
        } else {
            kept = std::string(value);
        }
        if (kept.find('\t') != std::string::npos) {
            ++made.skipped;
            return;
        }
        chars[cp][static_cast<std::size_t>(field)] = std::move(kept);
    });

    std::string& out = made.bytes;
    out = std::string(kUnihanTableMagic) + "\n";
    out += "unicode\t" + made.version + "\n";
    ForEachLine(sources.blocks, [&](std::string_view line) {
        const std::size_t hash = line.find('#');
        if (hash != std::string_view::npos) line = line.substr(0, hash);
        const std::size_t dots = line.find("..");
        const std::size_t semi = line.find(';');
        std::uint32_t first = 0, last = 0;
        if (line.empty()) return;
        if (dots == std::string_view::npos || semi == std::string_view::npos || semi < dots ||
            !ParseHex(Trim(line.substr(0, dots)), first) || !ParseHex(Trim(line.substr(dots + 2, semi - dots - 2)), last)) {
            ++made.skipped;
            return;
        }
        out += "block\t" + Hex(first) + '\t' + Hex(last) + '\t' + std::string(Trim(line.substr(semi + 1))) + '\n';
    });
    ForEachLine(sources.radicals, [&](std::string_view line) {
        const std::size_t hash = line.find('#');
        if (hash != std::string_view::npos) line = line.substr(0, hash);
        if (Trim(line).empty()) return;
        const std::size_t s1 = line.find(';');
        const std::size_t s2 = s1 == std::string_view::npos ? s1 : line.find(';', s1 + 1);
        std::uint32_t radical = 0, unified = 0;
        if (s2 == std::string_view::npos || !ParseHex(Trim(line.substr(s1 + 1, s2 - s1 - 1)), radical) ||
            !ParseHex(Trim(line.substr(s2 + 1)), unified)) {
            ++made.skipped;
            return;
        }
        out += "radical\t" + std::string(Trim(line.substr(0, s1))) + '\t' + Hex(radical) + '\t' + Hex(unified) + '\n';
    });
    for (const auto& [cp, fields] : chars) {
        out += Hex(cp);
        for (const std::string& f : fields) {
            out += '\t';
            out += f;
        }
        out += '\n';
    }
    made.characters = chars.size();
    return made;
}

}  // namespace koten
