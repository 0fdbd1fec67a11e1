/*
 * Holds at most one implementation and guards each forwarded call against its absence. Attach and
 * SetImp fill the slot after Detach has emptied it, and Detach is the one place that hands an
 * implementation back to the factory. The factory may answer null, which leaves the wrapper in the
 * same state as after Detach.
 */
#include "framework/controls/Control.h"

#include "framework/controls/ControlsFactory.h"

CQVControl::~CQVControl()
{
    // In a destructor this runs the base version of Detach, not an override in a derived wrapper.
    Detach();
}

void CQVControl::SetImp(CQVCtrlImp* imp)
{
    // Because the old implementation is released first, imp must not be the one already held.
    Detach();
    m_imp = imp;
}

void CQVControl::Attach(HWND hWnd)
{
    Detach();
    m_imp = GetControlsFactory()->CreateGenericImp(hWnd);
}

void CQVControl::Detach()
{
    if (!m_imp)
        return;
    GetControlsFactory()->Release(m_imp);
    // Cleared so that a second Detach, such as the destructor's, does not release it twice.
    m_imp = nullptr;
}

bool CQVControl::Create(DWORD, DWORD, const RECT&, CWnd*, UINT)
{
    return false;
}

void CQVControl::SetDropHandler(CQVDragDropPane* handler)
{
    if (m_imp)
        m_imp->SetDropHandler(handler);
}

void CQVControl::GetClientRect(RECT* rect) const
{
    // Without an implementation the rectangle is not written, so the caller's values remain;
    // GetText treats its string the same way.
    if (m_imp)
        m_imp->GetClientRect(rect);
}

int CQVControl::GetScrollPos(bool vertical) const
{
    return m_imp ? m_imp->GetScrollPos(vertical) : 0;
}

void CQVControl::SetScrollPos(bool vertical, int position)
{
    if (m_imp)
        m_imp->SetScrollPos(vertical, position);
}

int CQVControl::GetScrollRange(bool vertical, int& minimum, int& maximum, int& extra) const
{
    // Set first, so that both are defined even without an implementation; extra is not set here.
    minimum = 0;
    maximum = 0;
    return m_imp ? m_imp->GetScrollRange(vertical, minimum, maximum, extra) : 0;
}

void CQVControl::Enable(bool enable)
{
    if (m_imp)
        m_imp->Enable(enable);
}

bool CQVControl::IsEnabled() const
{
    // False can also mean that nothing is attached; IsVisible and HasFocus answer likewise.
    return m_imp && m_imp->IsEnabled();
}

void CQVControl::Show(bool show)
{
    if (m_imp)
        m_imp->Show(show);
}

bool CQVControl::IsVisible() const
{
    return m_imp && m_imp->IsVisible();
}

void CQVControl::Redraw(bool updateNow)
{
    if (m_imp)
        m_imp->Redraw(updateNow);
}

void CQVControl::Invalidate()
{
    if (m_imp)
        m_imp->Invalidate();
}

void CQVControl::InvalidateRect(const RECT& rect)
{
    if (m_imp)
        m_imp->InvalidateRect(rect);
}

void CQVControl::Update()
{
    if (m_imp)
        m_imp->Update();
}

HWND CQVControl::SetFocus()
{
    return m_imp ? m_imp->SetFocus() : nullptr;
}

void CQVControl::SetText(const wchar_t* text)
{
    if (m_imp)
        m_imp->SetText(text);
}

void CQVControl::GetText(CString& text) const
{
    if (m_imp)
        m_imp->GetText(text);
}

bool CQVControl::HasFocus() const
{
    return m_imp && m_imp->HasFocus();
}

void CQVControl::SetFont(const CQVFontData& font)
{
    if (m_imp)
        m_imp->SetFont(font);
}

void CQVControl::SetWindowRect(const RECT& rect)
{
    if (m_imp)
        m_imp->SetWindowRect(rect);
}

void CQVControl::SetContextMenu(UINT menuId)
{
    if (m_imp)
        m_imp->SetContextMenu(menuId);
}

void CQVControl::SetFocusManager(CQVFocusManager* manager, int focusIndex)
{
    if (m_imp)
        m_imp->SetFocusManager(manager, focusIndex);
}

void CQVControl::EnableDropTarget(bool enable)
{
    if (m_imp)
        m_imp->EnableDropTarget(enable);
}
