// CSortListCtrl: the result list, a report view whose rows carry a document
// number. It shows one list page of rows; the rows themselves are sorted by
// the panel (all of them, across list pages), so a header click only asks
// for a sort (SortRequested) and the panel shows the order with
// ShowSortIndicator. Columns are sized to their content within the view's
// width (FitColumns): a cut text is elided in the middle (the context, whose
// middle is the hit, loses characters at both ends instead), its whole text
// is the cell's tooltip, and the list never scrolls sideways.
#pragma once

#include <QFontMetrics>
#include <QTreeWidget>

#include <cstdint>

namespace koten {

class CSortListCtrl : public QTreeWidget {
    Q_OBJECT
public:
    static constexpr int kCategoryColumn = 0;
    static constexpr int kBookColumn = 1;
    static constexpr int kVolumeColumn = 2;
    static constexpr int kPageColumn = 3;
    static constexpr int kHitsColumn = 4;
    static constexpr int kContextColumn = 5;
    static constexpr int kColumns = 6;

    explicit CSortListCtrl(QWidget* parent = nullptr);

    // Appends a row: its column texts (each also its cell's tooltip) and
    // its data value.
    void AddRow(const QStringList& texts, std::int32_t value);
    // Sets a cell's text and tooltip.
    static void SetCellText(QTreeWidgetItem* item, int column, const QString& text);
    // A context "…left【hit】right…" cut to room pixels as the context column
    // shows it: characters go from the longer side of the hit first, the
    // hit stays whole; a context that fits, or has no hit, comes back as is.
    static QString FitContext(const QString& context, const QFontMetrics& fm, int room);
    // Data value of a row, or -1 for a null row.
    static std::int32_t RowData(const QTreeWidgetItem* item);
    // The header's sort indicator on column, in order; column -1 hides it.
    void ShowSortIndicator(int column, Qt::SortOrder order);
    // Sizes the columns to their texts (header included) within the
    // viewport's width: columns that fit keep their width, the rest share
    // what is left; room to spare goes to the context column.
    void FitColumns();

signals:
    // A header section was clicked.
    void SortRequested(int column);

protected:
    void resizeEvent(QResizeEvent* e) override;
};

}  // namespace koten
