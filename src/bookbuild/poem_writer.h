// CPoemWriter: writes the poems and texts of one book of the chinese-poetry
// package into the builder, keeping track of the poet on show and of the
// biographies already given.
//
// A poem or text is its title, poet, prologue, body and notes. Keys used, in
// order of preference: subchapter/title/chapter/rhythmic; author and source;
// paragraphs/content/para; biography; prologue; notes/comment. A book
// ordered by poet gives each poet a heading when the poet changes and, the
// first time in the book, the biography as an annotation; other books put
// the byline (source, poet) under each title. Prologues, notes and comments
// are annotations.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "bookbuild/book_builder.h"
#include "bookbuild/poetry_json.h"

namespace koten::build {

using BioMap = std::map<std::string, std::string>;

struct BookStyle {
    bool byAuthor = false;               // a poet heading when the poet changes
    bool proseBody = false;              // each body string its own paragraph
    bool bracketNotes = false;           // bracketed stretches of verse are notes (bracket_notes.h)
    std::shared_ptr<const BioMap> bios;  // biographies by poet name
};

class CPoemWriter {
public:
    explicit CPoemWriter(CBookBuilder& builder) : m_Builder(builder) {}

    void StartBook(const BookStyle& style);
    void StartVolume() { m_strLastAuthor.clear(); }

    // Each adds nothing for empty text.
    bool Add(TextBlock b, std::string* error);
    bool Heading(const std::string& t, std::string* error);
    // A poem's title: a heading whose bracketed notes are notes when the
    // style says so (「晚次（一作「歇」）湘源縣」). It opens a work of the
    // works list, titled by its main text, by author (may be empty).
    bool Title(const std::string& t, const std::string& author, std::string* error);
    bool Note(const std::vector<std::string>& lines, std::string* error);
    bool Prose(const std::vector<std::string>& paragraphs, bool note, std::string* error);
    bool Poem(const json& j, std::string* error);

private:
    CBookBuilder& m_Builder;
    BookStyle m_Style;
    std::set<std::string> m_ShownBios;
    std::string m_strLastAuthor;
};

}  // namespace koten::build
