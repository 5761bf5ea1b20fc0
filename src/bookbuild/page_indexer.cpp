/*
 * Passes written pages from the caller's thread to one worker thread, which turns their characters
 * into postings for three indexes. Add gathers pages into a batch, Submit moves it into a bounded
 * queue, and Work takes the batches in order and gives each page to IndexPage, which feeds the
 * writers. While both threads run, m_Mutex guards the queue, the closing flag and the error, and
 * m_Changed signals their changes in both directions. Finish comes after the last Add: it submits
 * the short last batch, joins the worker and only then uses the writers itself.
 */
#include "bookbuild/page_indexer.h"

#include <algorithm>
#include <future>

#include "core/search/term_slot.h"
#include "core/search/variants.h"

namespace koten::build {

namespace {

// At most 4 * 256 = 1,024 pages wait in the queue, besides the batch being filled and the one
// being indexed.
constexpr std::size_t kBatchPages = 256;
constexpr std::size_t kQueuedBatches = 4;

}  // namespace

std::string IndexingError::Message() const {
    return code == kPageRefused ? "document " + std::to_string(doc) + ": " + reason : reason;
}

CPageIndexer::CPageIndexer(const std::string& dir, std::size_t memoryBudget,
                           const std::vector<std::vector<std::uint32_t>>& groups)
    : m_strDir(dir) {
    std::uint32_t top = 0;
    for (const auto& g : groups)
        for (std::uint32_t cp : g) top = std::max(top, cp);
    m_GroupOf.assign(groups.empty() ? 0 : std::min<std::uint32_t>(top, 0x10FFFF) + 1, -1);
    // The first group to hold a character keeps it, since only entries still at -1 are set; groups
    // from kMaxVariantGroups on get no slot.
    for (std::size_t g = 0; g < groups.size() && g < static_cast<std::size_t>(kMaxVariantGroups); ++g)
        for (std::uint32_t cp : groups[g])
            if (cp < m_GroupOf.size() && m_GroupOf[cp] < 0) m_GroupOf[cp] = static_cast<std::int16_t>(g);
    const std::size_t share = memoryBudget / 4;  // the whole-text index gets two shares
    m_pIndexes[0] = std::make_unique<CSpillIndexWriter>(dir, "whole", 2 * share);
    m_pIndexes[1] = std::make_unique<CSpillIndexWriter>(dir, "desc", share);
    m_pIndexes[2] = std::make_unique<CSpillIndexWriter>(dir, "content", share);
    // Started last, because Work uses the table and the writers set up above.
    m_Worker = std::thread([this] { Work(); });
}

CPageIndexer::~CPageIndexer() {
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Queue.clear();  // abandoned: nothing more to index
    }
    Stop();
}

// Lets the worker drain the queue, then joins it. The flag is set under the lock so that the
// worker cannot miss it between its test and its wait; a second call finds nothing to join.
void CPageIndexer::Stop() {
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_bClosing = true;
    }
    m_Changed.notify_all();
    if (m_Worker.joinable()) m_Worker.join();
}

IndexingError CPageIndexer::Add(std::uint32_t doc, const std::vector<CharPosition>& chars) {
    // A page keeps an offset, not a pointer, as chars may move when it grows: after a page of 500
    // characters the next has first = 500.
    m_Current.pages.push_back(Page{doc, m_Current.chars.size(), chars.size()});
    m_Current.chars.insert(m_Current.chars.end(), chars.begin(), chars.end());
    if (m_Current.pages.size() < kBatchPages) return IndexingError();
    return Submit();
}

IndexingError CPageIndexer::Submit() {
    std::unique_lock<std::mutex> lock(m_Mutex);
    // The error must end the wait too: a worker that failed has left and will make no more room.
    m_Changed.wait(lock, [&] { return m_Queue.size() < kQueuedBatches || m_Error; });
    if (m_Error) return m_Error;
    if (!m_Current.pages.empty()) m_Queue.push_back(std::move(m_Current));
    m_Current = Batch();
    lock.unlock();
    m_Changed.notify_all();
    return IndexingError();
}

void CPageIndexer::Work() {
    for (;;) {
        Batch batch;
        {
            std::unique_lock<std::mutex> lock(m_Mutex);
            m_Changed.wait(lock, [&] { return !m_Queue.empty() || m_bClosing; });
            // Empty here means closing, so batches queued before Stop are still indexed.
            if (m_Queue.empty()) return;
            batch = std::move(m_Queue.front());
            m_Queue.pop_front();
        }
        m_Changed.notify_all();
        std::string reason;
        for (const Page& p : batch.pages) {
            if (!IndexPage(p.doc, batch.chars.data() + p.first, p.count, &reason)) {
                std::lock_guard<std::mutex> lock(m_Mutex);
                m_Error = IndexingError{IndexingError::kPageRefused, p.doc, reason};
                m_Queue.clear();
                m_Changed.notify_all();
                return;
            }
        }
    }
}

bool CPageIndexer::IndexPage(std::uint32_t doc, const CharPosition* chars, std::size_t count, std::string* error) {
    for (auto& p : m_Postings) p.clear();
    for (std::size_t i = 0; i < count; ++i) {
        const CharPosition& c = chars[i];
        ++m_nCharacters;
        const std::int32_t slot = CharToTermSlot(c.cp);
        const std::int32_t group = c.cp < m_GroupOf.size() ? m_GroupOf[c.cp] : -1;
        if (slot < 0 && group < 0) continue;
        if (slot >= 0) ++m_nIndexed;
        auto& part = m_Postings[c.note ? 1 : 2];
        // A character may give two keys at one position, its own slot and its group's; one without
        // a slot is still found through its group.
        for (std::int32_t s : {slot, group >= 0 ? kFirstVariantSlot + group : -1}) {
            if (s < 0) continue;
            // With the slot in the high half, one sort groups the keys by slot and puts each
            // slot's positions in ascending order.
            const std::uint64_t key = (static_cast<std::uint64_t>(s) << 32) | c.pos;
            m_Postings[0].push_back(key);
            part.push_back(key);
        }
    }
    for (int kind = 0; kind < 3; ++kind) {
        auto& keys = m_Postings[kind];
        std::sort(keys.begin(), keys.end());
        for (std::size_t i = 0; i < keys.size();) {
            const auto slot = static_cast<std::int32_t>(keys[i] >> 32);
            m_Positions.clear();
            for (; i < keys.size() && static_cast<std::int32_t>(keys[i] >> 32) == slot; ++i)
                m_Positions.push_back(static_cast<std::uint32_t>(keys[i]));
            if (!m_pIndexes[kind]->AddDocument(slot, doc, m_Positions, error)) return false;
        }
    }
    return true;
}

IndexingError CPageIndexer::Finish() {
    if (!m_pIndexes[0]) return m_Error;  // finished before: the same answer
    if (IndexingError e = Submit()) return e;
    Stop();
    // The worker may have failed on the last batches, after Submit returned; once it is joined, no
    // lock is needed.
    if (m_Error) return m_Error;
    // The three indexes are written side by side.
    for (auto& w : m_pIndexes) m_nSpillRuns += w->RunCount();
    std::string errors[3];
    auto write = [&](int kind) { return m_pIndexes[kind]->Write(m_strDir, "Index", kind, &errors[kind]); };
    auto desc = std::async(std::launch::async, write, 1);
    auto content = std::async(std::launch::async, write, 2);
    const bool ok0 = write(0);
    // Both results are awaited even if a write failed, since the tasks use the writers until they
    // end.
    const bool ok1 = desc.get();
    const bool ok2 = content.get();
    for (auto& w : m_pIndexes) w.reset();
    for (int kind = 0; kind < 3 && !m_Error; ++kind) {
        if (!(kind == 0 ? ok0 : kind == 1 ? ok1 : ok2))
            m_Error = IndexingError{IndexingError::kWriteFailed, 0, errors[kind]};
    }
    return m_Error;
}

}  // namespace koten::build
