/*
 * Builds the widget that asks for and shows an n-gram frequency list. Two spin boxes hold the
 * length and the number of rows wanted; a change there goes out as ParametersChanged, and the rows
 * come in through SetRows, which fills the table and names the range they belong to. Nothing is
 * counted here, so the table keeps its old rows until SetRows is called again.
 */
#include "app/ngrams_view.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/resting_spin_box.h"

namespace koten {

CNgramsView::CNgramsView(QWidget* parent) : QWidget(parent) {
    const auto spin = [this](const char* name, int low, int high, int value) {
        return MakeRestingSpinBox(this, name, low, high, value, [this] { emit ParametersChanged(); });
    };
    m_pN = spin("ngramN", 1, 6, 2);
    m_pTop = spin("ngramTop", 10, 100000, 200);
    m_pRange = new QLabel(this);
    auto* controls = new QHBoxLayout;
    controls->addWidget(new QLabel(tr("字数"), this));
    controls->addWidget(m_pN);
    controls->addWidget(new QLabel(tr("上位"), this));
    controls->addWidget(m_pTop);
    controls->addWidget(m_pRange, 1);
    m_pTable = new QTableWidget(0, 4, this);
    m_pTable->setObjectName(QStringLiteral("ngramsTable"));
    m_pTable->setHorizontalHeaderLabels({tr("N グラム"), tr("頻度"), tr("頁数"), tr("偏り (DP)")});
    m_pTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pTable->verticalHeader()->setDefaultSectionSize(m_pTable->fontMetrics().height() + 6);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(controls);
    layout->addWidget(m_pTable, 1);
}

int CNgramsView::Length() const { return m_pN->value(); }

int CNgramsView::Top() const { return m_pTop->value(); }

// Sets both boxes before emitting, so a listener that reads Length and Top on this signal sees the
// new pair. The boxes clamp to their limits, which is why "counted" is read back from them: n = 9
// is stored as 6.
void CNgramsView::SetParameters(int n, int top) {
    m_pN->setValue(n);
    m_pN->setProperty("counted", m_pN->value());
    m_pTop->setValue(top);
    m_pTop->setProperty("counted", m_pTop->value());
    emit ParametersChanged();
}

void CNgramsView::SetRows(const std::vector<NgramRow>& rows, const QString& rangeName) {
    m_pRange->setText(tr("範囲：%1").arg(rangeName));
    // Lowering the row count deletes the surplus items; in the rows that stay, setItem deletes the
    // item it replaces, since the table owns them.
    m_pTable->setRowCount(static_cast<int>(rows.size()));
    const auto number = [](const QString& text) {
        auto* item = new QTableWidgetItem(text);
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return item;
    };
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const NgramRow& row = rows[static_cast<std::size_t>(r)];
        m_pTable->setItem(r, 0, new QTableWidgetItem(QString::fromStdU32String(row.text)));
        m_pTable->setItem(r, 1, number(QString::number(row.count)));
        m_pTable->setItem(r, 2, number(QString::number(row.pages)));
        m_pTable->setItem(r, 3, number(QString::number(row.dp, 'f', 3)));
    }
    m_pTable->resizeColumnsToContents();
}

}  // namespace koten
