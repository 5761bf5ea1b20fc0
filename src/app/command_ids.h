#pragma once
// Numeric ids of every command, control and window of the desktop program.
// Menus, accelerators and toolbar buttons are actions bound to these ids;
// the numbers are fixed (they also key the tooltips and the enable rules).

#include "panel/panel_ids.h"  // the search panel's control ids

namespace koten {

// Commands of the program itself.
constexpr int ID_CONTEXT_COPY = 32771;        // viewer context menu: copy
constexpr int ID_CONTEXT_SELECT_ALL = 32772;  // viewer context menu: select all
constexpr int ID_SHOW_ALL = 32774;            // hide or show the search panel
constexpr int ID_PRINT_SETUP = 32776;         // page setup of the viewer
constexpr int ID_PRINT = 32777;               // print the viewer's page
constexpr int ID_SELECT_ALL = 32778;          // select all in the viewer
constexpr int ID_PAGE_PREV = 32780;
constexpr int ID_PAGE_NEXT = 32781;
constexpr int ID_SLIDER_SLOT = 32787;         // toolbar placeholder: page slider
constexpr int ID_TEXT_SLOT = 32788;           // toolbar placeholder: page text
constexpr int ID_VOLUME_NEXT = 32790;
constexpr int ID_VOLUME_PREV = 32791;
constexpr int ID_OPEN_HELP = 32798;
constexpr int ID_HIT_PREV = 32805;
constexpr int ID_HIT_NEXT = 32806;
constexpr int ID_SAVE_RESULTS = 32810;        // write the last search's rows to a file
// Reading commands.
constexpr int ID_GOTO_PAGE = 32820;           // Ctrl+G: page number or citation
constexpr int ID_READ_FROM_HERE = 32821;      // result page becomes the reading position
constexpr int ID_COPY_CITATION = 32822;       // Ctrl+Shift+C: selection and citation line
constexpr int ID_FIND_IN_PAGE = 32823;        // Ctrl+F: the find bar over the viewer
constexpr int ID_TEXT_LARGER = 32824;         // Ctrl++
constexpr int ID_TEXT_SMALLER = 32825;        // Ctrl+-
constexpr int ID_TEXT_NORMAL = 32826;         // Ctrl+0
constexpr int ID_VERTICAL_TEXT = 32827;       // 縦書き, checkable
constexpr int ID_RESULT_NEXT = 32828;         // Ctrl+F3: the next row's page at its first hit
constexpr int ID_RESULT_PREV = 32829;         // Ctrl+Shift+F3: the previous row's page at its last hit
constexpr int ID_WORKS_LIST = 32830;          // the works (poems) of the volume on show
constexpr int ID_CHAR_INFO = 32831;           // Ctrl+I: the card of the selection's first character
constexpr int ID_SHELF = 32840;               // Ctrl+O: the books on the shelf, a search across them
constexpr int ID_FIND_PARALLELS = 32832;      // Ctrl+Shift+P: parallels of the selection or the chosen volume
constexpr int ID_PAGE_PARALLELS = 32833;      // parallels of the whole page on show (the status bar's count)
constexpr int ID_STATS_VIEW = 32850;          // the statistics window (concordance, collocates, distribution), checkable

// Commands whose numbers are the usual framework ones.
constexpr int ID_FILE_PRINT = 57607;          // Ctrl+P: print with the dialog
constexpr int ID_FILE_PRINT_DIRECT = 57608;
constexpr int ID_EDIT_COPY = 57634;
constexpr int ID_APP_ABOUT = 57664;
constexpr int ID_APP_EXIT = 57665;
constexpr int ID_NEXT_PANE = 57680;           // F6
constexpr int ID_PREV_PANE = 57681;           // Shift+F6
constexpr int ID_VIEW_TOOLBAR = 59392;        // also the toolbar's control id
constexpr int ID_VIEW_STATUS_BAR = 59393;

// Window and control ids.
constexpr int AFX_IDW_TOOLBAR = 59392;        // the page toolbar
constexpr int AFX_IDW_PANE_FIRST = 59648;     // splitter pane (r, c): + r * 16 + c
constexpr int IDC_PAGE_SLIDER = 101;          // page slider on the toolbar
constexpr int IDC_PAGE_TEXT = 102;            // page text on the toolbar

}  // namespace koten
