#include "panel/keyword_edit.h"

#include <QFont>

namespace koten {

CKeywordEdit::CKeywordEdit(QWidget* parent) : QLineEdit(parent) {
    // First the face the input page asked for, then faces Debian's CJK font
    // packages install; HanaMinB holds Extension B, so rare characters show.
    QFont font;
    font.setFamilies({QStringLiteral("Simsun (Founder Extended)"), QStringLiteral("Noto Serif CJK JP"),
                      QStringLiteral("Noto Sans CJK JP"), QStringLiteral("HanaMinA"), QStringLiteral("HanaMinB")});
    font.setPixelSize(14);
    setFont(font);
    setStyleSheet(QStringLiteral("QLineEdit { background: #ECE9D8; color: #666666; border: 1px solid #A0A0A0; }"));
    setAttribute(Qt::WA_InputMethodEnabled);
}

QString CKeywordEdit::SearchTextOf(QString typed) {
    typed.replace(QChar(0x3000), QLatin1Char(' '));
    return typed;
}

}  // namespace koten
