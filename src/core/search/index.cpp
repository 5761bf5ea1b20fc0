#include "core/search/index.h"

#include "core/common/messages.h"

namespace koten {

CIndex::CIndex() = default;

CIndex::~CIndex() { Close(); }

void CIndex::Report(const char* utf8) {
    if (m_pSink) m_pSink->ShowMessage(utf8);
}

bool CIndex::Open(const std::string& dir, const std::string& base, int kind) {
    return OpenParts(dir, base, kind, nullptr);
}

bool CIndex::OpenWithIndexBytes(const std::string& dir, const std::string& base, const IndexBytes& bytes) {
    return OpenParts(dir, base, 0, &bytes);
}

bool CIndex::OpenParts(const std::string& dir, const std::string& base, int kind, const IndexBytes* bytes) {
    Close();
    // The variant table is loaded first and stays, whatever follows.
    m_VariantGroups.LoadVariantTable(dir);
    const bool indexOpen = bytes ? m_Files.OpenBytes(*bytes) : m_Files.Open(IndexStem(dir, base, kind));
    if (!indexOpen || !m_FileList.Open(dir, base)) {
        Report(kMsgOpenFailed);
        Close();
        return false;
    }
    m_bOpen = true;
    return true;
}

void CIndex::Close() {
    m_Files.Close();
    m_FileList.Close();
    m_bOpen = false;
}

void CIndex::ClearResults() {
    m_Results.Clear();
    m_Files.ForgetDamage();  // damage belongs to the result it spoiled
}

std::int32_t CIndex::MergeResults(const std::vector<std::uint32_t>& docs, const std::vector<std::uint32_t>& hits,
                                  int mode, bool countHits) {
    KeywordMatch k;
    k.docs = docs;
    k.hits = hits;
    return m_Results.Merge(k, MergeModeOf(mode), countHits);
}

}  // namespace koten
