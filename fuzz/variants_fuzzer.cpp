// The variant table from fuzzed bytes: the table loaded, group lookups for
// the characters of a fuzzed query, and the folded result page of a fuzzed
// page for that query, which must equal composing every variant form
// whenever there are few enough forms to list.
//
// Input: byte 0 chooses cell and target; then the query (UTF-8) and the
// page as length-prefixed parts; the rest is the table file.
#include <cstdint>
#include <string>

#include "core/common/utf.h"
#include "core/search/result_page.h"
#include "core/search/variants.h"
#include "fuzz_support.h"
#include "support/variant_reference.h"

namespace {

// Number of variant forms of the query, or limit + 1 when there are more.
std::size_t FormCount(const koten::CVariantTable& table, const std::u16string& query, std::size_t limit) {
    std::size_t forms = 1;
    for (std::size_t i = 0; i < query.size(); ++i) {
        std::uint32_t cp = query[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < query.size() && query[i + 1] >= 0xDC00 && query[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (query[i + 1] - 0xDC00u);
            ++i;
        }
        forms *= table.GetVariantGroup(cp).size();
        if (forms > limit) return limit + 1;
    }
    return forms;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    koten::fuzz::CInputParts in(data, size);
    const std::uint8_t choice = in.TakeByte();
    const std::u16string query = koten::Utf8ToUtf16(in.Take());
    const std::string page = in.Take();
    koten::CVariantTable table;
    table.LoadFromBytes(in.Rest());

    for (char16_t c : query) {
        std::int32_t slot = -1;
        const bool found = table.FindVariantGroup(c, slot);
        const auto group = table.GetVariantGroup(c);
        if (found != (slot >= koten::kFirstVariantSlot) || group.empty())
            koten::fuzz::Fail("group lookups disagree");
    }
    if (query.empty() || query.size() > 64) return 0;
    const int cell = choice & 1;
    const koten::SearchTarget target = koten::SearchTargetOfPageTarget((choice >> 1) % 3);
    std::string folded;
    const int anchors = koten::ComposeFoldedPage(page, cell, query, table, target, folded);
    if (FormCount(table, query, 64) <= 64) {
        std::string expanded;
        const int expected = koten::test::ComposeEveryVariantForm(page, cell, query, table, target, expanded);
        if (anchors != expected || folded != expanded)
            koten::fuzz::Fail("the folded page differs from composing every variant form");
    }
    return 0;
}
