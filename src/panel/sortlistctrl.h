// CSortListCtrl: the result list, a report view of four columns whose rows
// carry a document number. A click on the header of the page column (3)
// sorts the rows it holds by that column's text read as a decimal number,
// ascending every time; clicks on other headers do nothing. Rows with equal
// pages keep their order.
#pragma once

#include <QTreeWidget>

#include <cstdint>

namespace koten {

class CSortListCtrl : public QTreeWidget {
    Q_OBJECT
public:
    static constexpr int kPageColumn = 3;

    explicit CSortListCtrl(QWidget* parent = nullptr);

    // Appends a row: its column texts and its data value.
    void AddRow(const QStringList& texts, std::int32_t value);
    // Data value of a row, or -1 for a null row.
    static std::int32_t RowData(const QTreeWidgetItem* item);
    // Sorts the rows by the page column, ascending.
    void SortByPage();
};

}  // namespace koten
