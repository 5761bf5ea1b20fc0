/*
 * Draws one distribution result in two ways, as a bar for each record and as a strip of marks by
 * page. SetResult stores the result, hands the strip its points and calls Fill, which rebuilds the
 * bars, axes, title and note. The checkbox reruns Fill on the stored data, while a change of level
 * only emits LevelChanged, since new rates have to come in through SetResult. The TSV exports read
 * the stored result; the picture exports draw the widgets at their present size.
 */
#include "app/distribution_chart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSaveFile>
#include <QSvgGenerator>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "app/app_messages.h"
#include "core/common/utf.h"

namespace koten {

namespace {

// Blank pixels at both ends of the strip; XOf and paintEvent must share it, or marks and baseline
// drift apart.
constexpr int kStripMargin = 8;

// A picture of a widget as it is drawn on screen.
bool SavePicture(QWidget* w, const QString& path) {
    // The suffix alone decides, in upper or lower case: chart.SVG is painted as vectors, and every
    // other name gets PNG bytes whatever its extension.
    if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        QSvgGenerator svg;
        svg.setFileName(path);
        svg.setSize(w->size());
        svg.setViewBox(QRect(QPoint(0, 0), w->size()));
        svg.setTitle(w->windowTitle());
        QPainter painter;
        if (!painter.begin(&svg)) return false;
        w->render(&painter);
        return painter.end();
    }
    return w->grab().save(path, "PNG");
}

// The byte-order mark lets spreadsheet programs recognise UTF-8. QSaveFile writes to a temporary
// file that commit renames, so a failed or short write leaves an older file at path as it was.
bool SaveText(const QString& path, const std::string& text) {
    QSaveFile file(path);
    const std::string out = "\xEF\xBB\xBF" + text;
    return file.open(QIODevice::WriteOnly) &&
           file.write(out.data(), static_cast<qint64>(out.size())) == static_cast<qint64>(out.size()) && file.commit();
}

std::string Decimal(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.4f", v);
    return buf;
}

}  // namespace

CHitStrip::CHitStrip(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("hitStrip"));
    setMinimumHeight(60);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

QSize CHitStrip::sizeHint() const { return {400, 70}; }

// The points must come in ascending ordinal order, because PointAt searches them by bisection. The
// maximum starts at 1, so paintEvent can divide by it even when no point has hits.
void CHitStrip::SetPoints(std::vector<StripPoint> points, std::uint64_t pages) {
    m_arrPoints = std::move(points);
    m_nPages = pages;
    m_nMaxHits = 1;
    for (const StripPoint& p : m_arrPoints) m_nMaxHits = std::max(m_nMaxHits, p.hits);
    update();
}

// Spreads ordinals 0 to m_nPages - 1 between the margins. At width 400 the span is 384, so ordinal
// 50 of 101 pages lands on 8 + 50 * 384 / 100 = 200. A single page would divide by zero and goes
// to the left margin instead.
int CHitStrip::XOf(std::uint64_t ordinal) const {
    const int span = std::max(1, width() - 2 * kStripMargin);
    if (m_nPages <= 1) return kStripMargin;
    return kStripMargin + static_cast<int>(static_cast<double>(ordinal) * span / static_cast<double>(m_nPages - 1));
}

int CHitStrip::PointAt(int x) const {
    if (m_arrPoints.empty()) return -1;
    // Points are in ordinal order, so in x order.
    const auto it = std::lower_bound(m_arrPoints.begin(), m_arrPoints.end(), x,
                                     [this](const StripPoint& p, int at) { return XOf(p.ordinal) < at; });
    // The search gives the first point at or right of x, so the nearest is that one or its left
    // neighbour. With marks at 100 and 110, a click at 104 picks 100 (4 against 6); at 105 the
    // right one wins, as it is tried first and a tie does not replace it. Past the last mark only
    // the neighbour counts.
    int best = -1, bestDistance = 0;
    for (auto c : {it, it == m_arrPoints.begin() ? it : it - 1}) {
        if (c == m_arrPoints.end()) continue;
        const int d = std::abs(XOf(c->ordinal) - x);
        if (best < 0 || d < bestDistance) {
            best = static_cast<int>(c - m_arrPoints.begin());
            bestDistance = d;
        }
    }
    return best;
}

void CHitStrip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().base());
    const int baseline = height() - 14;
    p.setPen(palette().color(QPalette::Mid));
    p.drawLine(kStripMargin, baseline, width() - kStripMargin, baseline);
    p.setPen(QColor(0x20, 0x50, 0xA0));
    // At height 70 the baseline is 56 and top is 50: the fullest page gets 6 + 46 = 52 pixels, and
    // a page with 1 hit against 100 gets 6 + 4.6. The fixed 6 keeps the smallest mark visible.
    const double top = baseline - 6;
    for (const StripPoint& pt : m_arrPoints) {
        const int x = XOf(pt.ordinal);
        // Square root: one page of many hits does not flatten the rest.
        const double h = 6 + (top - 4) * std::sqrt(static_cast<double>(pt.hits) / m_nMaxHits);
        p.drawLine(x, baseline, x, static_cast<int>(baseline - h));
    }
    p.setPen(palette().color(QPalette::Text));
    p.drawText(QRect(kStripMargin, baseline + 1, width() - 2 * kStripMargin, 13), Qt::AlignLeft, tr("最初の頁"));
    p.drawText(QRect(kStripMargin, baseline + 1, width() - 2 * kStripMargin, 13), Qt::AlignRight, tr("最後の頁"));
}

void CHitStrip::mousePressEvent(QMouseEvent* e) {
    const int i = PointAt(static_cast<int>(e->position().x()));
    if (i >= 0 && e->button() == Qt::LeftButton) emit PageChosen(static_cast<std::int32_t>(m_arrPoints[static_cast<std::size_t>(i)].doc));
}

CDistributionView::CDistributionView(QWidget* parent) : QWidget(parent) {
    m_pLevel = new QComboBox(this);
    m_pLevel->setObjectName(QStringLiteral("distributionLevel"));
    // Items go in before the connection: the first one added moves the index from -1 to 0, which
    // would emit LevelChanged during construction.
    m_pLevel->addItems({tr("部ごと"), tr("書ごと"), tr("巻ごと")});
    connect(m_pLevel, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { emit LevelChanged(); });
    m_pNormalised = new QCheckBox(tr("1万字あたり"), this);
    m_pNormalised->setObjectName(QStringLiteral("distributionNormalised"));
    // Set before toggled is connected, because Fill needs the series and chart, which do not exist
    // yet.
    m_pNormalised->setChecked(true);
    connect(m_pNormalised, &QCheckBox::toggled, this, [this] { Fill(); });
    m_pNote = new QLabel(this);

    const auto button = [this](const QString& text, bool strip, bool numbers) {
        auto* b = new QPushButton(text, this);
        connect(b, &QPushButton::clicked, this, [this, strip, numbers] { SaveWithDialog(strip, numbers); });
        return b;
    };
    auto* top = new QHBoxLayout;
    top->addWidget(m_pLevel);
    top->addWidget(m_pNormalised);
    top->addStretch(1);
    top->addWidget(button(tr("グラフを画像で保存…"), false, false));
    top->addWidget(button(tr("数値を保存…"), false, true));

    m_pChart = new QChart;
    m_pChart->legend()->hide();
    m_pChart->setAnimationOptions(QChart::NoAnimation);
    m_pSeries = new QBarSeries(m_pChart);
    m_pChart->addSeries(m_pSeries);
    auto* xAxis = new QBarCategoryAxis(m_pChart);
    auto* yAxis = new QValueAxis(m_pChart);
    yAxis->setLabelFormat(QStringLiteral("%.1f"));
    m_pChart->addAxis(xAxis, Qt::AlignBottom);
    m_pChart->addAxis(yAxis, Qt::AlignLeft);
    m_pSeries->attachAxis(xAxis);
    m_pSeries->attachAxis(yAxis);
    connect(m_pSeries, &QBarSeries::clicked, this, [this](int index, QBarSet*) {
        // Only a positive record is passed on, which also drops the -1 for an index out of range.
        const std::int32_t r = RecordOfBar(index);
        if (r > 0) emit RangeChosen(r);
    });
    // The view takes ownership of the chart, which was made without a parent.
    m_pView = new QChartView(m_pChart, this);
    m_pView->setObjectName(QStringLiteral("distributionChart"));
    m_pView->setRenderHint(QPainter::Antialiasing);
    m_pView->setMinimumHeight(200);

    m_pStrip = new CHitStrip(this);
    connect(m_pStrip, &CHitStrip::PageChosen, this, &CDistributionView::PageChosen);
    auto* stripBar = new QHBoxLayout;
    stripBar->addWidget(new QLabel(tr("範囲の最初の頁から最後の頁まで（クリックでその頁を開く）"), this), 1);
    stripBar->addWidget(button(tr("画像で保存…"), true, false));
    stripBar->addWidget(button(tr("数値を保存…"), true, true));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(top);
    layout->addWidget(m_pNote);
    layout->addWidget(m_pView, 1);
    layout->addLayout(stripBar);
    layout->addWidget(m_pStrip);
}

int CDistributionView::Level() const { return m_pLevel->currentIndex() + 1; }

// Levels out of range are pulled in, so 7 selects volumes. A real change emits LevelChanged, just
// as the user's own choice does.
void CDistributionView::SetLevel(int level) { m_pLevel->setCurrentIndex(std::clamp(level, 1, 3) - 1); }

bool CDistributionView::Normalised() const { return m_pNormalised->isChecked(); }

void CDistributionView::SetNormalised(bool on) { m_pNormalised->setChecked(on); }

std::int32_t CDistributionView::RecordOfBar(int i) const {
    return i >= 0 && i < static_cast<int>(m_Result.rates.size()) ? m_Result.rates[static_cast<std::size_t>(i)].record
                                                                  : -1;
}

void CDistributionView::SetResult(DistributionResult result, const QString& keywords,
                                  const SearchProvenance& provenance) {
    // Stored first, because the strip gets a copy of its points from here and Fill reads it
    // together with the keywords.
    m_Result = std::move(result);
    m_strKeywords = keywords;
    m_Provenance = provenance;
    m_pStrip->SetPoints(m_Result.strip, m_Result.rangePages);
    Fill();
}

void CDistributionView::Fill() {
    const bool rate = Normalised();
    // Clearing deletes the old bar set; the append below gives the new one to the series.
    m_pSeries->clear();
    auto* set = new QBarSet(rate ? tr("1万字あたり") : tr("件数"));
    QStringList names;
    double top = 0;
    // Every rate needs a name at the same index. Bars are added in this order, so RecordOfBar can
    // look up a clicked bar by its index.
    for (std::size_t i = 0; i < m_Result.rates.size(); ++i) {
        const NodeRate& n = m_Result.rates[i];
        const double v = rate ? n.per10k : static_cast<double>(n.hits);
        *set << v;
        top = std::max(top, v);
        names << QString::fromStdU16String(m_Result.names[i]);
    }
    m_pSeries->append(set);
    if (auto* x = qobject_cast<QBarCategoryAxis*>(m_pChart->axes(Qt::Horizontal).value(0))) {
        x->clear();
        x->append(names);
        x->setLabelsAngle(names.size() > 8 ? -90 : 0);
        x->setTruncateLabels(false);  // rotated names are short: whole, not "…"
    }
    if (auto* y = qobject_cast<QValueAxis*>(m_pChart->axes(Qt::Vertical).value(0))) {
        // Leaves five percent above the tallest bar: 20 gives a range of 0 to 21. With no hits it
        // is 0 to 1, so the axis never collapses to zero height.
        y->setRange(0, top > 0 ? top * 1.05 : 1);
        y->setTitleText(rate ? tr("件／1万字") : tr("件数"));
    }
    m_pChart->setTitle(rate ? tr("「%1」の分布（1万字あたり）").arg(m_strKeywords)
                            : tr("「%1」の分布（件数）").arg(m_strKeywords));
    std::int64_t hits = 0;
    for (const StripPoint& p : m_Result.strip) hits += p.hits;
    m_pNote->setText(tr("%1 頁に %2 件（範囲は %3 頁）").arg(m_Result.strip.size()).arg(hits).arg(m_Result.rangePages));
}

bool CDistributionView::ExportChart(const QString& path) const { return SavePicture(m_pView, path); }

bool CDistributionView::ExportStrip(const QString& path) const { return SavePicture(m_pStrip, path); }

// Writes both hits and per10k whatever the checkbox says, so the saved table does not depend on
// the current display.
bool CDistributionView::ExportChartTsv(const QString& path) const {
    std::string out = ProvenanceLine(m_Provenance, TableFormat::kTsv) +
                      TableLine({"record", "node", "pages", "hits", "characters", "per10k"}, TableFormat::kTsv);
    for (std::size_t i = 0; i < m_Result.rates.size(); ++i) {
        const NodeRate& n = m_Result.rates[i];
        out += TableLine({std::to_string(n.record), Utf16ToUtf8(m_Result.names[i]), std::to_string(n.pages),
                          std::to_string(n.hits), std::to_string(n.characters), Decimal(n.per10k)},
                         TableFormat::kTsv);
    }
    return SaveText(path, out);
}

bool CDistributionView::ExportStripTsv(const QString& path) const {
    std::string out = ProvenanceLine(m_Provenance, TableFormat::kTsv) +
                      TableLine({"ordinal", "doc", "hits"}, TableFormat::kTsv);
    for (const StripPoint& p : m_Result.strip)
        out += TableLine({std::to_string(p.ordinal), std::to_string(p.doc), std::to_string(p.hits)}, TableFormat::kTsv);
    return SaveText(path, out);
}

void CDistributionView::SaveWithDialog(bool strip, bool numbers) {
    const QString base = strip ? QStringLiteral("koten-strip") : QStringLiteral("koten-distribution");
    const QString path =
        numbers ? QFileDialog::getSaveFileName(this, tr("数値を保存"), QDir::home().filePath(base + QStringLiteral(".tsv")),
                                               tr("タブ区切り (*.tsv)"))
                : QFileDialog::getSaveFileName(this, tr("画像を保存"), QDir::home().filePath(base + QStringLiteral(".png")),
                                               tr("PNG 画像 (*.png);;SVG 画像 (*.svg)"));
    // An empty path means the dialog was cancelled, so no message is shown.
    if (path.isEmpty()) return;
    const bool ok = numbers ? (strip ? ExportStripTsv(path) : ExportChartTsv(path))
                            : (strip ? ExportStrip(path) : ExportChart(path));
    if (!ok) ShowAppMessage(tr("保存できませんでした：%1").arg(path));
}

}  // namespace koten
