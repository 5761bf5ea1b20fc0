#include "bookbuild/bracket_notes.h"

namespace koten::build {

namespace {

constexpr const char kOpenWide[] = "\xEF\xBC\x88";   // （
constexpr const char kCloseWide[] = "\xEF\xBC\x89";  // ）

// Appends text to the line's last run when it is of the same kind, else
// as a new run.
void Append(TextLine& line, const std::string& text, bool note) {
    if (text.empty()) return;
    if (!line.empty() && line.back().note == note)
        line.back().text += text;
    else
        line.push_back(TextRun{text, note});
}

}  // namespace

TextBlock MarkBracketNotes(const TextBlock& paragraph) {
    TextBlock out = paragraph;
    out.lines.clear();
    int depth = 0;
    for (const TextLine& in : paragraph.lines) {
        // A line that opens with a note, or one inside a note, continues the
        // line before it.
        const bool opensWithNote = !in.empty() && !in.front().note &&
                                   (in.front().text.compare(0, 3, kOpenWide) == 0 || in.front().text[0] == '(');
        if (out.lines.empty() || (depth == 0 && !opensWithNote)) out.lines.emplace_back();
        TextLine& line = out.lines.back();
        for (const TextRun& run : in) {
            if (run.note) {
                Append(line, run.text, true);
                continue;
            }
            std::string piece;  // of the current kind: note while depth > 0
            const std::string& t = run.text;
            for (std::size_t i = 0; i < t.size();) {
                const bool openWide = t.compare(i, 3, kOpenWide) == 0, closeWide = t.compare(i, 3, kCloseWide) == 0;
                const std::size_t n = openWide || closeWide ? 3 : 1;
                if (openWide || t[i] == '(') {
                    if (depth == 0) {
                        Append(line, piece, false);
                        piece.clear();
                    }
                    ++depth;
                    piece.append(t, i, n);
                } else if ((closeWide || t[i] == ')') && depth > 0) {
                    piece.append(t, i, n);
                    if (--depth == 0) {
                        Append(line, piece, true);
                        piece.clear();
                    }
                } else {
                    piece.append(t, i, n);
                }
                i += n;
            }
            Append(line, piece, depth > 0);
        }
    }
    return out;
}

}  // namespace koten::build
