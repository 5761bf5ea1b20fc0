#include "app/book.h"

#include <QCommandLineParser>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>

#include "app/app_messages.h"
#include "app/command_ids.h"
#include "app/mainfrm.h"
#include "app/no_book_page.h"
#include "app/no_data_message.h"
#include "app/qt_translations.h"
#include "app/reading_settings.h"
#include "app/resource_ids.h"
#include "app/splash.h"
#include "app/translations.h"
#include "core/chars/unihan_place.h"
#include "core/common/data_lookup.h"
#include "core/common/paths.h"
#include "core/shelf/shelf.h"
#include "panel/leftform.h"
#include "panel/search_history.h"

namespace koten {

namespace {

// The book last opened from the shelf (its folder).
constexpr const char* kShelfBookKey = "shelf/book";

// Where the book is looked for, in --help.
const char* const kDataLookupHelp =
    "The book (data set) is looked for in this order: --data DIR; $KOTEN_DATA; the book last opened from the "
    "shelf (File > Shelf); the folder of this program "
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
    // Print dialog, preview and page setup in the reader's language.
    InstallQtTranslations(*this, QLocale::system());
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
        std::printf("%s %s\n%s\n", qPrintable(applicationName()), qPrintable(applicationVersion()),
                    UnihanVersionLine().c_str());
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
    DataLookup lookup = LookUpDataDir(parser.value(dataOpt).toStdString(), env);
    // The book last opened from the shelf, unless the command line or
    // $KOTEN_DATA names one.
    if (!lookup.named) {
        const QString shelfBook = OpenUserSettings()->value(QLatin1String(kShelfBookKey)).toString();
        if (!shelfBook.isEmpty() && HoldsDataSet(shelfBook.toStdString())) {
            lookup.dir = shelfBook.toStdString();
            lookup.found = true;
        }
    }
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
        // The default book goes where the lookup looks for the user's book.
        const QString userBookDir = QString::fromStdString(UserDataHome(env)) + QStringLiteral("/koten/book");
        auto* page = new CNoBookPage(userBookDir);
        connect(page, &CNoBookPage::BookMade, this, &CBookApp::OpenBook);
        m_pMainWnd->ShowNoBookPage(page);
        const QString message = NoDataSetMessage(lookup, userBookDir);
        // Shown once the window is up, over it.
        QTimer::singleShot(0, m_pMainWnd.get(), [message] { ShowAppMessage(message); });
    }
    ShowMainFrame();
    if (CSplashWnd* splash = CSplashWnd::Current()) splash->raise();
    exitCode = 0;
    return true;
}

void CBookApp::ShowMainFrame() {
    if (m_pMainWnd->UseSettings(OpenUserSettings())) {
        m_pMainWnd->show();  // the size and place it was left at
    } else {
        // Without a window manager "maximised" means nothing; start with the
        // screen's whole work area so the window fills it either way.
        if (QScreen* screen = m_pMainWnd->screen()) m_pMainWnd->setGeometry(screen->availableGeometry());
        m_pMainWnd->showMaximized();
    }
}

void CBookApp::OpenBook(const QString& dir) {
    std::unique_ptr<CMainFrame> old = std::move(m_pMainWnd);
    // The new window comes up where the old one was.
    if (old) old->SaveSettings();
    m_strDataDir = QDir(dir).absolutePath();
    m_pMainWnd = std::make_unique<CMainFrame>(m_strDataDir, this);
    ShowMainFrame();
    if (old) {
        old->GiveWay();
        old->hide();
        // Later: the call may come from within the old window.
        old.release()->deleteLater();
    }
}

void CBookApp::OnShelf() {
    const DataLookupEnv env = m_LookupEnv ? *m_LookupEnv : DataLookupEnv::FromProcess();
    CShelfDlg dlg(ListShelf(env), m_strDataDir, m_pMainWnd.get());
    if (dlg.exec() != QDialog::Accepted || dlg.Choice().dir.isEmpty()) return;
    // Later: this runs inside the window's command, and opening a book
    // replaces that window.
    const ShelfChoice choice = dlg.Choice();
    QTimer::singleShot(0, this, [this, choice] { OpenShelfChoice(choice); });
}

void CBookApp::OpenShelfChoice(const ShelfChoice& choice) {
    if (QDir(choice.dir).absolutePath() != m_strDataDir) OpenBook(choice.dir);
    if (auto settings = OpenUserSettings()) settings->setValue(QLatin1String(kShelfBookKey), m_strDataDir);
    if (choice.doc < 0 || !m_pMainWnd) return;
    CLeftForm* panel = m_pMainWnd->GetLeftForm();
    HistoryEntry entry;
    entry.query = choice.query;
    entry.useOr = choice.useOr;
    entry.foldVariants = choice.foldVariants;
    entry.target = SearchTarget::kWhole;
    entry.range = kWholeBookRange;
    panel->RunHistoryEntry(entry);
    panel->OpenResultDoc(choice.doc);
}

void CBookApp::ExitInstance() {
    // Deleting the main window starts the companion program (mainfrm.cpp).
    m_pMainWnd.reset();
}

bool CBookApp::OnCmdMsg(int id) {
    switch (id) {
    case ID_APP_ABOUT: {
        QString dataText;
        if (m_pMainWnd) dataText = DataSetHeaderText(m_pMainWnd->GetLeftForm()->Index().FileList().GetHeaderText());
        CAboutDlg dlg(m_pMainWnd.get(), dataText);
        dlg.exec();
        return true;
    }
    case ID_APP_EXIT:
        if (m_pMainWnd) m_pMainWnd->close();
        return true;
    case ID_SHELF:
        OnShelf();
        return true;
    default:
        return false;
    }
}

bool CBookApp::OnUpdateCmdUI(CCmdUI& ui) {
    if (ui.m_nID != ID_APP_ABOUT && ui.m_nID != ID_APP_EXIT && ui.m_nID != ID_SHELF) return false;
    ui.Enable(true);
    return true;
}

QString DataSetHeaderText(const std::array<char, 260>& header) {
    std::size_t n = 0;
    while (n < header.size() && header[n] != '\0') ++n;
    return QString::fromUtf8(header.data(), static_cast<qsizetype>(n)).trimmed();
}

QString CAboutDlg::MakeInfoText(const QString& dataText) {
    QString html = tr("<p><b>%1</b>　版 %2<br>Qt %3</p>")
                       .arg(ProductTitle().toHtmlEscaped(),
                            QCoreApplication::applicationVersion().toHtmlEscaped(), QString::fromLatin1(qVersion()));
    html += tr("<p><b>データ</b><br>");
    html += dataText.isEmpty() ? tr("（データの説明がありません）")
                               : dataText.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    html += tr("</p><p><b>データの出典と使用許諾</b><br>"
                           "chinese-poetry（詩文）: MIT License, Copyright (c) 2016 JackeyGao<br>"
                           "OpenCC（異体字の表）: Apache License 2.0, Copyright (c) 2010-2022 BYVoid<br>"
                           "自作の本は、その本文の使用許諾に従います。</p>"
                           "<p><b>書体</b><br>Noto Serif CJK: SIL Open Font License 1.1<br>"
                           "花園明朝 HanaMinA / HanaMinB: 花園フォントライセンス または SIL Open Font License</p>");
    return html;
}

CAboutDlg::CAboutDlg(QWidget* parent, const QString& dataText)
    : QDialog(parent), m_Picture(QString::fromLatin1(ResourcePath(IDB_ABOUT))), m_strInfo(MakeInfoText(dataText)) {
    setWindowTitle(tr("バージョン情報 - %1").arg(ProductTitle()));
    auto* layout = new QVBoxLayout(this);
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("aboutPicture"));
    if (!m_Picture.isNull())
        picture->setPixmap(m_Picture);
    else
        picture->setText(ProductTitle());  // the box still says what the program is
    picture->setAlignment(Qt::AlignCenter);
    picture->setMinimumSize(m_Picture.isNull() ? QSize(kAboutWidth, 80) : m_Picture.size());
    // A click on the picture closes the box, as the picture says.
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* info = new QLabel(m_strInfo, this);
    info->setObjectName(QStringLiteral("aboutInfo"));
    info->setTextFormat(Qt::RichText);
    info->setWordWrap(true);
    info->setTextInteractionFlags(Qt::TextSelectableByMouse);
    info->setMaximumWidth(std::max(kAboutWidth, m_Picture.width()));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(picture);
    layout->addWidget(info);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CAboutDlg::mouseReleaseEvent(QMouseEvent* e) {
    const QWidget* picture = findChild<QWidget*>(QStringLiteral("aboutPicture"));
    if (e->button() == Qt::LeftButton && picture && picture->geometry().contains(e->position().toPoint()))
        accept();
    else
        QDialog::mouseReleaseEvent(e);
}

}  // namespace koten
