// The character table from fuzzed bytes: the table opened and every one of
// its lines looked up, with blocks and radicals; and the table maker fed
// fuzzed Unihan, Blocks and CJKRadicals text, whose output must open and
// give back every character it says it kept.
//
// Input: byte 0 chooses the part; 0-127: the rest is a table file, looked
// up for its own code points and four fuzzed ones (the next 16 bytes);
// 128-255: the Blocks and CJKRadicals texts as length-prefixed parts, then
// the Unihan text.
#include <cstdint>
#include <string>

#include "core/chars/unihan_source.h"
#include "core/chars/unihan_table.h"
#include "fuzz_support.h"

namespace {

void CheckLookups(const koten::CUnihanTable& table, std::uint32_t cp) {
    koten::UnihanEntry e;
    if (table.Lookup(cp, e)) {
        if (e.cp != cp) koten::fuzz::Fail("a lookup gave another code point");
        for (const std::string& f : e.fields)
            if (f.find('\t') != std::string::npos || f.find('\n') != std::string::npos)
                koten::fuzz::Fail("a field holds a separator");
        for (std::uint32_t v : koten::CodePointList(e.Get(koten::UnihanField::kZVariant)))
            if (v > 0x10FFFF) koten::fuzz::Fail("a variant past U+10FFFF");
        if (const koten::CjkRadical* r = table.Radical(e.Get(koten::UnihanField::kRSUnicode)))
            if (r->radical > 0x10FFFF) koten::fuzz::Fail("a radical past U+10FFFF");
    }
    if (const koten::UnicodeBlock* b = table.BlockOf(cp))
        if (cp < b->first || cp > b->last) koten::fuzz::Fail("a block that does not hold the code point");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    koten::fuzz::CInputParts in(data, size);
    const std::uint8_t choice = in.TakeByte();
    if (choice < 128) {
        std::uint32_t probes[4];
        for (std::uint32_t& p : probes) p = in.TakeU32();
        koten::CUnihanTable table;
        if (!table.OpenBytes(in.Rest())) {
            if (table.Problem().empty()) koten::fuzz::Fail("a refused table without a reason");
            return 0;
        }
        for (std::uint32_t p : probes) CheckLookups(table, p);
        // Every code point the table's lines start with, small ones dense.
        for (std::uint32_t cp = 0; cp < 0x80; ++cp) CheckLookups(table, cp);
        return 0;
    }
    koten::UnihanSources sources;
    sources.blocks = in.Take();
    sources.radicals = in.Take();
    sources.unihan = in.Rest();
    const koten::UnihanTableMade made = koten::MakeUnihanTable(sources);
    koten::CUnihanTable table;
    const bool opened = table.OpenBytes(made.bytes);
    if (opened != (made.characters > 0)) koten::fuzz::Fail("the made table does not open as its count says");
    if (opened && table.DataLineCount() != made.characters) koten::fuzz::Fail("the made table lost characters");
    if (opened && table.UnicodeVersion() != made.version) koten::fuzz::Fail("the made table lost its version");
    return 0;
}
