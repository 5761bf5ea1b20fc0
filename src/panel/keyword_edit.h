// CKeywordEdit: the keyword field of the search tab. A line edit, so it
// takes any character (also beyond the Basic Multilingual Plane and pasted
// text) and works with the desktop's input methods; its text is read at
// once by a search. Looks like the input page it replaces: grey text
// (#666666) on #ECE9D8, a 14-pixel font that covers CJK Extension B.
#pragma once

#include <QLineEdit>

namespace koten {

class CKeywordEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CKeywordEdit(QWidget* parent = nullptr);

    // The search text: the field's text with every ideographic space
    // (U+3000) turned into an ASCII space.
    QString SearchText() const { return SearchTextOf(text()); }
    // The same for any typed keywords (the shelf's search field).
    static QString SearchTextOf(QString typed);
};

}  // namespace koten
