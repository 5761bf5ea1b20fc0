// The contents records from fuzzed bytes: vesk.dir loaded into the record
// table and the node model (with its listing), every record looked up as a
// search range, and the result rows of fuzzed documents under a few ranges.
//
// Input: the vesk.dir bytes as a length-prefixed part, then documents and
// hit counts as pairs of 32-bit little-endian numbers.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "core/contents/contents.h"
#include "core/contents/result_rows.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    koten::fuzz::CInputParts in(data, size);
    const std::string records = in.Take();
    std::vector<std::uint32_t> docs, hits;
    for (std::string rest = in.Rest(); docs.size() < 512 && rest.size() >= 8; rest.erase(0, 8)) {
        auto at = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(rest[i])); };
        docs.push_back(at(0) | at(1) << 8 | at(2) << 16 | at(3) << 24);
        hits.push_back(at(4) | at(5) << 8 | at(6) << 16 | at(7) << 24);
    }

    // One model for every input: each load replaces what the last one read,
    // and the 10,000-slot table is not made afresh each time.
    static koten::CContents contents;
    std::ostringstream listing;
    contents.LoadFromBytes(records, &listing);
    const std::int32_t count = contents.NodeCount();
    if (count < 1 || count > koten::kNodeSlots) koten::fuzz::Fail("record count outside the table");
    for (std::int32_t r = 1; r < count; ++r) {
        koten::CContents::FindRangeNode(contents.Root(), contents.Item(r));
        contents.ParentRecord(r);
        const koten::ContentsNodeTag* node = contents.NodeOf(r);
        if (node && node->record != r) koten::fuzz::Fail("a node under the wrong record index");
    }
    contents.NodeOf(count);
    contents.NodeOf(-1);

    const std::int32_t ranges[] = {1, 2, 3, count / 2, count - 1};
    for (std::int32_t r : ranges) {
        if (r < 1 || r >= count) continue;
        const koten::ContentsNodeTag* range = koten::CContents::FindRangeNode(contents.Root(), contents.Item(r));
        std::vector<std::uint32_t> d = docs, h = hits;
        std::vector<koten::SearchNodeTag> rows;
        const std::int64_t total = koten::CollectResults(range, d, h, rows);
        std::int64_t sum = 0;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            sum += static_cast<std::uint32_t>(rows[i].hits);
            if (i > 0 && static_cast<std::uint32_t>(rows[i - 1].page) > static_cast<std::uint32_t>(rows[i].page))
                koten::fuzz::Fail("rows not sorted by page");
        }
        if (sum != total || rows.size() > docs.size()) koten::fuzz::Fail("rows and total disagree");
        koten::StatisticsLine(rows.size(), total);
        koten::ResultPageCount(rows.size());
        if (!docs.empty()) {
            koten::CategoryOf(range);
            koten::BookOf(docs[0], range);
            koten::VolumeOf(docs[0], range);
        }
    }
    return 0;
}
