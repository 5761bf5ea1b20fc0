// The direct file writer: what it writes is exactly the bytes given, in
// pieces of any size across its 4 MiB chunks and the block padding of the
// tail, on the disk's file system and on tmpfs (where it may fall back to
// buffered writes); a closing patch lands in place; failures are reported.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/common/direct_file_writer.h"
#include "support/temp_dir.h"

namespace koten {
namespace {

std::string Pattern(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(rng());
    return s;
}

void WriteInPieces(const std::string& path, const std::string& bytes, unsigned seed) {
    CDirectFileWriter out;
    ASSERT_TRUE(out.Open(path)) << path;
    std::mt19937 rng(seed);
    for (std::size_t at = 0; at < bytes.size();) {
        // Mostly small pieces, now and then one larger than a chunk.
        const std::size_t n = std::min<std::size_t>(bytes.size() - at, rng() % 8 == 0 ? rng() % (9u << 20) : rng() % 70000);
        ASSERT_TRUE(out.Write(bytes.data() + at, n));
        at += n;
        ASSERT_EQ(out.At(), at);
    }
    ASSERT_TRUE(out.Close()) << out.Error();
}

TEST(DirectFileWriter, WritesExactlyTheBytesGivenWhateverTheirSizes) {
    test::TempDir dir;
    std::vector<std::string> places = {dir.path()};
    if (::access("/dev/shm", W_OK) == 0) places.push_back("/dev/shm");  // tmpfs, where there is one
    const std::size_t sizes[] = {0, 1, 4095, 4096, 4097, (4u << 20) - 1, 4u << 20, (4u << 20) + 1, (9u << 20) + 123};
    for (const std::string& place : places) {
        const std::string path = place + "/koten_direct_writer_test.bin";
        unsigned seed = 1;
        for (const std::size_t n : sizes) {
            const std::string bytes = Pattern(n, ++seed);
            WriteInPieces(path, bytes, seed);
            std::string back;
            {
                std::FILE* f = std::fopen(path.c_str(), "rb");
                ASSERT_NE(f, nullptr);
                back.resize(n + 1);
                back.resize(std::fread(&back[0], 1, n + 1, f));
                std::fclose(f);
            }
            EXPECT_EQ(back.size(), n) << place << " size " << n;
            EXPECT_TRUE(back == bytes) << place << " size " << n;
        }
        // A header written last, over the first bytes of a closed file.
        const std::string bytes = Pattern(5u << 20, 99);
        WriteInPieces(path, bytes, 7);
        int error = 0;
        ASSERT_TRUE(CDirectFileWriter::PatchFile(path, 0, "HEADER", &error)) << error;
        ASSERT_TRUE(CDirectFileWriter::PatchFile(path, (4u << 20) + 5, "MIDDLE", &error)) << error;
        std::string expect = bytes;
        expect.replace(0, 6, "HEADER");
        expect.replace((4u << 20) + 5, 6, "MIDDLE");
        std::FILE* f = std::fopen(path.c_str(), "rb");
        ASSERT_NE(f, nullptr);
        std::string back(expect.size() + 1, '\0');
        back.resize(std::fread(&back[0], 1, back.size(), f));
        std::fclose(f);
        EXPECT_TRUE(back == expect) << place;
        std::filesystem::remove(path);
    }
}

TEST(DirectFileWriter, FailuresAreReportedWithTheirCause) {
    test::TempDir dir;
    CDirectFileWriter out;
    EXPECT_FALSE(out.Open(dir.File("no/such/folder/file.bin")));
    EXPECT_EQ(out.Error(), ENOENT);
    EXPECT_FALSE(out.Write("x", 1));
    EXPECT_FALSE(out.Close());
    int error = 0;
    EXPECT_FALSE(CDirectFileWriter::PatchFile(dir.File("missing.bin"), 0, "x", &error));
    EXPECT_EQ(error, ENOENT);
    if (std::filesystem::exists("/dev/full")) {
        // Every write to /dev/full fails for want of space.
        CDirectFileWriter full;
        if (full.Open("/dev/full")) {
            const std::string bytes = Pattern(5u << 20, 3);
            const bool wrote = full.Write(bytes.data(), bytes.size());
            const bool closed = full.Close();
            EXPECT_FALSE(wrote && closed);
            EXPECT_EQ(full.Error(), ENOSPC);
        }
    }
}

}  // namespace
}  // namespace koten
