// CStatsDock: the statistics of the panel's last accepted search, beside
// the window's viewer, in four tabs: 用例 (the concordance), 共起語 (the
// collocates), 分布 (the distribution charts) and N グラム (the n-grams of
// the chosen range).
//
// It costs nothing until shown: its engine (CStatsEngine, with an index of
// its own) is made at the first computation. While it is hidden it only
// notes the search; the tab on show computes what it lacks when it is shown,
// on a worker thread, one computation at a time, with a bar (how far, when
// the engine knows a total) and a 中止 button; the window stays usable
// meanwhile. Results of a search that was replaced while they were computed
// are shown only until the next computation replaces them. A stopped
// computation shows nothing (the tab keeps what it showed) and is not
// started again until the tab, the search, the range or a parameter changes.
#pragma once

#include <QDockWidget>
#include <QFutureWatcher>
#include <QThreadPool>
#include <QTimer>

#include <functional>
#include <memory>

#include "app/stats_engine.h"
#include "panel/search_snapshot.h"

class QLabel;
class QProgressBar;
class QTabWidget;
class QToolButton;

namespace koten {

class CCollocatesView;
class CConcordanceView;
class CDistributionView;
class CNgramsView;

class CStatsDock final : public QDockWidget {
    Q_OBJECT
public:
    enum Tab { kConcordanceTab, kCollocatesTab, kDistributionTab, kNgramsTab };

    explicit CStatsDock(const QString& dataDir, QWidget* parent = nullptr);
    ~CStatsDock() override;

    // The search the statistics follow.
    void FollowSearch(const SearchSnapshot& search);
    // The range (and its name) and target the n-gram list counts.
    void FollowRange(std::int32_t range, SearchTarget target, const QString& name);

    bool IsBusy() const { return m_bBusy; }
    // Asks the running computation to stop (the 中止 button).
    void Stop();
    QTabWidget* Tabs() const { return m_pTabs; }
    QLabel* Status() const { return m_pStatus; }
    QProgressBar* Bar() const { return m_pBusy; }
    QToolButton* StopButton() const { return m_pStop; }
    // The one worker thread the computations run on.
    QThreadPool* Worker() { return &m_Worker; }
    CConcordanceView* Concordance() const { return m_pConcordance; }
    CCollocatesView* Collocates() const { return m_pCollocates; }
    CDistributionView* Distribution() const { return m_pDistribution; }
    CNgramsView* Ngrams() const { return m_pNgrams; }

signals:
    void HitChosen(std::int32_t doc, std::int32_t anchor);
    void PageChosen(std::int32_t doc);
    void RangeChosen(std::int32_t record);
    // A computation's results went on show.
    void Computed();

protected:
    void showEvent(QShowEvent* e) override;

private:
    // What a job gives back: what shows its results, or that it stopped.
    struct JobResult {
        std::function<void()> show;
        bool stopped = false;
    };
    // Work for the worker thread.
    using Job = std::function<JobResult(CStatsEngine&)>;

    // Computes what the tab on show lacks, when shown and idle.
    void Refresh();
    // The reader asked for something else: a stopped computation may run again.
    void Asked();
    void ShowProgress();
    QString WantedKey(int tab) const;
    Job JobFor(int tab);
    void Start(int tab, const QString& key, Job job);
    void Finished();

    QString m_strDataDir;
    std::shared_ptr<CStatsEngine> m_pEngine;  // made at the first computation
    SearchSnapshot m_Search;
    StatsQuery m_Query;
    std::int32_t m_nRange = 0;
    SearchTarget m_eRangeTarget = SearchTarget::kWhole;
    QString m_strRangeName;
    QString m_arrShown[4];  // the key of what each tab shows
    bool m_bBusy = false;
    int m_nRunningTab = -1;
    QString m_strRunningKey;
    int m_nStoppedTab = -1;  // the tab and key of the computation last stopped
    QString m_strStoppedKey;
    // Its own, not the application's: the painter draws with that one.
    QThreadPool m_Worker;
    QFutureWatcher<JobResult> m_Watcher;
    QTimer m_ProgressTimer;

    QTabWidget* m_pTabs = nullptr;
    QLabel* m_pStatus = nullptr;
    QProgressBar* m_pBusy = nullptr;
    QToolButton* m_pStop = nullptr;
    CConcordanceView* m_pConcordance = nullptr;
    CCollocatesView* m_pCollocates = nullptr;
    CDistributionView* m_pDistribution = nullptr;
    CNgramsView* m_pNgrams = nullptr;
};

}  // namespace koten
