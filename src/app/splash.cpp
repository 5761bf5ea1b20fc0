#include "app/splash.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>
#include <QWebEngineView>

#include "app/command_ids.h"
#include "app/resource_ids.h"

namespace koten {

// Off until the application object turns it on from its command line.
bool CSplashWnd::c_bShowSplashWnd = false;
CSplashWnd* CSplashWnd::c_pSplashWnd = nullptr;
int CSplashWnd::c_nTimeoutMs = CSplashWnd::kTimeoutMs;

void CSplashWnd::ShowSplashScreen(QWidget* owner) {
    if (!c_bShowSplashWnd || c_pSplashWnd) return;
    c_pSplashWnd = new CSplashWnd(owner);
}

CSplashWnd::CSplashWnd(QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_pOwner(owner) {
    setAttribute(Qt::WA_DeleteOnClose);
    setCursor(Qt::ArrowCursor);
    setWindowTitle(QString());
    QScreen* screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    if (screen) setGeometry(screen->geometry());
    m_Timer.setSingleShot(true);
    m_Timer.setInterval(c_nTimeoutMs);
    connect(&m_Timer, &QTimer::timeout, this, &CSplashWnd::HideSplashWindow);
    CreateContent();
    // Every input event of the program passes here first while on show.
    qApp->installEventFilter(this);
    m_Timer.start();
    showFullScreen();
    raise();
}

CSplashWnd::~CSplashWnd() {
    qApp->removeEventFilter(this);
    if (c_pSplashWnd == this) c_pSplashWnd = nullptr;
}

void CSplashWnd::CreateContent() {
    // The still picture shows at once; the animated page replaces it when
    // the web engine has loaded it (a cold start takes seconds).
    m_Picture.load(QString::fromLatin1(kSplashPicturePath));  // may stay null
    const QString page = QString::fromLatin1(kSplashPagePath);
    if (!QFile::exists(page)) return;
    auto* view = new QWebEngineView(this);
    view->setObjectName(QStringLiteral("Flash"));
    view->setContextMenuPolicy(Qt::NoContextMenu);
    view->page()->setBackgroundColor(Qt::black);
    view->hide();
    connect(view, &QWebEngineView::loadFinished, view, [view](bool ok) {
        if (ok) view->show();
    });
    view->setUrl(QUrl(QStringLiteral("qrc") + page));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
}

void CSplashWnd::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    if (m_Picture.isNull()) return;
    // Cover the screen, keeping the picture's proportions, centred.
    const QSize scaled = m_Picture.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
    const QRect target(QPoint((width() - scaled.width()) / 2, (height() - scaled.height()) / 2), scaled);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(target, m_Picture);
}

bool CSplashWnd::PreTranslateAppMessage(QEvent* e) {
    if (!c_pSplashWnd) return false;
    switch (e->type()) {
    case QEvent::ShortcutOverride:
        // Claim the key, so that no accelerator fires: the key press that
        // follows only dismisses the splash.
        e->accept();
        return true;
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonDblClick: {
        if (e->type() != QEvent::KeyPress) {
            const Qt::MouseButton b = static_cast<QMouseEvent*>(e)->button();
            if (b != Qt::LeftButton && b != Qt::RightButton && b != Qt::MiddleButton) return false;
        }
        c_pSplashWnd->HideSplashWindow();
        return true;
    }
    default:
        return false;
    }
}

bool CSplashWnd::eventFilter(QObject* watched, QEvent* e) {
    if (c_pSplashWnd == this && PreTranslateAppMessage(e)) return true;
    return QWidget::eventFilter(watched, e);
}

void CSplashWnd::HideSplashWindow() {
    if (c_pSplashWnd != this) return;
    m_Timer.stop();
    qApp->removeEventFilter(this);
    c_pSplashWnd = nullptr;
    hide();
    if (m_pOwner) m_pOwner->update();
    deleteLater();
}

}  // namespace koten
