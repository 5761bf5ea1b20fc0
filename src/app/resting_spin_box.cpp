/*
 * Builds a spin box whose changes restart a child timer; when the timer runs out, the value is
 * compared with the one in the "counted" property before the callback runs.
 */
#include "app/resting_spin_box.h"

#include <QSpinBox>
#include <QTimer>

namespace koten {

QSpinBox* MakeRestingSpinBox(QWidget* parent, const char* name, int low, int high, int value,
                             std::function<void()> rested) {
    auto* s = new QSpinBox(parent);
    s->setObjectName(QString::fromLatin1(name));
    s->setRange(low, high);
    s->setValue(value);
    s->setProperty("counted", value);
    auto* rest = new QTimer(s);
    rest->setSingleShot(true);
    rest->setInterval(400);
    QObject::connect(s, qOverload<int>(&QSpinBox::valueChanged), rest, qOverload<>(&QTimer::start));
    QObject::connect(rest, &QTimer::timeout, s, [s, rested = std::move(rested)] {
        // Stepping from 5 to 6 and back to 5 before the timer fires leaves the two equal, so
        // nothing is counted again.
        if (s->property("counted").toInt() != s->value()) {
            s->setProperty("counted", s->value());
            rested();
        }
    });
    return s;
}

}  // namespace koten
