/*
 * Gives the targets a per-process scratch folder and a cursor that consumes one input front to
 * back. ScratchDir and the exit handler share one static path, empty until the folder exists.
 * CInputParts borrows the input and moves m_nAt forward, never past m_nSize, so an exhausted input
 * yields zeros and empty parts.
 */
#include "fuzz_support.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace koten::fuzz {

namespace {

void RemoveScratch();

std::string& ScratchPath() {
    static std::string path;
    return path;
}

void RemoveScratch() {
    std::error_code ec;
    if (!ScratchPath().empty()) std::filesystem::remove_all(ScratchPath(), ec);
}

}  // namespace

const std::string& ScratchDir() {
    std::string& path = ScratchPath();
    if (path.empty()) {
        std::string base = "/dev/shm";
        if (::access(base.c_str(), W_OK) != 0) {
            const char* tmp = std::getenv("TMPDIR");
            base = tmp && *tmp ? tmp : "/tmp";
        }
        std::string templ = base + "/koten-fuzz-XXXXXX";
        std::vector<char> buf(templ.begin(), templ.end());
        buf.push_back('\0');
        if (!::mkdtemp(buf.data())) Fail("cannot make a scratch folder");
        path = buf.data();
        // Registered after the static path was constructed, so the handler runs before that string
        // is destroyed.
        std::atexit(RemoveScratch);
    }
    return path;
}

std::string ScratchSubdir(const std::string& name) {
    const std::string dir = ScratchDir() + "/" + name;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) Fail("cannot make a scratch sub-folder");
    return dir;
}

void WriteFileOrDie(const std::string& path, const void* data, std::size_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) Fail("cannot write a scratch file");
    const auto* p = static_cast<const char*>(data);
    // write may accept fewer bytes than asked, so the loop continues from where it stopped; size 0
    // leaves an empty file.
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n <= 0) Fail("cannot write a scratch file");
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    ::close(fd);
}

std::string CInputParts::Take() {
    const std::size_t lo = TakeByte();
    const std::size_t hi = TakeByte();
    std::size_t n = lo | (hi << 8);
    // Length bytes 03 01 ask for 259; with 10 bytes left, n becomes 10. The subtraction cannot
    // wrap because m_nAt stays within m_nSize.
    if (n > m_nSize - m_nAt) n = m_nSize - m_nAt;
    std::string part(reinterpret_cast<const char*>(m_pData + m_nAt), n);
    m_nAt += n;
    return part;
}

std::uint8_t CInputParts::TakeByte() { return m_nAt < m_nSize ? m_pData[m_nAt++] : 0; }

std::uint32_t CInputParts::TakeU32() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(TakeByte()) << (8 * i);
    return v;
}

std::string CInputParts::Rest() {
    std::string rest(reinterpret_cast<const char*>(m_pData + m_nAt), m_nSize - m_nAt);
    m_nAt = m_nSize;
    return rest;
}

const std::uint8_t* CInputParts::RestData(std::size_t& size) {
    const std::uint8_t* rest = m_pData + m_nAt;
    size = m_nSize - m_nAt;
    m_nAt = m_nSize;
    return rest;
}

void Fail(const char* what) {
    std::fprintf(stderr, "fuzz target: %s\n", what);
    // abort raises a signal that libFuzzer reports as a crash on the current input; exit handlers
    // are skipped, so the scratch folder stays.
    std::abort();
}

}  // namespace koten::fuzz
