/*
 * Reads JSON text into a tree and looks into it leniently. LoadJson passes a file's whole text to
 * ParseJson, which turns parser exceptions into error text. The accessors treat a value of the
 * wrong type as absent, so irregular records give empty results.
 */
#include "bookbuild/poetry_json.h"

#include "core/common/fail.h"
#include "core/common/read_file.h"

namespace koten::build {

bool LoadJson(const std::filesystem::path& path, json& out, std::string* error) {
    std::string text;
    if (!ReadWholeFile(path.string(), text)) return Fail(error, "cannot open " + path.string());
    return ParseJson(text, path.string(), out, error);
}

bool ParseJson(const std::string& text, const std::string& name, json& out, std::string* error) {
    // parse_error derives from json::exception, so it must be caught first for the byte position
    // to be reported.
    try {
        out = json::parse(text);
    } catch (const json::parse_error& e) {
        return Fail(error, name + ": malformed JSON at byte " + std::to_string(e.byte) + ": " + e.what());
    } catch (const json::exception& e) {
        // Well-formed but unrepresentable, e.g. a number such as 1e999 that overflows a double.
        return Fail(error, name + ": unreadable JSON: " + e.what());
    }
    return true;
}

std::string Str(const json& j, const char* key) {
    if (!j.is_object()) return std::string();
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::vector<std::string> Strings(const json& j, const char* key) {
    std::vector<std::string> out;
    if (!j.is_object()) return out;
    auto it = j.find(key);
    if (it == j.end()) return out;
    // A lone string is kept even if empty, but an array loses empty and non-string entries: ["a",
    // "", 3] gives just "a".
    if (it->is_string()) {
        out.push_back(it->get<std::string>());
    } else if (it->is_array()) {
        for (const auto& v : *it)
            if (v.is_string() && !v.get<std::string>().empty()) out.push_back(v.get<std::string>());
    }
    return out;
}

const json& Member(const json& j, const char* key) {
    // Static, so the reference returned for an absent key outlives the call.
    static const json null;
    if (!j.is_object()) return null;
    auto it = j.find(key);
    return it == j.end() ? null : *it;
}

// The pointers lead into j, which must outlive them; a lone object counts as a list of one.
std::vector<const json*> Items(const json& j) {
    std::vector<const json*> out;
    if (j.is_array()) {
        for (const auto& v : j)
            if (v.is_object()) out.push_back(&v);
    } else if (j.is_object()) {
        out.push_back(&j);
    }
    return out;
}

}  // namespace koten::build
