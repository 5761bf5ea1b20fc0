// Pager buttons painted from a strip of four bitmap frames, with a tooltip.
//
// CToolTipButton: a push button whose tooltip is set once a text is given.
// CToolTipResourceButton: paints one frame of its strip at its top-left
// corner: 3 when disabled (whatever the mouse does), else 1 while pressed,
// 2 while the mouse is over it, 0 otherwise. SetBitmapStrip loads a strip
// (four frames side by side), takes the frame size from it and resizes the
// button to one frame without moving it.
#pragma once

#include <QAbstractButton>
#include <QPixmap>

namespace koten {

class CToolTipButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit CToolTipButton(QWidget* parent = nullptr) : QAbstractButton(parent) {}

    // No text: nothing changes. Otherwise the text becomes the tooltip,
    // shown while active is true and hidden while it is false.
    void SetToolTipText(const QString& text, bool active = true);
    bool IsToolTipActive() const { return m_bToolTipActive; }
    const QString& ToolTipText() const { return m_strToolTip; }

private:
    QString m_strToolTip;
    bool m_bToolTipActive = false;
};

class CToolTipResourceButton : public CToolTipButton {
    Q_OBJECT
public:
    enum Frame { kNormal = 0, kPressed = 1, kHover = 2, kDisabled = 3 };

    explicit CToolTipResourceButton(QWidget* parent = nullptr);

    // Picture id of the panel (panel_ids.h); false when it has no picture.
    bool SetBitmapStrip(unsigned bitmapId);
    // The frame a paint would draw now.
    Frame CurrentFrame() const;
    int FrameWidth() const { return m_nFrameWidth; }
    int FrameHeight() const { return m_nFrameHeight; }
    bool IsHover() const { return m_bHover != 0; }

    QSize sizeHint() const override { return {m_nFrameWidth, m_nFrameHeight}; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    QPixmap m_Strip;
    int m_nFrameWidth = 0;
    int m_nFrameHeight = 0;
    int m_bHover = 0;
    int m_bTracking = 0;
};

}  // namespace koten
