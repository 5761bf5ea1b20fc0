// A message sink for core tests: keeps every message (UTF-8) instead of
// showing it.
#pragma once

#include <string>
#include <vector>

#include "core/common/messages.h"

namespace koten::test {

class RecordingSink : public CMessageSink {
public:
    void ShowMessage(const std::string& utf8) override { messages.push_back(utf8); }
    std::vector<std::string> messages;
};

}  // namespace koten::test
