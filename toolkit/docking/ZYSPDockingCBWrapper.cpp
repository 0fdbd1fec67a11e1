/*
 * Hosts a foreign window inside a docking pane. SetWrappedWnd adopts the window and takes over its
 * bar settings, and OnSize then stretches it over the client area. SaveState and LoadState meet at
 * one registry key built by KeyFor, so a title comes back only when both get the same profile
 * name, id and index.
 */
#include "ZYSPDockingCBWrapper.h"

#include "ZYSPNames.h"
#include "ZYSPRegistry.h"

IMPLEMENT_SERIAL(CZYSPDockingCBWrapper, CZYSPDockingControlBar, VERSIONABLE_SCHEMA | 2)

BEGIN_MESSAGE_MAP(CZYSPDockingCBWrapper, CZYSPDockingControlBar)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CZYSPDockingCBWrapper::CZYSPDockingCBWrapper() = default;

BOOL CZYSPDockingCBWrapper::SetWrappedWnd(CWnd* window)
{
    if (!window)
        return FALSE;
    // The wrapper needs its own window by now, because it becomes the new parent. The adopted
    // window is not sized here; that waits for the next WM_SIZE.
    window->SetParent(this);
    m_pWnd = window;
    auto* bar = DYNAMIC_DOWNCAST(CZYSPBaseControlBar, window);
    if (!bar) {
        EnableDocking(m_dwWrapperAlignment);
        return TRUE;
    }
    EnableDocking(bar->GetEnabledAlignment());
    m_bRecentVisibleState = bar->GetRecentVisibleState();
    SetRestoredFromRegistry(bar->IsRestoredFromRegistry());
    if (auto* controlBar = DYNAMIC_DOWNCAST(CZYSPControlBar, bar))
        m_rectRestoredDockedRect = controlBar->GetRestoredDockedRect();
    return TRUE;
}

CString CZYSPDockingCBWrapper::KeyFor(LPCTSTR profileName, int id, int index) const
{
    if (id == -1)
        id = GetDlgCtrlID();
    return ZYSPFormatBarKey(BuildRegistryPath(zyspDockingWrappersSection, profileName), L"ZYSPDockingCBWrapper", id,
                            index);
}

BOOL CZYSPDockingCBWrapper::SaveState(LPCTSTR profileName, int id, int index)
{
    CZYSPRegistry registry(FALSE, FALSE);
    if (registry.CreateKey(KeyFor(profileName, id, index))) {
        CString title;
        GetWindowText(title);
        registry.Write(L"BarName", static_cast<LPCTSTR>(title));
    }
    // The pane's values are saved even when the title's key could not be created.
    return CZYSPDockingControlBar::SaveState(profileName, id, index);
}

BOOL CZYSPDockingCBWrapper::LoadState(LPCTSTR profileName, int id, int index)
{
    CZYSPRegistry registry(FALSE, TRUE);
    if (!registry.Open(KeyFor(profileName, id, index)))
        return FALSE;
    CString title;
    // A missing or empty stored title leaves the present one in place.
    if (registry.Read(L"BarName", title) && !title.IsEmpty())
        SetWindowText(title);
    return CZYSPDockingControlBar::LoadState(profileName, id, index);
}

void CZYSPDockingCBWrapper::OnSize(UINT type, int cx, int cy)
{
    CZYSPDockingControlBar::OnSize(type, cx, cy);
    if (m_pWnd && m_pWnd->GetSafeHwnd()) {
        CRect client;
        GetClientRect(&client);
        m_pWnd->SetWindowPos(nullptr, client.left, client.top, client.Width(), client.Height(),
                             SWP_NOACTIVATE | SWP_NOZORDER);
    }
}

void CZYSPDockingCBWrapper::PostNcDestroy()
{
    // Deletion comes last, since no member may be touched afterwards; the flag therefore suits
    // only objects made with new.
    CZYSPDockingControlBar::PostNcDestroy();
    if (m_bAutoDelete)
        delete this;
}
