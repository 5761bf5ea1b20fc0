// CMainFrame: the main window. Menus, accelerators and the page toolbar
// are actions bound to command ids; the client area is a two-pane splitter
// with the panel (CLeftForm) on the left and the viewer (CBookView) on the
// right.
//
// Commands go to the active pane's view, then to this window, then to the
// application object (CCmdTarget chain). UpdateCmdUI is the one pass that
// applies every enable rule to the actions (and so to menu items and
// toolbar buttons alike); it runs whenever the panel, the viewer, the
// active pane or the toolbar change and before a menu opens. A command runs
// only while its rule holds.
//
// The page, volume and hit commands keep no state: they step the panel's
// reading state (CReadingState) and ask the panel to show pages. The window
// observes that state: each change re-applies the enable rules, the status
// bar and the toolbar's page indicator (the volume's pages on the slider,
// the page on the slider and in the page text).
//
// Reading (mainfrm_reading.cpp): keys for pages and volumes, go to page or
// citation, the status bar (place and page of the page on show, the hit
// "k / n" of a result page), reading on from a result page, copy with
// citation, the find bar, text size, vertical writing, the help window and
// the settings remembered between sessions, the start page, and stepping
// through the results row by row (次の結果の頁へ Ctrl+F3, 前の結果の頁へ
// Ctrl+Shift+F3). Opening a result page makes it the reading position;
// neither it nor go-to nor この頁から読む changes the search range.
#pragma once

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QSettings>

#include <initializer_list>
#include <memory>

#include "app/cmdtarget.h"
#include "app/page_location.h"
#include "core/contents/reuse_counts.h"
#include "panel/panel_host.h"
#include "panel/reading_state.h"

class QAction;
class QLabel;
class QMenu;

namespace koten {

class CBookView;
class CCharCardDlg;
class CParallelCompareDlg;
class CGoToPageDlg;
class CWorks;
class CWorksDlg;
class CHelpWnd;
class CLeftForm;
class CSCrollToolBar;
class CStatsDock;
class ST_SplitterWnd;

class CMainFrame : public QMainWindow, public CCmdTarget, public CPanelHost {
    Q_OBJECT
public:
    // dataDir: the data set; app: the last target of the command chain
    // (may be null).
    explicit CMainFrame(const QString& dataDir, CCmdTarget* app = nullptr, QWidget* parent = nullptr);
    ~CMainFrame() override;

    CBookView* GetBookView() const { return m_pBookView; }
    CLeftForm* GetLeftForm() const { return m_pLeftForm; }
    ST_SplitterWnd* GetSplitter() const { return m_pSplitter; }
    CSCrollToolBar* GetToolBar() const { return m_pToolBar; }
    QAction* Action(int id) const { return m_Actions.value(id, nullptr); }
    const QHash<int, QAction*>& Actions() const { return m_Actions; }

    // Runs a command through the chain if its rule holds; returns whether
    // it ran.
    bool RouteCommand(int id);
    // Enable state of a command as the chain decides it now.
    CCmdUI QueryCommand(int id) const;
    void UpdateCmdUI();

    // Command handlers (each assumes its rule holds, except where noted).
    void OnPagePrev();
    void OnPageNext();
    void OnVolumeNext();  // shows "もう最後の巻まで至りました。" when there is none
    void OnVolumePrev();  // shows "これ以上戻れません。もう巻一に至っています。"
    void OnHitNext();
    void OnHitPrev();
    void OnShowAll();
    void OnOpenHelp();
    // Asks for a file and writes the last search's rows there (TSV, or CSV
    // when the name ends in .csv).
    void OnSaveResults();
    // Page slider: the reader let go of the slider at position.
    void OnPageSliderReleased(int position);
    // Reading commands.
    void OnGoToPage();  // opens the go-to-page dialog (GoToPageDialog)
    void OnReadFromHere();
    // Copies the selection with its citation: with the poem's author and
    // title when the selection lies within one (the book's works list).
    void OnCopyWithCitation();
    void OnFindInPage();
    // "作品一覧": the works of the volume on show (WorksDialog); opening one
    // goes to its page.
    void OnWorksList();
    CWorksDlg* WorksDialog() const;
    // "文字情報": the card of a character (CharCardDialog), counted also in
    // the search range; its search buttons search from the panel.
    void ShowCharCard(std::uint32_t cp);
    // The card window, made once (hidden); the window prepares it when idle
    // after start-up.
    void CreateCharCard();
    CCharCardDlg* CharCardDialog() const;
    // "類似箇所を探す" (mainfrm_parallels.cpp): the parallels of the selection
    // on the page on show or, without one, of the volume chosen in the tree
    // (its pages whole), listed in the panel's tab "類似". Enabled while
    // either is there; the selection comes first.
    bool CanFindParallels() const;
    void OnFindParallels();
    // The parallels of the whole page on show, in the tab 類似 (also a
    // click on the status bar's 類似箇所 count).
    bool CanFindPageParallels() const;
    void OnPageParallels();
    // "対照表示" of a row of that tab (ParallelCompareDialog), with the
    // citation line of each side.
    void OnCompareParallel(int row);
    CParallelCompareDlg* ParallelCompareDialog() const;
    // The book's works list, read on first use (null: the book has none or
    // it cannot be read, which the status bar says once).
    const CWorks* Works();
    // Whether the book has a works list file (checked once per book).
    bool HasWorksFile();
    // Shows a page and makes it the reading position; false when it cannot
    // be shown. The search range stays.
    bool GoToPage(const PageLocation& at);
    // The start page, on show until a page is opened: the book's title, its
    // parts with their sizes, the page last read (LastRead) to go on from,
    // and how to search. The viewer counts it as blank.
    void ShowStartPage();
    // The start page's "continue reading": opens LastRead.
    void OnContinueReading();
    // The page last read, from the settings; invalid when none is known.
    PageLocation LastRead() const { return m_LastRead; }
    CGoToPageDlg* GoToPageDialog() const;
    CHelpWnd* HelpWindow() const;
    // The statistics window beside the viewer (made at its first showing;
    // null before), following the panel's last search. mainfrm_stats.cpp.
    void OnStatsView();
    CStatsDock* StatsDock() const;

    // The page on show: the result page's own page while a result page is
    // shown, else the reading position; invalid on a blank viewer.
    PageLocation PageOnShow() const;
    // Status bar texts: place (part › book › volume), page ("第 P 頁／全 N
    // 頁"), hit ("検索結果 k / n", empty unless a result page is on show;
    // "前の検索の結果 k / n" once another search has given other rows).
    QString StatusPlaceText() const;
    QString StatusPageText() const;
    QString StatusHitText() const;

    // Settings: reads them (window, panel, search options, text size,
    // writing direction, bars, the page last read) and keeps them to write
    // when the window closes. Returns whether the window's size and place
    // were restored (false: the window should fill the screen).
    bool UseSettings(std::unique_ptr<QSettings> settings);
    void SaveSettings();

    // The help guide's file: an installed copy beside the program, or the
    // built-in one copied into the panel's private directory.
    QString HelpGuideFile() const;
    // Opens "end.exe" of programDir with the desktop's handler if it is
    // there; the destructor runs it for the executable's directory.
    static void StartCompanionProgram(const QString& programDir);
    // The window gives way to another (a book made from the empty window):
    // its going starts no companion program, the program goes on.
    void GiveWay() { m_bStartsCompanion = false; }
    // Without a book: page lies over the viewer, following its place and
    // size; the panes stay as they are (their sizes are what the settings
    // keep).
    void ShowNoBookPage(QWidget* page);
    QWidget* NoBookPage() const { return m_pNoBookPage; }

    bool OnCmdMsg(int id) override;
    bool OnUpdateCmdUI(CCmdUI& ui) override;

    // What the panel asks of its window.
    void ShowPageFile(const QString& path, const QString& anchor) override;
    void ShowMessage(const QString& text) override;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void CreateActions();
    void CreateReadingActions();
    void CreateReadingParts();  // status bar, viewer signals
    void CreateParallelActions();
    void CreateParallelParts();
    // The volume record chosen in the tree (the search range), or 0.
    std::int32_t ChosenVolume() const;
    void ShowParallelsTab();
    // The citation line of a span of a document's text.
    QString SpanCitation(std::uint32_t doc, std::int32_t start, std::int32_t end);
    void AddToMenu(int memberId, std::initializer_list<int> ids);
    bool OnReadingCmdMsg(int id);
    bool OnUpdateReadingCmdUI(CCmdUI& ui);
    void CreateStatsActions();
    bool OnStatsCmdMsg(int id);
    bool OnUpdateStatsCmdUI(CCmdUI& ui);
    void FollowPanelForStats();
    void UpdateStatusBar();
    // Observer of the panel's reading state.
    void OnReadingStateChanged(CReadingState::Changes what);
    void CreateMenus();
    void CreateToolBar();
    void CreateClientArea(const QString& dataDir);
    QAction* AddAction(int id, const QString& text);
    CCmdTarget* ActiveView() const;
    void StepPage(int step);
    void StepHit(int step);
    // Record index of the next (step 1) or previous (step -1) volume after
    // record from, or 0 when there is none.
    std::int32_t FindVolume(std::int32_t from, int step) const;
    void StepVolume(int step);

    ST_SplitterWnd* m_pSplitter = nullptr;
    CSCrollToolBar* m_pToolBar = nullptr;
    CBookView* m_pBookView = nullptr;
    CLeftForm* m_pLeftForm = nullptr;
    CCmdTarget* m_pApp = nullptr;
    QHash<int, QAction*> m_Actions;
    bool m_bUpdating = false;
    // Reading.
    PageLocation m_ResultAt;  // page of the result page on show
    std::uint64_t m_nResultSearch = 0;  // serial of the search whose result page is on show
    PageLocation m_LastRead;            // from the settings
    QLabel* m_pStatusPlace = nullptr;
    QLabel* m_pStatusPage = nullptr;
    QLabel* m_pStatusHit = nullptr;
    // "類似箇所 N": the parallels of the page on show, from the reuse
    // map's counts beside the data set (koten-tool reuse --save); hidden
    // without counts for this book or for the page.
    QLabel* m_pStatusReuse = nullptr;
    std::unique_ptr<CReuseCounts> m_pReuseCounts;  // null: none for this book (or not read yet)
    bool m_bReuseCountsRead = false;               // read once, when the first page shows
    QPointer<CGoToPageDlg> m_pGoToDlg;
    QPointer<CWorksDlg> m_pWorksDlg;
    QPointer<CCharCardDlg> m_pCharDlg;
    QPointer<CParallelCompareDlg> m_pCompareDlg;
    QPointer<CHelpWnd> m_pHelpWnd;
    QPointer<CStatsDock> m_pStatsDock;
    std::unique_ptr<CWorks> m_pWorks;
    QString m_strWorksDir;  // the data folder m_pWorks was read from
    QString m_strWorksFileDir;  // the folder HasWorksFile looked in
    bool m_bWorksFile = false;
    std::unique_ptr<QSettings> m_pSettings;
    bool m_bStartsCompanion = true;
    QPointer<QWidget> m_pNoBookPage;
};

}  // namespace koten
