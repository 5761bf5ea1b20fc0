/*
 * Sends each open request to the one process-wide replacement when it is set, else to the
 * desktop's own handler.
 */
#include "app/desktop_open.h"

#include <QDesktopServices>

namespace koten {

namespace {
UrlOpener& Opener() {
    static UrlOpener opener;
    return opener;
}
}  // namespace

bool OpenWithDesktop(const QUrl& url) {
    if (Opener()) return Opener()(url);
    return QDesktopServices::openUrl(url);
}

void SetUrlOpener(UrlOpener opener) { Opener() = std::move(opener); }

}  // namespace koten
