// Messages the reader must see. The program shows them in a message box with
// an OK button and the caption "Koten"; tests replace the sink with one that
// records, so that no modal box blocks a headless run.
#pragma once

#include <QString>

#include "core/common/messages.h"

class QWidget;

namespace koten {

inline constexpr const char* kAppName = "Koten";
inline constexpr const char* kProductTitle = QT_TRANSLATE_NOOP("Koten", "Koten 古典籍全文検索");
// kProductTitle in the reader's language: the window title.
QString ProductTitle();

// Message box sink; parent may be null.
class CMessageBoxSink : public CMessageSink {
public:
    void ShowMessage(const std::string& utf8) override;
};

// Forwards to AppMessages() at the time of each message, so that a sink
// installed later (tests) still receives what core reports.
class CAppMessageSink : public CMessageSink {
public:
    void ShowMessage(const std::string& utf8) override;
};

// The process-wide sink every window and the index report to. Never null:
// without SetAppMessages it is a CMessageBoxSink.
CMessageSink& AppMessages();
// Replaces the sink (nullptr restores the message box); the caller keeps
// ownership and must restore before the sink dies.
void SetAppMessages(CMessageSink* sink);
// Convenience for Qt texts.
void ShowAppMessage(const QString& text);

}  // namespace koten
