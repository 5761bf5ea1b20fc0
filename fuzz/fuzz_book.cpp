/*
 * Builds a fixed book from a constant-seeded generator, so each process gets the same pages. The
 * first SmallBookDir call runs Build, which draws characters from SmallBookAlphabet, wraps them
 * with PageHtml and writes pages, variant groups and contents records together; later calls return
 * the stored path. A failed write aborts.
 */
#include "fuzz_book.h"

#include "core/common/utf.h"
#include "fuzz_support.h"
#include "support/dataset_builder.h"

namespace koten::fuzz {

namespace {

constexpr std::uint32_t kDocuments = 8;

std::string PageHtml(int page, const std::string& text) {
    const std::string label = "<p>第" + std::to_string(page) + "頁</p>";
    const std::string cell = "<h4>天地</h4><p>" + text + "</p>";
    // Even pages carry the text in the left cell, odd pages in the right.
    const bool even = page % 2 == 0;
    return "<html><head><meta charset=\"utf-8\"><title>千字文 卷一 " + std::to_string(page) +
           "</title></head><body><table><tr><TD>" + (even ? cell : label) + "</TD><TD>" + (even ? label : cell) +
           "</TD></tr></table></body></html>";
}

std::string Build() {
    const std::string dir = ScratchSubdir("small-book");
    test::TinyDataSet ds;
    const auto& alphabet = SmallBookAlphabet();
    std::uint32_t seed = 7;
    for (std::uint32_t d = 0; d < kDocuments; ++d) {
        std::string text;
        // Pages grow by nine characters, from 40 at d = 0 to 103 at d = 7; a note follows each
        // eleventh, so the first page has three.
        for (int i = 0; i < 40 + static_cast<int>(d) * 9; ++i) {
            seed = seed * 1103515245u + 12345u;
            // The upper bits choose the character because the low bits of a generator modulo a
            // power of two repeat in short cycles.
            AppendUtf8(text, alphabet[(seed >> 16) % alphabet.size()]);
            if (i % 11 == 10) text += "<font size=-1 color=\"#993366\">注黄</font>";
        }
        ds.docs.push_back({test::PageName("千字文\\卷一", static_cast<int>(d) + 1), PageHtml(static_cast<int>(d) + 1, text), {}});
    }
    ds.groups = {{0x9EC3, 0x9EC4}, {0x5B87, 0x5B99, 0x20000}};
    ds.records = {test::MakeRecord(u"集部", 1, 1, kDocuments, 1), test::MakeRecord(u"千字文", 2, 1, kDocuments, 1),
                  test::MakeRecord(u"卷一", 3, 1, kDocuments, 1)};
    ds.shuffleSeed = 3;
    std::string error;
    if (!test::WriteTinyDataSet(dir, ds, &error)) Fail("cannot write the small data set");
    return dir;
}

}  // namespace

const std::string& SmallBookDir() {
    static const std::string dir = Build();
    return dir;
}

std::uint32_t SmallBookDocuments() { return kDocuments; }

const std::vector<std::uint32_t>& SmallBookAlphabet() {
    static const std::vector<std::uint32_t> alphabet = {0x5929, 0x5730, 0x7384, 0x9EC3, 0x9EC4, 0x5B87,
                                                        0x5B99, 0x6D2A, 0x8352, 0x20000, 0x3042, 0x3002};
    return alphabet;
}

}  // namespace koten::fuzz
