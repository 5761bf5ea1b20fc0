// CBookView: the page viewer, a web view showing whatever page file the
// rest of the program points it to. Blank ("about:blank") until the first
// page; copy, select all and the print commands are enabled exactly when
// the location is not "about:blank". A right-button press never reaches the
// page: it opens the viewer's own two-item menu when a page is shown and
// does nothing on a blank viewer. Scripts are off: pages are static.
#pragma once

#include <QPointer>
#include <QPrinter>
#include <QWebEngineView>

#include "app/cmdtarget.h"

#include <QMenu>

namespace koten {

inline constexpr const char* kBlankLocation = "about:blank";

class CBookView : public QWebEngineView, public CCmdTarget {
    Q_OBJECT
public:
    explicit CBookView(QWidget* parent = nullptr);
    ~CBookView() override;

    // Loads a local file, with an optional fragment (an anchor name without
    // "#"), or "about:blank". Returns at once; loading is asynchronous.
    void Navigate(const QString& path, const QString& fragment = QString());
    // The browser's location: "about:blank" or the page's URL
    // ("file:///…/windows.html#0001").
    QString Location() const;
    bool IsBlank() const { return Location() == QLatin1String(kBlankLocation); }

    void Copy();
    void SelectAll();
    // Prints at once, without a dialog, on the printer settings of this
    // view (the default printer unless changed). Without any printer and
    // without an output file it asks with the print dialog instead.
    void PrintDirect();
    void PrintWithDialog();
    void PageSetup();
    void PrintPreview();
    bool IsPrinting() const { return m_bPrinting; }
    // The printer settings that printing and page setup use.
    QPrinter& Printer() { return m_Printer; }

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

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    void WatchChild(QObject* child);
    void PrintTo(QPrinter* printer);

    QPrinter m_Printer;
    bool m_bPrinting = false;
    QPointer<QMenu> m_pContextMenu;
};

}  // namespace koten
