// CParallelsTab: the panel's tab "類似", the parallels of a passage (a span
// of a page, or a whole volume's pages). Its rows are PlaceParallels over
// CParallelFinder::FindForSpans, the same core calls as `koten-tool
// parallels`, with the same options (minimum shared characters, variants
// folded or not), which the tab's own controls set; a change of either
// searches the passage again.
//
// The search runs on a thread of its own with an index of its own (the
// whole text, whatever the search tab's target), so the window never waits:
// a progress bar follows the pages read and 中止 stops it. A new passage
// stops the search still running. While a search runs, nothing else
// touches that index.
//
// A row chosen (click, keys, Enter) shows its page with the parallel marked
// (core/search/page_span.h, a mark of its own, the page's bytes otherwise as
// stored) and scrolled to, in the panel's private folder (parallel.html);
// the page becomes the reading position as a page opened from the tree
// does. 対照表示 asks the window for the side-by-side view of the row.
#pragma once

#include <QString>
#include <QWidget>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "core/contents/parallel_rows.h"
#include "core/search/index.h"
#include "core/search/parallels.h"

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTextBrowser;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace koten {

class CLeftForm;
class CPanelHost;

class CParallelsTab : public QWidget {
    Q_OBJECT
public:
    // The list's columns.
    enum Column { kBookColumn, kVolumeColumn, kPageColumn, kSharedColumn, kSimilarityColumn, kContextColumn };
    // Characters of context on each side of a parallel in the list.
    static constexpr int kContextWidth = 8;

    CParallelsTab(CLeftForm& form, CPanelHost* host, QWidget* parent = nullptr);
    ~CParallelsTab() override;

    // Searches the parallels of spans (one span of a page, or whole pages)
    // with the tab's options; label names the passage above the list.
    void FindParallels(const std::vector<PassageSpan>& spans, const QString& label);
    // Stops the search under way (its rows never show).
    void Cancel();
    bool IsBusy() const { return m_Worker.joinable(); }
    bool HasPassage() const { return !m_Spans.empty(); }
    const std::vector<PassageSpan>& Passage() const { return m_Spans; }

    // The options the next search uses.
    ParallelOptions Options() const;
    // The rows of the last search that finished, in the list's order.
    const std::vector<ParallelRow>& Rows() const { return m_Rows; }
    // The row chosen in the list, or -1.
    int CurrentRow() const;
    // Shows row's page with its parallel marked and scrolled to; false when
    // the page cannot be shown.
    bool OpenRow(int row);
    // The text of a page without markup, as parallels count it (empty when
    // unreadable).
    std::u32string PageText(std::uint32_t doc);

    QTreeWidget* List() const { return m_pList; }
    QSpinBox* MinimumBox() const { return m_pMin; }
    QCheckBox* VariantsBox() const { return m_pVariants; }
    QPushButton* CompareButton() const { return m_pCompare; }
    QLabel* StatusLabel() const { return m_pStatus; }
    QTextBrowser* Detail() const { return m_pDetail; }

signals:
    // 対照表示 for a row.
    void CompareRequested(int row);
    // A search finished (or was refused); the rows are in place.
    void Finished();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    struct Job;
    void Start();
    void Poll();
    void Finish();
    void ShowDetail();
    void StopWorker();
    // The volume record holding a document, or 0.
    std::int32_t VolumeOfDoc(std::uint32_t doc) const;

    CLeftForm& m_Form;
    CPanelHost* m_pHost = nullptr;
    CIndex m_Index;  // used only by the search thread while it runs
    std::unique_ptr<CParallelFinder> m_pFinder;
    bool m_bIndexTried = false;
    std::vector<PassageSpan> m_Spans;
    std::vector<ParallelRow> m_Rows;
    std::vector<QString> m_Contexts;
    std::shared_ptr<Job> m_pJob;
    std::thread m_Worker;
    QString m_strPageFile;

    QLabel* m_pPassage = nullptr;
    QSpinBox* m_pMin = nullptr;
    QCheckBox* m_pVariants = nullptr;
    QLabel* m_pStatus = nullptr;
    QProgressBar* m_pProgress = nullptr;
    QPushButton* m_pCancel = nullptr;
    QTreeWidget* m_pList = nullptr;
    QTextBrowser* m_pDetail = nullptr;
    QPushButton* m_pCompare = nullptr;
    QTimer* m_pPoll = nullptr;
    QTimer* m_pRerun = nullptr;
};

}  // namespace koten
