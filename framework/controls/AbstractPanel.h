#pragma once
// CQVAbstractPanel: a custom-drawn window that scrolls vertically and hands
// its mouse, key, focus, size, scroll, paint and context-menu events to the
// virtual operations below, so that a concrete panel implements only those.
// Every panel is also a drop pane.

#include "framework/DragDropPane.h"

#include <cstdint>

class IQVGraphics;

// The key and the modifiers that were down when a key message came.
struct PanelKeyInfo {
    uint32_t nKey = 0;  // virtual-key code
    bool bShift = false;
    bool bAlt = false;
    bool bCtrl = false;
};

class CQVAbstractPanel : public CQVDragDropPane {
public:
    // invalidate: repaint the whole client area; the window is updated at once.
    virtual void Redraw(bool invalidate) = 0;
    virtual void Show(bool show) = 0;
    // Placement keeps the z-order and activation.
    virtual void Move(int x, int y) = 0;
    virtual void Resize(int width, int height) = 0;
    virtual void SetWindowRect(int x, int y, int width, int height) = 0;
    virtual void SetRect(const CRect& rect) = 0;
    virtual void SetFocus() = 0;
    // Positions are in scroll units (GetLineHeight pixels each); setting one
    // moves the bar only, not the contents.
    virtual void SetScrollPos(int position) = 0;
    virtual int GetScrollPos() = 0;
    // True when the caller must redraw the whole panel.
    virtual bool OnVScroll(int code, int thumbPosition) = 0;
    virtual int GetLineHeight() = 0;
    virtual void RecalcLayout() = 0;
    virtual void OnContextMenu(int screenX, int screenY) = 0;
    virtual UINT GetContextMenuId() = 0;
    virtual void UpdateScrollBars() = 0;
    // hUpdate: the part of the client area that needs painting (never null
    // from the window's paint); a panel may skip what lies outside it.
    virtual void OnDraw(IQVGraphics& graphics, const CRect& rcClient, HRGN hUpdate) = 0;
    virtual void OnSetFocus() {}
    virtual void OnKillFocus() {}
    // Mouse and key operations answer true when they handled the event;
    // otherwise the window's default handling gets it. Points are in client
    // coordinates.
    virtual bool OnLButtonDown(CPoint point) = 0;
    virtual bool OnLButtonUp(CPoint point) = 0;
    virtual bool OnLButtonDblClk(CPoint /*point*/) { return false; }
    virtual bool OnRButtonDown(CPoint /*point*/) { return false; }
    virtual bool OnMouseMove(CPoint point) = 0;
    virtual bool OnRButtonUp(CPoint /*point*/) { return false; }
    virtual bool OnKeyUp(const PanelKeyInfo& /*key*/) { return false; }
    virtual bool OnKeyDown(const PanelKeyInfo& /*key*/) { return false; }
    // Kept for slot order; every panel does nothing here.
    virtual void ReservedPanelOp(int a, int b, int c) = 0;
    virtual void OnSize() = 0;
    // Pixels; moves the contents and repaints what they uncover.
    virtual void ScrollBy(int dx, int dy) = 0;
    // Scrolls the contents inside rect (also the clip), erasing and
    // invalidating what is uncovered.
    virtual void ScrollWindow(const CRect& rect, int dx, int dy) = 0;
};
