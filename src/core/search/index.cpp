/*
 * Opens and closes one index with its corpus store and optional accelerator, and sends problems to
 * the message sink. Both public opens run through one path that closes what was open, then sets
 * the open flag only once index files and file list have both opened. The accelerator comes last
 * and cannot fail the open: trouble with it only sets flags and gives a warning.
 */
#include "core/search/index.h"

#include <cstdlib>
#include <mutex>
#include <set>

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
    // The file list is tried only when the index files opened, and its problem is reported only
    // when they name none.
    if (!indexOpen || !m_FileList.Open(dir, base)) {
        Report(OpenFailedMessage(m_Files.OpenProblem().empty() ? m_FileList.OpenProblem() : m_Files.OpenProblem())
                   .c_str());
        Close();
        return false;
    }
    m_bOpen = true;
    if (!bytes) OpenAccelerator(IndexStem(dir, base, target));
    return true;
}

void CIndex::OpenAccelerator(const std::string& stem) {
    m_Accelerator.Close();
    // Reset here and not in Close, so both flags still answer after the index is closed.
    m_bAcceleratorTrouble = false;
    m_bAcceleratorDamaged = false;
    const char* off = std::getenv("KOTEN_NO_ACCELERATOR");
    // Unset, empty or "0" leaves the accelerator on; "1" or even "no" turns it off.
    if (!m_bAcceleratorAllowed || (off && *off && std::string(off) != "0")) return;
    const CAccelerator::OpenResult r = m_Accelerator.Open(CAccelerator::PathFor(stem), m_Files);
    if (r == CAccelerator::OpenResult::kStale || r == CAccelerator::OpenResult::kDamaged) {
        m_bAcceleratorTrouble = true;
        m_bAcceleratorDamaged = r == CAccelerator::OpenResult::kDamaged;
        WarnOnce(m_Accelerator.Problem() + "索引だけで検索します（結果は変わりません）。");
    }
}

void CIndex::ReportAcceleratorDamage() {
    if (!m_Accelerator.IsOpen() || !m_Accelerator.Damaged()) return;
    m_bAcceleratorTrouble = true;
    m_bAcceleratorDamaged = true;
    WarnOnce(m_Accelerator.Problem() + "索引だけで検索します（結果は変わりません）。");
}

// A file is named once per process, however often the index is opened.
void CIndex::WarnOnce(const std::string& message) {
    static std::mutex mutex;
    static std::set<std::string> said;
    {
        // The lock ends before Report, so the sink never runs while the mutex is held.
        std::lock_guard<std::mutex> lock(mutex);
        if (!said.insert(message).second) return;
    }
    Report(message.c_str());
}

// Results are left alone here; only ClearResults empties them.
void CIndex::Close() {
    m_PairWalks.Clear();
    m_Accelerator.Close();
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
