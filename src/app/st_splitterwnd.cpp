/*
 * A splitter of up to two panes, side by side or stacked, that can hide one pane at a time and
 * tracks the active one. Create takes effect once and fixes the direction; m_nHiddenCol or
 * m_nHiddenRow then holds the hidden index, or -1. Panes are found by an id kept in a widget
 * property, not by their place in the splitter: HideLine renumbers them so that the visible ones
 * count from 0 without a gap, and ShowLine reverses that. Focus changes anywhere in the
 * application reach OnFocusChanged, which moves the active pane.
 */
#include "app/st_splitterwnd.h"

#include <QApplication>

#include "app/command_ids.h"

namespace koten {

namespace {
constexpr int kFirstPaneSize = 260;  // initial width (height) of pane 0
constexpr int kSecondPaneSize = 100;
const char* const kPaneIdProperty = "paneId";
}  // namespace

ST_SplitterWnd::ST_SplitterWnd(QWidget* parent) : QSplitter(parent) {
    // A pane dragged to nothing would look hidden without being the hidden
    // column; keep the two states apart.
    setChildrenCollapsible(false);
    connect(qApp, &QApplication::focusChanged, this, &ST_SplitterWnd::OnFocusChanged);
}

ST_SplitterWnd::~ST_SplitterWnd() = default;

bool ST_SplitterWnd::Create(QWidget* firstView, QWidget* secondView, bool sideBySide, int id) {
    if (m_bCreated) return false;
    m_bCreated = true;
    m_bSideBySide = sideBySide;
    m_nRows = sideBySide ? 1 : 2;
    m_nCols = sideBySide ? 2 : 1;
    m_nMaxLines = 2;
    // One remembered size per line, 0 meaning none yet. Sized by m_nMaxLines, so an index stays
    // valid while a hidden pane has lowered the current count.
    m_arrIdeal = QVector<int>(m_nMaxLines, 0);
    setOrientation(sideBySide ? Qt::Horizontal : Qt::Vertical);
    setProperty("ctrlId", id);

    QVector<int> sizes;
    if (firstView) {
        addWidget(firstView);
        SetPaneId(firstView, 0, 0);
        m_arrPanes.append(firstView);
        sizes.append(kFirstPaneSize);
    }
    if (secondView) {
        addWidget(secondView);
        SetPaneId(secondView, sideBySide ? 0 : 1, sideBySide ? 1 : 0);
        m_arrPanes.append(secondView);
        sizes.append(kSecondPaneSize);
    }
    // The last pane takes whatever the splitter gains or loses.
    for (int i = 0; i < count(); ++i) setStretchFactor(i, i == count() - 1 ? 1 : 0);
    setSizes(QList<int>(sizes.begin(), sizes.end()));
    m_pActivePane = m_arrPanes.isEmpty() ? nullptr : m_arrPanes.first();
    return true;
}

void ST_SplitterWnd::SetPaneId(QWidget* pane, int row, int column) {
    pane->setProperty(kPaneIdProperty, IdFromRowCol(row, column));
}

int ST_SplitterWnd::PaneId(QWidget* pane) const {
    bool ok = false;
    const int id = pane->property(kPaneIdProperty).toInt(&ok);
    return ok ? id : -1;
}

QWidget* ST_SplitterWnd::FindById(int id) const {
    for (QWidget* pane : m_arrPanes)
        if (PaneId(pane) == id) return pane;
    return nullptr;
}

QWidget* ST_SplitterWnd::GetPane(int row, int column) const {
    // Checks against the current counts, so a parked pane is out of reach here; ShowLine uses
    // FindById for it.
    if (row < 0 || column < 0 || row >= m_nRows || column >= m_nCols) return nullptr;
    return FindById(IdFromRowCol(row, column));
}

// Acts only if nothing is hidden or index is the hidden line. With pane 0 hidden, toggling 1 does
// nothing, so the last visible pane stays.
void ST_SplitterWnd::TogglePane(int index) {
    if (m_bSideBySide) {
        if (m_nHiddenCol == -1)
            HidePaneColumn(index);
        else if (index == m_nHiddenCol)
            ShowPaneColumn();
    } else {
        if (m_nHiddenRow == -1)
            HidePaneRow(index);
        else if (index == m_nHiddenRow)
            ShowPaneRow();
    }
}

void ST_SplitterWnd::HidePaneColumn(int column) {
    if (!m_bSideBySide) return;
    HideLine(column);
}

void ST_SplitterWnd::ShowPaneColumn() {
    if (!m_bSideBySide) return;
    ShowLine();
}

void ST_SplitterWnd::HidePaneRow(int row) {
    if (m_bSideBySide) return;
    HideLine(row);
}

void ST_SplitterWnd::ShowPaneRow() {
    if (m_bSideBySide) return;
    ShowLine();
}

// Hides column (side by side) or row `index`; the panes after it move one
// place down in the id numbering and the hidden one parks beyond the end.
void ST_SplitterWnd::HideLine(int index) {
    int& hidden = m_bSideBySide ? m_nHiddenCol : m_nHiddenRow;
    int& lines = m_bSideBySide ? m_nCols : m_nRows;
    if (hidden != -1 || lines < 2 || index < 0 || index >= lines) return;

    QWidget* pane = m_bSideBySide ? GetPane(0, index) : GetPane(index, 0);
    if (pane == nullptr) return;
    hidden = index;

    // The active pane is handed over before the renumbering and the hide, while GetPane still
    // works with the old ids and the focus still shows whether it was inside this pane.
    if (m_pActivePane == pane) {
        const int next = index + 1 < lines ? index + 1 : 0;
        QWidget* other = m_bSideBySide ? GetPane(0, next) : GetPane(next, 0);
        const bool hadFocus = pane->isAncestorOf(QApplication::focusWidget()) ||
                              QApplication::focusWidget() == pane;
        SetActivePane(other, hadFocus);
    }

    // Remember the size it has now; it comes back with it.
    const QList<int> now = sizes();
    const int splitterIndex = indexOf(pane);
    if (splitterIndex >= 0 && splitterIndex < now.size() && now[splitterIndex] > 0)
        m_arrIdeal[index] = now[splitterIndex];
    else if (m_arrIdeal[index] <= 0)
        m_arrIdeal[index] = index == 0 ? kFirstPaneSize : kSecondPaneSize;

    // An id's offset is row * 16 + column. Hiding column 0 of 2 parks the pane at 0 on 2 and moves
    // the one at 1 to 0; then the count drops to 1.
    for (QWidget* p : m_arrPanes) {
        const int id = PaneId(p) - IdFromRowCol(0, 0);
        int row = id / 16;
        int col = id % 16;
        int& line = m_bSideBySide ? col : row;
        if (p == pane)
            line = lines;
        else if (line > index)
            line -= 1;
        SetPaneId(p, row, col);
    }
    --lines;
    pane->hide();
    refresh();
}

void ST_SplitterWnd::ShowLine() {
    int& hidden = m_bSideBySide ? m_nHiddenCol : m_nHiddenRow;
    int& lines = m_bSideBySide ? m_nCols : m_nRows;
    if (hidden == -1 || lines >= m_nMaxLines) return;

    const int index = hidden;
    hidden = -1;
    ++lines;
    // The parked pane carries the id of (row, column count) in this count.
    QWidget* pane = FindById(m_bSideBySide ? IdFromRowCol(0, lines) : IdFromRowCol(lines, 0));
    if (pane == nullptr) return;

    for (QWidget* p : m_arrPanes) {
        if (p == pane) continue;
        const int id = PaneId(p) - IdFromRowCol(0, 0);
        int row = id / 16;
        int col = id % 16;
        int& line = m_bSideBySide ? col : row;
        // Opens a gap at index: when column 0 comes back, the pane at 0 returns to 1, and the
        // parked pane takes 0 after the loop.
        if (line >= index) line += 1;
        SetPaneId(p, row, col);
    }
    SetPaneId(pane, m_bSideBySide ? 0 : index, m_bSideBySide ? index : 0);
    pane->show();

    // Give the pane its former size back; the others share the rest.
    const int total = m_bSideBySide ? width() : height();
    QList<int> next = sizes();
    const int splitterIndex = indexOf(pane);
    int others = 0;
    for (int i = 0; i < next.size(); ++i)
        if (i != splitterIndex && !widget(i)->isHidden()) ++others;
    const int handles = others * handleWidth();
    int ideal = m_arrIdeal[index];
    // Leaves at least one pixel for each other pane. With a 5-pixel handle and one other pane, a
    // total of 1000 keeps an ideal of 260 and a rest of 735; a total of 200 cuts the ideal to 194
    // and leaves 1.
    if (others > 0 && total > 0 && ideal > total - handles - others) ideal = total - handles - others;
    if (ideal < 1) ideal = 1;
    const int rest = total > 0 ? total - handles - ideal : 0;
    for (int i = 0; i < next.size(); ++i) {
        if (i == splitterIndex)
            next[i] = ideal;
        else if (!widget(i)->isHidden())
            next[i] = others > 0 && rest > 0 ? rest / others : next[i];
    }
    setSizes(next);
}

QWidget* ST_SplitterWnd::PaneContaining(QWidget* w) const {
    // Climbs to the splitter's direct child. The contains test rules out other children such as
    // handles, and stopping at a window keeps a dialog parented to a pane from counting as that
    // pane. A null w gives null.
    for (QWidget* p = w; p != nullptr; p = p->parentWidget()) {
        if (p->parentWidget() == this) return m_arrPanes.contains(p) ? p : nullptr;
        if (p->isWindow()) break;
    }
    return nullptr;
}

void ST_SplitterWnd::OnFocusChanged(QWidget* /*old*/, QWidget* now) {
    QWidget* pane = PaneContaining(now);
    // Passes false because the focus has already moved; setFocus on the pane could take it from
    // the child that has it. Focus outside the panes, or none, leaves the active pane as it was.
    if (pane != nullptr) SetActivePane(pane, false);
}

void ST_SplitterWnd::SetActivePane(QWidget* pane, bool giveFocus) {
    if (pane == nullptr || !m_arrPanes.contains(pane) || pane->isHidden()) return;
    const bool changed = m_pActivePane != pane;
    m_pActivePane = pane;
    if (giveFocus) pane->setFocus(Qt::OtherFocusReason);
    if (changed) emit activePaneChanged(pane);
}

void ST_SplitterWnd::ActivateNext(bool previous) {
    QVector<QWidget*> visible;
    for (int i = 0; i < count(); ++i)
        if (m_arrPanes.contains(widget(i)) && !widget(i)->isHidden()) visible.append(widget(i));
    if (visible.isEmpty()) return;
    int at = visible.indexOf(m_pActivePane);
    const int n = visible.size();
    // Wraps at both ends: with two panes, previous from 0 gives (0 + 2 - 1) % 2 = 1, and adding n
    // first keeps the operand from going negative. If the active pane is not among the visible
    // ones, the first visible one is taken.
    if (at < 0)
        at = 0;
    else
        at = previous ? (at + n - 1) % n : (at + 1) % n;
    SetActivePane(visible[at], true);
}

}  // namespace koten
