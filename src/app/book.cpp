#include "app/book.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <cstdio>

#include "app/app_messages.h"
#include "app/command_ids.h"
#include "app/mainfrm.h"
#include "app/resource_ids.h"
#include "app/splash.h"
#include "core/common/paths.h"

namespace koten {

CBookApp::CBookApp(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QString::fromLatin1(kAppName));
    // No display name: the platform would append it to every caption, and
    // message boxes must read "Koten" alone.
    setApplicationVersion(QStringLiteral(KOTEN_VERSION));
}

CBookApp::~CBookApp() { ExitInstance(); }

bool CBookApp::InitInstance(const QStringList& args, int& exitCode) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromUtf8(kProductTitle));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption dataOpt(QStringLiteral("data"),
                                     QStringLiteral("Folder of the data set (default: the program's folder)."),
                                     QStringLiteral("DIR"));
    const QCommandLineOption noSplashOpt(QStringLiteral("no-splash"), QStringLiteral("Start without the splash screen."));
    parser.addOption(dataOpt);
    parser.addOption(noSplashOpt);
    if (!parser.parse(args)) {
        std::fprintf(stderr, "koten: %s\n", qPrintable(parser.errorText()));
        exitCode = 2;
        return false;
    }
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"))) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        exitCode = 0;
        return false;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        std::printf("%s %s\n", qPrintable(applicationName()), qPrintable(applicationVersion()));
        exitCode = 0;
        return false;
    }
    if (!parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "koten: unexpected argument '%s' (see --help)\n",
                     qPrintable(parser.positionalArguments().first()));
        exitCode = 2;
        return false;
    }
    m_strDataDir = parser.isSet(dataOpt) ? parser.value(dataOpt) : QString::fromStdString(ExecutableDir());
    if (!QFileInfo(m_strDataDir).isDir()) {
        std::fprintf(stderr, "koten: data folder '%s' does not exist\n", qPrintable(m_strDataDir));
        exitCode = 2;
        return false;
    }
    m_strDataDir = QDir(m_strDataDir).absolutePath();

    CSplashWnd::EnableSplashScreen(!parser.isSet(noSplashOpt));
    m_pMainWnd = std::make_unique<CMainFrame>(m_strDataDir, this);
    // Without a window manager "maximised" means nothing; start with the
    // screen's whole work area so the window fills it either way.
    if (QScreen* screen = m_pMainWnd->screen()) m_pMainWnd->setGeometry(screen->availableGeometry());
    m_pMainWnd->showMaximized();
    if (CSplashWnd* splash = CSplashWnd::Current()) splash->raise();
    exitCode = 0;
    return true;
}

void CBookApp::ExitInstance() {
    // Deleting the main window starts the companion program (mainfrm.cpp).
    m_pMainWnd.reset();
}

bool CBookApp::OnCmdMsg(int id) {
    switch (id) {
    case ID_APP_ABOUT: {
        CAboutDlg dlg(m_pMainWnd.get());
        dlg.exec();
        return true;
    }
    case ID_APP_EXIT:
        if (m_pMainWnd) m_pMainWnd->close();
        return true;
    default:
        return false;
    }
}

bool CBookApp::OnUpdateCmdUI(CCmdUI& ui) {
    if (ui.m_nID != ID_APP_ABOUT && ui.m_nID != ID_APP_EXIT) return false;
    ui.Enable(true);
    return true;
}

CAboutDlg::CAboutDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      m_Picture(QString::fromLatin1(ResourcePath(IDB_ABOUT))) {
    setWindowTitle(QString::fromUtf8(kProductTitle));
    setFixedSize(m_Picture.isNull() ? QSize(kAboutWidth, kAboutHeight) : m_Picture.size());
}

void CAboutDlg::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!m_Picture.isNull()) {
        p.drawPixmap(0, 0, m_Picture);
        return;
    }
    // Without its picture the box still says what the program is.
    p.fillRect(rect(), palette().window());
    p.drawText(rect(), Qt::AlignCenter,
               QString::fromUtf8(kProductTitle) + QLatin1Char('\n') + QCoreApplication::applicationVersion());
}

void CAboutDlg::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton)
        accept();
    else
        QDialog::mouseReleaseEvent(e);
}

}  // namespace koten
