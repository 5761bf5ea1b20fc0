// Writes a corpus store: "<dir>/<base>-fl.h" and "<dir>/<base>-fl.cnt".
// Documents are appended in document-number order; texts are scrambled with
// kScrambleKey and laid end to end. Names must fit the name width with
// their NUL; the contents file must stay below 4 GiB.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

namespace koten {

class CFileListWriter {
public:
    CFileListWriter() = default;
    ~CFileListWriter();
    CFileListWriter(const CFileListWriter&) = delete;
    CFileListWriter& operator=(const CFileListWriter&) = delete;

    // headerText: up to 260 bytes, zero-padded.
    bool Create(const std::string& dir, const std::string& base, std::uint32_t headerWord,
                const std::string& headerText, std::uint32_t nameWidth, std::string* error);
    bool AddDocument(const std::string& name, const std::string& text, std::string* error);
    bool Finish(std::string* error);  // flushes and closes both files
    std::uint32_t Count() const { return m_nCount; }
    std::uint64_t ContentsSize() const { return m_nEnd; }

private:
    std::FILE* m_pHeader = nullptr;
    std::FILE* m_pContents = nullptr;
    std::string m_strHeaderPath;    // for messages
    std::string m_strContentsPath;
    std::uint32_t m_nNameWidth = 100;
    std::uint32_t m_nCount = 0;
    std::uint64_t m_nEnd = 0;
};

}  // namespace koten
