#pragma once
// CXSliderCtrl: a horizontal slider that paints itself over a background
// picture (aligned with its parent's, so it blends into the toolbar), shows
// cursor 149 while the user moves it and its position as a tooltip.
//
// trackEnded(position) is emitted at the end of every move the user makes:
// release of a mouse button pressed on the slider (drag or click on the
// groove) and release of a movement key (arrows, Page Up/Down, Home, End).
// Changes made by the program (setValue, setRange) emit nothing.
#include <QSlider>

#include "app/background_picture.h"

namespace koten {

class CXSliderCtrl : public QSlider {
    Q_OBJECT
public:
    explicit CXSliderCtrl(QWidget* parent = nullptr);
    ~CXSliderCtrl() override;

    // id 0 removes the background; an id without a picture is ignored.
    void SetBackgroundBitmap(unsigned id);
    unsigned GetBackgroundId() const { return m_Background.Id(); }

signals:
    void trackEnded(int position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void sliderChange(SliderChange change) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void OnMoved(int position);
    void ShowTrackCursor(bool on);

    BackgroundPicture m_Background;
    bool m_bMousePressed = false;
    bool m_bCursorShown = false;
};

}  // namespace koten
