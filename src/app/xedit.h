#pragma once
// CXEdit: a frameless line edit that paints itself over a background
// picture (aligned with its parent's) with the text centred vertically.
#include <QLineEdit>

#include "app/background_picture.h"

namespace koten {

class CXEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CXEdit(QWidget* parent = nullptr);
    ~CXEdit() override;

    // id 0 removes the background; an id without a picture is ignored.
    void SetBackgroundBitmap(unsigned id);
    unsigned GetBackgroundId() const { return m_Background.Id(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    BackgroundPicture m_Background;
};

}  // namespace koten
