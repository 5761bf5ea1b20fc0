#include "app/default_book_runner.h"

#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>

namespace koten {

namespace {

constexpr int kErrorLines = 6;     // of the tool's stderr, in a failure's message
constexpr int kKillAfterMs = 10000;  // from SIGTERM to SIGKILL: time to remove the staging folder

bool ParseCount(const QByteArray& text, qint64& out) {
    if (text.isEmpty() || text.size() > 18) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    out = text.toLongLong();
    return true;
}

}  // namespace

std::optional<CDefaultBookRunner::ProgressLine> CDefaultBookRunner::ParseProgressLine(const QByteArray& line) {
    QByteArray text = line;
    if (text.endsWith('\n')) text.chop(1);
    if (text.endsWith('\r')) text.chop(1);
    // "progress", DONE, TOTAL, STAGE and the rest as it is.
    QByteArrayList fields;
    qsizetype from = 0;
    while (fields.size() < 4) {
        const qsizetype space = text.indexOf(' ', from);
        fields << text.mid(from, space < 0 ? -1 : space - from);
        if (space < 0) {
            from = text.size();
            break;
        }
        from = space + 1;
    }
    if (fields.size() < 4 || fields[0] != "progress" || fields[3].isEmpty()) return std::nullopt;
    ProgressLine p;
    if (!ParseCount(fields[1], p.done) || !ParseCount(fields[2], p.total)) return std::nullopt;
    p.stage = QString::fromUtf8(fields[3]);
    p.what = QString::fromUtf8(text.mid(from)).trimmed();
    return p;
}

QString CDefaultBookRunner::DefaultProgram() {
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("koten-tool"));
    if (QFileInfo(beside).isExecutable()) return beside;
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("koten-tool"));
    return onPath.isEmpty() ? QStringLiteral("koten-tool") : onPath;
}

CDefaultBookRunner::CDefaultBookRunner(QObject* parent)
    : QObject(parent), m_strProgram(DefaultProgram()), m_pKillTimer(new QTimer(this)) {
    m_pKillTimer->setSingleShot(true);
    m_pKillTimer->setInterval(kKillAfterMs);
    connect(m_pKillTimer, &QTimer::timeout, this, [this] { SignalGroup(SIGKILL); });
    // The summary on stdout is for people; what the window needs comes on
    // stderr.
    m_Process.setStandardOutputFile(QProcess::nullDevice());
    // A group of its own, so that Cancel reaches npm too.
    m_Process.setChildProcessModifier([] { ::setpgid(0, 0); });
    connect(&m_Process, &QProcess::readyReadStandardError, this, &CDefaultBookRunner::OnStderr);
    connect(&m_Process, &QProcess::finished, this, &CDefaultBookRunner::OnFinished);
    connect(&m_Process, &QProcess::errorOccurred, this, &CDefaultBookRunner::OnError);
}

CDefaultBookRunner::~CDefaultBookRunner() {
    if (!IsRunning()) return;
    m_Process.disconnect(this);
    SignalGroup(SIGTERM);
    if (!m_Process.waitForFinished(kKillAfterMs)) {
        SignalGroup(SIGKILL);
        m_Process.waitForFinished(kKillAfterMs);
    }
}

QStringList CDefaultBookRunner::Arguments(const QString& outDir) const {
    return {QStringLiteral("build"), QStringLiteral("--default"), QStringLiteral("--out"), outDir,
            QStringLiteral("--progress-lines")};
}

void CDefaultBookRunner::Start(const QString& outDir) {
    if (IsRunning()) return;
    m_Pending.clear();
    m_ErrorTail.clear();
    m_bCancelled = false;
    m_Process.start(m_strProgram, Arguments(outDir));
}

void CDefaultBookRunner::Cancel() {
    if (!IsRunning() || m_bCancelled) return;
    m_bCancelled = true;
    SignalGroup(SIGTERM);
    m_pKillTimer->start();
}

void CDefaultBookRunner::SignalGroup(int signal) {
    // Only while the child lives: its id, also its group's, is not reused
    // before it has been reaped.
    const qint64 pid = m_Process.processId();
    if (pid > 0 && IsRunning()) ::kill(-static_cast<pid_t>(pid), signal);
}

void CDefaultBookRunner::OnStderr() {
    m_Pending += m_Process.readAllStandardError();
    qsizetype nl;
    while ((nl = m_Pending.indexOf('\n')) >= 0) {
        const QByteArray line = m_Pending.left(nl);
        m_Pending.remove(0, nl + 1);
        if (const auto p = ParseProgressLine(line)) {
            emit Progress(*p);
            continue;
        }
        const QString text = QString::fromUtf8(line).trimmed();
        if (text.isEmpty()) continue;
        m_ErrorTail << text;
        while (m_ErrorTail.size() > kErrorLines) m_ErrorTail.removeFirst();
    }
}

void CDefaultBookRunner::OnFinished(int exitCode, QProcess::ExitStatus status) {
    m_pKillTimer->stop();
    OnStderr();
    if (!m_Pending.trimmed().isEmpty() && !ParseProgressLine(m_Pending)) {
        m_ErrorTail << QString::fromUtf8(m_Pending).trimmed();
        while (m_ErrorTail.size() > kErrorLines) m_ErrorTail.removeFirst();
    }
    m_Pending.clear();
    // A tool that ends well has put the book in place, even when the stop
    // came too late to keep it from doing so.
    if (status == QProcess::NormalExit && exitCode == 0) {
        emit Finished(Built, QString());
        return;
    }
    if (m_bCancelled) {
        emit Finished(Cancelled, QString());
        return;
    }
    QString error = m_ErrorTail.join(QLatin1Char('\n'));
    if (status != QProcess::NormalExit)
        error = tr("%1 が途中で止まりました。").arg(QFileInfo(m_strProgram).fileName()) +
                (error.isEmpty() ? QString() : QStringLiteral("\n") + error);
    else if (error.isEmpty())
        error = tr("%1 が状態 %2 で終わりました。").arg(QFileInfo(m_strProgram).fileName()).arg(exitCode);
    emit Finished(Failed, error);
}

void CDefaultBookRunner::OnError(QProcess::ProcessError error) {
    // Only a start that failed ends here; every other error also finishes.
    if (error != QProcess::FailedToStart) return;
    emit Finished(Failed, tr("%1 を起動できませんでした（%2）。").arg(m_strProgram, m_Process.errorString()));
}

}  // namespace koten
