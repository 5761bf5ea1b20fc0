// The file list and the scrambled contents file from fuzzed bytes: open,
// the record count, every record's length, text and name, FindPage from
// several starts, and the composed page of the first documents.
//
// Input: the file-list header as a length-prefixed part, then the contents
// file.
#include <cstdint>
#include <string>

#include "core/corpus/filelist.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string dir = koten::fuzz::ScratchSubdir("filelist");
    koten::fuzz::CInputParts in(data, size);
    koten::fuzz::WriteFileOrDie(dir + "/Index-fl.h", in.Take());
    const std::string contents = in.Rest();
    koten::fuzz::WriteFileOrDie(dir + "/Index-fl.cnt", contents);

    koten::CFileList files;
    if (!files.Open(dir, "Index")) {
        std::uint32_t length = 0;
        std::string text;
        if (files.GetTextLength(0, length) || files.ReadText(0, text)) koten::fuzz::Fail("a closed store read");
        return 0;
    }
    const std::uint32_t count = files.GetRecordCount();
    // Every record up to a bound, and indexes just past the table.
    const std::uint32_t checked = count < 200 ? count + 2 : 200;
    for (std::uint32_t i = 0; i < checked; ++i) {
        std::uint32_t length = 0;
        std::string text, name;
        const bool hasLength = files.GetTextLength(i, length);
        const bool hasText = files.ReadText(i, text);
        files.GetName(i, name);
        if (hasText && (!hasLength || text.size() != length)) koten::fuzz::Fail("text and length disagree");
        if (hasText && text.size() > contents.size()) koten::fuzz::Fail("a text longer than the contents file");
        if (i >= count && (hasLength || hasText)) koten::fuzz::Fail("a record beyond the table was read");
    }
    const std::int32_t starts[] = {-1, 0, 1, static_cast<std::int32_t>(count) - 1, static_cast<std::int32_t>(count)};
    const std::int32_t pages[] = {0, 1, 2, 7, -1, 2147483647};
    for (std::int32_t start : starts) {
        for (std::int32_t page : pages) {
            std::int32_t index = 0;
            if (files.FindPage(start, page, index)) {
                std::string name;
                if (index < start || !files.GetName(static_cast<std::uint32_t>(index), name) ||
                    koten::CFileList::PageNumberOfName(name.c_str(), name.size()) != page)
                    koten::fuzz::Fail("FindPage found a record that does not hold the page");
            }
        }
    }
    for (std::uint32_t i = 0; i < 3 && i < count; ++i) {
        std::string page;
        files.ComposePage(i, page, u"天地 黃?", koten::SearchTargetOfPageTarget(static_cast<int>(i % 3)));
    }
    return 0;
}
