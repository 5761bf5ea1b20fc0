// CIndex: one search target's index over the corpus store.
//   <dir>/<base>[_desc|_content]-idx.h  fixed tables + block chain
//   <dir>/<base>[_desc|_content]-idx.m  postings in 4096-byte chained blocks
// (layout: index_format.h). Kind 1 = annotations (_desc), 2 = main text
// (_content), anything else = whole text.
//
// Contract:
//  - Open loads the variant table first (whatever follows), then the index
//    files and the corpus store; on failure it reports kMsgOpenFailed
//    through the message sink and is left closed;
//  - both index files are mapped read-only, not copied: Open costs the same
//    whatever the size of the index, and only the pages of the tables and
//    lists a search touches are ever read;
//  - cursors decode straight from the posting mapping. Every cursor step is
//    checked: a block beyond the posting file
//    or the chain table, or a chain longer than the number of blocks (a
//    loop), makes the step return false and the cursor unusable. Callers
//    treat false as the end of the list, and the index notes the damage
//    (MetDamage) so that the search can say its result is incomplete;
//  - Open refuses a header whose used slots start outside the posting file
//    (true of no valid data set); chain entries that no list follows carry
//    no meaning and are not judged;
//  - the result set is the outcome of the last search (see resultset.cpp).
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "core/common/mapped_file.h"
#include "core/corpus/filelist.h"
#include "core/search/index_format.h"
#include "core/search/variants.h"

namespace koten {

class CMessageSink;

inline constexpr std::int32_t kTermSlotCount = static_cast<std::int32_t>(index_format::kSlots);
inline constexpr std::uint32_t kBlockSize = index_format::kBlock;

// Position in a posting list: block number and offset 0..4096 in it.
struct PostingCursor {
    std::int32_t block = -1;
    std::uint16_t offset = 0;
    std::uint32_t hops = 0;  // chain links followed; bounds loops
};

class CIndex {
public:
    CIndex();
    virtual ~CIndex();
    CIndex(const CIndex&) = delete;
    CIndex& operator=(const CIndex&) = delete;

    void SetMessageSink(CMessageSink* sink) { m_pSink = sink; }

    bool Open(const std::string& dir, const std::string& base, int kind);
    void Close();
    bool IsOpen() const { return m_bOpen; }

    static std::int32_t CharToTermSlot(std::uint32_t cp);
    // "<dir>/<base>" plus "_desc" (kind 1) or "_content" (kind 2); the two
    // index files are this stem followed by "-idx.h" and "-idx.m".
    static std::string IndexStem(const std::string& dir, const std::string& base, int kind);

    // Posting lists. FirstBlock is -1 for an absent term (or closed index).
    std::int32_t FirstBlock(std::int32_t slot) const;
    std::uint32_t LastDoc(std::int32_t slot) const;
    PostingCursor StartCursor(std::int32_t slot) const;
    // Inline fast path: a byte inside the current block and the mapping.
    bool ReadByte(PostingCursor& c, std::uint8_t& b) const {
        if (c.block >= 0 && c.offset < kBlockSize) {
            const std::uint64_t at = static_cast<std::uint64_t>(c.block) * kBlockSize + c.offset;
            if (at < m_pPostings.size()) {
                b = m_pPostings.data()[at];
                ++c.offset;
                return true;
            }
        }
        return ReadByteSlow(c, b);
    }
    bool ReadPacked(PostingCursor& c, std::uint32_t& value) const {
        std::uint8_t b0 = 0, b1 = 0, b2 = 0;
        if (!ReadByte(c, b0)) return false;
        if (b0 < 0x80) {
            value = b0;
            return true;
        }
        if (!ReadByte(c, b1)) return false;
        if (b0 < 0xC0) {
            value = (static_cast<std::uint32_t>(b0 & 0x3F) << 8) | b1;
            return true;
        }
        if (!ReadByte(c, b2)) return false;
        value = (static_cast<std::uint32_t>(b0 & 0x3F) << 16) | (static_cast<std::uint32_t>(b1) << 8) | b2;
        return true;
    }
    bool Skip(PostingCursor& c, std::uint32_t k) const {
        if (c.block >= 0 && c.offset + static_cast<std::uint64_t>(k) <= kBlockSize) {
            c.offset = static_cast<std::uint16_t>(c.offset + k);
            return true;
        }
        return SkipSlow(c, k);
    }
    // The bytes from the cursor to the end of its block that lie inside the
    // posting file, for decoding without a check per byte: returns where
    // they start and sets avail to how many there are (0, with nullptr,
    // when the cursor is unusable or stands at its block's end; the checked
    // calls above then follow the chain). A caller that reads n <= avail
    // bytes moves the cursor by adding n to its offset.
    const std::uint8_t* Span(const PostingCursor& c, std::uint32_t& avail) const {
        if (c.block >= 0 && c.offset < kBlockSize) {
            const std::uint64_t at = static_cast<std::uint64_t>(c.block) * kBlockSize + c.offset;
            if (at < m_pPostings.size()) {
                const std::uint64_t left = m_pPostings.size() - at;
                avail = left < kBlockSize - c.offset ? static_cast<std::uint32_t>(left) : kBlockSize - c.offset;
                return m_pPostings.data() + at;
            }
        }
        avail = 0;
        return nullptr;
    }
    std::uint32_t GetBlockChainCount() const { return m_nBlockChainCount; }

    // Plain decoding (tests only): every byte through the checked cursor and
    // every keyword on the calling thread, as the format is written down.
    // Results are the same either way; tests compare the two.
    void SetPlainDecoding(bool plain) { m_bPlainDecoding = plain; }
    bool PlainDecoding() const { return m_bPlainDecoding; }
    // Damage met while reading posting lists since the result set was last
    // cleared (every search clears it first): a block outside the posting
    // file or the chain table, a chain that loops, a list that breaks off or
    // runs past its last document. The search still ends cleanly; its
    // result may lack hits. PostingPath names the file for the report.
    bool MetDamage() const { return m_bDamaged.load(std::memory_order_relaxed); }
    void NoteDamage() const { m_bDamaged.store(true, std::memory_order_relaxed); }
    const std::string& PostingPath() const { return m_strPostingPath; }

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

    // Query evaluation (query.cpp).
    static int CountKeywords(const std::u16string& query);
    int SearchAnd(std::u16string& query, bool countHits, bool foldVariants);
    int SearchOr(std::u16string& query, bool countHits, bool foldVariants);
    int EvaluateKeyword(const std::u16string& keyword, int mode, bool countHits, bool foldVariants);

    // One keyword's own outcome, before it is merged into the result set
    // (keyword_match.cpp). Reads the index only, so the keywords of one
    // query may be matched on several threads at once; merging them in
    // keyword order (ApplyKeywordMatch) gives what EvaluateKeyword gives.
    struct KeywordMatch {
        enum Status { kMatched, kTooLong, kNothing } status = kNothing;
        std::vector<std::uint32_t> docs;  // ascending
        std::vector<std::uint32_t> hits;  // per document, when hits are counted
    };
    void MatchKeyword(const std::u16string& keyword, bool countHits, bool foldVariants, KeywordMatch& out) const;
    // Takes the match's lists over (they are left in any state).
    int ApplyKeywordMatch(KeywordMatch& match, int mode, bool countHits);

    // Result set (resultset.cpp). Modes: 0 replace, 1 union, 2 intersect.
    const std::vector<std::uint32_t>& GetResultDocs() const { return m_arrResultDocs; }
    const std::vector<std::uint32_t>& GetResultHits() const { return m_arrResultHits; }
    std::int32_t GetResultCount() const { return m_nResultCount; }
    void ClearResults();
    std::int32_t MergeResults(const std::vector<std::uint32_t>& docs,
                              const std::vector<std::uint32_t>& hits, int mode, bool countHits);

    // Result page (result_page.cpp): composed page of a document, number of
    // anchors returned. Target: 0 whole, 1 main text, 2 annotations.
    int MakeResultPage(std::uint32_t doc, std::string& page, const std::u16string& query,
                       int target, bool foldVariants);

private:
    void Report(const char* utf8);
    int SearchKeywords(std::u16string& query, bool countHits, bool foldVariants, bool useOr);
    std::int32_t MergeMatch(KeywordMatch& k, int mode, bool countHits);
    template <typename Found, typename Missing>
    void LookUp(const std::vector<std::uint32_t>& k, std::size_t c, Found found, Missing missing);
    bool FollowChain(PostingCursor& c) const;
    bool ReadByteSlow(PostingCursor& c, std::uint8_t& b) const;
    bool SkipSlow(PostingCursor& c, std::uint32_t k) const;

    CFileList m_FileList;
    // The header file, mapped; the three tables point into it (little-endian
    // 32-bit entries, read with GetLE32).
    CMappedFile m_Header;
    const unsigned char* m_pBlockChain = nullptr;
    const unsigned char* m_pFirstBlock = nullptr;
    const unsigned char* m_pLastDoc = nullptr;
    CMappedFile m_pPostings;
    std::uint32_t m_nBlockChainCount = 0;
    std::uint64_t m_nPostingBlocks = 0;  // blocks in the posting file (last may be short)
    bool m_bOpen = false;
    bool m_bPlainDecoding = false;

    std::vector<std::uint32_t> m_arrResultDocs;
    std::vector<std::uint32_t> m_arrResultHits;
    std::int32_t m_nResultCount = 0;
    // Merge lookup table by document number: entry + 1, or 0. All zero
    // between merges (resultset.cpp).
    std::vector<std::uint32_t> m_arrDocEntry;
    // Keyword outcomes of the last search, kept for their capacity.
    std::vector<KeywordMatch> m_arrMatches;
    mutable std::atomic<bool> m_bDamaged{false};  // set by const cursor reads, on either core
    std::string m_strPostingPath;

    CVariantTable m_VariantGroups;
    CMessageSink* m_pSink = nullptr;
};

}  // namespace koten
