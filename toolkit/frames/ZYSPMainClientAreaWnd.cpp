#include "ZYSPMainClientAreaWnd.h"

#include "toolkit/frames/ZYSPMDIFrameWnd.h"

#include "classlib/DC.h"

#include <vector>

IMPLEMENT_DYNAMIC(CZYSPMainClientAreaWnd, CWnd)

BEGIN_MESSAGE_MAP(CZYSPMainClientAreaWnd, CWnd)
    ON_WM_ERASEBKGND()
    ON_MESSAGE(WM_MDISETMENU, OnMDISetMenu)
    ON_MESSAGE(WM_MDIREFRESHMENU, OnMDIRefreshMenu)
END_MESSAGE_MAP()

CZYSPMDIFrameWnd* CZYSPMainClientAreaWnd::GetToolkitFrame() const
{
    return DYNAMIC_DOWNCAST(CZYSPMDIFrameWnd, CWnd::FromHandlePermanent(::GetParent(m_hWnd)));
}

void CZYSPMainClientAreaWnd::CalcWindowRect(LPRECT rect, UINT adjustType)
{
    CRect old;
    GetWindowRect(&old);
    SetWindowPos(nullptr, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    CRect now;
    GetWindowRect(&now);
    const int heightChange = now.Height() - old.Height();

    // Minimized document windows follow the bottom edge, up to the first
    // maximized one.
    if (heightChange != 0) {
        std::vector<HWND> children;
        for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
            children.push_back(child);
        for (HWND child : children) {
            if (::IsZoomed(child))
                break;
            if (!::IsIconic(child))
                continue;
            CRect icon;
            ::GetWindowRect(child, &icon);
            ScreenToClient(&icon);
            const int top = std::max(0L, icon.top + heightChange);
            ::SetWindowPos(child, nullptr, icon.left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    CWnd::CalcWindowRect(rect, adjustType);
}

BOOL CZYSPMainClientAreaWnd::OnEraseBkgnd(CDC* dc)
{
    CZYSPMDIFrameWnd* frame = GetToolkitFrame();
    if (frame && frame->OnEraseMDIClientBackground(dc))
        return TRUE;
    return static_cast<BOOL>(Default());
}

LRESULT CZYSPMainClientAreaWnd::OnMDISetMenu(WPARAM wParam, LPARAM lParam)
{
    CZYSPMDIFrameWnd* frame = GetToolkitFrame();
    // A menu the menu bar takes is not set on the window.
    if (frame && ::IsWindow(frame->GetSafeHwnd()) && frame->OnSetMenu(reinterpret_cast<HMENU>(wParam)))
        wParam = 0;
    return DefWindowProc(WM_MDISETMENU, wParam, lParam);
}

LRESULT CZYSPMainClientAreaWnd::OnMDIRefreshMenu(WPARAM, LPARAM)
{
    const LRESULT result = Default();
    // The window menu is found again in the menu the frame now shows.
    if (CZYSPMDIFrameWnd* frame = GetToolkitFrame())
        frame->GetWindowMenuPopup(frame->GetShownMenu());
    return result;
}
