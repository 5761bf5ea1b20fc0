// The splitter's hide/show rules, the page toolbar's buttons, pictures and
// page indicator, and the slider's end-of-move signal.
#include <QAbstractButton>
#include <QAction>
#include <QMainWindow>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QtTest>

#include "app/command_ids.h"
#include "app/resource_ids.h"
#include "app/scrolltoolbar.h"
#include "app/st_splitterwnd.h"
#include "app/xedit.h"
#include "app/xsliderctrl.h"

using namespace koten;

namespace {

// One action per command button of the page toolbar, owned by owner.
QHash<int, QAction*> ToolbarActions(QObject* owner) {
    QHash<int, QAction*> actions;
    for (int id : CSCrollToolBar::ButtonLayout()) {
        if (id == 0 || id == ID_SLIDER_SLOT || id == ID_TEXT_SLOT) continue;
        auto* action = new QAction(QStringLiteral("cmd %1").arg(id), owner);
        action->setData(id);
        actions.insert(id, action);
    }
    return actions;
}

struct ToolbarFixture {
    QWidget window;
    CSCrollToolBar* bar = nullptr;
    QHash<int, QAction*> actions = ToolbarActions(&window);

    ToolbarFixture() {
        bar = new CSCrollToolBar(&window);
        window.resize(900, 60);
    }
};

// The page toolbar docked at the top of a main window, as the program
// shows it.
struct DockedToolbarFixture {
    QMainWindow window;
    CSCrollToolBar* bar = new CSCrollToolBar;
    QHash<int, QAction*> actions = ToolbarActions(&window);

    DockedToolbarFixture() {
        bar->Create(actions);
        window.addToolBar(Qt::TopToolBarArea, bar);
        window.setCentralWidget(new QWidget);
    }
};

// Where each button of a laid-out bar has its picture painted, in bar
// coordinates, in item order.
QVector<QPoint> PictureOrigins(const CXToolBar& bar) {
    QVector<QPoint> origins;
    for (int i = 0; i < bar.GetCount(); ++i)
        if (QAbstractButton* b = bar.GetButton(i))
            origins.append(b->mapTo(&bar, QPoint(kBlendStartX, b->height() - kBlendBottomRow - bar.GetImageHeight())));
    return origins;
}

// The rectangle of a bar item in bar coordinates.
QRect ItemRect(const CXToolBar& bar, int index) {
    const QWidget* item = bar.GetItemWidget(index);
    return QRect(item->mapTo(&bar, QPoint(0, 0)), item->size());
}

// A shown splitter over two plain panes.
struct SplitFixture {
    ST_SplitterWnd splitter;
    QWidget* first = new QWidget;
    QWidget* second = new QWidget;

    SplitFixture(bool sideBySide, QSize size) {
        splitter.Create(first, second, sideBySide);
        splitter.resize(size);
        splitter.show();
    }
    bool Exposed() { return QTest::qWaitForWindowExposed(&splitter); }
};

}  // namespace

class FrameWidgetsTest : public QObject {
    Q_OBJECT
private slots:
    void splitterStartsWithFirstPaneAt260();
    void showAllTwiceRestoresTheWidth();
    void hidingTheActivePaneActivatesTheOther();
    void toggleIgnoresAnIndexThatIsNeitherHiddenNorHideable();
    void rowSplitHidesRowsOnly();
    void activateNextCyclesVisiblePanes();

    void toolbarButtonsInOrderWithIdsAndTooltips();
    void toolbarButtonsFollowTheirActions();
    void toolbarItemsStayInOrderInsideTheBar_data();
    void toolbarItemsStayInOrderInsideTheBar();
    void toolbarPicturesLineUpWithTheBackground();
    void greyPicturesKeepTheBackgroundInColour();
    void pageIndicatorRangePageAndText();
    void pageTextIsReadOnly();
    void sliderReleaseSignalsOnlyUserMoves();
};

void FrameWidgetsTest::splitterStartsWithFirstPaneAt260() {
    SplitFixture fx(true, QSize(1000, 500));
    QVERIFY(fx.Exposed());
    ST_SplitterWnd& splitter = fx.splitter;
    QWidget* left = fx.first;
    QWidget* right = fx.second;
    QVERIFY(!splitter.Create(nullptr, nullptr, true));  // only once
    QCOMPARE(left->width(), 260);
    QVERIFY(right->width() > 600);
    QCOMPARE(splitter.GetPane(0, 0), left);
    QCOMPARE(splitter.GetPane(0, 1), right);
    QCOMPARE(splitter.GetPane(0, 2), nullptr);
    QCOMPARE(left->property("paneId").toInt(), AFX_IDW_PANE_FIRST);
    QCOMPARE(right->property("paneId").toInt(), AFX_IDW_PANE_FIRST + 1);
    QCOMPARE(splitter.GetActivePane(), left);
    // The last column takes what the splitter gains.
    splitter.resize(1200, 500);
    QTRY_COMPARE(left->width(), 260);
}

void FrameWidgetsTest::showAllTwiceRestoresTheWidth() {
    SplitFixture fx(true, QSize(1000, 500));
    QVERIFY(fx.Exposed());
    ST_SplitterWnd& splitter = fx.splitter;
    QWidget* left = fx.first;
    QWidget* right = fx.second;
    splitter.setSizes({337, 600});  // the reader dragged the bar
    QCOMPARE(left->width(), 337);

    splitter.TogglePane(0);
    QCOMPARE(splitter.GetHiddenColumn(), 0);
    QCOMPARE(splitter.GetColumnCount(), 1);
    QVERIFY(left->isHidden());
    QCOMPARE(right->width(), splitter.width());
    // The viewer is now column 0; the panel waits beyond the visible ids.
    QCOMPARE(splitter.GetPane(0, 0), right);
    QCOMPARE(splitter.GetPane(0, 1), nullptr);
    QCOMPARE(left->property("paneId").toInt(), ST_SplitterWnd::IdFromRowCol(0, 2));

    splitter.TogglePane(0);
    QCOMPARE(splitter.GetHiddenColumn(), -1);
    QCOMPARE(splitter.GetColumnCount(), 2);
    QVERIFY(!left->isHidden());
    QCOMPARE(left->width(), 337);
    QCOMPARE(splitter.GetPane(0, 0), left);
    QCOMPARE(splitter.GetPane(0, 1), right);

    // And again, after the window changed size in between.
    splitter.TogglePane(0);
    splitter.resize(800, 500);
    splitter.TogglePane(0);
    QCOMPARE(left->width(), 337);
}

void FrameWidgetsTest::hidingTheActivePaneActivatesTheOther() {
    SplitFixture fx(true, QSize(800, 400));
    QVERIFY(fx.Exposed());
    ST_SplitterWnd& splitter = fx.splitter;
    QWidget* left = fx.first;
    QWidget* right = fx.second;
    QSignalSpy changed(&splitter, &ST_SplitterWnd::activePaneChanged);

    QCOMPARE(splitter.GetActivePane(), left);
    splitter.HidePaneColumn(0);
    QCOMPARE(splitter.GetActivePane(), right);
    QCOMPARE(changed.count(), 1);
    splitter.ShowPaneColumn();
    QCOMPARE(splitter.GetActivePane(), right);  // showing does not activate
    QCOMPARE(changed.count(), 1);

    // Hiding the panel while the viewer is active leaves the viewer active.
    splitter.HidePaneColumn(0);
    QCOMPARE(splitter.GetActivePane(), right);
    // A hidden pane cannot be made active.
    splitter.SetActivePane(left);
    QCOMPARE(splitter.GetActivePane(), right);
    splitter.ShowPaneColumn();
    splitter.SetActivePane(left);
    QCOMPARE(splitter.GetActivePane(), left);
}

void FrameWidgetsTest::toggleIgnoresAnIndexThatIsNeitherHiddenNorHideable() {
    SplitFixture fx(true, QSize(800, 400));
    QVERIFY(fx.Exposed());
    ST_SplitterWnd& splitter = fx.splitter;
    QWidget* left = fx.first;
    QWidget* right = fx.second;

    splitter.TogglePane(0);
    splitter.TogglePane(1);  // a second hide while column 0 is hidden
    QCOMPARE(splitter.GetHiddenColumn(), 0);
    QVERIFY(!right->isHidden());
    splitter.HidePaneColumn(0);  // already hidden: nothing
    QCOMPARE(splitter.GetColumnCount(), 1);
    splitter.ShowPaneColumn();
    splitter.ShowPaneColumn();  // nothing hidden: nothing
    QCOMPARE(splitter.GetColumnCount(), 2);
    QVERIFY(!left->isHidden() && !right->isHidden());

    splitter.TogglePane(5);  // outside the split
    QCOMPARE(splitter.GetHiddenColumn(), -1);
    splitter.HidePaneRow(0);  // rows of a side-by-side split: nothing
    QCOMPARE(splitter.GetHiddenRow(), -1);
    QVERIFY(!left->isHidden());

    // The right pane can be hidden too and comes back on its own index.
    splitter.TogglePane(1);
    QVERIFY(right->isHidden());
    QCOMPARE(splitter.GetActivePane(), left);
    splitter.TogglePane(0);  // not the hidden one: nothing
    QVERIFY(right->isHidden());
    splitter.TogglePane(1);
    QVERIFY(!right->isHidden());
    QCOMPARE(splitter.GetPane(0, 1), right);
}

void FrameWidgetsTest::rowSplitHidesRowsOnly() {
    SplitFixture fx(false, QSize(400, 900));
    QVERIFY(fx.Exposed());
    ST_SplitterWnd& splitter = fx.splitter;
    QWidget* top = fx.first;
    QWidget* bottom = fx.second;
    QCOMPARE(splitter.orientation(), Qt::Vertical);
    QCOMPARE(splitter.GetRowCount(), 2);
    QCOMPARE(splitter.GetColumnCount(), 1);
    QCOMPARE(top->height(), 260);
    QCOMPARE(splitter.GetPane(1, 0), bottom);
    QCOMPARE(bottom->property("paneId").toInt(), AFX_IDW_PANE_FIRST + 16);

    splitter.HidePaneColumn(0);  // columns of a row split: nothing
    QVERIFY(!top->isHidden());
    splitter.setSizes({300, 580});
    splitter.TogglePane(0);
    QCOMPARE(splitter.GetHiddenRow(), 0);
    QCOMPARE(splitter.GetPane(0, 0), bottom);
    splitter.TogglePane(0);
    QCOMPARE(splitter.GetHiddenRow(), -1);
    QCOMPARE(top->height(), 300);
    QCOMPARE(splitter.GetPane(1, 0), bottom);
}

void FrameWidgetsTest::activateNextCyclesVisiblePanes() {
    SplitFixture fx(true, QSize(800, 400));
    QVERIFY(fx.Exposed());
    ST_SplitterWnd& splitter = fx.splitter;
    QWidget* left = fx.first;
    QWidget* right = fx.second;
    splitter.ActivateNext();
    QCOMPARE(splitter.GetActivePane(), right);
    splitter.ActivateNext();
    QCOMPARE(splitter.GetActivePane(), left);
    splitter.ActivateNext(true);
    QCOMPARE(splitter.GetActivePane(), right);
    splitter.TogglePane(0);
    splitter.ActivateNext();
    QCOMPARE(splitter.GetActivePane(), right);  // the only visible pane
}

void FrameWidgetsTest::toolbarButtonsInOrderWithIdsAndTooltips() {
    ToolbarFixture f;
    QVERIFY(f.bar->Create(f.actions));

    struct Expected {
        int id;
        const char* tip;
    };
    const Expected expected[] = {
        {ID_SELECT_ALL, "すべて選択"}, {ID_EDIT_COPY, "コピー"}, {0, nullptr},
        {ID_PRINT, "印刷"}, {0, nullptr},
        {ID_VOLUME_PREV, "上の巻へ"}, {ID_PAGE_PREV, "上の頁"}, {ID_PAGE_NEXT, "次の頁"},
        {ID_VOLUME_NEXT, "次の巻へ"}, {0, nullptr},
        {ID_HIT_PREV, "上の検索結果"}, {ID_HIT_NEXT, "次の検索結果"},
        {ID_RESULT_PREV, "前の結果の頁へ"}, {ID_RESULT_NEXT, "次の結果の頁へ"}, {0, nullptr},
        {ID_APP_ABOUT, "情報"}, {0, nullptr},
        {ID_SLIDER_SLOT, nullptr}, {ID_TEXT_SLOT, nullptr},
    };
    QCOMPARE(f.bar->GetCount(), int(std::size(expected)));
    for (int i = 0; i < f.bar->GetCount(); ++i) {
        QCOMPARE(f.bar->GetItemID(i), expected[i].id);
        QAbstractButton* button = f.bar->GetButton(i);
        if (expected[i].tip != nullptr) {
            QVERIFY(button != nullptr);
            QCOMPARE(button->toolTip(), QString::fromUtf8(expected[i].tip));
            QCOMPARE(button->property("commandId").toInt(), expected[i].id);
        } else {
            QCOMPARE(button, nullptr);
        }
    }
    // The two slots hold the page slider and the page text.
    QWidget* slider = f.bar->GetItemWidget(f.bar->CommandToIndex(ID_SLIDER_SLOT));
    QWidget* text = f.bar->GetItemWidget(f.bar->CommandToIndex(ID_TEXT_SLOT));
    QCOMPARE(slider, static_cast<QWidget*>(f.bar->GetSlider()));
    QCOMPARE(text, static_cast<QWidget*>(f.bar->GetPageEdit()));
    QCOMPARE(slider->property("ctrlId").toInt(), IDC_PAGE_SLIDER);
    QCOMPARE(text->property("ctrlId").toInt(), IDC_PAGE_TEXT);
    QCOMPARE(f.bar->GetSlider()->GetBackgroundId(), IDB_TOOLBAR_BACK);
    QCOMPARE(f.bar->GetPageEdit()->GetBackgroundId(), IDB_TOOLBAR_BACK);
    QCOMPARE(f.bar->CommandToIndex(ID_TEXT_SLOT, f.bar->CommandToIndex(ID_TEXT_SLOT) + 1), -1);
}

void FrameWidgetsTest::toolbarButtonsFollowTheirActions() {
    ToolbarFixture f;
    QVERIFY(f.bar->Create(f.actions));
    f.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));

    QAction* next = f.actions.value(ID_PAGE_NEXT);
    QSignalSpy triggered(next, &QAction::triggered);
    QAbstractButton* button = f.bar->GetButton(f.bar->CommandToIndex(ID_PAGE_NEXT));
    QVERIFY(button != nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(triggered.count(), 1);

    // The caller's enable pass reaches the button; a disabled one does nothing.
    next->setEnabled(false);
    QVERIFY(!button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(triggered.count(), 1);
    next->setEnabled(true);
    QVERIFY(button->isEnabled());

    // Hiding a command hides its button.
    QAction* about = f.actions.value(ID_APP_ABOUT);
    QAbstractButton* aboutButton = f.bar->GetButton(f.bar->CommandToIndex(ID_APP_ABOUT));
    about->setVisible(false);
    QTRY_VERIFY(!aboutButton->isVisible());
    about->setVisible(true);
    QTRY_VERIFY(aboutButton->isVisible());
}

void FrameWidgetsTest::toolbarItemsStayInOrderInsideTheBar_data() {
    // Extra width beyond the least the bar needs to show every item
    // (buttons and separators, the page text, the slider at its least).
    QTest::addColumn<int>("extra");
    for (int extra : {-120, 0, 60, 400, 1000}) QTest::addRow("%+d", extra) << extra;
}

// At any window width the items on the bar keep the layout's order, lie
// inside it and do not overlap; once the window is wide enough for all of
// them, none is hidden and the page slider keeps a usable width, up to its
// whole slot.
void FrameWidgetsTest::toolbarItemsStayInOrderInsideTheBar() {
    // A slider this wide still picks any page of a long volume (with the
    // keys for single pages).
    constexpr int kUsableSlider = 120;
    QFETCH(int, extra);
    DockedToolbarFixture f;
    CXSliderCtrl* slider = f.bar->GetSlider();
    QVERIFY(slider != nullptr);
    int least = kUsableSlider;
    for (int i = 0; i < f.bar->GetCount(); ++i)
        if (f.bar->GetItemWidget(i) != slider) least += f.bar->GetItemWidget(i)->minimumWidth();
    f.window.resize(least + extra, 300);
    f.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    QTRY_COMPARE(f.bar->width(), f.window.width());

    int shown = 0;
    int right = 0;  // right edge of the last item on the bar
    for (int i = 0; i < f.bar->GetCount(); ++i) {
        if (!f.bar->GetItemWidget(i)->isVisible()) continue;  // moved off the bar
        const QRect r = ItemRect(*f.bar, i);
        const QString where = QStringLiteral("item %1 at %2..%3, bar %4 wide")
                                  .arg(i).arg(r.left()).arg(r.right()).arg(f.bar->width());
        QVERIFY2(f.bar->rect().contains(r), qPrintable(where));
        QVERIFY2(r.left() >= right, qPrintable(where));
        right = r.right() + 1;
        ++shown;
    }
    if (extra < 0) {
        QVERIFY(shown < f.bar->GetCount());
        return;
    }
    QCOMPARE(shown, f.bar->GetCount());
    QVERIFY2(slider->width() >= kUsableSlider, qPrintable(QString::number(slider->width())));
    if (extra >= CSCrollToolBar::kSliderSlotWidth - kUsableSlider)
        QCOMPARE(slider->width(), CSCrollToolBar::kSliderSlotWidth);
    // The page text shows the whole of a long page indicator.
    f.bar->SetHeaderWord(4294967295u);
    f.bar->SetPage(65535);
    QTRY_VERIFY(f.bar->GetPageEdit()->isVisible());
    const QRect text = ItemRect(*f.bar, f.bar->CommandToIndex(ID_TEXT_SLOT));
    QVERIFY(text.width() > f.bar->GetPageEdit()->fontMetrics().horizontalAdvance(f.bar->GetPageEdit()->text()));
}

void FrameWidgetsTest::toolbarPicturesLineUpWithTheBackground() {
    ToolbarFixture f;
    QVERIFY(f.bar->Create(f.actions));
    f.actions.value(ID_HIT_PREV)->setEnabled(false);
    f.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));

    const QImage background(QString::fromLatin1(ResourcePath(IDB_TOOLBAR_BACK)));
    const QImage normal(QString::fromLatin1(ResourcePath(IDB_TOOLBAR_NORMAL)));
    QCOMPARE(background.size(), QSize(600, 47));
    QCOMPARE(normal.size(), QSize(480, 40));
    QCOMPARE(f.bar->height(), 47);
    QCOMPARE(f.bar->GetImage(0, QIcon::Normal).size(), QSize(40, 40));

    // The pictures lie inside the bar, left to right, without overlapping.
    const QVector<QPoint> origins = PictureOrigins(*f.bar);
    QCOMPARE(origins.size(), 12);
    for (int n = 0; n < origins.size(); ++n) {
        QVERIFY(f.bar->rect().contains(QRect(origins[n], QSize(40, 40))));
        if (n > 0) QVERIFY(origins[n].x() >= origins[n - 1].x() + 40);
    }

    // On screen, every key pixel of the strip shows exactly the background
    // behind it (the blend assumed the button where the bar put it), and
    // the other pixels show the strip's own colour.
    const QImage shot = f.bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage disabled(QString::fromLatin1(ResourcePath(IDB_TOOLBAR_DISABLED)));
    const QImage hot(QString::fromLatin1(ResourcePath(IDB_TOOLBAR_HOT)));
    QVector<QAbstractButton*> buttons;
    for (int i = 0; i < f.bar->GetCount(); ++i)
        if (QAbstractButton* b = f.bar->GetButton(i)) buttons.append(b);
    int keyPixels = 0;
    for (int n = 0; n < 12; ++n) {
        // Previous hit is disabled; a button under the (offscreen) mouse is hot.
        const QImage& strip = n == 7 ? disabled : buttons[n]->underMouse() ? hot : normal;
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 40; ++x) {
                const QRgb s = strip.pixel(n * 40 + x, y);
                const QPoint at = origins[n] + QPoint(x, y);
                const QRgb want = s == qRgb(255, 0, 255) ? background.pixel(at) : s;
                keyPixels += s == qRgb(255, 0, 255);
                if (shot.pixel(at) != want)
                    QFAIL(qPrintable(QStringLiteral("image %1 pixel (%2,%3): %4 want %5")
                                         .arg(n).arg(x).arg(y)
                                         .arg(shot.pixel(at), 0, 16)
                                         .arg(want, 0, 16)));
            }
        }
    }
    QVERIFY(keyPixels > 1000);
    // Right of the pictures the bar shows its background tile.
    QCOMPARE(shot.pixel(1, 1), background.pixel(1, 1));
}

void FrameWidgetsTest::greyPicturesKeepTheBackgroundInColour() {
    // Without a disabled strip the disabled pictures are made grey from the
    // normal strip; the background behind them must stay as it is (in
    // colour), only the drawing turns grey. Without a hot strip the hot
    // picture is the normal one.
    ToolbarFixture f;
    CXToolBar bar;
    QVERIFY(bar.LoadToolBar(CSCrollToolBar::ButtonLayout(), f.actions));
    bar.SetImageSize(40, 40);
    bar.SetBackgroundBitmap(IDB_TOOLBAR_BACK);
    QVERIFY(bar.SetButtonImages(12, QColor(255, 0, 255), IDB_TOOLBAR_NORMAL, 0, 0));
    QVERIFY(!bar.SetButtonImages(0, QColor(255, 0, 255), IDB_TOOLBAR_NORMAL, 0, 0));

    bar.resize(900, bar.sizeHint().height());  // room for every button on one row
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    // Twelve pictures, then the placeholders of the two control slots.
    const QVector<QPoint> origins = PictureOrigins(bar);
    QCOMPARE(origins.size(), 14);

    const QImage background(QString::fromLatin1(ResourcePath(IDB_TOOLBAR_BACK)));
    const QImage normal(QString::fromLatin1(ResourcePath(IDB_TOOLBAR_NORMAL)));
    int keyed = 0;
    int drawn = 0;
    for (int n = 0; n < 12; ++n) {
        const QImage grey =
            bar.GetImage(n, QIcon::Disabled).toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(bar.GetImage(n, QIcon::Active).toImage(), bar.GetImage(n, QIcon::Normal).toImage());
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 40; ++x) {
                const QRgb s = normal.pixel(n * 40 + x, y);
                const QRgb g = grey.pixel(x, y);
                if (s == qRgb(255, 0, 255)) {
                    QCOMPARE(g, background.pixel(origins[n] + QPoint(x, y)));
                    ++keyed;
                } else {
                    const int want = (qBlue(s) * 117 + qGreen(s) * 601 + qRed(s) * 306) >> 10;
                    QCOMPARE(g, qRgb(want, want, want));
                    ++drawn;
                }
            }
        }
    }
    QVERIFY(keyed > 1000 && drawn > 1000);
}

void FrameWidgetsTest::pageIndicatorRangePageAndText() {
    ToolbarFixture f;
    QVERIFY(f.bar->Create(f.actions));
    CXSliderCtrl* slider = f.bar->GetSlider();
    CXEdit* text = f.bar->GetPageEdit();
    // Before any page: range 0..0, empty text.
    QCOMPARE(slider->minimum(), 0);
    QCOMPARE(slider->maximum(), 0);
    QVERIFY(text->text().isEmpty());

    f.bar->SetHeaderWord(123);
    f.bar->SetRange(41, 30);
    QCOMPARE(slider->minimum(), 41);
    QCOMPARE(slider->maximum(), 70);
    f.bar->SetPage(55);
    QCOMPARE(slider->value(), 55);
    QCOMPARE(text->text(), QStringLiteral("123/55"));
    f.bar->SetPageText(70);
    QCOMPARE(text->text(), QStringLiteral("123/70"));
    QCOMPARE(slider->value(), 55);  // text only
    f.bar->SetRange(1, 1);
    QCOMPARE(slider->minimum(), 1);
    QCOMPARE(slider->maximum(), 1);
    // Page Up/Down move a tenth of the volume.
    f.bar->SetRange(1, 301);
    QCOMPARE(slider->pageStep(), 30);

    // A long text widens the text slot instead of being cut off.
    f.bar->SetHeaderWord(4294967295u);
    f.bar->SetPage(65535);
    QCOMPARE(text->text(), QStringLiteral("4294967295/65535"));
    const int needed = text->fontMetrics().horizontalAdvance(text->text());
    QVERIFY(text->width() > needed);
}

void FrameWidgetsTest::pageTextIsReadOnly() {
    ToolbarFixture f;
    QVERIFY(f.bar->Create(f.actions));
    f.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    f.bar->SetHeaderWord(7);
    f.bar->SetPage(12);
    CXEdit* text = f.bar->GetPageEdit();
    QVERIFY(text->isReadOnly());
    text->setFocus();
    QTest::keyClicks(text, QStringLiteral("99"));
    QTest::keyClick(text, Qt::Key_Backspace);
    QCOMPARE(text->text(), QStringLiteral("7/12"));
}

void FrameWidgetsTest::sliderReleaseSignalsOnlyUserMoves() {
    ToolbarFixture f;
    QVERIFY(f.bar->Create(f.actions));
    f.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    CXSliderCtrl* slider = f.bar->GetSlider();
    QSignalSpy released(f.bar, &CSCrollToolBar::pageSliderReleased);

    f.bar->SetRange(10, 50);
    f.bar->SetPage(20);
    slider->setValue(25);
    QCOMPARE(released.count(), 0);  // the program's own changes

    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_Right);
    QCOMPARE(slider->value(), 26);
    QCOMPARE(released.count(), 1);
    QCOMPARE(released.takeFirst().at(0).toInt(), 26);
    QTest::keyClick(slider, Qt::Key_End);
    QCOMPARE(released.count(), 1);
    QCOMPARE(released.takeFirst().at(0).toInt(), 59);
    QTest::keyClick(slider, Qt::Key_A);  // not a movement key
    QCOMPARE(released.count(), 0);

    // Dragging the handle to the left end: one signal, at release, with the
    // position the slider ended at.
    slider->setValue(40);
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = Qt::Horizontal;
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    option.tickPosition = slider->tickPosition();
    option.subControls = QStyle::SC_SliderHandle | QStyle::SC_SliderGroove;
    const QRect handle =
        slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider);
    QTest::mousePress(slider, Qt::LeftButton, {}, handle.center());
    QTest::mouseMove(slider, QPoint(handle.center().x() - 400, handle.center().y()));
    QCOMPARE(released.count(), 0);
    QVERIFY(slider->cursor().shape() == Qt::BitmapCursor);  // cursor 149 while moving
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(0, handle.center().y()));
    QCOMPARE(released.count(), 1);
    QCOMPARE(released.takeFirst().at(0).toInt(), 10);
    QCOMPARE(slider->value(), 10);
    QVERIFY(slider->cursor().shape() != Qt::BitmapCursor);
}

QTEST_MAIN(FrameWidgetsTest)
#include "frame_widgets_test.moc"
