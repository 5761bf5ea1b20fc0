/*
 * Offers to build the default book and follows the build to its end. The button starts the runner
 * and opens a modal dialog; the runner's Progress signals move that dialog, its cancel goes to the
 * runner, and Finished closes it and enables the button again. On success BookMade passes the
 * folder on; after a failure a message is shown and the page can start another build.
 */
#include "app/no_book_page.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/app_messages.h"

namespace koten {

namespace {

constexpr int kSteps = 1000;  // the dialog's range for a stage with a measure

}  // namespace

CNoBookPage::CNoBookPage(const QString& bookDir, QWidget* parent)
    : QWidget(parent), m_strBookDir(bookDir), m_Runner(this) {
    setObjectName(QStringLiteral("noBookPage"));
    auto* box = new QWidget(this);
    // A fixed measure: wrapped labels in a box the layout sizes by its hint
    // come out one word wide.
    box->setFixedWidth(600);
    auto* boxLayout = new QVBoxLayout(box);
    auto* heading = new QLabel(tr("本のデータがありません"), box);
    QFont big = heading->font();
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    heading->setFont(big);
    auto* text = new QLabel(tr("既定の本（chinese-poetry の詩文集）をここで作れます。"
                               "npm で資料を取り寄せて %1 に本を作り、できしだい開きます。"
                               "数分かかることがあります。")
                                .arg(bookDir.toHtmlEscaped()),
                            box);
    text->setObjectName(QStringLiteral("noBookText"));
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_pMake = new QPushButton(tr("既定の本を作る"), box);
    m_pMake->setObjectName(QStringLiteral("makeDefaultBook"));
    m_pMake->setDefault(true);
    auto* command = new QLabel(tr("コマンドでは koten-tool build --default で同じ本が作れます。"), box);
    command->setTextFormat(Qt::PlainText);
    command->setWordWrap(true);
    command->setTextInteractionFlags(Qt::TextSelectableByMouse);
    boxLayout->addWidget(heading);
    boxLayout->addWidget(text);
    boxLayout->addSpacing(12);
    boxLayout->addWidget(m_pMake, 0, Qt::AlignLeft);
    boxLayout->addSpacing(12);
    boxLayout->addWidget(command);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(box);
    row->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addStretch(1);
    layout->addLayout(row);
    // With one part of the spare height above and two below, the box sits about a third of the way
    // down: 300 spare pixels put 100 above it.
    layout->addStretch(2);

    connect(m_pMake, &QPushButton::clicked, this, &CNoBookPage::MakeDefaultBook);
    connect(&m_Runner, &CDefaultBookRunner::Progress, this, &CNoBookPage::OnProgress);
    connect(&m_Runner, &CDefaultBookRunner::Finished, this, &CNoBookPage::OnFinished);
}

// An unknown stage shows its own description, or the bare stage name when that is empty, so a
// stage added to the runner still gets a label.
QString CNoBookPage::StageText(const CDefaultBookRunner::ProgressLine& line) {
    if (line.stage == QLatin1String("fetch")) return tr("資料を取り寄せています（npm と OpenCC）…");
    if (line.stage == QLatin1String("read"))
        return line.what.isEmpty() ? tr("本を組んでいます…") : tr("本を組んでいます：%1").arg(line.what);
    if (line.stage == QLatin1String("index")) return tr("索引を書いています…");
    if (line.stage == QLatin1String("accelerate")) return tr("検索の補助ファイルを書いています…");
    return line.what.isEmpty() ? line.stage : line.what;
}

void CNoBookPage::MakeDefaultBook() {
    // The method is public, so a running build is checked for here and not left to the disabled
    // button alone.
    if (m_Runner.IsRunning()) return;
    m_pMake->setEnabled(false);
    auto* dialog = new QProgressDialog(tr("既定の本の作成を始めています…"), tr("中止"), 0, 0, window());
    dialog->setObjectName(QStringLiteral("makeDefaultBookProgress"));
    dialog->setWindowTitle(tr("既定の本を作る"));
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setMinimumDuration(0);
    // With auto close and auto reset on, the dialog would reset and hide as soon as one stage
    // reached its maximum, though later stages may follow.
    dialog->setAutoClose(false);
    dialog->setAutoReset(false);
    dialog->setMinimumWidth(480);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QProgressDialog::canceled, &m_Runner, &CDefaultBookRunner::Cancel);
    // Set before Start, so that a report sent while Start is still running already finds the
    // dialog.
    m_pProgress = dialog;
    dialog->show();
    m_Runner.Start(m_strBookDir);
}

void CNoBookPage::OnProgress(const CDefaultBookRunner::ProgressLine& line) {
    if (!m_pProgress) return;
    if (line.total <= 0) {
        m_pProgress->setRange(0, 0);  // busy: the stage has no measure
    } else {
        m_pProgress->setRange(0, kSteps);
        // A count past the total is held at the total. Scaling then keeps the value within the
        // dialog's int range: 300 of 1200 becomes 250 of 1000.
        const qint64 done = std::min(line.done, line.total);
        m_pProgress->setValue(static_cast<int>(done * kSteps / line.total));
    }
    m_pProgress->setLabelText(StageText(line));
}

void CNoBookPage::OnFinished(CDefaultBookRunner::Outcome outcome, const QString& error) {
    if (m_pProgress) {
        // Closing must not count as the reader's cancel.
        m_pProgress->disconnect(&m_Runner);
        m_pProgress->close();
    }
    m_pMake->setEnabled(true);
    switch (outcome) {
    case CDefaultBookRunner::Built:
        emit BookMade(m_strBookDir);
        break;
    case CDefaultBookRunner::Failed:
        ShowAppMessage(tr("既定の本を作れませんでした。\n\n%1").arg(error));
        break;
    // The reader asked for this end, so no message is shown.
    case CDefaultBookRunner::Cancelled:
        break;
    }
}

}  // namespace koten
