// The panel over missing and damaged data sets: what the reader is told,
// what the tree holds, and that a volume whose pages cannot be found leaves
// the viewer as it was.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTreeWidget>

#include <memory>

#include "app/app_messages.h"
#include "app/bookview.h"
#include "app/command_ids.h"
#include "app/mainfrm.h"
#include "book_fixture.h"
#include "core/dataset/contents_writer.h"
#include "panel/keyword_edit.h"
#include "panel/leftform.h"
#include "panel/panel_ids.h"

using namespace koten;

// Each test writes a complete small book into its own temporary folder, spoils one part of it on
// disk and only then builds a CMainFrame over that folder, so the damage is met when the window
// starts. The program's messages go to one shared recording sink, and comparing its whole list
// checks their wording, order and number at once. Checks that something does not happen first wait
// a moment, because the viewer loads its pages asynchronously.
class PanelDataTest : public QObject {
    Q_OBJECT

private slots:
    // Both settings must be in place before the first frame is built: test mode keeps the standard
    // paths away from the user's own folders, and the sink has to catch what is said at start.
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        SetAppMessages(&m_Sink);
    }
    // Qt runs this before every test function and every data row, so a row's exact message list
    // never holds messages left by the row before.
    void init() { m_Sink.messages.clear(); }
    void damagedDataSets_data();
    void damagedDataSets();
    void volumeBeyondTheCorpusKeepsTheViewer();
    void missingVariantTableGreysOutFolding();
    void damagedIndexIsReportedOncePerSearch();

private:
    // A member, so that it outlives the frames, which are locals of the test functions.
    koten::test::RecordingSink m_Sink;
};

void PanelDataTest::damagedDataSets_data() {
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("topLevelItems");
    QTest::addColumn<int>("rowsOf天");  // a search in the first part
    // %1: the data folder.
    const auto openFailed = [](const char* file) {
        return QString::fromUtf8(kMsgOpenFailed) + QStringLiteral("ファイル %1/") + QLatin1String(file) +
               QStringLiteral(" がありません。");
    };
    QTest::newRow("no data set") << "everything"
                                 << QStringList{openFailed("Index-idx.h"),
                                                QStringLiteral("you delete data file!")}
                                 << 0 << 0;
    QTest::newRow("no contents file") << "vesk.dir" << QStringList{QStringLiteral("you delete data file!")} << 0 << 0;
    // An empty file gives an empty tree without a word, whereas a missing one is reported.
    QTest::newRow("empty contents file") << "empty vesk.dir" << QStringList{} << 0 << 0;
    QTest::newRow("contents with a torn last record") << "torn vesk.dir" << QStringList{} << 2 << 6;
    QTest::newRow("no corpus store") << "Index-fl.cnt"
                                     << QStringList{openFailed("Index-fl.cnt")}
                                     << 2 << 0;
}

// The damage value either names a special case or is itself the name of the file to remove, so a
// new row for a missing file needs no new branch.
void PanelDataTest::damagedDataSets() {
    QFETCH(QString, damage);
    QFETCH(QStringList, messages);
    QFETCH(int, topLevelItems);
    QFETCH(int, rowsOf天);
    koten::test::TempDir dir;
    std::string error;
    QVERIFY2(koten::test::WriteBook(dir.path(), &error), error.c_str());
    const QDir data(QString::fromStdString(dir.path()));
    for (QString& m : messages) m.replace(QStringLiteral("%1"), data.path());
    if (damage == QLatin1String("everything")) {
        // entryList() returns a finished list, so removing files inside the loop does not disturb
        // it.
        for (const QString& f : data.entryList(QDir::Files)) QVERIFY(QFile::remove(data.filePath(f)));
    } else if (damage == QLatin1String("empty vesk.dir")) {
        dir.Write("vesk.dir", std::string());
    } else if (damage == QLatin1String("torn vesk.dir")) {
        // The intact records stay in front and the 100 extra bytes follow them, too few to count
        // as a record of their own.
        dir.Write("vesk.dir", dir.Read("vesk.dir") + std::string(100, '\x7f'));
    } else {
        QVERIFY(QFile::remove(data.filePath(damage)));
    }

    CMainFrame frame(data.path());
    frame.show();
    QCOMPARE(m_Sink.messages, messages);
    QCOMPARE(frame.GetLeftForm()->Tree()->topLevelItemCount(), topLevelItems);
    // The program goes on: blank viewer, page commands off, panel toggles.
    QVERIFY(frame.GetBookView()->IsBlank());
    QVERIFY(!frame.Action(ID_PAGE_NEXT)->isEnabled());
    QVERIFY(!frame.Action(ID_VOLUME_NEXT)->isEnabled());
    QVERIFY(frame.RouteCommand(ID_SHOW_ALL));
    // Of the present rows only the torn contents file gets here. NodeCount() is one more than the
    // number of records: nine whole records give 10, and the torn tail adds nothing.
    if (topLevelItems > 0 && messages.isEmpty()) {
        // Every whole record made it into the tree.
        QCOMPARE(frame.GetLeftForm()->NodeCount(), 10);
        QVERIFY(frame.GetLeftForm()->ItemOfRecord(9) != nullptr);
    }
    // Searching goes on too: rows only where the index and the range are there.
    CLeftForm* form = frame.GetLeftForm();
    form->KeywordEdit()->setText(QStringLiteral("天"));
    form->OnSearch();
    QCOMPARE(static_cast<int>(form->m_SearchNodes.size()), rowsOf天);
    // A single arg() fills both %1 markers, so the row count stands for pages and hits alike: 6
    // and 6 for the torn contents file, 0 and 0 for the others.
    QCOMPARE(qobject_cast<QLabel*>(form->GetDlgItem(IDC_STATISTICS))->text(),
             QStringLiteral("全部で %1 頁で、%1 箇所でした。").arg(rowsOf天));
    // The list is still the one from start: a search over missing files does not report them
    // again.
    QCOMPARE(m_Sink.messages, messages);
    if (damage == QLatin1String("Index-fl.cnt")) {
        // A volume chosen without a corpus store shows nothing.
        frame.GetLeftForm()->Tree()->setCurrentItem(frame.GetLeftForm()->ItemOfRecord(3));
        // Gives a load started by the choice time to show up; without the wait the two checks
        // below could pass too early.
        QTest::qWait(200);
        QVERIFY(frame.GetBookView()->IsBlank());
        QVERIFY(!QFile::exists(frame.GetLeftForm()->PrivateDir() + QStringLiteral("/windows.html")));
    }
}

void PanelDataTest::volumeBeyondTheCorpusKeepsTheViewer() {
    koten::test::TempDir dir;
    std::string error;
    QVERIFY2(koten::test::WriteBook(dir.path(), &error), error.c_str());
    // A tenth record: a volume whose documents lie past the corpus store.
    std::vector<NodeItem> records;
    const std::string bytes = dir.Read("vesk.dir");
    // The file is records of one fixed size with no header, so the offset moves by kNodeItemSize
    // and the bound stops before any incomplete tail.
    for (std::size_t at = 0; at + kNodeItemSize <= bytes.size(); at += kNodeItemSize)
        records.push_back(DecodeNodeItem(reinterpret_cast<const unsigned char*>(bytes.data()) + at));
    // A volume at level 3 whose first document is 40, with 2 pages numbered from 30.
    records.push_back(koten::test::MakeRecord(u"巻五", 3, 40, 2, 30));
    QVERIFY2(WriteContents(dir.File("vesk.dir"), records, &error), error.c_str());

    CMainFrame frame(QString::fromStdString(dir.path()));
    frame.show();
    CLeftForm* form = frame.GetLeftForm();
    // The spy has to exist before the volume is chosen, or a quick load could finish unseen.
    QSignalSpy loaded(frame.GetBookView(), &QWebEngineView::loadFinished);
    // Record 9 is the last intact volume, so the next-volume command below leads straight to the
    // added record 10.
    form->Tree()->setCurrentItem(form->ItemOfRecord(9));
    QVERIFY(loaded.wait(20000));
    const QString shown = frame.GetBookView()->Location();
    QVERIFY(shown.endsWith(QStringLiteral("/windows.html")));
    QFile page(form->PrivateDir() + QStringLiteral("/windows.html"));
    QVERIFY(page.open(QIODevice::ReadOnly));
    // Kept to compare with the file after the failed step; closing it lets the second open read
    // from the beginning again.
    const QByteArray before = page.readAll();
    page.close();

    QVERIFY(frame.RouteCommand(ID_VOLUME_NEXT));
    // The reading position does move to the new volume; it is the viewer and its page file that
    // stay behind.
    QCOMPARE(form->ReadingState().CurNode(), 10);
    QTest::qWait(300);
    QCOMPARE(frame.GetBookView()->Location(), shown);
    QVERIFY(page.open(QIODevice::ReadOnly));
    QCOMPARE(page.readAll(), before);  // the old page was not overwritten
    QVERIFY(m_Sink.messages.isEmpty());
}

void PanelDataTest::missingVariantTableGreysOutFolding() {
    koten::test::TempDir dir;
    std::string error;
    QVERIFY2(koten::test::WriteBook(dir.path(), &error), error.c_str());
    QVERIFY(QFile::remove(QString::fromStdString(dir.File("yitizi.txt"))));
    CMainFrame frame(QString::fromStdString(dir.path()));
    frame.show();
    CLeftForm* form = frame.GetLeftForm();
    // Told once, at start; the check box is off and greyed out.
    QCOMPARE(m_Sink.messages, QStringList{QString::fromStdString(VariantTableMissingMessage(dir.File("yitizi.txt")))});
    auto* box = qobject_cast<QCheckBox*>(form->GetDlgItem(IDC_VARIANT));
    QVERIFY(box != nullptr);
    QVERIFY(!box->isEnabled());
    QVERIFY(!box->isChecked());
    // Searching and switching targets say nothing more; folding stays off.
    form->KeywordEdit()->setText(QStringLiteral("天"));
    form->OnSearch();
    QVERIFY(!form->m_bVariant);
    // Switching targets is a point where the box could be enabled again, so its state is checked
    // once more afterwards.
    form->SelectTarget(IDC_TARGET_MAIN);
    QVERIFY(!box->isEnabled());
    QCOMPARE(m_Sink.messages.size(), 1);
}

void PanelDataTest::damagedIndexIsReportedOncePerSearch() {
    koten::test::TempDir dir;
    std::string error;
    QVERIFY2(koten::test::WriteBook(dir.path(), &error), error.c_str());
    // 天's list claims a last document it never reaches: reading runs on
    // past its end into the block's padding.
    std::string header = dir.Read("Index-idx.h");
    // 0x5929 is 天, and 0x5929 - 0x3400 is 9513, so its four-byte entry starts at 1000000 + 38052 =
    // 1038052.
    const std::size_t at = 1000000 + 4 * (0x5929 - 0x3400);
    for (int i = 0; i < 4; ++i) header[at + static_cast<std::size_t>(i)] = i < 3 ? '\xff' : '\0';
    dir.Write("Index-idx.h", header);
    CMainFrame frame(QString::fromStdString(dir.path()));
    frame.show();
    // The false entry goes unnoticed at start; it comes to light when a search reads the list.
    QVERIFY(m_Sink.messages.isEmpty());
    CLeftForm* form = frame.GetLeftForm();
    const QString damaged = QString::fromStdString(DamagedIndexMessage(dir.File("Index-idx.m")));
    // Both words need 天, yet one message is expected: the report is made per search, not per word
    // or per list read.
    form->KeywordEdit()->setText(QStringLiteral("天 天地"));
    form->OnSearch();
    QCOMPARE(m_Sink.messages, QStringList{damaged});
    QCOMPARE(static_cast<int>(form->m_SearchNodes.size()), 6);  // what the list held is still listed
    form->KeywordEdit()->setText(QStringLiteral("地"));
    form->OnSearch();
    QCOMPARE(m_Sink.messages, QStringList{damaged});  // an intact list: nothing more
    form->KeywordEdit()->setText(QStringLiteral("天"));
    form->OnSearch();
    // A later search over the same list reports again. The extra parentheses keep the macro from
    // taking the comma inside the braces as a separator between its arguments.
    QCOMPARE(m_Sink.messages, (QStringList{damaged, damaged}));
}

QTEST_MAIN(PanelDataTest)
#include "panel_data_test.moc"
