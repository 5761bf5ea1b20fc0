// The TEI importer on real-world documents: the sample files that the npm
// package CETEIcean ships (Western texts of several shapes: front and back
// matter, nested divisions, figures, ruby, right-to-left text). The package
// is fetched once with npm into the user's cache (koten/CETEIcean); the test
// is skipped when it is not there and npm cannot fetch it (no network).
//
// Each sample must build without error, and every division's heading that
// is plain text must reach the book: as a contents name or as a heading on
// a page.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/common/utf.h"
#include "core/contents/contents.h"
#include "core/corpus/filelist.h"
#include "support/temp_dir.h"
#include "tools/run_tool.h"

namespace koten {
namespace {

namespace fs = std::filesystem;

std::string CacheDir() {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    const char* home = std::getenv("HOME");
    const std::string base = xdg && *xdg == '/' ? xdg : std::string(home ? home : "/tmp") + "/.cache";
    return base + "/koten/CETEIcean";
}

// The package folder, fetched when missing; empty when it cannot be had.
std::string SamplePackage() {
    const std::string dir = CacheDir();
    if (fs::exists(dir + "/package/package.json")) return dir + "/package";
    std::error_code ec;
    fs::create_directories(dir, ec);
    const std::string cmd = "cd '" + dir + "' && timeout 120 npm pack CETEIcean >/dev/null 2>&1 && "
                            "tar xzf CETEIcean-*.tgz && rm -f CETEIcean-*.tgz";
    if (std::system(cmd.c_str()) != 0 || !fs::exists(dir + "/package/package.json")) return {};
    return dir + "/package";
}

std::string Collapse(const std::string& s) {
    std::string out;
    bool space = false;
    for (char c : s) {
        if (c == ' ' || c == '\n' || c == '\t' || c == '\r') {
            space = !out.empty();
            continue;
        }
        if (space) out.push_back(' ');
        space = false;
        out.push_back(c);
    }
    return out;
}

std::string Escaped(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else out.push_back(c);
    }
    return out;
}

// The first head of each division whose content is one piece of text.
std::vector<std::string> DivisionHeads(const std::string& path) {
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_file(path.c_str())) << path;
    std::vector<std::string> heads;
    for (const pugi::xpath_node& n : doc.select_nodes("//*[starts-with(local-name(), 'div')]")) {
        const pugi::xml_node head = n.node().child("head");
        if (!head || !head.first_child() || head.first_child() != head.last_child() ||
            head.first_child().type() != pugi::node_pcdata)
            continue;
        const std::string text = Collapse(head.first_child().value());
        if (!text.empty()) heads.push_back(text);
    }
    return heads;
}

TEST(BuildTeiSamples, TakesEachSampleAndKeepsItsDivisions) {
    const std::string package = SamplePackage();
    if (package.empty()) GTEST_SKIP() << "the CETEIcean package is not in " << CacheDir() << " and npm cannot fetch it";
    std::vector<std::string> samples;
    for (const auto& e : fs::recursive_directory_iterator(package))
        if (e.path().extension() == ".xml") samples.push_back(e.path().string());
    ASSERT_GE(samples.size(), 5u);
    std::size_t checked = 0;
    for (const std::string& sample : samples) {
        SCOPED_TRACE(sample);
        test::TempDir tmp;
        const test::ToolRun r =
            test::RunTool(tmp, "build --from tei '" + sample + "' --no-accelerator --out '" + tmp.File("book") + "'");
        ASSERT_EQ(r.status, 0) << r.err;
        std::string all;
        CContents contents;
        ASSERT_TRUE(contents.Load(tmp.File("book/vesk.dir"), nullptr).opened);
        for (int i = 1; i < contents.NodeCount(); ++i) all += Escaped(Utf16ToUtf8(contents.Item(i).Name())) + "\n";
        CFileList files;
        ASSERT_TRUE(files.Open(tmp.File("book"), "Index"));
        std::string page;
        for (std::uint32_t d = 0; d < files.GetRecordCount(); ++d)
            if (files.ReadText(d, page)) all += page;
        const std::vector<std::string> heads = DivisionHeads(sample);
        checked += heads.size();
        for (const std::string& head : heads) {
            // Names are cut at 72 bytes; the start of a heading is enough.
            std::string start = head.substr(0, 40);
            while (!start.empty() && (static_cast<unsigned char>(start.back()) & 0xC0) == 0x80) start.pop_back();
            if (!start.empty() && static_cast<unsigned char>(start.back()) >= 0xC0) start.pop_back();
            EXPECT_NE(all.find(Escaped(start)), std::string::npos) << "division heading \"" << head << "\" lost";
        }
    }
    EXPECT_GT(checked, 50u) << "the samples' division headings were not found to check";
}

}  // namespace
}  // namespace koten
