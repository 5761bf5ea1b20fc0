/*
 * Turns poem records and loose texts into blocks and hands them to the book builder in the order
 * they are to be read. Everything passes through Add, which drops empty blocks, so callers need
 * not test for absent text. StartBook must come before a book's texts and StartVolume before each
 * volume's, as they reset the biographies shown and the current poet. A false from the builder
 * ends the call at once; blocks already added stay.
 */
#include "bookbuild/poem_writer.h"

#include <cstring>

#include "bookbuild/bracket_notes.h"

namespace koten::build {

// The current poet is left to StartVolume: a poet who goes on into the next volume gets a new
// heading there, but not the biography again.
void CPoemWriter::StartBook(const BookStyle& style) {
    m_Style = style;
    m_ShownBios.clear();
}

bool CPoemWriter::Add(TextBlock b, std::string* error) {
    if (b.Empty()) return true;
    return m_Builder.AddBlock(std::move(b), error);
}

bool CPoemWriter::Heading(const std::string& t, std::string* error) { return Add(build::Heading(t), error); }

bool CPoemWriter::Title(const std::string& t, const std::string& author, std::string* error) {
    // Notes are marked first, so that the work's title below can leave them out.
    TextBlock b = m_Style.bracketNotes ? MarkBracketNotes(build::Heading(t)) : build::Heading(t);
    b.opensWork = true;
    // "（唐）李白": the dynasty before a name is no part of it.
    b.workAuthor = author;
    for (const char* open : {"\xEF\xBC\x88", "("}) {  // （ (
        const char* close = open[0] == '(' ? ")" : "\xEF\xBC\x89";
        const std::size_t end = b.workAuthor.find(close);
        // Cuts only a leading bracket with text after it; a name wholly in brackets, such as
        // "（無名氏）", stays whole, as the cut would leave nothing.
        if (b.workAuthor.rfind(open, 0) == 0 && end != std::string::npos && end + std::strlen(close) < b.workAuthor.size())
            b.workAuthor.erase(0, end + std::strlen(close));
    }
    for (const TextLine& line : b.lines)
        for (const TextRun& run : line)
            if (!run.note) b.workTitle += run.text;
    return Add(std::move(b), error);
}

bool CPoemWriter::Note(const std::vector<std::string>& lines, std::string* error) {
    return Add(Paragraph(lines, true), error);
}

bool CPoemWriter::Prose(const std::vector<std::string>& paragraphs, bool note, std::string* error) {
    for (const auto& p : paragraphs)
        if (!Add(Paragraph(p, note), error)) return false;
    return true;
}

bool CPoemWriter::Poem(const json& j, std::string* error) {
    // The first key with text wins; the later ones are only fallbacks.
    std::string title = Str(j, "subchapter");
    if (title.empty()) title = Str(j, "title");
    if (title.empty()) title = Str(j, "chapter");
    const std::string rhythmic = Str(j, "rhythmic");
    if (title.empty()) title = rhythmic;
    std::string author = Str(j, "author");
    const std::string source = Str(j, "source");
    std::vector<std::string> body = Strings(j, "paragraphs");
    if (body.empty()) body = Strings(j, "content");
    if (body.empty()) body = Strings(j, "para");

    if (m_Style.byAuthor) {
        if (!author.empty() && author != m_strLastAuthor) {
            if (!Add(build::Heading(author, true), error)) return false;
            std::string bio = Str(j, "biography");
            // The record's own biography goes before the one in the book's table.
            if (bio.empty() && m_Style.bios) {
                auto it = m_Style.bios->find(author);
                if (it != m_Style.bios->end()) bio = it->second;
            }
            // The poet is marked as shown only when there is a biography to give, so one found
            // first at a later heading still appears.
            if (!bio.empty() && m_ShownBios.insert(author).second && !Note({bio}, error)) return false;
        }
        // Set for a poem without a poet too: after poems by A, by nobody and by A again, the
        // second A gets a heading again.
        m_strLastAuthor = author;
        if (!Title(title, author, error)) return false;
    } else {
        if (!Title(title, author, error)) return false;
        std::string byline = source;
        // The ideographic space goes in only when a source stands before the poet.
        if (!author.empty()) byline += (byline.empty() ? "" : "　") + author;
        if (!Add(Byline(byline), error)) return false;
    }
    const std::vector<std::string> prologue = Strings(j, "prologue");
    if (m_Style.proseBody && m_Style.bracketNotes) {
        // A note may run over several strings of the source (「(愍 一作：憫
        // 煢煢」, 「一作：」, …): marked over the whole body, it joins the
        // paragraph it follows; each line left is a paragraph.
        TextBlock marked = MarkBracketNotes(Paragraph(body));
        for (TextLine& line : marked.lines) {
            TextBlock p;
            p.lines.push_back(std::move(line));
            if (!Add(std::move(p), error)) return false;
        }
    } else if (m_Style.proseBody) {
        if (!Prose(body, false, error)) return false;
    } else if (!Add(m_Style.bracketNotes ? MarkBracketNotes(Paragraph(body)) : Paragraph(body), error)) {
        return false;
    }
    if (!Note(prologue, error)) return false;
    if (!Note(Strings(j, "notes"), error)) return false;
    return Note(Strings(j, "comment"), error);
}

}  // namespace koten::build
