// CNoBookPage: what the main window shows in place of its panes when no
// book was found: what the button does and 「既定の本を作る」, which builds
// the default book into bookDir (CDefaultBookRunner: the same call as
// `koten-tool build --default`) under a modal progress dialog whose Cancel
// stops the build. BookMade(bookDir) when the build succeeded; a failure
// is reported as a message (the tool's own words) and the page stays, its
// button ready for another try.
#pragma once

#include <QPointer>
#include <QProgressDialog>
#include <QWidget>

#include "app/default_book_runner.h"

class QPushButton;

namespace koten {

class CNoBookPage : public QWidget {
    Q_OBJECT
public:
    explicit CNoBookPage(const QString& bookDir, QWidget* parent = nullptr);

    const QString& BookDir() const { return m_strBookDir; }
    QPushButton* MakeButton() const { return m_pMake; }
    CDefaultBookRunner& Runner() { return m_Runner; }
    // The progress dialog while a build runs, else null.
    QProgressDialog* ProgressDialog() const { return m_pProgress; }

    // The button's action.
    void MakeDefaultBook();

    // The dialog's label for a progress line.
    static QString StageText(const CDefaultBookRunner::ProgressLine& line);

signals:
    void BookMade(const QString& dir);

private:
    void OnProgress(const CDefaultBookRunner::ProgressLine& line);
    void OnFinished(CDefaultBookRunner::Outcome outcome, const QString& error);

    QString m_strBookDir;
    CDefaultBookRunner m_Runner;
    QPushButton* m_pMake = nullptr;
    QPointer<QProgressDialog> m_pProgress;
};

}  // namespace koten
