#include "app/book.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include <cstdio>

#include "app/app_messages.h"
#include "app/command_ids.h"
#include "app/mainfrm.h"
#include "app/no_data_message.h"
#include "app/resource_ids.h"
#include "app/splash.h"
#include "app/translations.h"
#include "core/common/data_lookup.h"

namespace koten {

namespace {

// Where the book is looked for, in --help.
const char* const kDataLookupHelp =
    "The book (data set) is looked for in this order: --data DIR; $KOTEN_DATA; the folder of this program "
    "when it holds a data set; $XDG_DATA_HOME/koten/book (default ~/.local/share/koten/book); each folder of "
    "$XDG_DATA_DIRS (default /usr/local/share:/usr/share) + /koten/book.";

// Holds back every message while installed: the panel's complaints about a
// book that is not there, which the lookup message already explains.
class CSilentSink : public CMessageSink {
public:
    void ShowMessage(const std::string&) override {}
};

}  // namespace

CBookApp::CBookApp(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QString::fromLatin1(kAppName));
    // No display name: the platform would append it to every caption, and
    // message boxes must read "Koten" alone.
    setApplicationVersion(QStringLiteral(KOTEN_VERSION));
    // Ties the windows to the installed desktop entry (task bars show its icon).
    setDesktopFileName(QStringLiteral("org.koten.Koten"));
}

CBookApp::~CBookApp() { ExitInstance(); }

bool CBookApp::InitInstance(const QStringList& args, int& exitCode) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromUtf8(kProductTitle) + QLatin1Char('\n') +
                                     QString::fromLatin1(kDataLookupHelp));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption dataOpt(QStringLiteral("data"),
                                     QStringLiteral("Folder of the data set (default: looked for as said above)."),
                                     QStringLiteral("DIR"));
    const QCommandLineOption noSplashOpt(QStringLiteral("no-splash"), QStringLiteral("Start without the splash screen."));
    const QCommandLineOption langOpt(
        QStringLiteral("lang"),
        QStringLiteral("Language of the menus and messages: ja (also C), en, zh_TW (also zh_HK) or zh_CN "
                       "(default: from LANGUAGE, LC_ALL, LC_MESSAGES, LANG; Japanese unless English or Chinese)."),
        QStringLiteral("LANG"));
    parser.addOption(dataOpt);
    parser.addOption(noSplashOpt);
    parser.addOption(langOpt);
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
    QString language = InterfaceLanguage(LocaleEnv::FromProcess());
    if (parser.isSet(langOpt) && !LanguageOfOption(parser.value(langOpt), &language)) {
        std::fprintf(stderr, "koten: unknown language '%s' (ja, en, zh_TW, zh_HK, zh_CN)\n",
                     qPrintable(parser.value(langOpt)));
        exitCode = 2;
        return false;
    }
    if (!InstallTranslations(language))
        std::fprintf(stderr, "koten: the %s translation is missing; the texts stay Japanese\n", qPrintable(language));
    const DataLookupEnv env = m_LookupEnv ? *m_LookupEnv : DataLookupEnv::FromProcess();
    const DataLookup lookup = LookUpDataDir(parser.value(dataOpt).toStdString(), env);
    m_strDataDir = QString::fromStdString(lookup.dir);
    if (lookup.named && !QFileInfo(m_strDataDir).isDir()) {
        std::fprintf(stderr, "koten: data folder '%s' does not exist\n", qPrintable(m_strDataDir));
        exitCode = 2;
        return false;
    }
    m_strDataDir = QDir(m_strDataDir).absolutePath();

    // Without a book there is nothing to wait for behind a splash screen.
    CSplashWnd::EnableSplashScreen(!parser.isSet(noSplashOpt) && lookup.found);
    if (lookup.found) {
        m_pMainWnd = std::make_unique<CMainFrame>(m_strDataDir, this);
    } else {
        CMessageSink& previous = AppMessages();
        CSilentSink silent;
        SetAppMessages(&silent);
        m_pMainWnd = std::make_unique<CMainFrame>(m_strDataDir, this);
        SetAppMessages(&previous);
        const QString message =
            NoDataSetMessage(lookup, QString::fromStdString(UserDataHome(env)) + QStringLiteral("/koten/book"));
        // Shown once the window is up, over it.
        QTimer::singleShot(0, m_pMainWnd.get(), [message] { ShowAppMessage(message); });
    }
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
    setWindowTitle(ProductTitle());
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
               ProductTitle() + QLatin1Char('\n') + QCoreApplication::applicationVersion());
}

void CAboutDlg::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton)
        accept();
    else
        QDialog::mouseReleaseEvent(e);
}

}  // namespace koten
