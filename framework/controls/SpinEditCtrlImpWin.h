#pragma once
// The spin edit: an edit field and an up-down control side by side inside a
// container window. The up-down control is not the field's buddy: its moves
// reach the owner only through the container, which also passes the owner
// every key press and the field's loss of focus.

#include "framework/controls/ButtonCtrlImpWin.h"
#include "framework/controls/EditCtrlImpWin.h"

#include <memory>

// The container of a spin edit.
class CVDBaseWnd : public CWnd {
public:
    explicit CVDBaseWnd(CQVSpinEditOwner* owner) : m_owner(owner) {}

    // Key presses go to the owner first; Tab released on the container moves
    // the focus on into the field.
    BOOL PreTranslateMessage(MSG* pMsg) override;

    CQVSpinEditOwner* m_owner;  // not owned
    HWND m_hEdit = nullptr;     // the field, once made

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

class CQVSpinEditCtrlImpWin : public CQVCtrlImpWin, public virtual CQVSpinEditCtrlImp {
public:
    // hWnd: a placeholder control that becomes the container, or null.
    explicit CQVSpinEditCtrlImpWin(HWND hWnd) : CQVCtrlImpWin(hWnd) {}
    // The children go; a container made by Create goes with them, a
    // placeholder is given back to its dialog.
    ~CQVSpinEditCtrlImpWin() override;

    bool SetReadOnly(bool readOnly) override;
    void SetModify(bool modified) override;
    bool GetModify() const override;
    void SetSel(int start, int end) override;
    void GetSel(int& start, int& end) const override;
    void LimitText(int count) override;
    int GetLimitText() const override;
    int GetPos() const override;
    void GetRange(int& low, int& high) const override;
    int SetPos(int position) override;
    void SetRange(int low, int high) override;
    void SetOwner(CQVSpinEditOwner* owner) override;
    bool CreateChildren() override;

    void Enable(bool enable) override;
    bool IsEnabled() const override;
    void Show(bool show) override;
    bool IsVisible() const override;
    void Redraw(bool updateNow) override;
    void Invalidate() override;
    HWND SetFocus() override;
    void SetText(const wchar_t* text) override;
    void GetText(CString& text) const override;
    bool HasFocus() const override;
    void SetFont(const CQVFontData& font) override;
    void SetWindowRect(const RECT& rect) override;
    // The container ("STATIC", id 0) of the rectangle, then its children.
    bool Create(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent, UINT id) override;
    HWND GetHwnd() const override { return m_container && m_container->m_hWnd ? m_container->m_hWnd : m_hWnd; }

    // The implementations of the children, null before CreateChildren.
    CQVEditCtrlImpWin* GetEdit() const { return m_edit.get(); }
    CQVSpinButtonCtrlImpWin* GetSpin() const { return m_spin.get(); }

    static const int kSpinWidth = 16;

private:
    // The field left of the up-down control, both filling the container's height.
    void PlaceChildren();
    void DestroyChildren();

    std::unique_ptr<CQVEditCtrlImpWin> m_edit;        // owned; made by CreateChildren
    std::unique_ptr<CQVSpinButtonCtrlImpWin> m_spin;  // owned; made by CreateChildren
    std::unique_ptr<CVDBaseWnd> m_container;          // owned; made by SetOwner
    bool m_madeContainer = false;                     // by Create, rather than over a placeholder
    int m_spinWidth = kSpinWidth;
};
