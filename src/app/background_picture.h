#pragma once
// BackgroundPicture: the picture resource that the toolbar and its controls
// paint behind themselves, and the loaders of picture resources by id.
//
// Contract: Set(0) removes the picture; Set(id) with an id that has no
// loadable picture changes nothing and returns false. PaintAligned tiles
// the picture over the whole widget with the tiles lined up with those its
// parent paints from its own top-left corner, so a child control blends
// into the bar it sits on.
#include <QImage>
#include <QPixmap>

class QWidget;

namespace koten {

QPixmap LoadPicture(unsigned id);  // null when the id has no picture
QImage LoadPictureImage(unsigned id);

class BackgroundPicture {
public:
    bool Set(unsigned id);
    unsigned Id() const { return m_nId; }
    const QPixmap& Picture() const { return m_Picture; }
    bool IsNull() const { return m_Picture.isNull(); }
    void PaintAligned(QWidget* widget) const;

private:
    unsigned m_nId = 0;
    QPixmap m_Picture;
};

}  // namespace koten
