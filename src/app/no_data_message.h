// The message the program starts with when the data lookup found no book:
// every place it looked, and how to build the default book or name another.
#pragma once

#include <QString>

#include "core/common/data_lookup.h"

namespace koten {

// userBookDir: where koten-tool build --default puts the default book.
QString NoDataSetMessage(const DataLookup& lookup, const QString& userBookDir);

}  // namespace koten
