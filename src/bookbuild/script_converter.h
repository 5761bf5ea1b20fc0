// CScriptConverter: the source files written in simplified characters,
// found and converted to traditional ones before they are parsed.
//
// A file is simplified when, in its first 64 KiB, characters that exist
// only in simplified writing (风, 说, 时, 关 …) outnumber twice over their
// traditional forms (風, 說, 時, 關 …), and there are at least two of them:
// a check of the text, not of the file's name, so that a collection the
// source holds partly in each script is converted file by file. The verdict
// is kept by path, so a file is judged once and the same way wherever it is
// read.
//
// Conversion is OpenCC's phrase-aware simplified-to-traditional one
// (config s2t.json), so that 云 stays 云 where it means "say" (子曰云云) and
// becomes 雲 where it means "cloud" (白云 → 白雲). It runs the `opencc`
// command rather than linking the library: the command comes with the
// Debian package opencc that the build of the default book already needs
// (for opencc_dict), where the library would add a development package to
// every build of the program for the sake of one tool.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace koten::build {

// A conversion done in-process instead of by the opencc command: for a
// caller that must not start a process per text (a fuzz target, whose
// subject is the importer and not OpenCC): sets converted from text; false
// with the reason on failure.
using ConversionFn = std::function<bool(const std::string& text, std::string& converted, std::string* error)>;

// The check above on a text.
bool LooksSimplified(const std::string& utf8);

class CScriptConverter {
public:
    // command: the opencc executable (found on PATH when it has no "/").
    explicit CScriptConverter(std::string command = "opencc") : m_strCommand(std::move(command)) {}

    // Whether the file at path is simplified; false when it cannot be read
    // (the reader then reports that).
    bool IsSimplified(const std::string& path);
    // Converts text (the file at path's) when the file is simplified;
    // records the path. False with the reason when OpenCC fails.
    bool ConvertIfSimplified(const std::string& path, std::string& text, std::string* error);
    // Converts UTF-8 text from simplified to traditional characters.
    bool ToTraditional(std::string& text, std::string* error) const;
    // Replaces the opencc command (empty: the command again).
    void SetConversion(ConversionFn fn) { m_Conversion = std::move(fn); }
    // The files converted so far, in order.
    const std::vector<std::string>& Converted() const { return m_Converted; }

private:
    std::string m_strCommand;
    std::map<std::string, bool> m_Verdicts;
    std::vector<std::string> m_Converted;
    ConversionFn m_Conversion;
};

}  // namespace koten::build
