// The reading position set from outside the tree: a page chosen by number or
// citation, or the result page the reader goes on reading from. Neither
// touches the tree's selection, which is the search range.
#include <QTreeWidget>

#include "panel/leftform.h"

namespace koten {

bool CLeftForm::ReadFrom(std::int32_t r, std::int32_t p, bool show) {
    if (r < 1 || r >= m_Contents.NodeCount()) return false;
    if (show && !ShowPage(r, 0, p)) return false;
    m_pState->MoveTo(r, p);
    MarkReadingVolume(r);
    if (QTreeWidgetItem* item = ItemOfRecord(r)) m_pTree->scrollToItem(item);
    emit StateChanged();
    return true;
}

void CLeftForm::MarkReadingVolume(std::int32_t r) {
    if (r == m_nMarkedVolume) return;
    const auto setBold = [this](std::int32_t record, bool bold) {
        QTreeWidgetItem* item = ItemOfRecord(record);
        if (!item) return;
        QFont font = m_pTree->font();
        font.setBold(bold);
        item->setFont(0, font);
    };
    setBold(m_nMarkedVolume, false);
    m_nMarkedVolume = ItemOfRecord(r) ? r : 0;
    setBold(m_nMarkedVolume, true);
}

}  // namespace koten
