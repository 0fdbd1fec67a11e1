#pragma once
// Binding a class-library window object to a window that belongs to someone
// else (a dialog's control), and giving it back without destroying it.

#include "classlib/Wnd.h"

// Leaves the object unbound when the window belongs to another object already:
// taking it over would leave that object with a window it no longer receives.
inline void SubclassUnbound(CWnd& wnd, HWND hWnd)
{
    if (hWnd && !CWnd::FromHandlePermanent(hWnd))
        wnd.SubclassWindow(hWnd);
}

// As SubclassUnbound, for objects that only send to the window and need none
// of its messages.
inline void AttachUnbound(CWnd& wnd, HWND hWnd)
{
    if (hWnd && !CWnd::FromHandlePermanent(hWnd))
        wnd.Attach(hWnd);
}

// Un-subclasses (or detaches) the object, leaving the window alive.
inline void GiveBack(CWnd& wnd)
{
    if (wnd.m_hWnd)
        wnd.UnsubclassWindow();
}
