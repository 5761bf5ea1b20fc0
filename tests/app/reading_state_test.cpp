// CReadingState: observers hear of every change once, with what changed, and
// of nothing else; page and hit steps stay within the volume and the hits.
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <string>

#include "core/contents/contents.h"
#include "panel/reading_state.h"
#include "support/dataset_builder.h"

using namespace koten;
using Changes = CReadingState::Changes;

namespace {

// Record 1 a part, 2 a book, 3 a volume of pages 5..7, 4 a volume of one
// page (page 1).
std::string ContentsBytes() {
    // After the name come the level, the first document, the number of pages and the first page
    // number: 1, 3, 5 gives 巻一 three pages from 5, hence 5..7.
    const NodeItem records[] = {
        test::MakeRecord(u"甲", 1, 1, 4, 5),
        test::MakeRecord(u"甲一", 2, 1, 4, 5),
        test::MakeRecord(u"巻一", 3, 1, 3, 5),
        test::MakeRecord(u"巻二", 3, 4, 1, 1),
    };
    std::string bytes;
    for (const NodeItem& r : records) {
        unsigned char raw[kNodeItemSize];
        EncodeNodeItem(r, raw);
        // The length is given outright because a raw record may hold zero bytes, which would end a
        // C string early.
        bytes.append(reinterpret_cast<const char*>(raw), kNodeItemSize);
    }
    return bytes;
}

}  // namespace

// The tests drive a CReadingState over a tiny contents table held in memory, with no window or
// files. One runs a fixed script of changes on a single state and checks the flags told after
// each; the other two take one step from a given position and compare the answer of the Can...
// query, the result of the step, the position left and the number of signals. A refused step must
// leave the position alone and tell nothing.
class ReadingStateTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before every data row too. Four records give five nodes, because records are numbered
    // from 1 and node 0 means that no volume is chosen.
    void init() {
        QVERIFY(m_Contents.LoadFromBytes(ContentsBytes(), nullptr).opened);
        QCOMPARE(m_Contents.NodeCount(), 5);
    }
    void everyChangeIsToldOnceWithWhatChanged();
    void pageStepsStayInTheVolume_data();
    void pageStepsStayInTheVolume();
    void hitStepsStayInTheHits_data();
    void hitStepsStayInTheHits();

private:
    // Outlives the states, which are locals built over it.
    CContents m_Contents;
};

void ReadingStateTest::everyChangeIsToldOnceWithWhatChanged() {
    CReadingState state(m_Contents);
    // What an observer sees when told: the state after the change.
    QList<Changes> told;
    QList<int> pagesSeen;
    // Sender and receiver share a thread, so the lambda runs inside the change itself and
    // CurPage() is what an observer would read at that moment.
    connect(&state, &CReadingState::Changed, this, [&](Changes what) {
        told << what;
        pagesSeen << state.CurPage();
    });
    // The order matters, as each step starts from where the one before ended. MoveTo(4, 6) keeps
    // page 6 although that volume has only page 1, so just the volume is told. The change to
    // /r2.html puts the current hit back from 1 to 0, which is why SetCurHit(0) later tells
    // nothing.
    const struct {
        const char* what;
        std::function<void()> run;
        Changes expected;  // empty: nothing may be told
    } steps[] = {
        {"volume chosen", [&] { state.MoveTo(3, 5); }, CReadingState::kVolume | CReadingState::kPage},
        {"same place again", [&] { state.MoveTo(3, 5); }, {}},
        {"page in the volume", [&] { state.MoveTo(3, 6); }, CReadingState::kPage},
        {"other volume, same page number", [&] { state.MoveTo(4, 6); }, CReadingState::kVolume},
        {"slider at the page on show", [&] { state.SetPage(6); }, {}},
        {"slider", [&] { state.SetPage(1); }, CReadingState::kPage},
        {"result page", [&] { state.ResultPageShown(7, QStringLiteral("/r1.html"), 3); },
         CReadingState::kPageOnShow | CReadingState::kHits},
        {"next hit", [&] { state.StepHit(1); }, CReadingState::kHits},
        {"same document in the other file", [&] { state.ResultPageShown(7, QStringLiteral("/r2.html"), 3); },
         CReadingState::kHits},
        {"other document", [&] { state.ResultPageShown(8, QStringLiteral("/r2.html"), 3); },
         CReadingState::kPageOnShow},
        {"search at the first hit", [&] { state.SetCurHit(0); }, {}},
        {"contents page", [&] { state.ContentsPageShown(); }, CReadingState::kPageOnShow},
        {"contents page again", [&] { state.ContentsPageShown(); }, {}},
        {"hit state set", [&] { state.SetHits(QStringLiteral("/r1.html"), 10, 9); }, CReadingState::kHits},
        {"back to the first volume", [&] { state.MoveTo(3, 5); }, CReadingState::kVolume | CReadingState::kPage},
        {"page step", [&] { state.StepPage(1); }, CReadingState::kPage},
    };
    for (const auto& s : steps) {
        told.clear();
        pagesSeen.clear();
        s.run();
        // No flags means silence is expected; the rest of the loop body must be skipped, since
        // first() may not be called on an empty list.
        if (!s.expected) {
            QVERIFY2(told.isEmpty(), s.what);
            continue;
        }
        // Fails both when nothing was told and when one change was told in two signals, and
        // returns before first() in either case.
        QVERIFY2(told.size() == 1, s.what);
        QVERIFY2(told.first() == s.expected, s.what);
        QVERIFY2(pagesSeen.first() == state.CurPage(), s.what);
    }
    // The state the steps left.
    QCOMPARE(state.CurNode(), 3);
    QCOMPARE(state.CurPage(), 6);
    QVERIFY(!state.IsResultOnShow());
    // Leaving the result page does not forget its document: 8 stays from the last
    // ResultPageShown(), while the path and hits come from SetHits().
    QCOMPARE(state.ResultDoc(), 8);
    QCOMPARE(state.PagePath(), QStringLiteral("/r1.html"));
    QCOMPARE(state.HitCount(), 10);
    QCOMPARE(state.CurHit(), 9);
}

void ReadingStateTest::pageStepsStayInTheVolume_data() {
    QTest::addColumn<int>("node");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("step");
    // Zero can mean refusal because no volume here has a page 0.
    QTest::addColumn<int>("after");  // 0: refused
    QTest::newRow("no page on show") << 0 << 0 << 1 << 0;
    QTest::newRow("back from the first page") << 3 << 5 << -1 << 0;
    QTest::newRow("on from the first page") << 3 << 5 << 1 << 6;
    QTest::newRow("back from the last page") << 3 << 7 << -1 << 6;
    QTest::newRow("on from the last page") << 3 << 7 << 1 << 0;
    QTest::newRow("two on to the last page") << 3 << 5 << 2 << 7;
    // 6 + 2 is 8, past page 7: the step is refused whole, not cut short at the last page.
    QTest::newRow("two on past the last page") << 3 << 6 << 2 << 0;
    QTest::newRow("one-page volume, on") << 4 << 1 << 1 << 0;
    QTest::newRow("one-page volume, back") << 4 << 1 << -1 << 0;
    QTest::newRow("no step") << 3 << 6 << 0 << 0;
}

void ReadingStateTest::pageStepsStayInTheVolume() {
    QFETCH(int, node);
    QFETCH(int, page);
    QFETCH(int, step);
    QFETCH(int, after);
    CReadingState state(m_Contents);
    // Done before the spy is attached, so that this move is not counted among the signals.
    state.MoveTo(node, page);
    QSignalSpy told(&state, &CReadingState::Changed);
    // Asked first, while the position is still the starting one; the count below also shows that
    // asking tells nothing.
    QCOMPARE(state.CanStepPage(step), after != 0);
    QCOMPARE(state.StepPage(step), after != 0);
    QCOMPARE(state.CurNode(), node);
    QCOMPARE(state.CurPage(), after != 0 ? after : page);
    QCOMPARE(told.count(), after != 0 ? 1 : 0);
    // Without a page on show the slider cannot set one either.
    if (node == 0) {
        QVERIFY(!state.SetPage(3));
        QCOMPARE(state.CurPage(), 0);
        QCOMPARE(told.count(), 0);
    }
}

void ReadingStateTest::hitStepsStayInTheHits_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("step");
    // Hits are counted from 0, so 0 is a real position and refusal needs -1.
    QTest::addColumn<int>("after");  // -1: refused
    QTest::newRow("no hits, on") << 0 << 0 << 1 << -1;
    QTest::newRow("no hits, back") << 0 << 0 << -1 << -1;
    QTest::newRow("first of three, back") << 3 << 0 << -1 << -1;
    QTest::newRow("first of three, on") << 3 << 0 << 1 << 1;
    QTest::newRow("last of three, on") << 3 << 2 << 1 << -1;
    QTest::newRow("last of three, back") << 3 << 2 << -1 << 1;
    // With 10002 hits the last index is 10001, so the step from 9999 to the five-digit 10000 must
    // be allowed.
    QTest::newRow("past 9999") << 10002 << 9999 << 1 << 10000;
}

void ReadingStateTest::hitStepsStayInTheHits() {
    QFETCH(int, count);
    QFETCH(int, current);
    QFETCH(int, step);
    QFETCH(int, after);
    CReadingState state(m_Contents);
    state.SetHits(QStringLiteral("/r1.html"), count, current);
    QSignalSpy told(&state, &CReadingState::Changed);
    QCOMPARE(state.CanStepHit(step), after >= 0);
    QCOMPARE(state.StepHit(step), after >= 0);
    QCOMPARE(state.CurHit(), after >= 0 ? after : current);
    QCOMPARE(state.HitCount(), count);
    QCOMPARE(told.count(), after >= 0 ? 1 : 0);
}

// A core application without a GUI is enough, since no widget is created.
QTEST_GUILESS_MAIN(ReadingStateTest)
#include "reading_state_test.moc"
