// The text-tree importer and the index writers fed what it makes: a fuzzed
// volume file (and its file name) in a one-book tree, planned, imported and
// built into a complete data set with a tiny memory budget (so that the
// postings spill to sorted runs), then read back and checked against the
// text (build_check.h). An input the importer refuses must be refused with
// a message.
//
// Input: the volume's file name as a length-prefixed part ("/" and NUL
// become "_"), then the file's bytes.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bookbuild/book_builder.h"
#include "bookbuild/text_importer.h"
#include "build_check.h"
#include "fuzz_support.h"

namespace fs = std::filesystem;

namespace {

// The one-book tree, made once; each input puts its volume file into the
// book's folder in place of the last input's.
const std::string& BookFolder() {
    static const std::string folder = koten::fuzz::ScratchSubdir("text-tree/01 集部/01 唐詩");
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    BookFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string root = koten::fuzz::ScratchSubdir("text-tree");
    static const std::string out = koten::fuzz::ScratchSubdir("text-book");
    static std::string volume;  // the last input's volume file
    koten::fuzz::CInputParts in(data, size);
    std::string name = in.Take();
    for (char& c : name)
        if (c == '/' || c == '\0') c = '_';
    if (name.empty() || name == "." || name == ".." || name.size() > 200) name = "01 卷一";
    const std::string text = in.Rest();

    std::error_code ec;
    if (!volume.empty() && std::remove(volume.c_str()) != 0) koten::fuzz::Fail("cannot remove the last volume");
    volume = BookFolder() + "/" + name + ".txt";
    koten::fuzz::WriteFileOrDie(volume, text);

    koten::build::CTextImporter importer(root);
    std::string error;
    if (!importer.Plan(&error)) {
        if (error.empty()) koten::fuzz::Fail("a refused plan gave no message");
        return 0;
    }
    koten::build::BookSettings settings;
    settings.headerText = importer.Description();
    settings.nameWidth = koten::build::NameWidthFor(importer.MaxPrefixBytes());
    if (settings.nameWidth > 260) return 0;  // refused by the build command before building
    settings.memoryBudget = 16384;
    for (const auto& e : fs::directory_iterator(out, ec)) fs::remove_all(e.path(), ec);
    koten::build::CBookBuilder builder(out, {});
    if (!builder.Open(settings, &error)) koten::fuzz::Fail("the builder does not open");
    if (!importer.Run(builder, nullptr, &error) || !builder.Finish(&error)) {
        if (error.empty()) koten::fuzz::Fail("a refused build gave no message");
        return 0;
    }
    std::vector<koten::build::TextBlock> blocks;
    if (!koten::build::ParseVolumeText(text, blocks, &error)) koten::fuzz::Fail("built what the parser refuses");
    std::vector<koten::build::TextRun> runs;
    koten::fuzz::CollectRuns(blocks, runs);
    koten::fuzz::CheckBuiltDataSet(out, runs, 24);
    return 0;
}
