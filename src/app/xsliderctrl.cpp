#include "app/xsliderctrl.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionSlider>
#include <QToolTip>

#include "app/resource_ids.h"

namespace koten {

namespace {

QPixmap LoadBackground(unsigned id) {
    const char* path = ResourcePath(id);
    return path ? QPixmap(QString::fromLatin1(path)) : QPixmap();
}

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

// Paints the background picture so that its tiles line up with the ones the
// parent paints from its own top-left corner.
void PaintAlignedBackground(QWidget* widget, const QPixmap& background) {
    if (background.isNull()) return;
    QPainter painter(widget);
    QBrush brush(background);
    const QPoint offset = widget->parentWidget() ? widget->pos() : QPoint();
    brush.setTransform(QTransform::fromTranslate(-offset.x(), -offset.y()));
    painter.fillRect(widget->rect(), brush);
}

}  // namespace

CXSliderCtrl::CXSliderCtrl(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    setTickPosition(QSlider::TicksBelow);
    setTickInterval(0);  // the style picks single or page steps, whichever is legible
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QSlider::sliderMoved, this, &CXSliderCtrl::OnMoved);
    // A page step of a tenth of the range keeps ticks and Page Up/Down useful
    // in volumes of any length.
    connect(this, &QSlider::rangeChanged, this, [this](int min, int max) {
        const int span = max - min;
        setPageStep(span >= 10 ? span / 10 : 1);
    });
}

CXSliderCtrl::~CXSliderCtrl() = default;

void CXSliderCtrl::SetBackgroundBitmap(unsigned id) {
    if (id == 0) {
        m_nBackgroundId = 0;
        m_Background = QPixmap();
    } else {
        const QPixmap picture = LoadBackground(id);
        if (picture.isNull()) return;
        m_nBackgroundId = id;
        m_Background = picture;
    }
    update();
}

void CXSliderCtrl::paintEvent(QPaintEvent* event) {
    PaintAlignedBackground(this, m_Background);
    QSlider::paintEvent(event);
}

void CXSliderCtrl::ShowTrackCursor(bool on) {
    if (on == m_bCursorShown) return;
    m_bCursorShown = on;
    if (on) {
        const QPixmap picture = LoadBackground(IDC_SLIDER_CURSOR);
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

void CXSliderCtrl::mouseReleaseEvent(QMouseEvent* event) {
    QSlider::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && m_bMousePressed) {
        m_bMousePressed = false;
        ShowTrackCursor(false);
        QToolTip::hideText();
        emit trackEnded(value());
    }
}

void CXSliderCtrl::keyPressEvent(QKeyEvent* event) {
    if (IsMovementKey(event->key())) ShowTrackCursor(true);
    QSlider::keyPressEvent(event);
}

void CXSliderCtrl::keyReleaseEvent(QKeyEvent* event) {
    QSlider::keyReleaseEvent(event);
    if (IsMovementKey(event->key()) && !event->isAutoRepeat()) {
        ShowTrackCursor(false);
        emit trackEnded(value());
    }
}

}  // namespace koten
