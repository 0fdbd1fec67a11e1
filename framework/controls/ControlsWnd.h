#pragma once
// A controls window: a child window laid out by a dialog template of the
// resources, to whose controls the concrete pane attaches framework control
// wrappers by id. Notifications of the controls reach the pane through the
// class library's routing of WM_COMMAND and WM_NOTIFY.

#include "classlib/Wnd.h"

class CQVAbstractControlsWnd {
public:
    virtual ~CQVAbstractControlsWnd() = default;
    virtual CWnd* GetParentWnd() = 0;
    virtual CWnd* GetWnd() = 0;
    virtual void Show(bool show) = 0;
    virtual void Enable(bool enable) = 0;
};

class CQVControlsWndWin : public CWnd, public CQVAbstractControlsWnd {
public:
    CQVControlsWndWin() = default;

    CWnd* GetParentWnd() override { return GetParent(); }
    CWnd* GetWnd() override { return this; }
    void Show(bool show) override;
    void Enable(bool enable) override;

    // Makes the window from dialog template templateId as a modeless child
    // of parent, at rect (parent's client coordinates). It has a caption
    // exactly when style has WS_CAPTION and a client edge exactly when
    // exStyle has WS_EX_CLIENTEDGE, whatever the template says; it is shown
    // when style has WS_VISIBLE, else left as the template makes it. False,
    // and no window, when the template is missing or its initial list and
    // combo contents cannot be applied.
    virtual bool Create(UINT templateId, UINT childId, const RECT& rect, CWnd* parent, DWORD style, DWORD exStyle);
    using CWnd::Create;
};

class CQVControlsWnd : public CQVControlsWndWin {
public:
    // The template's control with that id, to attach a wrapper to; null when there is none.
    HWND GetControlHandle(UINT id) const;

    // Places child at rect (this window's client coordinates) unless it is
    // there already: a pane is laid out on every size change around it, and
    // each move is a round trip to the window server under Wine. True when
    // it moved.
    bool PlaceControl(HWND child, const RECT& rect, bool repaint = true) const;
};
