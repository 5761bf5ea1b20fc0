// What the search panel needs from the window that holds it. The panel
// knows nothing of the main window, the viewer or the toolbar; the host
// implements these and hands itself to the panel.
#pragma once

#include <QString>

#include <cstdint>

namespace koten {

class CPanelHost {
public:
    virtual ~CPanelHost() = default;
    // Show a page file in the viewer, at an anchor name (without "#") or at
    // its top when anchor is empty. Loading may finish later.
    virtual void ShowPageFile(const QString& path, const QString& anchor) = 0;
    // The page indicator: the slider over the pages firstPage ..
    // firstPage + pageCount - 1, standing at page, and the text "%d/%d" of
    // the header word and page.
    virtual void SetPageIndicator(std::uint32_t headerWord, int firstPage, int pageCount, int page) = 0;
    // A message the reader must see (a message box in the program).
    virtual void ShowMessage(const QString& text) = 0;
};

}  // namespace koten
