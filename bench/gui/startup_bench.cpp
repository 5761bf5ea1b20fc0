// Start-up of the desktop program: the time from starting a fresh process
// until the contents tree has been painted, without the splash screen, on
// the default book. Each iteration starts this program again as a child
// ("--child"), which goes through the program's own start-up (CBookApp,
// InitInstance with --no-splash) and reports on a pipe when the tree's
// first paint has happened; the parent times it from fork to the report.
// The ratio is printed against the 0.8 s the reader should wait at most.
//
//   startup_bench [benchmark flags]   KOTEN_DATA=DIR names the book
//   (default: the folder of the executable). Needs a display (Xvfb).
//   KOTEN_STARTUP_PHASES=1 also prints, per start, the monotonic clock at
//   fork and at the child's main (their difference: loading and linking
//   the program) and how long the application object and the main window
//   took to make.
#include <benchmark/benchmark.h>

#include <QEvent>
#include <QTreeWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "app/book.h"
#include "app/mainfrm.h"
#include "core/common/paths.h"
#include "panel/leftform.h"

namespace {

constexpr double kBudgetSeconds = 0.8;
std::string g_strSelf;
std::string g_strData;

// Reports the tree's first paint on the pipe and ends the child.
class CFirstPaint : public QObject {
public:
    explicit CFirstPaint(int fd) : m_nFd(fd) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_bDone) {
            m_bDone = true;
            const char c = 'p';
            if (::write(m_nFd, &c, 1) != 1) std::_Exit(3);
            std::_Exit(0);  // the measured part is over; skip the teardown
        }
        return QObject::eventFilter(watched, event);
    }

private:
    int m_nFd;
    bool m_bDone = false;
};

double Now() {
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

int RunChild(int argc, char** argv, int fd) {
    const double t0 = Now();
    koten::CBookApp app(argc, argv);
    const double t1 = Now();
    int exitCode = 0;
    const QStringList args{QStringLiteral("koten"), QStringLiteral("--no-splash"), QStringLiteral("--data"),
                           QString::fromStdString(g_strData)};
    if (!app.InitInstance(args, exitCode)) return exitCode ? exitCode : 4;
    const double t2 = Now();
    if (std::getenv("KOTEN_STARTUP_PHASES"))
        std::fprintf(stderr, "phases: main %.6f, application %.0f ms, window %.0f ms\n", t0, (t1 - t0) * 1000,
                     (t2 - t1) * 1000);
    auto* tree = app.MainFrame()->GetLeftForm()->findChild<QTreeWidget*>(QStringLiteral("contentsTree"));
    if (!tree) return 5;
    CFirstPaint probe(fd);
    tree->viewport()->installEventFilter(&probe);
    return app.exec();
}

void BM_StartToContentsTree(benchmark::State& state) {
    for (auto _ : state) {
        int fds[2];
        if (::pipe(fds) != 0) {
            state.SkipWithError("pipe");
            return;
        }
        const auto t0 = std::chrono::steady_clock::now();
        if (std::getenv("KOTEN_STARTUP_PHASES")) std::fprintf(stderr, "phases: fork %.6f\n", Now());
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            ::execl(g_strSelf.c_str(), g_strSelf.c_str(), "--child", fd.c_str(), static_cast<char*>(nullptr));
            std::_Exit(127);
        }
        ::close(fds[1]);
        char c = 0;
        const bool painted = ::read(fds[0], &c, 1) == 1;
        const auto t1 = std::chrono::steady_clock::now();
        ::close(fds[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (!painted) {
            state.SkipWithError("the child ended before the tree was painted");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
}

class CBudgetReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.iterations == 0) continue;
            const double seconds = r.real_accumulated_time / static_cast<double>(r.iterations);
            std::printf("start to contents tree / %.1f s budget: %.3g (%.0f ms)\n", kBudgetSeconds,
                        seconds / kBudgetSeconds, seconds * 1000);
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    const char* data = std::getenv("KOTEN_DATA");
    g_strData = data ? data : koten::ExecutableDir();
    if (argc == 3 && std::strcmp(argv[1], "--child") == 0) {
        int childArgc = 1;
        return RunChild(childArgc, argv, std::atoi(argv[2]));
    }
    g_strSelf = "/proc/self/exe";
    char path[4096];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n > 0) g_strSelf.assign(path, static_cast<std::size_t>(n));
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("start to contents tree", BM_StartToContentsTree)
        ->UseManualTime()
        ->Iterations(5)
        ->Unit(benchmark::kMillisecond);
    CBudgetReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
