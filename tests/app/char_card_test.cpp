// The character card in the window, over a small book and the fixture
// character table: opened from the viewer's context menu for the
// selection's first character, the same counts as `koten-tool char`, its
// variant buttons and 戻る, its search buttons driving the search panel,
// and what it says without data.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTreeWidget>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <memory>

#include "app/app_messages.h"
#include "app/bookview.h"
#include "app/char_card_dlg.h"
#include "app/command_ids.h"
#include "app/mainfrm.h"
#include "app/part_chart.h"
#include "book_fixture.h"
#include "core/chars/unihan_source.h"
#include "core/chars/unihan_table.h"
#include "panel/keyword_edit.h"
#include "panel/leftform.h"
#include "support/unihan_fixture.h"
#include "tools/run_tool.h"

using namespace koten;

namespace {
constexpr int kLoadTimeout = 20000;
}

class CharCardTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void contextMenuOpensTheCardOfTheFirstSelectedCharacter();
    void formButtonsBackAndSearch();
    void whatTheCardSaysWithoutData();
    void thePreparedCardShowsNothingAndKeepsNoHistory();

private:
    CLeftForm* Form() const { return m_pFrame->GetLeftForm(); }
    CBookView* View() const { return m_pFrame->GetBookView(); }

    koten::test::TempDir m_Data, m_Tables, m_Scratch;
    std::unique_ptr<CMainFrame> m_pFrame;
    koten::test::RecordingSink m_Sink;
};

// Records: 1 甲 > 2 甲一 > 3 巻一 (docs 1-2), 4 乙 > 5 乙一 > 6 巻二 (doc 3).
void CharCardTest::initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setApplicationName(QStringLiteral("Koten"));
    koten::test::TinyDataSet ds;
    const char* texts[] = {"學學学說", "學", "𢋙學"};
    for (int i = 0; i < 3; ++i)
        ds.docs.push_back({koten::test::PageName(i < 2 ? "v1" : "v2", i % 2 + 1),
                           std::string("<html><head><meta charset=\"utf-8\"></head><body><p>") + texts[i] +
                               "</p></body></html>",
                           {}});
    ds.groups = {{0x5B78, 0x5B66}};
    ds.records = {koten::test::MakeRecord(u"甲", 1, 1, 2, 1), koten::test::MakeRecord(u"甲一", 2, 1, 2, 1),
                  koten::test::MakeRecord(u"巻一", 3, 1, 2, 1), koten::test::MakeRecord(u"乙", 1, 3, 1, 1),
                  koten::test::MakeRecord(u"乙一", 2, 3, 1, 1), koten::test::MakeRecord(u"巻二", 3, 3, 1, 1)};
    std::string error;
    QVERIFY2(koten::test::WriteTinyDataSet(m_Data.path(), ds, &error), error.c_str());
    m_Tables.Write(kUnihanTableFile, MakeUnihanTable(koten::test::UnihanFixtureSources()).bytes);
    SetAppMessages(&m_Sink);
}

void CharCardTest::init() {
    qputenv("KOTEN_UNIHAN", QByteArray::fromStdString(m_Tables.File(kUnihanTableFile)));
    m_pFrame = std::make_unique<CMainFrame>(QString::fromStdString(m_Data.path()));
    m_pFrame->resize(1000, 700);
    m_pFrame->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_pFrame.get()));
}

void CharCardTest::cleanup() { m_pFrame.reset(); }

void CharCardTest::contextMenuOpensTheCardOfTheFirstSelectedCharacter() {
    QSignalSpy loaded(View(), &QWebEngineView::loadFinished);
    Form()->Tree()->setCurrentItem(Form()->ItemOfRecord(3));
    QVERIFY(loaded.wait(kLoadTimeout) || !loaded.isEmpty());
    QVERIFY(!m_pFrame->Action(ID_CHAR_INFO)->isEnabled());
    View()->SelectAll();
    QTRY_VERIFY_WITH_TIMEOUT(!View()->SelectionText().isEmpty(), kLoadTimeout);
    QTRY_VERIFY(m_pFrame->Action(ID_CHAR_INFO)->isEnabled());

    QVERIFY(View()->ShowContextMenu(QPoint(10, 10)));
    QMenu* menu = View()->ContextMenu();
    QAction* info = menu->actions().last();
    QCOMPARE(info->text(), QStringLiteral("文字情報(&I)"));
    QVERIFY(info->isEnabled());
    menu->hide();
    info->trigger();
    CCharCardDlg* card = m_pFrame->CharCardDialog();
    QVERIFY(card != nullptr);
    QVERIFY(card->isVisible());
    QVERIFY(!card->isModal());
    QCOMPARE(card->BigCharacter()->text(), QStringLiteral("學"));
    QVERIFY(card->BigCharacter()->font().families().contains(PageFontFamilies().first()));

    // The same counts as the command line, range included (the panel's
    // range is record 3 now).
    const test::ToolRun cli =
        test::RunTool(m_Scratch, "char --format json --range 3 --data '" + m_Data.path() + "' 學");
    QCOMPARE(cli.status, 0);
    const nlohmann::json j = nlohmann::json::parse(cli.out);
    const CharCard& c = card->Card();
    QCOMPARE(c.book.pages, j["book"]["pages"].get<std::int64_t>());
    QCOMPARE(c.book.hits, j["book"]["occurrences"].get<std::int64_t>());
    QCOMPARE(c.book.hits, std::int64_t{4});
    QCOMPARE(c.rangeRecord, 3);
    QCOMPARE(c.range.hits, j["range"]["occurrences"].get<std::int64_t>());
    QCOMPARE(Form()->m_nRange, 3);
    // The chart: one bar per part, the larger part the longer bar.
    CPartChart* chart = card->Chart();
    QVERIFY(chart != nullptr);
    QCOMPARE(chart->Parts().size(), std::size_t{2});
    QCOMPARE(chart->Parts()[0].count.hits, j["parts"][0]["occurrences"].get<std::int64_t>());
    QVERIFY(chart->BarLength(0) > chart->BarLength(1));
    QVERIFY(chart->BarLength(1) > 0);
}

void CharCardTest::formButtonsBackAndSearch() {
    m_pFrame->ShowCharCard(0x5B78);
    CCharCardDlg* card = m_pFrame->CharCardDialog();
    QVERIFY(card != nullptr);
    QVERIFY(!card->BackButton()->isEnabled());
    // 学 is both the Unihan simplified form and in the book's group.
    QPushButton* simplified = nullptr;
    for (QPushButton* b : card->FormButtons())
        if (b->objectName() == QStringLiteral("form:5B66") && b->isEnabled()) simplified = b;
    QVERIFY(simplified != nullptr);
    QTest::mouseClick(simplified, Qt::LeftButton);
    QTRY_COMPARE(card->Card().cp, 0x5B66u);
    QCOMPARE(card->BigCharacter()->text(), QStringLiteral("学"));
    QCOMPARE(card->Card().book.hits, std::int64_t{1});
    QVERIFY(card->BackButton()->isEnabled());
    QTest::mouseClick(card->BackButton(), Qt::LeftButton);
    QCOMPARE(card->Card().cp, 0x5B78u);

    // Search: the character in the keyword field, folding as the button says.
    auto* fold = qobject_cast<QCheckBox*>(Form()->GetDlgItem(IDC_VARIANT));
    fold->setChecked(true);
    QTest::mouseClick(card->SearchButton(false), Qt::LeftButton);
    QCOMPARE(Form()->KeywordEdit()->text(), QStringLiteral("學"));
    QVERIFY(!fold->isChecked());
    QVERIFY(Form()->LastSearch().valid);
    QCOMPARE(Form()->LastSearch().typed, QStringLiteral("學"));
    QVERIFY(!Form()->LastSearch().foldVariants);
    // The range is part 甲: 學 three times there, 学 once more folded.
    QCOMPARE(Form()->LastSearch().range, 1);
    QCOMPARE(Form()->LastSearch().totalHits, card->Card().parts[0].count.hits);
    QCOMPARE(Form()->LastSearch().totalHits, std::int64_t{3});
    QTest::mouseClick(card->SearchButton(true), Qt::LeftButton);
    QVERIFY(fold->isChecked());
    QVERIFY(Form()->LastSearch().foldVariants);
    QCOMPARE(Form()->LastSearch().totalHits, std::int64_t{4});

    QApplication::clipboard()->clear();
    QTest::mouseClick(card->CopyButton(), Qt::LeftButton);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("學"));
}

void CharCardTest::whatTheCardSaysWithoutData() {
    struct Case {
        std::uint32_t cp;
        const char* note;
    } const cases[] = {
        {0x4E19, "この本には出てこない字です。"},             // 丙: not in the book
        {0x4E19, "この字の Unihan データはありません。"},      // nor in the table
        {0x222D9, "Unihan にはこの字の読みと意味がありません。"},  // radical and strokes only
        {0x222D9, "この本の異体字表にはない字です。"},
    };
    for (const Case& c : cases) {
        m_pFrame->ShowCharCard(c.cp);
        const QStringList notes = m_pFrame->CharCardDialog()->Notes();
        QVERIFY2(notes.contains(QString::fromUtf8(c.note)), qPrintable(notes.join(QLatin1Char('|'))));
    }
    QCOMPARE(m_pFrame->CharCardDialog()->Card().book.hits, std::int64_t{1});

    // Without the table: the book's part and a note naming the file.
    m_pFrame.reset();
    init();
    // Read when the first card opens.
    qputenv("KOTEN_UNIHAN", QByteArray::fromStdString(m_Tables.File("missing.tsv")));
    m_pFrame->ShowCharCard(0x5B78);
    const CCharCardDlg* card = m_pFrame->CharCardDialog();
    QVERIFY(!card->Card().tableOpen);
    QVERIFY(card->Notes().join(QString()).contains(QStringLiteral("missing.tsv")));
    QCOMPARE(card->Card().book.hits, std::int64_t{4});
}

QTEST_MAIN(CharCardTest)
// The window prepares the card when idle after start-up; the prepared
// card stays hidden, and the first card asked for has nothing to go back to.
void CharCardTest::thePreparedCardShowsNothingAndKeepsNoHistory() {
    QTRY_VERIFY_WITH_TIMEOUT(m_pFrame->CharCardDialog() != nullptr, kLoadTimeout);
    CCharCardDlg* card = m_pFrame->CharCardDialog();
    QVERIFY(!card->isVisible());
    QCOMPARE(card->Card().cp, std::uint32_t{0});
    m_pFrame->ShowCharCard(0x5B78);
    QCOMPARE(m_pFrame->CharCardDialog(), card);
    QVERIFY(card->isVisible());
    QCOMPARE(card->BigCharacter()->text(), QStringLiteral("學"));
    QVERIFY(!card->BackButton()->isEnabled());
}

#include "char_card_test.moc"
