#pragma once
// Picture resources by their numeric ids, compiled into the Qt resource
// system (resources/images/...). ResourcePath gives the ":/..." path of an
// id, or nullptr for an id that has no picture.
//
//   128 IDR_MAINFRAME        window icon (PNG, 48 x 48; QIcon scales it)
//   143 IDI_SMALL_ICON       small caption icon (16 x 16)
//   149 IDC_SLIDER_CURSOR    cursor while the page slider moves (32 x 32,
//                            hot spot kSliderCursorHotX/Y)
//   159 IDB_BOOK_OPEN        open book, 20 x 20, tree image of a selected item
//   160 IDB_BOOK_CLOSED      closed book, 20 x 20, tree image of an item
//   168 IDB_ABOUT            about-box picture, kAboutWidth x kAboutHeight
//   171 IDB_TOOLBAR_BACK     toolbar background, 600 x 47, 24-bit
//   172 IDB_TOOLBAR_NORMAL   button strip, 12 images of 40 x 40, key magenta
//   173 IDB_TOOLBAR_DISABLED the same, disabled look
//   174 IDB_TOOLBAR_HOT      the same, under the mouse
//   184 IDB_ARROW_PREV       pager strip, 128 x 32: normal, pressed, hover,
//   185 IDB_ARROW_NEXT       disabled frames of 32 x 32, drawn on #ECE9D8
//
// Non-picture content:
//   kHelpGuidePath   the user guide, one self-contained HTML page (inline
//                    CSS, no other files); copy it out to open it with the
//                    desktop's browser.
//   kSplashPagePath  full-screen splash: one self-contained HTML page with a
//                    CSS animation (no scripts, no other files); fits any
//                    screen size, dark background.
//   kSplashPicturePath the same splash as a still 1920 x 1080 picture, for a
//                    window that shows a picture scaled to cover the screen.

#include "panel/panel_ids.h"  // the search panel's pictures

namespace koten {

constexpr unsigned IDR_MAINFRAME = 128;
constexpr unsigned IDI_SMALL_ICON = 143;
constexpr unsigned IDC_SLIDER_CURSOR = 149;
constexpr unsigned IDB_ABOUT = 168;
constexpr unsigned IDB_TOOLBAR_BACK = 171;
constexpr unsigned IDB_TOOLBAR_NORMAL = 172;
constexpr unsigned IDB_TOOLBAR_DISABLED = 173;
constexpr unsigned IDB_TOOLBAR_HOT = 174;

constexpr int kSliderCursorHotX = 15;
constexpr int kSliderCursorHotY = 15;
constexpr int kAboutWidth = 500;
constexpr int kAboutHeight = 350;

constexpr const char* kHelpGuidePath = ":/help/index.html";
constexpr const char* kSplashPagePath = ":/splash/index.html";
constexpr const char* kSplashPicturePath = ":/splash/splash.png";

constexpr const char* ResourcePath(unsigned id) {
    switch (id) {
    case IDR_MAINFRAME: return ":/images/icon128.png";
    case IDI_SMALL_ICON: return ":/images/icon143.png";
    case IDC_SLIDER_CURSOR: return ":/images/cursor149.png";
    case IDB_ABOUT: return ":/images/bmp168.png";
    case IDB_TOOLBAR_BACK: return ":/images/bmp171.png";
    case IDB_TOOLBAR_NORMAL: return ":/images/bmp172.png";
    case IDB_TOOLBAR_DISABLED: return ":/images/bmp173.png";
    case IDB_TOOLBAR_HOT: return ":/images/bmp174.png";
    default: return PanelPicturePath(id);
    }
}

}  // namespace koten
