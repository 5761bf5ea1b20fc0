// koten-tool build --from tei and --from orgtext, run as a separate
// process on small documents written here: the book's structure, pages cut
// at the source's page breaks with its page and line ids in the label, notes
// and readings found by the annotation search and not by the main-text one,
// resolved glyphs, nothing of a source turned into markup, and the errors on
// bad input (file:line:column, an empty source, the destination untouched).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "core/common/utf.h"
#include "core/contents/contents.h"
#include "core/corpus/filelist.h"
#include "core/search/index.h"
#include "support/temp_dir.h"
#include "tools/run_tool.h"

namespace koten {
namespace {

namespace fs = std::filesystem;

using test::RunTool;
using test::ToolRun;

// ASSERT_TRUE may only stand in a function returning void, and it leaves just this helper: the
// calling test goes on with the failure recorded.
void WriteFile(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(f.good()) << p;
}

// Quotes a path for the command line given to RunTool. Nothing in s is escaped, so s must not hold
// a single quote itself.
std::string Quote(const std::string& s) { return "'" + s + "'"; }

// Documents holding hits of a search (1-based page order of the book).
std::map<std::uint32_t, std::uint32_t> Search(const std::string& dir, SearchTarget target, const std::string& query) {
    // The index is opened anew on each call with the wanted target, so the same word can be looked
    // up in the main text, in the notes or in both. The keys of the result count from 0, the same
    // numbers that Page takes.
    CIndex index;
    EXPECT_TRUE(index.Open(dir, "Index", target));
    index.SearchAnd(Utf8ToUtf16(query), true, false);
    std::map<std::uint32_t, std::uint32_t> out;
    // Documents and hit counts come as two parallel lists, joined here by position. A page without
    // hits gets no entry, so a search that finds nothing compares equal to an empty map.
    for (std::size_t i = 0; i < index.GetResultDocs().size(); ++i)
        out[index.GetResultDocs()[i]] = index.GetResultHits()[i];
    return out;
}

// The contents as "level:name" lines.
std::string Outline(const std::string& dir) {
    CContents contents;
    EXPECT_TRUE(contents.Load(dir + "/vesk.dir", nullptr).opened);
    std::string out;
    // Node 0 is left out; the entries the tests expect begin at node 1. Each entry is followed by
    // a space, the last one too, so an expected outline has to end in a space.
    for (int i = 1; i < contents.NodeCount(); ++i)
        out += std::to_string(contents.Item(i).level) + ":" + Utf16ToUtf8(contents.Item(i).Name()) + " ";
    return out;
}

// The page as stored, markup included; doc counts from 0 in book order. The checks are EXPECT
// because ASSERT cannot be used in a function that returns a value, so after a failed open the
// read is still tried.
std::string Page(const std::string& dir, std::uint32_t doc) {
    CFileList files;
    EXPECT_TRUE(files.Open(dir, "Index"));
    std::string text;
    EXPECT_TRUE(files.ReadText(doc, text));
    return text;
}

// Two outer divisions hold three inner ones. The first inner one has two pb, the second one, the
// third none, which makes 3 + 1 = 4 pages. The tests count on this, and on each note, reading and
// glyph standing on its page, so a change here moves their page numbers and hit counts. The text
// starts right after the opening parenthesis because an XML declaration must be the very first
// thing in a document.
constexpr const char* kSutra = R"(<?xml version="1.0" encoding="UTF-8"?>
<TEI xmlns="http://www.tei-c.org/ns/1.0" xmlns:cb="http://www.cbeta.org/ns/1.0">
<teiHeader><fileDesc><titleStmt><title>長阿含經</title><author>佛陀耶舍</author></titleStmt></fileDesc>
<encodingDesc><charDecl>
<char xml:id="CB00178"><charName>CBETA CHARACTER CB00178</charName><mapping type="unicode">𪞲</mapping></char>
</charDecl></encodingDesc></teiHeader>
<text><body>
<cb:div type="fen"><cb:mulu level="1">第一分</cb:mulu>
<cb:div type="jing"><head>大本經</head>
<pb n="0001a" xml:id="T01.0001.0001a" ed="T"/>
<lb n="0001a01" ed="T"/><p>如是我聞<note place="inline">秦言</note>一時佛在舍衛國<g ref="#CB00178"/>樹園，
<lb n="0001a02" ed="T"/>與大比丘<app><lem wit="【大】">眾</lem><rdg wit="【宋】【元】">衆</rdg></app>千二百五十人俱。</p>
<pb n="0001b" xml:id="T01.0001.0001b" ed="T"/>
<lb n="0001b01" ed="T"/><p>爾時世尊告諸比丘<note n="0001001" place="foot">校勘之記</note>。</p>
</cb:div>
<cb:div type="jing"><head>遊行經</head>
<pb n="0011a" xml:id="T01.0001.0011a" ed="T"/>
<lb n="0011a01" ed="T"/><p>佛在羅閱祇耆闍崛山中。</p>
</cb:div>
</cb:div>
<cb:div type="fen"><cb:mulu level="1">第二分</cb:mulu>
<cb:div type="jing"><head>典尊經</head><p>如是我聞。</p></cb:div>
</cb:div>
</body></text></TEI>
)";

// Checks one built book from four sides: the contents, the file list, the stored pages and the
// search index.
TEST(BuildTei, ShapesTheBookAndItsPagesFromTheDocument) {
    test::TempDir tmp;
    WriteFile(tmp.File("src/t0001.xml"), kSutra);
    const std::string out = tmp.File("book");
    const ToolRun r = RunTool(tmp, "build --from tei " + Quote(tmp.File("src/t0001.xml")) + " --out " + Quote(out));
    ASSERT_EQ(r.status, 0) << r.err;
    // Two levels of divisions: the part from the title, books from the
    // outer divisions, volumes from the inner ones.
    EXPECT_EQ(Outline(out), "1:長阿含經 2:第一分 3:大本經 3:遊行經 2:第二分 3:典尊經 ");

    CFileList files;
    ASSERT_TRUE(files.Open(out, "Index"));
    ASSERT_EQ(files.GetRecordCount(), 4u) << "a page for each pb, one for the volume without pb";
    std::string name;
    // Records count from 0 but page file names from 1, so record 1 is 0002.htm. The folders before
    // it are the part, book and volume names of the outline.
    ASSERT_TRUE(files.GetName(1, name));
    EXPECT_EQ(name, "長阿含經\\第一分\\大本經\\0002.htm");
    const std::string first = Page(out, 0), second = Page(out, 1);
    // The label runs from the first lb of the page to its last. The second page has a single lb,
    // so its label below shows one id and no range.
    EXPECT_NE(first.find("原頁 T01.0001.0001a<br>行 0001a01–0001a02"), std::string::npos) << first;
    EXPECT_NE(first.find("<title>第一分　大本經　第1頁　T01.0001.0001a</title>"), std::string::npos) << first;
    EXPECT_NE(first.find("舍衛國𪞲樹園"), std::string::npos) << "the g resolved";
    // The lb falls inside the paragraph and becomes a line break there. The reading beside the
    // lemma does not interrupt this check, which stops at the lemma.
    EXPECT_NE(first.find("國𪞲樹園，<br>與大比丘眾"), std::string::npos) << "a line from lb";
    EXPECT_NE(second.find("原頁 T01.0001.0001b<br>行 0001b01"), std::string::npos) << second;
    // The opening words belong before the second pb; finding them here would mean that the page
    // was not cut at it.
    EXPECT_EQ(second.find("如是我聞"), std::string::npos);

    using Hits = std::map<std::uint32_t, std::uint32_t>;
    // The inline note, the reading and the foot note are annotations.
    EXPECT_EQ(Search(out, SearchTarget::kNotes, "秦言"), (Hits{{0, 1}}));
    // Each annotation is searched twice, since a hit in the notes alone would not show that the
    // word stays out of the main text.
    EXPECT_EQ(Search(out, SearchTarget::kMain, "秦言"), Hits{});
    EXPECT_EQ(Search(out, SearchTarget::kNotes, "衆"), (Hits{{0, 1}}));
    EXPECT_EQ(Search(out, SearchTarget::kMain, "衆"), Hits{});
    // The phrase begins before the app element and ends in its lemma, so this hit shows that the
    // lemma reads on with the text around it.
    EXPECT_EQ(Search(out, SearchTarget::kMain, "比丘眾"), (Hits{{0, 1}}));
    EXPECT_EQ(Search(out, SearchTarget::kNotes, "校勘"), (Hits{{1, 1}}));
    // The phrase opens both the first volume and the last one, whose only page is the fourth,
    // number 3.
    EXPECT_EQ(Search(out, SearchTarget::kWhole, "如是我聞"), (Hits{{0, 1}, {3, 1}}));
    EXPECT_EQ(r.out.find("not known"), std::string::npos) << r.out;
}

// The same two documents are built three times, with the default levels, with more than they have
// and with fewer. a.xml has one level of divisions and b.xml two.
TEST(BuildTei, TakesAFolderAndTheLevelsAsGiven) {
    test::TempDir tmp;
    WriteFile(tmp.File("src/b.xml"), kSutra);
    WriteFile(tmp.File("src/a.xml"),
              "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\"><teiHeader><fileDesc><titleStmt><title>Odes</title>"
              "</titleStmt></fileDesc></teiHeader><text><body><div type=\"ode\" n=\"1\"><lg><l>Arma virumque</l>"
              "<l>cano</l></lg></div></body></text></TEI>");
    // Must be passed over without failing the build, as the source is a folder that also holds TEI
    // files.
    WriteFile(tmp.File("src/notes.txt"), "not a TEI file");
    std::string out = tmp.File("book");
    ToolRun r = RunTool(tmp, "build --from tei " + Quote(tmp.File("src")) + " --out " + Quote(out));
    ASSERT_EQ(r.status, 0) << r.err;
    // a.xml comes first although it was written second. With one level of divisions its title
    // becomes the book and the folder name the part; with two levels, the title of b.xml is itself
    // the part. The division of a.xml has no head, so its name is made of its type and n: "ode 1".
    EXPECT_EQ(Outline(out), "1:src 2:Odes 3:ode 1 1:長阿含經 2:第一分 3:大本經 3:遊行經 2:第二分 3:典尊經 ")
        << "each document at its own depth";
    out = tmp.File("book3");
    r = RunTool(tmp, "build --from tei " + Quote(tmp.File("src")) + " --levels 3 --out " + Quote(out));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Outline(out), "1:Odes・ode 1 2:ode 1 3:ode 1 1:長阿含經・第一分 2:大本經 3:大本經 2:遊行經 3:遊行經 "
                            "1:長阿含經・第二分 2:典尊經 3:典尊經 ")
        << "missing levels repeat the one below; the title goes before a division's part name";
    out = tmp.File("book1");
    r = RunTool(tmp, "build --from tei " + Quote(tmp.File("src")) + " --levels 1 --out " + Quote(out));
    ASSERT_EQ(r.status, 0) << r.err;
    // With one level only the outer divisions become volumes. The inner ones drop out of the
    // contents, and both documents now share the part named after the folder.
    EXPECT_EQ(Outline(out), "1:src 2:Odes 3:ode 1 2:長阿含經 3:第一分 3:第二分 ");
    EXPECT_NE(Page(out, 0).find("Arma virumque<br>cano"), std::string::npos);
}

// The source tries markup by three ways: escaped text and attribute values, which the XML parser
// turns back into angle brackets, real elements of HTML, and a CDATA section.
TEST(BuildTei, NothingOfTheSourceBecomesMarkup) {
    test::TempDir tmp;
    WriteFile(tmp.File("evil.xml"),
              "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\"><teiHeader><fileDesc><titleStmt>"
              "<title>&lt;b&gt;T&lt;/b&gt;</title></titleStmt></fileDesc></teiHeader><text><body>"
              "<div type=\"&lt;i&gt;x\"><pb n=\"&lt;img src=x&gt;\"/><head>&lt;h1&gt;H&amp;amp;</head>"
              "<p>&lt;script&gt;alert(1)&lt;/script&gt;<a href=\"http://example.com/\">link</a>"
              "<img src=\"http://example.com/i.png\"/><graphic url=\"http://example.com/g.png\"/>"
              "<script>alert(2)</script><![CDATA[<iframe src=\"http://example.com/\">]]>"
              "<app><lem>甲</lem><rdg wit=\"&lt;u&gt;\">&lt;s&gt;</rdg></app>"
              "<note>&lt;a href='http://example.com/'&gt;</note></p></div></body></text></TEI>");
    const std::string out = tmp.File("book");
    const ToolRun r = RunTool(tmp, "build --from tei " + Quote(tmp.File("evil.xml")) + " --out " + Quote(out));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string page = Page(out, 0);
    // The tags are spelled so that the page's own markup does not match: "<b>" is closed because a
    // bare "<b" would also find "<br>", while "<img" is left open because attributes would follow.
    for (const char* tag : {"<script", "<img", "<a ", "<iframe", "<b>", "<i>", "<h1", "<u>", "<s>"})
        EXPECT_EQ(page.find(tag), std::string::npos) << tag << " in " << page;
    // The other half of the check: the text must still be there, escaped once more. The heading's
    // "&amp;amp;" parses to "&amp;", which the page has to write as "&amp;amp;" again. The last
    // entry is the reading followed by its witness in parentheses.
    for (const char* text : {"&lt;script&gt;alert(1)&lt;/script&gt;", "link", "alert(2)", "&lt;iframe",
                             "&lt;h1&gt;H&amp;amp;", "原頁 &lt;img src=x&gt;", "〔&lt;s&gt;（&lt;u&gt;）〕"})
        EXPECT_NE(page.find(text), std::string::npos) << text << " not in " << page;
    // One each of a, img and script. The iframe is not counted, since inside CDATA it is text and
    // not an element.
    EXPECT_NE(r.out.find("3 elements of 3 kinds not known to the TEI importer, kept as their text: <a> 1, <img> 1, "
                         "<script> 1"),
              std::string::npos)
        << r.out;
}

TEST(BuildTei, RefusesBadInputAndLeavesTheDestinationUntouched) {
    // name is a path below src, and expect is a piece of stderr, not the whole message.
    struct Case {
        const char* what;
        const char* name;
        const char* bytes;
        const char* expect;
    };
    // Columns count characters from 1, not bytes: in the third line of the first case <p> takes 1
    // to 3, 甲 takes 4 and "</" takes 5 and 6, so the wrong name starts at 7. In the second case
    // column 14 is the unquoted value after "x=". An empty head, blanks and a lone pb do not count
    // as text.
    const Case cases[] = {
        {"malformed XML", "bad.xml", "<TEI>\n<text><body>\n<p>甲</div>\n</body></text></TEI>",
         "bad.xml:3:7: expected the end tag of the element open there"},
        {"a bad attribute", "bad.xml", "<TEI><text x=1>", "bad.xml:1:14: expected an attribute"},
        {"no text", "empty.xml",
         "<TEI><teiHeader/><text><body><div><head/><p>  </p><pb n=\"1\"/></div></body></text></TEI>",
         "empty.xml: the TEI document holds no text"},
        {"not TEI", "page.xml", "<html/>", "expected <TEI> or <teiCorpus>"},
        {"no TEI files in the folder", "dir/readme.md", "x", "holds no TEI files"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir tmp;
        WriteFile(tmp.File(std::string("src/") + c.name), c.bytes);
        // The destination exists beforehand with one file in it; the count of entries after the
        // failed build must still be 1.
        WriteFile(tmp.File("out/keep.txt"), "mine");
        // rfind with position 0 asks whether the name starts with "dir/". That case hands the tool
        // the folder, the others the file itself.
        const std::string source = std::string(c.name).rfind("dir/", 0) == 0 ? tmp.File("src/dir")
                                                                            : tmp.File(std::string("src/") + c.name);
        const ToolRun r = RunTool(tmp, "build --from tei " + Quote(source) + " --out " + Quote(tmp.File("out")));
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(c.expect), std::string::npos) << r.err;
        EXPECT_EQ(std::distance(fs::directory_iterator(tmp.File("out")), fs::directory_iterator()), 1);
    }
    test::TempDir tmp;
    // The text source is given an option that belongs to TEI; only the message is checked here.
    const ToolRun r = RunTool(tmp, "build --from text " + Quote(tmp.path()) + " --levels 2 --out " + Quote(tmp.File("o")));
    EXPECT_NE(r.err.find("--levels goes with --from tei"), std::string::npos) << r.err;
}

TEST(BuildOrgText, ShapesTextsVolumesAndPagesFromTheFiles) {
    test::TempDir tmp;
    // A ¶ ends a line of the text, and a line without one is joined to the next. Lines are counted
    // afresh after each pb: the first page has three, the heading included, and the second has
    // one, joined from two lines of the file.
    WriteFile(tmp.File("src/KR1a0001/KR1a0001_001.txt"),
              "# -*- mode: mandoku-view; -*-\n"
              "#+TITLE: 周易\n"
              "#+PROPERTY: ID KR1a0001\n"
              "#+PROPERTY: JUAN 001\n"
              "<pb:KR1a0001_tls_001-1a>¶\n"
              "* 上經¶\n"
              "乾：元亨利貞。¶\n"
              "初九：潛龍&KR0001;勿用。¶\n"
              "<pb:KR1a0001_tls_001-1b>¶\n"
              "九二：見龍在田，\n"
              "利見大人。¶\n");
    // Mixes bare newlines with CRLF on purpose. The entity is taken as a glyph name and not as an
    // XML escape, so it shows as ［amp］, while the tag around it is plain text.
    WriteFile(tmp.File("src/KR1a0001/KR1a0001_002.txt"),
              "#+TITLE: 周易\n#+PROPERTY: JUAN 002\r\n<pb:KR1a0001_tls_002-1a>¶\r\n坤：元亨。¶\r\n<b>&amp;</b>¶\r\n");
    // Has neither a JUAN property nor a pb: the volume takes its name from the heading, and the
    // whole file is one page.
    WriteFile(tmp.File("src/KR1a0002/KR1a0002_001.txt"), "#+TITLE: 尚書\n* 堯典¶\n曰若稽古。¶\n");
    const std::string out = tmp.File("book");
    const ToolRun r = RunTool(tmp, "build --from orgtext " + Quote(tmp.File("src")) + " --out " + Quote(out));
    ASSERT_EQ(r.status, 0) << r.err;
    // The two files of the first folder share a title and become volumes of one book. JUAN 001
    // gives 卷1, and goes before the heading that the first file also has.
    EXPECT_EQ(Outline(out), "1:src 2:周易 3:卷1 3:卷2 2:尚書 3:堯典 ");
    CFileList files;
    ASSERT_TRUE(files.Open(out, "Index"));
    ASSERT_EQ(files.GetRecordCount(), 4u);
    const std::string first = Page(out, 0), second = Page(out, 1), third = Page(out, 2);
    EXPECT_NE(first.find("原頁 KR1a0001_tls_001-1a<br>行 1–3"), std::string::npos) << first;
    EXPECT_NE(first.find("<p>乾：元亨利貞。<br>初九：潛龍［KR0001］勿用。</p>"), std::string::npos) << first;
    // The closing tag is part of the pattern to show that no range follows the 1.
    EXPECT_NE(second.find("原頁 KR1a0001_tls_001-1b<br>行 1</div>"), std::string::npos) << second;
    EXPECT_NE(second.find("<p>九二：見龍在田，利見大人。</p>"), std::string::npos) << "a line without ¶ goes on";
    EXPECT_NE(third.find("&lt;b&gt;［amp］&lt;/b&gt;"), std::string::npos) << third;
    EXPECT_EQ(Search(out, SearchTarget::kMain, "見龍"), (std::map<std::uint32_t, std::uint32_t>{{1, 1}}));
}

TEST(BuildOrgText, RefusesBadInput) {
    struct Case {
        const char* what;
        const char* file;
        const char* bytes;
        const char* expect;
    };
    const Case cases[] = {
        {"not UTF-8", "t/a.txt", "#+TITLE: x\n甲\n\xFF\n", "a.txt: line 3: not valid UTF-8"},
        {"no text", "t/a.txt", "#+TITLE: x\n<pb:p1>¶\n\n", "a.txt: the file has no text"},
        {"no files", "t/a.md", "甲", "holds no text files"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir tmp;
        WriteFile(tmp.File(std::string("src/") + c.file), c.bytes);
        const ToolRun r = RunTool(tmp, "build --from orgtext " + Quote(tmp.File("src")) + " --out " + Quote(tmp.File("out")));
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(c.expect), std::string::npos) << r.err;
        // Here the destination did not exist before, so a refused build must not have created it.
        EXPECT_FALSE(fs::exists(tmp.File("out")));
    }
}

}  // namespace
}  // namespace koten
