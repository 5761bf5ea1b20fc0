#include "core/search/search_target.h"

namespace koten {

SearchTarget SearchTargetOfName(const std::string& name) {
    if (name == "main") return SearchTarget::kMain;
    if (name == "notes") return SearchTarget::kNotes;
    return SearchTarget::kWhole;
}

}  // namespace koten
