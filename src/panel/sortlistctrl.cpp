#include "panel/sortlistctrl.h"

#include <QHeaderView>

namespace koten {

namespace {

constexpr int kDataRole = Qt::UserRole;

// Leading decimal digits of a text, saturating; none reads as 0.
std::int64_t LeadingNumber(const QString& text) {
    std::int64_t n = 0;
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && text[i] == QLatin1Char('-')) {
        negative = true;
        ++i;
    }
    for (; i < text.size() && text[i].isDigit() && text[i].unicode() < 0x80; ++i) {
        if (n < (std::int64_t{1} << 40)) n = n * 10 + (text[i].unicode() - u'0');
    }
    return negative ? -n : n;
}

class CRowItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem& other) const override {
        const int column = treeWidget() ? treeWidget()->sortColumn() : CSortListCtrl::kPageColumn;
        if (column != CSortListCtrl::kPageColumn) return QTreeWidgetItem::operator<(other);
        return LeadingNumber(text(column)) < LeadingNumber(other.text(column));
    }
};

}  // namespace

CSortListCtrl::CSortListCtrl(QWidget* parent) : QTreeWidget(parent) {
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);  // full-row selection
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSortingEnabled(false);
    // The four columns are a little wider than the panel's list; the last
    // (page numbers, left-aligned) shows enough without scrolling sideways.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(false);
    header()->setStretchLastSection(true);  // the context column takes the room there is
    connect(header(), &QHeaderView::sectionClicked, this, [this](int column) {
        if (column == kPageColumn) SortByPage();
    });
}

void CSortListCtrl::AddRow(const QStringList& texts, std::int32_t value) {
    auto* item = new CRowItem(texts);
    // Long volume names are cut by the column; the whole name shows on hover.
    for (int c = 0; c < texts.size(); ++c) item->setToolTip(c, texts[c]);
    item->setData(0, kDataRole, value);
    addTopLevelItem(item);
}

std::int32_t CSortListCtrl::RowData(const QTreeWidgetItem* item) {
    return item ? item->data(0, kDataRole).toInt() : -1;
}

void CSortListCtrl::SortByPage() {
    // The model's sort is stable and keeps the selection with its row.
    sortItems(kPageColumn, Qt::AscendingOrder);
    header()->setSortIndicatorShown(false);
}

}  // namespace koten
