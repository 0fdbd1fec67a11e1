#pragma once
// The editable list of the customisation pages: a caption strip with a title
// and small image buttons (New, Delete, Move Item Up, Move Item Down, each
// with a key), above a one-column list whose texts are edited in place,
// optionally with a "..." browse button inside the edit field.
//
// CZYSPEditListBase is the container (a static control that a dialog item
// can be subclassed as): caption, buttons, keys, layout and the editing
// workflow. CZYSPEditListBox puts it over a report-style list view, and
// CZYSPEditListEdit is the in-place edit with the browse button.

#include "toolkit/controls/ZYSPButton.h"

#include "classlib/CommonControls.h"
#include "classlib/Controls.h"
#include "classlib/GdiObject.h"

#include <map>
#include <memory>
#include <vector>

class CZYSPEditListBase;

class CZYSPEditListEdit : public CEdit {
    DECLARE_DYNAMIC(CZYSPEditListEdit)
public:
    CZYSPEditListEdit() = default;
    ~CZYSPEditListEdit() override = default;

    void Init(CZYSPEditListBase* owner, BOOL browseButton);
    void LockSize(BOOL lock = TRUE) { m_bLocked = lock; }
    BOOL IsSizeLocked() const { return m_bLocked; }
    // Screen coordinates; empty without the browse button.
    CRect GetBrowseRect() const { return m_rectBrowse; }

protected:
    afx_msg void OnWindowPosChanging(WINDOWPOS* pos);
    afx_msg void OnWindowPosChanged(WINDOWPOS* pos);
    afx_msg void OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params);
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg void OnNcLButtonDown(UINT hitTest, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnCancelMode();
    afx_msg void OnNcPaint();

    void UpdateBrowseRect();
    void DrawBrowseButton();

    CZYSPEditListBase* m_pOwner = nullptr;   // not owned
    BOOL m_bLocked = FALSE;
    BOOL m_bBrowseButton = FALSE;
    BOOL m_bPressed = FALSE;
    BOOL m_bTracking = FALSE;
    CRect m_rectBrowse;

    DECLARE_MESSAGE_MAP()
};

class CZYSPEditListBase : public CStatic {
    DECLARE_DYNAMIC(CZYSPEditListBase)
public:
    // The standard buttons.
    enum {
        BUTTON_NEW = 0x01,
        BUTTON_DELETE = 0x02,
        BUTTON_UP = 0x04,
        BUTTON_DOWN = 0x08,
    };
    // Commands of the standard buttons.
    enum {
        COMMAND_NEW = -11,
        COMMAND_DELETE = -12,
        COMMAND_UP = -13,
        COMMAND_DOWN = -14,
    };

    CZYSPEditListBase();
    ~CZYSPEditListBase() override;

    // FALSE without a window.
    BOOL SetStandardButtons(UINT buttons = BUTTON_NEW | BUTTON_DELETE | BUTTON_UP | BUTTON_DOWN);
    // modifiers: FSHIFT, FCONTROL, FALT; key 0: none. command 0: none.
    BOOL AddButton(UINT bitmapId, LPCWSTR tooltip = nullptr, WORD key = 0, BYTE modifiers = 0, int command = 0);
    void AdjustLayout();
    void EnableBrowseButton(BOOL on = TRUE) { m_bBrowseButton = on; }
    BOOL HasBrowseButton() const { return m_bBrowseButton; }
    void SetGrayDisabledButtons(BOOL on = TRUE) { m_bGrayDisabledButtons = on; }
    int GetButtonCount() const { return static_cast<int>(m_buttons.size()); }
    CZYSPButton* GetButton(int index) const;
    UINT GetStandardButtons() const { return m_uiStandardButtons; }
    CRect GetCaptionRect() const { return m_rectCaption; }
    // FALSE while an item is removed as part of a move.
    BOOL IsRealRemove() const { return m_bIsRealRemove; }
    BOOL IsNewItem() const { return m_bNewItem; }

    // ---- Virtual operations, in their order ----
    virtual int AddItem(const CString& text, DWORD_PTR data = 0, int index = -1) = 0;
    virtual BOOL RemoveItem(int index) = 0;
    virtual int GetCount() const = 0;
    virtual int GetSelItem() const = 0;
    virtual BOOL SelectItem(int index) = 0;
    virtual CString GetItemText(int index) const = 0;
    virtual void SetItemText(int index, const CString& text) = 0;
    virtual DWORD_PTR GetItemData(int index) const = 0;
    virtual void SetItemData(int index, DWORD_PTR data) = 0;
    virtual BOOL EditItem(int index) = 0;
    virtual void OnClickButton(int button);
    virtual wchar_t OnKey(UINT key, UINT modifiers);
    virtual void OnEndEditLabel(LPCWSTR text);
    virtual int GetItemImage(int) const { return -1; }
    virtual void OnSelectionChanged() {}
    virtual BOOL OnBeforeRemoveItem(int) { return TRUE; }
    virtual void OnAfterAddItem(int) {}
    virtual void OnAfterRenameItem(int) {}
    virtual void OnAfterMoveItemUp(int) {}
    virtual void OnAfterMoveItemDown(int) {}
    virtual void OnDrawBrowseButton(CDC* dc, CRect rect, BOOL pressed, BOOL hot);
    virtual void OnBrowse() {}
    virtual void CreateNewItem();
    virtual CWnd* GetListWindow() const = 0;
    virtual BOOL OnCreateList() = 0;
    virtual void AdjustColumn() = 0;

    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
    void PreSubclassWindow() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

protected:
    // Runs the button whose key this is; FALSE when none has it.
    BOOL RunButtonKey(UINT key);
    // FSHIFT, FCONTROL and FALT as the thread's key state has them.
    static UINT CurrentModifiers();
    void EnableButtons(BOOL enable);
    HFONT GetTextFont() const;

    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    afx_msg void OnSetFocus(CWnd* oldFocus);
    afx_msg void OnEnable(BOOL enable);
    afx_msg LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetFont(WPARAM wParam, LPARAM lParam);

    std::vector<std::unique_ptr<CZYSPButton>> m_buttons;   // owned, in insertion order
    std::vector<DWORD> m_buttonKeys;           // modifiers in bits 16-23, key in 0-15
    std::map<int, int> m_buttonCommands;       // button index to standard command
    CFont m_font;                              // owned copy of WM_SETFONT's
    CSize m_sizeButton{0, 0};
    CRect m_rectCaption;
    UINT m_uiStandardButtons = 0;
    BOOL m_bNewItem = FALSE;
    BOOL m_bIsRealRemove = TRUE;
    BOOL m_bBrowseButton = FALSE;
    BOOL m_bGrayDisabledButtons = FALSE;
    BOOL m_bCreating = FALSE;                  // between PreCreateWindow and WM_CREATE

    DECLARE_MESSAGE_MAP()
};

class CZYSPEditListBox : public CZYSPEditListBase {
    DECLARE_DYNAMIC(CZYSPEditListBox)
public:
    CZYSPEditListBox() = default;
    ~CZYSPEditListBox() override = default;

    int AddItem(const CString& text, DWORD_PTR data = 0, int index = -1) override;
    BOOL RemoveItem(int index) override;
    int GetCount() const override;
    int GetSelItem() const override;
    BOOL SelectItem(int index) override;
    CString GetItemText(int index) const override;
    void SetItemText(int index, const CString& text) override;
    DWORD_PTR GetItemData(int index) const override;
    void SetItemData(int index, DWORD_PTR data) override;
    BOOL EditItem(int index) override;
    CWnd* GetListWindow() const override;
    BOOL OnCreateList() override;
    void AdjustColumn() override;

    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    CListCtrl& GetList() { return m_wndList; }
    CZYSPEditListEdit& GetEdit() { return m_wndEdit; }

protected:
    bool HasList() const { return m_wndList.m_hWnd != nullptr; }

    CListCtrl m_wndList;          // owned; control id 1
    CZYSPEditListEdit m_wndEdit;  // bound to the list's label edit while it is open
    CPoint m_ptClick{-1, -1};     // a held-back click on the selected label
};
