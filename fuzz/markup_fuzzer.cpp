// The page markup scanners and the hit marker on a fuzzed page and keyword:
// the page cut into title and cells, each cell into runs, every run marked,
// and the whole page composed for the keyword.
//
// Input: byte 0 chooses cell and target; the keyword (UTF-8) as a
// length-prefixed part; the rest is the page.
#include <cstdint>
#include <string>
#include <vector>

#include "core/common/utf.h"
#include "core/corpus/compose.h"
#include "core/corpus/hit_marker.h"
#include "core/corpus/markup.h"
#include "fuzz_support.h"

namespace {

// The run's text with the marker's insertions taken out again.
std::string Unmark(const std::string& marked) {
    std::string out;
    for (std::size_t i = 0; i < marked.size();) {
        if (marked.compare(i, sizeof koten::kMarkStart - 1, koten::kMarkStart) == 0) {
            i += sizeof koten::kMarkStart - 1;
        } else if (marked.compare(i, sizeof koten::kMarkEnd - 1, koten::kMarkEnd) == 0) {
            i += sizeof koten::kMarkEnd - 1;
        } else if (marked.compare(i, 9, "<a name=\"") == 0) {
            const std::size_t end = marked.find("\"></a>", i);
            if (end == std::string::npos) koten::fuzz::Fail("an anchor without its end");
            i = end + 6;
        } else {
            out.push_back(marked[i++]);
        }
    }
    return out;
}

bool HasMarkup(const std::string& s) {
    return s.find(koten::kMarkStart) != std::string::npos || s.find(koten::kMarkEnd) != std::string::npos ||
           s.find("<a name=\"") != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    koten::fuzz::CInputParts in(data, size);
    const std::uint8_t choice = in.TakeByte();
    const std::string keyword = in.Take();
    const std::string page = in.Rest();

    std::vector<koten::HTMLNode> nodes;
    koten::ParseCells(page, nodes);
    if (nodes.size() != 3) koten::fuzz::Fail("ParseCells did not give three nodes");
    std::int32_t anchor = 0;
    for (const koten::HTMLNode& node : nodes) {
        std::vector<koten::FilterItem> items;
        koten::SplitAnnotations(node, items);
        if (items.empty() || items.front().m_nKind != koten::FilterItem::kMainText)
            koten::fuzz::Fail("SplitAnnotations did not start with a main-text run");
        for (const koten::FilterItem& run : items) {
            std::string marked;
            const std::int32_t before = anchor;
            const int matches = koten::MarkHits(run, keyword, marked, anchor);
            if (matches < 0 || anchor - before < matches) koten::fuzz::Fail("fewer anchors than matches");
            // The marker only inserts: taking its markup out gives the run
            // back (when the run and keyword hold no such markup themselves).
            if (!HasMarkup(run.m_strText) && !HasMarkup(keyword) && Unmark(marked) != run.m_strText)
                koten::fuzz::Fail("the marker changed the bytes of the run");
        }
    }
    koten::ParseHitPattern(keyword);
    std::string composed;
    koten::ComposeStoredPage(page, choice & 1, koten::Utf8ToUtf16(keyword),
                            koten::SearchTargetOfPageTarget((choice >> 1) % 3), composed);
    return 0;
}
