// The search tab's advanced syntax and narrowing: the 「詳細検索」 check box
// (kept in the settings), 「結果内検索」 (the keyword field's query within the
// pages on show), the trail of steps with links back to earlier ones, and
// 「戻る」. Each step is a whole search (RunSearch) with its own snapshot, so
// the rows, stepping, result pages and marks all follow the step on show.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSignalBlocker>

#include <algorithm>

#include "panel/keyword_edit.h"
#include "panel/leftform.h"
#include "panel/panel_ids.h"

namespace koten {

namespace {

const char* const kAdvancedKey = "search/advanced";
// Steps in the trail: the earlier ones are links back.
const QString kTrailSeparator = QStringLiteral(" › ");

}  // namespace

void CLeftForm::BuildNarrowingControls(QWidget* page) {
    // As AddControl names and files the tab's controls.
    const auto add = [this](int id, auto* widget) {
        widget->setObjectName(QStringLiteral("idc%1").arg(id));
        m_mapControls.insert(id, widget);
        return widget;
    };
    m_pAdvanced = add(IDC_ADVANCED, new QCheckBox(tr("詳細検索"), page));
    m_pAdvanced->setToolTip(
        tr("-甲：甲のある頁を除く　甲 NEAR/5 乙：甲と乙が5字以内　甲 BEFORE/5 乙：甲の後5字以内に乙"));
    m_pNarrow = add(IDC_NARROW, new QPushButton(tr("結果内検索"), page));
    m_pNarrow->setAutoDefault(false);
    m_pNarrow->setToolTip(tr("今の検索結果の頁だけをキーワードで検索します"));
    m_pNarrow->setEnabled(false);
    m_pTrailLabel = add(IDC_NARROW_TRAIL, new QLabel(page));
    m_pTrailLabel->setTextFormat(Qt::RichText);
    m_pTrailLabel->hide();
    m_pBack = add(IDC_NARROW_BACK, new QPushButton(tr("戻る"), page));
    m_pBack->setAutoDefault(false);
    m_pBack->setToolTip(tr("一つ前の検索結果に戻ります"));
    m_pBack->hide();
    connect(m_pAdvanced, &QCheckBox::toggled, this, [this](bool on) {
        m_bAdvanced = on;
        if (m_pSettings) m_pSettings->setValue(QLatin1String(kAdvancedKey), on);
    });
    connect(m_pNarrow, &QPushButton::clicked, this, &CLeftForm::OnNarrow);
    connect(m_pBack, &QPushButton::clicked, this, [this] { StepBack(); });
    connect(m_pTrailLabel, &QLabel::linkActivated, this,
            [this](const QString& link) { StepBack(static_cast<std::size_t>(link.toUInt())); });
}

void CLeftForm::RestoreAdvancedOption() {
    if (!m_pSettings || !m_pAdvanced) return;
    m_bAdvanced = m_pSettings->value(QLatin1String(kAdvancedKey), false).toBool();
    const QSignalBlocker block(m_pAdvanced);
    m_pAdvanced->setChecked(m_bAdvanced);
}

void CLeftForm::OnNarrow() {
    if (m_Trail.Empty() || !m_bSearched) return;
    const std::vector<std::uint32_t> within = *m_Trail.Within();
    if (!RunSearch(&within, TrailText(m_arrTrailSearches.size()))) return;
    std::vector<std::uint32_t> pages;
    for (const SearchNodeTag& row : m_SearchNodes) pages.push_back(static_cast<std::uint32_t>(row.docIndex));
    m_Trail.Narrow({m_Search.typed.toStdU16String(), m_Search.advanced, std::move(pages)});
    m_arrTrailSearches.push_back(m_Search);
    UpdateTrail();
}

bool CLeftForm::StepBack(std::size_t step) {
    if (step + 1 >= m_Trail.Depth() || step >= m_arrTrailSearches.size()) return false;
    while (m_Trail.Depth() > step + 1) m_Trail.StepBack();
    m_arrTrailSearches.resize(step + 1);
    // The step's own snapshot: its query, options and range, as a history
    // entry restores them.
    const SearchSnapshot s = m_arrTrailSearches[step];
    m_pKeyword->setText(s.typed);
    m_bOr = s.useOr;
    m_bVariant = s.foldVariants;
    m_bAdvanced = s.advanced;
    SetTarget(s.target);
    WriteOptionControls();
    if (s.range == kWholeBookRange || ItemOfRecord(s.range)) {
        SetRange(s.range);
        SelectRangeInTree(s.range);
    }
    const std::vector<std::uint32_t>* before = m_Trail.WithinOf(step);
    const std::vector<std::uint32_t> within = before ? *before : std::vector<std::uint32_t>();
    if (!RunSearch(before ? &within : nullptr, TrailText(step))) return false;
    m_arrTrailSearches[step] = m_Search;
    UpdateTrail();
    return true;
}

QString CLeftForm::TrailText(std::size_t steps) const {
    QStringList earlier;
    for (std::size_t k = 0; k < steps && k < m_arrTrailSearches.size(); ++k) earlier << m_arrTrailSearches[k].typed;
    return earlier.join(QStringLiteral(" > "));
}

void CLeftForm::UpdateTrail() {
    // The snapshot names the steps it ran within (saved tables say so); it
    // is named so when taken, before anyone is told of the search.
    m_Search.within = TrailText(m_arrTrailSearches.empty() ? 0 : m_arrTrailSearches.size() - 1);
    if (!m_arrTrailSearches.empty()) m_arrTrailSearches.back().within = m_Search.within;

    const bool narrowed = m_Trail.Depth() > 1;
    QString html;
    for (std::size_t k = 0; k < m_arrTrailSearches.size(); ++k) {
        const QString q = m_arrTrailSearches[k].typed.toHtmlEscaped();
        if (k) html += kTrailSeparator;
        html += k + 1 < m_arrTrailSearches.size() ? QStringLiteral("<a href=\"%1\">%2</a>").arg(k).arg(q)
                                                  : QStringLiteral("<b>%1</b>").arg(q);
    }
    m_pTrailLabel->setText(html);
    m_pTrailLabel->setToolTip(narrowed ? tr("結果内検索の手順：前の段階をクリックするとそこに戻ります") : QString());
    m_pTrailLabel->setVisible(narrowed);
    m_pBack->setVisible(narrowed);
    m_pBack->setEnabled(m_Trail.CanStepBack());
    m_pNarrow->setEnabled(m_bSearched && !m_SearchNodes.empty());
    LayoutControls();
}

int CLeftForm::PlaceAdvancedRow(int y, int width, int lineH) {
    const int buttonW = std::max(70, m_pNarrow->fontMetrics().horizontalAdvance(m_pNarrow->text()) + 20);
    const int h = std::max(lineH + 6, m_pNarrow->sizeHint().height());
    m_pAdvanced->setGeometry(5 - 3, y - 24, std::max(0, width - buttonW - 25), h);
    m_pNarrow->setGeometry(width - 12 - buttonW - 3, y - 24, buttonW, h);
    return h + 5;
}

int CLeftForm::PlaceTrail(int y, int width, int lineH) {
    if (m_pTrailLabel->isHidden()) return 0;
    const int backW = std::max(40, m_pBack->fontMetrics().horizontalAdvance(m_pBack->text()) + 20);
    const int h = std::max(lineH + 6, m_pBack->sizeHint().height());
    // Panel coordinates, as LayoutControls places (origin 3, 24).
    m_pTrailLabel->setGeometry(5 - 3, y + 2 - 24, std::max(0, width - backW - 25), h);
    m_pBack->setGeometry(width - 12 - backW - 3, y + 2 - 24, backW, h);
    return h + 4;
}

}  // namespace koten
