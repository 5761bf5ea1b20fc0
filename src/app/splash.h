// CSplashWnd: the start-up splash. It covers the whole screen, over the
// main window that is built underneath, and goes away at the first key or
// mouse-button press anywhere in the program (that press does nothing
// else) or after 50 seconds. It shows the program's splash picture;
// without it, a plain dark screen. At most one splash exists at a time.
#pragma once

#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace koten {

class CSplashWnd : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTimeoutMs = 50000;

    // The enable flag (on unless the command line turns it off).
    static void EnableSplashScreen(bool enable) { c_bShowSplashWnd = enable; }
    static bool IsEnabled() { return c_bShowSplashWnd; }
    // Shows the splash over owner's screen if enabled and none is on show.
    static void ShowSplashScreen(QWidget* owner);
    // The splash on show, or null.
    static CSplashWnd* Current() { return c_pSplashWnd; }
    // Offers an input event to the splash; true when it consumed it.
    static bool PreTranslateAppMessage(QEvent* e);
    // Shortens the timeout for tests; 0 restores kTimeoutMs.
    static void SetTimeoutForTesting(int ms) { c_nTimeoutMs = ms > 0 ? ms : kTimeoutMs; }

    int TimeoutMs() const { return m_Timer.interval(); }
    void HideSplashWindow();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    explicit CSplashWnd(QWidget* owner);
    ~CSplashWnd() override;
    void CreateContent();

    static bool c_bShowSplashWnd;
    static CSplashWnd* c_pSplashWnd;
    static int c_nTimeoutMs;

    QTimer m_Timer;
    QWidget* m_pOwner = nullptr;
    QPointer<QLabel> m_pCover;  // the splash picture
};

}  // namespace koten
