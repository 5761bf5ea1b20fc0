/*
 * Builds a toolbar from a list of command ids and paints it as one continuous picture, with button
 * images blended in advance onto the stretch of background they will cover. LoadToolBar creates
 * the widgets and numbers the button pictures, Relayout gives them the fixed sizes the blend
 * counts on, and SetButtonImages loads, blends and cuts the strips into three pixmap lists.
 * Buttons hold no picture but ask the bar for one through GetImage at each paint. SetButtonImages
 * reads the items, image size and background as they are at that moment, so it belongs after the
 * calls that set them.
 */
#include "app/xtoolbar.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>


namespace koten {

DibImage DibFromImage(const QImage& image) {
    if (image.isNull()) return DibImage();
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    DibImage dib(rgb.width(), rgb.height());
    for (int y = 0; y < rgb.height(); ++y) {
        // Row 0 of the DIB is the bottom row of the picture.
        const uchar* src = rgb.constScanLine(rgb.height() - 1 - y);
        std::uint8_t* dst = dib.Pixel(0, y);
        for (int x = 0; x < rgb.width(); ++x) {
            dst[x * 3 + 0] = src[x * 3 + 2];
            dst[x * 3 + 1] = src[x * 3 + 1];
            dst[x * 3 + 2] = src[x * 3 + 0];
        }
    }
    return dib;
}

// Undoes both changes of DibFromImage, the row flip and the byte order, so a picture sent through
// the pair comes back upright and in its own colours. qRgb sets alpha to 255, which makes each
// pixel opaque.
QImage ImageFromDib(const DibImage& dib) {
    if (!dib.IsValid()) return QImage();
    QImage image(dib.width, dib.height, QImage::Format_RGB32);
    for (int y = 0; y < dib.height; ++y) {
        auto* dst = reinterpret_cast<QRgb*>(image.scanLine(dib.height - 1 - y));
        const std::uint8_t* src = dib.Pixel(0, y);
        for (int x = 0; x < dib.width; ++x)
            dst[x] = qRgb(src[x * 3 + 2], src[x * 3 + 1], src[x * 3 + 0]);
    }
    return image;
}

namespace {

// No frame, margins or spacing around the bar's items: the blended pictures
// assume items packed edge to edge from the left edge.
class PackedToolBarStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        switch (metric) {
        case PM_ToolBarFrameWidth:
        case PM_ToolBarItemMargin:
        case PM_ToolBarItemSpacing:
            return 0;
        case PM_ToolBarSeparatorExtent:
            return kSeparatorWidth;
        default:
            return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }
};

// A button drawn only from the bar's pre-blended pictures: the picture
// already carries the background behind it, so nothing else is painted
// except a light sunken edge while pressed.
class CXToolButton : public QAbstractButton {
public:
    CXToolButton(CXToolBar* bar, QAction* action, int image)
        : QAbstractButton(bar), m_pBar(bar), m_pAction(action), m_nImage(image) {
        // Hover makes Qt repaint the button when the mouse enters or leaves; without it paintEvent
        // would not get the chance to swap the normal and hot pictures.
        setAttribute(Qt::WA_Hover);
        setFocusPolicy(Qt::NoFocus);
        if (action != nullptr) {
            connect(this, &QAbstractButton::clicked, action, [action] { action->trigger(); });
            connect(action, &QAction::changed, this, [this] { SyncWithAction(); });
            SyncWithAction();
        } else {
            setEnabled(false);
        }
    }

    void SyncWithAction() {
        if (m_pAction) setEnabled(m_pAction->isEnabled());
    }
    QAction* Action() const { return m_pAction; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QIcon::Mode mode = QIcon::Normal;
        if (!isEnabled())
            mode = QIcon::Disabled;
        else if (isDown() || underMouse())
            mode = QIcon::Active;
        const QPixmap picture = m_pBar->GetImage(m_nImage, mode);
        // Measured from the bottom edge, the side the blend also counts from, so a taller
        // background moves the picture down with the button instead of parting it from the
        // background painted into it.
        const int y = height() - kBlendBottomRow - m_pBar->GetImageHeight();
        if (!picture.isNull()) {
            painter.drawPixmap(kBlendStartX, y, picture);
        } else {
            // No pictures: fall back to the command's text.
            painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                           QPalette::ButtonText));
            const QString text = m_pAction ? m_pAction->iconText() : QString();
            painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, text);
        }
        if (isDown() && isEnabled()) {
            // Sunken look, drawn around the picture so the blend stays intact.
            const QRect r(kBlendStartX - 2, y - 2, m_pBar->GetImageWidth() + 3,
                          m_pBar->GetImageHeight() + 3);
            // For a picture 24 wide starting at column x, r runs from x - 2 to x + 24, since
            // QRect's right edge is left + width - 1. The lines therefore stay outside the
            // picture's own columns, x to x + 23.
            painter.setPen(QColor(0, 0, 0, 110));
            painter.drawLine(r.topLeft(), r.topRight());
            painter.drawLine(r.topLeft(), r.bottomLeft());
            painter.setPen(QColor(255, 255, 255, 170));
            painter.drawLine(r.bottomLeft(), r.bottomRight());
            painter.drawLine(r.topRight(), r.bottomRight());
        }
    }

private:
    CXToolBar* m_pBar;
    QPointer<QAction> m_pAction;
    int m_nImage;
};

// A separator: a thin etched line over the background.
class CXToolSeparator : public QWidget {
public:
    explicit CXToolSeparator(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const int x = width() / 2 - 1;
        const int top = height() / 5;
        const int bottom = height() - height() / 5;
        painter.setPen(QColor(90, 70, 40, 90));
        painter.drawLine(x, top, x, bottom);
        painter.setPen(QColor(255, 255, 255, 150));
        painter.drawLine(x + 1, top, x + 1, bottom);
    }
};

}  // namespace

CXToolBar::CXToolBar(QWidget* parent) : QToolBar(parent) {
    // One style for all bars, owned by the application: a widget does not
    // own its style and may still use it while it is being destroyed.
    static QPointer<PackedToolBarStyle> packed;
    // The QPointer turns null when the application deletes the style, so a bar created under a
    // later application object makes a new one rather than using a dangling pointer.
    if (packed == nullptr) {
        packed = new PackedToolBarStyle;
        packed->setParent(QCoreApplication::instance());
    }
    setStyle(packed);
    setMovable(false);
    setFloatable(false);
    setContentsMargins(0, 0, 0, 0);
}

CXToolBar::~CXToolBar() = default;

bool CXToolBar::LoadToolBar(const std::vector<int>& commandIds,
                            const QHash<int, QAction*>& actions) {
    if (commandIds.empty()) return false;
    // Guarded pointers, because clear() does not necessarily delete every one of these widgets:
    // those already gone read as null, and deleting null does nothing.
    QVector<QPointer<QWidget>> old;
    for (const Item& item : m_arrItems) old.append(item.widget);
    m_arrItems.clear();
    clear();  // deletes the bar's widget actions and with them most widgets
    for (const QPointer<QWidget>& w : old) delete w.data();

    int image = 0;
    for (int id : commandIds) {
        Item item;
        item.id = id;
        if (id == 0) {
            item.widget = new CXToolSeparator(this);
        } else {
            QAction* action = actions.value(id, nullptr);
            // Counts buttons only, including those without an action, so the strip needs a picture
            // for each of them but none for separators: ids 5, 0, 7 get images 0, -1, 1.
            item.image = image++;
            auto* button = new CXToolButton(this, action, item.image);
            button->setProperty("commandId", id);
            if (action != nullptr) button->setToolTip(action->toolTip());
            item.widget = button;
        }
        item.barAction = addWidget(item.widget);
        if (QAction* action = actions.value(id, nullptr)) {
            // Hidden commands hide their button, as the bar's own buttons would.
            QAction* barAction = item.barAction;
            // Visibility goes through the bar's action, since QToolBar shows and hides an added
            // widget by its action. barAction is also the context object: once it is deleted, the
            // command's later changes no longer reach it.
            barAction->setVisible(action->isVisible());
            connect(action, &QAction::changed, barAction,
                    [barAction, action] { barAction->setVisible(action->isVisible()); });
        }
        m_arrItems.append(item);
    }
    Relayout();
    return true;
}

void CXToolBar::SetImageSize(int width, int height) {
    // Pictures already cut keep their old size; the new one applies to them at the next
    // SetButtonImages.
    if (width <= 0 || height <= 0) return;
    m_nImageWidth = width;
    m_nImageHeight = height;
    Relayout();
}

void CXToolBar::SetBackgroundBitmap(unsigned id) {
    if (!m_Background.Set(id)) return;
    // Needed because the bar takes its height from the background. The background inside the
    // button pictures is fixed when they are blended, so they follow only at the next
    // SetButtonImages.
    Relayout();
    update();
}

bool CXToolBar::SetButtonImages(int count, QColor key, unsigned normal, unsigned disabled,
                                unsigned hot) {
    if (count <= 0) return false;
    // Loaded and checked before any list is replaced: when the normal strip is missing, the old
    // pictures stay in use.
    const QImage normalImage = LoadPictureImage(normal);
    if (normalImage.isNull()) return false;

    // The background is loaded afresh for blending, in the DIB layout.
    DibImage background;
    const DibImage* backgroundPtr = nullptr;
    if (m_Background.Id() != 0) {
        background = DibFromImage(LoadPictureImage(m_Background.Id()));
        if (background.IsValid()) backgroundPtr = &background;
    }
    // Ids go in item order with the zeros kept, because a separator shifts every button after it
    // and so the part of the background behind it.
    std::vector<int> commands;
    for (const Item& item : m_arrItems) commands.push_back(item.id);
    const BgrColor keyColor{static_cast<std::uint8_t>(key.blue()),
                            static_cast<std::uint8_t>(key.green()),
                            static_cast<std::uint8_t>(key.red())};
    const QColor face = palette().color(QPalette::Button);
    const BgrColor faceColor{static_cast<std::uint8_t>(face.blue()),
                             static_cast<std::uint8_t>(face.green()),
                             static_cast<std::uint8_t>(face.red())};

    // Takes the strip by value, so the blend writes into a copy. normalDib must keep its
    // key-coloured pixels, because the grey strip is made from it further down.
    auto blended = [&](DibImage strip) {
        BlendOntoBackground(strip, backgroundPtr, keyColor, commands, m_nImageWidth,
                            m_nImageHeight, faceColor);
        return strip;
    };
    auto cut = [&](const DibImage& strip) {
        QVector<QPixmap> list;
        const QImage image = ImageFromDib(strip);
        for (int i = 0; i < count; ++i) {
            // Stops at the first picture the strip does not hold in full: with 24-pixel images and
            // a strip 100 wide, four are cut and the fifth, which would need 120, is left out.
            // GetImage then returns a null pixmap for it and the button shows its text.
            if ((i + 1) * m_nImageWidth > image.width()) break;
            list.append(QPixmap::fromImage(image.copy(i * m_nImageWidth, 0, m_nImageWidth,
                                                      m_nImageHeight)));
        }
        return list;
    };

    const DibImage normalDib = DibFromImage(normalImage);
    m_ImageList = cut(blended(normalDib));

    const QImage disabledImage = disabled ? LoadPictureImage(disabled) : QImage();
    if (!disabledImage.isNull()) {
        m_DisabledImageList = cut(blended(DibFromImage(disabledImage)));
    } else {
        // Grey the pictures but keep the key pixels keyed, so the background
        // behind a disabled button stays in colour.
        DibImage grey = normalDib;
        MakeGrayImages(grey);
        // Compares against normalDib, since greying has changed the colours in grey. Key pixels
        // have to be put back before the blend, which recognises them by the key colour.
        for (std::size_t i = 0; i + 2 < grey.bits.size(); i += 3) {
            if (normalDib.bits[i] == keyColor.blue && normalDib.bits[i + 1] == keyColor.green &&
                normalDib.bits[i + 2] == keyColor.red) {
                grey.bits[i] = keyColor.blue;
                grey.bits[i + 1] = keyColor.green;
                grey.bits[i + 2] = keyColor.red;
            }
        }
        m_DisabledImageList = cut(blended(grey));
    }

    const QImage hotImage = hot ? LoadPictureImage(hot) : QImage();
    m_HotImageList = hotImage.isNull() ? QVector<QPixmap>() : cut(blended(DibFromImage(hotImage)));

    for (const Item& item : m_arrItems)
        if (item.widget) item.widget->update();
    return true;
}

QPixmap CXToolBar::GetImage(int image, QIcon::Mode mode) const {
    const QVector<QPixmap>* list = &m_ImageList;
    if (mode == QIcon::Disabled && !m_DisabledImageList.isEmpty())
        list = &m_DisabledImageList;
    else if ((mode == QIcon::Active || mode == QIcon::Selected) && !m_HotImageList.isEmpty())
        list = &m_HotImageList;
    // The size is checked against the chosen list, as a disabled or hot strip may hold fewer
    // pictures than the normal one. Index -1, carried by items without a picture, ends here too.
    if (image < 0 || image >= list->size()) return QPixmap();
    return list->at(image);
}

int CXToolBar::GetItemID(int index) const {
    if (index < 0 || index >= m_arrItems.size()) return -1;
    return m_arrItems[index].id;
}

int CXToolBar::CommandToIndex(int id, int start) const {
    for (int i = start < 0 ? 0 : start; i < m_arrItems.size(); ++i)
        if (m_arrItems[i].id == id) return i;
    return -1;
}

QAbstractButton* CXToolBar::GetButton(int index) const {
    if (index < 0 || index >= m_arrItems.size()) return nullptr;
    return dynamic_cast<CXToolButton*>(m_arrItems[index].widget.data());
}

QWidget* CXToolBar::GetItemWidget(int index) const {
    if (index < 0 || index >= m_arrItems.size()) return nullptr;
    return m_arrItems[index].widget;
}

bool CXToolBar::ReplaceItem(int index, QWidget* widget) {
    if (index < 0 || index >= m_arrItems.size() || widget == nullptr) return false;
    Item& item = m_arrItems[index];
    // The new widget goes in before the old action is removed, because that action marks the
    // place.
    QAction* replacement = insertWidget(item.barAction, widget);
    removeAction(item.barAction);
    QPointer<QWidget> old = item.widget.data();
    delete item.barAction;  // a widget action deletes its widget with itself
    delete old.data();
    item.barAction = replacement;
    item.widget = widget;
    item.image = -1;
    return true;
}

int CXToolBar::ButtonHeight() const {
    return m_Background.IsNull() ? m_nImageHeight + kButtonExtraWidth
                                 : m_Background.Picture().height();
}

// Fixed sizes keep the layout from stretching items, which would shift the buttons off the
// background blended into their pictures. Controls put in by ReplaceItem match neither cast and
// keep their own size.
void CXToolBar::Relayout() {
    const int h = ButtonHeight();
    for (const Item& item : m_arrItems) {
        if (auto* button = dynamic_cast<CXToolButton*>(item.widget.data()))
            button->setFixedSize(m_nImageWidth + kButtonExtraWidth, h);
        else if (dynamic_cast<CXToolSeparator*>(item.widget.data()))
            item.widget->setFixedSize(kSeparatorWidth, h);
    }
}

void CXToolBar::paintEvent(QPaintEvent* event) {
    if (m_Background.IsNull()) {
        QToolBar::paintEvent(event);
        return;
    }
    // Tiled from the top-left corner, the origin the blend assumes.
    QPainter painter(this);
    painter.fillRect(rect(), QBrush(m_Background.Picture()));
}

}  // namespace koten
