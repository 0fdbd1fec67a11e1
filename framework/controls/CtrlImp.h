#pragma once
// The implementation interface behind every control wrapper: the operations
// all control kinds share. Each kind extends it with its own interface; the
// Windows classes come from the controls factory.

#include "classlib/String.h"

#include <windows.h>

class CQVDragDropPane;
class CQVFocusManager;
class CQVFontData;
class CWnd;

class CQVCtrlImp {
public:
    virtual ~CQVCtrlImp() = default;

    virtual void Enable(bool enable) = 0;
    virtual bool IsEnabled() const = 0;
    virtual void Show(bool show) = 0;
    virtual bool IsVisible() const = 0;
    virtual void Redraw(bool updateNow) = 0;
    virtual void Invalidate() = 0;
    virtual void InvalidateRect(const RECT& rect) = 0;
    virtual void Update() = 0;
    // Answers the window that had the focus before.
    virtual HWND SetFocus() = 0;
    virtual void SetText(const wchar_t* text) = 0;
    // Leaves text as it was when there is no window.
    virtual void GetText(CString& text) const = 0;
    virtual bool HasFocus() const = 0;
    virtual void SetFont(const CQVFontData& font) = 0;
    // The rectangle is in the parent's client coordinates.
    virtual void SetWindowRect(const RECT& rect) = 0;
    virtual bool Create(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent, UINT id) = 0;
    // Menu resource id; 0 for none.
    virtual void SetContextMenu(UINT /*menuId*/) {}
    virtual void SetDropHandler(CQVDragDropPane* /*handler*/) {}
    virtual void EnableDropTarget(bool /*enable*/) {}
    virtual void SetFocusManager(CQVFocusManager* /*manager*/, int /*focusIndex*/) {}
    virtual void GetClientRect(RECT* rect) const = 0;
    // vertical: the vertical bar, else the horizontal one.
    virtual int GetScrollPos(bool vertical) const = 0;
    virtual void SetScrollPos(bool vertical, int position) = 0;
    // Answers the position; extra is for kinds whose scroll bar is the control.
    virtual int GetScrollRange(bool vertical, int& minimum, int& maximum, int& extra) const = 0;
};
