// CFileList: the corpus store. Reads "<dir>/<base>-fl.h" (file-list header)
// and "<dir>/<base>-fl.cnt" (scrambled contents); the byte layout of both is
// written down once, in filelist_format.h, beside the writer.
//
// Contract:
//  - closed until Open succeeds; every read on a closed store returns false
//    and leaves its outputs untouched;
//  - Open fails when a file is missing or the header's name width is 0 or
//    above 260 (OpenProblem says which); a header shorter than 268 bytes
//    opens with no records;
//  - index arguments are document numbers (0-based record order). An index
//    at or beyond the record count, or a record whose End/Length point
//    outside the contents file, is refused with false (never a read outside
//    the files);
//  - both files are mapped read-only at Open, so a read is a bounds check
//    and a copy, without a seek or a read call; the sizes seen at Open are
//    the sizes checked against. Nothing changes after Open but through
//    Open and Close, so several threads may read one open store.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/common/mapped_file.h"
#include "core/corpus/composed_pass.h"
#include "core/corpus/filelist_format.h"
#include "core/search/search_target.h"

namespace koten {

class CFileList {
public:
    static constexpr std::uint32_t kHeaderTextSize = filelist_format::kHeaderTextSize;
    static constexpr std::uint32_t kRecordTableOffset = filelist_format::kRecordTableOffset;
    static constexpr std::uint32_t kMaxNameWidth = filelist_format::kMaxNameWidth;
    static constexpr std::uint32_t kDefaultNameWidth = 100;

    CFileList() = default;
    ~CFileList();
    CFileList(const CFileList&) = delete;
    CFileList& operator=(const CFileList&) = delete;

    // On failure OpenProblem names the file and what is wrong
    // (open_problem.h); empty after a successful Open.
    bool Open(const std::string& dir, const std::string& base);
    const std::string& OpenProblem() const { return m_strOpenProblem; }
    void Close();
    bool IsOpen() const { return m_bOpen; }

    bool GetTextLength(std::uint32_t index, std::uint32_t& length) const;
    // Replaces out with the document's unscrambled bytes (exactly Length).
    bool ReadText(std::uint32_t index, std::string& out) const;
    // First record at or after start whose page number equals page; index
    // receives the last record examined (start - 1 when none was).
    bool FindPage(std::int32_t start, std::int32_t page, std::int32_t& index) const;
    std::uint32_t GetHeaderWord() const { return m_nHeaderWord; }
    const std::array<char, kHeaderTextSize>& GetHeaderText() const { return m_HeaderText; }
    std::uint32_t GetNameWidth() const { return m_nNameWidth; }
    // Number of whole records in the header file; 0 when closed.
    std::uint32_t GetRecordCount() const;
    // The record's name up to its NUL; false when closed or out of range.
    bool GetName(std::uint32_t index, std::string& name) const;

    // Hit-marked result page of a document (page composition); returns the
    // number of anchors written, 0 with out untouched when closed or when
    // the query holds no keyword. passes: as for ComposeStoredPage.
    int ComposePage(std::uint32_t index, std::string& out, const std::u16string& query,
                    SearchTarget target, std::vector<ComposedPass>* passes = nullptr);

    // Page number of a document name: digits of the last path component
    // (after the last backslash, before the last dot), strtol-like.
    static std::int32_t PageNumberOfName(const char* name, std::size_t width);

private:
    bool ReadExtent(std::uint32_t index, std::uint32_t& end, std::uint32_t& length) const;

    std::uint32_t m_nHeaderWord = 0;
    std::array<char, kHeaderTextSize> m_HeaderText{};
    bool m_bOpen = false;
    std::uint32_t m_nNameWidth = kDefaultNameWidth;
    CMappedFile m_Header;
    CMappedFile m_Contents;
    std::string m_strOpenProblem;
};

}  // namespace koten
