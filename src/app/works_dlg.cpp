/*
 * Lists the works that open in one volume and hands back the page of the one picked. The
 * constructor fills the tree and m_Pages in step, so row r of the tree belongs to m_Pages[r].
 * Filtering hides rows without removing or sorting them, which keeps that pairing true. Activating
 * a row and the open button both end in accept(), which turns the current row into m_Result.
 */
#include "app/works_dlg.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/contents/contents.h"
#include "core/contents/works.h"

namespace koten {

CWorksDlg::CWorksDlg(const CContents& contents, const CWorks& works, const PageLocation& current, QWidget* parent)
    : QDialog(parent) {
    const std::int32_t volume = current.record;
    setObjectName(QStringLiteral("worksDialog"));
    // The volume's first page, for the title only; a record outside the contents gives page 0 and
    // is never looked up.
    const PageLocation first{volume, volume > 0 && volume < contents.NodeCount() ? contents.Item(volume).curFileName
                                                                                 : 0};
    const QString where = CitationLine(contents, first).section(QLatin1Char(' '), 0, 0);  // 《書名》卷名
    setWindowTitle(tr("作品一覧 %1").arg(where));
    m_pList = new QTreeWidget(this);
    m_pList->setObjectName(QStringLiteral("worksList"));
    m_pList->setHeaderLabels({tr("題"), tr("作者"), tr("頁")});
    m_pList->setRootIsDecorated(false);
    m_pList->setUniformRowHeights(true);
    m_pList->setAllColumnsShowFocus(true);
    if (volume > 0 && volume < contents.NodeCount()) {
        const NodeItem& vol = contents.Item(volume);
        // The works list counts documents from 0, docID from 1. The lower limit of 1 keeps a docID
        // of 0 from wrapping round to a huge unsigned number.
        const auto firstDoc = static_cast<std::uint32_t>(std::max(1, vol.docID) - 1);
        QList<QTreeWidgetItem*> rows;
        // docID 101 and docNo 50 ask for documents 100 to 149. A docNo of 0 is taken as 1, so the
        // end never falls before the start.
        for (const WorkTag* w : works.OpeningIn(firstDoc, firstDoc + static_cast<std::uint32_t>(std::max(1, vol.docNo)) - 1)) {
            // Pages run on from the volume's first: with curFileName 1 and firstDoc 100, a work
            // starting at document 120 is on page 21.
            const int page = vol.curFileName + static_cast<int>(w->startDoc - firstDoc);
            auto* row = new QTreeWidgetItem({QString::fromStdString(w->title), QString::fromStdString(w->author),
                                             QString::number(page)});
            row->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
            rows.append(row);
            // Must stay in step with rows.append, since accept() finds the page by row number.
            // Works opening on the same page each get an entry of their own.
            m_Pages.push_back({volume, page});
        }
        m_pList->addTopLevelItems(rows);
    }
    m_pList->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_pList->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_pList->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    m_pList->header()->setStretchLastSection(false);
    // The first row is the choice when no work opens on the current page; null when the list is
    // empty.
    QTreeWidgetItem* chosen = m_pList->topLevelItem(0);
    for (std::size_t r = 0; r < m_Pages.size(); ++r)
        if (m_Pages[r].page == current.page) {
            chosen = m_pList->topLevelItem(static_cast<int>(r));
            break;
        }
    if (chosen) {
        m_pList->setCurrentItem(chosen);
        m_pList->scrollToItem(chosen, QAbstractItemView::PositionAtCenter);
    }
    m_pFilter = new QLineEdit(this);
    m_pFilter->setObjectName(QStringLiteral("worksFilter"));
    m_pFilter->setPlaceholderText(tr("題・作者で絞り込み"));
    m_pFilter->setClearButtonEnabled(true);
    connect(m_pFilter, &QLineEdit::textChanged, this, &CWorksDlg::ApplyFilter);
    // The activated item is not passed on, as accept() reads the list's current item itself.
    connect(m_pList, &QTreeWidget::itemActivated, this, [this] { accept(); });

    auto* count = new QLabel(m_Pages.empty() ? tr("この巻には題のある作品がありません。")
                                             : tr("%n 首", nullptr, static_cast<int>(m_Pages.size())),
                             this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Open | QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Open)->setText(tr("開く"));
    // Set once, from the whole list: a filter that hides every row leaves the button enabled, and
    // accept() then does nothing.
    buttons->button(QDialogButtonBox::Open)->setEnabled(!m_Pages.empty());
    buttons->button(QDialogButtonBox::Close)->setText(tr("閉じる"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CWorksDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CWorksDlg::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pFilter);
    layout->addWidget(m_pList);
    layout->addWidget(count);
    layout->addWidget(buttons);
    resize(520, 560);
}

// Blank text shows every row; otherwise title or author must contain the trimmed text, in the same
// case.
void CWorksDlg::ApplyFilter(const QString& text) {
    const QString t = text.trimmed();
    QTreeWidgetItem* firstShown = nullptr;
    for (int r = 0; r < m_pList->topLevelItemCount(); ++r) {
        QTreeWidgetItem* row = m_pList->topLevelItem(r);
        const bool shown = t.isEmpty() || row->text(0).contains(t) || row->text(1).contains(t);
        row->setHidden(!shown);
        if (shown && !firstShown) firstShown = row;
    }
    // A current row that is still visible stays current. Otherwise the first visible one takes
    // over, or none when all rows are hidden, so that opening never lands on a row the user cannot
    // see.
    if (!m_pList->currentItem() || m_pList->currentItem()->isHidden()) m_pList->setCurrentItem(firstShown);
}

// Without a visible current row the dialog stays open and m_Result is unchanged. The result is
// stored before the base call, so whoever is told of the acceptance can already read it.
void CWorksDlg::accept() {
    QTreeWidgetItem* item = m_pList->currentItem();
    const int row = item && !item->isHidden() ? m_pList->indexOfTopLevelItem(item) : -1;
    if (row < 0 || static_cast<std::size_t>(row) >= m_Pages.size()) return;
    m_Result = m_Pages[static_cast<std::size_t>(row)];
    QDialog::accept();
}

}  // namespace koten
