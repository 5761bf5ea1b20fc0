#include "app/splash.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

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
    // The splash picture, scaled to cover the window. A still picture
    // always paints at once; a web page here would cost a second page at
    // start-up and, where the web engine cannot present (no GPU, some
    // virtual displays), leave a screen-sized stale window for 50 seconds.
    const QPixmap picture(QString::fromLatin1(kSplashPicturePath));
    if (picture.isNull()) return;  // a plain dark screen
    const QPixmap scaled = picture.scaled(size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    m_pCover = new QLabel(this);
    m_pCover->setObjectName(QStringLiteral("Flash"));
    m_pCover->setPixmap(scaled.copy((scaled.width() - width()) / 2, (scaled.height() - height()) / 2, width(), height()));
    m_pCover->setGeometry(rect());
}

void CSplashWnd::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (m_pCover) m_pCover->setGeometry(rect());
}

void CSplashWnd::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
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
    if (c_pSplashWnd != this) return QWidget::eventFilter(watched, e);
    if (PreTranslateAppMessage(e)) return true;
    // Another window of the program that appears (or whose platform window
    // is made anew, as a web view does when it starts rendering) would
    // cover the splash: put the splash back on top.
    if ((e->type() == QEvent::Show || e->type() == QEvent::WinIdChange) && watched != this &&
        watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
        QTimer::singleShot(0, this, [this] { raise(); });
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
