#pragma once
// The toolbar button that carries a single-line edit window on horizontal
// bars. The text (the contents) lives in the button and is stored with the
// bar; every edit-box button of one command on any toolbar shows the same
// contents, and a typed change reaches the bar's owner as EN_UPDATE. On a
// vertical bar the button is a plain image button and its window is hidden.

#include "toolkit/commandbars/ZYSPBarEdit.h"
#include "toolkit/commandbars/ZYSPToolbarButton.h"

#include "classlib/Controls.h"

#include <memory>

class CZYSPToolbarEditCtrl;

class CZYSPToolbarEditBoxButton : public CZYSPToolbarButton {
    DECLARE_SERIAL(CZYSPToolbarEditBoxButton)
public:
    static constexpr DWORD kDefaultEditStyle = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL;
    static constexpr int kDefaultWidth = 150;

    CZYSPToolbarEditBoxButton();
    // width 0 gives the default width.
    CZYSPToolbarEditBoxButton(UINT id, int image, DWORD editStyle = ES_AUTOHSCROLL, int width = 0);
    ~CZYSPToolbarEditBoxButton() override;

    // The button's record, then width, edit style and contents. Storing
    // takes the window's text first; a button without a window stores (and
    // keeps) empty contents. A short record raises the class library's
    // archive exception and leaves the edit fields as they were.
    void Serialize(CArchive& ar) override;

    // ---- Overrides of the toolbar button ----
    void CopyFrom(const CZYSPToolbarButton& source) override;
    void OnDraw(CDC* dc, const CRect& rect, CZYSPToolBarImages* images, BOOL horizontal = TRUE,
                BOOL customizeMode = FALSE, BOOL highlighted = FALSE, BOOL drawBorder = TRUE,
                BOOL grayDisabled = TRUE) override;
    CSize OnCalculateSize(CDC* dc, const CSize& defaultSize, BOOL horizontal) override;
    // TRUE when the visible window takes the click.
    BOOL OnClick(CWnd* bar, BOOL delay = TRUE) override;
    void OnChangeParentWnd(CWnd* parent) override;
    void OnMove() override;
    void OnSize(int width) override;
    HWND GetHwnd() override;
    BOOL CanBeStretched() const override { return TRUE; }
    // Only EN_UPDATE counts: the twins take the new contents, and the bar
    // tells its owner unless the button wrote the text itself.
    BOOL NotifyCommand(int notifyCode) override;
    void OnAddToCustomizePage() override;
    HBRUSH OnCtlColor(CDC* dc, UINT controlType) override;
    BOOL HaveHotBorder() const override;
    int OnDrawOnCustomizeList(CDC* dc, const CRect& rect, BOOL selected) override;
    void OnShow(BOOL show) override;
    void SetStyle(UINT style) override;

    // ---- Virtual operations of edit-box buttons, in their order ----
    // A new edit window, or null when it cannot be made.
    virtual CZYSPToolbarEditCtrl* CreateEdit(CWnd* parent, const CRect& rect);
    // Shows text in the window without reporting it as typed.
    virtual void SetContents(const CString& text);

    const CString& GetContents() const { return m_strContents; }
    int GetWidth() const { return m_iWidth; }
    DWORD GetEditStyle() const { return m_dwStyle; }
    CZYSPToolbarEditCtrl* GetEditBox() const { return m_pWndEdit.get(); }
    BOOL IsHot() const { return m_bIsHotEdit; }
    void SetHot(BOOL hot);

    // The first edit-box button of the command on any toolbar, or null.
    static CZYSPToolbarEditBoxButton* FindByCommand(UINT id);

protected:
    void DestroyEdit();
    BOOL HasVisibleEdit() const;
    // The edit window's rectangle in the bar's client area.
    CRect EditRectInBar() const;
    // Customise mode: not editable; otherwise the disabled bit.
    BOOL IsDrawnDisabled() const;
    // Writes the contents into the window without an owner notification.
    void WriteContentsToWindow();

    DWORD m_dwStyle = kDefaultEditStyle;
    std::unique_ptr<CZYSPToolbarEditCtrl> m_pWndEdit;
    CString m_strContents;
    BOOL m_bChangingText = FALSE;       // the button writes the window text
    int m_iWidth = kDefaultWidth;
    BOOL m_bHorizontalLayout = TRUE;    // the last layout was horizontal
    BOOL m_bIsHotEdit = FALSE;          // focused or under the mouse
};

// The edit window of an edit-box button: hot while focused or under the
// mouse; Tab, Esc and the Ctrl editing keys are its own, before the frame's
// accelerators see them.
class CZYSPToolbarEditCtrl : public CZYSPBarEdit {
    DECLARE_DYNAMIC(CZYSPToolbarEditCtrl)
public:
    explicit CZYSPToolbarEditCtrl(CZYSPToolbarEditBoxButton& button) : m_button(button) {}

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void SetButtonHot(BOOL hot) override;
    afx_msg void OnSetFocus(CWnd* oldWnd);
    afx_msg void OnKillFocus(CWnd* newWnd);
    DECLARE_MESSAGE_MAP()

private:
    // The key was consumed.
    BOOL HandleKey(UINT key);

    CZYSPToolbarEditBoxButton& m_button;   // not owned
};
