/*
 * Each setter stores its new values first and only then hands Tell the flags of what differed, so
 * a slot that reads the accessors during Changed finds the finished state. Hit changes all go
 * through AssignHits, and the two step methods ask their CanStep twin first, so a control enabled
 * from the twin agrees with the step.
 */
#include "panel/reading_state.h"

#include "core/contents/contents.h"

namespace koten {

CReadingState::CReadingState(const CContents& contents, QObject* parent) : QObject(parent), m_Contents(contents) {}

void CReadingState::Tell(Changes what) {
    if (what) emit Changed(what);
}

void CReadingState::MoveTo(std::int32_t node, std::int32_t page) {
    Changes what;
    if (node != m_nCurNode) what |= kVolume;
    if (page != m_nCurPage) what |= kPage;
    m_nCurNode = node;
    m_nCurPage = page;
    Tell(what);
}

bool CReadingState::SetPage(std::int32_t page) {
    if (!HasPage()) return false;
    if (page != m_nCurPage) {
        m_nCurPage = page;
        Tell(kPage);
    }
    return true;
}

bool CReadingState::CanStepPage(int step) const {
    // MoveTo stores node unchecked, so the record is checked here before Item looks it up.
    if (!HasPage() || step == 0 || m_nCurNode < 1 || m_nCurNode >= m_Contents.NodeCount()) return false;
    const NodeItem& volume = m_Contents.Item(m_nCurNode);
    const std::int64_t to = std::int64_t{m_nCurPage} + step;
    // Only the end that the step heads for is tested. With curFileName 10 and docNo 5, a step of 1
    // from page 14 gives 15, which is not below 15, and is refused.
    return step < 0 ? to >= volume.curFileName : to < std::int64_t{volume.curFileName} + volume.docNo;
}

bool CReadingState::StepPage(int step) {
    if (!CanStepPage(step)) return false;
    m_nCurPage += step;
    Tell(kPage);
    return true;
}

void CReadingState::ContentsPageShown() {
    if (!m_bResultOnShow) return;
    m_bResultOnShow = false;
    Tell(kPageOnShow);
}

void CReadingState::ResultPageShown(std::int32_t doc, const QString& path, std::int32_t hitCount) {
    Changes what;
    if (!m_bResultOnShow || doc != m_nResultDoc) what |= kPageOnShow;
    m_bResultOnShow = true;
    m_nResultDoc = doc;
    // AssignHits returns its flag instead of emitting, so one signal covers both the page and its
    // hits.
    Tell(what | AssignHits(path, hitCount, 0));
}

CReadingState::Changes CReadingState::AssignHits(const QString& path, std::int32_t count, std::int32_t current) {
    // Must be compared before the assignments below overwrite the old values.
    const bool same = path == m_strPagePath && count == m_nHitCount && current == m_nCurHit;
    m_strPagePath = path;
    m_nHitCount = count;
    m_nCurHit = current;
    return same ? Changes() : Changes(kHits);
}

void CReadingState::SetHits(const QString& path, std::int32_t count, std::int32_t current) {
    Tell(AssignHits(path, count, current));
}

void CReadingState::SetCurHit(std::int32_t hit) { Tell(AssignHits(m_strPagePath, m_nHitCount, hit)); }

bool CReadingState::CanStepHit(int step) const {
    const std::int64_t to = std::int64_t{m_nCurHit} + step;
    // With 3 hits and hit 2 current, a step of 1 gives 3 and is refused; a step of 0 always is.
    return step < 0 ? to >= 0 : step > 0 && to < m_nHitCount;
}

bool CReadingState::StepHit(int step) {
    if (!CanStepHit(step)) return false;
    SetCurHit(m_nCurHit + step);
    return true;
}

}  // namespace koten
