// What the search panel needs from the window that holds it. The panel
// knows nothing of the main window, the viewer or the toolbar; the host
// implements these and hands itself to the panel. What the panel shows is
// also recorded in its reading state, which the host observes.
#pragma once

#include <QString>

namespace koten {

class CPanelHost {
public:
    virtual ~CPanelHost() = default;
    // Show a page file in the viewer, at an anchor name (without "#") or at
    // its top when anchor is empty. Loading may finish later.
    virtual void ShowPageFile(const QString& path, const QString& anchor) = 0;
    // A message the reader must see (a message box in the program).
    virtual void ShowMessage(const QString& text) = 0;
};

}  // namespace koten
