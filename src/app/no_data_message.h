// The message the program starts with when the data lookup found no book:
// every place it looked, and how to build the default book (the window's
// button or the command) or name another.
#pragma once

#include <QString>

#include "core/common/data_lookup.h"

namespace koten {

// userBookDir: where the button and koten-tool build --default put the
// default book.
QString NoDataSetMessage(const DataLookup& lookup, const QString& userBookDir);

}  // namespace koten
