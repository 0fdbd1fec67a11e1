#pragma once
// The toolbar button that carries a combo box. The button keeps the items
// (texts, one value each), the selection and the shown text itself, so they
// outlive its windows: in the customise lists, in stored bars, on vertical
// bars, where it is a plain image button. On a horizontal bar it owns a
// combo window (and an edit window for an editable combo) but draws the box
// itself in the active look: the combo window stays hidden and serves only
// its drop-down list. Document code reads and sets a combo by command id
// through the static operations.

#include "toolkit/commandbars/ZYSPBarEdit.h"
#include "toolkit/commandbars/ZYSPToolbarButton.h"

#include "classlib/Controls.h"
#include "classlib/List.h"

#include <memory>

class CZYSPComboEdit;

class CZYSPToolbarComboBoxButton : public CZYSPToolbarButton {
    DECLARE_SERIAL(CZYSPToolbarComboBoxButton)
public:
    // Always part of the combo's window style.
    static constexpr DWORD kBaseComboStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL;
    static constexpr int kDefaultWidth = 150;

    CZYSPToolbarComboBoxButton();
    // width 0 gives the default width.
    CZYSPToolbarComboBoxButton(UINT id, int image, DWORD comboStyle = CBS_DROPDOWNLIST, int width = 0);
    ~CZYSPToolbarComboBoxButton() override;

    // The button's record, then width, combo style, selection, shown text,
    // drop-down height, the item texts and one int32 value per text. Short
    // data raise the class library's archive exception and leave the
    // combo's fields as they were.
    void Serialize(CArchive& ar) override;

    // ---- Overrides of the toolbar button ----
    // Items, values, style, width, selection and heights; not the shown text.
    void CopyFrom(const CZYSPToolbarButton& source) override;
    void OnDraw(CDC* dc, const CRect& rect, CZYSPToolBarImages* images, BOOL horizontal = TRUE,
                BOOL customizeMode = FALSE, BOOL highlighted = FALSE, BOOL drawBorder = TRUE,
                BOOL grayDisabled = TRUE) override;
    CSize OnCalculateSize(CDC* dc, const CSize& defaultSize, BOOL horizontal) override;
    BOOL OnClick(CWnd* bar, BOOL delay = TRUE) override;
    void OnChangeParentWnd(CWnd* parent) override;
    // The menu item takes the command's tooltip text.
    BOOL ExportToMenuButton(CZYSPToolbarButton& menuButton) const override;
    void OnMove() override;
    void OnSize(int width) override;
    HWND GetHwnd() override;
    BOOL CanBeStretched() const override { return TRUE; }
    // TRUE: the bar tells its owner (WM_COMMAND with the combo window).
    BOOL NotifyCommand(int notifyCode) override;
    void OnAddToCustomizePage() override;
    HBRUSH OnCtlColor(CDC* dc, UINT controlType) override;
    int OnDrawOnCustomizeList(CDC* dc, const CRect& rect, BOOL selected) override;
    void OnShow(BOOL show) override;
    void SetStyle(UINT style) override;
    void EnableControl(BOOL enable = TRUE) override;
    BOOL IsControlVisible() override;
    BOOL IsOwnerOf(HWND window) override;
    BOOL HasFocus() override;

    // ---- Virtual operations of combo buttons, in their order ----
    // A new combo window, or null when it cannot be made.
    virtual CComboBox* CreateCombo(CWnd* parent, const CRect& rect);
    // After new item values came in (copy, load): a derived class that owns
    // what its values point to duplicates it here.
    virtual void DuplicateData() {}
    // Before item values are dropped or replaced.
    virtual void ClearData() {}

    // ---- Items ----
    // Adds an item (at its sorted place in a sorted window); its index.
    int AddItem(LPCWSTR text, DWORD_PTR data = 0);
    BOOL DeleteItem(int index);
    void RemoveAllItems();
    int GetCount() const { return static_cast<int>(m_lstItems.GetCount()); }
    // FALSE for an index outside the list. Without a window only the
    // selection is recorded; with one the box shows the item and, with
    // notify, CBN_SELENDOK runs through NotifyCommand.
    BOOL SelectItem(int index, BOOL notify = TRUE);
    // The first item of exactly that text (case-sensitive).
    BOOL SelectItemByText(LPCWSTR text, BOOL notify = TRUE);
    // Selects the item of that text, or shows the text as typed (with
    // notify, CBN_EDITCHANGE runs through NotifyCommand).
    void SetText(LPCWSTR text, BOOL notify = TRUE);
    // No item selected and an empty box; the items stay.
    void ClearSelection();
    // index -1: the current selection. Null for none.
    LPCWSTR GetItemText(int index = -1) const;
    // index -1: the current selection. 0 for none.
    DWORD_PTR GetItemData(int index = -1) const;
    int GetCurSel() const { return m_iSelIndex; }
    LPCWSTR GetText() const { return m_strEdit; }
    int GetWidth() const { return m_iWidth; }
    DWORD GetComboStyle() const { return m_dwStyle; }
    CComboBox* GetComboBox() const { return m_pWndCombo.get(); }
    CZYSPComboEdit* GetEditCtrl() const { return m_pWndEdit.get(); }
    const CRect& GetComboRect() const { return m_rectCombo; }
    const CRect& GetDropButtonRect() const { return m_rectButton; }
    BOOL IsHot() const { return m_bIsHotEdit; }
    void SetHot(BOOL hot);
    void SetDropDownHeight(int height) { m_nDropDownHeight = height; }
    BOOL IsEditableCombo() const { return (m_dwStyle & 0x3) == CBS_DROPDOWN; }
    BOOL IsOwnerDrawnCombo() const { return (m_dwStyle & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0; }

    // ---- By command: the first combo button of the command on any toolbar ----
    // With focusedOnly, the first whose HasFocus is TRUE. Null for none.
    static CZYSPToolbarComboBoxButton* FindByCommand(UINT id, BOOL focusedOnly = FALSE);
    // -1 when no button has the command.
    static int GetCurSelByCommand(UINT id);
    // -1 when no button has the command.
    static DWORD_PTR GetItemDataByCommand(UINT id, int index = -1);
    static BOOL SetTextByCommand(UINT id, LPCWSTR text, BOOL notify = TRUE);
    static BOOL GetTextByCommand(UINT id, CString& text);

protected:
    void DestroyWindows();
    // The combo's bar lies horizontally: the box is shown.
    BOOL OnHorizontalBar() const;
    // Moves the windows over the button and recomputes the box rectangles.
    void AdjustRect();
    void SetLists(const CStringList& texts, const CList<DWORD_PTR, DWORD_PTR>& values);
    // Shows text in the edit window without counting it as typed.
    void SetEditWindowText(LPCWSTR text);
    // The item texts and values again from the window's items.
    void ReadItemsFromWindow();
    // The window's items from the stored texts and values.
    void FillWindowFromItems();
    // The box is drawn disabled (customise mode: not editable; else the bit).
    BOOL IsDrawnDisabled() const;
    void InvalidateCombo(BOOL updateNow) const;
    // Every other combo button of this command on any toolbar.
    template <class Action>
    void ForEachTwin(Action action);

    DWORD m_dwStyle = kBaseComboStyle | CBS_DROPDOWNLIST | CBS_NOINTEGRALHEIGHT;
    std::unique_ptr<CComboBox> m_pWndCombo;
    std::unique_ptr<CZYSPComboEdit> m_pWndEdit;   // only for an editable combo
    CStringList m_lstItems;
    CList<DWORD_PTR, DWORD_PTR> m_lstItemData;   // one per text
    int m_iWidth = kDefaultWidth;
    int m_iSelIndex = -1;
    BOOL m_bHorizontalLayout = TRUE;      // the last layout was horizontal
    CString m_strEdit;                    // the text in the box
    CRect m_rectCombo;                    // the combo window in the bar's client area
    CRect m_rectButton;                   // the drop-down arrow
    int m_nDropDownHeight = 150;
    int m_nCreationHeight = 22;           // not stored
    BOOL m_bIsHotEdit = FALSE;

    friend class CZYSPComboEdit;
};

// The edit window of an editable combo button: hot while focused or under
// the mouse, its changes and keys go through the button.
class CZYSPComboEdit : public CZYSPBarEdit {
    DECLARE_DYNAMIC(CZYSPComboEdit)
public:
    explicit CZYSPComboEdit(CZYSPToolbarComboBoxButton& combo) : m_combo(combo) {}

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void SetButtonHot(BOOL hot) override;
    afx_msg void OnSetFocus(CWnd* oldWnd);
    afx_msg void OnKillFocus(CWnd* newWnd);
    afx_msg void OnChange();
    DECLARE_MESSAGE_MAP()

private:
    // The key was consumed.
    BOOL HandleKey(UINT key);

    CZYSPToolbarComboBoxButton& m_combo;   // not owned
    BOOL m_bSettingText = FALSE;           // the button sets the text: not typed

    friend class CZYSPToolbarComboBoxButton;
};
