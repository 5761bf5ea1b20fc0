/*
 * Builds the main window and joins the panel, the viewer and the toolbar through numbered
 * commands. An action's trigger enters RouteCommand(), which asks QueryCommand() for the rule and
 * then offers the id to the active view, this window and the application until one takes it. Page,
 * volume and hit commands step the panel's reading state; its Changed signal comes back to
 * OnReadingStateChanged(), which updates the slider and calls UpdateCmdUI().
 */
#include "core/contents/works.h"
#include "app/mainfrm.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QTreeWidget>

#include "app/app_messages.h"
#include "app/bookview.h"
#include "app/char_card_dlg.h"
#include "app/command_ids.h"
#include "app/desktop_open.h"
#include "app/helpwnd.h"
#include "app/resource_ids.h"
#include "app/scrolltoolbar.h"
#include "app/splash.h"
#include "app/st_splitterwnd.h"
#include "app/stats_dock.h"
#include "panel/leftform.h"

namespace koten {

namespace {

// Marked for translation here and translated by tr() in StepVolume() when shown.
constexpr const char* kMsgLastVolume = QT_TRANSLATE_NOOP("koten::CMainFrame", "もう最後の巻まで至りました。");
constexpr const char* kMsgFirstVolume =
    QT_TRANSLATE_NOOP("koten::CMainFrame", "これ以上戻れません。もう巻一に至っています。");

}  // namespace

CMainFrame::CMainFrame(const QString& dataDir, CCmdTarget* app, QWidget* parent)
    : QMainWindow(parent), m_pApp(app) {
    setWindowTitle(ProductTitle());
    CSplashWnd::ShowSplashScreen(this);
    QIcon icon(QString::fromLatin1(ResourcePath(IDR_MAINFRAME)));
    icon.addFile(QString::fromLatin1(ResourcePath(IDI_SMALL_ICON)));
    setWindowIcon(icon);

    // Actions come first because menus and toolbar take them from m_Actions; the client area
    // precedes the toolbar, which reads the header word from the panel's index.
    CreateActions();
    CreateMenus();
    CreateClientArea(dataDir);
    CreateToolBar();
    CreateReadingParts();
    CreateParallelParts();

    connect(m_pLeftForm, &CLeftForm::StateChanged, this, &CMainFrame::UpdateCmdUI);
    connect(m_pLeftForm, &CLeftForm::StateChanged, this, &CMainFrame::FollowPanelForStats);
    connect(&m_pLeftForm->ReadingState(), &CReadingState::Changed, this, &CMainFrame::OnReadingStateChanged);
    connect(m_pBookView, &CBookView::StateChanged, this, &CMainFrame::UpdateCmdUI);
    connect(m_pBookView, &CBookView::PrintDone, this, &CMainFrame::UpdateCmdUI);
    connect(m_pBookView, &CBookView::Activated, this, [this] { m_pSplitter->SetActivePane(m_pBookView); });
    connect(m_pSplitter, &ST_SplitterWnd::activePaneChanged, this, &CMainFrame::UpdateCmdUI);
    // Runs after the connections above, so that state changes made during this call reach the
    // window.
    m_pLeftForm->OnInitialUpdate();
    // Record 0 stands for none, so a count of 1 leaves nothing to read, and neither the start page
    // nor the character card is prepared.
    if (m_pLeftForm->NodeCount() > 1) {
        ShowStartPage();
        // When the window is idle, so that the first character card opens
        // as quickly as the others.
        QTimer::singleShot(1000, this, [this] {
            CreateCharCard();
            // The reader may have opened the card within that second; a visible one is left alone.
            if (!m_pCharDlg->isVisible()) m_pCharDlg->Prepare();
        });
    }
    UpdateCmdUI();
}

CMainFrame::~CMainFrame() {
    // Closing the window hides the statistics dock, whose signal must not
    // reach a window already half destroyed.
    if (m_pStatsDock) m_pStatsDock->disconnect(this);
    if (m_bStartsCompanion) StartCompanionProgram(QCoreApplication::applicationDirPath());
}

void CMainFrame::ShowNoBookPage(QWidget* page) {
    // A child of the window, not of the viewer: the web view's own
    // children are its business.
    m_pNoBookPage = page;
    page->setParent(this);
    page->setBackgroundRole(QPalette::Base);
    page->setAutoFillBackground(true);
    m_pBookView->installEventFilter(this);
    page->setGeometry(QRect(m_pBookView->mapTo(this, QPoint(0, 0)), m_pBookView->size()));
    // setParent() hides a widget, so the page must be shown again here, provided the viewer is on
    // show itself.
    page->setVisible(m_pBookView->isVisible());
    page->raise();
}

// Watches without consuming: the event goes on to the base class in each case. m_pNoBookPage is a
// QPointer, so once the page is deleted the test fails and nothing is moved.
bool CMainFrame::eventFilter(QObject* watched, QEvent* e) {
    if (watched == m_pBookView && m_pNoBookPage) {
        switch (e->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            m_pNoBookPage->setGeometry(QRect(m_pBookView->mapTo(this, QPoint(0, 0)), m_pBookView->size()));
            m_pNoBookPage->setVisible(m_pBookView->isVisible());
            m_pNoBookPage->raise();
            break;
        default:
            break;
        }
    }
    return QMainWindow::eventFilter(watched, e);
}

void CMainFrame::StartCompanionProgram(const QString& programDir) {
    // Absent, nothing happens; the handler's outcome is not looked at.
    const QString path = programDir + QStringLiteral("/end.exe");
    if (QFileInfo(path).isFile()) OpenWithDesktop(QUrl::fromLocalFile(path));
}

// Makes the one action of a command id; menus, toolbar and shortcut share it, so a single
// setEnabled() reaches them together. Adding an id twice would replace the map entry, and
// UpdateCmdUI() would no longer reach the first action.
QAction* CMainFrame::AddAction(int id, const QString& text) {
    auto* a = new QAction(text, this);
    a->setData(id);
    a->setObjectName(QStringLiteral("cmd%1").arg(id));
    connect(a, &QAction::triggered, this, [this, id] { RouteCommand(id); });
    m_Actions.insert(id, a);
    addAction(a);  // shortcuts work while the menu bar is hidden too
    return a;
}

void CMainFrame::CreateActions() {
    AddAction(ID_SHELF, tr("書庫(&B)..."))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    AddAction(ID_SAVE_RESULTS, tr("検索結果を保存…"));
    AddAction(ID_PRINT_SETUP, tr("印刷設定(&S)"));
    AddAction(ID_PRINT, tr("印刷(&P)"));
    // Ctrl+P: printing with the print dialog, shown in the File menu.
    AddAction(ID_FILE_PRINT, tr("印刷ダイアログ(&D)..."))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    AddAction(ID_APP_EXIT, tr("終了(&X)"));
    AddAction(ID_EDIT_COPY, tr("コピー(&C)"))
        ->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_Insert)});
    AddAction(ID_SELECT_ALL, tr("すべて選択(&Q)"));
    AddAction(ID_VIEW_TOOLBAR, tr("ツールバー(&T)"))->setCheckable(true);
    AddAction(ID_VIEW_STATUS_BAR, tr("状態バー(&S)"))->setCheckable(true);
    AddAction(ID_SHOW_ALL, tr("全表示(&p)"));
    AddAction(ID_PAGE_PREV, tr("上の頁へ(&P)"));
    AddAction(ID_PAGE_NEXT, tr("次の頁へ(&N)"));
    AddAction(ID_VOLUME_PREV, tr("上の巻へ"));
    AddAction(ID_VOLUME_NEXT, tr("次の巻へ"));
    AddAction(ID_HIT_PREV, tr("上の検索結果"))->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F3));
    AddAction(ID_HIT_NEXT, tr("次の検索結果"))->setShortcut(QKeySequence(Qt::Key_F3));
    AddAction(ID_APP_ABOUT, tr("バージョン(&A)..."));
    AddAction(ID_OPEN_HELP, tr("ヘルプ"));
    // Keys without a menu item.
    AddAction(ID_NEXT_PANE, QString())->setShortcut(QKeySequence(Qt::Key_F6));
    AddAction(ID_PREV_PANE, QString())->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F6));
    // Actions registered by these calls must exist before the loop below and before CreateMenus()
    // looks them up.
    CreateReadingActions();
    CreateParallelActions();
    CreateStatsActions();
    // Menu shortcuts stay with the window, not with whichever widget has
    // the focus.
    for (QAction* a : std::as_const(m_Actions)) a->setShortcutContext(Qt::WindowShortcut);
}

void CMainFrame::CreateMenus() {
    // An id of 0 stands for a separator; other ids must already be in m_Actions. The menu is
    // returned so that the view menu can take a submenu after its list.
    const auto addMenu = [this](const QString& title, std::initializer_list<int> ids) {
        QMenu* menu = menuBar()->addMenu(title);
        for (int id : ids) {
            if (id == 0)
                menu->addSeparator();
            else
                menu->addAction(m_Actions.value(id));
        }
        // Rules are applied just before a menu shows.
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCmdUI);
        return menu;
    };
    addMenu(tr("ファイル(&F)"), {ID_SHELF, 0, ID_SAVE_RESULTS, 0, ID_PRINT_SETUP, ID_PRINT, ID_FILE_PRINT, ID_APP_EXIT});
    addMenu(tr("編集(&E)"), {ID_EDIT_COPY, ID_SELECT_ALL});
    QMenu* view = addMenu(tr("表示(&V)"), {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, ID_SHOW_ALL, 0});
    QMenu* textSize = view->addMenu(tr("文字サイズ(&Z)"));
    for (int id : {ID_TEXT_LARGER, ID_TEXT_SMALLER, ID_TEXT_NORMAL}) textSize->addAction(m_Actions.value(id));
    view->addAction(m_Actions.value(ID_VERTICAL_TEXT));
    view->addAction(m_Actions.value(ID_STATS_VIEW));
    addMenu(tr("一覧(&L)"), {ID_PAGE_PREV, ID_PAGE_NEXT, 0, ID_VOLUME_PREV, ID_VOLUME_NEXT, 0, ID_GOTO_PAGE,
                            ID_WORKS_LIST, ID_READ_FROM_HERE, 0, ID_HIT_PREV, ID_HIT_NEXT, 0, ID_RESULT_PREV,
                            ID_RESULT_NEXT});
    addMenu(tr("検索(&S)"), {ID_FIND_PARALLELS, ID_PAGE_PARALLELS});
    addMenu(tr("ヘルプ(&H)"), {ID_APP_ABOUT, ID_OPEN_HELP});
    // Reading commands in the edit menu, after its own items.
    AddToMenu(ID_SELECT_ALL, {0, ID_COPY_CITATION, 0, ID_FIND_IN_PAGE, ID_CHAR_INFO});
}

void CMainFrame::CreateToolBar() {
    m_pToolBar = new CSCrollToolBar(this);
    if (!m_pToolBar->Create(m_Actions)) {
        qDebug("Failed to create toolbar\n");
        // Without its toolbar the window cannot work; the caller sees no
        // toolbar buttons but every command stays reachable by menu.
    }
    m_pToolBar->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
    addToolBar(Qt::TopToolBarArea, m_pToolBar);
    m_pToolBar->SetHeaderWord(m_pLeftForm->Index().GetHeaderWord());
    connect(m_pToolBar, &CSCrollToolBar::pageSliderReleased, this, &CMainFrame::OnPageSliderReleased);
    connect(m_pToolBar, &QToolBar::visibilityChanged, this, &CMainFrame::UpdateCmdUI);
}

void CMainFrame::CreateClientArea(const QString& dataDir) {
    m_pLeftForm = new CLeftForm(dataDir, this);
    m_pBookView = new CBookView;
    m_pSplitter = new ST_SplitterWnd(this);
    m_pSplitter->Create(m_pLeftForm, m_pBookView, true);
    setCentralWidget(m_pSplitter);
}

// Null while the panel is active; both chain loops skip a null target, so the command falls to the
// window.
CCmdTarget* CMainFrame::ActiveView() const {
    // The panel (the active view at start) handles no command of its own.
    QWidget* pane = m_pSplitter ? m_pSplitter->GetActivePane() : nullptr;
    return pane == m_pBookView ? m_pBookView : nullptr;
}

void CMainFrame::ShowPageFile(const QString& path, const QString& anchor) {
    if (m_pBookView) m_pBookView->Navigate(path, anchor);
}

void CMainFrame::OnReadingStateChanged(CReadingState::Changes what) {
    const CReadingState& state = m_pLeftForm->ReadingState();
    // The page of a result page on show, kept for the status bar, the
    // citation and "この頁から読む".
    if (what & CReadingState::kPageOnShow) {
        // The sign is tested before the cast: a negative document number turned unsigned would
        // become huge, -1 giving 4294967295. Such a state yields an invalid location instead.
        m_ResultAt = state.IsResultOnShow() && state.ResultDoc() >= 0
                         ? LocationOfDoc(m_pLeftForm->Contents(), &m_pLeftForm->Index().FileList(),
                                         static_cast<std::uint32_t>(state.ResultDoc()))
                         : PageLocation();
        // A result page opened is the page the reader is at: the page and
        // volume commands, the slider and the page text go on from it. The
        // search range (the tree's selection) stays.
        if (m_ResultAt.IsValid()) {
            m_nResultSearch = m_pLeftForm->LastSearch().serial;
            m_pLeftForm->ReadingState().MoveTo(m_ResultAt.record, m_ResultAt.page);
        }
    }
    if (what & CReadingState::kVolume) m_pLeftForm->MarkReadingVolume(state.CurNode());
    // The page indicator: the slider over the volume's pages, standing at
    // the page, and the page text.
    const std::int32_t r = state.CurNode();
    // The toolbar and a real record are both needed: record 0, or one at or past the count, has no
    // volume to show.
    if (m_pToolBar && r > 0 && r < m_pLeftForm->NodeCount() &&
        (what & (CReadingState::kVolume | CReadingState::kPage))) {
        // The range is set before the page, so the page lands within the new volume's limits.
        // SetRange() is given the first page and the number of pages, such as 120 and 35, not the
        // last page.
        if (what & CReadingState::kVolume) {
            const NodeItem& volume = m_pLeftForm->Item(r);
            m_pToolBar->SetHeaderWord(m_pLeftForm->Index().GetHeaderWord());
            m_pToolBar->SetRange(volume.curFileName, volume.docNo);
        }
        m_pToolBar->SetPage(state.CurPage());
    }
    UpdateCmdUI();
}

void CMainFrame::ShowMessage(const QString& text) { ShowAppMessage(text); }

// The first target whose OnUpdateCmdUI() returns true decides, even when it decides for disabled;
// later targets are not asked. The const_cast is needed because that method is not const.
CCmdUI CMainFrame::QueryCommand(int id) const {
    CCmdUI ui;
    ui.m_nID = id;
    CCmdTarget* chain[] = {ActiveView(), const_cast<CMainFrame*>(this), m_pApp};
    for (CCmdTarget* t : chain) {
        if (t && t->OnUpdateCmdUI(ui)) return ui;
    }
    ui.m_bEnabled = false;  // nobody handles it
    return ui;
}

// The rule is checked anew, since an action may still carry the state of an earlier pass. False
// means that the rule failed or no target took the id.
bool CMainFrame::RouteCommand(int id) {
    if (!QueryCommand(id).m_bEnabled) return false;
    CCmdTarget* chain[] = {ActiveView(), this, m_pApp};
    bool ran = false;
    for (CCmdTarget* t : chain) {
        if (t && t->OnCmdMsg(id)) {
            ran = true;
            break;
        }
    }
    UpdateCmdUI();
    return ran;
}

// Applies the rules to the actions and then refreshes the status bar. m_bUpdating stops a signal
// sent on the way from starting a second pass inside the first.
void CMainFrame::UpdateCmdUI() {
    if (m_bUpdating) return;
    m_bUpdating = true;
    for (auto it = m_Actions.cbegin(); it != m_Actions.cend(); ++it) {
        const CCmdUI ui = QueryCommand(it.key());
        QAction* a = it.value();
        a->setEnabled(ui.m_bEnabled);
        // Qt flips a checkable action on a click, before the command runs; this sets the mark back
        // to what the rule says. setChecked() does not emit triggered, so no command runs from
        // here.
        if (a->isCheckable()) a->setChecked(ui.m_bCheckable && ui.m_bChecked);
    }
    UpdateStatusBar();
    m_bUpdating = false;
}

// Returning true means this window owns the id, whether enabled or not; false passes it on. Panel,
// viewer and toolbar are tested for null, so the rules can be asked before those parts exist.
bool CMainFrame::OnUpdateCmdUI(CCmdUI& ui) {
    CLeftForm* f = m_pLeftForm;
    const CReadingState* state = f ? &f->ReadingState() : nullptr;
    const bool onShow = state && state->HasPage();
    switch (ui.m_nID) {
    case ID_PAGE_PREV:
        ui.Enable(state && state->CanStepPage(-1));
        return true;
    case ID_PAGE_NEXT:
        ui.Enable(state && state->CanStepPage(1));
        return true;
    case ID_VOLUME_NEXT:
        ui.Enable(onShow && FindVolume(state->CurNode(), 1) != 0);
        return true;
    case ID_VOLUME_PREV:
        ui.Enable(onShow && FindVolume(state->CurNode(), -1) != 0);
        return true;
    case ID_HIT_PREV:
        ui.Enable(state && state->CanStepHit(-1));
        return true;
    case ID_HIT_NEXT:
        ui.Enable(state && state->CanStepHit(1));
        return true;
    case ID_EDIT_COPY:
    case ID_SELECT_ALL:
    case ID_PRINT:
    case ID_PRINT_SETUP:
    case ID_FILE_PRINT:
        ui.Enable(m_pBookView && !m_pBookView->IsBlank());
        return true;
    case ID_SAVE_RESULTS:
        ui.Enable(f && f->HasResults());
        return true;
    case ID_FIND_PARALLELS:
        ui.Enable(CanFindParallels());
        return true;
    case ID_PAGE_PARALLELS:
        ui.Enable(CanFindPageParallels());
        return true;
    case ID_SHOW_ALL:
    case ID_OPEN_HELP:
    case ID_NEXT_PANE:
    case ID_PREV_PANE:
        ui.Enable(true);
        return true;
    case ID_VIEW_TOOLBAR:
        ui.Enable(m_pToolBar != nullptr);
        ui.SetCheck(m_pToolBar && m_pToolBar->isVisible());
        return true;
    default:
        return OnUpdateStatsCmdUI(ui) || OnUpdateReadingCmdUI(ui);
    }
}

// True means handled, not succeeded. The viewer and toolbar are used without null tests, which
// relies on RouteCommand() having checked the rule first.
bool CMainFrame::OnCmdMsg(int id) {
    switch (id) {
    case ID_PAGE_PREV: OnPagePrev(); return true;
    case ID_PAGE_NEXT: OnPageNext(); return true;
    case ID_VOLUME_NEXT: OnVolumeNext(); return true;
    case ID_VOLUME_PREV: OnVolumePrev(); return true;
    case ID_HIT_PREV: OnHitPrev(); return true;
    case ID_HIT_NEXT: OnHitNext(); return true;
    case ID_SHOW_ALL: OnShowAll(); return true;
    case ID_OPEN_HELP: OnOpenHelp(); return true;
    case ID_SAVE_RESULTS: OnSaveResults(); return true;
    case ID_FIND_PARALLELS: OnFindParallels(); return true;
    case ID_PAGE_PARALLELS: OnPageParallels(); return true;
    case ID_EDIT_COPY: m_pBookView->Copy(); return true;
    case ID_SELECT_ALL: m_pBookView->SelectAll(); return true;
    // Reached only while the panel is the active view: the viewer handles
    // these itself when it is active.
    case ID_PRINT: m_pBookView->PrintDirect(); return true;
    case ID_PRINT_SETUP: m_pBookView->PrintPreview(); return true;
    case ID_FILE_PRINT: m_pBookView->PrintWithDialog(); return true;
    case ID_NEXT_PANE: m_pSplitter->ActivateNext(false); return true;
    case ID_PREV_PANE: m_pSplitter->ActivateNext(true); return true;
    case ID_VIEW_TOOLBAR: m_pToolBar->setVisible(!m_pToolBar->isVisible()); return true;
    default: return OnStatsCmdMsg(id) || OnReadingCmdMsg(id);
    }
}

// Walks record by record and stops at level 3, skipping the parts and books between. From record 5
// with step 1, record 6 at level 2 is passed over and record 7 at level 3 returned. Record 0 is
// never a candidate, which keeps 0 free to mean none.
std::int32_t CMainFrame::FindVolume(std::int32_t from, int step) const {
    const std::int32_t count = m_pLeftForm->NodeCount();
    for (std::int32_t r = from + step; r >= 1 && r < count; r += step) {
        if (m_pLeftForm->Item(r).level == 3) return r;
    }
    return 0;
}

void CMainFrame::StepPage(int step) {
    CReadingState& state = m_pLeftForm->ReadingState();
    // The state moves first, so CurPage() is already the new page when the panel is asked for it;
    // if the step is refused, nothing is shown.
    if (state.StepPage(step)) m_pLeftForm->ShowPage(state.CurNode(), 0, state.CurPage());
}

void CMainFrame::OnPageNext() { StepPage(1); }

void CMainFrame::OnPagePrev() { StepPage(-1); }

void CMainFrame::StepVolume(int step) {
    CLeftForm* f = m_pLeftForm;
    const std::int32_t r = FindVolume(f->ReadingState().CurNode(), step);
    if (r == 0) {
        ShowAppMessage(tr(step > 0 ? kMsgLastVolume : kMsgFirstVolume));
        return;
    }
    // Selecting the volume's own tree item runs the panel's selection
    // handling, which sets the search range, shows the first page and sets
    // the page indicator. The item is the record's own, so the tree never
    // drifts from the page on show (also when the selection was a part or
    // a book, or the next volume lies in another part).
    if (QTreeWidgetItem* item = f->ItemOfRecord(r); item && item->childCount() == 0 && !item->isSelected()) {
        f->Tree()->setCurrentItem(item);
        f->Tree()->scrollToItem(item);
        return;
    }
    // Reached when the record has no item, the item has children, or it is already selected;
    // selecting it again would raise no selection change, so page and state are set directly.
    // curFileName is the volume's first page.
    f->ShowPage(r, 1, 1);
    f->ReadingState().MoveTo(r, f->Item(r).curFileName);
}

void CMainFrame::OnVolumeNext() { StepVolume(1); }

void CMainFrame::OnVolumePrev() { StepVolume(-1); }

void CMainFrame::StepHit(int step) {
    // The anchors of the result page are "#%04d" of the hit index.
    CReadingState& state = m_pLeftForm->ReadingState();
    // Navigation follows the step, so CurHit() is the new hit: 7 gives the anchor 0007.
    if (state.StepHit(step))
        m_pBookView->Navigate(state.PagePath(), QString::asprintf("%04d", static_cast<int>(state.CurHit())));
}

void CMainFrame::OnHitNext() { StepHit(1); }

void CMainFrame::OnHitPrev() { StepHit(-1); }

void CMainFrame::OnSaveResults() {
    QString selected;
    const QString path = QFileDialog::getSaveFileName(
        this, tr("検索結果を保存"), QDir::home().filePath(QStringLiteral("koten-results.tsv")),
        tr("タブ区切り (*.tsv);;CSV (*.csv)"), &selected);
    if (path.isEmpty()) return;
    // The name decides before the filter: a.tsv stays tab separated even under the CSV filter,
    // while a name with neither ending follows the filter. The filter text is compared after
    // translation, so a translation must keep CSV at its start.
    const bool csv = path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive) ||
                     (!path.endsWith(QLatin1String(".tsv"), Qt::CaseInsensitive) && selected.startsWith(QLatin1String("CSV")));
    m_pLeftForm->SaveResults(path, csv);
}

void CMainFrame::OnShowAll() { m_pSplitter->TogglePane(0); }

// position is a page number, since the slider's range and position are set in page numbers. A
// release while no page is on show is ignored, there being no volume to take the page from.
void CMainFrame::OnPageSliderReleased(int position) {
    CReadingState& state = m_pLeftForm->ReadingState();
    if (!state.HasPage()) return;
    m_pLeftForm->ShowPage(state.CurNode(), 0, position);
    state.SetPage(position);
    UpdateCmdUI();
}

// Tries the installed copies in order and falls back on the built-in guide copied to the private
// directory; an empty string means that none could be had.
QString CMainFrame::HelpGuideFile() const {
    const QString appDir = QCoreApplication::applicationDirPath();
    const QString installed[] = {appDir + QStringLiteral("/help/index.html"),
                                 appDir + QStringLiteral("/../share/koten/help/index.html")};
    for (const QString& p : installed) {
        if (QFileInfo(p).isFile()) return QFileInfo(p).absoluteFilePath();
    }
    const QString dir = m_pLeftForm->PrivateDir();
    const QString builtIn = QString::fromLatin1(kHelpGuidePath);
    if (dir.isEmpty() || !QFile::exists(builtIn)) return QString();
    const QString target = dir + QStringLiteral("/help.html");
    // QFile::copy() refuses to overwrite, so an earlier copy must go first; copying anew also
    // keeps the file in step with the built-in guide.
    QFile::remove(target);
    if (!QFile::copy(builtIn, target)) return QString();
    // The copy takes over the source's permissions, read-only for a built-in resource; the owner
    // needs write access to replace it later.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    return target;
}

void CMainFrame::OnOpenHelp() {
    // The guide in the program's own window; the desktop's browser is only
    // a button there.
    const QString file = HelpGuideFile();
    if (file.isEmpty()) {
        ShowAppMessage(tr("ヘルプ（使い方の手引き）が見つかりません。"));
        return;
    }
    // Made at first use and kept: closing merely hides it, and the QPointer turns null should it
    // be deleted, so a new one is made.
    if (!m_pHelpWnd) m_pHelpWnd = new CHelpWnd(this);
    m_pHelpWnd->ShowGuide(file);
}

}  // namespace koten
