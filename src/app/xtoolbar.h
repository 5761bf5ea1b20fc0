#pragma once
// CXToolBar: a toolbar whose buttons show true-colour pictures pre-blended
// onto a background picture that fills the whole bar.
//
// Contract:
//  - LoadToolBar builds the items in order from command ids: 0 is a
//    separator (kSeparatorWidth wide), an id found in the action map is a
//    button bound to that action (clicking it triggers the action; it is
//    enabled and shown exactly when the action is), any other id is a
//    placeholder button without action that a subclass may replace by a
//    control (ReplaceItem).
//  - Layout: no margins, no spacing, not movable; each button is image
//    width + kButtonExtraWidth wide and the bar as high as the background
//    (image height + 7 without one); a button's image sits kBlendStartX from
//    its left edge and kBlendBottomRow above the bar's bottom edge. This is
//    the geometry BlendOntoBackground assumes, so key-coloured pixels line up
//    with the background behind them.
//  - SetButtonImages cuts the strips into per-button pictures: normal,
//    disabled (made grey from the normal strip when no disabled strip is
//    given) and hot (mouse over; normal when no hot strip is given).
//  - The background picture is tiled from the bar's top-left corner.
#include <QColor>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QToolBar>
#include <QVector>
#include <vector>

#include "app/background_picture.h"
#include "app/toolbar_images.h"

class QAbstractButton;
class QAction;

namespace koten {

// Adapters between QImage and the byte layout of the pure functions.
DibImage DibFromImage(const QImage& image);  // any format; alpha dropped
QImage ImageFromDib(const DibImage& dib);    // QImage::Format_RGB32

class CXToolBar : public QToolBar {
    Q_OBJECT
public:
    explicit CXToolBar(QWidget* parent = nullptr);
    ~CXToolBar() override;

    // Replaces all items. Returns false (and builds nothing) for an empty list.
    bool LoadToolBar(const std::vector<int>& commandIds, const QHash<int, QAction*>& actions);
    void SetImageSize(int width, int height);
    // id 0 removes the background; an id without a picture is ignored.
    void SetBackgroundBitmap(unsigned id);
    // Key colour is compared on red, green and blue. Strip id 0 = none.
    // Returns false when count is 0 or the normal strip cannot be loaded.
    bool SetButtonImages(int count, QColor key, unsigned normal, unsigned disabled, unsigned hot);

    int GetCount() const { return m_arrItems.size(); }
    int GetItemID(int index) const;                    // -1 when out of range
    int CommandToIndex(int id, int start = 0) const;   // -1 when absent
    QAbstractButton* GetButton(int index) const;        // nullptr for non-buttons
    QWidget* GetItemWidget(int index) const;            // button, separator or control
    // Puts widget in place of item index (the item becomes a control slot
    // with command id kept). Takes ownership. Returns false when out of range.
    bool ReplaceItem(int index, QWidget* widget);

    unsigned GetBackgroundId() const { return m_Background.Id(); }
    const QPixmap& GetBackground() const { return m_Background.Picture(); }
    int GetImageWidth() const { return m_nImageWidth; }
    int GetImageHeight() const { return m_nImageHeight; }
    // Per-button pictures after SetButtonImages (empty pixmaps before).
    QPixmap GetImage(int image, QIcon::Mode mode) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Item {
        int id = 0;
        QAction* barAction = nullptr;  // the toolbar's QWidgetAction holding widget
        QPointer<QWidget> widget;
        int image = -1;                // picture index for buttons
    };
    void Relayout();
    int ButtonHeight() const;

    QVector<QPixmap> m_ImageList;          // normal
    QVector<QPixmap> m_DisabledImageList;
    QVector<QPixmap> m_HotImageList;
    int m_nImageWidth = 24;
    int m_nImageHeight = 24;
    BackgroundPicture m_Background;
    QVector<Item> m_arrItems;
};

}  // namespace koten
