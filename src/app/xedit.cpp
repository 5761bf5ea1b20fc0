#include "app/xedit.h"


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
    if (m_Background.Set(id)) update();
}

void CXEdit::paintEvent(QPaintEvent* event) {
    // The text sits on the bar's own picture.
    m_Background.PaintAligned(this);
    QLineEdit::paintEvent(event);
}

}  // namespace koten
