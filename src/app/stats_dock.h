// CStatsDock: the statistics of the panel's last accepted search, beside
// the window's viewer, in four tabs: 用例 (the concordance), 共起語 (the
// collocates), 分布 (the distribution charts) and N グラム (the n-grams of
// the chosen range).
//
// It costs nothing until shown: its engine (CStatsEngine, with an index of
// its own) is made at the first computation. While it is hidden it only
// notes the search; the tab on show computes what it lacks when it is shown,
// on a worker thread, one computation at a time, with a busy bar; the window
// stays usable meanwhile. Results of a search that was replaced while they
// were computed are shown only until the next computation replaces them.
#pragma once

#include <QDockWidget>
#include <QFutureWatcher>

#include <functional>
#include <memory>

#include "app/stats_engine.h"
#include "panel/search_snapshot.h"

class QLabel;
class QProgressBar;
class QTabWidget;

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
    QTabWidget* Tabs() const { return m_pTabs; }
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
    // Work for the worker thread; it gives back what shows its results.
    using Job = std::function<std::function<void()>(CStatsEngine&)>;

    // Computes what the tab on show lacks, when shown and idle.
    void Refresh();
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
    QFutureWatcher<std::function<void()>> m_Watcher;

    QTabWidget* m_pTabs = nullptr;
    QLabel* m_pStatus = nullptr;
    QProgressBar* m_pBusy = nullptr;
    CConcordanceView* m_pConcordance = nullptr;
    CCollocatesView* m_pCollocates = nullptr;
    CDistributionView* m_pDistribution = nullptr;
    CNgramsView* m_pNgrams = nullptr;
};

}  // namespace koten
