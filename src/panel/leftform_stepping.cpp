// Stepping through the results row by row, across the pages of the result
// list: the next row's page at its first hit, the previous row's page at its
// last. The rows are m_SearchNodes in the order the list shows them.
#include <QSignalBlocker>
#include <QTreeWidget>

#include "panel/leftform.h"
#include "panel/panel_host.h"
#include "panel/sortlistctrl.h"

namespace koten {

std::int64_t CLeftForm::ResultRowOnShow() const {
    const std::int32_t doc = m_pState->ResultDoc();
    if (doc < 0) return -1;
    for (std::size_t k = 0; k < m_SearchNodes.size(); ++k)
        if (m_SearchNodes[k].docIndex == doc) return static_cast<std::int64_t>(k);
    return -1;
}

bool CLeftForm::CanStepResult(int step) const {
    if (step == 0 || m_SearchNodes.empty()) return false;
    const std::int64_t to = ResultRowOnShow() + step;
    return to >= 0 && to < static_cast<std::int64_t>(m_SearchNodes.size()) && (step > 0 || ResultRowOnShow() >= 0);
}

bool CLeftForm::OpenResultDoc(std::int32_t doc) {
    for (std::size_t k = 0; k < m_SearchNodes.size(); ++k)
        if (m_SearchNodes[k].docIndex == doc) return OpenRow(static_cast<std::int64_t>(k), 1);
    return false;
}

bool CLeftForm::StepResult(int step) {
    if (!CanStepResult(step)) return false;
    return OpenRow(ResultRowOnShow() + step, step);
}

bool CLeftForm::OpenRow(std::int64_t row, int step) {
    const std::int32_t doc = m_SearchNodes[static_cast<std::size_t>(row)].docIndex;
    const auto listPage = static_cast<std::int32_t>(row / kRowsPerResultPage + 1);
    if (listPage != m_nResultPage) {
        m_nResultPage = listPage;
        FillResultPage();
    }
    QTreeWidgetItem* item = nullptr;
    for (int i = 0; i < m_pList->topLevelItemCount() && !item; ++i)
        if (CSortListCtrl::RowData(m_pList->topLevelItem(i)) == doc) item = m_pList->topLevelItem(i);
    if (!item) return false;
    {
        // The row is opened here, once, whatever the list does on a
        // selection of its own.
        const QSignalBlocker block(m_pList);
        m_pList->clearSelection();
        m_pList->setCurrentItem(item);
        item->setSelected(true);
    }
    m_pList->scrollToItem(item);
    m_pList->viewport()->update();
    ShowResult();
    if (m_pState->ResultDoc() != doc) return false;  // the page could not be written
    const std::int32_t last = m_pState->HitCount() - 1;
    if (step < 0 && last > 0) {
        m_pState->SetCurHit(last);
        if (m_pHost) m_pHost->ShowPageFile(m_pState->PagePath(), QString::asprintf("%04d", static_cast<int>(last)));
    }
    emit StateChanged();
    return true;
}

}  // namespace koten
