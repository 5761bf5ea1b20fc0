// The shelf in the window: the 書庫 dialog lists the books, its search
// across them lists what `koten-tool search --all-books` lists, opening a
// result opens that book at that page with its hits, and the book chosen is
// the one the next start opens. And what a book may keep beside it: the
// reuse map's counts, which the status bar shows for the page on show.
#include <sys/wait.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTest>
#include <QTabWidget>
#include <QTreeWidget>
#include <QAction>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/app_messages.h"
#include "app/book.h"
#include "app/command_ids.h"
#include "app/mainfrm.h"
#include "app/reading_settings.h"
#include "app/shelf_dlg.h"
#include "book_fixture.h"
#include "core/contents/reuse_counts.h"
#include "core/shelf/shelf.h"
#include "panel/leftform.h"
#include "panel/parallels_tab.h"

using namespace koten;

namespace {

void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace

class ShelfTest : public QObject {
    Q_OBJECT
public:
    explicit ShelfTest(CBookApp* app) : m_pApp(app) {}

private slots:
    void initTestCase();
    void cleanup();
    void dialogListsTheBooksAndSearchesAsTheToolDoes();
    void refusedQueryListsNothingAndSaysWhy();
    void resultOpensItsBookAtItsPageAndIsRemembered();
    void statusBarCountsTheParallelsOfThePageOnShow();

private:
    DataLookupEnv Env() const {
        DataLookupEnv env;
        env.xdgDataHome = m_pRoot->File("home");
        env.xdgDataDirs = m_pRoot->File("sys");
        env.home = m_pRoot->File("nohome");
        env.exeDir = m_pRoot->File("exe");
        return env;
    }
    std::string Book(const char* name) const { return m_pRoot->File("home") + "/koten/books/" + name; }

    CBookApp* m_pApp;
    std::unique_ptr<koten::test::TempDir> m_pRoot;
    koten::test::RecordingSink m_Sink;
};

void ShelfTest::initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    SetAppMessages(&m_Sink);
    m_pRoot = std::make_unique<koten::test::TempDir>();
    for (const char* d : {"exe", "sys", "home/koten/books"}) std::filesystem::create_directories(m_pRoot->File(d));
    WriteText(m_pRoot->File("a") + "/1_集部/唐詩/卷一.txt", "# 靜夜思\n床前明月光，疑是地上霜。舉頭望明月，低頭思故鄉。\n");
    WriteText(m_pRoot->File("b") + "/1_子部/雜記/卷一.txt", "學而時習之。\n");
    WriteText(m_pRoot->File("b") + "/1_子部/雜記/卷二.txt", "明月幾時有，把酒問青天。\n");
    for (const char* name : {"a", "b"}) {
        const std::string cmd = std::string("'") + KOTEN_TOOL_PATH + "' build --no-accelerator --from text '" +
                                m_pRoot->File(name) + "' --out '" + Book(name) + "' >/dev/null 2>&1";
        QCOMPARE(WEXITSTATUS(std::system(cmd.c_str())), 0);
    }
}

void ShelfTest::cleanup() {
    m_pApp->ExitInstance();
    OpenUserSettings()->clear();
    QVERIFY2(m_Sink.messages.isEmpty(), qPrintable(m_Sink.messages.join(QLatin1Char('|'))));
}

void ShelfTest::dialogListsTheBooksAndSearchesAsTheToolDoes() {
    CShelfDlg dlg(ListShelf(Env()), QString::fromStdString(Book("b")));
    QCOMPARE(dlg.Books()->topLevelItemCount(), 2);
    QCOMPARE(dlg.Books()->topLevelItem(0)->text(0), QStringLiteral("a"));
    QVERIFY(dlg.Books()->topLevelItem(1)->text(0).startsWith(QStringLiteral("b")));  // the one on show, marked
    QVERIFY(dlg.Books()->topLevelItem(1)->font(0).bold());

    for (const bool useOr : {false, true}) {
        dlg.Query()->setText(QStringLiteral("明月　酒"));
        dlg.OrBox()->setChecked(useOr);
        dlg.Search();
        QStringList shown;
        for (int i = 0; i < dlg.Results()->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* it = dlg.Results()->topLevelItem(i);
            QStringList cells;
            for (int c = 0; c < 6; ++c) cells << it->text(c);
            shown << cells.join(QLatin1Char('\t'));
        }
        // The tool, book by book over the same shelf: book, category, book,
        // volume, page, (doc,) hits.
        const std::string out = m_pRoot->File("tool.out");
        const std::string cmd = "env XDG_DATA_HOME='" + m_pRoot->File("home") + "' XDG_DATA_DIRS='" +
                                m_pRoot->File("sys") + "' HOME='" + m_pRoot->File("nohome") + "' KOTEN_DATA= '" +
                                KOTEN_TOOL_PATH + "' search --all-books --format tsv " + (useOr ? "--or " : "") +
                                "明月 酒 >'" + out + "'";
        QCOMPARE(WEXITSTATUS(std::system(cmd.c_str())), 0);
        std::ifstream in(out);
        QStringList expected;
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("# ", 0) == 0 || line.rfind("book\t", 0) == 0) continue;
            QStringList f = QString::fromStdString(line).split(QLatin1Char('\t'));
            QCOMPARE(f.size(), 7);
            f.removeAt(5);  // the document number the dialog does not show
            expected << f.join(QLatin1Char('\t'));
        }
        QCOMPARE(shown, expected);
        QCOMPARE(shown.size(), useOr ? 2 : 1);  // AND: only b holds both
    }
    QCOMPARE(dlg.Statistics()->text().left(9), QStringLiteral("2冊中2冊に 2頁"));
}

void ShelfTest::refusedQueryListsNothingAndSaysWhy() {
    CShelfDlg dlg(ListShelf(Env()), QString());
    dlg.Query()->setText(QStringLiteral("明月"));
    dlg.Search();
    QCOMPARE(dlg.Results()->topLevelItemCount(), 2);
    dlg.Query()->setText(QStringLiteral("abc"));
    dlg.Search();
    QCOMPARE(dlg.Results()->topLevelItemCount(), 0);
    QVERIFY2(dlg.Statistics()->text().contains(QStringLiteral("検索できない文字")), qPrintable(dlg.Statistics()->text()));
    dlg.OpenResult();  // nothing listed: nothing chosen
    QVERIFY(dlg.Choice().dir.isEmpty());
}

void ShelfTest::resultOpensItsBookAtItsPageAndIsRemembered() {
    int code = -1;
    m_pApp->SetDataLookupEnv(Env());
    QVERIFY(m_pApp->InitInstance({QStringLiteral("koten"), QStringLiteral("--no-splash"), QStringLiteral("--data"),
                                  QString::fromStdString(Book("a"))},
                                 code));
    // The result chosen in the dialog: 明月 in b's second volume.
    CShelfDlg dlg(ListShelf(Env()), m_pApp->DataDir());
    dlg.Query()->setText(QStringLiteral("明月"));
    dlg.Search();
    QCOMPARE(dlg.Results()->topLevelItemCount(), 2);
    dlg.Results()->setCurrentItem(dlg.Results()->topLevelItem(1));
    dlg.OpenResult();
    QCOMPARE(dlg.Choice().dir, QString::fromStdString(Book("b")));
    m_pApp->OpenShelfChoice(dlg.Choice());
    QCOMPARE(m_pApp->DataDir(), QString::fromStdString(Book("b")));
    CLeftForm* panel = m_pApp->MainFrame()->GetLeftForm();
    QCOMPARE(panel->ReadingState().ResultDoc(), dlg.Choice().doc);
    QCOMPARE(panel->ReadingState().HitCount(), 1);
    QCOMPARE(panel->LastSearch().typed, QStringLiteral("明月"));
    m_pApp->ExitInstance();

    // The next start without --data opens b again.
    code = -1;
    QVERIFY(m_pApp->InitInstance({QStringLiteral("koten"), QStringLiteral("--no-splash")}, code));
    m_pApp->SetDataLookupEnv(std::nullopt);
    QCOMPARE(m_pApp->DataDir(), QString::fromStdString(Book("b")));
}

void ShelfTest::statusBarCountsTheParallelsOfThePageOnShow() {
    // The fixture book (nine pages); the counts say page 1 of 巻二 (doc 3)
    // has four parallels. Counts made for a book of ten pages are ignored.
    for (const int pages : {9, 10}) {
        koten::test::TempDir dir;
        std::string error;
        QVERIFY2(koten::test::WriteBook(dir.path(), &error), error.c_str());
        std::ofstream(dir.File(kReuseFileName)) << "koten reuse 1\t" << pages << "\t8\tfolded\n3\t4\n";
        CMainFrame frame(QString::fromStdString(dir.path()));
        frame.resize(1000, 700);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        auto* label = frame.findChild<QLabel*>(QStringLiteral("statusReuse"));
        QVERIFY(label);
        CLeftForm* panel = frame.GetLeftForm();
        QVERIFY(panel->ReadFrom(4, 1, true));
        QTRY_COMPARE(frame.PageOnShow().record, 4);
        QTRY_COMPARE(frame.StatusPlaceText(), QStringLiteral("甲 › 甲一 › 巻二"));
        QCOMPARE(label->isVisibleTo(&frame), pages == 9);
        if (pages == 9) {
            QVERIFY2(label->text().contains(QStringLiteral(">類似箇所 4<")), qPrintable(label->text()));
            // The count is a link to the page's parallels, listed in the tab 類似.
            frame.UpdateCmdUI();
            QVERIFY(frame.Action(ID_PAGE_PARALLELS)->isEnabled());
            emit label->linkActivated(QStringLiteral("parallels"));
            QCOMPARE(panel->Tabs()->currentWidget(), static_cast<QWidget*>(panel->ParallelsTab()));
        }
        QVERIFY(panel->ReadFrom(3, 1, true));
        QTRY_COMPARE(frame.PageOnShow().record, 3);
        QTRY_VERIFY(!label->isVisibleTo(&frame));
    }
}

int main(int argc, char** argv) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    CBookApp app(argc, argv);
    ShelfTest test(&app);
    return QTest::qExec(&test, argc, argv);
}

#include "shelf_test.moc"
