/*
 * A horizontal slider that paints itself and announces the end of a user's move through
 * trackEnded. Mouse and keys follow the same course: a press turns the track cursor on, the
 * release lets the base class finish, turns the cursor off and emits the final value. While the
 * handle is dragged, OnMoved shows the position in a tooltip. Painting works out its geometry
 * afresh from the style each time, so none is stored.
 */
#include "app/xsliderctrl.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionSlider>
#include <QToolTip>

#include "app/resource_ids.h"

namespace koten {

namespace {

// Press and release handlers both ask this, so each key that turns the track cursor on also turns
// it off.
bool IsMovementKey(int key) {
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return false;
    }
}

}  // namespace

CXSliderCtrl::CXSliderCtrl(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    // Makes Qt repaint when the pointer enters or leaves, which the handle's highlight in
    // paintEvent relies on.
    setAttribute(Qt::WA_Hover);
    setTickPosition(QSlider::TicksBelow);
    setTickInterval(0);  // the style picks single or page steps, whichever is legible
    setFocusPolicy(Qt::StrongFocus);
    // sliderMoved comes only while the handle is dragged, so a setValue from the program shows no
    // tooltip.
    connect(this, &QSlider::sliderMoved, this, &CXSliderCtrl::OnMoved);
}

CXSliderCtrl::~CXSliderCtrl() = default;

void CXSliderCtrl::SetBackgroundBitmap(unsigned id) {
    if (m_Background.Set(id)) update();
}

// Drawn by hand so it matches the bar: a sunken channel, the part up to
// the handle in indigo, tick marks below and a paper-coloured handle. The
// handle and groove rectangles are the style's, so mouse hits still agree
// with what is drawn.
// A page step of a tenth of the range keeps ticks and Page Up/Down useful in
// volumes of any length (set here, not on a signal, so it holds even while
// the owner blocks the slider's signals).
void CXSliderCtrl::sliderChange(SliderChange change) {
    // A range of 1 to 250 has span 249 and steps by 24; spans under 10 step by 1. setPageStep
    // calls back into this method with a steps change, which skips this branch, so it does not
    // recurse.
    if (change == SliderRangeChange) {
        const int span = maximum() - minimum();
        setPageStep(span >= 10 ? span / 10 : 1);
    }
    QSlider::sliderChange(change);
}

// Painted from back to front: background, channel, filled part, ticks, handle. The handle has to
// come last, as it covers the end of the filled part.
void CXSliderCtrl::paintEvent(QPaintEvent* /*event*/) {
    m_Background.PaintAligned(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect groove =
        style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const QRect handle =
        style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    // A range of a single value is drawn as disabled, since there is nowhere to move.
    const bool enabled = isEnabled() && maximum() > minimum();
    // Channel and ticks are placed from the handle's centre, so they stay lined up with it
    // whatever height the style gives the groove.
    const int cy = handle.center().y();

    // Channel.
    const QRectF channel(groove.left() + 2, cy - 3, groove.width() - 4, 6);
    QLinearGradient sunk(0, channel.top(), 0, channel.bottom());
    sunk.setColorAt(0, QColor(0xb5, 0xa0, 0x7a));
    sunk.setColorAt(1, QColor(0xf4, 0xee, 0xe0));
    painter.setPen(QPen(QColor(0x9a, 0x84, 0x5e), 1));
    painter.setBrush(sunk);
    painter.drawRoundedRect(channel, 3, 3);
    if (enabled) {
        QRectF filled = channel;
        filled.setRight(handle.center().x());
        QLinearGradient ink(0, filled.top(), 0, filled.bottom());
        ink.setColorAt(0, QColor(0x5b, 0x80, 0xc0));
        ink.setColorAt(1, QColor(0x2c, 0x4a, 0x7e));
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        // Half a pixel in at the left, top and bottom keeps the channel's outline visible; the
        // right end lies under the handle.
        painter.drawRoundedRect(filled.adjusted(0.5, 0.5, 0, -0.5), 2.5, 2.5);
    }

    // Tick marks, as dense as stays legible (the style's own rule).
    if (tickPosition() != QSlider::NoTicks && maximum() > minimum()) {
        // The distance the handle can travel, not the full groove: a groove of 200 with a handle
        // of 10 leaves 190.
        const int span = groove.width() - handle.width();
        int interval = tickInterval() > 0 ? tickInterval() : singleStep();
        // Ticks less than 4 pixels apart switch to page steps. For 0 to 99 over 190 pixels, single
        // steps lie about 2 pixels apart, so the page step of 9 is used, about 17 pixels.
        if (QStyle::sliderPositionFromValue(minimum(), maximum(), interval, span) -
                QStyle::sliderPositionFromValue(minimum(), maximum(), 0, span) < 4)
            interval = pageStep();
        // A step of 0 would keep the loop below from ever ending.
        if (interval < 1) interval = 1;
        painter.setPen(QPen(QColor(0x8a, 0x6e, 0x44, 170), 1));
        const int top = cy + handle.height() / 2 + 1;
        for (int v = minimum(); v <= maximum(); v += interval) {
            // Half the handle's width puts the tick under the handle's centre for that value; the
            // extra 0.5 centres the thin line on a pixel.
            const qreal x = groove.left() + handle.width() / 2.0 +
                            QStyle::sliderPositionFromValue(minimum(), maximum(), v, span) + 0.5;
            painter.drawLine(QPointF(x, top), QPointF(x, top + 3));
            // Leaves before v += interval could pass the largest int when the maximum lies close
            // to it.
            if (v > maximum() - interval) break;
        }
    }

    // Handle.
    const QRectF knob = QRectF(handle).adjusted(1.5, 0.5, -1.5, -0.5);
    // A handle held down stays lit even when the pointer strays off the slider; hovering lights it
    // only when enabled.
    const bool active = isSliderDown() || (underMouse() && enabled);
    QLinearGradient face(0, knob.top(), 0, knob.bottom());
    face.setColorAt(0, active ? QColor(0xff, 0xf9, 0xe6) : QColor(0xff, 0xfe, 0xf8));
    face.setColorAt(1, active ? QColor(0xf6, 0xdc, 0x9a) : QColor(0xe6, 0xdb, 0xc0));
    painter.setPen(QPen(hasFocus() ? QColor(0x2c, 0x4a, 0x7e)
                                   : active ? QColor(0xc8, 0x9c, 0x44) : QColor(0x8a, 0x74, 0x50),
                        1));
    painter.setBrush(enabled ? QBrush(face) : QBrush(QColor(0xee, 0xe8, 0xd8)));
    painter.drawRoundedRect(knob, 3, 3);
    painter.setPen(QPen(QColor(0x8a, 0x74, 0x50, enabled ? 160 : 80), 1));
    for (int i = -1; i <= 1; ++i) {
        const qreal x = knob.center().x() + i * 2.5;
        painter.drawLine(QPointF(x, knob.center().y() - 3), QPointF(x, knob.center().y() + 3));
    }
}

// OnMoved calls this at every step of a drag, and the early return saves loading the picture each
// time. The flag is set even when the picture is missing; the cursor then simply stays as it was.
void CXSliderCtrl::ShowTrackCursor(bool on) {
    if (on == m_bCursorShown) return;
    m_bCursorShown = on;
    if (on) {
        const QPixmap picture = LoadPicture(IDC_SLIDER_CURSOR);
        if (!picture.isNull())
            setCursor(QCursor(picture, kSliderCursorHotX, kSliderCursorHotY));
    } else {
        unsetCursor();
    }
}

void CXSliderCtrl::OnMoved(int position) {
    ShowTrackCursor(true);
    // Position tooltip just above the handle while it is dragged.
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect handle =
        style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    // showText wants global coordinates. The position from the signal is shown, because value()
    // stays behind during a drag when tracking is off.
    QToolTip::showText(mapToGlobal(QPoint(handle.center().x(), handle.top() - 4)),
                       QString::number(position), this);
}

void CXSliderCtrl::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_bMousePressed = true;
        ShowTrackCursor(true);
    }
    QSlider::mousePressEvent(event);
}

// The base class goes first, so that value() is final when trackEnded is sent, also with tracking
// off. A release without a left press before it sends nothing, while a plain click that moves
// nothing still does.
void CXSliderCtrl::mouseReleaseEvent(QMouseEvent* event) {
    QSlider::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && m_bMousePressed) {
        m_bMousePressed = false;
        ShowTrackCursor(false);
        QToolTip::hideText();
        emit trackEnded(value());
    }
}

// A held key comes here again and again; ShowTrackCursor ignores the repeats.
void CXSliderCtrl::keyPressEvent(QKeyEvent* event) {
    if (IsMovementKey(event->key())) ShowTrackCursor(true);
    QSlider::keyPressEvent(event);
}

void CXSliderCtrl::keyReleaseEvent(QKeyEvent* event) {
    QSlider::keyReleaseEvent(event);
    // Auto-repeat can send releases while the key is still down. Skipping them gives one
    // trackEnded for a whole hold, with the value reached at its end.
    if (IsMovementKey(event->key()) && !event->isAutoRepeat()) {
        ShowTrackCursor(false);
        emit trackEnded(value());
    }
}

}  // namespace koten
