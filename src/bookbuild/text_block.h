// The text of a book as the importers hand it to the builder: blocks
// (headings and paragraphs) made of lines, each line a sequence of runs of
// main text or annotation. Text is UTF-8 without markup; the builder
// escapes it when it writes pages.
#pragma once

#include <string>
#include <vector>

namespace koten::build {

struct TextRun {
    std::string text;  // no line breaks
    bool note = false;  // an annotation (biography, commentary, note)
};

using TextLine = std::vector<TextRun>;

struct TextBlock {
    enum Kind { kHeading, kParagraph };
    Kind kind = kParagraph;
    bool major = false;           // a heading one level up (an author above poem titles)
    bool byline = false;          // a paragraph under a heading (source, author): kept with it
    std::vector<TextLine> lines;  // lines of a poem, or one line of prose
    // A heading that opens a work (a poem or text; core/contents/works.h):
    // its title and author as the works list gives them.
    bool opensWork = false;
    std::string workTitle, workAuthor;
    // Where the source edition's pages and lines are known (TEI pb and lb,
    // org-text page markers): the block starts a page of the source
    // (newPage: the book's page breaks there too; sourcePage: the source's id
    // of that page, may be empty), and lineIds, when not empty, holds the
    // source's id of each line (parallel to lines; "" where unknown). The
    // page label shows them so that a citation leads back to the edition.
    bool newPage = false;
    std::string sourcePage;
    std::vector<std::string> lineIds;

    bool Empty() const;
};

// A heading of one line of main text.
TextBlock Heading(const std::string& text, bool major = false);
// A paragraph whose lines are the given texts, all main text or all notes.
// Each text may itself hold "\n" line breaks; empty lines are dropped.
TextBlock Paragraph(const std::vector<std::string>& lines, bool note = false);
TextBlock Paragraph(const std::string& text, bool note = false);
// The paragraph of main text under a heading that names source or author;
// pages are never cut between it, its heading and the text that follows.
TextBlock Byline(const std::string& text);

}  // namespace koten::build
