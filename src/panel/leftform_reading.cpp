// The reading position set from outside the tree: a page chosen by number or
// citation, or the result page the reader goes on reading from.
#include <QSignalBlocker>
#include <QTreeWidget>

#include "panel/leftform.h"

namespace koten {

bool CLeftForm::ReadFrom(std::int32_t r, std::int32_t p, bool show) {
    if (r < 1 || r >= m_Contents.NodeCount()) return false;
    if (show && !ShowPage(r, 0, p)) return false;
    m_pState->MoveTo(r, p);
    if (QTreeWidgetItem* item = ItemOfRecord(r)) {
        // The selection is the search range, as when the reader picks the
        // volume; the handler (which would show the first page) stays out.
        {
            const QSignalBlocker block(m_pTree);
            m_pTree->setCurrentItem(item);
        }
        m_pTree->scrollToItem(item);
        m_nRange = static_cast<std::uint16_t>(r);
        QString path = item->text(0);
        for (QTreeWidgetItem* up = item->parent(); up; up = up->parent()) path = up->text(0) + QLatin1Char('\\') + path;
        m_strRange = path;
        ShowRangeLabel();
    }
    emit StateChanged();
    return true;
}

}  // namespace koten
