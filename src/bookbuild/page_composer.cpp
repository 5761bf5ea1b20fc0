#include "bookbuild/page_composer.h"

#include "core/common/utf.h"
#include "core/corpus/markup.h"

namespace koten::build {

namespace {

// The page declares its language, so that the viewer and other browsers
// choose traditional-Chinese glyphs and punctuation.
constexpr const char* kHead =
    "<html lang=\"zh-Hant\"><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\"><title>";
constexpr const char* kTableStart =
    "</title></head>\n<body style=\"margin:12px\">\n"
    "<table border=1 cellPadding=8 cellSpacing=1 bordercolor=\"#FFCC66\" style=\"margin:auto\"><tr>";
constexpr const char* kTextCellStart = "<TD width=450 vAlign=top>";
constexpr const char* kLabelCellStart = "<TD width=80 vAlign=top align=\"center\">";
constexpr const char* kCellEnd = "</TD>";
constexpr const char* kTail = "</tr></table>\n</body></html>\n";
// The text keeps a readable width even where a page skeleton makes its
// cell narrow, and reads left to right whatever the cell's alignment.
// The style element travels inside the cell, so result pages (which keep
// only the cells) look like stored pages.
constexpr const char* kTextDivStart =
    "<div class=\"kt\" style=\"min-width:26em;max-width:34em;text-align:left;line-height:1.7;padding:2px 10px\">"
    "<style>.kt h4{margin:.9em 0 .3em}.kt p{margin:.3em 0 .6em}</style>";
constexpr const char* kLabelDivStart = "<div style=\"color:#996633;font-size:14px;line-height:1.6\">";
constexpr const char* kDivEnd = "</div>";

void AppendEscaped(std::string& out, const std::string& text) {
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default:
                if (static_cast<unsigned char>(c) >= 0x20 || c < 0) out.push_back(c);
        }
    }
}

class CCellWriter {
public:
    CCellWriter(std::string& html, std::vector<CharPosition>& chars) : m_Html(html), m_Chars(chars) {}

    void Block(const TextBlock& block) {
        if (m_bAnyBlock) m_nPos += kBoundaryGap;
        m_bAnyBlock = true;
        const bool heading = block.kind == TextBlock::kHeading;
        m_Html += heading ? (block.major ? "<h4><span style=\"font-size:1.3em;color:#663300\">" : "<h4>") : "<p>";
        m_bHaveKind = false;
        for (std::size_t l = 0; l < block.lines.size(); ++l) {
            if (l > 0) {
                // A line break belongs to the stretch it ends.
                m_Html += "<br>";
                ++m_nPos;
            }
            for (const auto& run : block.lines[l]) Run(run);
        }
        if (m_bInNote) m_Html += kAnnotationEnd;
        m_bInNote = false;
        m_Html += heading ? (block.major ? "</span></h4>" : "</h4>") : "</p>";
    }

private:
    void Run(const TextRun& run) {
        if (run.text.empty()) return;
        if (m_bHaveKind && run.note != m_bLastNote) m_nPos += kBoundaryGap;
        m_bHaveKind = true;
        m_bLastNote = run.note;
        if (run.note && !m_bInNote) m_Html += kAnnotationStart;
        if (!run.note && m_bInNote) m_Html += kAnnotationEnd;
        m_bInNote = run.note;
        for (std::size_t i = 0; i < run.text.size();) {
            std::uint32_t cp = 0;
            const std::size_t n = DecodeUtf8(run.text, i, cp);
            const std::size_t start = i;
            i += n > 0 ? n : 1;
            if (n > 0 && cp < 0x20) continue;  // dropped: takes no position either
            // A byte that is not UTF-8 (the importers refuse such text) becomes U+FFFD.
            m_Chars.push_back({n > 0 ? cp : 0xFFFD, m_nPos++, run.note});
            if (n > 0) {
                AppendEscaped(m_Html, run.text.substr(start, n));
            } else {
                AppendUtf8(m_Html, 0xFFFD);
            }
        }
    }

    std::string& m_Html;
    std::vector<CharPosition>& m_Chars;
    std::uint32_t m_nPos = 0;
    bool m_bAnyBlock = false;
    bool m_bHaveKind = false;
    bool m_bLastNote = false;
    bool m_bInNote = false;
};

}  // namespace

std::string PageLabelText(int page) { return "第" + std::to_string(page) + "頁"; }

void WriteStoredPage(const PageLabel& label, const std::vector<TextBlock>& blocks, std::string& html,
                     std::vector<CharPosition>& chars) {
    html.clear();
    chars.clear();
    std::string title;
    AppendEscaped(title, label.book + "　" + label.volume + "　" + PageLabelText(label.page));
    if (!label.sourcePage.empty()) AppendEscaped(title, "　" + label.sourcePage);

    std::string textCell = kTextDivStart;
    CCellWriter writer(textCell, chars);
    for (const auto& b : blocks) writer.Block(b);
    textCell += kDivEnd;

    std::string labelCell = kLabelDivStart;
    AppendEscaped(labelCell, label.book);
    labelCell += "<br>";
    AppendEscaped(labelCell, label.volume);
    labelCell += "<br>";
    labelCell += PageLabelText(label.page);
    if (!label.sourcePage.empty()) {
        labelCell += "<br>原頁 ";
        AppendEscaped(labelCell, label.sourcePage);
    }
    if (!label.firstLine.empty()) {
        labelCell += "<br>行 ";
        AppendEscaped(labelCell, label.firstLine);
        if (label.lastLine != label.firstLine) {
            labelCell += "–";
            AppendEscaped(labelCell, label.lastLine);
        }
    }
    labelCell += kDivEnd;

    html.reserve(textCell.size() + labelCell.size() + 512);
    html += kHead;
    html += title;
    html += kTableStart;
    // Result pages mark the first cell of even pages and the second of odd.
    if (label.page % 2 == 0) {
        html += kTextCellStart + textCell + kCellEnd;
        html += kLabelCellStart + labelCell + kCellEnd;
    } else {
        html += kLabelCellStart + labelCell + kCellEnd;
        html += kTextCellStart + textCell + kCellEnd;
    }
    html += kTail;
}

}  // namespace koten::build
