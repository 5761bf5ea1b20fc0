// CPartChart: a small horizontal bar chart of a character's spread over the
// book's parts: one bar per part, its length the part's occurrences against
// the largest part's, labelled with the part's name and "頁・箇所". Painted
// with QPainter; its size hint grows with the number of parts.
#pragma once

#include <QWidget>

#include <vector>

#include "core/chars/char_card.h"

namespace koten {

class CPartChart : public QWidget {
    Q_OBJECT
public:
    explicit CPartChart(QWidget* parent = nullptr);
    void SetParts(const std::vector<CharPartCount>& parts);
    const std::vector<CharPartCount>& Parts() const { return m_arrParts; }
    QSize sizeHint() const override;
    // The bar's length in pixels for part i at the current width (tests).
    int BarLength(std::size_t i) const;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    int LabelWidth() const;
    std::vector<CharPartCount> m_arrParts;
};

}  // namespace koten
