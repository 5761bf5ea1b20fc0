/*
 * Mouse events only record the hover state and ask for a repaint; the frame is chosen when
 * paintEvent runs, from the enabled, pressed and hover state of that moment. Until SetBitmapStrip
 * has succeeded there is no frame size and nothing is drawn.
 */
#include "panel/tooltipresourcebutton.h"

#include <QPainter>

#include "panel/panel_ids.h"

namespace koten {

void CToolTipButton::SetToolTipText(const QString& text, bool active) {
    // An empty text cannot hide a tooltip; for that, pass a text with active false.
    if (text.isEmpty()) return;
    m_strToolTip = text;
    m_bToolTipActive = active;
    // Qt shows a widget's tooltip when the mouse rests on it; an inactive
    // tooltip is an empty one.
    setToolTip(active ? text : QString());
}

CToolTipResourceButton::CToolTipResourceButton(QWidget* parent) : CToolTipButton(parent) {
    setAttribute(Qt::WA_Hover);
    // A click leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
}

bool CToolTipResourceButton::SetBitmapStrip(unsigned bitmapId) {
    const char* path = PanelPicturePath(bitmapId);
    if (!path) return false;
    QPixmap strip(QString::fromLatin1(path));
    // A strip narrower than 4 pixels would give frames of width 0. On either failure the previous
    // strip and size stay in use.
    if (strip.isNull() || strip.width() < 4) return false;
    m_Strip = strip;
    m_nFrameWidth = strip.width() / 4;
    m_nFrameHeight = strip.height();
    resize(m_nFrameWidth, m_nFrameHeight);
    update();
    return true;
}

CToolTipResourceButton::Frame CToolTipResourceButton::CurrentFrame() const {
    if (!isEnabled()) return kDisabled;
    if (isDown()) return kPressed;
    if (m_bHover) return kHover;
    return kNormal;
}

void CToolTipResourceButton::paintEvent(QPaintEvent*) {
    if (m_Strip.isNull()) return;
    QPainter painter(this);
    // The frame's value is its place in the strip: with frames 20 pixels wide, kHover (2) copies
    // from x = 40.
    painter.drawPixmap(QPoint(0, 0), m_Strip,
                       QRect(static_cast<int>(CurrentFrame()) * m_nFrameWidth, 0, m_nFrameWidth, m_nFrameHeight));
}

void CToolTipResourceButton::enterEvent(QEnterEvent* e) {
    m_bTracking = 1;
    m_bHover = 1;
    update();
    CToolTipButton::enterEvent(e);
}

void CToolTipResourceButton::leaveEvent(QEvent* e) {
    m_bHover = 0;
    m_bTracking = 0;
    update();
    CToolTipButton::leaveEvent(e);
}

}  // namespace koten
