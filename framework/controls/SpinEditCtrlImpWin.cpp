/*
 * Builds a spin edit from a container window, an edit field and an up-down control, and makes the
 * three act as one control. SetOwner has to come first, since it makes the container object that
 * Create and CreateChildren both need. Create makes a new container window and then its children;
 * over a placeholder, SetOwner subclasses the existing window and CreateChildren is called
 * separately. User input travels from the children to the container, which hands it to the owner,
 * while calls from the program go to whichever child they concern.
 */
#include "framework/controls/SpinEditCtrlImpWin.h"

#include "framework/controls/WindowBinding.h"

#include <commctrl.h>

#include <new>

// ---- Container ----

BOOL CVDBaseWnd::PreTranslateMessage(MSG* pMsg)
{
    // Keys for the field pass here too: the container is its parent.
    if (pMsg->message == WM_KEYDOWN && m_owner && m_owner->OnEditKeyDown((UINT)pMsg->wParam))
        return TRUE;
    // The dialog gave the container the focus; the field is where typing goes.
    if (pMsg->message == WM_KEYUP && pMsg->wParam == VK_TAB && pMsg->hwnd == m_hWnd && m_hEdit) {
        ::SetFocus(m_hEdit);
        // TRUE marks the message as handled, so the key release is not dispatched to the container
        // as well.
        return TRUE;
    }
    return CWnd::PreTranslateMessage(pMsg);
}

BOOL CVDBaseWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Loss of focus is the moment the typed text counts as entered; the field's other
    // notifications take the base class's way.
    if (HIWORD(wParam) == EN_KILLFOCUS) {
        if (m_owner)
            m_owner->OnEditChanged();
        return TRUE;
    }
    return CWnd::OnCommand(wParam, lParam);
}

BOOL CVDBaseWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (m_owner && header && header->code == UDN_DELTAPOS) {
        // The field's text first, so that the step starts from what was typed.
        auto* upDown = reinterpret_cast<NMUPDOWN*>(lParam);
        m_owner->OnEditChanged();
        // iPos is the position before the step and iDelta the proposed change, so the owner works
        // out the new value itself.
        m_owner->OnSpinDelta(upDown->iPos, upDown->iDelta);
    }
    return CWnd::OnNotify(wParam, lParam, pResult);
}

// ---- Spin edit ----

CQVSpinEditCtrlImpWin::~CQVSpinEditCtrlImpWin()
{
    // The children go while their parent window still exists, whichever way the container is then
    // released.
    DestroyChildren();
    if (!m_container)
        return;
    if (m_madeContainer && m_container->m_hWnd)
        m_container->DestroyWindow();
    else
        GiveBack(*m_container);
}

void CQVSpinEditCtrlImpWin::DestroyChildren()
{
    // Made here, so they go here, even inside a placeholder that stays.
    CQVCtrlImpWin* children[] = {m_edit.get(), m_spin.get()};
    for (CQVCtrlImpWin* child : children) {
        // The IsWindow test covers children that Windows has already destroyed along with their
        // parent.
        if (child && child->GetHwnd() && ::IsWindow(child->GetHwnd()))
            ::DestroyWindow(child->GetHwnd());
    }
    m_edit.reset();
    m_spin.reset();
    // Otherwise a Tab released on a remaining container would send the focus to a destroyed
    // window.
    if (m_container)
        m_container->m_hEdit = nullptr;
}

void CQVSpinEditCtrlImpWin::SetOwner(CQVSpinEditOwner* owner)
{
    // A later call only swaps the owner, so the placeholder is subclassed just once.
    if (m_container) {
        m_container->m_owner = owner;
        return;
    }
    m_container.reset(new (std::nothrow) CVDBaseWnd(owner));
    if (m_container && m_hWnd)
        SubclassUnbound(*m_container, m_hWnd);
}

bool CQVSpinEditCtrlImpWin::Create(DWORD, DWORD style, const RECT& rect, CWnd* parent, UINT)
{
    // Refused before SetOwner, over a placeholder, and when a container window exists already.
    if (!m_container || m_hWnd || m_container->m_hWnd)
        return false;
    if (!m_container->CreateEx(0, L"STATIC", L"", style, rect, parent, 0))
        return false;
    // Set before the children are made, so that if they fail the destructor still destroys the
    // container window.
    m_madeContainer = true;
    m_hWnd = m_container->m_hWnd;
    return CreateChildren();
}

bool CQVSpinEditCtrlImpWin::CreateChildren()
{
    if (!m_container || !m_container->m_hWnd || m_edit || m_spin)
        return false;
    RECT client{};
    ::GetClientRect(m_container->m_hWnd, &client);
    // The field takes the container's own id and the up-down control the next one: a placeholder
    // with id 1005 gives 1005 and 1006, a container made by Create gives 0 and 1.
    UINT id = (UINT)::GetDlgCtrlID(m_container->m_hWnd);
    m_edit.reset(new (std::nothrow) CQVEditCtrlImpWin(nullptr));
    m_spin.reset(new (std::nothrow) CQVSpinButtonCtrlImpWin(nullptr));
    const DWORD style = WS_CHILD | WS_VISIBLE;
    // The 1 by 1 rectangles are only a start; PlaceChildren sets the real ones once both windows
    // exist.
    if (!m_edit || !m_spin || !m_edit->Create(0, style, RECT{0, 0, 1, 1}, m_container.get(), id) ||
        !m_spin->Create(0, style, RECT{0, 0, 1, 1}, m_container.get(), id + 1)) {
        // Both are dropped when either fails, which also lets CreateChildren be tried again, as it
        // refuses while one of them is set.
        DestroyChildren();
        return false;
    }
    m_container->m_hEdit = m_edit->GetHwnd();
    PlaceChildren();
    // A new edit window does not inherit its parent's font, so it is given the container's.
    HFONT hFont = (HFONT)::SendMessageW(m_container->m_hWnd, WM_GETFONT, 0, 0);
    ::SendMessageW(m_edit->GetHwnd(), WM_SETFONT, (WPARAM)hFont, TRUE);
    return true;
}

void CQVSpinEditCtrlImpWin::PlaceChildren()
{
    if (!m_edit || !m_spin || !m_container || !m_container->m_hWnd)
        return;
    RECT client{};
    ::GetClientRect(m_container->m_hWnd, &client);
    int w = m_spinWidth;
    // In a client of 100 by 20 with a width of 16, the field spans 0 to 82 and the up-down control
    // 84 to 99, leaving a gap of 2 between them.
    m_edit->SetWindowRect(RECT{client.left, client.top, client.right - w - 2, client.bottom});
    m_spin->SetWindowRect(RECT{client.right - w, client.top, client.right - 1, client.bottom - 1});
}

void CQVSpinEditCtrlImpWin::SetWindowRect(const RECT& rect)
{
    if (!m_container || !m_container->m_hWnd) {
        CQVCtrlImpWin::SetWindowRect(rect);
        return;
    }
    m_container->MoveWindow(&rect, TRUE);
    // Child windows keep their size when the parent is resized, so they are laid out again.
    PlaceChildren();
}

// ---- The field's and the up-down control's operations ----

bool CQVSpinEditCtrlImpWin::SetReadOnly(bool readOnly)
{
    return m_edit && m_edit->SetReadOnly(readOnly);
}

void CQVSpinEditCtrlImpWin::SetModify(bool modified)
{
    if (m_edit)
        m_edit->SetModify(modified);
}

bool CQVSpinEditCtrlImpWin::GetModify() const
{
    return m_edit && m_edit->GetModify();
}

void CQVSpinEditCtrlImpWin::SetSel(int start, int end)
{
    if (m_edit)
        m_edit->SetSel(start, end);
}

void CQVSpinEditCtrlImpWin::GetSel(int& start, int& end) const
{
    // Without a field, start and end keep the caller's values, so they should be initialised
    // beforehand; GetRange and GetText behave alike.
    if (m_edit)
        m_edit->GetSel(start, end);
}

void CQVSpinEditCtrlImpWin::LimitText(int count)
{
    if (m_edit)
        m_edit->LimitText(count);
}

int CQVSpinEditCtrlImpWin::GetLimitText() const
{
    return m_edit ? m_edit->GetLimitText() : 0;
}

int CQVSpinEditCtrlImpWin::GetPos() const
{
    return m_spin ? m_spin->GetPos() : -1;
}

void CQVSpinEditCtrlImpWin::GetRange(int& low, int& high) const
{
    if (m_spin)
        m_spin->GetRange(low, high);
}

int CQVSpinEditCtrlImpWin::SetPos(int position)
{
    return m_spin ? m_spin->SetPos(position) : -1;
}

void CQVSpinEditCtrlImpWin::SetRange(int low, int high)
{
    if (m_spin)
        m_spin->SetRange(low, high);
}

// ---- Common operations: the container and its children together ----

void CQVSpinEditCtrlImpWin::Enable(bool enable)
{
    CQVCtrlImpWin::Enable(enable);
    if (m_edit)
        m_edit->Enable(enable);
    if (m_spin)
        m_spin->Enable(enable);
}

bool CQVSpinEditCtrlImpWin::IsEnabled() const
{
    // All three windows must agree, so the answer is false until the children are made; IsVisible
    // follows the same rule.
    return CQVCtrlImpWin::IsEnabled() && m_edit && m_edit->IsEnabled() && m_spin && m_spin->IsEnabled();
}

void CQVSpinEditCtrlImpWin::Show(bool show)
{
    CQVCtrlImpWin::Show(show);
    if (m_edit)
        m_edit->Show(show);
    if (m_spin)
        m_spin->Show(show);
}

bool CQVSpinEditCtrlImpWin::IsVisible() const
{
    return CQVCtrlImpWin::IsVisible() && m_edit && m_edit->IsVisible() && m_spin && m_spin->IsVisible();
}

void CQVSpinEditCtrlImpWin::Redraw(bool updateNow)
{
    // Just the children are repainted; the container itself is not asked to.
    if (m_edit)
        m_edit->Redraw(updateNow);
    if (m_spin)
        m_spin->Redraw(updateNow);
}

void CQVSpinEditCtrlImpWin::Invalidate()
{
    if (m_edit)
        m_edit->Invalidate();
    if (m_spin)
        m_spin->Invalidate();
}

HWND CQVSpinEditCtrlImpWin::SetFocus()
{
    return m_edit ? m_edit->SetFocus() : nullptr;
}

void CQVSpinEditCtrlImpWin::SetText(const wchar_t* text)
{
    if (m_edit)
        m_edit->SetText(text);
}

void CQVSpinEditCtrlImpWin::GetText(CString& text) const
{
    if (m_edit)
        m_edit->GetText(text);
}

bool CQVSpinEditCtrlImpWin::HasFocus() const
{
    return m_edit && m_edit->HasFocus();
}

void CQVSpinEditCtrlImpWin::SetFont(const CQVFontData& font)
{
    // The font concerns the field alone, the up-down control having no text.
    if (m_edit)
        m_edit->SetFont(font);
}
