#include "panel/sortlistctrl.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>
#include <numeric>
#include <vector>

namespace koten {

namespace {

constexpr int kDataRole = Qt::UserRole;
constexpr int kCellPadding = 14;   // the style's margins around a cell's text
constexpr int kMinColumnWidth = 24;

// The context column holds its hit "【…】" in the middle: a context too wide
// for its column loses characters from the longer side of the hit first,
// so the hit stays in sight.
class CContextDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const QString fitted = CSortListCtrl::FitContext(option->text, option->fontMetrics, option->rect.width() - kCellPadding);
        if (fitted == option->text) return;
        option->text = fitted;
        option->textElideMode = Qt::ElideNone;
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
    setSortingEnabled(false);  // the panel sorts every row, not only the page on show
    setTextElideMode(Qt::ElideMiddle);
    // The columns always fit the view, so a click never scrolls sideways.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setColumnCount(kColumns);
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(false);
    header()->setStretchLastSection(false);
    header()->setMinimumSectionSize(kMinColumnWidth);
    header()->setSectionResizeMode(QHeaderView::Interactive);
    header()->setTextElideMode(Qt::ElideMiddle);
    setItemDelegateForColumn(kContextColumn, new CContextDelegate(this));
    connect(header(), &QHeaderView::sectionClicked, this, &CSortListCtrl::SortRequested);
}

void CSortListCtrl::AddRow(const QStringList& texts, std::int32_t value) {
    auto* item = new QTreeWidgetItem;
    for (int c = 0; c < texts.size(); ++c) SetCellText(item, c, texts[c]);
    item->setData(0, kDataRole, value);
    addTopLevelItem(item);
}

void CSortListCtrl::SetCellText(QTreeWidgetItem* item, int column, const QString& text) {
    item->setText(column, text);
    item->setToolTip(column, text);
}

QString CSortListCtrl::FitContext(const QString& context, const QFontMetrics& fm, int room) {
    if (room <= 0 || fm.horizontalAdvance(context) <= room) return context;
    const QString ellipsis(QChar(0x2026));
    QString inner = context;
    // A context as the panel shows it begins and ends with "…".
    if (inner.startsWith(ellipsis)) inner.remove(0, 1);
    if (inner.endsWith(ellipsis)) inner.chop(1);
    const qsizetype open = inner.indexOf(QChar(0x3010));
    const qsizetype close = open < 0 ? -1 : inner.indexOf(QChar(0x3011), open);
    if (close < 0) return context;  // no hit: the view's own elision
    QString left = inner.left(open);
    const QString hit = inner.mid(open, close - open + 1);
    QString right = inner.mid(close + 1);
    const auto shown = [&] { return ellipsis + left + hit + right + ellipsis; };
    while (fm.horizontalAdvance(shown()) > room && (!left.isEmpty() || !right.isEmpty())) {
        if (left.size() >= right.size())
            left.remove(0, left.size() > 1 && left.at(0).isHighSurrogate() ? 2 : 1);
        else
            right.chop(right.size() > 1 && right.at(right.size() - 1).isLowSurrogate() ? 2 : 1);
    }
    return shown();
}

std::int32_t CSortListCtrl::RowData(const QTreeWidgetItem* item) {
    return item ? item->data(0, kDataRole).toInt() : -1;
}

void CSortListCtrl::ShowSortIndicator(int column, Qt::SortOrder order) {
    header()->setSortIndicatorShown(column >= 0);
    if (column >= 0) header()->setSortIndicator(column, order);
}

void CSortListCtrl::FitColumns() {
    const int room = viewport()->width();
    if (room <= 0) return;
    const QFontMetrics fm(font());
    const QFontMetrics headerFm(header()->font());
    std::vector<int> want(kColumns, kMinColumnWidth);
    const QTreeWidgetItem* head = headerItem();
    for (int c = 0; c < kColumns; ++c) {
        // The header's sort arrow needs room beside its text.
        int w = headerFm.horizontalAdvance(head->text(c)) + kCellPadding + 12;
        for (int i = 0; i < topLevelItemCount(); ++i)
            w = std::max(w, fm.horizontalAdvance(topLevelItem(i)->text(c)) + kCellPadding);
        want[static_cast<std::size_t>(c)] = std::max(kMinColumnWidth, w);
    }
    // Water-filling: the narrowest columns get all they want as long as an
    // equal share of what is left covers them; the others share the rest.
    std::vector<int> width(kColumns, 0);
    std::vector<int> order(kColumns);
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return want[static_cast<std::size_t>(a)] < want[static_cast<std::size_t>(b)]; });
    int left = room;
    int columnsLeft = kColumns;
    for (int c : order) {
        const int share = std::max(kMinColumnWidth, left / std::max(1, columnsLeft));
        width[static_cast<std::size_t>(c)] = std::min(want[static_cast<std::size_t>(c)], share);
        left -= width[static_cast<std::size_t>(c)];
        --columnsLeft;
    }
    if (left > 0) width[kContextColumn] += left;
    for (int c = 0; c < kColumns; ++c) setColumnWidth(c, width[static_cast<std::size_t>(c)]);
    horizontalScrollBar()->setValue(0);
}

void CSortListCtrl::resizeEvent(QResizeEvent* e) {
    QTreeWidget::resizeEvent(e);
    FitColumns();
}

}  // namespace koten
