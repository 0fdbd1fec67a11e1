#pragma once
// CKavMainFrame: the program's main window. The framework's main frame in
// the toolkit's XP look, docking and auto-hide on every side, the toolbars'
// context menu 134, the gallery's place stored on close, wheel turns over a
// panel made page scrolls of that panel, and a toolbar's new docking side
// passed to the application (the Format Text bar's font controls).

#include "framework/AbstractView.h"
#include "framework/MainFrame.h"

#include <map>

// A panel's wheel: turns add up per window into whole notches; each notch
// pages the window the way the wheel turned (away from the user: up).
class CKavWheelForwarder {
public:
    // Handled (TRUE) when the window under the screen point is a framework
    // panel; the panel then got one page per whole notch and an end-scroll.
    BOOL Forward(UINT flags, short delta, CPoint screenPoint);
    // The same for a known window.
    BOOL ForwardTo(HWND panel, short delta);

private:
    std::map<HWND, CQVWheelNotches> m_rests;
};

// The keys an edit box needs for itself (typing, moving, deleting, the
// clipboard and undo keys): accelerators leave them to a focused edit box.
bool IsEditingKey(UINT message, WPARAM key, bool ctrl, bool alt);
// Of those, the keys of the report's Undo, Redo, Cut, Copy, Paste and
// Delete: while a section's label is edited they reach these commands,
// which hand the clipboard and delete to the label editor.
bool IsLabelCommandKey(UINT message, WPARAM key, bool ctrl, bool shift, bool alt);
// Whether the window is a text editor of its own (an edit box or a label
// or title editor), which keeps its editing keys.
bool IsTextEditorWindow(HWND window);

class CKavMainFrame : public CQVMainFrame {
    DECLARE_DYNCREATE(CKavMainFrame)
public:
    CKavMainFrame() = default;

    UINT GetToolbarContextMenuId() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    // The gallery bar shares the main window's wheel.
    BOOL ForwardWheelToPane(UINT flags, short delta, CPoint screenPoint)
    {
        return m_wheel.Forward(flags, delta, screenPoint);
    }

protected:
    ~CKavMainFrame() override = default;

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnClose();
    afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    DECLARE_MESSAGE_MAP()

    CKavWheelForwarder m_wheel;
};
