// CIndex: one search target's index over the corpus store, the facade the
// window and the CLI search through. It holds, and delegates to:
//   - the index files and their posting cursor (index_files.h, read by the
//     document-level cursor of doc_cursor.h);
//   - the corpus store, CFileList, forwarded unchanged;
//   - the variant table;
//   - query evaluation: each keyword matched on its own (keyword_match.h),
//     then merged in keyword order (query.cpp);
//   - the result set (result_set.h);
//   - result-page composition (result_page.h).
// Files: <dir>/<base>[_desc|_content]-idx.h and -idx.m (IndexStem): the
// target names the files; its number (IndexKindOf) is the file stem's only.
//
// Contract:
//  - Open loads the variant table first (whatever follows), then the index
//    files and the corpus store; on failure it reports kMsgOpenFailed
//    followed by the file and what is wrong with it (open_problem.h)
//    through the message sink and is left closed;
//  - a search that meets a damaged posting list still ends cleanly; its
//    result may lack hits, and MetDamage says so until the next search;
//  - a search takes the query as it is (const) and leaves its outcome in the
//    result set the facade holds (GetResultDocs, GetResultHits,
//    GetResultCount, Results), which is the outcome of the last search;
//  - the posting-list cursor and plain decoding are the index files'
//    (Files()); tests that need plain decoding open a CIndexFiles of their
//    own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/corpus/composed_pass.h"
#include "core/corpus/filelist.h"
#include "core/search/accelerator.h"
#include "core/search/index_files.h"
#include "core/search/keyword_match.h"
#include "core/search/page_marks.h"
#include "core/search/result_set.h"
#include "core/search/search_target.h"
#include "core/search/term_slot.h"
#include "core/search/variants.h"

namespace koten {

class CMessageSink;

class CIndex {
public:
    CIndex();
    virtual ~CIndex();
    CIndex(const CIndex&) = delete;
    CIndex& operator=(const CIndex&) = delete;

    void SetMessageSink(CMessageSink* sink) { m_pSink = sink; }

    bool Open(const std::string& dir, const std::string& base, SearchTarget target);
    // Open with the index's two files read from memory the caller keeps
    // until Close (CIndexFiles::OpenBytes); the corpus store and the
    // variant table still come from dir; no accelerator is opened.
    bool OpenWithIndexBytes(const std::string& dir, const std::string& base, const IndexBytes& bytes);
    void Close();
    bool IsOpen() const { return m_bOpen; }

    static std::int32_t CharToTermSlot(std::uint32_t cp) { return koten::CharToTermSlot(cp); }
    static std::string IndexStem(const std::string& dir, const std::string& base, SearchTarget target) {
        return koten::IndexStem(dir, base, IndexKindOf(target));
    }

    // The index files: posting lists and their cursor.
    const CIndexFiles& Files() const { return m_Files; }

    // The accelerator beside the index files (accelerator.h): Open opens it
    // when it is present and allowed; one that is stale, damaged, or met
    // damage in a search is named once per process on the message sink and
    // the index answers alone, with the same results. Off when
    // SetAcceleratorAllowed(false) was called before Open, or the
    // environment holds KOTEN_NO_ACCELERATOR (not empty, not "0").
    void SetAcceleratorAllowed(bool allowed) { m_bAcceleratorAllowed = allowed; }
    bool AcceleratorInUse() const { return m_Accelerator.IsOpen() && !m_Accelerator.Damaged(); }
    // The accelerator was refused at Open (stale or damaged) or met damage
    // since; AcceleratorDamaged: damaged, not merely stale.
    bool AcceleratorTrouble() const { return m_bAcceleratorTrouble; }
    bool AcceleratorDamaged() const { return m_bAcceleratorDamaged; }

    // Damage met by the last search (see CIndexFiles::MetDamage); the file
    // to name in the report.
    bool MetDamage() const { return m_Files.MetDamage(); }
    const std::string& PostingPath() const { return m_Files.PostingPath(); }

    // Corpus store, forwarded unchanged.
    bool GetTextLength(std::uint32_t index, std::uint32_t& length) { return m_FileList.GetTextLength(index, length); }
    bool ReadText(std::uint32_t index, std::string& out) { return m_FileList.ReadText(index, out); }
    bool FindPage(std::int32_t start, std::int32_t page, std::int32_t& index) { return m_FileList.FindPage(start, page, index); }
    std::uint32_t GetHeaderWord() const { return m_FileList.GetHeaderWord(); }
    CFileList& FileList() { return m_FileList; }

    // Variant table, forwarded.
    void LoadVariantTable(const std::string& dir) { m_VariantGroups.LoadVariantTable(dir); }
    bool FindVariantGroup(std::uint32_t cp, std::int32_t& slot) const { return m_VariantGroups.FindVariantGroup(cp, slot); }
    std::vector<std::uint32_t> GetVariantGroup(std::uint32_t cp) const { return m_VariantGroups.GetVariantGroup(cp); }
    std::vector<std::u16string> ExpandVariants(const std::u16string& q) const { return m_VariantGroups.ExpandVariants(q); }
    const CVariantTable& Variants() const { return m_VariantGroups; }

    // Query evaluation (query.cpp). A query's keywords are matched on
    // helper threads too unless SetHelperThreads(false) keeps the search on
    // the calling thread (for a caller that runs searches side by side
    // itself, or one that wants no threads at all); results are the same.
    void SetHelperThreads(bool allowed) { m_bHelperThreads = allowed; }
    bool HelperThreads() const { return m_bHelperThreads; }
    static int CountKeywords(const std::u16string& query);
    // A search returns the sum of the counts after each keyword's merge (0
    // for a refused query); its outcome is the result set below.
    int SearchAnd(const std::u16string& query, bool countHits, bool foldVariants);
    int SearchOr(const std::u16string& query, bool countHits, bool foldVariants);
    int EvaluateKeyword(const std::u16string& keyword, MergeMode mode, bool countHits, bool foldVariants);
    // The advanced syntax (advanced_query.h; query_advanced.cpp): a refused
    // query reports its reason on the message sink and empties the result
    // set. within (when given, ascending) keeps only those documents: a
    // search within an earlier result. Returns the result's count.
    int SearchAdvanced(const std::u16string& query, bool useOr, bool countHits, bool foldVariants,
                       const std::vector<std::uint32_t>* within = nullptr);
    // A plain query (SearchAnd, SearchOr) whose result keeps only the
    // documents of within (ascending). Returns the result's count.
    int SearchWithin(const std::u16string& query, bool useOr, bool countHits, bool foldVariants,
                     const std::vector<std::uint32_t>& within);

    // Result set.
    const CResultSet& Results() const { return m_Results; }
    const std::vector<std::uint32_t>& GetResultDocs() const { return m_Results.Docs(); }
    const std::vector<std::uint32_t>& GetResultHits() const { return m_Results.Hits(); }
    std::int32_t GetResultCount() const { return m_Results.Count(); }
    void ClearResults();
    std::int32_t MergeResults(const std::vector<std::uint32_t>& docs,
                              const std::vector<std::uint32_t>& hits, MergeMode mode, bool countHits);

    // Result page (result_page.cpp): composed page of a document, number of
    // anchors returned; the target says which runs are marked. passes (when
    // given) receives the composition passes that marked (composed_pass.h).
    int MakeResultPage(std::uint32_t doc, std::string& page, const std::u16string& query,
                       SearchTarget target, bool foldVariants, std::vector<ComposedPass>* passes = nullptr);
    // The same for what a search marks (page_marks.h): an advanced query's
    // pairs keep only the marks of paired hits. The target must be the
    // index's own (the pairs are read from it).
    int MakeResultPage(std::uint32_t doc, std::string& page, const PageMarks& marks, SearchTarget target,
                       bool foldVariants, std::vector<ComposedPass>* passes = nullptr);

private:
    void Report(const char* utf8);
    const CAccelerator* Accelerator() const { return AcceleratorInUse() ? &m_Accelerator : nullptr; }
    void OpenAccelerator(const std::string& stem);
    // After a search: damage the accelerator met is named (once).
    void ReportAcceleratorDamage();
    void WarnOnce(const std::string& message);
    // Both opens: the index from bytes when given, else from its files.
    bool OpenParts(const std::string& dir, const std::string& base, SearchTarget target, const IndexBytes* bytes);
    int SearchKeywords(const std::u16string& query, bool countHits, bool foldVariants, bool useOr);
    // Merges one keyword's outcome (taking its lists over), with the guard
    // and the message of EvaluateKeyword.
    int ApplyKeywordMatch(KeywordMatch& match, MergeMode mode, bool countHits);

    CFileList m_FileList;
    CIndexFiles m_Files;
    CAccelerator m_Accelerator;
    bool m_bAcceleratorAllowed = true;
    bool m_bAcceleratorTrouble = false;
    bool m_bAcceleratorDamaged = false;
    CResultSet m_Results;
    // Keyword outcomes of the last search, kept for their capacity.
    std::vector<KeywordMatch> m_arrMatches;
    CVariantTable m_VariantGroups;
    CPairWalks m_PairWalks;  // result pages of NEAR/BEFORE pairs, page after page
    CMessageSink* m_pSink = nullptr;
    bool m_bOpen = false;
    bool m_bHelperThreads = true;
};

}  // namespace koten
