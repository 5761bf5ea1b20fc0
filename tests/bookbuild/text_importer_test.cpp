// The text-tree importer: the syntax of a volume file (headings,
// paragraphs, annotation lines and braces, escapes) and of the tree of
// folders and files, as tables of inputs and what they give.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bookbuild/text_importer.h"
#include "support/temp_dir.h"

namespace koten::build {
namespace {

// Blocks as text: a heading "#text"; a paragraph its lines joined by " / ",
// annotation runs in <…>.
std::string Show(const std::vector<TextBlock>& blocks) {
    std::string out;
    for (const auto& b : blocks) {
        if (!out.empty()) out += " | ";
        if (b.kind == TextBlock::kHeading) out += "#";
        // Separators are written even around an empty line, so a paragraph with an empty middle
        // line shows as "甲 /  / 乙".
        for (std::size_t l = 0; l < b.lines.size(); ++l) {
            if (l) out += " / ";
            for (const auto& run : b.lines[l]) out += run.note ? "<" + run.text + ">" : run.text;
        }
    }
    return out;
}

TEST(TextImporter, ReadsTheVolumeSyntax) {
    struct Case {
        const char* what;
        const char* text;
        const char* blocks;  // or "error: …"
    };
    const Case cases[] = {
        {"a heading", "# 學而", "#學而"},
        {"a heading needs its space", "#學而", "#學而"},
        {"a heading mark alone gives nothing", "#\n", ""},
        {"lines of a paragraph stay lines", "床前明月光\n疑是地上霜", "床前明月光 / 疑是地上霜"},
        {"blank and white-space lines separate paragraphs", "甲\n\n乙\n \t\n丙", "甲 | 乙 | 丙"},
        {"a heading ends the paragraph before it", "甲\n# 題\n乙", "甲 | #題 | 乙"},
        {"an annotation line", "> 注文", "<注文>"},
        {"an annotation line without the space", ">注文", "<注文>"},
        {"an inline annotation", "子曰{說，音悅}也", "子曰<說，音悅>也"},
        {"an annotation running on to the next line", "甲{注\n續}乙", "甲<注> / <續>乙"},
        {"escaped braces and backslash", "\\{非注\\}\\\\", "{非注}\\"},
        {"escaped heading and annotation marks", "\\# 非題\n\\> 非注", "# 非題 / > 非注"},
        {"a byte-order mark and CR LF", "\xEF\xBB\xBF# 題\r\n文\r\n", "#題 | 文"},
        {"trailing spaces dropped", "甲  \t", "甲"},
        {"an empty annotation still breaks the line", "甲\n{}\n乙", "甲 /  / 乙"},
        {"a closing brace alone", "甲\n乙}", "error: line 2: \"}\" without a \"{\" before it"},
        {"a brace not closed in its paragraph", "甲{乙\n\n丙", "error: line 1: \"{\" not closed within its paragraph"},
        {"a brace still open at a heading", "甲\n乙{丙\n# 題", "error: line 2: \"{\" not closed within its paragraph"},
        {"a brace inside an annotation", "{甲{乙}}", "error: line 1: \"{\" inside an annotation"},
        {"a brace in an annotation line", "> 注{甲}", "error: line 1: \"{\" inside an annotation"},
        {"not UTF-8", "甲\n\xFF\xFE", "error: line 2: not valid UTF-8"},
        {"a truncated character", "甲\n乙\xE5\xAD", "error: line 2: not valid UTF-8"},
    };
    for (const Case& c : cases) {
        std::vector<TextBlock> blocks;
        std::string error;
        // The returned bool decides which output counts, the blocks or the error. Both are new for
        // each row, so nothing carries over.
        const std::string got = ParseVolumeText(c.text, blocks, &error) ? Show(blocks) : "error: " + error;
        EXPECT_EQ(got, c.blocks) << c.what;
    }
}

TEST(TextImporter, NamesFromFileNames) {
    struct Case {
        const char* file;
        const char* name;
    };
    // A leading number goes only with a separator after it, so "12ab" stays whole, and "01.txt"
    // keeps its number because nothing else would be left. A backslash becomes the full-width
    // U+FF3C, as the plain one separates part, book and volume. The literal is split before "b"
    // because b is a hex digit and would extend the escape.
    const Case cases[] = {
        {"01_經部", "經部"}, {"3 卷三.txt", "卷三"}, {"12-序", "序"},  {"7.跋.txt", "跋"},
        {"12ab", "12ab"},    {"01.txt", "01"},      {"卷一.txt", "卷一"}, {"a\\b", "a\xEF\xBC\xBC" "b"},
    };
    for (const Case& c : cases) EXPECT_EQ(DisplayName(c.file), c.name) << c.file;
}

// Trees as lists of files under ROOT ("" for none); a plan that succeeds
// gives the longest "part\book\volume".
TEST(TextImporter, PlansTheTreeOfFolders) {
    struct Case {
        const char* what;
        std::vector<std::string> files;
        std::size_t longestName;  // bytes; 0 when the plan is refused
        const char* says;         // part of the refusal
    };
    // The lengths are in UTF-8 bytes, three for each of these Chinese characters, with one for
    // each separator; number prefixes and ".txt" do not count. The first row is 6 + 1 + 6 + 1 + 6
    // = 20. In the hidden-entries row the path under ".x" would be the longest, so counting it by
    // mistake would change the result.
    const Case cases[] = {
        {"part, book, volume", {"01 集部/01 唐詩/01 卷一.txt"}, 6 + 1 + 6 + 1 + 6, ""},
        {"several volumes", {"甲/乙/1 丙.txt", "甲/乙/2 丙丁.txt", "甲/戊/a.txt"}, 3 + 1 + 3 + 1 + 6, ""},
        {"hidden entries and other files are left out", {"甲/乙/v.txt", "甲/乙/.h.txt", "甲/乙/n.md", ".x/乙/long name.txt"},
         3 + 1 + 3 + 1 + 1, ""},
        {"a volume directly in ROOT", {"v.txt", "甲/乙/v.txt"}, 0, "volumes go in book folders"},
        {"a volume directly in a part", {"甲/v.txt"}, 0, "volumes go in book folders"},
        {"no volumes", {"甲/乙/n.md"}, 0, "holds no volumes"},
        {"an empty volume name", {"甲/乙/01_.txt"}, 0, "empty volume name"},
        {"an empty book name", {"甲/01_/v.txt"}, 0, "empty book name"},
        {"an empty part name", {"01_/乙/v.txt"}, 0, "empty part name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row builds its tree in a folder of its own, so files of an earlier row cannot turn
        // a refusal into a plan.
        test::TempDir dir;
        const std::string root = dir.File("root");
        std::filesystem::create_directories(root);
        for (const auto& f : c.files) {
            // The files are listed without their folders, so the parent folders are made first;
            // create_directories accepts ones that already exist.
            std::filesystem::create_directories(std::filesystem::path(root + "/" + f).parent_path());
            dir.Write("root/" + f, "文\n");
        }
        CTextImporter importer(root);
        std::string error;
        const bool planned = importer.Plan(&error);
        // A longestName of 0 marks a row that must be refused. No valid plan can have it, since
        // the two separators alone take two bytes.
        EXPECT_EQ(planned, c.longestName > 0) << error;
        if (planned) {
            EXPECT_EQ(importer.MaxPrefixBytes(), c.longestName);
        } else {
            EXPECT_NE(error.find(c.says), std::string::npos) << error;
        }
    }
}

TEST(TextImporter, RefusesARootThatIsNoFolder) {
    test::TempDir dir;
    dir.Write("file", "x");
    // One path exists but is a plain file, the other does not exist. Both must be refused with an
    // error that contains the path.
    for (const std::string& root : {dir.File("file"), dir.File("missing")}) {
        CTextImporter importer(root);
        std::string error;
        EXPECT_FALSE(importer.Plan(&error)) << root;
        EXPECT_NE(error.find(root), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace koten::build
