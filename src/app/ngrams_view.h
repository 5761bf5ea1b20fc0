// CNgramsView: the most frequent n-grams of the chosen search range
// (CStatsEngine::Ngrams, the call behind `koten-tool ngrams`): the n-gram,
// its count, the pages holding it and Gries's DP. Length and count ask for
// a new list (ParametersChanged).
#pragma once

#include <QWidget>

#include "core/stats/ngrams.h"

class QLabel;
class QSpinBox;
class QTableWidget;

namespace koten {

class CNgramsView final : public QWidget {
    Q_OBJECT
public:
    explicit CNgramsView(QWidget* parent = nullptr);

    int Length() const;
    int Top() const;
    void SetParameters(int n, int top);
    void SetRows(const std::vector<NgramRow>& rows, const QString& rangeName);
    QTableWidget* Table() const { return m_pTable; }

signals:
    void ParametersChanged();

private:
    QSpinBox* m_pN = nullptr;
    QSpinBox* m_pTop = nullptr;
    QLabel* m_pRange = nullptr;
    QTableWidget* m_pTable = nullptr;
};

}  // namespace koten
