// Parallels in the window, over a small book whose pages copy one passage
// with a variant form, a changed, an added and a dropped character: the
// command's enabled state, the tab's rows against `koten-tool parallels`
// (the same core call, with the tab's options), a row opening its page
// with the parallel marked, and the side-by-side view drawing each kind of
// difference apart, with its copy and export.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QSet>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QTreeWidget>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include <map>
#include <memory>
#include <sstream>

#include "app/app_messages.h"
#include "app/bookview.h"
#include "app/command_ids.h"
#include "app/mainfrm.h"
#include "app/parallel_compare_dlg.h"
#include "book_fixture.h"
#include "core/contents/parallel_rows.h"
#include "core/search/page_span.h"
#include "panel/aligned_text.h"
#include "panel/leftform.h"
#include "panel/parallels_tab.h"
#include "tools/run_tool.h"

using namespace koten;

namespace {

constexpr int kLoadTimeout = 20000;

// The passage (document 0) and its copies. Document 2 copies all of it with
// 黃 as 黄 (variant), 盈 as 滿 (changed), 之 added and 律 dropped; document 3
// copies a stretch as it is.
const char* const kTexts[] = {
    "天地玄黃，宇宙洪荒。日月盈昃，辰宿列張。寒來暑往，秋收冬藏。閏餘成歲，律呂調陽。雲騰致雨，露結為霜。",
    "金生麗水，玉出崑岡。劍號巨闕，珠稱夜光。",
    "天地玄黄，宇宙洪荒。日月滿昃，辰宿列張。寒來暑往之，秋收冬藏。閏餘成歲，呂調陽。雲騰致雨，露結為霜。",
    "序曰：日月盈昃，辰宿列張。寒來暑往，秋收冬藏。",
};

// A stored page: the text in the cell the page number chooses (odd pages
// the second), a label in the other.
std::string PageHtml(int page, const std::string& text) {
    const std::string label = "<div>label</div>";
    const std::string cells = page % 2 ? "<TD>" + label + "</TD><TD>" + text + "</TD>"
                                       : "<TD>" + text + "</TD><TD>" + label + "</TD>";
    return "<html><head><meta charset=\"utf-8\"><title>t</title></head><body><table><tr>" + cells +
           "</tr></table></body></html>";
}

std::vector<std::string> Lines(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

std::string Joined(const std::vector<std::string>& fields) {
    std::string s;
    for (std::size_t i = 0; i < fields.size(); ++i) s += (i ? "\t" : "") + fields[i];
    return s;
}

}  // namespace

class ParallelsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void commandIsEnabledBySelectionOrVolume();
    void rowsAreTheToolsRows_data();
    void rowsAreTheToolsRows();
    void anOptionChangedSearchesAgain();
    void aSearchStopsOrGivesWay();
    void aRowOpensItsPageWithTheParallelMarked();
    void sideBySideMarksEachKindApart();

private:
    CLeftForm* Form() const { return m_pFrame->GetLeftForm(); }
    CBookView* View() const { return m_pFrame->GetBookView(); }
    CParallelsTab* Tab() const { return Form()->ParallelsTab(); }
    bool OpenVolume(int record);
    bool Select(int from, int to);
    bool RunCommand();
    test::ToolRun Tool(const std::string& args) {
        return test::RunTool(m_Scratch, "parallels --format tsv --data '" + m_Data.path() + "' " + args);
    }

    koten::test::TempDir m_Data, m_Scratch;
    std::unique_ptr<CMainFrame> m_pFrame;
    koten::test::RecordingSink m_Sink;
};

// Records: 1 甲 > 2 甲一 > 3 巻一 (docs 0-1, pages 1-2), 4 乙 > 5 乙一 > 6 巻二
// (docs 2-3, pages 1-2).
void ParallelsTest::initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setApplicationName(QStringLiteral("Koten"));
    koten::test::TinyDataSet ds;
    for (int i = 0; i < 4; ++i)
        ds.docs.push_back({koten::test::PageName(i < 2 ? "v1" : "v2", i % 2 + 1), PageHtml(i % 2 + 1, kTexts[i]), {}});
    ds.groups = {{0x9EC3, 0x9EC4}};
    ds.records = {koten::test::MakeRecord(u"甲", 1, 1, 2, 1), koten::test::MakeRecord(u"甲一", 2, 1, 2, 1),
                  koten::test::MakeRecord(u"巻一", 3, 1, 2, 1), koten::test::MakeRecord(u"乙", 1, 3, 2, 1),
                  koten::test::MakeRecord(u"乙一", 2, 3, 2, 1), koten::test::MakeRecord(u"巻二", 3, 3, 2, 1)};
    std::string error;
    QVERIFY2(koten::test::WriteTinyDataSet(m_Data.path(), ds, &error), error.c_str());
    SetAppMessages(&m_Sink);
}

void ParallelsTest::init() {
    m_Sink.messages.clear();
    m_pFrame = std::make_unique<CMainFrame>(QString::fromStdString(m_Data.path()));
    m_pFrame->resize(1200, 700);
    m_pFrame->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_pFrame.get()));
}

void ParallelsTest::cleanup() { m_pFrame.reset(); }

bool ParallelsTest::OpenVolume(int record) {
    QSignalSpy loaded(View(), &QWebEngineView::loadFinished);
    Form()->Tree()->setCurrentItem(Form()->ItemOfRecord(record));
    return loaded.wait(kLoadTimeout) || !loaded.isEmpty();
}

// Selects characters [from, to) of the page's text cell (one text node).
bool ParallelsTest::Select(int from, int to) {
    const QString script = QStringLiteral(
                               "(function(a,b){var td=document.getElementsByTagName('td')[1];"
                               "var n=document.createTreeWalker(td,NodeFilter.SHOW_TEXT,null).nextNode();"
                               "var s=window.getSelection(),r=document.createRange();r.setStart(n,a);r.setEnd(n,b);"
                               "s.removeAllRanges();s.addRange(r);return String(s);})(%1,%2)")
                               .arg(from)
                               .arg(to);
    View()->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld);
    return QTest::qWaitFor([this] { return !View()->SelectionText().isEmpty(); }, kLoadTimeout);
}

bool ParallelsTest::RunCommand() {
    QSignalSpy finished(Tab(), &CParallelsTab::Finished);
    if (!m_pFrame->RouteCommand(ID_FIND_PARALLELS)) return false;
    return finished.wait(kLoadTimeout) || !finished.isEmpty();
}

void ParallelsTest::commandIsEnabledBySelectionOrVolume() {
    QAction* command = m_pFrame->Action(ID_FIND_PARALLELS);
    QVERIFY(command != nullptr);
    // Start page, range a part: nothing to look for.
    QCOMPARE(Form()->m_nRange, 1);
    QVERIFY(!m_pFrame->CanFindParallels());
    QVERIFY(!command->isEnabled());
    QVERIFY(!m_pFrame->RouteCommand(ID_FIND_PARALLELS));
    // A volume chosen: its pages whole.
    QVERIFY(OpenVolume(6));
    QVERIFY(command->isEnabled());
    QVERIFY(RunCommand());
    const std::vector<PassageSpan> volume = Tab()->Passage();
    QCOMPARE(volume.size(), std::size_t{2});
    QCOMPARE(volume[0].doc, 2u);
    QCOMPARE(volume[1].doc, 3u);
    QCOMPARE(volume[0].end, -1);
    QCOMPARE(Form()->Tabs()->currentWidget(), static_cast<QWidget*>(Tab()));
    QVERIFY(!Tab()->Rows().empty());
    // The whole book as the range, no selection: disabled again.
    Form()->ChooseWholeBook();
    QVERIFY(!command->isEnabled());
    // A selection on the page: enabled, and the context menu offers it.
    // (A selection made by a script is not announced as the reader's is:
    // the rules are applied as a menu would before it opens.)
    QVERIFY(Select(11, 15));
    m_pFrame->UpdateCmdUI();
    QVERIFY(command->isEnabled());
    QVERIFY(View()->ShowContextMenu(QPoint(10, 10)));
    QAction* item = nullptr;
    for (QAction* a : View()->ContextMenu()->actions())
        if (a->data().toInt() == ID_FIND_PARALLELS) item = a;
    QVERIFY(item != nullptr);
    QVERIFY(item->isEnabled());
    View()->ContextMenu()->hide();
    // The menu's item runs the command: the selection (月滿昃) is the passage.
    QSignalSpy finished(Tab(), &CParallelsTab::Finished);
    item->trigger();
    QVERIFY(finished.wait(kLoadTimeout));
    QCOMPARE(Tab()->Passage().size(), std::size_t{1});
    QCOMPARE(Tab()->Passage()[0].doc, 2u);
    QCOMPARE(Tab()->Passage()[0].start, 11);
    QCOMPARE(Tab()->Passage()[0].end, 14);
    // A selection of punctuation alone holds nothing to match.
    QVERIFY(Select(4, 5));
    QTRY_COMPARE(View()->SelectionText(), QStringLiteral("，"));
    m_pFrame->UpdateCmdUI();
    QVERIFY(!command->isEnabled());
}

void ParallelsTest::rowsAreTheToolsRows_data() {
    QTest::addColumn<int>("volume");
    QTest::addColumn<int>("from");      // the selection in the page's text
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("start");     // the passage's span
    QTest::addColumn<int>("end");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<bool>("variants");
    QTest::addColumn<int>("rows");
    // Page 1 of 巻一 (document 0): the whole passage, a stretch whose ends
    // are punctuation (left out), and the stretch with other options.
    QTest::newRow("whole passage") << 3 << 0 << 50 << 0 << 49 << 8 << true << 2;
    QTest::newRow("a stretch") << 3 << 9 << 26 << 10 << 26 << 8 << true << 2;
    QTest::newRow("minimum 20") << 3 << 0 << 50 << 0 << 49 << 20 << true << 1;
    QTest::newRow("variants as written") << 3 << 0 << 50 << 0 << 49 << 8 << false << 2;
}

void ParallelsTest::rowsAreTheToolsRows() {
    QFETCH(int, volume);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(int, minimum);
    QFETCH(bool, variants);
    QFETCH(int, rows);
    Tab()->MinimumBox()->setValue(minimum);
    Tab()->VariantsBox()->setChecked(variants);
    QVERIFY(OpenVolume(volume));
    QVERIFY(Select(from, to));
    QTRY_VERIFY(m_pFrame->Action(ID_FIND_PARALLELS)->isEnabled());
    QVERIFY(RunCommand());
    QTRY_VERIFY(!Tab()->IsBusy());
    QCOMPARE(Tab()->Passage().size(), std::size_t{1});
    const PassageSpan span = Tab()->Passage()[0];
    QCOMPARE(span.doc, 0u);
    QCOMPARE(span.start, start);
    QCOMPARE(span.end, end);

    const test::ToolRun cli = Tool("--doc 0 --from " + std::to_string(start) + " --to " + std::to_string(end) +
                                   " --min " + std::to_string(minimum) + (variants ? "" : " --no-variants"));
    QCOMPARE(cli.status, 0);
    const std::vector<std::string> lines = Lines(cli.out);
    QVERIFY(lines.size() >= 2);
    std::vector<std::string> expected(lines.begin() + 2, lines.end());
    std::vector<std::string> shown;
    for (const ParallelRow& r : Tab()->Rows()) shown.push_back(Joined(ParallelFields(r)));
    QCOMPARE(shown, expected);
    QCOMPARE(static_cast<int>(shown.size()), rows);
    // The list shows them in that order, named by book, volume and page.
    QCOMPARE(Tab()->List()->topLevelItemCount(), rows);
    for (int i = 0; i < rows; ++i) {
        const ParallelRow& r = Tab()->Rows()[static_cast<std::size_t>(i)];
        QTreeWidgetItem* item = Tab()->List()->topLevelItem(i);
        QCOMPARE(item->text(CParallelsTab::kBookColumn), QString::fromStdU16String(r.book));
        QCOMPARE(item->text(CParallelsTab::kVolumeColumn), QString::fromStdU16String(r.volume));
        QCOMPARE(item->text(CParallelsTab::kPageColumn).toInt(), r.page);
        QCOMPARE(item->text(CParallelsTab::kSharedColumn).toInt(), r.parallel.shared);
        QCOMPARE(item->text(CParallelsTab::kSimilarityColumn).toStdString(), SimilarityText(r.parallel.similarity));
        QVERIFY(item->text(CParallelsTab::kContextColumn).contains(QStringLiteral("【")));
    }
}

void ParallelsTest::anOptionChangedSearchesAgain() {
    QVERIFY(OpenVolume(3));
    QVERIFY(Select(0, 50));
    QVERIFY(RunCommand());
    QCOMPARE(Tab()->Rows().size(), std::size_t{2});
    const std::vector<PassageSpan> passage = Tab()->Passage();
    // A higher minimum: the same passage, only the long copy left.
    QSignalSpy finished(Tab(), &CParallelsTab::Finished);
    Tab()->MinimumBox()->setValue(20);
    QVERIFY(finished.wait(kLoadTimeout));
    QCOMPARE(Tab()->Rows().size(), std::size_t{1});
    QCOMPARE(Tab()->Rows()[0].parallel.doc, 2u);
    QCOMPARE(Tab()->Passage()[0].start, passage[0].start);
    QCOMPARE(Tab()->Passage()[0].end, passage[0].end);
    // Variants as written: 黃 and 黄 now differ.
    Tab()->VariantsBox()->setChecked(false);
    QVERIFY(finished.wait(kLoadTimeout));
    QCOMPARE(Tab()->Rows().size(), std::size_t{1});
    QVERIFY(QString::fromStdString(Tab()->Rows()[0].parallel.parallelText).contains(QStringLiteral("[黃/黄]")));
    QCOMPARE(Tab()->List()->topLevelItemCount(), 1);
}

void ParallelsTest::aSearchStopsOrGivesWay() {
    QVERIFY(OpenVolume(3));
    // 中止: the search's rows never show, whenever its thread ended.
    QSignalSpy finished(Tab(), &CParallelsTab::Finished);
    Tab()->FindParallels({{0, 0, -1}}, QStringLiteral("p"));
    QVERIFY(Tab()->IsBusy());
    QTest::mouseClick(Tab()->findChild<QPushButton*>(QStringLiteral("parallelCancel")), Qt::LeftButton);
    QVERIFY(!Tab()->IsBusy());
    QCOMPARE(finished.count(), 1);
    QVERIFY(Tab()->Rows().empty());
    QCOMPARE(Tab()->List()->topLevelItemCount(), 0);
    QCOMPARE(Tab()->StatusLabel()->text(), QStringLiteral("中止しました。"));
    QTest::qWait(200);
    QCOMPARE(finished.count(), 1);
    QVERIFY(Tab()->Rows().empty());
    // A new passage while one is searched: only the new one's rows.
    Tab()->FindParallels({{0, 0, -1}}, QStringLiteral("p"));
    Tab()->FindParallels({{3, 0, -1}}, QStringLiteral("q"));
    QVERIFY(finished.wait(kLoadTimeout));
    QTest::qWait(200);
    QCOMPARE(finished.count(), 2);
    const test::ToolRun cli = Tool("--doc 3");
    QCOMPARE(cli.status, 0);
    const std::vector<std::string> lines = Lines(cli.out);
    std::vector<std::string> shown;
    for (const ParallelRow& r : Tab()->Rows()) shown.push_back(Joined(ParallelFields(r)));
    QCOMPARE(shown, std::vector<std::string>(lines.begin() + 2, lines.end()));
    QVERIFY(!shown.empty());
    for (const ParallelRow& r : Tab()->Rows()) QCOMPARE(r.parallel.passageDoc, 3u);
}

void ParallelsTest::aRowOpensItsPageWithTheParallelMarked() {
    QVERIFY(OpenVolume(3));
    QVERIFY(Select(0, 50));
    QVERIFY(RunCommand());
    const std::vector<ParallelRow> rows = Tab()->Rows();
    QCOMPARE(rows.size(), std::size_t{2});
    // Each row: its page on show at the mark, as the reading position.
    for (int i : {1, 0}) {
        const ParallelRow& r = rows[static_cast<std::size_t>(i)];
        QSignalSpy loaded(View(), &QWebEngineView::loadFinished);
        Tab()->List()->setCurrentItem(Tab()->List()->topLevelItem(i));
        QVERIFY(loaded.wait(kLoadTimeout) || !loaded.isEmpty());
        QVERIFY(View()->Location().endsWith(QStringLiteral("/parallel.html#") + QLatin1String(kSpanAnchor)));
        QCOMPARE(Form()->ReadingState().CurNode(), 6);
        QCOMPARE(Form()->ReadingState().CurPage(), r.page);
        QVERIFY(!Form()->ReadingState().IsResultOnShow());
        QFile file(Form()->PrivateDir() + QStringLiteral("/parallel.html"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const std::string page = file.readAll().toStdString();
        // The marks hold the parallel's characters and nothing else.
        std::string marked;
        for (std::size_t at = page.find(kSpanMarkStart); at != std::string::npos; at = page.find(kSpanMarkStart, at)) {
            at += sizeof kSpanMarkStart - 1;
            marked += page.substr(at, page.find(kSpanMarkEnd, at) - at);
        }
        const std::u32string text = Tab()->PageText(r.parallel.doc);
        const std::u32string span = text.substr(static_cast<std::size_t>(r.parallel.start),
                                                static_cast<std::size_t>(r.parallel.end - r.parallel.start));
        QCOMPARE(QString::fromStdString(marked), QString::fromUcs4(span.data(), static_cast<qsizetype>(span.size())));
        QCOMPARE(m_pFrame->StatusPageText(), QStringLiteral("第 %1 頁／全 2 頁").arg(r.page));
    }
    // Enter on the chosen row shows its page again after the viewer went elsewhere.
    QSignalSpy away(View(), &QWebEngineView::loadFinished);
    QVERIFY(m_pFrame->RouteCommand(ID_PAGE_NEXT));
    QVERIFY(away.wait(kLoadTimeout) || !away.isEmpty());
    QVERIFY(!View()->Location().contains(QStringLiteral("parallel.html")));
    Tab()->List()->setFocus();
    QSignalSpy back(View(), &QWebEngineView::loadFinished);
    QTest::keyClick(Tab()->List(), Qt::Key_Return);
    QVERIFY(back.wait(kLoadTimeout) || !back.isEmpty());
    QVERIFY(View()->Location().contains(QStringLiteral("parallel.html")));
    QCOMPARE(Form()->ReadingState().CurPage(), rows[0].page);
    QVERIFY(m_Sink.messages.isEmpty());
}

void ParallelsTest::sideBySideMarksEachKindApart() {
    QVERIFY(OpenVolume(3));
    QVERIFY(Select(0, 50));
    QVERIFY(RunCommand());
    int full = -1;
    for (std::size_t i = 0; i < Tab()->Rows().size(); ++i)
        if (Tab()->Rows()[i].parallel.doc == 2) full = static_cast<int>(i);
    QVERIFY(full >= 0);
    const Parallel& p = Tab()->Rows()[static_cast<std::size_t>(full)].parallel;
    QVERIFY(QString::fromStdString(p.parallelText).contains(QStringLiteral("{黃=黄}")));
    Tab()->List()->setCurrentItem(Tab()->List()->topLevelItem(full));
    QVERIFY(Tab()->CompareButton()->isEnabled());
    QTest::mouseClick(Tab()->CompareButton(), Qt::LeftButton);
    CParallelCompareDlg* dlg = m_pFrame->ParallelCompareDialog();
    QVERIFY(dlg != nullptr);
    QVERIFY(dlg->isVisible());

    // The background of each character on each side, read from the view's
    // table: a row per clause under the heading and the citations, the
    // passage's cell on the left, the parallel's on the right.
    QTextDocument* doc = dlg->View()->document();
    std::map<QString, QColor> left, right;
    QTextCursor cursor(doc);
    QTextTable* table = cursor.currentTable();
    for (QTextBlock b = doc->begin(); b.isValid() && !table; b = b.next()) {
        QTextCursor c(b);
        table = c.currentTable();
    }
    QVERIFY(table != nullptr);
    QCOMPARE(table->columns(), 2);
    QCOMPARE(table->rows(), 2 + static_cast<int>(dlg->Clauses().size()));
    for (int row = 2; row < table->rows(); ++row) {
        for (int col = 0; col < 2; ++col) {
            const QTextTableCell cell = table->cellAt(row, col);
            for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it) {
                const QTextBlock block = it.currentBlock();
                for (auto f = block.begin(); !f.atEnd(); ++f) {
                    const QTextFragment frag = f.fragment();
                    if (frag.charFormat().background().style() == Qt::NoBrush) continue;
                    for (QChar ch : frag.text()) (col == 0 ? left : right)[QString(ch)] = frag.charFormat().background().color();
                }
            }
        }
    }
    using Kind = ParallelColumn::Kind;
    const struct {
        const char* passage;   // the character on the passage's side ("〓": a gap)
        const char* parallel;
        Kind kind;
    } marks[] = {
        {"黃", "黄", Kind::kVariant},
        {"盈", "滿", Kind::kSubstituted},
        {"〓", "之", Kind::kInserted},
        {"律", "〓", Kind::kDropped},
    };
    QSet<QRgb> colours;
    for (const auto& m : marks) {
        const QColor want = AlignedKindColor(m.kind);
        QCOMPARE(left[QString::fromUtf8(m.passage)], want);
        QCOMPARE(right[QString::fromUtf8(m.parallel)], want);
        colours.insert(want.rgb());
    }
    QCOMPARE(colours.size(), 4);
    // Shared characters have no background.
    QVERIFY(left.find(QStringLiteral("天")) == left.end());
    // The legend names each kind.
    const QString shown = doc->toPlainText();
    for (const auto& m : marks) QVERIFY(shown.contains(AlignedKindName(m.kind)));

    // Copy and export: both citations, one clause a line with the marks.
    const QString passageCitation = QStringLiteral("《甲一》巻一 第1頁");
    const QString parallelCitation = QStringLiteral("《乙一》巻二 第1頁");
    QVERIFY(shown.contains(passageCitation));
    QVERIFY(shown.contains(parallelCitation));
    dlg->Copy();
    const QString text = QApplication::clipboard()->text();
    QVERIFY(text.contains(QStringLiteral("本文\t") + passageCitation));
    QVERIFY(text.contains(QStringLiteral("類似箇所\t") + parallelCitation));
    // One sentence a row; the comma before a dropped character stands
    // before it on both sides.
    QVERIFY(text.contains(QStringLiteral("\n天地玄{黃=黄}，宇宙洪荒。\t天地玄{黃=黄}，宇宙洪荒。\n")));
    QVERIFY(text.contains(QStringLiteral("\n寒來暑往[+之]，秋收冬藏。\t寒來暑往[+之]，秋收冬藏。\n")));
    QVERIFY(text.contains(QStringLiteral("\n閏餘成歲，[-律]呂調陽。\t閏餘成歲，[-律]呂調陽。\n")));
    QCOMPARE(dlg->Clauses().size(), std::size_t{5});
    QVERIFY(QApplication::clipboard()->mimeData()->hasHtml());
    const QString html = m_Scratch.File("compare.html").c_str();
    const QString tsv = m_Scratch.File("compare.tsv").c_str();
    QVERIFY(dlg->Export(html));
    QVERIFY(dlg->Export(tsv));
    QFile h(html), t(tsv);
    QVERIFY(h.open(QIODevice::ReadOnly) && t.open(QIODevice::ReadOnly));
    const QString htmlText = QString::fromUtf8(h.readAll());
    QVERIFY(htmlText.startsWith(QStringLiteral("<!DOCTYPE html>")));
    QVERIFY(htmlText.contains(AlignedKindColor(Kind::kDropped).name()));
    QVERIFY(htmlText.contains(parallelCitation.toHtmlEscaped()));
    QCOMPARE(QString::fromUtf8(t.readAll()), text);
}

QTEST_MAIN(ParallelsTest)
#include "parallels_test.moc"
