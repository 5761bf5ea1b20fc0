/*
 * Runs the statistics jobs one at a time on a worker thread and puts their results on show in the
 * window's thread. Refresh compares the key WantedKey gives for the current tab with the key of
 * what that tab shows; when they differ, JobFor packs the inputs and Start launches the job.
 * Finished shows the result, records its key and calls Refresh again for whatever changed
 * meanwhile. While m_bBusy is set the engine belongs to the worker, and this side only calls its
 * RequestStop and Progress.
 */
#include "app/stats_dock.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

#include "app/collocates_view.h"
#include "app/concordance_view.h"
#include "app/distribution_chart.h"
#include "app/ngrams_view.h"
#include "panel/keyword_edit.h"

namespace koten {

namespace {

// Characters of context on each side of a concordance line: koten-tool
// kwic's default, so the two show the same lines.
constexpr int kConcordanceWidth = 10;
// The bar's steps when a total is known (pages may pass an int's range).
constexpr int kBarSteps = 1000;

}  // namespace

CStatsDock::CStatsDock(const QString& dataDir, QWidget* parent)
    : QDockWidget(tr("統計"), parent), m_strDataDir(dataDir) {
    // QMainWindow saves and restores a dock's place by its object name, so a changed name loses
    // the stored layout.
    setObjectName(QStringLiteral("statsDock"));
    setAllowedAreas(Qt::AllDockWidgetAreas);
    auto* body = new QWidget(this);
    m_pStatus = new QLabel(body);
    m_pStatus->setObjectName(QStringLiteral("statsStatus"));
    m_pBusy = new QProgressBar(body);
    m_pBusy->setRange(0, 0);  // busy: no end known
    m_pBusy->setMaximumWidth(120);
    m_pBusy->setMaximumHeight(14);
    m_pBusy->setTextVisible(false);
    m_pBusy->hide();
    m_pStop = new QToolButton(body);
    m_pStop->setObjectName(QStringLiteral("statsStop"));
    m_pStop->setText(tr("中止"));
    m_pStop->setToolTip(tr("計算を中止します"));
    m_pStop->hide();
    connect(m_pStop, &QToolButton::clicked, this, &CStatsDock::Stop);
    auto* top = new QHBoxLayout;
    top->addWidget(m_pStatus, 1);
    top->addWidget(m_pBusy);
    top->addWidget(m_pStop);
    // One thread keeps jobs from overlapping in the engine, whose index, rows and tables are used
    // without a lock.
    m_Worker.setMaxThreadCount(1);
    m_ProgressTimer.setInterval(100);
    connect(&m_ProgressTimer, &QTimer::timeout, this, &CStatsDock::ShowProgress);

    m_pTabs = new QTabWidget(body);
    m_pConcordance = new CConcordanceView(m_pTabs);
    m_pCollocates = new CCollocatesView(m_pTabs);
    m_pDistribution = new CDistributionView(m_pTabs);
    m_pNgrams = new CNgramsView(m_pTabs);
    // The order must match enum Tab: the tab widget's current index is used directly as the tab
    // number in WantedKey, JobFor and m_arrShown.
    m_pTabs->addTab(m_pConcordance, tr("用例"));
    m_pTabs->addTab(m_pCollocates, tr("共起語"));
    m_pTabs->addTab(m_pDistribution, tr("分布"));
    m_pTabs->addTab(m_pNgrams, tr("N グラム"));
    // Goes through Asked, not Refresh, so that coming back to a tab whose computation was stopped
    // starts it again.
    connect(m_pTabs, &QTabWidget::currentChanged, this, &CStatsDock::Asked);
    connect(m_pCollocates, &CCollocatesView::ParametersChanged, this, &CStatsDock::Asked);
    connect(m_pDistribution, &CDistributionView::LevelChanged, this, &CStatsDock::Asked);
    connect(m_pNgrams, &CNgramsView::ParametersChanged, this, &CStatsDock::Asked);
    connect(m_pConcordance, &CConcordanceView::HitChosen, this, &CStatsDock::HitChosen);
    connect(m_pDistribution, &CDistributionView::PageChosen, this, &CStatsDock::PageChosen);
    connect(m_pDistribution, &CDistributionView::RangeChosen, this, &CStatsDock::RangeChosen);
    // The watcher lives in this thread, so Finished runs here and the views are never touched from
    // the worker.
    connect(&m_Watcher, &QFutureWatcher<JobResult>::finished, this, &CStatsDock::Finished);

    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addLayout(top);
    layout->addWidget(m_pTabs, 1);
    setWidget(body);
    m_pStatus->setText(tr("検索すると、その用例・共起語・分布をここに示します。"));
}

CStatsDock::~CStatsDock() {
    // The worker holds the engine, never this window; it is asked to stop
    // (it ends at its next page) and waited for.
    m_Watcher.disconnect(this);
    // No engine exists if nothing was ever computed; the wait below then returns at once. The
    // signals are cut first so that Finished cannot run on a window being destroyed.
    if (m_pEngine) m_pEngine->RequestStop();
    m_Watcher.waitForFinished();
}

// The serial identifies a search: the same valid one arriving again changes nothing and leaves a
// stopped computation stopped. m_Search.valid is tested too, so that a first search whose serial
// equals the initial one is still taken.
void CStatsDock::FollowSearch(const SearchSnapshot& search) {
    if (search.valid && search.serial == m_Search.serial && m_Search.valid) return;
    m_nStoppedTab = -1;
    m_Search = search;
    m_Query.keywords = search.keywords.toStdU16String();
    m_Query.useOr = search.useOr;
    m_Query.foldVariants = search.foldVariants;
    m_Query.target = search.target;
    m_Query.range = search.range;
    m_Query.advanced = search.advanced;
    m_Query.query = search.advanced ? CKeywordEdit::SearchTextOf(search.typed).toStdU16String() : std::u16string();
    m_Query.within = search.withinPages;  // a narrowing counts over its own pages only
    Refresh();
}

// A new range alters only the N-gram tab's key, yet it lifts the stop mark whichever tab was
// stopped.
void CStatsDock::FollowRange(std::int32_t range, SearchTarget target, const QString& name) {
    // Called on every change of the panel's state: only a new range counts
    // as asking again.
    if (range != m_nRange || target != m_eRangeTarget) m_nStoppedTab = -1;
    m_nRange = range;
    m_eRangeTarget = target;
    m_strRangeName = name;
    Refresh();
}

// Qt already counts the widget as visible here, so Refresh gets past its first test and computes
// what was put off while hidden.
void CStatsDock::showEvent(QShowEvent* e) {
    QDockWidget::showEvent(e);
    Refresh();
}

// Names the inputs a tab's result depends on; an empty key means there is nothing to compute.
// Search 7 with 5 characters left and 4 right, length 2 and minimum 3 gives "7/5/4/2/3" for the
// collocates. The N-gram key comes before the validity test because that list needs no search. A
// new input to a job must also enter its key, or changing it would not recompute.
QString CStatsDock::WantedKey(int tab) const {
    if (tab == kNgramsTab)
        return QStringLiteral("%1/%2/%3/%4")
            .arg(m_nRange)
            .arg(static_cast<int>(m_eRangeTarget))
            .arg(m_pNgrams->Length())
            .arg(m_pNgrams->Top());
    if (!m_Search.valid) return QString();
    const QString search = QString::number(m_Search.serial);
    switch (tab) {
    case kCollocatesTab: {
        const CollocateOptions o = m_pCollocates->Options();
        return search + QStringLiteral("/%1/%2/%3/%4").arg(o.left).arg(o.right).arg(m_pCollocates->NgramLength()).arg(o.minFreq);
    }
    case kDistributionTab: return search + QStringLiteral("/%1").arg(m_pDistribution->Level());
    default: return search;
    }
}

// Called in the window's thread, where the views' settings may be read; the job gets copies of
// them. The job itself runs on the worker and uses this only to build the show function, which
// Finished calls back in the window's thread.
CStatsDock::Job CStatsDock::JobFor(int tab) {
    const StatsQuery query = m_Query;
    const std::string typed = m_Search.typed.toStdString();
    const std::string within = m_Search.within.toStdString();
    const QString keywords = m_Search.typed;
    switch (tab) {
    case kConcordanceTab:
        return [this, query, typed, within](CStatsEngine& e) -> JobResult {
            // A search that fails counts as done with nothing to show, not as stopped. Finished
            // then records its key; otherwise its closing Refresh would start the same failing job
            // over and over.
            if (!e.Search(query)) return {[] {}};
            // Shared because std::function must be copyable. The show function moves the lines
            // out, so it can deliver them only once.
            auto lines = std::make_shared<std::vector<ConcordanceLine>>(e.Concordance(kConcordanceWidth));
            // Tested after the computation, since a stopped one returns an empty list that would
            // look like a search without hits.
            if (e.Stopped()) return {{}, true};
            // Taken on the worker right after the search, while the engine still holds that
            // search's query and counts.
            const SearchProvenance p = e.Provenance(typed, within);
            return {[this, lines, p] { m_pConcordance->SetLines(std::move(*lines), p); }};
        };
    case kCollocatesTab: {
        const CollocateOptions options = m_pCollocates->Options();
        const int n = m_pCollocates->NgramLength();
        return [this, query, options, n](CStatsEngine& e) -> JobResult {
            if (!e.Search(query)) return {[] {}};
            auto result = std::make_shared<CollocateResult>(e.Collocates(options, n));
            if (e.Stopped()) return {{}, true};
            return {[this, result] { m_pCollocates->SetResult(std::move(*result)); }};
        };
    }
    case kDistributionTab: {
        const int level = m_pDistribution->Level();
        return [this, query, typed, within, keywords, level](CStatsEngine& e) -> JobResult {
            if (!e.Search(query)) return {[] {}};
            auto result = std::make_shared<DistributionResult>(e.Distribution(level));
            if (e.Stopped()) return {{}, true};
            const SearchProvenance p = e.Provenance(typed, within);
            return {[this, result, keywords, p] { m_pDistribution->SetResult(std::move(*result), keywords, p); }};
        };
    }
    default: {
        const std::int32_t range = m_nRange;
        const SearchTarget target = m_eRangeTarget;
        const int n = m_pNgrams->Length(), top = m_pNgrams->Top();
        const QString name = m_strRangeName;
        return [this, range, target, n, top, name](CStatsEngine& e) -> JobResult {
            auto rows = std::make_shared<std::vector<NgramRow>>(
                e.Ngrams(range, target, n, static_cast<std::size_t>(top)));
            if (e.Stopped()) return {{}, true};
            return {[this, rows, name] { m_pNgrams->SetRows(*rows, name); }};
        };
    }
    }
}

// The one place that starts jobs. It may be called at any time: a call while hidden or busy is
// dropped, because showEvent and Finished call it again.
void CStatsDock::Refresh() {
    if (!isVisible() || m_bBusy) return;
    const int tab = m_pTabs->currentIndex();
    const QString key = WantedKey(tab);
    if (key.isEmpty() || key == m_arrShown[tab]) return;
    if (tab == m_nStoppedTab && key == m_strStoppedKey) return;  // the reader stopped it
    Start(tab, key, JobFor(tab));
}

void CStatsDock::Asked() {
    m_nStoppedTab = -1;
    Refresh();
}

// Expects that no job is running; Refresh makes sure of that.
void CStatsDock::Start(int tab, const QString& key, Job job) {
    if (!m_pEngine) m_pEngine = std::make_shared<CStatsEngine>(m_strDataDir.toStdString());
    // Must come before the job is queued: clearing the stop flag on the worker could wipe out a
    // stop requested before the job began.
    m_pEngine->BeginJob();  // no job runs: the engine is this thread's now
    m_bBusy = true;
    m_nRunningTab = tab;
    m_strRunningKey = key;
    m_pBusy->setRange(0, 0);
    m_pBusy->show();
    m_pStop->setEnabled(true);
    m_pStop->show();
    m_ProgressTimer.start();
    m_pStatus->setText(tab == kNgramsTab ? tr("「%1」の N グラムを数えています…").arg(m_strRangeName)
                                         : tr("「%1」の統計を計算しています…").arg(m_Search.typed));
    // The job holds its own reference, so the engine lives at least as long as the computation.
    std::shared_ptr<CStatsEngine> engine = m_pEngine;
    m_Watcher.setFuture(QtConcurrent::run(&m_Worker, [engine, job] { return job(*engine); }));
}

// Only asks: m_bBusy stays set until Finished runs. A request that arrives after the job's last
// test of the flag has no effect, and the results are shown as usual.
void CStatsDock::Stop() {
    if (!m_bBusy) return;
    m_pEngine->RequestStop();
    m_pStop->setEnabled(false);
    m_pStatus->setText(tr("中止しています…"));
}

void CStatsDock::ShowProgress() {
    if (!m_bBusy) return;
    std::uint64_t done = 0, total = 0;
    m_pEngine->Progress(done, total);
    if (!total) {
        m_pBusy->setRange(0, 0);  // busy: no end known
        return;
    }
    m_pBusy->setRange(0, kBarSteps);
    // Scaled in 64 bits before dividing: 300 of 1200 pages gives 300 * 1000 / 1200 = step 250. The
    // min keeps the bar within its range.
    m_pBusy->setValue(static_cast<int>(std::min(done, total) * kBarSteps / total));
}

void CStatsDock::Finished() {
    const JobResult result = m_Watcher.result();
    // Cleared before either Refresh below, which would otherwise return without starting the next
    // job.
    m_bBusy = false;
    m_ProgressTimer.stop();
    m_pBusy->hide();
    m_pStop->hide();
    if (result.stopped) {
        // The tab keeps what it showed; the same computation waits until
        // the reader asks again.
        m_nStoppedTab = m_nRunningTab;
        m_strStoppedKey = m_strRunningKey;
        m_pStatus->setText(tr("中止しました"));
        Refresh();  // something else asked for while this ran
        return;
    }
    if (result.show) result.show();
    // The key the job was started with, not the one wanted now. If search 8 arrived while 7 was
    // computed, "7" is recorded, differs from the wanted key, and the Refresh at the end starts 8.
    m_arrShown[m_nRunningTab] = m_strRunningKey;
    m_pStatus->setText(m_Search.valid ? tr("検索「%1」（%2 頁・%3 件）")
                                            .arg(m_Search.typed)
                                            .arg(m_pEngine->Rows().size())
                                            .arg(m_pEngine->TotalHits())
                                      : QString());
    emit Computed();
    Refresh();  // what changed while this ran
}

}  // namespace koten
