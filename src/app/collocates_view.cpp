/*
 * Shows collocate rows in a table, with boxes for the span, the n-gram length, the minimum
 * frequency and the order. A changed parameter only emits ParametersChanged; the view counts
 * nothing itself and shows new rows once a caller hands them to SetResult. A new order needs no
 * new count: the sort box's signal runs Fill, which sorts the rows already held and rebuilds the
 * table. Header clicks and SetSort go through the same box, so its index is the one place the
 * order is kept.
 */
#include "app/collocates_view.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/resting_spin_box.h"

namespace koten {

namespace {

// Sort box entries, in box order, with the column each sorts.
struct SortChoice {
    CollocateSort by;
    int column;
    const char* text;
};

// An entry's index here is also its index in the sort box, which is how Sort() and SetSort
// translate between the two. The first entry, logDice, is therefore the order at start.
const SortChoice kSorts[] = {
    {CollocateSort::kLogDice, CCollocatesView::kLogDice, QT_TRANSLATE_NOOP("koten::CCollocatesView", "logDice")},
    {CollocateSort::kMi, CCollocatesView::kMi, QT_TRANSLATE_NOOP("koten::CCollocatesView", "MI")},
    {CollocateSort::kT, CCollocatesView::kT, QT_TRANSLATE_NOOP("koten::CCollocatesView", "t 値")},
    {CollocateSort::kG2, CCollocatesView::kG2, QT_TRANSLATE_NOOP("koten::CCollocatesView", "対数尤度比 (G²)")},
    {CollocateSort::kFrequency, CCollocatesView::kPair, QT_TRANSLATE_NOOP("koten::CCollocatesView", "共起頻度")},
};

// Fixed notation keeps large counts out of exponent form: 1234567 with 0 decimals reads "1234567".
QTableWidgetItem* NumberItem(double value, int decimals) {
    auto* item = new QTableWidgetItem(decimals ? QString::number(value, 'f', decimals) : QString::number(value, 'f', 0));
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

}  // namespace

CCollocatesView::CCollocatesView(QWidget* parent) : QWidget(parent) {
    const auto spin = [this](const char* name, int low, int high, int value) {
        return MakeRestingSpinBox(this, name, low, high, value, [this] { emit ParametersChanged(); });
    };
    m_pLeft = spin("spanLeft", 0, 20, 5);
    m_pRight = spin("spanRight", 0, 20, 5);
    m_pN = spin("ngramLength", 1, 4, 1);
    m_pMinFreq = spin("minFreq", 1, 100000, 3);
    m_pSort = new QComboBox(this);
    m_pSort->setObjectName(QStringLiteral("collocateSort"));
    for (const SortChoice& c : kSorts) m_pSort->addItem(tr(c.text));
    // Connected only after the items are in: adding the first one moves the index from -1 to 0,
    // and Fill would then run before m_pTable exists.
    connect(m_pSort, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { Fill(); });

    auto* controls = new QHBoxLayout;
    const auto add = [&](const QString& label, QWidget* w) {
        auto* l = new QLabel(label, this);
        l->setBuddy(w);
        controls->addWidget(l);
        controls->addWidget(w);
    };
    add(tr("左"), m_pLeft);
    add(tr("右"), m_pRight);
    add(tr("字数"), m_pN);
    add(tr("最小頻度"), m_pMinFreq);
    add(tr("並べ順"), m_pSort);
    controls->addStretch(1);

    m_pTotals = new QLabel(this);
    m_pTable = new QTableWidget(0, kColumns, this);
    m_pTable->setObjectName(QStringLiteral("collocatesTable"));
    // The labels must stay in the order of the Column enum, whose values Fill uses to place the
    // cells.
    m_pTable->setHorizontalHeaderLabels(
        {tr("共起語"), tr("共起頻度"), tr("全体頻度"), tr("MI"), tr("t 値"), tr("G²"), tr("logDice")});
    m_pTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pTable->verticalHeader()->hide();
    m_pTable->verticalHeader()->setDefaultSectionSize(m_pTable->fontMetrics().height() + 6);
    // A click sets the sort box, which refills the table. The kText and kCollocate columns have no
    // entry in kSorts, so clicking them changes nothing; nor does a click on the column already
    // sorted by.
    connect(m_pTable->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        for (int i = 0; i < static_cast<int>(std::size(kSorts)); ++i)
            if (kSorts[i].column == column) m_pSort->setCurrentIndex(i);
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(controls);
    layout->addWidget(m_pTotals);
    layout->addWidget(m_pTable, 1);
}

// The n-gram length is not part of the options; a caller starting a count reads it from
// NgramLength() as well.
CollocateOptions CCollocatesView::Options() const {
    CollocateOptions o;
    o.left = m_pLeft->value();
    o.right = m_pRight->value();
    o.minFreq = m_pMinFreq->value();
    return o;
}

int CCollocatesView::NgramLength() const { return m_pN->value(); }

void CCollocatesView::SetParameters(int left, int right, int n, int minFreq) {
    for (auto [box, value] : {std::pair{m_pLeft, left}, {m_pRight, right}, {m_pN, n}, {m_pMinFreq, minFreq}}) {
        box->setValue(value);
        // Read back from the box because setValue clamps to its range: n = 9 leaves 4 in the box,
        // and 4 is recorded.
        box->setProperty("counted", box->value());
    }
    emit ParametersChanged();
}

// A combo box reports index -1 when nothing is chosen; that falls back to the first entry.
CollocateSort CCollocatesView::Sort() const { return kSorts[std::max(0, m_pSort->currentIndex())].by; }

void CCollocatesView::SetSort(CollocateSort by) {
    for (int i = 0; i < static_cast<int>(std::size(kSorts)); ++i)
        if (kSorts[i].by == by) m_pSort->setCurrentIndex(i);
}

void CCollocatesView::SetResult(CollocateResult result) {
    m_Result = std::move(result);
    m_pTotals->setText(tr("検索語 %1 回・範囲内 %2 個（左右の幅の中 %3 個）")
                           .arg(m_Result.node)
                           .arg(m_Result.rangeTokens)
                           .arg(m_Result.spanTokens));
    Fill();
}

void CCollocatesView::Fill() {
    // Sorts m_Result itself, so Result() returns the rows in the order on show.
    SortCollocates(m_Result.rows, Sort());
    m_pTable->setSortingEnabled(false);
    m_pTable->setRowCount(static_cast<int>(m_Result.rows.size()));
    for (int r = 0; r < static_cast<int>(m_Result.rows.size()); ++r) {
        const CollocateRow& c = m_Result.rows[static_cast<std::size_t>(r)];
        m_pTable->setItem(r, kText, new QTableWidgetItem(QString::fromStdU32String(c.text)));
        m_pTable->setItem(r, kPair, NumberItem(static_cast<double>(c.pair), 0));
        m_pTable->setItem(r, kCollocate, NumberItem(static_cast<double>(c.collocate), 0));
        m_pTable->setItem(r, kMi, NumberItem(c.mi, 3));
        m_pTable->setItem(r, kT, NumberItem(c.t, 3));
        m_pTable->setItem(r, kG2, NumberItem(c.g2, 3));
        m_pTable->setItem(r, kLogDice, NumberItem(c.logDice, 3));
    }
    m_pTable->resizeColumnsToContents();
}

}  // namespace koten
