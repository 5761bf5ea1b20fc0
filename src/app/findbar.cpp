/*
 * Turns typing, buttons and keys into FindRequested signals and does no searching itself. Whoever
 * handles the signal reports back through SetResult, which only updates the count label. Open and
 * Close work as a pair: Close clears the marks but keeps the text, and Open asks for that text
 * again.
 */
#include "app/findbar.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace koten {

CFindBar::CFindBar(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("findBar"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 4, 4, 4);
    layout->setSpacing(4);
    auto* label = new QLabel(tr("頁内検索："), this);
    m_pField = new QLineEdit(this);
    m_pField->setObjectName(QStringLiteral("findField"));
    m_pField->setClearButtonEnabled(true);
    m_pField->setMinimumWidth(180);
    m_pField->setAccessibleName(tr("頁内検索"));
    label->setBuddy(m_pField);
    m_pPrev = new QToolButton(this);
    m_pPrev->setObjectName(QStringLiteral("findPrev"));
    m_pPrev->setText(QStringLiteral("▲"));
    m_pPrev->setToolTip(tr("前を検索 (Shift+Enter)"));
    m_pNext = new QToolButton(this);
    m_pNext->setObjectName(QStringLiteral("findNext"));
    m_pNext->setText(QStringLiteral("▼"));
    m_pNext->setToolTip(tr("次を検索 (Enter)"));
    m_pCount = new QLabel(this);
    m_pCount->setObjectName(QStringLiteral("findCount"));
    m_pCount->setMinimumWidth(90);
    m_pClose = new QToolButton(this);
    m_pClose->setText(QStringLiteral("✕"));
    m_pClose->setToolTip(tr("閉じる (Esc)"));
    m_pClose->setAutoRaise(true);
    layout->addWidget(label);
    layout->addWidget(m_pField, 1);
    layout->addWidget(m_pPrev);
    layout->addWidget(m_pNext);
    layout->addWidget(m_pCount);
    layout->addWidget(m_pClose);

    // textEdited fires for the user's edits but not for setText, so filling the field from code
    // starts no search.
    connect(m_pField, &QLineEdit::textEdited, this, [this](const QString& t) { emit FindRequested(t, false); });
    connect(m_pNext, &QToolButton::clicked, this, [this] { emit FindRequested(Text(), false); });
    connect(m_pPrev, &QToolButton::clicked, this, [this] { emit FindRequested(Text(), true); });
    connect(m_pClose, &QToolButton::clicked, this, &CFindBar::Close);
    // The filter sees Enter and Esc before the field handles them.
    m_pField->installEventFilter(this);
    hide();
}

QString CFindBar::Text() const { return m_pField->text(); }

void CFindBar::Open() {
    show();
    raise();
    m_pField->setFocus(Qt::ShortcutFocusReason);
    m_pField->selectAll();
    // Close cleared the marks but left the text, so they have to be requested anew.
    if (!Text().isEmpty()) emit FindRequested(Text(), false);
}

void CFindBar::SetResult(int active, int count) {
    // Empty text is tested first, so a count of 0 for it does not read as a failed search.
    // Otherwise active is shown as given: 3 and 12 make "3 / 12 件".
    if (Text().isEmpty())
        m_pCount->clear();
    else if (count <= 0)
        m_pCount->setText(tr("見つかりません"));
    else
        m_pCount->setText(tr("%1 / %2 件").arg(active).arg(count));
}

void CFindBar::Close() {
    hide();
    m_pCount->clear();
    // The empty text clears the marks, and this goes out before Closed.
    emit FindRequested(QString(), false);
    emit Closed();
}

bool CFindBar::eventFilter(QObject* watched, QEvent* e) {
    if (watched == m_pField && e->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(e);
        if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
            emit FindRequested(Text(), ke->modifiers().testFlag(Qt::ShiftModifier));
            // Returning true consumes the key, so neither the field nor a parent widget acts on it
            // too.
            return true;
        }
        if (ke->key() == Qt::Key_Escape) {
            Close();
            return true;
        }
    }
    return QFrame::eventFilter(watched, e);
}

}  // namespace koten
