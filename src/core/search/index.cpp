#include "core/search/index.h"

#include "core/common/messages.h"
#include "core/common/open_problem.h"

namespace koten {

CIndex::CIndex() = default;

CIndex::~CIndex() { Close(); }

void CIndex::Report(const char* utf8) {
    if (m_pSink) m_pSink->ShowMessage(utf8);
}

bool CIndex::Open(const std::string& dir, const std::string& base, SearchTarget target) {
    return OpenParts(dir, base, target, nullptr);
}

bool CIndex::OpenWithIndexBytes(const std::string& dir, const std::string& base, const IndexBytes& bytes) {
    return OpenParts(dir, base, SearchTarget::kWhole, &bytes);
}

bool CIndex::OpenParts(const std::string& dir, const std::string& base, SearchTarget target, const IndexBytes* bytes) {
    Close();
    // The variant table is loaded first and stays, whatever follows.
    m_VariantGroups.LoadVariantTable(dir);
    const bool indexOpen = bytes ? m_Files.OpenBytes(*bytes) : m_Files.Open(IndexStem(dir, base, target));
    if (!indexOpen || !m_FileList.Open(dir, base)) {
        Report(OpenFailedMessage(m_Files.OpenProblem().empty() ? m_FileList.OpenProblem() : m_Files.OpenProblem())
                   .c_str());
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
                                  MergeMode mode, bool countHits) {
    KeywordMatch k;
    k.docs = docs;
    k.hits = hits;
    return m_Results.Merge(k, mode, countHits);
}

}  // namespace koten
