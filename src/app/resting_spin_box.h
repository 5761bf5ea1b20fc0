// A spin box for a count's setting that calls rested() once its value has
// stayed put for a moment and differs from the value last counted, not at
// every step of the arrows (each count may take seconds).
#pragma once

#include <functional>

class QSpinBox;
class QWidget;

namespace koten {

// name: the object name; low..high the range, value the first value.
QSpinBox* MakeRestingSpinBox(QWidget* parent, const char* name, int low, int high, int value,
                             std::function<void()> rested);

}  // namespace koten
