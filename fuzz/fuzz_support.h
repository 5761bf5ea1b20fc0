// Pieces the fuzz targets share: a private scratch folder (on /dev/shm when
// there is one, so that the readers' files cost no disk), writing files into
// it, and cutting one fuzz input into parts.
//
// Input layout used by the targets with several parts: each part but the
// last is a 16-bit little-endian length followed by that many bytes (fewer
// when the input ends first); the last part is whatever remains.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace koten::fuzz {

// The process's scratch folder, made on first use and removed at exit.
const std::string& ScratchDir();
// A sub-folder of the scratch folder, made when missing.
std::string ScratchSubdir(const std::string& name);

// Replaces the file with the bytes; aborts when it cannot (a broken
// harness, not a finding).
void WriteFileOrDie(const std::string& path, const void* data, std::size_t size);
inline void WriteFileOrDie(const std::string& path, const std::string& bytes) {
    WriteFileOrDie(path, bytes.data(), bytes.size());
}

class CInputParts {
public:
    CInputParts(const std::uint8_t* data, std::size_t size) : m_pData(data), m_nSize(size) {}

    // The next length-prefixed part.
    std::string Take();
    // The next byte (0 when the input has ended).
    std::uint8_t TakeByte();
    // The next 32-bit little-endian number (missing bytes read as 0).
    std::uint32_t TakeU32();
    // Everything not taken yet.
    std::string Rest();
    // The same without a copy: the input's own bytes (size receives their
    // number), so that a read past them is the sanitizer's finding.
    const std::uint8_t* RestData(std::size_t& size);

private:
    const std::uint8_t* m_pData;
    std::size_t m_nSize;
    std::size_t m_nAt = 0;
};

// Aborts with a message: a property the target checks does not hold.
[[noreturn]] void Fail(const char* what);

}  // namespace koten::fuzz
