// The TEI reader: a fuzzed document parsed, walked in outline and in full,
// and each unit's blocks written as a stored page. Properties: a refused
// document is refused with "fuzz.xml:LINE:COLUMN: …" or a message naming
// the file; the outline and the full walk give the same units; every block
// keeps one line id per line; and the page holds no markup but the page
// composer's own (every tag of it is one of the tags a reference page
// holds), whatever the document's text, attributes and elements.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "bookbuild/page_composer.h"
#include "bookbuild/tei_reader.h"
#include "fuzz_support.h"

namespace {

using koten::build::TextBlock;

std::set<std::string> Tags(const std::string& html) {
    std::set<std::string> tags;
    for (std::size_t i = html.find('<'); i != std::string::npos; i = html.find('<', i + 1)) {
        const std::size_t end = html.find('>', i);
        if (end == std::string::npos) koten::fuzz::Fail("a page with an unclosed tag");
        tags.insert(html.substr(i, end - i + 1));
    }
    return tags;
}

// The tags of a page that has every kind of block and label.
const std::set<std::string>& ReferenceTags() {
    static const std::set<std::string> tags = [] {
        std::vector<TextBlock> blocks{koten::build::Heading("h"), koten::build::Heading("H", true),
                                      koten::build::Paragraph("p\nq")};
        blocks.back().lines.push_back({koten::build::TextRun{"n", true}, koten::build::TextRun{"m", false}});
        std::string html;
        std::vector<koten::build::CharPosition> chars;
        koten::build::WriteStoredPage({"b", "v", 2, "s", "1", "2"}, blocks, html, chars);
        return Tags(html);
    }();
    return tags;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    koten::build::CTeiDocument doc;
    std::string error;
    if (!doc.Parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.xml", &error)) {
        if (error.rfind("fuzz.xml", 0) != 0) koten::fuzz::Fail("a refused document not named in the message");
        return 0;
    }
    std::vector<std::string> outline, full;
    auto names = [](const koten::build::TeiUnit& unit) {
        std::string s;
        for (const auto& d : unit.divisions) {
            if (d.name.empty()) koten::fuzz::Fail("a division without a name");
            s += d.name + "\x1F" + std::to_string(d.id) + "\x1E";
        }
        return s;
    };
    if (!doc.Walk([&](koten::build::TeiUnit& unit, std::string*) {
            outline.push_back(names(unit));
            return true;
        }, &error, true))
        koten::fuzz::Fail("the outline walk failed");
    std::string html;
    std::vector<koten::build::CharPosition> chars;
    if (!doc.Walk([&](koten::build::TeiUnit& unit, std::string*) {
            full.push_back(names(unit));
            for (const TextBlock& b : unit.blocks) {
                if (b.Empty()) koten::fuzz::Fail("an empty block handed on");
                if (b.lineIds.size() != b.lines.size()) koten::fuzz::Fail("line ids not one per line");
            }
            koten::build::PageLabel label{"b", "v", 2, {}, {}, {}};
            for (const TextBlock& b : unit.blocks)
                if (b.newPage && label.sourcePage.empty()) label.sourcePage = b.sourcePage;
            for (const TextBlock& b : unit.blocks)
                for (const auto& id : b.lineIds)
                    if (!id.empty()) label.firstLine = label.lastLine = id;
            koten::build::WriteStoredPage(label, unit.blocks, html, chars);
            for (const std::string& tag : Tags(html))
                if (!ReferenceTags().count(tag)) koten::fuzz::Fail("markup of the source reached the page");
            return true;
        }, &error))
        koten::fuzz::Fail("the full walk failed");
    if (outline != full) koten::fuzz::Fail("the outline and the full walk differ");
    return 0;
}
