// The main window's part in the statistics: the 表示 menu's command that
// shows and hides the statistics window, and the wiring between it and the
// panel (the search it follows, the pages and ranges it asks for).
#include <QAction>
#include <QTreeWidget>

#include "app/command_ids.h"
#include "app/mainfrm.h"
#include "app/stats_dock.h"
#include "panel/leftform.h"

namespace koten {

void CMainFrame::CreateStatsActions() { AddAction(ID_STATS_VIEW, tr("統計（用例・共起語・分布）(&A)"))->setCheckable(true); }

CStatsDock* CMainFrame::StatsDock() const { return m_pStatsDock; }

void CMainFrame::OnStatsView() {
    if (m_pStatsDock) {
        m_pStatsDock->setVisible(!m_pStatsDock->isVisible());
        return;
    }
    m_pStatsDock = new CStatsDock(m_pLeftForm->DataDir(), this);
    connect(m_pStatsDock, &CStatsDock::HitChosen, this,
            [this](std::int32_t doc, std::int32_t anchor) { m_pLeftForm->ShowResultAt(doc, anchor); });
    connect(m_pStatsDock, &CStatsDock::PageChosen, this,
            [this](std::int32_t doc) { m_pLeftForm->ShowResultAt(doc, 0); });
    connect(m_pStatsDock, &CStatsDock::RangeChosen, this, [this](std::int32_t record) {
        // As a click in the tree: the panel's own selection handling sets
        // the range (and opens a volume's first page, as the tree does).
        if (QTreeWidgetItem* item = m_pLeftForm->ItemOfRecord(record)) {
            m_pLeftForm->Tree()->setCurrentItem(item);
            m_pLeftForm->Tree()->scrollToItem(item);
        }
    });
    connect(m_pStatsDock, &QDockWidget::visibilityChanged, this, &CMainFrame::UpdateCmdUI);
    FollowPanelForStats();
    // Beside the viewer, so that the panel keeps its height for the result
    // list; wide enough for a concordance line and a chart of books.
    addDockWidget(Qt::RightDockWidgetArea, m_pStatsDock);
    resizeDocks({m_pStatsDock}, {width() * 9 / 20}, Qt::Horizontal);
    m_pStatsDock->show();
}

void CMainFrame::FollowPanelForStats() {
    if (!m_pStatsDock) return;  // nothing to follow until it is made
    m_pStatsDock->FollowRange(m_pLeftForm->m_nRange, m_pLeftForm->m_eTarget, m_pLeftForm->m_strRange);
    m_pStatsDock->FollowSearch(m_pLeftForm->LastSearch());
}

bool CMainFrame::OnStatsCmdMsg(int id) {
    if (id != ID_STATS_VIEW) return false;
    OnStatsView();
    return true;
}

bool CMainFrame::OnUpdateStatsCmdUI(CCmdUI& ui) {
    if (ui.m_nID != ID_STATS_VIEW) return false;
    ui.Enable(m_pLeftForm && m_pLeftForm->NodeCount() > 1);
    ui.SetCheck(m_pStatsDock && m_pStatsDock->isVisible());
    return true;
}

}  // namespace koten
