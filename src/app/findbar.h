// CFindBar: the find bar over the viewer (Ctrl+F). A field, previous and
// next buttons, the match count and a close button. Typing searches at
// once; Enter finds the next match, Shift+Enter the previous one, Esc
// closes the bar and clears the marks.
#pragma once

#include <QFrame>

class QLabel;
class QLineEdit;
class QToolButton;

namespace koten {

class CFindBar : public QFrame {
    Q_OBJECT
public:
    explicit CFindBar(QWidget* parent = nullptr);

    QLineEdit* Field() const { return m_pField; }
    QLabel* CountLabel() const { return m_pCount; }
    QToolButton* NextButton() const { return m_pNext; }
    QToolButton* PrevButton() const { return m_pPrev; }
    QString Text() const;
    // Shows the bar with the field focused and its text selected.
    void Open();
    // "k / n 件", "見つかりません" for no match, empty for no text.
    void SetResult(int active, int count);

signals:
    // Find text (empty: clear the marks); backward for the previous match.
    void FindRequested(const QString& text, bool backward);
    void Closed();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Close();

    QLineEdit* m_pField = nullptr;
    QToolButton* m_pPrev = nullptr;
    QToolButton* m_pNext = nullptr;
    QLabel* m_pCount = nullptr;
    QToolButton* m_pClose = nullptr;
};

}  // namespace koten
