/*
 * Loads one TEI document into a pugixml tree and walks that tree into units of text blocks, each
 * handed to a caller's sink with the path of divisions it stands in. Parse comes first: it finds
 * the namespace prefixes, reads the table of special characters and takes title and author from
 * the header. Walk then sends each element by its Kind to a handler. Handlers mostly set pending
 * state (a break, a space, a page, a note level), and the next stretch of text turns that state
 * into lines and runs. A block closes before its unit is flushed, and a unit is flushed before the
 * division path changes.
 */
#include "bookbuild/tei_reader.h"

#include <pugixml.hpp>

#include <cstring>
#include <string_view>
#include <unordered_map>

#include "core/common/fail.h"
#include "core/common/utf.h"

namespace koten::build {

namespace {

// Compared with the values of the root's "xmlns:" declarations. A document with TEI as its default
// namespace needs no match, since its element names carry no prefix.
constexpr const char* kTeiNamespace = "http://www.tei-c.org/ns/1.0";
constexpr const char* kCbetaNamespace = "http://www.cbeta.org/ns/1.0";
constexpr const char* kGetaMark = "\xE3\x80\x93";  // 〓 U+3013, a character that cannot be shown

// How the walk treats an element, many names sharing one kind. Names absent from the table in
// Kinds() are kUnknown: they are counted, but their text is still read.
enum class Kind {
    kUnknown,
    kDivision,   // a division of the structure
    kContainer,  // text, body, front, back, group: their children in order
    kHead,       // a heading block
    kBlock,      // a paragraph-like block
    kLine,       // a line of the block it stands in
    kCell,       // a cell of a row: a space before it
    kLineBreak,
    kPageBreak,
    kNote,
    kApp,
    kGlyph,
    kChoice,
    kTranslations,  // cb:tt
    kSpace,
    kInline,  // known, its text as it is
    kSkip,    // known, no running text
    kNested,  // a TEI inside a teiCorpus: a division named by its title
};

// Built once, on the first call. The keys are views of string literals, which live as long as the
// program; a key made from a temporary string would dangle. Names stand here as Impl::Name gives
// them: TEI ones bare, CBETA ones with "cb:".
const std::unordered_map<std::string_view, Kind>& Kinds() {
    static const std::unordered_map<std::string_view, Kind> kinds = [] {
        std::unordered_map<std::string_view, Kind> k;
        for (const char* n : {"div", "div1", "div2", "div3", "div4", "div5", "div6", "div7", "cb:div"})
            k[n] = Kind::kDivision;
        // These neither end a block nor start a unit, so text directly in a body is collected too
        // and becomes a paragraph in Word.
        for (const char* n : {"text", "body", "front", "back", "group"}) k[n] = Kind::kContainer;
        for (const char* n : {"head", "cb:jhead"}) k[n] = Kind::kHead;
        for (const char* n : {"p",        "ab",       "lg",       "sp",          "list",      "table",     "trailer",
                              "byline",   "dateline", "opener",   "closer",      "salute",    "signed",    "epigraph",
                              "argument", "postscript", "titlePage", "docTitle", "titlePart", "docAuthor",
                              "docImprint", "docDate", "docEdition", "figure", "castList", "castGroup", "stage",
                              "listBibl", "bibl", "quote", "floatingText", "cb:juan", "cb:docNumber", "cb:div-head",
                              "spGrp", "entry", "form", "sense", "listPerson", "listPlace", "address"})
            k[n] = Kind::kBlock;
        for (const char* n : {"l", "item", "row", "speaker", "castItem", "addrLine", "label"}) k[n] = Kind::kLine;
        k["cell"] = Kind::kCell;
        k["lb"] = Kind::kLineBreak;
        k["pb"] = Kind::kPageBreak;
        k["note"] = Kind::kNote;
        k["app"] = Kind::kApp;
        k["g"] = Kind::kGlyph;
        k["choice"] = Kind::kChoice;
        k["cb:tt"] = Kind::kTranslations;
        for (const char* n : {"space", "caesura"}) k[n] = Kind::kSpace;
        for (const char* n : {"hi",      "emph",     "foreign",   "name",     "persName", "placeName", "orgName",
                              "geogName", "roleName", "forename", "surname",  "addName",  "rs",        "date",
                              "time",    "title",    "term",      "q",        "said",     "seg",       "s",
                              "w",       "c",        "pc",        "unclear",  "supplied", "add",       "del",
                              "sic",     "corr",     "reg",       "orig",     "abbr",     "expan",     "num",
                              "measure", "ref",      "cit",       "mentioned", "soCalled", "gloss",    "distinct",
                              "lem",     "rdg",      "author",    "editor",   "publisher", "pubPlace", "biblScope",
                              "idno",    "mod",      "restore",   "subst",    "damage",   "surplus",   "secl",
                              "ex",      "am",       "lang",      "origDate", "origPlace", "street",   "postCode",
                              "cb:t",    "cb:yin",   "cb:fan",    "cb:zi",    "cb:sg",    "cb:jl_title", "cb:jl_byline",
                              "cb:jl_juan", "cb:space", "cb:def", "cb:dialog", "cb:event", "figDescText", "affiliation",
                              "desc",    "stamp",    "dim",       "height",   "width",    "depth",     "settlement",
                              "country", "region",   "bloc",      "district", "objectName", "usg",      "orth",
                              "pron",    "hyph",     "gramGrp",   "pos",      "gen",      "number",    "def",
                              "etym",    "xr",       "re",        "oRef",     "quote-inline"})
            k[n] = Kind::kInline;
        // The walk starts at all children of the root, header included. It is the teiHeader entry
        // that keeps titles and other metadata out of the running text.
        for (const char* n : {"teiHeader", "facsimile", "standOff", "fw", "cb:mulu", "anchor", "milestone", "gap",
                              "graphic", "media", "binaryObject", "figDesc", "index", "interp", "interpGrp", "link",
                              "linkGrp", "join", "joinGrp", "alt", "altGrp", "certainty", "precision", "respons",
                              "ptr", "cb", "metamark", "handShift", "witDetail", "wit", "notatedMusic", "formula",
                              "span", "spanGrp", "timeline", "cb:fan-head"})
            k[n] = Kind::kSkip;
        // The root does not pass through Element, so a TEI met in the walk stands below it.
        k["TEI"] = Kind::kNested;
        return k;
    }();
    return kinds;
}

// Only the four white-space characters of XML. The ideographic space U+3000 is text here and is
// kept.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
// Characters between which a space of the source's layout is not a word
// space: CJK scripts and full-width forms.
bool IsWide(std::uint32_t cp) { return cp >= 0x2E80; }

// Collapses white space; trims.
std::string Collapse(const std::string& s) {
    // A space is written only when another character follows, which trims the end, and only when
    // something stands before it, which trims the start: "  a \n b " becomes "a b".
    std::string out;
    bool space = false;
    for (char c : s) {
        if (IsSpace(c)) {
            space = !out.empty();
            continue;
        }
        if (space) out.push_back(' ');
        space = false;
        out.push_back(c);
    }
    return out;
}

// At most maxBytes bytes, cut on a character boundary, "…" marking a cut.
std::string Shorten(const std::string& s, std::size_t maxBytes) {
    if (s.size() <= maxBytes) return s;
    // Three bytes are kept for "…", so maxBytes must be at least 3. With a limit of 72, a name of
    // 25 three-byte characters (75 bytes) is cut at byte 69: 23 characters and the mark, 72 bytes
    // again. A cut inside a character moves back to its first byte.
    std::size_t cut = maxBytes - 3;
    while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
    return s.substr(0, cut) + "\xE2\x80\xA6";
}

// Bound for titles, authors, division names and page ids, in bytes and not characters.
constexpr std::size_t kMaxNameBytes = 72;
// Shared by the walk, which fails beyond it, and by AppendPlain, which just stops.
constexpr int kMaxDepth = 1000;  // elements inside elements

// "#A #B" (pointers) → "A B"; 【宋】【元】 stays as it is.
std::string Witnesses(const char* wit) {
    // wit must not be null. pugixml gives an empty string for a missing attribute, which comes out
    // empty here and lets App leave out the witness brackets.
    std::string out;
    for (const char* p = wit; *p; ++p)
        if (*p != '#') out.push_back(*p);
    return Collapse(out);
}

// The code point that starts at s (n bytes at most); 0 for a broken one.
std::uint32_t CodePointAt(const char* s, std::size_t n) {
    if (n == 0) return 0;
    const auto b = static_cast<unsigned char>(s[0]);
    if (b < 0x80) return b;
    // The length comes from the lead byte; a continuation byte (0x80 to 0xBF) cannot start a
    // character and gives 0, as does a character cut off by n.
    const std::size_t len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
    if (len == 0 || len > n) return 0;
    // The mask keeps the payload bits of the lead byte. For E3 80 93, len is 3 and the mask 0x0F:
    // 0x3, then 0xC0, then 0x3013.
    std::uint32_t cp = b & (0x7F >> len);
    for (std::size_t i = 1; i < len; ++i) cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
    return cp;
}

// The standard attribute goes before a plain "id". With neither the result is an empty string,
// which callers test for.
std::string IdOf(const pugi::xml_node& node) {
    if (const char* id = node.attribute("xml:id").value(); *id) return id;
    return node.attribute("id").value();
}

}  // namespace

// Line and column both count from 1, and the column counts characters: continuation bytes are
// passed over. In "ab\n〓x" the offset 6, at the x, gives "2:2". An offset past the end is taken as
// the end.
std::string XmlPlace(const char* bytes, std::size_t size, std::size_t offset) {
    if (offset > size) offset = size;
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        if (bytes[i] == '\n') {
            ++line;
            column = 1;
        } else if ((static_cast<unsigned char>(bytes[i]) & 0xC0) != 0x80) {
            ++column;
        }
    }
    return std::to_string(line) + ":" + std::to_string(column);
}

// What Parse finds and Walk reads. Nodes are handles into doc, so they are valid only as long as
// this Impl lives.
struct CTeiDocument::Impl {
    pugi::xml_document doc;
    // Null until a parse succeeds, which is how Walk notices that there is nothing to read.
    pugi::xml_node root;
    std::string teiPrefix;   // "tei:" where the TEI namespace has a prefix
    std::string cbPrefix;    // the prefix bound to the CBETA namespace, "cb:" usually
    std::unordered_map<std::string, std::string> glyphs;  // char or glyph id → its text

    // The element's name with the TEI prefix removed and the CBETA one as "cb:".
    std::string_view Name(const pugi::xml_node& node, std::string& scratch) const {
        // The view points either into the document or into scratch, so it must be used up before
        // scratch serves for another node. With the prefix "cbeta:", "cbeta:juan" is built in
        // scratch as "cb:juan". Names with other prefixes come back unchanged.
        std::string_view n = node.name();
        if (!teiPrefix.empty() && n.compare(0, teiPrefix.size(), teiPrefix) == 0) return n.substr(teiPrefix.size());
        if (!cbPrefix.empty() && cbPrefix != "cb:" && n.compare(0, cbPrefix.size(), cbPrefix) == 0) {
            scratch = "cb:";
            scratch.append(n.substr(cbPrefix.size()));
            return scratch;
        }
        return n;
    }

    Kind KindOf(const pugi::xml_node& node, std::string& scratch) const {
        const auto& kinds = Kinds();
        const auto it = kinds.find(Name(node, scratch));
        return it == kinds.end() ? Kind::kUnknown : it->second;
    }

    // Looks at direct children only and gives a null node when none fits. pugixml answers calls on
    // a null node with empty values, so callers can chain without a test.
    pugi::xml_node Child(const pugi::xml_node& node, std::string_view name) const {
        std::string scratch;
        for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
            if (c.type() == pugi::node_element && Name(c, scratch) == name) return c;
        return {};
    }

    // The text a g stands for.
    std::string Glyph(const pugi::xml_node& g) const {
        // Only what follows the last '#' is the key, so "#g12" and "chars.xml#g12" both look up
        // "g12".
        std::string ref = g.attribute("ref").value();
        const std::size_t hash = ref.rfind('#');
        if (hash != std::string::npos) ref.erase(0, hash + 1);
        // A mapped text wins over the element's own content; a description, marked by its first
        // byte, must wait until that content has proved empty.
        if (const auto it = glyphs.find(ref); it != glyphs.end() && !it->second.empty() && it->second[0] != '\x01')
            return it->second;
        const std::string own = Collapse(PlainText(g));
        if (!own.empty()) return own;
        // Texts have returned above, so what is found here is a marked description. The size test
        // leaves at least one byte after the mark, which front() and back() need.
        if (const auto it = glyphs.find(ref); it != glyphs.end() && it->second.size() > 1) {
            const std::string name = it->second.substr(1);
            // A composition written in brackets already ("[口*亞]") keeps its own.
            if (name.front() == '[' && name.back() == ']') return name;
            return "\xEF\xBC\xBB" + name + "\xEF\xBC\xBD";  // ［name］
        }
        return kGetaMark;
    }

    // The text of an element for names and readings: notes and skipped
    // elements left out, glyphs resolved, lem chosen over rdg.
    std::string PlainText(const pugi::xml_node& node) const {
        std::string out;
        AppendPlain(node, out);
        return out;
    }

    // Appends raw text with its white space; callers collapse the result. It keeps no walker
    // state, so names and readings can be taken without touching the block being built.
    void AppendPlain(const pugi::xml_node& node, std::string& out, int depth = 0) const {
        if (depth > kMaxDepth) return;  // the walk refuses such a document
        std::string scratch;
        for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
            if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
                out += c.value();
                continue;
            }
            if (c.type() != pugi::node_element) continue;
            const std::string_view name = Name(c, scratch);
            const Kind k = KindOf(c, scratch);
            // The test applies to children only. App can therefore pass a rdg itself as the start
            // node and get its text, while a rdg met below some other element is left out in
            // favour of the lem.
            if (k == Kind::kNote || k == Kind::kSkip || k == Kind::kPageBreak || name == "rdg" || name == "rdgGrp")
                continue;
            if (k == Kind::kGlyph) {
                out += Glyph(c);
            } else if (k == Kind::kLineBreak || k == Kind::kSpace || k == Kind::kCell) {
                // Without this space the words on both sides would join. Children are read as
                // well, since a cell holds text.
                out += ' ';
                AppendPlain(c, out, depth + 1);
            } else {
                AppendPlain(c, out, depth + 1);
            }
        }
    }

    // charDecl: each char and glyph with an id, its text or "\x01" + its
    // name (a description to show in brackets).
    void ReadCharDecl(const pugi::xml_node& header) {
        // A walk without recursion: down to the first child, else on to the next sibling, else up
        // until an ancestor has one. The climb stops at the header, so nothing beside it is
        // visited. A char or glyph is not entered, because ReadChar reads its children itself.
        std::string scratch;
        for (pugi::xml_node n = header.first_child(); n;) {
            if (n.type() == pugi::node_element) {
                const std::string_view name = Name(n, scratch);
                if (name == "char" || name == "glyph") {
                    ReadChar(n);
                } else if (n.first_child()) {
                    n = n.first_child();
                    continue;
                }
            }
            while (n && !n.next_sibling() && n != header) n = n.parent();
            if (!n || n == header) break;
            n = n.next_sibling();
        }
    }

    // A mapping may give the character itself or, as the Buddhist-canon
    // files do, its code point written "U+2A7B2": that form becomes the
    // character.
    static std::string MappingText(const std::string& text) {
        // "U+" with four to six hex digits makes 6 to 8 bytes; other lengths are taken as the
        // character itself. Six digits at most also keep the value within 32 bits.
        if (text.size() < 6 || text.size() > 8 || (text[0] != 'U' && text[0] != 'u') || text[1] != '+') return text;
        std::uint32_t cp = 0;
        for (std::size_t i = 2; i < text.size(); ++i) {
            const char c = text[i];
            const int v = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
            if (v < 0) return text;
            cp = cp * 16 + static_cast<std::uint32_t>(v);
        }
        // Zero, surrogates and values above the Unicode range have no UTF-8 form, so the text
        // stays as written. "U+2A7B2" passes with cp 0x2A7B2.
        if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return text;
        std::string out;
        AppendUtf8(out, cp);
        return out;
    }

    // Gathers all candidates first and chooses afterwards, so the order of the children does not
    // decide between kinds of mapping. Without an id no g could refer to the entry, and it is
    // dropped. When nothing is found no entry is made, and Glyph falls back to the element's
    // content or 〓.
    void ReadChar(const pugi::xml_node& ch) {
        const std::string id = IdOf(ch);
        if (id.empty()) return;
        std::string unicode, normal, name, composition;
        std::string scratch;
        for (pugi::xml_node c = ch.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element) continue;
            const std::string_view n = Name(c, scratch);
            if (n == "mapping") {
                std::string type = c.attribute("type").value();
                // Lower case lets "Unicode" and "unicode" match alike. The cast is needed because
                // std::tolower is undefined for negative values.
                for (auto& t : type) t = static_cast<char>(std::tolower(static_cast<unsigned char>(t)));
                const std::string text = MappingText(Collapse(c.text().get()));
                if (text.empty()) continue;
                // The first mapping of each sort wins, and one without a type counts as a Unicode
                // mapping. Types in neither list are ignored.
                if ((type == "unicode" || type == "standard" || type.empty()) && unicode.empty()) unicode = text;
                if ((type == "normalized" || type == "normal" || type == "normal_unicode" ||
                     type == "normalised") && normal.empty())
                    normal = text;
            } else if (n == "charName" || n == "glyphName") {
                name = Collapse(c.text().get());
            } else if (n == "charProp") {
                const std::string local = Collapse(Child(c, "localName").text().get());
                if (local == "composition") composition = Collapse(Child(c, "value").text().get());
            }
        }
        // Private-use mappings are not text anyone else can read.
        auto usable = [](const std::string& s) {
            // Judged by the first code point. Empty or broken text gives 0 and fails; the ranges
            // are the private-use area and everything from plane 15 up.
            const std::uint32_t cp = CodePointAt(s.data(), s.size());
            return cp != 0 && !(cp >= 0xE000 && cp <= 0xF8FF) && !(cp >= 0xF0000);
        };
        // Order of preference: Unicode mapping, normalized mapping, composition, name. A character
        // whose Unicode mapping is U+E000 and whose normalized mapping is an ordinary character
        // thus gets the latter.
        if (!unicode.empty() && usable(unicode)) {
            glyphs[id] = unicode;
        } else if (!normal.empty() && usable(normal)) {
            glyphs[id] = normal;
        } else if (!composition.empty()) {
            glyphs[id] = "\x01" + composition;
        } else if (!name.empty()) {
            glyphs[id] = "\x01" + name;
        }
    }
};

namespace {

// Walks the text of one document and hands on units of blocks.
class CWalker {
public:
    // Keeps references, so the sink, the document and the map must outlive the walker. In Walk all
    // three do.
    CWalker(const CTeiDocument::UnitSink& sink, const CTeiDocument::Impl& doc,
            std::map<std::string, std::uint64_t>& unknown, bool outline)
        : m_Sink(sink), m_Doc(doc), m_Unknown(unknown), m_bOutline(outline) {}

    // Entry for the root, which gets no Element call of its own: the depth count starts with its
    // children.
    bool Container(const pugi::xml_node& node) {
        for (pugi::xml_node c = node.first_child(); c && m_bOk; c = c.next_sibling()) Node(c);
        return m_bOk;
    }

    // Hands on what stands after the last division, or the whole text where there are no
    // divisions. Without this call that text would be lost.
    bool Finish() {
        EndBlock();
        FlushUnit();
        return m_bOk;
    }

    // Set before the walk begins; it receives the depth error here and is passed on to the sink
    // for its own.
    std::string* m_pError = nullptr;

private:
    // Comments, processing instructions and other nodes fall to the default and leave no text.
    void Node(const pugi::xml_node& node) {
        switch (node.type()) {
            case pugi::node_pcdata:
            case pugi::node_cdata: Text(node.value()); return;
            case pugi::node_element: Element(node); return;
            default: return;
        }
    }

    void Children(const pugi::xml_node& node) {
        for (pugi::xml_node c = node.first_child(); c && m_bOk; c = c.next_sibling()) Node(c);
    }

    void Element(const pugi::xml_node& node) {
        // The walk recurses: a document nested deeper than any real text
        // is refused rather than run out of stack.
        if (m_nDepth >= kMaxDepth) {
            // The message is written only while the walk is still good, so that it cannot replace
            // one the sink has already given.
            if (m_bOk && m_pError) *m_pError = "elements nested deeper than " + std::to_string(kMaxDepth);
            m_bOk = false;
            return;
        }
        ++m_nDepth;
        // The count is kept around this call, so the many returns in ElementAt need not lower it.
        ElementAt(node);
        --m_nDepth;
    }

    void ElementAt(const pugi::xml_node& node) {
        std::string scratch;
        const Kind kind = m_Doc.KindOf(node, scratch);
        // Inside a note or a reading everything is running text.
        const bool inside = m_nNote > 0;
        switch (kind) {
            // Inside a note a division, heading or block must not act as one: ending the block
            // there would split the sentence the note stands in.
            case Kind::kDivision: return inside ? Children(node) : Division(node, DivisionName(node));
            case Kind::kNested:
                if (inside) return Children(node);
                return Division(node, Collapse(m_Doc.PlainText(TitleOf(node))));
            case Kind::kContainer: return Children(node);
            case Kind::kHead:
                if (inside) return Children(node);
                return Block(node, TextBlock::kHeading);
            case Kind::kBlock:
                if (inside) return Children(node);
                return Block(node, TextBlock::kParagraph);
            case Kind::kLine: return inside ? Spaced(node) : Line(node);
            case Kind::kCell: return Spaced(node);
            case Kind::kSpace: Text(" "); return Children(node);
            case Kind::kLineBreak: return LineBreak(node);
            case Kind::kPageBreak: return PageBreak(node);
            case Kind::kNote: return Note(node);
            case Kind::kApp: return App(node);
            case Kind::kGlyph: return Text(m_Doc.Glyph(node));
            case Kind::kChoice: return Choice(node);
            case Kind::kTranslations: return Translations(node);
            case Kind::kInline: return Children(node);
            case Kind::kSkip: return;
            case Kind::kUnknown:
                // Counted under the name as the file writes it, prefix included.
                ++m_Unknown[std::string(node.name())];
                return Children(node);
        }
    }

    static pugi::xml_node TitleOf(const pugi::xml_node& tei) {
        // A missing step gives a null node and so an empty title, for which Division puts "1".
        return tei.first_element_by_path("teiHeader/fileDesc/titleStmt/title");
    }

    // Tries, in turn, the first head or cb:mulu that is not empty, the attributes, and the
    // position. An empty head does not end the search. With type "chapter" and n "3" the name is
    // "chapter 3"; with one of the two, that one alone.
    std::string DivisionName(const pugi::xml_node& div) {
        std::string scratch;
        std::string name;
        for (pugi::xml_node c = div.first_child(); c && name.empty(); c = c.next_sibling()) {
            if (c.type() != pugi::node_element) continue;
            const std::string_view n = m_Doc.Name(c, scratch);
            if (n == "head") name = Collapse(m_Doc.PlainText(c));
            else if (n == "cb:mulu") {
                name = Collapse(m_Doc.PlainText(c));
                if (name.empty()) name = Collapse(c.attribute("n").value());
            }
        }
        if (name.empty()) {
            const std::string type = Collapse(div.attribute("type").value());
            const std::string n = Collapse(div.attribute("n").value());
            name = type.empty() ? n : n.empty() ? type : type + " " + n;
        }
        if (name.empty()) {
            // Its place among its sister divisions.
            int place = 1;
            // Counts earlier siblings of the division kind only, so paragraphs between them do not
            // matter: the third nameless division is "3".
            for (pugi::xml_node s = div.previous_sibling(); s; s = s.previous_sibling())
                if (s.type() == pugi::node_element && m_Doc.KindOf(s, scratch) == Kind::kDivision) ++place;
            name = std::to_string(place);
        }
        return Shorten(name, kMaxNameBytes);
    }

    // Text before the division is flushed first, under the parent's path. Text after it, still in
    // the parent, makes a further unit with the parent's path and number.
    void Division(const pugi::xml_node& node, const std::string& name) {
        EndBlock();
        FlushUnit();
        // The running number tells apart divisions of the same name. It follows document order
        // from 1 in each walk, so an outline and a full walk give a division the same number.
        m_Path.push_back({name.empty() ? std::string("1") : name, ++m_nDivisions});
        Children(node);
        EndBlock();
        // Must come before pop_back, because FlushUnit takes the current path for the unit.
        FlushUnit();
        m_Path.pop_back();
    }

    // Blocks do not nest in the output: an inner block ends the outer one, and what follows it in
    // the outer element becomes a new paragraph, EndBlock having cleared the kind.
    void Block(const pugi::xml_node& node, TextBlock::Kind kind) {
        EndBlock();
        m_Block.kind = kind;
        m_bBlockKindSet = true;
        Children(node);
        EndBlock();
    }

    void Line(const pugi::xml_node& node) {
        // A break is only a flag until the next text, so two in a row make one new line and none
        // leaves an empty one. For two l elements the flag is set after the first and again before
        // the second, giving two lines.
        if (HasText()) m_bBreak = true;
        Children(node);
        if (HasText()) m_bBreak = true;
    }

    void Spaced(const pugi::xml_node& node) {
        Text(" ");
        Children(node);
        Text(" ");
    }

    // In a note a break is only a space and its id is not taken, so the main text's line ids stay
    // in step.
    void LineBreak(const pugi::xml_node& node) {
        if (m_nNote > 0) return Text(" ");
        if (HasText()) m_bBreak = true;
        // Held until Word opens the next line and stores it there.
        m_strLineId = Collapse(node.attribute("n").value());
        if (m_strLineId.empty()) m_strLineId = Collapse(IdOf(node));
    }

    void PageBreak(const pugi::xml_node& node) {
        if (m_nNote > 0) return;
        // The xml:id where it holds the page number (a full citation id),
        // else the edition and page number, with an id of another kind after.
        const std::string xmlId = Collapse(IdOf(node));
        const std::string n = Collapse(node.attribute("n").value());
        const std::string ed = Collapse(node.attribute("ed").value());
        // With ed "T" and n "12" this is "T 12". An xml:id "T01p12" contains the number and
        // replaces it; an xml:id "pb5" does not and is added: "T 12 pb5".
        std::string id = n.empty() ? std::string() : ed.empty() ? n : ed + " " + n;
        if (!xmlId.empty()) id = n.empty() || xmlId.find(n) != std::string::npos ? xmlId : id + " " + xmlId;
        // The block goes on on the new page as a block of its own.
        const TextBlock::Kind kind = m_Block.kind;
        const bool open = m_bBlockKindSet;
        // EndBlock clears the kind, hence the copies above: a heading cut by a page goes on as a
        // heading.
        EndBlock();
        if (open) {
            m_Block.kind = kind;
            m_bBlockKindSet = true;
        }
        // Set even when the id is empty; a page without a number is still a new page.
        m_bPage = true;
        m_strPageId = Shorten(id, kMaxNameBytes);
    }

    void Note(const pugi::xml_node& node) {
        const std::string place = node.attribute("place").value();
        const std::string type = node.attribute("type").value();
        const bool inlineNote = place == "inline" || type == "inline" || place == "interlinear" ||
                                type == "interlinear";
        // A counter and not a flag, because notes can stand inside notes or readings. It goes up
        // before the opening bracket so that the brackets belong to the note's run.
        ++m_nNote;
        if (!inlineNote) Text("\xE3\x80\x94");  // 〔
        Children(node);
        if (!inlineNote) Text("\xE3\x80\x95");  // 〕
        --m_nNote;
    }

    void App(const pugi::xml_node& app) {
        std::string scratch;
        pugi::xml_node lem;
        std::vector<pugi::xml_node> readings;
        // The lambda takes itself as an argument in order to recurse into rdgGrp, whose readings
        // join the same flat list. The first lem found is kept.
        auto collect = [&](const pugi::xml_node& parent, auto& self) -> void {
            for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
                if (c.type() != pugi::node_element) continue;
                const std::string_view n = m_Doc.Name(c, scratch);
                if (n == "lem" && !lem) lem = c;
                else if (n == "rdg") readings.push_back(c);
                else if (n == "rdgGrp") self(c, self);
            }
        };
        collect(app, collect);
        // Without a lem the first reading serves as the text and is removed from the list, so it
        // is not shown twice.
        if (!lem && !readings.empty()) {
            lem = readings.front();
            readings.erase(readings.begin());
        }
        // The lem goes through the normal walk and keeps its notes and breaks; readings below are
        // reduced to plain text.
        if (lem) Children(lem);
        if (readings.empty()) return;
        // For lem 甲, a rdg 乙 with wit "#A #B" and an empty rdg with wit "#C", the line reads 甲〔乙（A
        // B）；—（C）〕.
        std::string mark = "\xE3\x80\x94";  // 〔
        for (std::size_t i = 0; i < readings.size(); ++i) {
            if (i) mark += "\xEF\xBC\x9B";  // ；
            std::string text = Collapse(m_Doc.PlainText(readings[i]));
            mark += text.empty() ? "\xE2\x80\x94" : text;  // — an omission
            const std::string wit = Witnesses(readings[i].attribute("wit").value());
            if (!wit.empty()) mark += "\xEF\xBC\x88" + wit + "\xEF\xBC\x89";  // （wit）
        }
        mark += "\xE3\x80\x95";  // 〕
        // Word marks a run as a note by this count, so the apparatus stays apart from the lem in
        // front of it.
        ++m_nNote;
        Text(mark);
        --m_nNote;
    }

    // Exactly one alternative is walked. The first corr, reg or expan wins wherever it stands: sic
    // followed by corr gives the corr. Failing these, the first element is taken.
    void Choice(const pugi::xml_node& choice) {
        std::string scratch;
        pugi::xml_node chosen;
        for (pugi::xml_node c = choice.first_child(); c && !chosen; c = c.next_sibling()) {
            if (c.type() != pugi::node_element) continue;
            const std::string_view n = m_Doc.Name(c, scratch);
            if (n == "corr" || n == "reg" || n == "expan") chosen = c;
        }
        for (pugi::xml_node c = choice.first_child(); c && !chosen; c = c.next_sibling())
            if (c.type() == pugi::node_element) chosen = c;
        if (chosen) Node(chosen);
    }

    // Picks the first cb:t whose language starts with "zh" ("zh-Hant" too), else the first
    // element, as main text. The others become notes without brackets, in the order of the source.
    // Text directly between them is layout and is dropped.
    void Translations(const pugi::xml_node& tt) {
        std::string scratch;
        pugi::xml_node main;
        for (pugi::xml_node c = tt.first_child(); c && !main; c = c.next_sibling())
            if (c.type() == pugi::node_element && m_Doc.Name(c, scratch) == "cb:t" &&
                std::strncmp(c.attribute("xml:lang").value(), "zh", 2) == 0)
                main = c;
        for (pugi::xml_node c = tt.first_child(); c && !main; c = c.next_sibling())
            if (c.type() == pugi::node_element) main = c;
        for (pugi::xml_node c = tt.first_child(); c; c = c.next_sibling()) {
            if (c == main) {
                Node(c);
            } else if (c.type() == pugi::node_element) {
                ++m_nNote;
                Text(" ");
                Node(c);
                --m_nNote;
            }
        }
    }

    // Running text into the current line.
    void Text(const std::string& text) { Text(text.c_str()); }
    // White space is remembered and not written. The flag outlasts the call, so a space at the end
    // of one element still separates it from the text of the next.
    void Text(const char* text) {
        const bool note = m_nNote > 0;
        for (const char* p = text; *p;) {
            if (IsSpace(*p)) {
                m_bSpace = true;
                ++p;
                continue;
            }
            const char* start = p;
            while (*p && !IsSpace(*p)) ++p;
            Word(start, static_cast<std::size_t>(p - start), note);
        }
    }

    // A stretch without white space.
    void Word(const char* s, std::size_t n, bool note) {
        // An outline needs only to know that the unit has text. No line is built, so HasText stays
        // false and breaks have no effect.
        if (m_bOutline) {
            m_bUnitText = true;
            return;
        }
        // Text outside any block, or after an inner one, opens a paragraph.
        if (!m_bBlockKindSet) {
            m_Block.kind = TextBlock::kParagraph;
            m_bBlockKindSet = true;
        }
        if (m_Block.lines.empty() || m_bBreak) {
            if (m_bBreak && !m_Block.lines.empty() && m_Block.kind == TextBlock::kHeading) {
                m_bSpace = true;  // a heading stays one line
            } else {
                m_Block.lines.emplace_back();
                // lineIds runs parallel to lines, with an empty string where no id was waiting.
                // The clear is needed because a moved-from string has no defined content.
                m_Block.lineIds.push_back(std::move(m_strLineId));
                m_strLineId.clear();
                // A new line starts without a space, and a last code point of 0 says that nothing
                // precedes the next character.
                m_bSpace = false;
                m_nLastCp = 0;
            }
            m_bBreak = false;
        }
        // A page can be marked only on a block whose first line is still empty. PageBreak ends the
        // block beforehand, so the next text meets this condition.
        if (m_bPage && m_Block.lines.size() == 1 && m_Block.lines[0].empty()) {
            m_Block.newPage = true;
            m_Block.sourcePage = std::move(m_strPageId);
            m_strPageId.clear();
            m_bPage = false;
        }
        TextLine& line = m_Block.lines.back();
        // A line is a list of runs, a new one starting wherever main text and note alternate.
        if (line.empty() || line.back().note != note) line.push_back(TextRun{std::string(), note});
        std::string& out = line.back().text;
        const std::uint32_t first = CodePointAt(s, n);
        // A space between two wide characters comes from the file's line layout and is dropped:
        // "甲\n乙" gives "甲乙", while "甲 b" keeps its space.
        if (m_bSpace && m_nLastCp != 0 && !(IsWide(m_nLastCp) && IsWide(first))) out.push_back(' ');
        m_bSpace = false;
        out.append(s, n);
        // The last character's code point, for the next space.
        std::size_t i = n;
        while (i > 0 && (static_cast<unsigned char>(s[i - 1]) & 0xC0) == 0x80) --i;
        // From the end back over continuation bytes, then one more onto the lead byte: for a
        // three-byte word i goes 3, 2, 1, then 0.
        if (i > 0) --i;
        const std::uint32_t last = CodePointAt(s + i, n - i);
        // A broken character counts as a narrow one. A 0 would look like the start of a line and
        // swallow the next space.
        m_nLastCp = last ? last : 'x';
    }

    // Lines are made only by Word, together with their first text, so having a line means having
    // text.
    bool HasText() const { return !m_Block.lines.empty(); }

    // Resets everything that belongs to the block. The line id, page flag and page id are left
    // alone on purpose: they wait for the next text, whichever block it comes in.
    void EndBlock() {
        if (!m_Block.Empty()) m_Unit.blocks.push_back(std::move(m_Block));
        m_Block = TextBlock();
        m_bBlockKindSet = false;
        m_bBreak = false;
        m_bSpace = false;
        m_nLastCp = 0;
    }

    // EndBlock must run first, or the open block would stay out of the unit. Units without text
    // are not handed on; in an outline the flag stands in for the missing blocks.
    void FlushUnit() {
        if (!m_bOk || (m_Unit.blocks.empty() && !m_bUnitText)) return;
        m_Unit.divisions = m_Path;
        // A false from the sink ends the walk: the child loops test m_bOk, and later flushes do
        // nothing.
        if (!m_Sink(m_Unit, m_pError)) m_bOk = false;
        m_Unit.blocks.clear();
        m_bUnitText = false;
    }

    const CTeiDocument::UnitSink& m_Sink;
    const CTeiDocument::Impl& m_Doc;
    std::map<std::string, std::uint64_t>& m_Unknown;
    std::vector<TeiDivision> m_Path;
    std::uint64_t m_nDivisions = 0;
    TeiUnit m_Unit;
    TextBlock m_Block;
    bool m_bBlockKindSet = false;
    bool m_bBreak = false;  // the next text starts a new line
    bool m_bSpace = false;  // white space before the next text
    std::uint32_t m_nLastCp = 0;
    std::string m_strLineId;  // the id of the next line
    bool m_bPage = false;     // the next text starts a page
    std::string m_strPageId;
    // Above 0 inside a note, a variant reading or a secondary translation.
    int m_nNote = 0;
    int m_nDepth = 0;
    bool m_bOk = true;
    const bool m_bOutline;
    bool m_bUnitText = false;  // outline: the unit has text
};

// What pugixml's status means the file should have had at that place.
std::string Expected(pugi::xml_parse_status status) {
    switch (status) {
        case pugi::status_unrecognized_tag: return "expected an element name, a comment or a declaration after \"<\"";
        case pugi::status_bad_pi: return "expected a well-formed processing instruction \"<?…?>\"";
        case pugi::status_bad_comment: return "expected a comment closed by \"-->\"";
        case pugi::status_bad_cdata: return "expected a CDATA section closed by \"]]>\"";
        case pugi::status_bad_doctype: return "expected a well-formed document type declaration";
        case pugi::status_bad_pcdata: return "expected text";
        case pugi::status_bad_start_element: return "expected a well-formed start tag (name, attributes, \">\")";
        case pugi::status_bad_attribute: return "expected an attribute: name=\"value\"";
        case pugi::status_bad_end_element: return "expected a well-formed end tag \"</name>\"";
        case pugi::status_end_element_mismatch:
            return "expected the end tag of the element open there (end tag without its start tag, or an "
                   "element left open)";
        case pugi::status_no_document_element: return "expected a root element";
        // Covers the statuses not listed, out of memory among them.
        default: return "not well-formed XML";
    }
}

}  // namespace

// An empty Impl from the start lets Walk on a fresh object report an error and not follow a null
// pointer.
CTeiDocument::CTeiDocument() : m_pImpl(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to destroy it.
CTeiDocument::~CTeiDocument() = default;

// Starts from a fresh Impl, so nothing of an earlier document remains, whether or not this parse
// succeeds.
bool CTeiDocument::Parse(std::string bytes, const std::string& name, std::string* error) {
    m_pImpl = std::make_unique<Impl>();
    m_strTitle.clear();
    m_strAuthor.clear();
    m_Unknown.clear();
    Impl& d = *m_pImpl;
    // pugixml drops text nodes made only of white space by default. Without the extra flag the
    // space in "<hi>a</hi> <hi>b</hi>" would vanish and give "ab".
    const unsigned options = pugi::parse_default | pugi::parse_ws_pcdata;
    // The encoding is fixed as UTF-8, whatever the XML declaration says.
    const pugi::xml_parse_result r = d.doc.load_buffer(bytes.data(), bytes.size(), options, pugi::encoding_utf8);
    if (!r)
        return Fail(error, name + ":" + XmlPlace(bytes.data(), bytes.size(), static_cast<std::size_t>(r.offset)) +
                               ": " + Expected(r.status));
    // The document holds its own copy.
    std::string().swap(bytes);
    d.root = d.doc.document_element();
    // Must run before the first call of Name, which needs both prefixes. Only declarations on the
    // root are seen; "xmlns:tei" bound to the TEI namespace gives "tei:".
    for (pugi::xml_attribute a = d.root.first_attribute(); a; a = a.next_attribute()) {
        const std::string_view n = a.name();
        if (n.compare(0, 6, "xmlns:") != 0) continue;
        if (std::strcmp(a.value(), kTeiNamespace) == 0) d.teiPrefix = std::string(n.substr(6)) + ":";
        if (std::strcmp(a.value(), kCbetaNamespace) == 0) d.cbPrefix = std::string(n.substr(6)) + ":";
    }
    std::string scratch;
    const std::string_view rootName = d.Name(d.root, scratch);
    if (rootName != "TEI" && rootName != "teiCorpus")
        return Fail(error, name + ": the root element is <" + std::string(d.root.name()) +
                               ">, expected <TEI> or <teiCorpus>");
    // The header is optional: without one, title, author and glyph table stay empty and the parse
    // still succeeds.
    const pugi::xml_node header = d.Child(d.root, "teiHeader");
    if (header) {
        // Before the title and author, since their text may contain g elements.
        d.ReadCharDecl(header);
        const pugi::xml_node fileDesc = d.Child(header, "fileDesc");
        const pugi::xml_node stmt = d.Child(fileDesc, "titleStmt");
        pugi::xml_node first, main, chinese;
        for (pugi::xml_node c = stmt.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element) continue;
            const std::string_view n = d.Name(c, scratch);
            if (n == "title") {
                if (!first) first = c;
                if (!main && std::strcmp(c.attribute("type").value(), "main") == 0) main = c;
                if (!chinese && std::strncmp(c.attribute("xml:lang").value(), "zh", 2) == 0) chinese = c;
            } else if (n == "author" && m_strAuthor.empty()) {
                m_strAuthor = Shorten(Collapse(d.PlainText(c)), kMaxNameBytes);
            }
        }
        // A title of type "main" goes first, then the first Chinese one, then the first of all.
        const pugi::xml_node title = main ? main : chinese ? chinese : first;
        if (title) m_strTitle = Shorten(Collapse(d.PlainText(title)), kMaxNameBytes);
    }
    return true;
}

// Changes nothing in the parsed document, so it can run several times on one parse, for instance
// as an outline and then in full.
bool CTeiDocument::Walk(const UnitSink& sink, std::string* error, bool outline) {
    Impl& d = *m_pImpl;
    if (!d.root) return Fail(error, "no document parsed");
    // The counts are those of the latest walk and do not add up over several.
    m_Unknown.clear();
    CWalker walker(sink, d, m_Unknown, outline);
    walker.m_pError = error;
    // After a failure Finish is not called, so the unfinished unit does not reach the sink.
    if (!walker.Container(d.root)) return false;
    return walker.Finish();
}

}  // namespace koten::build
