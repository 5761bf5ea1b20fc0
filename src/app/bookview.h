// CBookView: the page viewer, a web view showing whatever page file the
// rest of the program points it to. Blank ("about:blank") until the first
// page; copy, select all and the print commands are enabled exactly when
// the location is not "about:blank". A right-button press never reaches the
// page: it opens the viewer's own menu (copy, select all, 文字情報 for the
// selection's first character, 類似箇所を探す for the selection) when a page is shown and
// does nothing on a blank viewer. Scripts are off: pages are static.
//
// Reading: a page loaded without an anchor opens at its top (each such load
// is a new document, so the engine restores no scroll position); the text
// is set in a Song/Mincho serif (Noto Serif CJK TC, then HanaMinA/HanaMinB
// for the characters it lacks), at the text size (zoom) the reader chose,
// in horizontal or vertical writing. Space and Shift+Space scroll by a
// screen and, at the end or the start of the page, ask for the next or
// previous page (PageTurnRequested). The viewer's own style sheet and
// scrolling run in the engine's application world, apart from the page,
// whose own scripts stay off. On a result page the current hit (the
// anchor named by the location's fragment) is drawn with an outline by that
// style sheet alone (CSS :target), so the page file stays byte for byte the
// composed page and a hit next to it keeps its own plain mark. A frame marks the viewer while it has the
// keyboard focus; the find bar (ShowFindBar) searches the page on show.
#pragma once

#include <QPointer>
#include <QPrinter>

#include <functional>
#include <QWebEngineView>

#include "app/cmdtarget.h"

#include <QMenu>

namespace koten {

inline constexpr const char* kBlankLocation = "about:blank";

class CFindBar;

// Font families of the page text, first choice first.
QStringList PageFontFamilies();

class CBookView : public QWebEngineView, public CCmdTarget {
    Q_OBJECT
public:
    explicit CBookView(QWidget* parent = nullptr);
    ~CBookView() override;

    // Loads a local file, with an optional fragment (an anchor name without
    // "#"), or "about:blank". Returns at once; loading is asynchronous.
    void Navigate(const QString& path, const QString& fragment = QString());
    // The browser's location: "about:blank" or the page's URL
    // ("file:///…/windows.html#0001"), without the load number that makes
    // each anchorless load a new document.
    QString Location() const;
    // Blank: "about:blank", or the start page (ShowStartPage), which the
    // enable rules treat as blank (no copy, select all or print on it).
    bool IsBlank() const;
    // Shows the start page file path; a link on it to "?open=NAME" of the
    // same file is not followed but reported (StartPageLink(NAME)).
    void ShowStartPage(const QString& path);
    bool IsStartPage() const;

    void Copy();
    void SelectAll();
    // The selected text of the page ("" when none), as the engine last
    // reported it; FetchSelectionPlace asks the page itself (also while the
    // viewer has no focus) and calls done with the text and where it lies
    // (a JavaScript answer, so a moment later).
    QString SelectionText() const { return selectedText(); }
    // Where it lies: how many of the page's headings
    // (<h4>) begin before its start and before its end (core/contents/
    // works.h counts places so); -1 for both with no selection.
    void FetchSelectionPlace(const std::function<void(const QString&, int fromHeadings, int toHeadings)>& done);
    // The selection within one cell of the page (the cell-th <td>, 0 the
    // first; the page's body when it has fewer): the cell's text before it
    // and its own text, both without the cell's style rules, a moment
    // later; both empty without a selection. core/search/page_span.h's
    // SelectionSpan turns them into a span of the page's text.
    void FetchSelectionInCell(int cell, const std::function<void(const QString& before, const QString& selected)>& done);
    // Prints at once, without a dialog, on the printer settings of this
    // view (the default printer unless changed). Without any printer and
    // without an output file it asks with the print dialog instead. A PDF
    // file as the output is written by the engine's own PDF printing, so
    // its text stays text; a printer gets the engine's printed pages.
    void PrintDirect();
    void PrintWithDialog();
    void PageSetup();
    void PrintPreview();
    bool IsPrinting() const { return m_bPrinting; }
    // The printer settings that printing and page setup use.
    QPrinter& Printer() { return m_Printer; }

    // Text size: the zoom factor of the pages (also changed by Ctrl+wheel),
    // kept from page to page. Steps go through kTextSizes.
    qreal TextSize() const;
    void SetTextSize(qreal factor);
    void StepTextSize(int step);  // +1 larger, -1 smaller
    static constexpr qreal kMinTextSize = 0.5;
    static constexpr qreal kMaxTextSize = 3.0;
    // Vertical writing (right-to-left columns) for this and later pages.
    bool IsVertical() const { return m_bVertical; }
    void SetVertical(bool vertical);
    // Space (step 1) or Shift+Space (step -1): scrolls a screen; at the end
    // (start) of the page emits PageTurnRequested(step) instead.
    void ScrollOrTurn(int step);
    // Whether the focus frame shows (the viewer has the keyboard focus).
    bool HasFocusFrame() const { return m_bFocusFrame; }
    // The find bar over the viewer.
    CFindBar* FindBar() const { return m_pFindBar; }
    void ShowFindBar();
    // Searches the page (backward: the previous match); the bar shows the
    // match count when the engine reports it.
    void FindInPage(const QString& text, bool backward);

    // Opens the context menu at a screen position when a page is shown;
    // returns whether it opened.
    bool ShowContextMenu(const QPoint& globalPos);
    // The context menu while it is open, else null.
    QMenu* ContextMenu() const { return m_pContextMenu; }

    bool OnCmdMsg(int id) override;
    bool OnUpdateCmdUI(CCmdUI& ui) override;

signals:
    // The location or the load state changed: enable rules may differ.
    void StateChanged();
    // The reader pressed a mouse button inside the viewer.
    void Activated();
    void PrintDone(bool success);
    // Space at the end of the page (1) or Shift+Space at its start (-1).
    void PageTurnRequested(int step);
    // The text size or the writing direction changed.
    void ReadingStyleChanged();
    // A link of the start page was followed ("continue" …).
    void StartPageLink(const QString& name);
    // A context-menu command the viewer does not handle itself (文字情報),
    // for the window to route.
    void CommandRequested(int id);

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void WatchChild(QObject* child);
    void PrintTo(QPrinter* printer);
    void InstallPageStyle();
    void PlaceFindBar();
    bool HasFocusWithin() const;

    QPrinter m_Printer;
    bool m_bPrinting = false;
    QPointer<QMenu> m_pContextMenu;
    CFindBar* m_pFindBar = nullptr;
    quint64 m_nLoadNumber = 0;
    qreal m_dTextSize = 1.0;
    bool m_bVertical = false;
    bool m_bFocusFrame = false;
    QString m_strStartPage;  // file of the start page, empty before it
    QString m_strLastPath;   // file of the last navigation
};

}  // namespace koten
