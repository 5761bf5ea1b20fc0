// Opening a file with the desktop's default handler (the help guide, the
// companion program at exit). Replaceable so that tests can record what
// would be opened instead of starting another program.
#pragma once

#include <functional>

#include <QUrl>

namespace koten {

using UrlOpener = std::function<bool(const QUrl&)>;

// Opens url with the desktop's handler (QDesktopServices) or the replacement.
bool OpenWithDesktop(const QUrl& url);
// nullptr / empty restores QDesktopServices.
void SetUrlOpener(UrlOpener opener);

}  // namespace koten
