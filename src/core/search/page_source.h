// The corpus store's pages read through a read-only mapping of its two
// files, for callers that read many pages in a row (parallels read every
// candidate page): no seek or read call per page. Gives the same bytes as
// CFileList::ReadText; layout in core/corpus/filelist_format.h.
//
// Contract: Open maps "<dir>/<base>-fl.h" and "-fl.cnt" and refuses a name
// width outside 1..260; Read refuses (false, out untouched) a document
// beyond the whole records or one whose text lies outside the contents
// file. Nothing changes after Open, so several threads may read.
#pragma once

#include <cstdint>
#include <string>

#include "core/common/mapped_file.h"

namespace koten {

class CMappedPages {
public:
    bool Open(const std::string& dir, const std::string& base);
    void Close();
    bool IsOpen() const { return m_bOpen; }
    std::uint32_t Count() const { return m_nCount; }

    // The stored page (unscrambled) and the number in its name.
    bool Read(std::uint32_t doc, std::string& stored, std::int32_t& pageNumber) const;

private:
    CMappedFile m_Header;
    CMappedFile m_Contents;
    std::uint32_t m_nWidth = 0;
    std::uint32_t m_nCount = 0;
    bool m_bOpen = false;
};

}  // namespace koten
