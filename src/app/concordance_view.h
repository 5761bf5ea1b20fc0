// CConcordanceView: every hit of the search in its context, one row each
// (the lines `koten-tool kwic` prints, from CStatsEngine::Concordance), in
// a table sortable by a header click:
//   書・巻  book order (document, then the hit's place on the page);
//   頁      page number, then book order;
//   前文脈  the left context read backwards from the hit;
//   検索語・後文脈  the hit with its right context.
// The sorts are stable over the search's page order, as the CLI's --sort
// left and --sort right are; a second click reverses. A click on a row
// asks for its page at its hit (HitChosen). Copy puts the selected rows,
// Save every row, as a table after the search's provenance line, as the
// result list saves.
#pragma once

#include <QAbstractTableModel>
#include <QWidget>

#include <vector>

#include "app/stats_engine.h"

class QLabel;
class QTableView;

namespace koten {

class CConcordanceModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { kBook, kVolume, kPage, kLeft, kHit, kRight, kColumns };
    using QAbstractTableModel::QAbstractTableModel;

    void SetLines(std::vector<ConcordanceLine> lines);
    const ConcordanceLine& Line(int row) const { return m_arrLines[m_arrOrder[static_cast<std::size_t>(row)]]; }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order) override;

private:
    std::vector<ConcordanceLine> m_arrLines;  // page order, as found
    std::vector<std::size_t> m_arrOrder;      // row -> line
};

class CConcordanceView final : public QWidget {
    Q_OBJECT
public:
    explicit CConcordanceView(QWidget* parent = nullptr);

    void SetLines(std::vector<ConcordanceLine> lines, const SearchProvenance& provenance);
    CConcordanceModel* Model() const { return m_pModel; }
    QTableView* Table() const { return m_pTable; }
    // The rows (all, or the selected ones) as a table after the provenance.
    std::string TableText(bool selectedOnly, TableFormat format) const;
    void CopySelection() const;
    // Writes every row (UTF-8 with a byte-order mark); whole or not at all.
    bool SaveTo(const QString& path, bool csv) const;

signals:
    void HitChosen(std::int32_t doc, std::int32_t anchor);

private:
    void Save();

    CConcordanceModel* m_pModel = nullptr;
    QTableView* m_pTable = nullptr;
    QLabel* m_pCount = nullptr;
    SearchProvenance m_Provenance;
};

}  // namespace koten
