/*
 * Routes message texts to one replaceable sink: ShowAppMessage turns Qt text into UTF-8 and hands
 * it to AppMessages(), which picks the installed sink or else the message box.
 */
#include "app/app_messages.h"

#include <QApplication>
#include <QMessageBox>

namespace koten {

namespace {
CMessageSink* g_pSink = nullptr;
}

void CMessageBoxSink::ShowMessage(const std::string& utf8) {
    // With no active window the parent is null and the box stands alone.
    QMessageBox::information(QApplication::activeWindow(), QString::fromLatin1(kAppName),
                             QString::fromStdString(utf8), QMessageBox::Ok);
}

void CAppMessageSink::ShowMessage(const std::string& utf8) { AppMessages().ShowMessage(utf8); }

CMessageSink& AppMessages() {
    static CMessageBoxSink box;
    return g_pSink ? *g_pSink : box;
}

void SetAppMessages(CMessageSink* sink) { g_pSink = sink; }

QString ProductTitle() { return QCoreApplication::translate("Koten", kProductTitle); }

void ShowAppMessage(const QString& text) { AppMessages().ShowMessage(text.toStdString()); }

}  // namespace koten
