// CDistributionView: where the hits of the search fall under its range
// (CStatsEngine::Distribution: the rates of `koten-tool search --by LEVEL
// --rate`, and the hits' strip).
//
// A bar chart (Qt Charts) with one bar per part, book or volume under the
// range: hits per 10,000 counted characters, or the raw hits. A click on a
// bar asks for that record as the search range (RangeChosen). Below, the
// strip (CHitStrip) runs from the range's first page to its last, one mark
// per result page, taller for more hits; a click opens the nearest page
// (PageChosen). Each chart is saved as a picture (PNG, or SVG by its file
// name) and its numbers as TSV.
#pragma once

#include <QWidget>

#include "app/stats_engine.h"

class QBarSeries;
class QChart;
class QChartView;
class QCheckBox;
class QComboBox;
class QLabel;

namespace koten {

class CHitStrip final : public QWidget {
    Q_OBJECT
public:
    explicit CHitStrip(QWidget* parent = nullptr);
    void SetPoints(std::vector<StripPoint> points, std::uint64_t pages);
    const std::vector<StripPoint>& Points() const { return m_arrPoints; }
    // The point nearest to x (widget coordinates), or -1.
    int PointAt(int x) const;
    QSize sizeHint() const override;

signals:
    void PageChosen(std::int32_t doc);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    int XOf(std::uint64_t ordinal) const;

    std::vector<StripPoint> m_arrPoints;
    std::uint64_t m_nPages = 0;
    std::uint32_t m_nMaxHits = 1;
};

class CDistributionView final : public QWidget {
    Q_OBJECT
public:
    explicit CDistributionView(QWidget* parent = nullptr);

    // 1 part, 2 book, 3 volume.
    int Level() const;
    void SetLevel(int level);
    bool Normalised() const;
    void SetNormalised(bool on);
    void SetResult(DistributionResult result, const QString& keywords, const SearchProvenance& provenance);
    const DistributionResult& Result() const { return m_Result; }

    QBarSeries* Series() const { return m_pSeries; }
    QChartView* ChartView() const { return m_pView; }
    CHitStrip* Strip() const { return m_pStrip; }
    // Bar i's record (-1 when none).
    std::int32_t RecordOfBar(int i) const;

    // A picture of the chart or strip: SVG when the name ends in .svg,
    // else PNG. The numbers: TSV after the search's provenance line.
    bool ExportChart(const QString& path) const;
    bool ExportStrip(const QString& path) const;
    bool ExportChartTsv(const QString& path) const;
    bool ExportStripTsv(const QString& path) const;

signals:
    void LevelChanged();
    void RangeChosen(std::int32_t record);
    void PageChosen(std::int32_t doc);

private:
    void Fill();
    void SaveWithDialog(bool strip, bool numbers);

    QComboBox* m_pLevel = nullptr;
    QCheckBox* m_pNormalised = nullptr;
    QLabel* m_pNote = nullptr;
    QChart* m_pChart = nullptr;
    QChartView* m_pView = nullptr;
    QBarSeries* m_pSeries = nullptr;
    CHitStrip* m_pStrip = nullptr;
    DistributionResult m_Result;
    QString m_strKeywords;
    SearchProvenance m_Provenance;
};

}  // namespace koten
