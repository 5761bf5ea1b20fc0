#include "build_check.h"

#include <set>

#include "core/common/utf.h"
#include "core/contents/contents.h"
#include "core/search/index.h"
#include "fuzz_support.h"

namespace koten::fuzz {

namespace {

// Code points of a UTF-8 text.
std::vector<std::uint32_t> CodePoints(const std::string& text) {
    const std::u16string u = Utf8ToUtf16(text);
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i < u.size(); ++i) {
        std::uint32_t c = u[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < u.size() && u[i + 1] >= 0xDC00 && u[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (u[i + 1] - 0xDC00u);
            ++i;
        }
        out.push_back(c);
    }
    return out;
}

// Whether a pair of characters that no page holds was cut apart by a page
// break: a page holding its first character is followed by one holding its
// second. (A block too large for the room left on a page is cut inside a
// line, so a pair of the text need not lie on one page.)
bool StraddlesPages(CIndex& index, const std::u16string& pair) {
    std::uint32_t cp = 0;
    const std::size_t firstLength = DecodeUtf16(pair, 0, cp);
    std::u16string first = pair.substr(0, firstLength), second = pair.substr(firstLength);
    if (second.empty()) return false;  // a single character
    index.SearchAnd(first, true, false);
    const std::set<std::uint32_t> before(index.GetResultDocs().begin(), index.GetResultDocs().end());
    index.SearchAnd(second, true, false);
    for (std::uint32_t doc : index.GetResultDocs())
        if (doc > 0 && before.count(doc - 1)) return true;
    return false;
}

}  // namespace

void CollectRuns(const std::vector<build::TextBlock>& blocks, std::vector<build::TextRun>& runs) {
    for (const auto& block : blocks)
        for (const auto& line : block.lines)
            for (const auto& run : line) runs.push_back(run);
}

void CheckBuiltDataSet(const std::string& dir, const std::vector<build::TextRun>& runs, std::size_t limit) {
    // Keywords: single indexed characters and neighbouring pairs of them,
    // each with the index kind that must hold it (2 main text, 1 notes).
    std::set<std::pair<std::u16string, int>> keywords;
    for (const auto& run : runs) {
        const auto cps = CodePoints(run.text);
        for (std::size_t i = 0; i < cps.size() && keywords.size() < limit; ++i) {
            // U+FF1F is the full-width wildcard of the query syntax.
            if (CIndex::CharToTermSlot(cps[i]) < 0 || cps[i] == 0xFF1F) continue;
            std::u16string one;
            AppendUtf16(one, cps[i]);
            keywords.insert({one, run.note ? 1 : 2});
            if (i + 1 < cps.size() && CIndex::CharToTermSlot(cps[i + 1]) >= 0 && cps[i + 1] != 0xFF1F) {
                AppendUtf16(one, cps[i + 1]);
                keywords.insert({one, run.note ? 1 : 2});
            }
        }
    }
    CIndex whole, part[3];
    if (!whole.Open(dir, "Index", SearchTarget::kWhole) || !part[1].Open(dir, "Index", SearchTarget::kNotes) ||
        !part[2].Open(dir, "Index", SearchTarget::kMain))
        Fail("a data set the builder completed does not open");
    CContents contents;
    if (!contents.Load(dir + "/vesk.dir", nullptr).opened || contents.NodeCount() < 4)
        Fail("a data set the builder completed has no contents");
    const std::uint32_t documents = whole.FileList().GetRecordCount();
    for (const auto& [keyword, kind] : keywords) {
        for (CIndex* index : {&whole, &part[kind]}) {
            std::u16string q = keyword;
            index->SearchAnd(q, true, false);
            if (index->MetDamage()) Fail("a data set the builder completed reads as damaged");
            const std::vector<std::uint32_t> docs = index->GetResultDocs();
            if (docs.empty() && !StraddlesPages(*index, keyword))
                Fail("a character of the text is not found in the index built from it");
            if (docs.empty()) continue;
            if (docs.back() >= documents) Fail("the index names a document the file list lacks");
            std::string page;
            if (index == &whole && whole.MakeResultPage(docs.front(), page, keyword, SearchTarget::kWhole, false) < 1)
                Fail("the page of a hit has no anchor");
        }
    }
}

}  // namespace koten::fuzz
