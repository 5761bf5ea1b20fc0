// CLeftForm: the left pane. It owns the index of the whole text (CIndex,
// opened from the data directory at construction), the contents records
// and model (CContents, read at the first update), and the reading
// position. Its first tab "目録" holds the contents tree; the second,
// "検索", holds the search controls.
//
// The main window's page and volume commands read and change the reading
// position members directly (m_nCurNode, m_nCurPage) and ask ShowPage to
// show a page; the panel keeps no copy of them elsewhere.
//
// Page files go to a private directory made for this run (mode 0700,
// unique name, in the user's temporary directory) and removed with the
// panel: windows.html for contents pages, windows1.html / windows2.html for
// result pages.
#pragma once

#include <QString>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdint>
#include <vector>

#include "app/cmdtarget.h"
#include "core/contents/contents.h"
#include "core/search/index.h"

class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace koten {

class CBookView;
class CSCrollToolBar;

class CLeftForm : public QWidget, public CCmdTarget {
    Q_OBJECT
public:
    // dataDir: the directory of the data set (no trailing slash needed).
    explicit CLeftForm(const QString& dataDir, QWidget* parent = nullptr);
    ~CLeftForm() override;

    void SetView(CBookView* view) { m_pView = view; }
    void SetToolBar(CSCrollToolBar* bar) { m_pToolBar = bar; }

    // First update: reads the contents records and builds the tree. Runs
    // once; later calls do nothing.
    void OnInitialUpdate();

    // Writes page p of the volume of record r (its first page when
    // firstPage is 1) to windows.html and shows it. Changes neither
    // m_nCurNode nor m_nCurPage. Returns false, leaving the viewer as it
    // is, when the record is not a loaded one, the page is not in the
    // corpus store or the file cannot be written.
    bool ShowPage(std::int32_t r, int firstPage, std::int32_t p);

    // Tree selection: sets the search range and its label; a childless item
    // also becomes the reading position and shows its first page.
    void OnRangeChanged();

    // Record accessors for the main window's commands.
    const NodeItem& Item(std::int32_t r) const { return m_Contents.Item(r); }
    std::int32_t NodeCount() const { return m_Contents.NodeCount(); }
    CContents& Contents() { return m_Contents; }
    CIndex& Index() { return m_Index; }
    QTreeWidget* Tree() const { return m_pTree; }
    QTabWidget* Tabs() const { return m_pTab; }
    // Tree item of a record index, or null.
    QTreeWidgetItem* ItemOfRecord(std::int32_t r) const;
    const QString& PrivateDir() const { return m_strTempDir; }
    QString DataDir() const { return m_strDataDir; }
    // Where the diagnostic listing of the contents records was written.
    const QString& ListingPath() const { return m_strListingPath; }

    bool OnCmdMsg(int id) override;
    bool OnUpdateCmdUI(CCmdUI& ui) override;

    // Search range and reading position.
    std::uint16_t m_nRange = 1;
    QString m_strRange;
    std::int32_t m_nCurNode = 0;
    std::int32_t m_nCurPage = 0;
    QString m_strPageFile;
    // Hit state of the result page on show.
    std::int32_t m_nHitCount = 0;
    std::int32_t m_nCurHit = 0;
    QString m_strPagePath;
    QString m_strResultFile1;
    QString m_strResultFile2;

signals:
    // The reading position, the range or the hit state changed.
    void StateChanged();

private:
    void BuildTree();
    void SetPageIndicator(std::int32_t r);

    QString m_strDataDir;
    QTemporaryDir m_TempDir;
    QString m_strTempDir;
    QString m_strListingPath;
    CIndex m_Index;
    CContents m_Contents;
    std::vector<QTreeWidgetItem*> m_arrItems;  // by record index
    bool m_bInitialUpdateDone = false;

    QTabWidget* m_pTab = nullptr;
    QTreeWidget* m_pTree = nullptr;
    QWidget* m_pSearchPage = nullptr;
    CBookView* m_pView = nullptr;
    CSCrollToolBar* m_pToolBar = nullptr;
};

}  // namespace koten
