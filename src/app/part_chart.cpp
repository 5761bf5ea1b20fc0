/*
 * Draws one row per part: the name at the right edge of its column, a bar, and the counts just
 * after the bar's end. SetParts stores the data and asks for a new layout and a repaint; the size
 * hint, the bar lengths and the painting are then all worked out from that list and the current
 * font. LabelWidth is the shared measure that keeps them in step.
 */
#include "app/part_chart.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPalette>

#include <algorithm>

namespace koten {

namespace {

constexpr int kRowHeight = 20;
constexpr int kGap = 6;
constexpr int kCountWidth = 150;  // room for "12,345 頁・67,890 箇所"

}  // namespace

CPartChart::CPartChart(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("partChart"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void CPartChart::SetParts(const std::vector<CharPartCount>& parts) {
    m_arrParts = parts;
    // The vertical policy is Fixed, so the height follows the size hint and the layout must ask
    // for it again.
    updateGeometry();
    update();
}

QSize CPartChart::sizeHint() const {
    // Five parts ask for 5 * 20 + 4 = 104 pixels of height; an empty list still gets one row.
    return {LabelWidth() + 200 + kCountWidth, std::max<int>(1, static_cast<int>(m_arrParts.size())) * kRowHeight + 4};
}

int CPartChart::LabelWidth() const {
    const QFontMetrics fm(font());
    int w = 0;
    for (const CharPartCount& p : m_arrParts)
        w = std::max(w, fm.horizontalAdvance(QString::fromStdU16String(p.name)));
    return std::min(w, 160) + kGap;
}

int CPartChart::BarLength(std::size_t i) const {
    if (i >= m_arrParts.size()) return 0;
    std::int64_t most = 0;
    for (const CharPartCount& p : m_arrParts) most = std::max(most, p.count.hits);
    // At width 516 with a label of 166 this leaves 194, so half the largest part's hits give a bar
    // of 97 pixels. The longest bar still has the count's width free behind it.
    const int room = std::max(0, width() - LabelWidth() - kCountWidth - kGap);
    if (most <= 0) return 0;
    // Any occurrence shows at least a sliver, so a rare part is not taken
    // for an empty one.
    const std::int64_t hits = m_arrParts[i].count.hits;
    return hits <= 0 ? 0 : std::max<int>(2, static_cast<int>(room * hits / most));
}

void CPartChart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QFontMetrics fm(font());
    const int label = LabelWidth();
    const QColor bar = palette().color(QPalette::Highlight);
    for (std::size_t i = 0; i < m_arrParts.size(); ++i) {
        const int y = static_cast<int>(i) * kRowHeight;
        const CharPartCount& part = m_arrParts[i];
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(QRect(0, y, label - kGap, kRowHeight), Qt::AlignVCenter | Qt::AlignRight,
                   fm.elidedText(QString::fromStdU16String(part.name), Qt::ElideRight, label - kGap));
        const int length = BarLength(i);
        p.fillRect(QRect(label, y + 4, length, kRowHeight - 8), bar);
        p.drawText(QRect(label + length + kGap, y, kCountWidth, kRowHeight), Qt::AlignVCenter | Qt::AlignLeft,
                   tr("%L1 頁・%L2 箇所").arg(part.count.pages).arg(part.count.hits));
    }
}

}  // namespace koten
