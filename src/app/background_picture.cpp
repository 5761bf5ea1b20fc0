/*
 * Loads picture resources by id and tiles one behind a widget. Set changes id and picture
 * together, and only after a successful load, so the two stay matched for PaintAligned.
 */
#include "app/background_picture.h"

#include <QBrush>
#include <QPainter>
#include <QWidget>

#include "app/resource_ids.h"

namespace koten {

QPixmap LoadPicture(unsigned id) {
    const char* path = ResourcePath(id);
    return path ? QPixmap(QString::fromLatin1(path)) : QPixmap();
}

QImage LoadPictureImage(unsigned id) {
    const char* path = ResourcePath(id);
    return path ? QImage(QString::fromLatin1(path)) : QImage();
}

bool BackgroundPicture::Set(unsigned id) {
    if (id == 0) {
        m_nId = 0;
        m_Picture = QPixmap();
        return true;
    }
    const QPixmap picture = LoadPicture(id);
    if (picture.isNull()) return false;
    m_nId = id;
    m_Picture = picture;
    return true;
}

void BackgroundPicture::PaintAligned(QWidget* widget) const {
    if (m_Picture.isNull()) return;
    QPainter painter(widget);
    QBrush brush(m_Picture);
    // A widget without a parent tiles from its own corner, since its pos() would be a place on the
    // screen.
    const QPoint offset = widget->parentWidget() ? widget->pos() : QPoint();
    // For a child at (30, 5) the tiles shift by (-30, -5), so its corner continues the parent's
    // pattern.
    brush.setTransform(QTransform::fromTranslate(-offset.x(), -offset.y()));
    painter.fillRect(widget->rect(), brush);
}

}  // namespace koten
