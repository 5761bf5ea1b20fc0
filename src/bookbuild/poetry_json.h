// Reading the JSON files of the chinese-poetry package: a whole file parsed
// at once, and lenient accessors that give an empty value for a missing
// key or a value of another type (the package's files differ in shape).
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace koten::build {

using nlohmann::json;

// Reads and parses one JSON file; errors name the file and the byte.
bool LoadJson(const std::filesystem::path& path, json& out, std::string* error);
// Parses text read from the file name (for messages).
bool ParseJson(const std::string& text, const std::string& name, json& out, std::string* error);
// The string at key, or "".
std::string Str(const json& j, const char* key);
// The strings at key: an array of strings (other members and empty strings
// skipped) or a single string.
std::vector<std::string> Strings(const json& j, const char* key);
// The value at key, or null.
const json& Member(const json& j, const char* key);
// The objects of an array, or the value itself when it is an object.
std::vector<const json*> Items(const json& j);

}  // namespace koten::build
