/*
 * Turns plain text into TextBlock values: the text is cut at "\n", each line is trimmed, and a
 * line that still holds text becomes a single run. Text with nothing in it gives a block without
 * lines rather than an error, so a caller tests Empty() before keeping the result.
 */
#include "bookbuild/text_block.h"

namespace koten::build {

namespace {

// Trims ASCII white space and ideographic spaces at both ends.
std::string Trim(const std::string& s) {
    // The index means two things: forwards it is the first byte of the candidate, backwards the
    // position just past its last byte, so the loops below pass b and e directly. An ideographic
    // space is three bytes and must come off whole, or broken UTF-8 would remain.
    auto isSpace = [&](std::size_t i, bool fromEnd) -> std::size_t {
        // Returns the byte length of a space at i (or ending at i), else 0.
        if (!fromEnd) {
            if (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r')) return 1;
            if (s.compare(i, 3, "\xE3\x80\x80") == 0) return 3;
        } else {
            if (i >= 1 && (s[i - 1] == ' ' || s[i - 1] == '\t' || s[i - 1] == '\r')) return 1;
            if (i >= 3 && s.compare(i - 3, 3, "\xE3\x80\x80") == 0) return 3;
        }
        return 0;
    };
    std::size_t b = 0, e = s.size();
    while (b < e) {
        const std::size_t n = isSpace(b, false);
        if (!n) break;
        b += n;
    }
    while (e > b) {
        const std::size_t n = isSpace(e, true);
        if (!n) break;
        e -= n;
    }
    return s.substr(b, e - b);
}

void AddLines(TextBlock& block, const std::string& text, bool note) {
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = Trim(text.substr(start, end - start));
        if (!line.empty()) block.lines.push_back({TextRun{std::move(line), note}});
        start = end + 1;
    }
}

}  // namespace

bool TextBlock::Empty() const {
    // Counting lines is not enough: a line may hold only a run without text, as the text importer
    // adds for "{}".
    for (const auto& line : lines)
        for (const auto& run : line)
            if (!run.text.empty()) return false;
    return true;
}

TextBlock Heading(const std::string& text, bool major) {
    TextBlock block;
    block.kind = TextBlock::kHeading;
    block.major = major;
    std::string t = text;
    // Only the ends are trimmed afterwards, so "a\r\nb" becomes "a", two spaces and "b".
    for (auto& c : t)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    t = Trim(t);
    if (!t.empty()) block.lines.push_back({TextRun{t, false}});
    return block;
}

TextBlock Paragraph(const std::vector<std::string>& lines, bool note) {
    TextBlock block;
    for (const auto& l : lines) AddLines(block, l, note);
    return block;
}

TextBlock Paragraph(const std::string& text, bool note) {
    TextBlock block;
    AddLines(block, text, note);
    return block;
}

TextBlock Byline(const std::string& text) {
    TextBlock block = Paragraph(text);
    block.byline = true;
    return block;
}

}  // namespace koten::build
