// The TEI reader: what each element of a document's text gives (units,
// blocks, lines, annotations, pages, glyphs, the cb: dialect), the header,
// the count of unknown elements and the place named for malformed XML, as
// tables of small documents and what they give.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bookbuild/tei_reader.h"

namespace koten::build {
namespace {

// A document around a body, with a header that declares three characters.
std::string Document(const std::string& body, const std::string& title = "<title>題</title>") {
    // The title argument fills the whole titleStmt, so a caller can pass several titles and an
    // author, or nothing. The cb prefix is bound here because the body cases use it. The ids are
    // the targets of the g cases. The bytes EE 80 80 and EE 80 81 are the private-use characters
    // U+E000 and U+E001, and "#none" is deliberately left undeclared.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\" xmlns:cb=\"http://www.cbeta.org/ns/1.0\">\n"
           "<teiHeader><fileDesc><titleStmt>" +
           title +
           "</titleStmt></fileDesc><encodingDesc><charDecl>\n"
           "<char xml:id=\"U1\"><charName>ONE</charName><mapping type=\"unicode\">𠀋</mapping></char>\n"
           "<char xml:id=\"N1\"><mapping type=\"PUA\">\xEE\x80\x80</mapping><mapping type=\"normal\">峰</mapping></char>\n"
           "<glyph xml:id=\"C1\"><glyphName>ODD GLYPH</glyphName><mapping type=\"PUA\">\xEE\x80\x81</mapping></glyph>\n"
           "<char xml:id=\"X1\"><mapping type=\"unicode\">U+2A7B2</mapping></char>\n"
           "<char xml:id=\"X2\"><mapping type=\"unicode\">U+E000</mapping><mapping type=\"normal\">U+5CF0</mapping></char>\n"
           "</charDecl></encodingDesc></teiHeader>\n<text><body>" +
           body + "</body></text></TEI>\n";
}

// Units as text: "[a/b] " before each unit's blocks; blocks as the text
// importer's tests show them ("#" a heading, lines joined by " / ", notes in
// <…>), "@id" where a block starts a source page, "{id}" before a line with
// an id.
std::string Show(const std::string& xml, std::string* unknown = nullptr) {
    // A failed Parse and a failed Walk both come back as an "error: " string, so a test compares
    // one string whether the document is read or refused.
    CTeiDocument doc;
    std::string error;
    if (!doc.Parse(xml, "doc.xml", &error)) return "error: " + error;
    std::string out;
    const bool ok = doc.Walk(
        [&](TeiUnit& unit, std::string*) {
            // Each call of the callback adds one bracketed unit. A division interrupted by a child
            // division is delivered again for the text after the child, so its path can appear
            // twice.
            if (!out.empty()) out += " || ";
            out += "[";
            // The divisions run from the outermost to the innermost, which gives "[上/一]" for a 一
            // inside 上.
            for (std::size_t i = 0; i < unit.divisions.size(); ++i) out += (i ? "/" : "") + unit.divisions[i].name;
            out += "]";
            for (const auto& b : unit.blocks) {
                out += b.kind == TextBlock::kHeading ? " #" : " ";
                if (b.newPage) out += "@" + b.sourcePage + " ";
                for (std::size_t l = 0; l < b.lines.size(); ++l) {
                    if (l) out += " / ";
                    // lineIds may be shorter than lines, so the index is checked before the id is
                    // read.
                    if (l < b.lineIds.size() && !b.lineIds[l].empty()) out += "{" + b.lineIds[l] + "}";
                    // Each run gets its own angle brackets, so two neighbouring notes shown as
                    // "<一二>" have been joined into one run. Separate runs would show as "<一><二>".
                    for (const auto& run : b.lines[l]) out += run.note ? "<" + run.text + ">" : run.text;
                }
                out += " |";
            }
            return true;
        },
        &error);
    if (!ok) return "error: " + error;
    // The tally is read only after a walk that succeeded. It is appended, not assigned, and each
    // entry ends in a space, which the expected strings must include.
    if (unknown) {
        for (const auto& u : doc.Unknown()) *unknown += u.first + "=" + std::to_string(u.second) + " ";
    }
    return out;
}

TEST(TeiReader, ReadsTheElementsOfTheText) {
    struct Case {
        const char* what;
        const char* body;
        const char* shown;
    };
    // Three rows need tracing. Among the pb elements, the id "X.1a" stands alone where it already
    // contains the n "1a", ed and n give "T 1b", and the id "wash", which lacks the n "7", follows
    // it as "7 wash". A division without head, type or n takes its place among its siblings, so
    // the one after "chapter 3" is 2. For g, N1 passes over its private-use mapping for the normal
    // one, C1 has only a private-use one and shows its name, and an undeclared ref gives its own
    // content or else 〓.
    const Case cases[] = {
        {"paragraphs directly in the body", "<p>甲乙</p><p>丙</p>", "[] 甲乙 | 丙 |"},
        {"a division named by its head", "<div><head>卷一</head><p>文</p></div>", "[卷一] #卷一 | 文 |"},
        {"nested divisions and text between them",
         "<div><head>上</head><p>序</p><div><head>一</head><p>甲</p></div><p>跋</p></div>",
         "[上] #上 | 序 | || [上/一] #一 | 甲 | || [上] 跋 |"},
        {"a division without a head: type and n, else its place",
         "<div type=\"chapter\" n=\"3\"><p>甲</p></div><div><p>乙</p></div><div><p>丙</p></div>",
         "[chapter 3] 甲 | || [2] 乙 | || [3] 丙 |"},
        {"lines from lb, the first one's id kept", "<p><lb n=\"01\"/>甲乙<lb n=\"02\"/>丙丁</p>", "[] {01}甲乙 / {02}丙丁 |"},
        {"an lb before its paragraph names the paragraph's first line", "<lb n=\"a1\"/><p>甲</p>", "[] {a1}甲 |"},
        {"verse lines", "<lg><l>床前明月光</l><l>疑是地上霜</l></lg>", "[] 床前明月光 / 疑是地上霜 |"},
        {"a pb splits its paragraph and names the page",
         "<pb n=\"1a\" xml:id=\"X.1a\"/><p>甲<pb n=\"1b\" ed=\"T\"/>乙<pb n=\"7\" xml:id=\"wash\"/>丙</p>",
         "[] @X.1a 甲 | @T 1b 乙 | @7 wash 丙 |"},
        {"an inline note stays where it is", "<p>子曰<note place=\"inline\">注也</note>學</p>", "[] 子曰<注也>學 |"},
        {"type inline too, and interlinear", "<p>甲<note type=\"inline\">一</note><note place=\"interlinear\">二</note></p>",
         "[] 甲<一二> |"},
        {"other notes in brackets", "<p>甲<note place=\"foot\" n=\"1\">校</note>乙</p>", "[] 甲<〔校〕>乙 |"},
        {"a reading after its lemma", "<p>與<app><lem wit=\"#A\">眾</lem><rdg wit=\"#B #C\">衆</rdg><rdg wit=\"#D\"/></app>俱</p>",
         "[] 與眾<〔衆（B C）；—（D）〕>俱 |"},
        {"an app without lem: the first reading is the text", "<p><app><rdg>甲</rdg><rdg wit=\"【宋】\">乙</rdg></app></p>",
         "[] 甲<〔乙（【宋】）〕> |"},
        {"g: a Unicode mapping, a normalised one, a name; own content; unknown",
         "<p><g ref=\"#U1\"/><g ref=\"#N1\"/><g ref=\"#C1\"/><g ref=\"#none\">字</g><g ref=\"#none\"/></p>",
         "[] 𠀋峰［ODD GLYPH］字〓 |"},
        {"g: a mapping written as a code point (U+XXXX), a private-use one passed over",
         "<p><g ref=\"#X1\"/><g ref=\"#X2\"/></p>", "[] 𪞲峰 |"},
        {"white space: one space between words, none between CJK characters",
         "<p>  Arma   virumque\n cano,\n  甲\n 乙 <hi>x</hi> <hi>y</hi></p>", "[] Arma virumque cano, 甲乙 x y |"},
        {"choice: the correction", "<p><choice><sic>teh</sic><corr>the</corr></choice></p>", "[] the |"},
        {"skipped elements", "<fw>running head</fw><p>甲<anchor xml:id=\"a\"/><gap/>乙<figure><graphic url=\"x.png\"/></figure></p>",
         "[] 甲乙 |"},
        {"a head inside a list is a heading", "<list><head>目</head><item>一</item><item>二</item></list>", "[] #目 | 一 / 二 |"},
        {"cb:div named by cb:mulu, cb:jhead a heading",
         "<cb:div type=\"xu\"><cb:mulu level=\"1\">序</cb:mulu><cb:juan fun=\"open\"><cb:jhead>經卷第一</cb:jhead></cb:juan>"
         "<p>文</p></cb:div>",
         "[序] #經卷第一 | 文 |"},
        {"cb:tt: the Chinese cb:t as text, the others as notes",
         "<p><cb:tt><cb:t xml:lang=\"sa\">dharma</cb:t><cb:t xml:lang=\"zh\">法</cb:t></cb:tt></p>", "[] <dharma>法 |"},
        {"markup-like text stays text", "<p>&lt;b&gt;a &amp; b&lt;/b&gt;<![CDATA[<i>]]></p>", "[] <b>a & b</b><i> |"},
        {"an unknown element keeps its text", "<p>甲<zz>乙</zz><yy/>丙</p>", "[] 甲乙丙 |"},
    };
    // The whole string is compared, so a stray unit, an extra block or an empty line fails a row
    // just as wrong text does.
    for (const Case& c : cases) EXPECT_EQ(Show(Document(c.body)), c.shown) << c.what;
}

TEST(TeiReader, TheOutlineHasTheUnitsOfTheFullWalk) {
    // The body mixes the shapes that could make the two walks disagree: text around divisions, a
    // division holding only a note, one holding only a heading, and one with nothing but white
    // space and a pb.
    const std::string xml = Document(
        "<p>前</p><div><head>上</head><div><head>一</head><p>甲</p></div><div><p><note>注</note></p></div>"
        "<div><head>空</head></div><div><p> </p><pb n=\"1\"/></div><p>跋</p></div>");
    CTeiDocument doc;
    std::string error;
    ASSERT_TRUE(doc.Parse(xml, "d.xml", &error)) << error;
    // Both walks run on the same parsed document, so the first must leave it fit for a second. A
    // "+" marks a unit that arrived with blocks.
    auto walk = [&](bool outline) {
        std::string out;
        EXPECT_TRUE(doc.Walk(
            [&](TeiUnit& unit, std::string*) {
                out += "[";
                for (const auto& d : unit.divisions) out += d.name + "/";
                out += unit.blocks.empty() ? "]" : "]+";
                return true;
            },
            &error, outline));
        return out;
    };
    // The unnamed division with the note is the second child of 上, hence "2". The division of
    // white space and a pb gives no unit in either walk.
    EXPECT_EQ(walk(false), "[]+[上/]+[上/一/]+[上/2/]+[上/空/]+[上/]+");
    // The outline must give the same paths in the same order but no blocks. If it skipped or added
    // a unit, the two lists would no longer match one to one.
    EXPECT_EQ(walk(true), "[][上/][上/一/][上/2/][上/空/][上/]");
}

TEST(TeiReader, CountsUnknownElementsByName) {
    std::string unknown;
    // The three zz are one with text, one empty and one inside a note outside the paragraph, so
    // the count covers all of these places.
    Show(Document("<p>甲<zz>乙</zz><zz/><yy>丙</yy></p><note><zz/></note>"), &unknown);
    // The names come out sorted, yy before zz, although zz is met first.
    EXPECT_EQ(unknown, "yy=1 zz=3 ");
    // Show appends to the string, so the first tally has to be cleared.
    unknown.clear();
    Show(Document("<div><head>h</head><p>甲<hi>乙</hi></p></div>"), &unknown);
    EXPECT_EQ(unknown, "");
}

TEST(TeiReader, TitleAndAuthorFromTheHeader) {
    struct Case {
        const char* stmt;
        const char* title;
        const char* author;
    };
    // A title of type "main" wins over an earlier one, and a Chinese title over an English one
    // before it. Runs of white space shrink to one space, and an empty titleStmt gives empty
    // strings, not an error.
    const Case cases[] = {
        {"<title>A</title><author>B  C</author>", "A", "B C"},
        {"<title>Sub</title><title type=\"main\">Main</title>", "Main", ""},
        {"<title xml:lang=\"en\">Long Discourses</title><title xml:lang=\"zh-Hant\">長阿含經</title>", "長阿含經", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        CTeiDocument doc;
        std::string error;
        ASSERT_TRUE(doc.Parse(Document("<p>x</p>", c.stmt), "d.xml", &error)) << error;
        EXPECT_EQ(doc.Title(), c.title) << c.stmt;
        EXPECT_EQ(doc.Author(), c.author) << c.stmt;
    }
}

TEST(TeiReader, NamesFileLineAndColumnOfMalformedXml) {
    struct Case {
        const char* what;
        const char* xml;
        const char* error;
    };
    // In the first row the 15 characters of the three start tags and the two of 甲乙 put the end tag
    // at column 18, so column 20 is the q after "</". Counted in bytes it would be 24. The wrong
    // root element is reported without a line and column.
    const Case cases[] = {
        {"an end tag that does not match", "<TEI>\n<text><body><p>甲乙</q></body></text></TEI>",
         "doc.xml:2:20: expected the end tag of the element open there"},
        {"an attribute without quotes", "<TEI>\n\n  <text a=b>", "doc.xml:3:11: expected an attribute"},
        {"an element left open", "<TEI><text>", "doc.xml:1:11: expected the end tag of the element open there"},
        {"not TEI", "<html><p>x</p></html>", "doc.xml: the root element is <html>, expected <TEI> or <teiCorpus>"},
        {"nothing", "", "doc.xml:1:1: expected a root element"},
    };
    for (const Case& c : cases) {
        const std::string got = Show(c.xml);
        // rfind with start 0 can match only at the beginning, so this is a prefix test, and the
        // message may go on after the expected part.
        EXPECT_EQ(got.rfind(std::string("error: ") + c.error, 0), 0u) << c.what << ": " << got;
    }
}

TEST(TeiReader, RefusesElementsNestedTooDeep) {
    std::string deep, ok;
    for (int i = 0; i < 5000; ++i) deep += "<hi>";
    deep += "x";
    for (int i = 0; i < 5000; ++i) deep += "</hi>";
    // With TEI, text, body and p around them, 900 hi elements make a depth of 904, still under the
    // limit of 1000.
    for (int i = 0; i < 900; ++i) ok += "<hi>";
    ok += "y";
    for (int i = 0; i < 900; ++i) ok += "</hi>";
    EXPECT_EQ(Show(Document("<p>" + deep + "</p>")), "error: elements nested deeper than 1000");
    EXPECT_EQ(Show(Document("<p>" + ok + "</p>")), "[] y |");
}

TEST(TeiReader, PlaceCountsCharactersNotBytes) {
    const std::string s = "甲乙\n丙x";
    EXPECT_EQ(XmlPlace(s.data(), s.size(), 0), "1:1");
    EXPECT_EQ(XmlPlace(s.data(), s.size(), 6), "1:3");
    EXPECT_EQ(XmlPlace(s.data(), s.size(), 10), "2:2");
    EXPECT_EQ(XmlPlace(s.data(), s.size(), 99), "2:3");
}

}  // namespace
}  // namespace koten::build
