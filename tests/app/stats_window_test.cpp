// The statistics window on a small book of verse: it is not made before it
// is asked for; its concordance, collocates, n-grams and distribution show
// what koten-tool prints for the same search; the concordance sorts by the
// left context read backwards; a row, a bar and the strip open a page or
// set the range; the charts and their numbers are saved; a computation is
// stopped with 中止, keeps the tab's rows and is computed in full when asked
// again; the engine reports its progress and stops between pages and rows.
#include <QApplication>
#include <QBarSeries>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QBarSet>
#include <QCheckBox>
#include <QChartView>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QSemaphore>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QThreadPool>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "app/app_messages.h"
#include "app/collocates_view.h"
#include "app/command_ids.h"
#include "app/concordance_view.h"
#include "app/distribution_chart.h"
#include "app/mainfrm.h"
#include "app/ngrams_view.h"
#include "app/stats_dock.h"
#include "app/stats_engine.h"
#include "book_fixture.h"
#include "core/common/utf.h"
#include "panel/keyword_edit.h"
#include "panel/leftform.h"
#include "panel/panel_ids.h"
#include "tools/run_tool.h"

using namespace koten;

namespace {

// Records: 1 甲 (part, docs 1-6), 2 甲一 (book), 3 巻一 (docs 1-4),
// 4 甲二 (book), 5 巻二 (docs 5-6), 6 乙 (part, docs 7-9), 7 乙一 (book),
// 8 巻三 (docs 7-9). Both cells hold the page's verse.
const char* const kVerses[] = {
    "明月照高樓。秋風明月光。", "床前明月光。疑是地上霜。", "舉頭望明月。低頭思故鄉。",
    "海上生明月。天涯共此時。", "明月松間照。清泉石上流。", "劍外忽傳收薊北。初聞涕淚滿衣裳。",
    "明月出天山。蒼茫雲海間。劍閣崢嶸。", "秋月明月。月明劍。", "長風幾萬里。吹度玉門關。",
};

std::string StoredPage(const std::string& title, const std::string& text) {
    return "<html><head><meta charset=\"utf-8\"><title>" + title + "</title></head><body><table><tr><TD><p>" + text +
           "</TD><TD><p>" + text + "</TD></tr></table></body></html>";
}

bool WriteVerseBook(const std::string& dir, std::string* error) {
    test::TinyDataSet ds;
    ds.headerWord = 3;
    const struct {
        const char* folder;
        int first, count;
    } volumes[] = {{"v1", 0, 4}, {"v2", 4, 2}, {"v3", 6, 3}};
    for (const auto& v : volumes)
        for (int i = 0; i < v.count; ++i) {
            const std::string text = kVerses[v.first + i];
            ds.docs.push_back({test::PageName(v.folder, i + 1), StoredPage(v.folder + std::to_string(i + 1), text),
                               {text, "", text}});
        }
    ds.records = {test::MakeRecord(u"甲", 1, 1, 6, 1),   test::MakeRecord(u"甲一", 2, 1, 4, 1),
                  test::MakeRecord(u"巻一", 3, 1, 4, 1), test::MakeRecord(u"甲二", 2, 5, 2, 1),
                  test::MakeRecord(u"巻二", 3, 5, 2, 1), test::MakeRecord(u"乙", 1, 7, 3, 1),
                  test::MakeRecord(u"乙一", 2, 7, 3, 1), test::MakeRecord(u"巻三", 3, 7, 3, 1)};
    return test::WriteTinyDataSet(dir, ds, error);
}

// The lines after the column header of koten-tool's TSV (its provenance and
// parameter lines start with "#").
QStringList DataLines(const std::string& tsv) {
    QStringList lines = QString::fromStdString(tsv).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    while (!lines.isEmpty() && lines.first().startsWith(QLatin1Char('#'))) lines.removeFirst();
    if (!lines.isEmpty()) lines.removeFirst();  // the column names
    return lines;
}

QStringList TableRows(const QTableWidget* t) {
    QStringList rows;
    for (int r = 0; r < t->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < t->columnCount(); ++c) cells << t->item(r, c)->text();
        rows << cells.join(QLatin1Char('\t'));
    }
    return rows;
}

std::u32string Reversed(const std::string& utf8) {
    std::u32string out;
    for (std::size_t i = 0; i < utf8.size();) out.push_back(NextUtf8Char(utf8, i));
    std::reverse(out.begin(), out.end());
    return out;
}

}  // namespace

class StatsWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void windowIsMadeOnlyWhenAskedFor();
    void concordanceRowsAreTheCommandLines();
    void concordanceSortsByTheLeftContextReadBackwards();
    void concordanceRowOpensItsPageAtItsHit();
    void concordanceIsCopiedAndSavedWithItsProvenance();
    void collocatesAreTheCommandLines_data();
    void collocatesAreTheCommandLines();
    void ngramsAreTheCommandLines();
    void barsCarryTheRatesAndHits_data();
    void barsCarryTheRatesAndHits();
    void barClickSetsTheRangeAndStripClickOpensAPage();
    void chartsAndNumbersAreSaved();
    void stoppedCountKeepsTheRowsAndIsAskedAgain();
    void engineReportsProgressAndStops();

private:
    CLeftForm* Form() const { return m_pFrame->GetLeftForm(); }
    CStatsDock* Dock() const { return m_pFrame->StatsDock(); }
    // Searches the whole book from the panel, as the reader does.
    void Search(const QString& keywords) {
        Form()->ChooseWholeBook();
        Form()->KeywordEdit()->setText(keywords);
        Form()->OnSearch();
    }
    bool Settled() const {
        return QTest::qWaitFor([this] { return !Dock()->IsBusy(); }, 20000);
    }
    bool ShowTab(int tab) {
        if (!Dock() && !m_pFrame->RouteCommand(ID_STATS_VIEW)) return false;  // a test run alone
        Dock()->Tabs()->setCurrentIndex(tab);
        return Settled();
    }
    test::ToolRun Tool(const std::string& args) {
        return test::RunTool(*m_pScratch, args + " --data '" + m_pData->path() + "'");
    }

    std::unique_ptr<test::TempDir> m_pData;
    std::unique_ptr<test::TempDir> m_pScratch;
    std::unique_ptr<CMainFrame> m_pFrame;
    test::RecordingSink m_Sink;
};

void StatsWindowTest::initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    SetAppMessages(&m_Sink);
    m_pData = std::make_unique<test::TempDir>();
    m_pScratch = std::make_unique<test::TempDir>();
    std::string error;
    QVERIFY2(WriteVerseBook(m_pData->path(), &error), error.c_str());
    m_pFrame = std::make_unique<CMainFrame>(QString::fromStdString(m_pData->path()));
    m_pFrame->resize(1200, 900);
    m_pFrame->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_pFrame.get()));
}

void StatsWindowTest::cleanupTestCase() {
    m_pFrame.reset();
    SetAppMessages(nullptr);
}

void StatsWindowTest::windowIsMadeOnlyWhenAskedFor() {
    Search(QStringLiteral("明月"));
    QVERIFY(Dock() == nullptr);
    QVERIFY(m_pFrame->Action(ID_STATS_VIEW)->isEnabled());
    QVERIFY(!m_pFrame->Action(ID_STATS_VIEW)->isChecked());
    QVERIFY(m_pFrame->RouteCommand(ID_STATS_VIEW));
    QVERIFY(Dock() != nullptr);
    QVERIFY(Dock()->isVisible());
    QVERIFY(m_pFrame->Action(ID_STATS_VIEW)->isChecked());
    QVERIFY(Settled());
    // Hidden and shown again: the same window, still following the search.
    QVERIFY(m_pFrame->RouteCommand(ID_STATS_VIEW));
    QVERIFY(!Dock()->isVisible());
    QVERIFY(m_pFrame->RouteCommand(ID_STATS_VIEW));
    QVERIFY(Dock()->isVisible());
}

void StatsWindowTest::concordanceRowsAreTheCommandLines() {
    if (!Dock()) QVERIFY(m_pFrame->RouteCommand(ID_STATS_VIEW));
    for (const char* query : {"明月", "劍", "月"}) {
        Search(QString::fromUtf8(query));
        QVERIFY(ShowTab(CStatsDock::kConcordanceTab));
        const test::ToolRun cli = Tool(std::string("kwic --format tsv '") + query + "'");
        QCOMPARE(cli.status, 0);
        QVERIFY(DataLines(cli.out).size() > 0);
        // Provenance, columns and every line, byte for byte.
        QCOMPARE(QString::fromStdString(Dock()->Concordance()->TableText(false, TableFormat::kTsv)),
                 QString::fromStdString(cli.out));
    }
    // An advanced search's pair lists only its paired hits, as koten-tool
    // does: 月光 on pages 1 and 2, not the first 月 of page 1.
    auto* advanced = qobject_cast<QCheckBox*>(Form()->GetDlgItem(IDC_ADVANCED));
    QVERIFY(advanced);
    advanced->setChecked(true);
    Search(QStringLiteral("月 NEAR/0 光"));
    advanced->setChecked(false);
    QVERIFY(ShowTab(CStatsDock::kConcordanceTab));
    const test::ToolRun cli = Tool("kwic --format tsv --advanced '月 NEAR/0 光'");
    QCOMPARE(cli.status, 0);
    QCOMPARE(DataLines(cli.out).size(), 4);
    QCOMPARE(QString::fromStdString(Dock()->Concordance()->TableText(false, TableFormat::kTsv)),
             QString::fromStdString(cli.out));

    // A search within the results counts over the narrowed pages only, as
    // koten-tool's --within does: 劍 within 月 leaves out page 6 (劍 without 月).
    Search(QStringLiteral("月"));
    Form()->KeywordEdit()->setText(QStringLiteral("劍"));
    Form()->OnNarrow();
    QVERIFY(ShowTab(CStatsDock::kConcordanceTab));
    const test::ToolRun narrowed = Tool("kwic --format tsv --within 月 '劍'");
    QCOMPARE(narrowed.status, 0);
    QCOMPARE(DataLines(narrowed.out).size(), 2);
    QCOMPARE(QString::fromStdString(Dock()->Concordance()->TableText(false, TableFormat::kTsv)),
             QString::fromStdString(narrowed.out));
}

void StatsWindowTest::concordanceSortsByTheLeftContextReadBackwards() {
    Search(QStringLiteral("明月"));
    QVERIFY(ShowTab(CStatsDock::kConcordanceTab));
    CConcordanceModel* model = Dock()->Concordance()->Model();
    model->sort(CConcordanceModel::kLeft, Qt::AscendingOrder);
    const test::ToolRun cli = Tool("kwic --format tsv --sort left '明月'");
    QCOMPARE(cli.status, 0);
    QCOMPARE(QString::fromStdString(Dock()->Concordance()->TableText(false, TableFormat::kTsv)),
             QString::fromStdString(cli.out));
    // Read backwards: the character next to the hit decides first: 前
    // (U+524D), 月 (U+6708), 望 (U+671B), 生 (U+751F), 風 (U+98A8); the
    // empty contexts come first.
    QStringList lefts;
    for (int r = 0; r < model->rowCount(); ++r) {
        lefts << QString::fromStdString(model->Line(r).hit.left);
        if (r > 0)
            QVERIFY2(Reversed(model->Line(r - 1).hit.left) <= Reversed(model->Line(r).hit.left),
                     qPrintable(lefts.join(QLatin1Char('|'))));
    }
    const QStringList expected = {QString(),           QString(),           QString(),
                                  QStringLiteral("床前"), QStringLiteral("秋月"), QStringLiteral("舉頭望"),
                                  QStringLiteral("海上生"), QStringLiteral("明月照高樓。秋風")};
    QCOMPARE(lefts, expected);
    // Descending reverses the order of the distinct contexts.
    model->sort(CConcordanceModel::kLeft, Qt::DescendingOrder);
    QCOMPARE(QString::fromStdString(model->Line(0).hit.left), QStringLiteral("明月照高樓。秋風"));
    model->sort(CConcordanceModel::kBook, Qt::AscendingOrder);
    for (int r = 1; r < model->rowCount(); ++r) QVERIFY(model->Line(r - 1).row.docIndex <= model->Line(r).row.docIndex);
}

void StatsWindowTest::concordanceRowOpensItsPageAtItsHit() {
    Search(QStringLiteral("明月"));
    QVERIFY(ShowTab(CStatsDock::kConcordanceTab));
    CConcordanceModel* model = Dock()->Concordance()->Model();
    model->sort(CConcordanceModel::kBook, Qt::AscendingOrder);
    // The first page holds two hits; the second of them.
    QVERIFY(model->rowCount() > 1);
    QCOMPARE(model->Line(1).row.docIndex, model->Line(0).row.docIndex);
    QTableView* table = Dock()->Concordance()->Table();
    table->scrollToTop();
    const QRect cell = table->visualRect(model->index(1, CConcordanceModel::kRight));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    const CReadingState& state = Form()->ReadingState();
    QVERIFY(state.IsResultOnShow());
    QCOMPARE(state.ResultDoc(), model->Line(1).row.docIndex);
    QCOMPARE(state.CurHit(), model->Line(1).hit.firstAnchor);
    QCOMPARE(state.HitCount(), 2);
}

void StatsWindowTest::concordanceIsCopiedAndSavedWithItsProvenance() {
    Search(QStringLiteral("明月"));
    QVERIFY(ShowTab(CStatsDock::kConcordanceTab));
    CConcordanceView* view = Dock()->Concordance();  // a new search: page order, as koten-tool's
    const test::ToolRun cli = Tool("kwic --format tsv '明月'");
    QCOMPARE(cli.status, 0);
    const QStringList cliLines = QString::fromStdString(cli.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Two rows selected: the provenance, the columns and those two lines.
    QTableView* table = view->Table();
    table->clearSelection();
    table->selectRow(1);
    table->selectionModel()->select(view->Model()->index(3, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    view->CopySelection();
    const QStringList copied = QApplication::clipboard()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(copied, (QStringList{cliLines[0], cliLines[1], cliLines[2 + 1], cliLines[2 + 3]}));
    // Saved: a byte-order mark, then what koten-tool prints, every row.
    test::TempDir out;
    const QString path = QString::fromStdString(out.File("kwic.tsv"));
    QVERIFY(view->SaveTo(path, false));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("\xEF\xBB\xBF") + QByteArray::fromStdString(cli.out));
}

void StatsWindowTest::collocatesAreTheCommandLines_data() {
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("minFreq");
    QTest::addColumn<QString>("sort");
    QTest::newRow("5,5 characters by logDice") << 5 << 5 << 1 << 1 << "logdice";
    QTest::newRow("2,3 characters by MI, at least 2") << 2 << 3 << 1 << 2 << "mi";
    QTest::newRow("bigrams by G2") << 4 << 4 << 2 << 1 << "g2";
    QTest::newRow("left only by frequency") << 3 << 0 << 1 << 1 << "freq";
}

void StatsWindowTest::collocatesAreTheCommandLines() {
    QFETCH(int, left);
    QFETCH(int, right);
    QFETCH(int, n);
    QFETCH(int, minFreq);
    QFETCH(QString, sort);
    Search(QStringLiteral("明月"));
    QVERIFY(ShowTab(CStatsDock::kCollocatesTab));
    CCollocatesView* view = Dock()->Collocates();
    const std::map<QString, CollocateSort> sorts = {{QStringLiteral("logdice"), CollocateSort::kLogDice},
                                                    {QStringLiteral("mi"), CollocateSort::kMi},
                                                    {QStringLiteral("g2"), CollocateSort::kG2},
                                                    {QStringLiteral("freq"), CollocateSort::kFrequency}};
    view->SetSort(sorts.at(sort));
    view->SetParameters(left, right, n, minFreq);
    QVERIFY(Settled());
    const test::ToolRun cli =
        Tool("collocates --format tsv --span " + std::to_string(left) + "," + std::to_string(right) + " --ngram " +
             std::to_string(n) + " --min-freq " + std::to_string(minFreq) + " --sort " + sort.toStdString() + " '明月'");
    QCOMPARE(cli.status, 0);
    const QStringList expected = DataLines(cli.out);
    QVERIFY(!expected.isEmpty());
    QCOMPARE(TableRows(view->Table()), expected);
}

void StatsWindowTest::ngramsAreTheCommandLines() {
    Form()->Tree()->setCurrentItem(Form()->ItemOfRecord(1));  // 甲
    if (!Dock()) QVERIFY(m_pFrame->RouteCommand(ID_STATS_VIEW));
    QVERIFY(ShowTab(CStatsDock::kNgramsTab));
    Dock()->Ngrams()->SetParameters(2, 15);
    QVERIFY(Settled());
    const test::ToolRun cli = Tool("ngrams --format tsv --n 2 --top 15 --range 1");
    QCOMPARE(cli.status, 0);
    const QStringList expected = DataLines(cli.out);
    QCOMPARE(expected.size(), 15);
    QCOMPARE(TableRows(Dock()->Ngrams()->Table()), expected);
}

void StatsWindowTest::barsCarryTheRatesAndHits_data() {
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("by");
    QTest::newRow("parts") << 1 << "part";
    QTest::newRow("books") << 2 << "book";
    QTest::newRow("volumes") << 3 << "volume";
}

void StatsWindowTest::barsCarryTheRatesAndHits() {
    QFETCH(int, level);
    QFETCH(QString, by);
    Search(QStringLiteral("劍"));
    QVERIFY(ShowTab(CStatsDock::kDistributionTab));
    CDistributionView* view = Dock()->Distribution();
    view->SetLevel(level);
    QVERIFY(Settled());
    // koten-tool lists the nodes with hits: name, pages, hits, per 10,000.
    const test::ToolRun cli = Tool("search --format tsv --by " + by.toStdString() + " --rate '劍'");
    QCOMPARE(cli.status, 0);
    std::map<QString, std::pair<double, double>> expected;  // name -> (hits, rate)
    for (const QString& line : DataLines(cli.out)) {
        const QStringList f = line.split(QLatin1Char('\t'));
        QCOMPARE(f.size(), 4);
        expected[f[0]] = {f[2].toDouble(), f[3].toDouble()};
    }
    QVERIFY(!expected.empty());
    const int levelNodes[] = {0, 2, 3, 3};
    for (const bool normalised : {true, false}) {
        view->SetNormalised(normalised);
        QCOMPARE(view->Series()->count(), 1);
        const QBarSet* set = view->Series()->barSets().first();
        QCOMPARE(set->count(), levelNodes[level]);
        int withHits = 0;
        for (int i = 0; i < set->count(); ++i) {
            const QString name = QString::fromStdU16String(view->Result().names[static_cast<std::size_t>(i)]);
            const auto it = expected.find(name);
            if (it == expected.end()) {
                QCOMPARE(set->at(i), 0.0);
                continue;
            }
            ++withHits;
            if (normalised)
                QVERIFY2(std::abs(set->at(i) - it->second.second) < 0.0006, qPrintable(name));
            else
                QCOMPARE(set->at(i), it->second.first);
        }
        QCOMPARE(withHits, static_cast<int>(expected.size()));
    }
}

void StatsWindowTest::barClickSetsTheRangeAndStripClickOpensAPage() {
    Search(QStringLiteral("劍"));
    QVERIFY(ShowTab(CStatsDock::kDistributionTab));
    CDistributionView* view = Dock()->Distribution();
    view->SetLevel(1);
    QVERIFY(Settled());
    // Bar 1 is the part 乙 (record 6).
    QCOMPARE(view->RecordOfBar(1), 6);
    emit view->Series()->clicked(1, view->Series()->barSets().first());
    QCOMPARE(static_cast<int>(Form()->m_nRange), 6);
    QCOMPARE(Form()->Tree()->currentItem(), Form()->ItemOfRecord(6));
    // The strip: 劍 is on documents 5, 6 and 7 (0-based), at ordinals 5..7 of
    // the book's nine pages; a click at the last mark opens its page.
    CHitStrip* strip = view->Strip();
    QCOMPARE(strip->Points().size(), std::size_t{3});
    QCOMPARE(strip->Points().back().doc, 7u);
    QCOMPARE(strip->Points().back().ordinal, 7u);
    const int x = strip->width() - 8 - (strip->width() - 16) / 8;  // ordinal 7 of 0..8
    QCOMPARE(strip->PointAt(x), 2);
    QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier, QPoint(x, strip->height() / 2));
    QVERIFY(Form()->ReadingState().IsResultOnShow());
    QCOMPARE(Form()->ReadingState().ResultDoc(), 7);
}

void StatsWindowTest::chartsAndNumbersAreSaved() {
    Search(QStringLiteral("劍"));
    QVERIFY(ShowTab(CStatsDock::kDistributionTab));
    CDistributionView* view = Dock()->Distribution();
    view->SetLevel(2);
    view->SetNormalised(true);
    QVERIFY(Settled());
    test::TempDir out;
    const QString png = QString::fromStdString(out.File("chart.png"));
    const QString svg = QString::fromStdString(out.File("chart.svg"));
    const QString tsv = QString::fromStdString(out.File("chart.tsv"));
    const QString stripPng = QString::fromStdString(out.File("strip.png"));
    const QString stripTsv = QString::fromStdString(out.File("strip.tsv"));
    QVERIFY(view->ExportChart(png));
    QVERIFY(view->ExportChart(svg));
    QVERIFY(view->ExportChartTsv(tsv));
    QVERIFY(view->ExportStrip(stripPng));
    QVERIFY(view->ExportStripTsv(stripTsv));
    const QImage image(png);
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), view->ChartView()->size() * view->ChartView()->devicePixelRatioF());
    QVERIFY(!QImage(stripPng).isNull());
    QFile svgFile(svg);
    QVERIFY(svgFile.open(QIODevice::ReadOnly));
    const QByteArray svgText = svgFile.readAll();
    QVERIFY(svgText.contains("<svg"));
    QVERIFY(svgText.contains("</svg>"));
    // The numbers: the provenance line, the columns, then one line per bar.
    QFile tsvFile(tsv);
    QVERIFY(tsvFile.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(tsvFile.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2 + 3);
    QVERIFY(lines[0].contains(QStringLiteral("劍")));
    QCOMPARE(lines[1], QStringLiteral("record\tnode\tpages\thits\tcharacters\tper10k"));
    const QBarSet* set = view->Series()->barSets().first();
    for (int i = 0; i < 3; ++i) {
        const QStringList f = lines[2 + i].split(QLatin1Char('\t'));
        const NodeRate& rate = view->Result().rates[static_cast<std::size_t>(i)];
        QCOMPARE(f[0].toInt(), rate.record);
        QCOMPARE(f[3].toLongLong(), rate.hits);
        QVERIFY(std::abs(f[5].toDouble() - set->at(i)) < 1e-4);
    }
    QFile stripFile(stripTsv);
    QVERIFY(stripFile.open(QIODevice::ReadOnly));
    const QStringList strip = QString::fromUtf8(stripFile.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(strip.mid(1), (QStringList{QStringLiteral("ordinal\tdoc\thits"), QStringLiteral("5\t5\t1"),
                                       QStringLiteral("6\t6\t1"), QStringLiteral("7\t7\t1")}));
}

void StatsWindowTest::stoppedCountKeepsTheRowsAndIsAskedAgain() {
    Form()->ChooseWholeBook();
    if (!Dock()) QVERIFY(m_pFrame->RouteCommand(ID_STATS_VIEW));
    QVERIFY(ShowTab(CStatsDock::kNgramsTab));
    Dock()->Ngrams()->SetParameters(1, 15);
    QVERIFY(Settled());
    const QStringList before = TableRows(Dock()->Ngrams()->Table());
    QVERIFY(!before.isEmpty());
    QVERIFY(!Dock()->StopButton()->isVisible());

    // The worker's only thread is held, so that the stop is asked before
    // the count reads its first page, whatever the machine's speed.
    QThreadPool* pool = Dock()->Worker();
    QCOMPARE(pool->maxThreadCount(), 1);
    QSemaphore held, release;
    pool->start([&] {
        held.release();
        release.acquire();
    });
    held.acquire();
    // Trigrams: a table no other step of this program builds, so it is
    // counted now (a table kept from before would answer without a stop).
    Dock()->Ngrams()->SetParameters(3, 15);
    const bool busy = Dock()->IsBusy();
    const bool stopShown = Dock()->StopButton()->isVisible() && Dock()->StopButton()->isEnabled();
    const int barMaximum = Dock()->Bar()->maximum();  // no total known before the count starts
    QTest::mouseClick(Dock()->StopButton(), Qt::LeftButton);
    const bool stopDisabled = !Dock()->StopButton()->isEnabled();
    release.release();
    QVERIFY(busy);
    QVERIFY(stopShown);
    QCOMPARE(barMaximum, 0);
    QVERIFY(stopDisabled);
    QVERIFY(Settled());

    // Stopped: said so, the old rows kept, nothing started again, even when
    // the panel reports its unchanged state.
    QCOMPARE(Dock()->Status()->text(), QStringLiteral("中止しました"));
    QCOMPARE(TableRows(Dock()->Ngrams()->Table()), before);
    QVERIFY(!Dock()->StopButton()->isVisible());
    QVERIFY(!Dock()->Bar()->isVisible());
    Dock()->FollowRange(Form()->m_nRange, Form()->m_eTarget, Form()->m_strRange);
    QVERIFY(!Dock()->IsBusy());
    QCOMPARE(TableRows(Dock()->Ngrams()->Table()), before);

    // Asked again (another tab, then this one): counted in full, as
    // koten-tool counts; a stopped table would have been kept empty.
    QVERIFY(ShowTab(CStatsDock::kConcordanceTab));
    QVERIFY(ShowTab(CStatsDock::kNgramsTab));
    const test::ToolRun cli = Tool("ngrams --format tsv --n 3 --top 15");
    QCOMPARE(cli.status, 0);
    const QStringList expected = DataLines(cli.out);
    QCOMPARE(expected.size(), 15);
    QCOMPARE(TableRows(Dock()->Ngrams()->Table()), expected);
    QVERIFY(Dock()->Status()->text() != QStringLiteral("中止しました"));
}

void StatsWindowTest::engineReportsProgressAndStops() {
    CStatsEngine engine(m_pData->path());
    std::uint64_t done = 1, total = 1;
    engine.BeginJob();
    engine.Progress(done, total);
    QCOMPARE(total, std::uint64_t{0});

    // A count stopped before it starts ends after its first page: nothing
    // to show, and the table is not kept.
    engine.RequestStop();
    QVERIFY(engine.Ngrams(0, SearchTarget::kWhole, 3, 10).empty());
    QVERIFY(engine.Stopped());
    engine.Progress(done, total);
    QCOMPARE(done, std::uint64_t{1});
    QCOMPARE(total, std::uint64_t{9});  // the book's nine pages

    // Begun again: the rows koten-tool prints (the table was not kept), and
    // after the pages no total, so that the bar does not stand full while
    // the dispersion and the list are made.
    engine.BeginJob();
    QVERIFY(!engine.Stopped());
    const std::vector<NgramRow> rows = engine.Ngrams(0, SearchTarget::kWhole, 3, 10);
    engine.Progress(done, total);
    QCOMPARE(total, std::uint64_t{0});
    const test::ToolRun cli = Tool("ngrams --format tsv --n 3 --top 10");
    QCOMPARE(cli.status, 0);
    QCOMPARE(static_cast<int>(rows.size()), DataLines(cli.out).size());
    QVERIFY(!rows.empty());

    // The concordance: its rows are the stage, and a stop ends it before
    // the next row.
    StatsQuery query;
    query.keywords = u"明月";
    QVERIFY(engine.Search(query));
    const std::uint64_t pages = engine.Rows().size();
    QVERIFY(pages > 1);
    QVERIFY(!engine.Concordance(10).empty());
    engine.Progress(done, total);
    QCOMPARE(done, pages);
    QCOMPARE(total, pages);
    engine.RequestStop();
    QVERIFY(engine.Concordance(10).empty());
    engine.Progress(done, total);
    QCOMPARE(done, std::uint64_t{0});
    QCOMPARE(total, pages);
    engine.BeginJob();
    QVERIFY(!engine.Concordance(10).empty());
}

QTEST_MAIN(StatsWindowTest)
#include "stats_window_test.moc"
