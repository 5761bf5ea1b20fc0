#pragma once
// ST_SplitterWnd: a two-pane splitter that can hide one pane and bring it
// back with the width (or height) it had.
//
// Contract:
//  - Create puts the first view in pane (0, 0) and the second in (0, 1) when
//    side by side, else in (1, 0). The first pane starts 260 pixels wide (or
//    high); the last one takes the rest of the space when the splitter grows.
//  - Every pane carries a pane id AFX_IDW_PANE_FIRST + row * 16 + column
//    (widget property "paneId"); GetPane(row, column) finds panes by it. A
//    hidden pane gets the id of (row, column count), outside the visible ids.
//  - At most one column (side by side) or one row is hidden at a time;
//    GetHiddenColumn / GetHiddenRow give it, or -1.
//  - The splitter keeps the active pane (the view that takes commands first):
//    pane (0, 0) at start; a pane becomes active when the keyboard focus
//    moves into it or SetActivePane / ActivateNext is called. Hiding the
//    active pane activates the next visible one; showing a pane never
//    changes the active pane.
#include <QSplitter>
#include <QVector>

namespace koten {

class ST_SplitterWnd : public QSplitter {
    Q_OBJECT
public:
    explicit ST_SplitterWnd(QWidget* parent = nullptr);
    ~ST_SplitterWnd() override;

    // Takes ownership of both views (either may be nullptr). sideBySide
    // true: 1 row x 2 columns; false: 2 rows x 1 column. id becomes the
    // splitter's own id (property "ctrlId"). Returns false only when called
    // twice.
    bool Create(QWidget* firstView, QWidget* secondView, bool sideBySide,
                int id = 59648);

    // Hides column (row) index, or shows it again if it is the hidden one.
    void TogglePane(int index);
    void HidePaneColumn(int column);
    void ShowPaneColumn();
    void HidePaneRow(int row);
    void ShowPaneRow();

    bool IsSideBySide() const { return m_bSideBySide; }
    int GetHiddenColumn() const { return m_nHiddenCol; }
    int GetHiddenRow() const { return m_nHiddenRow; }
    int GetColumnCount() const { return m_nCols; }
    int GetRowCount() const { return m_nRows; }
    // Visible pane at (row, column) by its pane id; nullptr when none.
    QWidget* GetPane(int row, int column) const;
    static int IdFromRowCol(int row, int column) { return 59648 + row * 16 + column; }

    QWidget* GetActivePane() const { return m_pActivePane; }
    // Makes pane the active one (ignored unless it is a visible pane) and
    // gives it the keyboard focus when giveFocus is set.
    void SetActivePane(QWidget* pane, bool giveFocus = false);
    // F6 / Shift+F6: activates the next (previous) visible pane, with focus.
    void ActivateNext(bool previous = false);

signals:
    void activePaneChanged(QWidget* pane);

private:
    void HideLine(int index);
    void ShowLine();
    void OnFocusChanged(QWidget* old, QWidget* now);
    QWidget* PaneContaining(QWidget* w) const;
    QWidget* FindById(int id) const;
    void SetPaneId(QWidget* pane, int row, int column);
    int PaneId(QWidget* pane) const;

    bool m_bCreated = false;
    bool m_bSideBySide = true;
    int m_nHiddenCol = -1;
    int m_nHiddenRow = -1;
    int m_nRows = 0;
    int m_nCols = 0;
    int m_nMaxLines = 2;
    QVector<QWidget*> m_arrPanes;  // in creation order: pane 0 then pane 1
    QVector<int> m_arrIdeal;       // per line: size it had when last hidden
    QWidget* m_pActivePane = nullptr;
};

}  // namespace koten
