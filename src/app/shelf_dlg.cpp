/*
 * Lists the shelf's books, searches them all, and leaves the user's pick in m_Choice for the
 * caller. The constructor builds both lists; Search refills the lower one from m_Result. Rows are
 * tied to data by position alone: row i of the book list is m_Books[i] and row i of the results is
 * m_Result.rows[i], so sorting or filtering either list would need another link. OpenBook and
 * OpenResult turn the current row into a choice and accept the dialog, while closing it leaves the
 * choice untouched.
 */
#include "app/shelf_dlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/search/query_check.h"
#include "panel/core_text.h"
#include "panel/keyword_edit.h"

namespace koten {

namespace {

QString Utf8(const std::string& s) { return QString::fromStdString(s); }

// 1572864 bytes give "1.5 MiB"; dividing as double keeps the fraction for the one decimal.
QString SizeText(std::uint64_t bytes) {
    return QStringLiteral("%1 MiB").arg(static_cast<double>(bytes) / (1024.0 * 1024.0), 0, 'f', 1);
}

}  // namespace

CShelfDlg::CShelfDlg(std::vector<ShelfBook> books, const QString& currentDir, QWidget* parent)
    : QDialog(parent), m_Books(std::move(books)) {
    setWindowTitle(tr("書庫"));
    setObjectName(QStringLiteral("shelfDialog"));
    auto* layout = new QVBoxLayout(this);

    layout->addWidget(new QLabel(tr("書庫の本（開く本を選んでください）:"), this));
    m_pBooks = new QTreeWidget(this);
    m_pBooks->setObjectName(QStringLiteral("shelfBooks"));
    m_pBooks->setRootIsDecorated(false);
    m_pBooks->setHeaderLabels({tr("名前"), tr("頁数"), tr("容量"), tr("出典")});
    const QString current = QDir(currentDir).absolutePath();
    for (const ShelfBook& b : m_Books) {
        // Both sides are made absolute, so a relative and an absolute spelling of one folder
        // match; symbolic links are not resolved.
        const bool onShow = QDir(Utf8(b.dir)).absolutePath() == current;
        // The header's source line tells books apart (its first line is the
        // same for every book Koten builds); the whole header and the
        // folder are in the tool tip.
        const QString title = Utf8(b.title);
        // Takes the second " / " part of the title: "A / source: B / C" gives "source: B", and
        // dropping the 8 characters of the prefix leaves "B". A title without a second part shows
        // its first instead.
        QString source = title.section(QStringLiteral(" / "), 1, 1);
        if (source.startsWith(QLatin1String("source: "))) source = source.mid(8);
        if (source.isEmpty()) source = title.section(QStringLiteral(" / "), 0, 0);
        auto* item = new QTreeWidgetItem(m_pBooks, {b.isDefault ? tr("既定の本") : Utf8(b.name),
                                                    QLocale().toString(b.pages), SizeText(b.bytes), source});
        for (int c = 0; c < 4; ++c) item->setToolTip(c, title + QStringLiteral("\n") + Utf8(b.dir));
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        if (onShow) {
            QFont f = item->font(0);
            f.setBold(true);
            for (int c = 0; c < 4; ++c) item->setFont(c, f);
            item->setText(0, item->text(0) + tr("（表示中）"));
            // Also preselects the book on show, so that OpenBook has a row to work on without a
            // click.
            m_pBooks->setCurrentItem(item);
        }
    }
    m_pBooks->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_pBooks->setMinimumHeight(120);
    layout->addWidget(m_pBooks, 1);
    connect(m_pBooks, &QTreeWidget::itemActivated, this, [this] { OpenBook(); });

    auto* search = new QGroupBox(tr("すべての本で検索"), this);
    auto* sl = new QVBoxLayout(search);
    auto* row = new QHBoxLayout;
    m_pQuery = new QLineEdit(search);
    m_pQuery->setObjectName(QStringLiteral("shelfQuery"));
    m_pQuery->setPlaceholderText(tr("キーワード（空白で区切る）"));
    auto* go = new QPushButton(tr("検索"), search);
    m_pOr = new QCheckBox(tr("いずれかを含む (OR)"), search);
    m_pVariants = new QCheckBox(tr("異体字も検索"), search);
    m_pVariants->setChecked(true);
    row->addWidget(m_pQuery, 1);
    row->addWidget(m_pOr);
    row->addWidget(m_pVariants);
    row->addWidget(go);
    sl->addLayout(row);
    m_pStatistics = new QLabel(search);
    m_pStatistics->setObjectName(QStringLiteral("shelfStatistics"));
    m_pStatistics->setWordWrap(true);
    sl->addWidget(m_pStatistics);
    m_pResults = new QTreeWidget(search);
    m_pResults->setObjectName(QStringLiteral("shelfResults"));
    m_pResults->setRootIsDecorated(false);
    m_pResults->setHeaderLabels({tr("本"), tr("部"), tr("書"), tr("巻"), tr("頁"), tr("ヒット数")});
    // Fixed starting widths: fitting the columns to the rows on show would
    // cut the numbers of rows further down.
    const int widths[] = {120, 60, 150, 150, 70, 70};
    for (int c = 0; c < 6; ++c) m_pResults->header()->resizeSection(c, widths[c]);
    sl->addWidget(m_pResults, 1);
    layout->addWidget(search, 2);
    connect(go, &QPushButton::clicked, this, &CShelfDlg::Search);
    connect(m_pResults, &QTreeWidget::itemActivated, this, [this] { OpenResult(); });

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* open = buttons->addButton(tr("開く"), QDialogButtonBox::AcceptRole);
    // Push buttons inside a QDialog are auto-default unless told otherwise, so a button added here
    // needs the same call.
    open->setAutoDefault(false);
    go->setDefault(false);
    go->setAutoDefault(false);
    QPushButton* close = buttons->addButton(QDialogButtonBox::Close);
    close->setText(tr("閉じる"));
    // Enter in the keyword field searches; no button takes it as well.
    close->setAutoDefault(false);
    connect(open, &QPushButton::clicked, this, [this] {
        if (m_pResults->hasFocus() && m_pResults->currentItem())
            OpenResult();
        else
            OpenBook();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(900, 620);
}

void CShelfDlg::keyPressEvent(QKeyEvent* e) {
    // Enter searches from the keyword field and opens from a list, never
    // through a default button.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (m_pQuery->hasFocus())
            Search();
        else if (m_pResults->hasFocus())
            OpenResult();
        else if (m_pBooks->hasFocus())
            OpenBook();
        // Accepted even when none of the three has focus, so Enter on a check box does nothing and
        // never reaches QDialog, which would look for a default button. Other keys, Escape among
        // them, keep QDialog's handling.
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void CShelfDlg::Search() {
    // The list and m_Result are emptied together, before the query is checked, so a refused query
    // leaves no rows that point into old results.
    m_pResults->clear();
    m_Result = ShelfSearchResult{};
    const std::u16string query = CKeywordEdit::SearchTextOf(m_pQuery->text()).toStdU16String();
    const QueryCheck check = CheckQuery(query);
    if (!check.ok()) {
        m_pStatistics->setText(CoreText(check.Message()));
        return;
    }
    ShelfQuery q;
    q.query = query;
    q.useOr = m_pOr->isChecked();
    q.foldVariants = m_pVariants->isChecked();
    QProgressDialog progress(tr("すべての本を検索しています…"), tr("中止"), 0, static_cast<int>(m_Books.size()), this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // setValue on a modal QProgressDialog processes pending events, which is what lets a click on
    // the cancel button register; the callback then returns false.
    m_Result = SearchShelf(m_Books, q, [&progress](std::size_t done, std::size_t) {
        progress.setValue(static_cast<int>(done));
        return !progress.wasCanceled();
    });
    // Undoes the one setOverrideCursor above. Qt stacks these, so an early return added between
    // the two would leave the wait cursor on.
    QApplication::restoreOverrideCursor();
    // Whatever rows came back are listed, after a cancel too. r.book is an index into m_Books,
    // whose order therefore has to hold while results are on show.
    for (const ShelfRow& r : m_Result.rows) {
        const ShelfBook& b = m_Books[r.book];
        auto* item = new QTreeWidgetItem(
            m_pResults, {b.isDefault ? tr("既定の本") : Utf8(b.name), QString::fromStdU16String(r.row.category),
                         QString::fromStdU16String(r.row.book), QString::fromStdU16String(r.row.volume),
                         QString::number(r.row.page), QString::number(r.row.hits)});
        item->setTextAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(5, Qt::AlignRight | Qt::AlignVCenter);
    }
    // Totals over the books, with pages and hits read by the same index as m_Books. The comparison
    // adds 1 for a book with at least one page: page counts of 3, 0 and 2 make 2 books.
    std::size_t withRows = 0;
    std::int64_t hits = 0;
    for (std::size_t b = 0; b < m_Books.size(); ++b) {
        withRows += m_Result.pages[b] > 0;
        hits += m_Result.hits[b];
    }
    QString line = tr("%1冊中%2冊に %3頁、ヒット数 %4")
                       .arg(m_Books.size())
                       .arg(withRows)
                       .arg(QLocale().toString(static_cast<qlonglong>(m_Result.rows.size())))
                       .arg(QLocale().toString(static_cast<qlonglong>(hits)));
    for (const std::string& p : m_Result.problems) line += QStringLiteral("\n") + tr("開けない本: %1").arg(Utf8(p));
    m_pStatistics->setText(line);
    // Gives OpenResult a current row right after a search.
    if (m_pResults->topLevelItemCount() > 0) m_pResults->setCurrentItem(m_pResults->topLevelItem(0));
}

void CShelfDlg::OpenBook() {
    const int i = m_pBooks->indexOfTopLevelItem(m_pBooks->currentItem());
    // Without a current item the index is -1, and the dialog simply stays open.
    if (i < 0 || static_cast<std::size_t>(i) >= m_Books.size()) return;
    // Starts from a fresh ShelfChoice, so doc stays -1 and query empty, which tells a plain book
    // from a search result.
    m_Choice = ShelfChoice{};
    m_Choice.dir = Utf8(m_Books[static_cast<std::size_t>(i)].dir);
    m_Choice.name = Utf8(m_Books[static_cast<std::size_t>(i)].name);
    accept();
}

void CShelfDlg::OpenResult() {
    const int i = m_pResults->indexOfTopLevelItem(m_pResults->currentItem());
    if (i < 0 || static_cast<std::size_t>(i) >= m_Result.rows.size()) return;
    const ShelfRow& r = m_Result.rows[static_cast<std::size_t>(i)];
    m_Choice = ShelfChoice{};
    m_Choice.dir = Utf8(m_Books[r.book].dir);
    m_Choice.name = Utf8(m_Books[r.book].name);
    // The list shows row.page, but the choice carries row.docIndex; the two are separate fields.
    m_Choice.doc = r.row.docIndex;
    m_Choice.query = m_pQuery->text();
    m_Choice.useOr = m_pOr->isChecked();
    m_Choice.foldVariants = m_pVariants->isChecked();
    accept();
}

}  // namespace koten
