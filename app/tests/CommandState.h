#pragma once
// A command's state as its update handler leaves it: asked through the
// window's command routing as a menu item would ask.

#include "classlib/CmdTarget.h"
#include "classlib/Wnd.h"

class ItemState : public CCmdUI {
public:
    void Enable(BOOL on) override
    {
        enabled = on != FALSE;
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int check) override { checked = check; }

    bool enabled = false;
    int checked = -1;
};

inline ItemState CommandState(CWnd* target, UINT id)
{
    ItemState state;
    state.m_nID = id;
    state.DoUpdate(target, TRUE);
    return state;
}
