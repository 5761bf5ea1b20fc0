/*
 * Shows a local guide file in a separate window and limits where its web view may go. ShowGuide()
 * stores the address in m_Guide, which the contents button and OpenInBrowser() read later, so it
 * must run before either has a page to open. Navigation inside the view passes through CHelpPage,
 * which lets local addresses through and hands clicked outside links to the desktop.
 */
#include "app/helpwnd.h"

#include <QAction>
#include <QKeySequence>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "app/app_messages.h"
#include "app/desktop_open.h"

namespace koten {

namespace {

// Keeps the guide's own links in the window and sends the rest to the
// desktop (a web site has no place in the guide's window).
class CHelpPage : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
        if (url.isLocalFile() || url.scheme() == QLatin1String("qrc") || url.scheme() == QLatin1String("about") ||
            url.scheme() == QLatin1String("data"))
            return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
        // The desktop is tried for a clicked link alone, since && stops before OpenWithDesktop()
        // otherwise; a redirect or other navigation to an outside address is refused without a
        // message.
        if (type == NavigationTypeLinkClicked && !OpenWithDesktop(url))
            ShowAppMessage(CHelpWnd::tr("このリンクを開くプログラムがありません：%1").arg(url.toString()));
        return false;
    }
};

}  // namespace

CHelpWnd::CHelpWnd(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("helpWindow"));
    setWindowTitle(tr("Koten ヘルプ"));
    resize(900, 760);
    m_pView = new QWebEngineView(this);
    m_pView->setObjectName(QStringLiteral("helpView"));
    // The page must be set before the settings and actions below are fetched, because the view
    // takes both from its current page. The view is its parent and deletes it.
    m_pView->setPage(new CHelpPage(m_pView));
    m_pView->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    m_pView->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    m_pBar = new QToolBar(this);
    QAction* back = m_pView->pageAction(QWebEnginePage::Back);
    back->setText(tr("戻る"));
    back->setShortcut(QKeySequence::Back);
    QAction* forward = m_pView->pageAction(QWebEnginePage::Forward);
    forward->setText(tr("進む"));
    forward->setShortcut(QKeySequence::Forward);
    m_pBar->addAction(back);
    m_pBar->addAction(forward);
    m_pBar->addSeparator();
    QAction* top = m_pBar->addAction(tr("目次"));
    connect(top, &QAction::triggered, this, [this] { m_pView->setUrl(m_Guide); });
    QAction* browser = m_pBar->addAction(tr("ブラウザで開く"));
    connect(browser, &QAction::triggered, this, &CHelpWnd::OpenInBrowser);
    // Has no button; adding it to the window is what makes Escape work.
    QAction* close = new QAction(this);
    close->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(close, &QAction::triggered, this, &QWidget::close);
    addAction(close);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_pBar);
    layout->addWidget(m_pView, 1);
}

void CHelpWnd::ShowGuide(const QString& file) {
    m_Guide = QUrl::fromLocalFile(file);
    m_pView->setUrl(m_Guide);
    show();
    raise();
    activateWindow();
}

void CHelpWnd::OpenInBrowser() {
    if (m_Guide.isEmpty()) return;
    if (!OpenWithDesktop(m_Guide))
        ShowAppMessage(tr("既定のブラウザが見つかりません。ヘルプはこのウィンドウでお読み下さい。"));
}

}  // namespace koten
