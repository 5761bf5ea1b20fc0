// koten-tool build, run as a separate process: the text-tree importer, the
// variant groups, the chinese-poetry importer on a tiny package-like tree,
// and the errors on bad input. The data sets are read back with the core
// readers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/common/utf.h"
#include "core/contents/contents.h"
#include "core/contents/works.h"
#include "core/corpus/filelist.h"
#include "core/search/index.h"
#include "support/poetry_package.h"
#include "support/temp_dir.h"
#include "tools/run_tool.h"

namespace koten {
namespace {

namespace fs = std::filesystem;

using test::RunTool;
using test::ToolRun;

void WriteFile(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(f.good()) << p;
}

std::string Quote(const std::string& s) { return "'" + s + "'"; }

// Hits per document of a search, as a map.
std::map<std::uint32_t, std::uint32_t> Search(CIndex& index, const std::string& query, bool fold) {
    std::u16string q = Utf8ToUtf16(query);
    index.SearchAnd(q, true, fold);
    std::map<std::uint32_t, std::uint32_t> out;
    for (std::size_t i = 0; i < index.GetResultDocs().size(); ++i)
        out[index.GetResultDocs()[i]] = index.GetResultHits()[i];
    return out;
}

// A small book: two parts in prefixed order, a poem book and a prose book.
void WriteTextTree(const fs::path& root) {
    WriteFile(root / "2_集部/01 唐詩/01_卷一.txt",
              "# 靜夜思\n"
              "> 李白，字太白。\n"
              "\n"
              "床前明月光，疑是地上霜。\n"
              "舉頭望明月，低頭思故鄉。\n");
    WriteFile(root / "2_集部/01 唐詩/02_卷二.txt", "# 春曉\n春眠不覺曉，處處聞啼鳥。\n");
    WriteFile(root / "1_經部/論語/學而.txt",
              "\xEF\xBB\xBF# 學而\r\n"
              "子曰：學而時習之{說，音悅}，不亦說乎。\r\n"
              "\r\n"
              "有朋自遠方來，不亦樂乎。\\{非注\\}\r\n");
    WriteFile(root / "1_經部/論語/notes.md", "ignored: not a .txt file");
    WriteFile(root / "1_經部/.hidden/x.txt", "ignored: hidden");
}

void WriteVariants(const fs::path& dir) {
    // 国/國/囯 and 学/學/斈 linked through two tables; a phrase entry is
    // ignored.
    WriteFile(dir / "STCharacters.txt", "国\t國\n学\t學\n国家\t國家\n");
    WriteFile(dir / "TSCharacters.txt", "國\t国\n囯\t国\n斈\t学\n");
}

TEST(BuildText, WritesRecordsPagesAndIndexesOfATextTree) {
    test::TempDir tmp;
    WriteTextTree(fs::path(tmp.path()) / "src");
    WriteVariants(fs::path(tmp.path()) / "occ");
    const std::string out = tmp.File("book");
    const ToolRun r = RunTool(tmp, "build --from text " + Quote(tmp.File("src")) + " --variants " +
                                       Quote(tmp.File("occ")) + " --out " + Quote(out));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("documents"), std::string::npos);

    // Contents: parts in prefix order, names without prefixes and ".txt".
    CContents contents;
    ASSERT_TRUE(contents.Load(out + "/vesk.dir", nullptr).opened);
    struct Rec {
        const char* name;
        int level, docID, docNo;
    };
    const Rec want[] = {{"經部", 1, 1, 1}, {"論語", 2, 1, 1}, {"學而", 3, 1, 1}, {"集部", 1, 2, 2},
                        {"唐詩", 2, 2, 2}, {"卷一", 3, 2, 1}, {"卷二", 3, 3, 1}};
    ASSERT_EQ(contents.NodeCount(), 8);
    for (int i = 0; i < 7; ++i) {
        const NodeItem& item = contents.Item(i + 1);
        EXPECT_EQ(Utf16ToUtf8(item.Name()), want[i].name) << i;
        EXPECT_EQ(item.level, want[i].level) << i;
        EXPECT_EQ(item.docID, want[i].docID) << i;
        EXPECT_EQ(item.docNo, want[i].docNo) << i;
        EXPECT_EQ(item.curFileName, 1) << i;
    }

    // Pages: names end in the page number; page 1 is odd, so the text sits
    // in the second cell; markup as the result pages expect it.
    CFileList files;
    ASSERT_TRUE(files.Open(out, "Index"));
    ASSERT_EQ(files.GetRecordCount(), 3u);
    std::string name, text;
    ASSERT_TRUE(files.GetName(0, name));
    EXPECT_EQ(name, "經部\\論語\\學而\\0001.htm");
    std::int32_t doc = -1;
    EXPECT_TRUE(files.FindPage(1, 1, doc));
    EXPECT_EQ(doc, 1);
    ASSERT_TRUE(files.ReadText(0, text));
    EXPECT_NE(text.find("<title>論語　學而　第1頁</title>"), std::string::npos) << text;
    // The page declares its language: browsers pick traditional-Chinese
    // glyphs and punctuation.
    EXPECT_EQ(text.rfind("<html lang=\"zh-Hant\"><head>", 0), 0u) << text.substr(0, 80);
    const std::size_t firstCell = text.find("<TD"), secondCell = text.find("<TD", firstCell + 3);
    ASSERT_NE(secondCell, std::string::npos);
    EXPECT_LT(text.find("第1頁</div></TD>", firstCell), secondCell) << "label in the first cell";
    EXPECT_GT(text.find("<h4>學而</h4>"), secondCell);
    EXPECT_NE(text.find("<font size=-1 color=\"#993366\">說，音悅</font>"), std::string::npos) << text;
    EXPECT_NE(text.find("{非注}"), std::string::npos) << "escaped braces stay text";
    ASSERT_TRUE(files.ReadText(1, text));
    EXPECT_NE(text.find("<p>床前明月光，疑是地上霜。<br>舉頭望明月，低頭思故鄉。</p>"), std::string::npos) << text;
    EXPECT_NE(text.find("<p><font size=-1 color=\"#993366\">李白，字太白。</font></p>"), std::string::npos);

    // Variant table: 国 國 囯 one group, 学 學 斈 another, by smallest member.
    EXPECT_EQ(tmp.Read("book/yitizi.txt"), "56EF,56FD,570B\n5B66,5B78,6588\n");

    // Indexes: main text, notes, and variant slots.
    CIndex whole, mainText, notes;
    ASSERT_TRUE(whole.Open(out, "Index", SearchTarget::kWhole));
    ASSERT_TRUE(notes.Open(out, "Index", SearchTarget::kNotes));
    ASSERT_TRUE(mainText.Open(out, "Index", SearchTarget::kMain));
    using Hits = std::map<std::uint32_t, std::uint32_t>;
    EXPECT_EQ(Search(whole, "明月", false), (Hits{{1, 2}}));
    EXPECT_EQ(Search(whole, "太白", false), (Hits{{1, 1}}));
    EXPECT_EQ(Search(mainText, "太白", false), Hits{});
    EXPECT_EQ(Search(notes, "太白", false), (Hits{{1, 1}}));
    EXPECT_EQ(Search(notes, "明月", false), Hits{});
    EXPECT_EQ(Search(mainText, "音悅", false), Hits{});
    EXPECT_EQ(Search(notes, "音悅", false), (Hits{{0, 1}}));
    // A simplified query finds the traditional text only with folding.
    EXPECT_EQ(Search(whole, "学而", false), Hits{});
    EXPECT_EQ(Search(whole, "学而", true), (Hits{{0, 2}}));
    // Neither a phrase nor a "*" reaches from one paragraph into the next,
    // nor from main text into an annotation.
    EXPECT_EQ(Search(whole, "霜*舉", false), (Hits{{1, 1}}));
    EXPECT_EQ(Search(whole, "白*床", false), Hits{});
    EXPECT_EQ(Search(whole, "乎*有", false), Hits{});
    EXPECT_EQ(Search(whole, "之說", false), Hits{});
    // Punctuation without a term slot keeps its place: 「霜舉」 is not on the page.
    EXPECT_EQ(Search(whole, "霜舉", false), Hits{});
}

TEST(BuildText, ReplacesTheDataSetFilesOfAnExistingFolderAndKeepsTheRest) {
    test::TempDir tmp;
    WriteTextTree(fs::path(tmp.path()) / "src");
    WriteFile(fs::path(tmp.path()) / "bin/koten-tool-stand-in", "x");
    WriteFile(fs::path(tmp.path()) / "bin/vesk.dir", "old");
    const ToolRun r =
        RunTool(tmp, "build --from text " + Quote(tmp.File("src")) + " --out " + Quote(tmp.File("bin")));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(tmp.Read("bin/koten-tool-stand-in"), "x");
    EXPECT_EQ(fs::file_size(tmp.File("bin/vesk.dir")), 7u * 216u);
    EXPECT_EQ(tmp.Read("bin/yitizi.txt"), "") << "no --variants: an empty table";
    for (const auto& e : fs::directory_iterator(tmp.path()))
        EXPECT_EQ(e.path().filename().string().find(".building"), std::string::npos) << e.path();
}

// Text of the second cell of odd pages and the first of even ones, tags
// dropped: what the page's text cell holds.
std::string CellText(const std::string& html, std::int32_t page) {
    std::size_t at = html.find("<TD");
    if (page % 2 == 1) at = html.find("<TD", at + 3);
    const std::size_t end = html.find("</TD>", at);
    std::string out;
    bool tag = false;
    for (std::size_t i = html.find('>', at) + 1; i < end; ++i) {
        if (html[i] == '<') tag = true;
        if (!tag) out.push_back(html[i]);
        if (html[i] == '>') tag = false;
    }
    const std::size_t css = out.find("}");  // the cell's style element
    return css == std::string::npos ? out : out.substr(out.rfind('}') + 1);
}

TEST(BuildText, CutsOversizedParagraphsIntoPagesWithoutLosingText) {
    test::TempDir tmp;
    std::string line;
    const char* const chars[] = {"天", "地", "玄", "黃", "，", "宇", "宙", "洪", "荒", "。"};
    for (int i = 0; i < 30000; ++i) line += chars[(i * 7 + i / 13) % 10];
    WriteFile(fs::path(tmp.path()) / "src/p/b/v.txt", "# 題\n" + line + "\n");
    const ToolRun r = RunTool(tmp, "build --from text " + Quote(tmp.File("src")) + " --out " + Quote(tmp.File("book")));
    ASSERT_EQ(r.status, 0) << r.err;
    CFileList files;
    ASSERT_TRUE(files.Open(tmp.File("book"), "Index"));
    const std::uint32_t pages = files.GetRecordCount();
    EXPECT_GT(pages, 20u);
    std::string all;
    for (std::uint32_t d = 0; d < pages; ++d) {
        std::string html, name;
        ASSERT_TRUE(files.ReadText(d, html));
        ASSERT_TRUE(files.GetName(d, name));
        const std::int32_t page = CFileList::PageNumberOfName(name.c_str(), name.size());
        EXPECT_EQ(page, static_cast<std::int32_t>(d + 1));
        const std::string text = CellText(html, page);
        EXPECT_LT(text.size(), 3u * 1500u) << "page " << page << " is far larger than a printed page";
        all += text;
    }
    EXPECT_EQ(all, "題" + line);
}

// Each case: a tree (files relative to src) and words the error must hold.
struct BadInput {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;
    std::string expect;
};

TEST(BuildText, RefusesBadInputAndLeavesTheDestinationUntouched) {
    const BadInput cases[] = {
        {"not UTF-8", {{"p/b/v.txt", "ok\n\xFF\xFE bad\n"}}, "line 2: not valid UTF-8"},
        {"open brace", {{"p/b/v.txt", "a{note\n\nnext\n"}}, "line 1: \"{\" not closed"},
        {"stray brace", {{"p/b/v.txt", "a}b\n"}}, "line 1: \"}\" without"},
        {"nested brace", {{"p/b/v.txt", "a{b{c}}\n"}}, "inside an annotation"},
        {"empty volume", {{"p/b/v.txt", "\n\n  \n"}}, "has no text"},
        {"volume in a part folder", {{"p/v.txt", "text\n"}}, "volumes go in book folders"},
        {"nothing to build", {{"p/b/readme.md", "text\n"}}, "holds no volumes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir tmp;
        for (const auto& [path, bytes] : c.files) WriteFile(fs::path(tmp.path()) / "src" / path, bytes);
        WriteFile(fs::path(tmp.path()) / "out/keep.txt", "mine");
        const ToolRun r =
            RunTool(tmp, "build --from text " + Quote(tmp.File("src")) + " --out " + Quote(tmp.File("out")));
        EXPECT_NE(r.status, 0);
        EXPECT_NE(r.err.find(c.expect), std::string::npos) << r.err;
        EXPECT_EQ(std::distance(fs::directory_iterator(tmp.File("out")), fs::directory_iterator()), 1);
        for (const auto& e : fs::directory_iterator(tmp.path()))
            EXPECT_EQ(e.path().filename().string().find(".building"), std::string::npos) << e.path();
    }
}

TEST(BuildText, RefusesMoreRecordsThanTheContentsFileHolds) {
    test::TempDir tmp;
    // One part, one book, 9,998 volumes: 10,000 records.
    for (int i = 0; i < 9998; ++i)
        WriteFile(fs::path(tmp.path()) / "src/p/b" / (std::to_string(10000 + i) + ".txt"), "字\n");
    const ToolRun r = RunTool(tmp, "build --from text " + Quote(tmp.File("src")) + " --out " + Quote(tmp.File("out")));
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("more than 9999 contents records"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(tmp.File("out")));
}

TEST(BuildVariants, RefusesMoreGroupsThanTermSlotsAndTablesThatAreMissing) {
    test::TempDir tmp;
    WriteTextTree(fs::path(tmp.path()) / "src");
    std::string table;
    for (std::uint32_t i = 0; i < 11936; ++i) {  // 11,936 pairs of private-use characters
        AppendUtf8(table, 0xE000 + 2 * i);
        table += '\t';
        AppendUtf8(table, 0xE001 + 2 * i);
        table += '\n';
    }
    WriteFile(fs::path(tmp.path()) / "many/STCharacters.txt", table);
    ToolRun r = RunTool(tmp, "build --from text " + Quote(tmp.File("src")) + " --variants " + Quote(tmp.File("many")) +
                                 " --out " + Quote(tmp.File("out")));
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("11936 groups, more than the 11935"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(tmp.File("out")));

    // One pair fewer fits exactly.
    table.resize(table.rfind('\n', table.size() - 2) + 1);
    WriteFile(fs::path(tmp.path()) / "many/STCharacters.txt", table);
    r = RunTool(tmp, "build --from text " + Quote(tmp.File("src")) + " --variants " + Quote(tmp.File("many")) +
                         " --out " + Quote(tmp.File("out")));
    EXPECT_EQ(r.status, 0) << r.err;

    fs::create_directories(tmp.File("empty"));
    r = RunTool(tmp, "build --from text " + Quote(tmp.File("src")) + " --variants " + Quote(tmp.File("empty")) +
                         " --out " + Quote(tmp.File("out2")));
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("holds none of"), std::string::npos) << r.err;
}

// --default fetches its own sources; with --from or --variants it says so
// before fetching anything, and a build without a source or a folder says
// what it needs.
TEST(BuildDefault, OptionsThatDoNotGoTogetherAreRefused) {
    test::TempDir tmp;
    const struct {
        const char* args;
        const char* says;
    } cases[] = {
        {"build --default --from text x", "--default takes its own sources"},
        {"build --default --variants x", "--default takes its own sources"},
        {"build --from text x", "--out DIR or --name NAME is needed (or --default"},
        {"build --out x", "--from needs a kind and a source"},
    };
    for (const auto& c : cases) {
        const ToolRun r = RunTool(tmp, c.args);
        EXPECT_NE(r.status, 0) << c.args;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
    }
}

// The package-like tree built into out with a small variant table.
ToolRun BuildPoetryBook(test::TempDir& tmp, const std::string& out) {
    std::string error;
    if (!test::WritePoetryPackage(tmp.File("pkg/dist"), &error)) return ToolRun{1, std::string(), error};
    WriteVariants(fs::path(tmp.path()) / "occ");
    return RunTool(tmp, "build --from chinese-poetry " + Quote(tmp.File("pkg")) + " --variants " +
                            Quote(tmp.File("occ")) + " --out " + Quote(out));
}

TEST(BuildPoetry, ShapesTheBookFromAPackageLikeTree) {
    test::TempDir tmp;
    const std::string out = tmp.File("book");
    const ToolRun r = BuildPoetryBook(tmp, out);
    ASSERT_EQ(r.status, 0) << r.err;

    CContents contents;
    ASSERT_TRUE(contents.Load(out + "/vesk.dir", nullptr).opened);
    std::vector<std::string> parts, books;
    std::map<std::string, std::vector<std::string>> volumes;
    std::string book;
    for (int i = 1; i < contents.NodeCount(); ++i) {
        const NodeItem& item = contents.Item(i);
        const std::string name = Utf16ToUtf8(item.Name());
        if (item.level == 1) parts.push_back(name);
        if (item.level == 2) books.push_back(book = name);
        if (item.level == 3) volumes[book].push_back(name);
        EXPECT_GT(item.docNo, 0) << name;
    }
    EXPECT_EQ(parts, (std::vector<std::string>{"經部", "子部", "集部"}));
    ASSERT_GE(books.size(), 20u);
    EXPECT_EQ(books.front(), "詩經");
    EXPECT_EQ(books.back(), "古文觀止");
    EXPECT_EQ(volumes["御定全唐詩"], (std::vector<std::string>{"卷一", "卷二"}));
    EXPECT_EQ(volumes["全唐詩"], (std::vector<std::string>{"第一冊", "第二冊", "存疑"}));
    // 詩經 and 楚辭 are held in simplified characters: converted, names too.
    EXPECT_EQ(volumes["詩經"], (std::vector<std::string>{"國風・周南"}));
    EXPECT_NE(r.out.find("詩經 (1 volume)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("楚辭 (1 volume)"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("全唐詩 ("), std::string::npos) << r.out;

    // The biography is an annotation under the poet's heading, given once;
    // notes are annotations; the poems are main text.
    CIndex notes, mainText;
    ASSERT_TRUE(notes.Open(out, "Index", SearchTarget::kNotes));
    ASSERT_TRUE(mainText.Open(out, "Index", SearchTarget::kMain));
    EXPECT_EQ(Search(notes, "諱世民", false).size(), 1u);
    EXPECT_EQ(Search(mainText, "諱世民", false).size(), 0u);
    EXPECT_EQ(Search(notes, "注一", false).size(), 1u);
    EXPECT_EQ(Search(notes, "唐人小傳", false).size(), 1u);
    EXPECT_EQ(Search(notes, "此詩評語", false).size(), 1u);  // 水墨唐詩's file is simplified too
    EXPECT_EQ(Search(mainText, "塞外悲風切", false).size(), 1u);
    // Bracketed notes in verse are notes, and the line they cut is whole.
    EXPECT_EQ(Search(notes, "一作", false).size(), 2u);  // the poem's and its title's page, 古文觀止's
    EXPECT_EQ(Search(notes, "歇", false).size(), 1u);  // the title's note
    EXPECT_EQ(Search(mainText, "歇", false).size(), 0u);
    EXPECT_EQ(Search(mainText, "晚次", false).size(), 1u);
    EXPECT_EQ(Search(mainText, "一作", false).size(), 0u);
    EXPECT_EQ(Search(mainText, "頭生耳", false).size(), 1u);
    // 古文觀止's notes too, one running over three strings of the source:
    // the paragraph it follows keeps it, the next paragraph is main text.
    EXPECT_EQ(Search(notes, "鄫", false).size(), 1u);
    EXPECT_EQ(Search(notes, "鄶", false).size(), 1u);
    EXPECT_EQ(Search(mainText, "鄶", false).size(), 0u);
    EXPECT_EQ(Search(mainText, "生莊公", false).size(), 1u);
    EXPECT_EQ(Search(notes, "生莊公", false).size(), 0u);
    EXPECT_EQ(Search(notes, "見某書", false).size(), 1u);
    EXPECT_EQ(Search(mainText, "見某書", false).size(), 0u);
    EXPECT_EQ(Search(mainText, "關關雎鳩", false).size(), 1u);
    EXPECT_EQ(Search(mainText, "关关", false).size(), 0u);
    EXPECT_EQ(Search(notes, "轉為繁體字", false).size(), 4u);  // 詩經, 楚辭, 水墨唐詩, 南唐二主詞 say so
    EXPECT_EQ(Search(mainText, "轉為繁體字", false).size(), 0u);
    EXPECT_EQ(Search(mainText, "春風又綠江南岸", false).size(), 5u);  // 曹操, 全唐詩 ×2, 全宋詩, 唐詩三百首
}

// Every work of the list opens at a title heading of its page (the
// heading-th <h4>, counted as the viewer counts them) and ends at the next
// heading or its volume's end; titles are their main text, authors come
// from the byline or the poet's heading. `works` prints the same list.
TEST(BuildPoetry, ListsEachPoemWhereItsTitleStands) {
    test::TempDir tmp;
    const std::string out = tmp.File("book");
    const ToolRun r = BuildPoetryBook(tmp, out);
    ASSERT_EQ(r.status, 0) << r.err;
    CWorks works;
    std::string error;
    ASSERT_TRUE(works.Load(out, &error)) << error;
    ASSERT_GE(works.All().size(), 10u);
    CFileList files;
    ASSERT_TRUE(files.Open(out, "Index"));
    CContents contents;
    ASSERT_TRUE(contents.Load(out + "/vesk.dir", nullptr).opened);
    auto headings = [&](std::uint32_t doc) {
        std::string html;
        EXPECT_TRUE(files.ReadText(doc, html));
        std::vector<std::string> h;
        for (std::size_t at = html.find("<h4>"); at != std::string::npos; at = html.find("<h4>", at + 4))
            h.push_back(html.substr(at + 4, html.find("</h4>", at) - at - 4));
        // Main text only: notes (<font>…</font>) and tags out.
        for (std::string& t : h) {
            for (std::size_t f = t.find("<font"); f != std::string::npos; f = t.find("<font"))
                t.erase(f, t.find("</font>", f) + 7 - f);
            for (std::size_t lt = t.find('<'); lt != std::string::npos; lt = t.find('<'))
                t.erase(lt, t.find('>', lt) + 1 - lt);
        }
        return h;
    };
    std::string listed;
    for (std::int32_t rec = 1; rec < contents.NodeCount(); ++rec) {
        const NodeItem& vol = contents.Item(rec);
        if (vol.level != 3) continue;
        const auto first = static_cast<std::uint32_t>(vol.docID - 1), last = first + vol.docNo - 1;
        for (const WorkTag* w : works.OpeningIn(first, last)) {
            const std::vector<std::string> h = headings(w->startDoc);
            ASSERT_LT(w->heading, h.size()) << w->title;
            EXPECT_EQ(h[w->heading], w->title);
            EXPECT_LE(w->endDoc, last) << w->title;
            if (w->endHeading != kToPageEnd) {
                EXPECT_LT(w->endHeading, headings(w->endDoc).size()) << w->title;
            }
            listed += std::to_string(rec) + "\t" + std::to_string(vol.curFileName + w->startDoc - first) + "\t" +
                      w->author + "\t" + w->title + "\n";
        }
    }
    const auto titled = [&](const std::string& title) {
        const auto found = works.Find(title, nullptr);
        return found.empty() ? std::string("(none)") : found[0]->author;
    };
    EXPECT_EQ(titled("晚次湘源"), "高宗");  // the title's bracketed note left out
    EXPECT_EQ(titled("關雎"), "");
    const ToolRun all = RunTool(tmp, "works --data " + Quote(out));
    ASSERT_EQ(all.status, 0) << all.err;
    EXPECT_EQ(all.out, listed);
    const ToolRun none = RunTool(tmp, "works --data " + Quote(out) + " --find 不存在之題");
    EXPECT_NE(none.status, 0);
    EXPECT_NE(none.err.find("no work is titled"), std::string::npos) << none.err;
}

TEST(BuildPoetry, NamesTheFileOfJsonItCannotRead) {
    // A syntax error names its byte; a well-formed number too large for a
    // double (found by fuzzing: it used to end the program) is refused too.
    const struct {
        const char* json;
        const char* message;
    } cases[] = {
        {"[{\"title\": \"x\",, }]", "poet.song.0.json: malformed JSON at byte "},
        {"[{\"title\": \"x\", \"notes\": 1e999}]", "poet.song.0.json: unreadable JSON: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        test::TempDir tmp;
        std::string error;
        ASSERT_TRUE(test::WritePoetryPackage(tmp.File("pkg/dist"), &error)) << error;
        WriteVariants(fs::path(tmp.path()) / "occ");
        WriteFile(fs::path(tmp.path()) / "pkg/dist/quantangshi/poet.song.0.json", c.json);
        const ToolRun r = RunTool(tmp, "build --from chinese-poetry " + Quote(tmp.File("pkg")) + " --variants " +
                                           Quote(tmp.File("occ")) + " --out " + Quote(tmp.File("book")));
        EXPECT_NE(r.status, 0);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(tmp.File("book")));
    }
}

}  // namespace
}  // namespace koten
