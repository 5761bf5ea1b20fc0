#include "app/xedit.h"

#include <QPainter>

#include "app/resource_ids.h"

namespace koten {

CXEdit::CXEdit(QWidget* parent) : QLineEdit(parent) {
    setFrame(false);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The line edit's own base would hide the picture behind it.
    QPalette pal = palette();
    pal.setColor(QPalette::Base, Qt::transparent);
    setPalette(pal);
    setAutoFillBackground(false);
}

CXEdit::~CXEdit() = default;

void CXEdit::SetBackgroundBitmap(unsigned id) {
    if (id == 0) {
        m_nBackgroundId = 0;
        m_Background = QPixmap();
    } else {
        const char* path = ResourcePath(id);
        const QPixmap picture = path ? QPixmap(QString::fromLatin1(path)) : QPixmap();
        if (picture.isNull()) return;
        m_nBackgroundId = id;
        m_Background = picture;
    }
    update();
}

void CXEdit::paintEvent(QPaintEvent* event) {
    if (!m_Background.isNull()) {
        // Tiles aligned with the parent's, so the text sits on the bar itself.
        QPainter painter(this);
        QBrush brush(m_Background);
        const QPoint offset = parentWidget() ? pos() : QPoint();
        brush.setTransform(QTransform::fromTranslate(-offset.x(), -offset.y()));
        painter.fillRect(rect(), brush);
    }
    QLineEdit::paintEvent(event);
}

}  // namespace koten
