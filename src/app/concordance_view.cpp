/*
 * Lists search hits in context, one line per hit, and exports them as text. SetLines fills the
 * model with lines in the order given and keeps the provenance that heads each export. Sorting
 * leaves the lines where they are and rebuilds only m_arrOrder, which maps a row on show to its
 * line. Clicks, copying and saving therefore go through the model's Line(row), so they follow the
 * order on the screen. Copying takes the selected rows, saving takes the whole table, and both get
 * their text from TableText.
 */
#include "app/concordance_view.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

#include "app/app_messages.h"
#include "core/common/utf.h"

namespace koten {

namespace {

// NextUtf8Char moves i past the character it reads. Sorting needs whole characters because it
// reverses the left context; reversing the bytes would tear multi-byte characters apart.
std::u32string Chars(const std::string& utf8) {
    std::u32string out;
    for (std::size_t i = 0; i < utf8.size();) out.push_back(NextUtf8Char(utf8, i));
    return out;
}

// Header names of the exported table, in the order in which Fields returns the values; a change to
// one needs the same change to the other. "doc" is exported although the table on screen has no
// such column.
const std::vector<std::string>& Columns() {
    static const std::vector<std::string> kColumns = {"book", "volume", "page", "doc", "left", "hit", "right"};
    return kColumns;
}

std::vector<std::string> Fields(const ConcordanceLine& l) {
    return {Utf16ToUtf8(l.row.book), Utf16ToUtf8(l.row.volume), std::to_string(l.row.page),
            std::to_string(l.row.docIndex), l.hit.left, l.hit.hit, l.hit.right};
}

}  // namespace

void CConcordanceModel::SetLines(std::vector<ConcordanceLine> lines) {
    beginResetModel();
    m_arrLines = std::move(lines);
    m_arrOrder.resize(m_arrLines.size());
    // New lines start in the order received, whatever column the previous ones were sorted by.
    for (std::size_t i = 0; i < m_arrOrder.size(); ++i) m_arrOrder[i] = i;
    endResetModel();
}

// The table is flat, so a valid parent, which would be a cell, has no rows beneath it.
int CConcordanceModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_arrLines.size());
}

int CConcordanceModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumns; }

QVariant CConcordanceModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const ConcordanceLine& l = Line(index.row());
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case kBook: return QString::fromStdU16String(l.row.book);
        case kVolume: return QString::fromStdU16String(l.row.volume);
        case kPage: return l.row.page;
        case kLeft: return QString::fromStdString(l.hit.left);
        case kHit: return QString::fromStdString(l.hit.hit);
        case kRight: return QString::fromStdString(l.hit.right);
        default: return {};
        }
    }
    if (role == Qt::TextAlignmentRole) {
        // The hits stand one above the other.
        if (index.column() == kLeft) return int(Qt::AlignRight | Qt::AlignVCenter);
        if (index.column() == kHit) return int(Qt::AlignCenter);
        if (index.column() == kPage) return int(Qt::AlignRight | Qt::AlignVCenter);
    }
    if (role == Qt::ForegroundRole && index.column() == kHit) return QColor(0xB0, 0x20, 0x20);
    return {};
}

QVariant CConcordanceModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case kBook: return tr("書");
    case kVolume: return tr("巻");
    case kPage: return tr("頁");
    case kLeft: return tr("前文脈");
    case kHit: return tr("検索語");
    case kRight: return tr("後文脈");
    default: return {};
    }
}

void CConcordanceModel::sort(int column, Qt::SortOrder order) {
    if (column < 0 || column >= kColumns) return;
    emit layoutAboutToBeChanged();
    // Sorting starts from the received order, not the one on show, so lines with equal keys fall
    // back to the order SetLines was given.
    std::vector<std::size_t> order0(m_arrLines.size());
    for (std::size_t i = 0; i < order0.size(); ++i) order0[i] = i;
    const bool descending = order == Qt::DescendingOrder;
    const auto stable = [&](const auto& key) {
        std::stable_sort(order0.begin(), order0.end(), [&](std::size_t a, std::size_t b) {
            // Descending swaps the operands instead of reversing the result, so equal lines keep
            // their received order in both directions.
            return descending ? key[b] < key[a] : key[a] < key[b];
        });
    };
    if (column == kLeft || column == kHit || column == kRight) {
        std::vector<std::u32string> key(m_arrLines.size());
        for (std::size_t i = 0; i < key.size(); ++i) {
            const KwicHit& h = m_arrLines[i].hit;
            // The hit and right columns share one key, the hit followed by its right context:
            // lines with the same hit are ordered by what comes after it.
            key[i] = column == kLeft ? Chars(h.left) : Chars(h.hit + h.right);
            // Reversed so that comparison starts at the character next to the hit and moves
            // outward: contexts "xab" and "ycb" become "bax" and "bcy", and the first sorts ahead
            // because a precedes c.
            if (column == kLeft) std::reverse(key[i].begin(), key[i].end());
        }
        stable(key);
    } else {
        // Book order: document, then place on the page; page: its number first.
        std::vector<std::tuple<std::int64_t, std::int32_t, std::int32_t>> key(m_arrLines.size());
        for (std::size_t i = 0; i < key.size(); ++i) {
            const ConcordanceLine& l = m_arrLines[i];
            // The book and volume columns put 0 first, so the document index decides. Page 12 of
            // document 7 then comes before page 3 of document 9; sorted by page, page 3 comes
            // first.
            key[i] = {column == kPage ? l.row.page : 0, l.row.docIndex, l.hit.position};
        }
        stable(key);
    }
    m_arrOrder.swap(order0);
    emit layoutChanged();
}

CConcordanceView::CConcordanceView(QWidget* parent) : QWidget(parent) {
    m_pModel = new CConcordanceModel(this);
    m_pTable = new QTableView(this);
    m_pTable->setObjectName(QStringLiteral("concordanceTable"));
    m_pTable->setModel(m_pModel);
    m_pTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pTable->verticalHeader()->hide();
    m_pTable->verticalHeader()->setDefaultSectionSize(m_pTable->fontMetrics().height() + 6);
    m_pTable->setSortingEnabled(true);
    // Must follow setSortingEnabled, which turns the indicator on. It stays hidden until a column
    // is sorted, because the lines first appear in the order received.
    m_pTable->horizontalHeader()->setSortIndicatorShown(false);
    m_pTable->horizontalHeader()->setStretchLastSection(true);
    m_pTable->setWordWrap(false);
    connect(m_pTable->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
            [this] { m_pTable->horizontalHeader()->setSortIndicatorShown(true); });
    connect(m_pTable, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (!index.isValid()) return;
        // Looked up by the row on show, so after a sort the click still reports the document and
        // anchor of the line under it.
        const ConcordanceLine& l = m_pModel->Line(index.row());
        emit HitChosen(l.row.docIndex, l.hit.firstAnchor);
    });

    m_pCount = new QLabel(this);
    auto* copy = new QPushButton(tr("コピー"), this);
    auto* save = new QPushButton(tr("保存…"), this);
    copy->setObjectName(QStringLiteral("concordanceCopy"));
    save->setObjectName(QStringLiteral("concordanceSave"));
    connect(copy, &QPushButton::clicked, this, &CConcordanceView::CopySelection);
    connect(save, &QPushButton::clicked, this, &CConcordanceView::Save);
    auto* bar = new QHBoxLayout;
    bar->addWidget(m_pCount, 1);
    bar->addWidget(copy);
    bar->addWidget(save);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(bar);
    layout->addWidget(m_pTable, 1);
}

// The provenance is replaced together with the lines, so an export is headed by the search its
// rows came from. The sort arrow is hidden because the new lines are not sorted by a column.
void CConcordanceView::SetLines(std::vector<ConcordanceLine> lines, const SearchProvenance& provenance) {
    m_Provenance = provenance;
    m_pTable->horizontalHeader()->setSortIndicatorShown(false);
    m_pModel->SetLines(std::move(lines));
    m_pCount->setText(tr("%1 件の用例").arg(m_pModel->rowCount()));
    m_pTable->resizeColumnsToContents();
    // The first rows need not hold the widest page number or context.
    const QFontMetrics fm = m_pTable->fontMetrics();
    // These two widths are set after resizeColumnsToContents, which would overwrite them. The page
    // column gets room for five digits and the left context for eleven characters, each plus 12
    // pixels.
    m_pTable->setColumnWidth(CConcordanceModel::kPage, fm.horizontalAdvance(QStringLiteral("00000")) + 12);
    m_pTable->setColumnWidth(CConcordanceModel::kLeft, fm.horizontalAdvance(QString(11, QChar(0x6F22))) + 12);
}

std::string CConcordanceView::TableText(bool selectedOnly, TableFormat format) const {
    std::string out = ProvenanceLine(m_Provenance, format) + TableLine(Columns(), format);
    // The set only answers whether a row is selected. The loop below walks the rows from the top,
    // so selected lines come out in the order on show, not the order they were picked in.
    std::set<int> rows;
    if (selectedOnly)
        for (const QModelIndex& i : m_pTable->selectionModel()->selectedRows()) rows.insert(i.row());
    for (int r = 0; r < m_pModel->rowCount(); ++r)
        if (!selectedOnly || rows.count(r)) out += TableLine(Fields(m_pModel->Line(r)), format);
    return out;
}

// With nothing selected the whole table is copied, rather than a header without rows.
void CConcordanceView::CopySelection() const {
    const bool any = m_pTable->selectionModel() && m_pTable->selectionModel()->hasSelection();
    QApplication::clipboard()->setText(QString::fromStdString(TableText(any, TableFormat::kTsv)));
}

// Writes every row, whatever is selected. QSaveFile writes to a temporary file and replaces the
// target only in commit(), so a failed open or write leaves an existing file as it was.
bool CConcordanceView::SaveTo(const QString& path, bool csv) const {
    QSaveFile file(path);
    // The UTF-8 byte order mark lets spreadsheet programs recognise the encoding.
    const std::string out = "\xEF\xBB\xBF" + TableText(false, csv ? TableFormat::kCsv : TableFormat::kTsv);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(out.data(), static_cast<qint64>(out.size())) != static_cast<qint64>(out.size()) || !file.commit()) {
        ShowAppMessage(tr("用例を保存できませんでした：%1（%2）").arg(path, file.errorString()));
        return false;
    }
    return true;
}

void CConcordanceView::Save() {
    QString selected;
    const QString path = QFileDialog::getSaveFileName(this, tr("用例を保存"),
                                                      QDir::home().filePath(QStringLiteral("koten-kwic.tsv")),
                                                      tr("タブ区切り (*.tsv);;CSV (*.csv)"), &selected);
    if (path.isEmpty()) return;
    // A .csv or .tsv ending decides the format, and the chosen filter counts only without one:
    // "a.tsv" under the CSV filter is still tab-separated, while plain "a" under it becomes CSV.
    // The filter is recognised by its first letters, so a translation of the filter text must keep
    // "CSV" at the start of that entry.
    const bool csv = path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive) ||
                     (!path.endsWith(QLatin1String(".tsv"), Qt::CaseInsensitive) && selected.startsWith(QLatin1String("CSV")));
    // The result is not needed here, since SaveTo reports a failure to the user itself.
    SaveTo(path, csv);
}

}  // namespace koten
