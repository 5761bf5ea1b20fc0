// CTeiDocument: one TEI P5 XML document read into the blocks of a book.
//
// The header gives the title and author (teiHeader/fileDesc/titleStmt) and
// the character declarations (charDecl: char and glyph with their mapping).
// The text (front, body and back, in that order) is walked in document
// order and handed on in units: a unit is the text that stands directly in
// one division (div, div1…div7, cb:div), with the names of the divisions
// around it, outermost first; text before, between and after the inner
// divisions of a division makes units of that division.
//
// What each element gives:
//   - head, cb:jhead: a heading block; a division's first head is its name
//     (else its cb:mulu, else its type and n, else its place among its
//     sisters);
//   - p, ab, lg, sp, list, table and the other block elements: a paragraph;
//     l, item, row, speaker: a line of it; lb: a new line, its n the line's
//     id; pb: a new page of the book, its id its xml:id where that holds the
//     n (a full citation id), else ed and n, and an xml:id of another kind;
//   - note: an annotation where it stands (inline notes, place or type
//     "inline" or "interlinear", as they are; other notes inside 〔 〕);
//   - app: the lem (else the first rdg) as text, the other readings after it
//     as an annotation 〔reading（witnesses）；…〕, so the annotation search
//     finds them;
//   - g: the character its char or glyph declares (a Unicode mapping, else a
//     normalised one), else its own content, else its declared name or
//     composition in ［ ］, else 〓;
//   - choice: corr, reg or expan where there is one; cb:tt: the Chinese cb:t
//     as text and the others as annotations;
//   - skipped without a word, since they hold no running text: teiHeader,
//     facsimile, standOff, fw, cb:mulu, anchor, milestone, gap, graphic,
//     figDesc and the other empty pointers;
//   - any other element: its text, as if it were plain text, counted by
//     name in Unknown().
// White space runs become one space, none between two CJK characters.
// Nothing of the source is markup: the builder escapes all text.
//
// Errors: malformed XML names "FILE:LINE:COLUMN" and what was expected; a
// walk refuses elements nested over 1000 deep (it recurses).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bookbuild/text_block.h"

namespace koten::build {

struct TeiDivision {
    std::string name;
    std::uint64_t id = 0;  // tells apart divisions of one name
};

struct TeiUnit {
    std::vector<TeiDivision> divisions;  // outermost first; empty: text directly in the body
    std::vector<TextBlock> blocks;
};

// "LINE:COLUMN" (1-based, the column in characters) of a byte offset.
std::string XmlPlace(const char* bytes, std::size_t size, std::size_t offset);

class CTeiDocument {
public:
    using UnitSink = std::function<bool(TeiUnit& unit, std::string* error)>;

    CTeiDocument();
    ~CTeiDocument();
    CTeiDocument(const CTeiDocument&) = delete;
    CTeiDocument& operator=(const CTeiDocument&) = delete;

    // Parses the bytes (name: the file, for messages); reads the header.
    bool Parse(std::string bytes, const std::string& name, std::string* error);
    const std::string& Title() const { return m_strTitle; }
    const std::string& Author() const { return m_strAuthor; }
    // Hands each unit with text to the sink, in document order. With
    // outline, only the units' divisions: their blocks stay empty (the
    // plan's pass, which needs the structure alone).
    bool Walk(const UnitSink& sink, std::string* error, bool outline = false);
    // Elements the reader does not know, kept as text: name and count.
    const std::map<std::string, std::uint64_t>& Unknown() const { return m_Unknown; }

    // The parsed document (pugixml's, kept out of this header).
    struct Impl;

private:
    std::unique_ptr<Impl> m_pImpl;
    std::string m_strTitle, m_strAuthor;
    std::map<std::string, std::uint64_t> m_Unknown;
};

}  // namespace koten::build
