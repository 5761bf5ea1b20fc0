// CHelpWnd: the user guide in a window of its own (F1, ヘルプ menu), with a
// web view of its own: links inside the guide (its table of contents)
// move within it; links to anything else (web sites) go to the desktop's
// handler. Back / forward and "ブラウザで開く" (the guide in the desktop's
// browser) are on its toolbar; the program needs neither the browser nor
// a desktop handler to show the guide.
#pragma once

#include <QUrl>
#include <QWidget>

class QWebEngineView;
class QToolBar;

namespace koten {

class CHelpWnd : public QWidget {
    Q_OBJECT
public:
    explicit CHelpWnd(QWidget* parent = nullptr);

    // Shows the guide file (a local HTML file) and brings the window up.
    void ShowGuide(const QString& file);
    QWebEngineView* View() const { return m_pView; }
    QUrl GuideUrl() const { return m_Guide; }
    // Opens the guide with the desktop's handler; says so when there is none.
    void OpenInBrowser();

private:
    QWebEngineView* m_pView = nullptr;
    QToolBar* m_pBar = nullptr;
    QUrl m_Guide;
};

}  // namespace koten
