// Texts the reader sees. Core cannot show them itself: it hands them to a
// CMessageSink, which the desktop program turns into a message box and the
// command-line tool into a line on stderr.
#pragma once

#include <string>

namespace koten {

inline constexpr const char* kMsgOpenFailed = "データを開けませんでした。";

// A search met a damaged posting list (told once per search; the result
// lacks what the damaged lists held).
inline std::string DamagedIndexMessage(const std::string& postingPath) {
    return "索引ファイル " + postingPath + " が壊れています。結果は不完全です。";
}

// The variant table is missing or unreadable (told once, at start), so
// variant characters cannot be folded.
inline std::string VariantTableMissingMessage(const std::string& tablePath) {
    return "異体字表 " + tablePath + " を読めませんでした。異体字の関連は使えません。";
}

class CMessageSink {
public:
    virtual ~CMessageSink() = default;
    // utf8: one complete message, without a trailing newline.
    virtual void ShowMessage(const std::string& utf8) = 0;
};

}  // namespace koten
