/*
 * Turns what the reader types, a page number or a citation or title, into one page location, and
 * closes once that page is found. OK and activating a list row both end in accept(), which closes
 * if LookUp() returns true. LookUp() may need two rounds: text that several works match fills the
 * hidden list and returns false, and the next OK with unchanged text takes the current row.
 * m_Result is written on success alone, so the caller reads it after acceptance.
 */
#include "app/gotopage_dlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "core/contents/contents.h"

namespace koten {

// contents is kept by reference and variants as a pointer, so both must outlive the dialog;
// current is copied.
CGoToPageDlg::CGoToPageDlg(const CContents& contents, const CVariantTable* variants, const PageLocation& current,
                           QWidget* parent)
    : QDialog(parent), m_Contents(contents), m_pVariants(variants), m_Current(current) {
    setObjectName(QStringLiteral("goToPageDialog"));
    setWindowTitle(tr("頁へ移動"));
    m_pPage = new QLineEdit(this);
    m_pPage->setObjectName(QStringLiteral("pageField"));
    m_pCitation = new QLineEdit(this);
    m_pCitation->setObjectName(QStringLiteral("citationField"));
    m_pCitation->setPlaceholderText(tr("例：唐詩三百首 五言絕句 3／李白 靜夜思"));
    m_pCitation->setMinimumWidth(320);
    m_pMessage = new QLabel(this);
    m_pMessage->setObjectName(QStringLiteral("messageLabel"));
    m_pMessage->setWordWrap(true);
    QPalette red = m_pMessage->palette();
    red.setColor(QPalette::WindowText, QColor(0xC0, 0, 0));
    m_pMessage->setPalette(red);

    auto* form = new QFormLayout;
    QString pageLabel = tr("頁(&P)：");
    if (current.IsValid()) {
        const NodeItem& vol = contents.Item(current.record);
        // docNo counts pages from curFileName, hence the minus one: first page 120 with 35 pages
        // ends at 154. A volume of one page has both ends equal and shows a single number.
        const int last = vol.curFileName + vol.docNo - 1;
        m_pPage->setText(QString::number(current.page));
        m_pPage->setPlaceholderText(vol.curFileName == last ? QStringLiteral("%1").arg(last)
                                                            : tr("%1～%2").arg(vol.curFileName).arg(last));
        pageLabel = tr("この巻の頁(&P)：");
        m_pPage->setToolTip(PlaceText(contents, current));
    } else {
        m_pPage->setEnabled(false);
        m_pPage->setPlaceholderText(tr("頁を表示していません"));
    }
    form->addRow(pageLabel, m_pPage);
    form->addRow(tr("出典(&C)："), m_pCitation);
    auto* hint = new QLabel(
        tr("出典は「書名 巻 頁」（《書名》巻 第P頁 も可）、または作品の題（「作者 題」も可）。出典を入れるとそちらへ移ります。"),
        this);
    hint->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("移動"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("キャンセル"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CGoToPageDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CGoToPageDlg::reject);
    // The field typed into last is the one that counts.
    connect(m_pCitation, &QLineEdit::textEdited, this, [this] { m_pMessage->clear(); });
    // textEdited comes from typing and not from clear(), so this does not set off the citation
    // field's handler. A citation left standing would win in LookUp() over the number just typed.
    connect(m_pPage, &QLineEdit::textEdited, this, [this] {
        m_pCitation->clear();
        m_pMessage->clear();
    });

    m_pWorkList = new QListWidget(this);
    m_pWorkList->setObjectName(QStringLiteral("workList"));
    m_pWorkList->setVisible(false);
    connect(m_pWorkList, &QListWidget::itemActivated, this, [this] { accept(); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(hint);
    layout->addWidget(m_pMessage);
    layout->addWidget(m_pWorkList);
    layout->addWidget(buttons);
    (current.IsValid() ? m_pPage : m_pCitation)->setFocus();
    if (current.IsValid()) m_pPage->selectAll();
}

bool CGoToPageDlg::LookUp() {
    // A work chosen from the list of those the same text named.
    const QString typed = !m_pCitation->text().trimmed().isEmpty() ? m_pCitation->text() : m_pPage->text();
    // The row counts while the raw text still equals the text the list was made for; an edit, even
    // a trailing space, starts a new search. With three pages listed and row 1 current,
    // m_ListedPages[1] is the result.
    if (!m_ListedPages.empty() && typed == m_strListed && m_pWorkList->currentRow() >= 0 &&
        static_cast<std::size_t>(m_pWorkList->currentRow()) < m_ListedPages.size()) {
        m_Result = m_ListedPages[static_cast<std::size_t>(m_pWorkList->currentRow())];
        return true;
    }
    // Old rows go before the new search, so a failure cannot leave choices that belong to other
    // text.
    m_pWorkList->clear();
    m_pWorkList->setVisible(false);
    m_ListedPages.clear();
    PageLookup found = !m_pCitation->text().trimmed().isEmpty() || !m_Current.IsValid()
                           ? LookUpCitationOrWork(m_Contents, m_pVariants, m_pWorks, m_pCitation->text())
                           : LookUpPageInVolume(m_Contents, m_Current.record, m_pPage->text());
    // A citation or title typed into the page field (it has the focus) is
    // taken as one; when it is none either, the page field's own message
    // stands.
    if (!found.ok() && m_pCitation->text().trimmed().isEmpty() && m_Current.IsValid()) {
        const PageLookup cited = LookUpCitationOrWork(m_Contents, m_pVariants, m_pWorks, m_pPage->text());
        if (cited.ok()) found = cited;
    }
    if (found.ok() && found.workPages.size() > 1) {
        m_ListedPages = found.workPages;
        m_strListed = typed;
        // Rows and m_ListedPages must share one order, because the row number later indexes the
        // pages. Row 0 is preselected, so a second OK takes the first work.
        m_pWorkList->addItems(found.workCitations);
        m_pWorkList->setCurrentRow(0);
        m_pWorkList->setVisible(true);
        m_pWorkList->setFocus();
        // Room for at most eight rows: at 20 pixels a row, three works give 68 and twelve give
        // 168, the rest being reached by scrolling.
        m_pWorkList->setMinimumHeight(m_pWorkList->sizeHintForRow(0) * std::min<int>(8, m_pWorkList->count()) + 8);
        adjustSize();  // room for the list under the message, above the buttons
        m_pMessage->setPalette(palette());  // a choice to make, not an error
        m_pMessage->setText(tr("%n 首が見つかりました。選んで「移動」を押して下さい。", nullptr,
                               static_cast<int>(found.workPages.size())));
        return false;
    }
    if (!found.ok()) {
        QPalette red = palette();
        red.setColor(QPalette::WindowText, QColor(0xC0, 0, 0));
        m_pMessage->setPalette(red);
        m_pMessage->setText(found.error);
        return false;
    }
    m_pMessage->clear();
    m_Result = found.at;
    return true;
}

void CGoToPageDlg::accept() {
    if (LookUp()) QDialog::accept();
}

}  // namespace koten
