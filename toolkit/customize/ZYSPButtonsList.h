#pragma once
// The grid of user-defined button images in the button appearance dialog:
// toolbar buttons laid out in rows, scrolled by a child scroll bar, one of
// them selected with the mouse or the keys.

#include "classlib/Controls.h"
#include "classlib/List.h"

class CZYSPToolBarImages;
class CZYSPToolbarButton;

class CButtonsList : public CButton {
public:
    CButtonsList() = default;

    // The button size follows the strip's image size; the list is emptied.
    void SetImages(CZYSPToolBarImages* images);
    // Not owned: the caller deletes the buttons after RemoveAll.
    void AddButton(CZYSPToolbarButton* button);
    void RemoveAll();
    // -1 selects none; FALSE when no button shows that image.
    BOOL SelectButton(int image);

    CZYSPToolbarButton* GetSelected() const { return m_pSelButton; }
    int GetCount() const { return static_cast<int>(m_Buttons.GetCount()); }
    CZYSPToolbarButton* GetButton(int index) const;
    CSize GetButtonSize() const { return m_sizeButton; }
    int GetScrollOffset() const { return m_iScrollOffset; }
    int GetScrollLimit() const { return m_iScrollTotal; }
    int GetVisibleRows() const { return m_iScrollPage; }
    // The child scroll bar, or null before the rows outgrew the list.
    CScrollBar* GetScrollBar() { return m_wndScrollBar.GetSafeHwnd() ? &m_wndScrollBar : nullptr; }
    // The area the buttons show in: left of the scroll bar, inside the margins.
    CRect GetButtonsArea() const;

protected:
    void DrawItem(LPDRAWITEMSTRUCT drawItem) override;

    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point) { OnLButtonDown(flags, point); }
    afx_msg void OnLButtonUp(UINT, CPoint) {}
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg UINT OnGetDlgCode() { return DLGC_WANTARROWS; }
    afx_msg void OnSetFocus(CWnd* oldWnd);
    afx_msg void OnKillFocus(CWnd* newWnd);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnVScroll(UINT code, UINT position, CScrollBar* scrollBar);
    afx_msg void OnSysColorChange();
    afx_msg void OnEnable(BOOL enable);
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }

private:
    void Paint(HDC target, const CRect& client);
    void SelectButton(CZYSPToolbarButton* button);
    void RebuildLocations();
    void ScrollTo(int offset);
    void InvalidateButton(CZYSPToolbarButton* button);
    // The button's place in the client area at the current scroll position.
    CRect ShownRect(const CZYSPToolbarButton* button) const;
    CZYSPToolbarButton* HitTest(CPoint point) const;

    CZYSPToolBarImages* m_pImages = nullptr;    // not owned
    CObList m_Buttons;                          // not owned
    CZYSPToolbarButton* m_pSelButton = nullptr; // not owned: one of m_Buttons
    CSize m_sizeButton{0, 0};
    int m_iScrollOffset = 0;                    // in pixels
    int m_iScrollTotal = 0;                     // hidden rows times the row step
    int m_iScrollPage = 0;                      // visible rows
    BOOL m_bInited = FALSE;
    BOOL m_bFocused = FALSE;
    CScrollBar m_wndScrollBar;

    DECLARE_MESSAGE_MAP()
};
