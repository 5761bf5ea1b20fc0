// Texts the reader sees. Core cannot show them itself: it hands them to a
// CMessageSink, which the desktop program turns into a message box and the
// command-line tool into a line on stderr.
#pragma once

#include <string>

namespace koten {

inline constexpr const char* kMsgOpenFailed = "データを開けませんでした。";

class CMessageSink {
public:
    virtual ~CMessageSink() = default;
    // utf8: one complete message, without a trailing newline.
    virtual void ShowMessage(const std::string& utf8) = 0;
};

}  // namespace koten
