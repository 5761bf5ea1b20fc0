// CDefaultBookRunner: builds the default book for the window by running
// `koten-tool build --default --out DIR --progress-lines` as a child
// process: the very call a user makes on the command line, and a build
// that fails or crashes cannot take the window with it. The tool is the
// one beside the program, else the one on PATH; tests name a stand-in
// (SetProgram).
//
// The tool's progress lines (bookbuild/progress_lines.h) become Progress
// signals; every start ends in one Finished: Built when the tool exited
// with 0 (also after a Cancel that came too late), else Cancelled after
// Cancel, else Failed with the reason (the last lines the tool wrote to
// stderr, or why it did not start). Cancel sends SIGTERM to the tool and
// what it started (npm), which run in a process group of their own, and
// SIGKILL if they are still there after a while. The tool builds in a
// staging folder that it removes when stopped and swaps in whole when
// done, so a stopped build leaves the destination as it was.
#pragma once

#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <optional>

class QTimer;

namespace koten {

class CDefaultBookRunner : public QObject {
    Q_OBJECT
public:
    enum Outcome { Built, Failed, Cancelled };
    Q_ENUM(Outcome)

    // One progress line: "progress DONE TOTAL STAGE [WHAT]".
    struct ProgressLine {
        qint64 done = 0;
        qint64 total = 0;  // 0: not known
        QString stage;
        QString what;
    };
    // nullopt for any other line (the tool's and npm's own output).
    static std::optional<ProgressLine> ParseProgressLine(const QByteArray& line);

    // koten-tool beside the running program, else as found on PATH.
    static QString DefaultProgram();

    explicit CDefaultBookRunner(QObject* parent = nullptr);
    ~CDefaultBookRunner() override;  // stops a build still running

    void SetProgram(const QString& program) { m_strProgram = program; }
    const QString& Program() const { return m_strProgram; }
    QStringList Arguments(const QString& outDir) const;
    bool IsRunning() const { return m_Process.state() != QProcess::NotRunning; }

    // Starts a build into outDir; ignored while one runs.
    void Start(const QString& outDir);
    void Cancel();

signals:
    void Progress(const koten::CDefaultBookRunner::ProgressLine& line);
    void Finished(koten::CDefaultBookRunner::Outcome outcome, const QString& error);

private:
    void OnStderr();
    void OnFinished(int exitCode, QProcess::ExitStatus status);
    void OnError(QProcess::ProcessError error);
    void SignalGroup(int signal);

    QString m_strProgram;
    QProcess m_Process;
    QByteArray m_Pending;     // stderr after the last full line
    QStringList m_ErrorTail;  // the last lines of stderr that are not progress
    QTimer* m_pKillTimer = nullptr;
    bool m_bCancelled = false;
};

}  // namespace koten
