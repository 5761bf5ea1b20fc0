// Command routing of the desktop program. Menus, keys and toolbar buttons
// are actions bound to numeric command ids (command_ids.h); a command goes
// first to the active pane's view, then to the main window, then to the
// application object, and the first target that knows the id handles it.
//
// Every command has an enable rule. The update pass asks the same chain:
// the first target whose OnUpdateCmdUI returns true decides the state. A
// command no target knows is disabled, and a command runs only while its
// rule holds.
#pragma once

namespace koten {

// State of one command as the update pass collects it.
struct CCmdUI {
    int m_nID = 0;
    bool m_bEnabled = false;
    bool m_bCheckable = false;
    bool m_bChecked = false;

    void Enable(bool on = true) { m_bEnabled = on; }
    void SetCheck(bool on) {
        m_bCheckable = true;
        m_bChecked = on;
    }
};

class CCmdTarget {
public:
    virtual ~CCmdTarget() = default;
    // Runs the command; false when this target does not handle the id.
    virtual bool OnCmdMsg(int id) = 0;
    // Applies the enable rule of the id to ui; false when not handled here.
    virtual bool OnUpdateCmdUI(CCmdUI& ui) = 0;
};

}  // namespace koten
