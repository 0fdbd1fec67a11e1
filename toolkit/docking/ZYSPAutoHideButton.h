#pragma once
// The button that stands for an auto-hidden docking pane on its auto-hide
// toolbar: the pane's small icon and, for the active pane of a group (or a
// pane without an icon), its title, with a border open toward the frame
// edge. Hovering or clicking it slides the pane out. Made through the
// toolbar's class-wide runtime class so that an application may draw its
// own.

#include "classlib/BarStyles.h"
#include "classlib/Geometry.h"
#include "classlib/Object.h"

#include <windows.h>

class CDC;
class CZYSPAutoHideToolBar;
class CZYSPDockingControlBar;

class CZYSPAutoHideButton : public CObject {
    DECLARE_DYNCREATE(CZYSPAutoHideButton)
public:
    CZYSPAutoHideButton() = default;
    ~CZYSPAutoHideButton() override = default;

    void Serialize(CArchive&) override {}

    // ---- Virtual operations, in their order ----
    // Tells pane its toolbar and button, sizes the button and shows it.
    virtual BOOL Create(CZYSPAutoHideToolBar* toolBar, CZYSPDockingControlBar* pane, DWORD alignment);
    virtual BOOL ShowButton(BOOL show);
    virtual BOOL IsVisible() const { return m_bVisible; }
    // Client coordinates of the toolbar, from (0, 0).
    virtual void OnDraw(CDC* dc);
    virtual void OnFillBackground(CDC* dc, CRect rect);
    // Fills the border strips of positive thickness inside rect.
    virtual void OnDrawBorder(CDC* dc, CRect rect, int left, int top, int right, int bottom);
    // The pane leaves auto-hide mode; tabbedBar: the pane it joins as a tab,
    // or null for its recent place.
    virtual void UnsetAutoHideMode(CZYSPDockingControlBar* tabbedBar);

    // ---- Non-virtual ----
    CSize GetSize() const;
    // (length along the strip, thickness across); no length unless the
    // toolbar is the active one of its group.
    CSize GetTextSize() const;
    // Slides the pane out (show) or in, then marks the toolbar active in its
    // group or not.
    void ShowAttachedWindow(BOOL show);
    BOOL IsHorizontal() const { return (m_dwAlignment & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0; }
    DWORD GetAlignment() const { return m_dwAlignment; }
    const CRect& GetRect() const { return m_rect; }
    CZYSPDockingControlBar* GetAutoHideWindow() const { return m_pAutoHideWindow; }
    CZYSPAutoHideToolBar* GetParentToolBar() const { return m_pParentBar; }
    // The toolbar goes first: the button forgets it.
    void DetachToolBar() { m_pParentBar = nullptr; }

    // The border (left, top, right, bottom) of a button on a strip of
    // alignment: none toward the frame edge.
    static CRect BorderFor(DWORD alignment);

    static const int m_nBorderSize = 1;
    static const int m_nMarginSize = 2;
    static const int m_nTextMargin = 10;
    static const int m_nTextSizeNoIcon = 20;

protected:
    CRect m_rect;
    DWORD m_dwAlignment = 0;
    BOOL m_bVisible = FALSE;
    CZYSPAutoHideToolBar* m_pParentBar = nullptr;          // not owned
    CZYSPDockingControlBar* m_pAutoHideWindow = nullptr;   // not owned
};
