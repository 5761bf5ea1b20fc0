// CPageIndexer: indexes the characters of written pages on a worker
// thread, so that reading and composing the next pages overlaps with
// indexing (the build has two cores to use).
//
// Pages arrive in document order with their characters and positions
// (page_composer.h). Every character with a term slot is indexed at its
// position in the whole-text index and in the main-text ("_content") or
// annotation ("_desc") index; a member of a variant group is also indexed
// under the group's slot 88065 + g (the first group holding it), in the
// same indexes. Pages travel in batches through a bounded queue, so memory
// stays bounded; the index writers spill to the staging folder.
//
// Errors come back as values (IndexingError): a page the index writers
// refused (an entry beyond what the format holds, a spill file that cannot
// be written), with its document number, or index files that cannot be
// written. The worker's error is reported by the next Add or by Finish;
// after one, nothing more is indexed.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bookbuild/page_composer.h"
#include "core/dataset/spill_index_writer.h"

namespace koten::build {

struct IndexingError {
    enum Code { kNone, kPageRefused, kWriteFailed };
    Code code = kNone;
    std::uint32_t doc = 0;  // kPageRefused: the page's document number
    std::string reason;     // the index writer's words

    explicit operator bool() const { return code != kNone; }
    // "document 12: <reason>" for a refused page, the reason alone otherwise.
    std::string Message() const;
};

class CPageIndexer {
public:
    CPageIndexer(const std::string& dir, std::size_t memoryBudget, const std::vector<std::vector<std::uint32_t>>& groups);
    ~CPageIndexer();
    CPageIndexer(const CPageIndexer&) = delete;
    CPageIndexer& operator=(const CPageIndexer&) = delete;

    // Queues one page; the worker's error once indexing failed.
    IndexingError Add(std::uint32_t doc, const std::vector<CharPosition>& chars);
    // Indexes what is queued and writes the three indexes as "Index"; called
    // again, gives the same answer.
    IndexingError Finish();

    std::uint64_t Characters() const { return m_nCharacters; }
    std::uint64_t Indexed() const { return m_nIndexed; }
    std::size_t SpillRuns() const { return m_nSpillRuns; }

private:
    struct Page {
        std::uint32_t doc;
        std::size_t first, count;  // range in Batch::chars
    };
    struct Batch {
        std::vector<Page> pages;
        std::vector<CharPosition> chars;
    };

    void Work();
    bool IndexPage(std::uint32_t doc, const CharPosition* chars, std::size_t count, std::string* error);
    IndexingError Submit();
    void Stop();

    std::string m_strDir;
    std::vector<std::int16_t> m_GroupOf;  // by code point; -1 none
    std::unique_ptr<CSpillIndexWriter> m_pIndexes[3];  // kinds 0 whole, 1 _desc, 2 _content
    std::vector<std::uint64_t> m_Postings[3];          // worker: slot << 32 | position
    std::vector<std::uint32_t> m_Positions;            // worker

    Batch m_Current;  // filled by the caller
    std::deque<Batch> m_Queue;
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    bool m_bClosing = false;
    IndexingError m_Error;  // the worker's; set once
    std::thread m_Worker;

    std::uint64_t m_nCharacters = 0;
    std::uint64_t m_nIndexed = 0;
    std::size_t m_nSpillRuns = 0;
};

}  // namespace koten::build
