// CMainFrame's reading commands: keys for pages and volumes, go to page or
// citation, read on from a result page, copy with citation, the find bar,
// text size, vertical writing, the status bar and the remembered settings.
#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QSettings>
#include <QStatusBar>
#include <QTabWidget>

#include "app/bookview.h"
#include "app/char_card_dlg.h"
#include "app/command_ids.h"
#include "app/gotopage_dlg.h"
#include "app/helpwnd.h"
#include "app/mainfrm.h"
#include "app/app_messages.h"
#include "app/reading_settings.h"
#include "app/start_page.h"
#include "app/scrolltoolbar.h"
#include "app/works_dlg.h"
#include "app/st_splitterwnd.h"
#include "core/contents/result_table.h"
#include "core/contents/works.h"
#include "panel/keyword_edit.h"
#include "panel/leftform.h"
#include "panel/panel_ids.h"

namespace koten {

namespace {

// The start page's link that goes on from the page last read.
constexpr const char* kStartContinue = "continue";

}  // namespace

// The actions for pages, volumes, help and the status bar must be registered before this runs: the
// last lines fetch them from m_Actions and use them without a null test.
void CMainFrame::CreateReadingActions() {
    AddAction(ID_GOTO_PAGE, tr("頁へ移動(&G)..."))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    AddAction(ID_WORKS_LIST, tr("この巻の作品一覧(&W)..."));
    AddAction(ID_READ_FROM_HERE, tr("この頁から読む(&R)"));
    AddAction(ID_COPY_CITATION, tr("出典付きでコピー(&T)"))
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    AddAction(ID_FIND_IN_PAGE, tr("頁内検索(&F)..."))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    AddAction(ID_CHAR_INFO, tr("文字情報(&I)..."))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    // Ctrl+= is there for keyboards where plus is the shifted equals key, and Ctrl+Shift++ for
    // when Shift is reported together with the plus.
    AddAction(ID_TEXT_LARGER, tr("大きく(&L)"))
        ->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal),
                        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Plus)});
    AddAction(ID_TEXT_SMALLER, tr("小さく(&S)"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus));
    AddAction(ID_TEXT_NORMAL, tr("標準(&N)"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    AddAction(ID_VERTICAL_TEXT, tr("縦書き(&W)"))->setCheckable(true);
    // Stepping through the results row by row: F3 and Alt+F3 step through
    // the hits of one page; with Ctrl they go on to the next or previous
    // row's page.
    AddAction(ID_RESULT_NEXT, tr("次の結果の頁へ"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F3));
    AddAction(ID_RESULT_PREV, tr("前の結果の頁へ"))->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F3));
    // Keys a reader of Okular or of an e-book reader tries first; Space and
    // Shift+Space scroll the viewer and turn the page at its end or start.
    m_Actions.value(ID_PAGE_NEXT)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageDown));
    m_Actions.value(ID_PAGE_PREV)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageUp));
    m_Actions.value(ID_VOLUME_NEXT)->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_PageDown));
    m_Actions.value(ID_VOLUME_PREV)->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_PageUp));
    m_Actions.value(ID_OPEN_HELP)->setShortcut(QKeySequence(Qt::Key_F1));
    m_Actions.value(ID_OPEN_HELP)->setText(tr("ヘルプ(&H)", "the command that opens the user guide"));
    m_Actions.value(ID_VIEW_STATUS_BAR)->setCheckable(true);
}

// Appends commands to the menu that already contains the action memberId, so callers need no
// pointer to the menu itself. An id of 0 adds a separator. If the action is unknown or sits in no
// menu, nothing happens.
void CMainFrame::AddToMenu(int memberId, std::initializer_list<int> ids) {
    QAction* member = m_Actions.value(memberId);
    QMenu* menu = nullptr;
    // An action can be attached to a tool bar as well, so the first associated object that is a
    // QMenu is taken.
    for (QObject* o : member ? member->associatedObjects() : QList<QObject*>())
        if ((menu = qobject_cast<QMenu*>(o))) break;
    if (!menu) return;
    for (int id : ids) {
        if (id == 0)
            menu->addSeparator();
        else
            menu->addAction(m_Actions.value(id));
    }
}

// Builds the status bar's labels and connects the viewer's signals, so m_pBookView must exist.
// UpdateStatusBar does nothing until these labels are there.
void CMainFrame::CreateReadingParts() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("statusBar"));
    m_pStatusPlace = new QLabel(bar);
    m_pStatusPlace->setObjectName(QStringLiteral("statusPlace"));
    m_pStatusHit = new QLabel(bar);
    m_pStatusHit->setObjectName(QStringLiteral("statusHit"));
    m_pStatusPage = new QLabel(bar);
    m_pStatusPage->setObjectName(QStringLiteral("statusPage"));
    // The stretch factor gives the place all the spare width; the permanent widgets keep to the
    // right, in the order in which they are added.
    bar->addWidget(m_pStatusPlace, 1);
    m_pStatusReuse = new QLabel(bar);
    m_pStatusReuse->setObjectName(QStringLiteral("statusReuse"));
    m_pStatusReuse->setTextFormat(Qt::RichText);
    // The label holds a link written by UpdateStatusBar. The click goes through RouteCommand, like
    // a menu choice.
    connect(m_pStatusReuse, &QLabel::linkActivated, this, [this] { RouteCommand(ID_PAGE_PARALLELS); });
    bar->addPermanentWidget(m_pStatusReuse);
    bar->addPermanentWidget(m_pStatusHit);
    bar->addPermanentWidget(m_pStatusPage);
    m_pStatusHit->hide();
    m_pStatusReuse->hide();

    // The viewer reports the direction alone: a positive step asks for the next page, anything
    // else for the previous one.
    connect(m_pBookView, &CBookView::PageTurnRequested, this,
            [this](int step) { RouteCommand(step > 0 ? ID_PAGE_NEXT : ID_PAGE_PREV); });
    connect(m_pBookView, &CBookView::ReadingStyleChanged, this, &CMainFrame::UpdateCmdUI);
    connect(m_pBookView, &QWebEngineView::selectionChanged, this, &CMainFrame::UpdateCmdUI);
    connect(m_pBookView, &CBookView::CommandRequested, this, [this](int id) { RouteCommand(id); });
    // The name is the value after "open=" in the link that ShowStartPage writes; other names are
    // ignored.
    connect(m_pBookView, &CBookView::StartPageLink, this, [this](const QString& name) {
        if (name == QLatin1String(kStartContinue)) OnContinueReading();
    });
}


// Writes the start page as a file into the panel's private folder and lets the viewer load it. It
// is written afresh on each call, so a change of m_LastRead shows up after calling this again.
void CMainFrame::ShowStartPage() {
    const QString dir = m_pLeftForm->PrivateDir();
    if (dir.isEmpty()) return;
    StartPageContent content;
    content.title = ProductTitle();
    const QByteArray header(m_pLeftForm->Index().FileList().GetHeaderText().data(),
                            static_cast<int>(m_pLeftForm->Index().FileList().GetHeaderText().size()));
    content.dataset = QString::fromStdString(DatasetLine(header.constData(), static_cast<std::size_t>(header.size())));
    // Without a valid last page the text stays empty, although the link's address is set in either
    // case.
    if (m_LastRead.IsValid()) content.lastRead = CitationLine(m_pLeftForm->Contents(), m_LastRead);
    content.continueLink = QStringLiteral("start.html?open=") + QLatin1String(kStartContinue);
    const QString path = dir + QStringLiteral("/start.html");
    QFile file(path);
    const QByteArray html = StartPageHtml(m_pLeftForm->Contents(), content).toUtf8();
    // A short write counts as a failure too: the viewer then keeps what it shows instead of
    // loading half a page.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(html) != html.size()) return;
    // Closing flushes the buffer, so it has to come before the viewer reads the file.
    file.close();
    m_pBookView->ShowStartPage(path);
}

// m_LastRead is filled by UseSettings after it has checked the page against the book now open.
void CMainFrame::OnContinueReading() {
    if (m_LastRead.IsValid()) GoToPage(m_LastRead);
}

// The one answer to "which page is this" for the status bar, the citations and the commands. It
// returns an invalid location for a blank viewer or when no node has been chosen, so callers test
// IsValid first.
PageLocation CMainFrame::PageOnShow() const {
    if (!m_pBookView || m_pBookView->IsBlank() || !m_pLeftForm) return {};
    const CReadingState& state = m_pLeftForm->ReadingState();
    // A result page has its own location, kept in m_ResultAt, which may itself be invalid;
    // otherwise the reading position in the tree counts.
    if (state.IsResultOnShow()) return m_ResultAt;
    if (state.CurNode() <= 0) return {};
    return {state.CurNode(), state.CurPage()};
}

QString CMainFrame::StatusPlaceText() const { return PlaceText(m_pLeftForm->Contents(), PageOnShow()); }

QString CMainFrame::StatusPageText() const { return PageCountText(m_pLeftForm->Contents(), PageOnShow()); }

// An empty text means that no counter is shown. CurHit counts from 0, so hit 0 of 5 reads "1 / 5".
QString CMainFrame::StatusHitText() const {
    if (!m_pLeftForm) return QString();
    const CReadingState& state = m_pLeftForm->ReadingState();
    if (!state.IsResultOnShow() || state.HitCount() <= 0 || m_pBookView->IsBlank()) return QString();
    // After a new search the page on show and its hits are still those of
    // the search before; the counter says so.
    if (m_pLeftForm->LastSearch().serial != m_nResultSearch)
        return tr("前の検索の結果 %1 / %2").arg(state.CurHit() + 1).arg(state.HitCount());
    return tr("検索結果 %1 / %2").arg(state.CurHit() + 1).arg(state.HitCount());
}

// Refreshes every label from the page on show. It may be called before the labels exist and then
// returns at once.
void CMainFrame::UpdateStatusBar() {
    if (!m_pStatusPlace || !m_pLeftForm) return;
    m_pStatusPlace->setText(StatusPlaceText());
    m_pStatusPage->setText(StatusPageText());
    const QString hit = StatusHitText();
    m_pStatusHit->setText(hit);
    m_pStatusHit->setVisible(!hit.isEmpty());
    std::uint32_t parallels = 0;
    const std::int64_t doc = DocOfLocation(m_pLeftForm->Contents(), PageOnShow());
    // The flag is set before the attempt, so a missing or unsuitable list is tried once and not
    // again at each update of the status bar.
    if (doc >= 0 && !m_bReuseCountsRead) {
        // Read when the first page shows, not at start. Counts made for
        // another book (another page count) are not shown.
        m_bReuseCountsRead = true;
        // Held in a local until both the loading and the page count have passed; otherwise
        // m_pReuseCounts stays null and the label stays hidden.
        auto counts = std::make_unique<CReuseCounts>();
        std::string reuseError;
        if (counts->Load(m_pLeftForm->DataDir().toStdString(), &reuseError) &&
            counts->ForPages(m_pLeftForm->Index().FileList().GetRecordCount()))
            m_pReuseCounts = std::move(counts);
    }
    // Without counts, or without a document for the page, the number stays 0, which hides the
    // label below.
    if (m_pReuseCounts && doc >= 0) parallels = m_pReuseCounts->Count(static_cast<std::uint32_t>(doc));
    // A link: a click lists them (この頁の類似箇所).
    m_pStatusReuse->setText(QStringLiteral("<a href=\"parallels\">%1</a>").arg(tr("類似箇所 %1").arg(parallels)));
    m_pStatusReuse->setToolTip(tr("この頁と本文を共有する箇所の数（koten-tool reuse --save で作った一覧による）"));
    m_pStatusReuse->setVisible(parallels > 0);
}

// Sets the state of one command and returns true if the id belongs to the reading commands; false
// leaves it to the caller. A command added here needs its case in OnReadingCmdMsg as well.
bool CMainFrame::OnUpdateReadingCmdUI(CCmdUI& ui) {
    const bool page = m_pBookView && !m_pBookView->IsBlank();
    switch (ui.m_nID) {
    case ID_GOTO_PAGE:
        // Node 0 is not a place to read, so a tree with that node alone has nowhere to go.
        ui.Enable(m_pLeftForm && m_pLeftForm->NodeCount() > 1);
        return true;
    case ID_WORKS_LIST:
        // Whether the book has a list at all is a file check; it is read on
        // first use.
        ui.Enable(PageOnShow().IsValid() && HasWorksFile());
        return true;
    case ID_READ_FROM_HERE:
        // This makes sense for a result page with a known location; a page reached by reading is
        // the reading position already.
        ui.Enable(page && m_pLeftForm && m_pLeftForm->ReadingState().IsResultOnShow() && m_ResultAt.IsValid());
        return true;
    case ID_COPY_CITATION:
        ui.Enable(page && PageOnShow().IsValid());
        return true;
    case ID_FIND_IN_PAGE:
        ui.Enable(page);
        return true;
    case ID_CHAR_INFO:
        // The card needs a character to describe; FirstCharacter gives 0 when the selection offers
        // none.
        ui.Enable(page && CCharCardDlg::FirstCharacter(m_pBookView->SelectionText()) != 0);
        return true;
    case ID_TEXT_LARGER:
        // The margin of 0.001 absorbs rounding: a size that many steps have left a hair below the
        // maximum still counts as the maximum.
        ui.Enable(m_pBookView && m_pBookView->TextSize() < CBookView::kMaxTextSize - 0.001);
        return true;
    case ID_TEXT_SMALLER:
        ui.Enable(m_pBookView && m_pBookView->TextSize() > CBookView::kMinTextSize + 0.001);
        return true;
    case ID_TEXT_NORMAL:
        ui.Enable(m_pBookView != nullptr);
        return true;
    case ID_VERTICAL_TEXT:
        ui.Enable(m_pBookView != nullptr);
        ui.SetCheck(m_pBookView && m_pBookView->IsVertical());
        return true;
    case ID_RESULT_NEXT:
        ui.Enable(m_pLeftForm && m_pLeftForm->CanStepResult(1));
        return true;
    case ID_RESULT_PREV:
        ui.Enable(m_pLeftForm && m_pLeftForm->CanStepResult(-1));
        return true;
    case ID_VIEW_STATUS_BAR:
        ui.Enable(true);
        // isHidden tells whether the bar itself was switched off. isVisible would also be false
        // while the main window is not on screen.
        ui.SetCheck(!statusBar()->isHidden());
        return true;
    default:
        return false;
    }
}

// Runs a reading command. True means that the id was recognised, even if its handler found nothing
// to do. Several cases use m_pBookView directly, so the viewer must exist.
bool CMainFrame::OnReadingCmdMsg(int id) {
    switch (id) {
    case ID_GOTO_PAGE: OnGoToPage(); return true;
    case ID_READ_FROM_HERE: OnReadFromHere(); return true;
    case ID_WORKS_LIST: OnWorksList(); return true;
    case ID_COPY_CITATION: OnCopyWithCitation(); return true;
    case ID_FIND_IN_PAGE: OnFindInPage(); return true;
    case ID_CHAR_INFO: ShowCharCard(CCharCardDlg::FirstCharacter(m_pBookView->SelectionText())); return true;
    case ID_TEXT_LARGER: m_pBookView->StepTextSize(1); return true;
    case ID_TEXT_SMALLER: m_pBookView->StepTextSize(-1); return true;
    case ID_TEXT_NORMAL: m_pBookView->SetTextSize(1.0); return true;
    case ID_VERTICAL_TEXT: m_pBookView->SetVertical(!m_pBookView->IsVertical()); return true;
    // Passing isHidden to setVisible flips the state: a hidden bar is shown, a shown one hidden.
    case ID_VIEW_STATUS_BAR: statusBar()->setVisible(statusBar()->isHidden()); return true;
    case ID_RESULT_NEXT: m_pLeftForm->StepResult(1); return true;
    case ID_RESULT_PREV: m_pLeftForm->StepResult(-1); return true;
    default: return false;
    }
}

// Null while no such dialog is open.
CGoToPageDlg* CMainFrame::GoToPageDialog() const { return m_pGoToDlg.data(); }

CHelpWnd* CMainFrame::HelpWindow() const { return m_pHelpWnd.data(); }

// One dialog at a time: a second call brings the open one to the front and keeps what was typed.
void CMainFrame::OnGoToPage() {
    if (m_pGoToDlg) {
        m_pGoToDlg->raise();
        m_pGoToDlg->activateWindow();
        return;
    }
    CLeftForm* f = m_pLeftForm;
    auto* dlg = new CGoToPageDlg(f->Contents(), &f->Index().Variants(), PageOnShow(), this);
    // Works gives null when the book has no list, so the dialog has to do without one then.
    dlg->SetWorks(Works());
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    // open returns at once, so the result is fetched when the dialog is accepted. The dialog still
    // exists at that point, because deletion on close is deferred to the event loop.
    connect(dlg, &QDialog::accepted, this, [this, dlg] { GoToPage(dlg->Result()); });
    m_pGoToDlg = dlg;
    dlg->open();
}

// Returns false, with the commands not refreshed, when the location is invalid or the panel cannot
// read from it. The last argument is true here and false in OnReadFromHere, where the page on show
// is left alone.
bool CMainFrame::GoToPage(const PageLocation& at) {
    if (!at.IsValid() || !m_pLeftForm->ReadFrom(at.record, at.page, true)) return false;
    UpdateCmdUI();
    return true;
}

void CMainFrame::OnReadFromHere() {
    // The result page stays on show (its hits marked) and is the reading
    // position already; its volume is shown in the tree. The search range
    // stays.
    if (!m_ResultAt.IsValid()) return;
    m_pLeftForm->ReadFrom(m_ResultAt.record, m_ResultAt.page, false);
    UpdateCmdUI();
}

void CMainFrame::OnCopyWithCitation() {
    const PageLocation at = PageOnShow();
    // A page that cannot be cited ends the command here, before the clipboard is touched.
    if (CitationLine(m_pLeftForm->Contents(), at).isEmpty()) return;
    // The selection and where it lies come from the page a moment later;
    // the citation is the one of the page on show now.
    QPointer<CMainFrame> self(this);
    m_pBookView->FetchSelectionPlace([self, at](const QString& selection, int fromHeadings, int toHeadings) {
        if (!self) return;
        // The heading counts tell where on the page the selection begins and ends, so that the
        // citation can name the work there and not just the page.
        const QString citation =
            CitationLine(self->m_pLeftForm->Contents(), self->Works(), at, fromHeadings, toHeadings);
        // Trailing line breaks are cut and one is put back, so the citation stands on the next
        // line: "abc" with two breaks becomes "abc", one break, citation. Without a selection the
        // citation is copied alone.
        QString text = selection;
        while (text.endsWith(QLatin1Char('\n'))) text.chop(1);
        if (!text.isEmpty()) text += QLatin1Char('\n');
        QApplication::clipboard()->setText(text + citation);
    });
}

// Loads the list of works on first use and keeps it for the data folder it came from. Returns null
// when there is none, so callers test one thing. The object belongs to m_pWorks and is replaced
// when the folder changes, so don't keep the pointer across a change of book.
const CWorks* CMainFrame::Works() {
    const QString dir = m_pLeftForm ? m_pLeftForm->DataDir() : QString();
    if (m_pWorks && dir == m_strWorksDir) return m_pWorks->Empty() ? nullptr : m_pWorks.get();
    m_pWorks = std::make_unique<CWorks>();
    // Noted before loading: a failed load is remembered as an empty list and not repeated at every
    // citation.
    m_strWorksDir = dir;
    std::string error;
    if (dir.isEmpty() || !m_pWorks->Load(QFile::encodeName(dir).toStdString(), &error)) {
        // A load that fails without an error text passes silently; a message stays for ten
        // seconds.
        if (!error.empty())
            statusBar()->showMessage(tr("作品一覧を読めませんでした：%1").arg(QString::fromStdString(error)), 10000);
        // A fresh object drops whatever a failed Load has left half filled.
        m_pWorks = std::make_unique<CWorks>();  // none
    }
    return m_pWorks->Empty() ? nullptr : m_pWorks.get();
}

// Tells whether the file exists without loading it, so updating a menu stays cheap. It has its own
// remembered folder, apart from that of Works.
bool CMainFrame::HasWorksFile() {
    const QString dir = m_pLeftForm ? m_pLeftForm->DataDir() : QString();
    if (dir != m_strWorksFileDir) {  // one look at the folder per book, not per menu update
        m_strWorksFileDir = dir;
        m_bWorksFile = !dir.isEmpty() && QFileInfo::exists(QDir(dir).filePath(QString::fromLatin1(kWorksFileName)));
    }
    return m_bWorksFile;
}

CWorksDlg* CMainFrame::WorksDialog() const { return m_pWorksDlg.data(); }

// HasWorksFile looks for the file alone, so the list may still turn out unreadable or empty;
// nothing opens then.
void CMainFrame::OnWorksList() {
    const PageLocation at = PageOnShow();
    const CWorks* works = Works();
    if (!at.IsValid() || !works) return;
    // Unlike the go to page dialog, an open list is closed and built anew, because it is made for
    // the page on show at the time.
    if (m_pWorksDlg) m_pWorksDlg->close();
    auto* dlg = new CWorksDlg(m_pLeftForm->Contents(), *works, at, this);
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    connect(dlg, &QDialog::accepted, this, [this, dlg] { GoToPage(dlg->Result()); });
    m_pWorksDlg = dlg;
    dlg->open();
}

void CMainFrame::OnFindInPage() { m_pBookView->ShowFindBar(); }

CCharCardDlg* CMainFrame::CharCardDialog() const { return m_pCharDlg.data(); }

// A code point of 0 means that no character was found. One card serves all characters: an open
// card changes to the new one and comes to the front.
void CMainFrame::ShowCharCard(std::uint32_t cp) {
    if (cp == 0 || !m_pLeftForm) return;
    CreateCharCard();
    m_pCharDlg->ShowCharacter(cp, m_pLeftForm->m_nRange);
    m_pCharDlg->show();
    m_pCharDlg->raise();
}

// Makes the card without showing it and does nothing if it is there already. It deletes itself on
// close, so the next call builds another.
void CMainFrame::CreateCharCard() {
    if (!m_pCharDlg) {
        auto* dlg = new CCharCardDlg(m_pLeftForm->DataDir(), m_pLeftForm->Contents(), this);
        dlg->setAttribute(Qt::WA_DeleteOnClose);
        // The search panel searches: the character in the keyword field,
        // the folding option as the button says.
        connect(dlg, &CCharCardDlg::SearchRequested, this, [this](const QString& text, bool fold) {
            CLeftForm* f = m_pLeftForm;
            // The results appear in the panel, so a hidden panel is opened first. TogglePane would
            // hide an open one, hence the test.
            if (m_pSplitter->GetHiddenColumn() == 0) m_pSplitter->TogglePane(0);
            f->Tabs()->setCurrentWidget(f->SearchPage());
            // The keyword and the option go into the panel's controls before OnSearch, which takes
            // no arguments.
            f->KeywordEdit()->setText(text);
            if (auto* box = qobject_cast<QCheckBox*>(f->GetDlgItem(IDC_VARIANT))) box->setChecked(fold);
            f->OnSearch();
        });
        m_pCharDlg = dlg;
    }
}

// Takes ownership of the settings and applies them to the window, panel and viewer. Returns
// whether the window got its size here; false leaves that to the caller. With null, nothing is
// applied and SaveSettings does nothing either.
bool CMainFrame::UseSettings(std::unique_ptr<QSettings> settings) {
    m_pSettings = std::move(settings);
    if (!m_pSettings) return false;
    const ReadingSettings r = ReadReadingSettings(*m_pSettings);
    // The size and place of last time, unless the window filled the screen
    // then (the caller maximises it again) or the place is on no screen now.
    bool placed = false;
    if (!r.maximized && !r.window.isNull()) {
        // The centre decides, so a window that hangs partly over an edge keeps its place. If the
        // centre is on no screen, the size alone is restored, and this still counts as placed.
        if (QGuiApplication::screenAt(r.window.center()))
            setGeometry(r.window);
        else
            resize(r.window.size());
        placed = true;
    }
    // Needs the window's final width, so it follows the geometry. A window of 1200 with a panel of
    // 300 leaves 900 to the viewer; the viewer's share is never asked below 100.
    if (r.panelWidth > 0) m_pSplitter->setSizes({r.panelWidth, std::max(100, width() - r.panelWidth)});
    // A hidden column of -1 means that both panes are open. The test matters because toggling a
    // hidden panel would show it.
    if (r.panelHidden && m_pSplitter->GetHiddenColumn() == -1) m_pSplitter->TogglePane(0);
    m_pToolBar->setVisible(r.toolBar);
    statusBar()->setVisible(r.statusBar);

    CLeftForm* f = m_pLeftForm;
    f->UseSettings(*m_pSettings);  // the search history and range live in the same file
    // Without stored options the panel keeps its own defaults.
    if (r.haveSearchOptions) {
        if (auto* b = qobject_cast<QAbstractButton*>(f->GetDlgItem(r.useOr ? IDC_METHOD_OR : IDC_METHOD_AND)))
            b->setChecked(true);
        if (auto* b = qobject_cast<QAbstractButton*>(f->GetDlgItem(IDC_VARIANT))) b->setChecked(r.variants);
        // The members are set along with the buttons, so that both tell the same even before the
        // reader touches a button.
        f->m_bOr = r.useOr;
        f->m_bVariant = r.variants;
        if (r.target != f->m_eTarget) f->SetTarget(r.target);
    }
    m_pBookView->SetTextSize(r.textSize);
    m_pBookView->SetVertical(r.vertical);

    // The page last read, when it is a page of this book still.
    const std::int32_t rec = r.lastRecord;
    // A record number means something in the book it was saved from and nowhere else, so the
    // folder must match as well as the range.
    if (rec > 0 && rec < f->NodeCount() && !r.dataDir.isEmpty() && QDir(r.dataDir) == QDir(f->DataDir())) {
        const NodeItem& vol = f->Item(rec);
        const std::u16string name = vol.Name();
        // The name is compared too: after a change of the book's contents the same number may
        // point to another volume.
        const bool sameVolume =
            vol.level == 3 && QString::fromUtf16(name.data(), static_cast<qsizetype>(name.size())) == r.lastVolume;
        // Offered on the start page ("continue reading"), not opened: the
        // reader sees the book first and goes on with one click.
        if (sameVolume && r.lastPage >= vol.curFileName && r.lastPage < vol.curFileName + vol.docNo) {
            m_LastRead = {rec, r.lastPage};
            // The start page may have been written before m_LastRead was known, so it is made
            // again to offer the link.
            if (m_pBookView->IsStartPage()) ShowStartPage();
        }
    }
    UpdateCmdUI();
    return placed;
}

// Gathers the state from the widgets themselves, so it has to run while they still exist.
// UseSettings reads the same fields back.
void CMainFrame::SaveSettings() {
    if (!m_pSettings) return;
    if (m_pSettings->status() == QSettings::FormatError) {
        // A damaged file is put aside, and the settings start afresh.
        const QString file = m_pSettings->fileName();
        // Destroyed before the file is moved, since QSettings may write to its file when it is
        // destroyed.
        m_pSettings.reset();
        // QFile::rename does not overwrite, so an earlier damaged copy has to go first.
        QFile::remove(file + QStringLiteral(".damaged"));
        QFile::rename(file, file + QStringLiteral(".damaged"));
        m_pSettings = std::make_unique<QSettings>(file, QSettings::IniFormat);
    }
    ReadingSettings r;
    r.maximized = isMaximized() || isFullScreen();
    // For a maximised or full screen window the normal geometry is kept, so that restoring it
    // later gives a sensible size.
    r.window = r.maximized ? normalGeometry() : geometry();
    r.panelHidden = m_pSplitter->GetHiddenColumn() == 0;
    // A hidden panel has no useful width, so the field then keeps its default.
    if (!r.panelHidden && !m_pSplitter->sizes().isEmpty()) r.panelWidth = m_pSplitter->sizes().first();
    r.toolBar = !m_pToolBar->isHidden();
    r.statusBar = !statusBar()->isHidden();
    CLeftForm* f = m_pLeftForm;
    // A control that is missing or is no button counts as unchecked.
    const auto checked = [f](int id) {
        auto* b = qobject_cast<QAbstractButton*>(f->GetDlgItem(id));
        return b && b->isChecked();
    };
    r.haveSearchOptions = true;
    r.useOr = checked(IDC_METHOD_OR);
    r.variants = checked(IDC_VARIANT);
    r.target = f->m_eTarget;
    r.textSize = m_pBookView->TextSize();
    r.vertical = m_pBookView->IsVertical();
    const CReadingState& state = f->ReadingState();
    // With no page read, the fields for the last page keep their defaults, and a record of 0 or
    // less is not offered by UseSettings.
    if (state.CurNode() > 0 && state.CurNode() < f->NodeCount()) {
        const std::u16string name = f->Item(state.CurNode()).Name();
        // Absolute, so that the comparison at the next start does not depend on the working
        // directory.
        r.dataDir = QDir(f->DataDir()).absolutePath();
        r.lastRecord = state.CurNode();
        r.lastPage = state.CurPage();
        r.lastVolume = QString::fromUtf16(name.data(), static_cast<qsizetype>(name.size()));
    }
    WriteReadingSettings(*m_pSettings, r);
}

// Saved before the base class handles the event, while the window still has its geometry and its
// parts.
void CMainFrame::closeEvent(QCloseEvent* e) {
    SaveSettings();
    QMainWindow::closeEvent(e);
}

}  // namespace koten
