// The search panel in-process on the default book: the whole search command
// for a frequent keyword (search, rows, sort, statistics, the first 100 rows
// in the list) and a row click until the result page is written and the
// viewer asked to show it, and a turn of the result list's page (100 rows,
// each with its first hit in context). Ratios are printed against the time
// budgets the reader notices: 30 ms, 20 ms and 50 ms.
//
//   panel_bench [benchmark flags]    KOTEN_DATA=DIR names the book
//   (default: the folder of the executable, where scripts/dataset puts it)
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFileInfo>
#include <QTreeWidget>

#include <cstdio>
#include <cstdlib>

#include "core/common/paths.h"
#include "panel/keyword_edit.h"
#include "panel/leftform.h"
#include "panel/panel_host.h"
#include "panel/sortlistctrl.h"
#include "ratio_reporter.h"

namespace {

// Records what the panel asks of its window; shows nothing.
class CQuietHost : public koten::CPanelHost {
public:
    void ShowPageFile(const QString& path, const QString&) override { m_strLast = path; ++m_nShown; }
    void ShowMessage(const QString& text) override { std::fprintf(stderr, "%s\n", qUtf8Printable(text)); }
    QString m_strLast;
    long m_nShown = 0;
};

CQuietHost g_Host;
koten::CLeftForm* g_pForm = nullptr;
constexpr int kCollectionsPart = 104;  // 集部 of the default book: 之 on about 32,000 pages

bool Prepare(const char* keyword) {
    g_pForm->KeywordEdit()->setText(QString::fromUtf8(keyword));
    g_pForm->OnSearch();
    return !g_pForm->m_SearchNodes.empty();
}

void BM_OnSearch(benchmark::State& state) {
    g_pForm->KeywordEdit()->setText(QStringLiteral("之"));
    for (auto _ : state) g_pForm->OnSearch();
    state.counters["rows"] = static_cast<double>(g_pForm->m_SearchNodes.size());
}

void BM_RowClick(benchmark::State& state) {
    if (!Prepare("之")) {
        state.SkipWithError("no rows");
        return;
    }
    koten::CSortListCtrl* list = g_pForm->ResultList();
    int row = 0;
    for (auto _ : state) {
        row = (row + 1) % list->topLevelItemCount();
        list->setCurrentItem(list->topLevelItem(row));  // the selection runs ShowResult
    }
    state.counters["anchors"] = g_pForm->ReadingState().HitCount();
}

// A list page turn: 100 rows, each with its first hit in context.
void BM_ListPageTurn(benchmark::State& state) {
    if (!Prepare("之") || g_pForm->m_nResultPages < 2) {
        state.SkipWithError("fewer than two list pages");
        return;
    }
    for (auto _ : state) {
        g_pForm->m_nResultPage = g_pForm->m_nResultPage == 1 ? 2 : 1;
        g_pForm->FillResultPage();
        g_pForm->FillContexts();
    }
}

BENCHMARK(BM_OnSearch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListPageTurn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RowClick)->Unit(benchmark::kMillisecond);

// Reference timings of the budget, so the ratio reporter can print
// measured / budget.
void BM_Budget30ms(benchmark::State& state) {
    for (auto _ : state) state.SetIterationTime(0.030);
}
void BM_Budget20ms(benchmark::State& state) {
    for (auto _ : state) state.SetIterationTime(0.020);
}
void BM_Budget50ms(benchmark::State& state) {
    for (auto _ : state) state.SetIterationTime(0.050);
}
BENCHMARK(BM_Budget50ms)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Budget30ms)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Budget20ms)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const char* env = std::getenv("KOTEN_DATA");
    const QString data = env ? QString::fromLocal8Bit(env) : QString::fromStdString(koten::ExecutableDir());
    if (!QFileInfo::exists(data + QStringLiteral("/Index-idx.m")) || !QFileInfo::exists(data + QStringLiteral("/vesk.dir"))) {
        std::fprintf(stderr, "panel_bench: no book in %s (run scripts/dataset, or set KOTEN_DATA)\n", qUtf8Printable(data));
        return 0;
    }
    koten::CLeftForm form(data, &g_Host);
    form.resize(260, 900);
    form.show();
    form.OnInitialUpdate();
    form.Tabs()->setCurrentIndex(1);
    if (QTreeWidgetItem* part = form.ItemOfRecord(kCollectionsPart)) form.Tree()->setCurrentItem(part);
    g_pForm = &form;

    koten::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("BM_OnSearch", "BM_Budget30ms/iterations:1/manual_time", "OnSearch 之 / 30 ms budget");
    reporter.PrintRatio("BM_ListPageTurn", "BM_Budget50ms/iterations:1/manual_time",
                        "list page of 100 rows with context / 50 ms budget");
    reporter.PrintRatio("BM_RowClick", "BM_Budget20ms/iterations:1/manual_time", "row click / 20 ms budget");
    std::printf("rows of 之 in 集部: %zu; pages shown: %ld\n", form.m_SearchNodes.size(), g_Host.m_nShown);
    benchmark::Shutdown();
    return 0;
}
