// The chinese-poetry importer and the index writers fed what it makes: a
// small package tree in which one file (chosen by the input) holds fuzzed
// JSON, planned, imported and built into a complete data set with a tiny
// memory budget; its contents records must read back. (Reading a built
// index back is the text-tree target's part.)
// Malformed JSON must be refused naming the file and the byte.
//
// Input: byte 0 chooses the file; the rest is its bytes.
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "bookbuild/book_builder.h"
#include "bookbuild/poetry_importer.h"
#include "core/contents/contents.h"
#include "fuzz_support.h"
#include "support/poetry_package.h"

namespace fs = std::filesystem;

namespace {

const std::string& PackageDir() {
    static const std::string dist = [] {
        const std::string d = koten::fuzz::ScratchSubdir("poetry/dist");
        std::string error;
        if (!koten::test::WritePoetryPackage(d, &error)) koten::fuzz::Fail("cannot write the package");
        return d;
    }();
    return dist;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    PackageDir();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& dist = PackageDir();
    static const std::string out = koten::fuzz::ScratchSubdir("poetry-book");
    const auto& files = koten::test::PoetryPackageFiles();
    koten::fuzz::CInputParts in(data, size);
    const auto& [path, original] = files[in.TakeByte() % files.size()];
    const std::string json = in.Rest();
    koten::fuzz::WriteFileOrDie(dist + "/" + path, json);

    // OpenCC is not this target's subject and a process per input would
    // hold it to tens of inputs a second: a character-for-character stand-in
    // converts (云 → 雲 among them, so that the bracket rule is exercised).
    koten::build::CPoetryImporter importer(dist);
    importer.UseConversion([](const std::string& text, std::string& converted, std::string*) {
        static const std::pair<const char*, const char*> kTable[] = {
            {"风", "風"}, {"说", "說"}, {"时", "時"}, {"关", "關"}, {"云", "雲"}, {"国", "國"}};
        converted = text;
        for (const auto& [from, to] : kTable)
            for (std::size_t at = converted.find(from); at != std::string::npos; at = converted.find(from, at + 3))
                converted.replace(at, 3, to);
        return true;
    });
    std::string error;
    bool built = importer.Plan(&error);
    if (built) {
        koten::build::BookSettings settings;
        settings.headerText = importer.Description();
        settings.nameWidth = koten::build::NameWidthFor(importer.MaxPrefixBytes());
        settings.memoryBudget = 16384;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(out, ec)) fs::remove_all(e.path(), ec);
        koten::build::CBookBuilder builder(out, {});
        built = settings.nameWidth <= 260 && builder.Open(settings, &error) && importer.Run(builder, nullptr, &error) &&
                builder.Finish(&error);
        if (!built && settings.nameWidth <= 260 && error.empty()) koten::fuzz::Fail("a refused build gave no message");
    } else if (error.empty()) {
        koten::fuzz::Fail("a refused plan gave no message");
    }
    if (!built && error.find("malformed JSON") != std::string::npos &&
        (error.find(path) == std::string::npos || error.find("at byte ") == std::string::npos))
        koten::fuzz::Fail("malformed JSON reported without its file and byte");
    if (built) {
        koten::CContents contents;
        if (!contents.Load(out + "/vesk.dir", nullptr).opened || contents.NodeCount() < 4)
            koten::fuzz::Fail("a data set the builder completed has no contents");
    }
    koten::fuzz::WriteFileOrDie(dist + "/" + path, original);
    return 0;
}
