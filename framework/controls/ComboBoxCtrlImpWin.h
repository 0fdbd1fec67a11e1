#pragma once
// Windows implementations of the combo box kinds. Over a dialog's combo box
// they work on that window and leave it alone when they go; a combo box made
// by Create lives in a container window that passes its key presses to the
// wrapper first, and both windows go with the implementation.

#include "framework/controls/ComboBoxControl.h"
#include "framework/controls/CtrlImpWin.h"

#include "classlib/Controls.h"

#include <memory>

// The container of a combo box made by Create.
class CComboBaseWnd : public CWnd {
public:
    explicit CComboBaseWnd(CQVComboBoxControl* owner) : m_owner(owner) {}
    // Key presses in the container or its combo box go to the owner's
    // OnKeyDown first; true there consumes them.
    BOOL PreTranslateMessage(MSG* pMsg) override;

    CQVComboBoxControl* m_owner;  // not owned
};

class CQVComboBoxCtrlImpWin : public CQVCtrlImpWin, public virtual CQVComboBoxCtrlImp {
public:
    explicit CQVComboBoxCtrlImpWin(HWND hWnd) : CQVCtrlImpWin(hWnd) {}
    // Destroys the windows it made, not an attached one.
    ~CQVComboBoxCtrlImpWin() override;

    // Needs SetOwner first: the container, then the combo box inside it.
    bool Create(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent, UINT id) override;
    void Show(bool show) override;
    void SetWindowRect(const RECT& rect) override;
    HWND GetHwnd() const override { return m_combo ? m_combo->m_hWnd : m_hWnd; }

    void ResetContent() override;
    int GetCount() const override;
    int SetCurSel(int index) override;
    int GetCurSel() const override;
    int AddString(const wchar_t* text) override;
    int DeleteString(int index) override;
    int InsertString(int index, const wchar_t* text) override;
    int FindStringExact(int startAfter, const wchar_t* text) const override;
    int FindStringExactCase(int start, const wchar_t* text) const override;
    int SetItemData(int index, int value) override;
    int GetItemData(int index) const override;
    int GetLBText(int index, CString& text) const override;
    void ShowDropDown(bool show) override;
    void SetOwner(CQVComboBoxControl* owner) override;

    // Room below a made combo box for its drop-down list.
    static const int kDropDownHeight = 100;
    static const int kDroppedWidth = 100;

protected:
    // The message's result, or -1 without a window.
    int Send(UINT message, WPARAM wParam, LPARAM lParam) const;

private:
    std::unique_ptr<CComboBaseWnd> m_container;  // owned; made by SetOwner
    std::unique_ptr<CComboBox> m_combo;          // owned; made by Create, child of the container
};

// Works only on a dialog's combo box with an edit field.
class CQVEditComboBoxCtrlImpWin : public CQVComboBoxCtrlImpWin, public virtual CQVEditComboBoxCtrlImp {
public:
    explicit CQVEditComboBoxCtrlImpWin(HWND hWnd) : CQVComboBoxCtrlImpWin(hWnd) {}
    bool Create(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent, UINT id) override;
    void SetOwner(CQVComboBoxControl*) override {}
    int SetEditSel(int start, int end) override;
    void SelectAllText() override;
    int GetEditSel(int& start, int& end) const override;
};
