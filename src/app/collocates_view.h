// CCollocatesView: the collocates of the search (CStatsEngine::Collocates,
// the call behind `koten-tool collocates`) in a table: the n-gram, f(pair)
// in the spans, f(collocate) in the range, MI, t-score, G² and logDice.
// Span L/R, n-gram length and minimum frequency ask for a new count
// (ParametersChanged); the order (a measure, highest first, as
// SortCollocates orders) is chosen in its box or by a click on a column.
#pragma once

#include <QWidget>

#include "core/stats/collocates.h"

class QComboBox;
class QLabel;
class QSpinBox;
class QTableWidget;

namespace koten {

class CCollocatesView final : public QWidget {
    Q_OBJECT
public:
    enum Column { kText, kPair, kCollocate, kMi, kT, kG2, kLogDice, kColumns };
    explicit CCollocatesView(QWidget* parent = nullptr);

    CollocateOptions Options() const;
    int NgramLength() const;
    void SetParameters(int left, int right, int n, int minFreq);
    CollocateSort Sort() const;
    void SetSort(CollocateSort by);
    void SetResult(CollocateResult result);
    const CollocateResult& Result() const { return m_Result; }
    QTableWidget* Table() const { return m_pTable; }

signals:
    void ParametersChanged();

private:
    void Fill();

    QSpinBox* m_pLeft = nullptr;
    QSpinBox* m_pRight = nullptr;
    QSpinBox* m_pN = nullptr;
    QSpinBox* m_pMinFreq = nullptr;
    QComboBox* m_pSort = nullptr;
    QLabel* m_pTotals = nullptr;
    QTableWidget* m_pTable = nullptr;
    CollocateResult m_Result;
};

}  // namespace koten
