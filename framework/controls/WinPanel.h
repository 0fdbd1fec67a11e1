#pragma once
// CQVWinPanel: the window of a panel. It routes the window's messages to the
// panel operations, paints through a back buffer of the client size, keeps
// the vertical scroll bar and scrolls by whole pages on the wheel.

#include "framework/controls/AbstractPanel.h"

#include "classlib/Wnd.h"

class CQVWinPanel : public CWnd, public CQVAbstractPanel {
    DECLARE_DYNAMIC(CQVWinPanel)
public:
    CQVWinPanel() = default;
    // Deletes the back buffer; the drop-pane part and the window go after.
    ~CQVWinPanel() override;

    // Registers className on first use (double clicks, arrow cursor, no
    // background brush: the panel paints everything) and creates the window
    // as a child of pParent. The concrete panel chooses class and styles.
    BOOL CreatePanel(LPCWSTR className, DWORD style, const RECT& rect, CWnd* pParent, UINT id,
                     DWORD exStyle = 0);

    // The key with the modifiers held as the message being handled came, read
    // in one go: each GetKeyState is a trip to the Wine server.
    static PanelKeyInfo KeyInfo(UINT key);

    // The bitmap painting goes through, null before the first non-empty size.
    HBITMAP GetBackBuffer() const { return m_hBackBitmap; }
    // Makes the back buffer for a client of this size; keeps it when the
    // size is the one it has.
    virtual void CreateBackBuffer(int width, int height);

    void Show(bool show) override;
    void Move(int x, int y) override;
    void Resize(int width, int height) override;
    void SetWindowRect(int x, int y, int width, int height) override;
    void SetRect(const CRect& rect) override;
    void SetFocus() override;
    // Ignored without a vertical scroll bar.
    void SetScrollPos(int position) override;
    // 0 without a vertical scroll bar.
    int GetScrollPos() override;
    bool OnVScroll(int code, int thumbPosition) override;
    // Nothing when the menu resource cannot be loaded.
    void OnContextMenu(int screenX, int screenY) override;
    void ScrollWindow(const CRect& rect, int dx, int dy) override;

    using CWnd::GetScrollPos;
    using CWnd::SetScrollPos;
    using CWnd::ScrollWindow;
    // The panel operations, not the class library's message handlers of the
    // same names (messages reach the panel through OnWndMsg).
    using CQVAbstractPanel::OnSetFocus;
    using CQVAbstractPanel::OnKillFocus;
    using CQVAbstractPanel::OnLButtonDown;
    using CQVAbstractPanel::OnLButtonUp;
    using CQVAbstractPanel::OnLButtonDblClk;
    using CQVAbstractPanel::OnRButtonDown;
    using CQVAbstractPanel::OnRButtonUp;
    using CQVAbstractPanel::OnMouseMove;
    using CQVAbstractPanel::OnKeyDown;
    using CQVAbstractPanel::OnKeyUp;
    using CQVAbstractPanel::OnSize;

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    // Client height in scroll units.
    int PageUnits();
    // The vertical scroll bar's range; 0 and 0 without one.
    void GetVScrollRange(int& minimum, int& maximum);

private:
    void Paint();
    void Wheel(short delta);
    void DeleteBackBuffer();

    HDC m_hBackDC = nullptr;          // owned
    HBITMAP m_hBackBitmap = nullptr;  // owned; not selected between paints
};
