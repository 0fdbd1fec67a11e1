/*
 * Lays out and paints the frame of a toolbar window. The insets applied in CalcNonClientSize
 * decide where the client area lies, and the gripper rectangle is then worked out from the live
 * window and client rectangles, so no geometry is stored here. Painting runs in window coordinates
 * and leaves border, background and gripper, in that order, to the visual manager.
 */
#include "ZYSPControlBarImpl.h"

#include "toolkit/commandbars/ZYSPControlBar.h"
#include "toolkit/commandbars/ZYSPVisualManager.h"
#include "toolkit/docking/ZYSPGlobalData.h"

#include "classlib/DC.h"
#include "classlib/GdiObject.h"

#include <algorithm>

void CZYSPControlBarImpl::CalcNonClientSize(NCCALCSIZE_PARAMS& params) const
{
    CRect insets(0, 0, 0, 0);
    // All four results are added below, so right and bottom must come back negative to shrink the
    // window: a right inset of -2 moves an edge at 300 to 298.
    m_pBar->CalcInsideRect(insets, m_pBar->IsHorizontal());
    RECT& first = params.rgrc[0];
    first.left += insets.left;
    first.top += insets.top;
    first.right += insets.right;
    first.bottom += insets.bottom;
}

void CZYSPControlBarImpl::GetGripperRect(CRect& rect, BOOL inClient) const
{
    CRect window;
    m_pBar->GetWindowRect(&window);
    CRect client;
    m_pBar->GetClientRect(&client);
    m_pBar->ClientToScreen(&client);
    rect = window;
    // Still in screen coordinates here: with the window's left at 100 and the client's at 110, a
    // horizontal bar's gripper ends at 109. The minimum keeps it from passing the window's own
    // edge.
    if (m_pBar->GetBarStyle() & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM))
        rect.right = std::min<LONG>(rect.right, client.left - 1);
    else
        rect.bottom = std::min<LONG>(rect.bottom, client.top - 1);
    if (inClient)
        m_pBar->ScreenToClient(&rect);
    else
        rect.OffsetRect(-window.left, -window.top);
}

void CZYSPControlBarImpl::DrawNonClient()
{
    CWindowDC dc(m_pBar);
    CRect window;
    m_pBar->GetWindowRect(&window);
    CRect client;
    m_pBar->GetClientRect(&client);
    m_pBar->ClientToScreen(&client);
    client.OffsetRect(-window.left, -window.top);
    // Keeps the background fill below from painting over the buttons.
    dc.ExcludeClipRect(&client);

    const MSG* message = CWnd::GetCurrentMessage();
    // A wParam of 1 stands for the whole frame and is no region handle, so only larger values are
    // used as one.
    if (message && message->message == WM_NCPAINT && message->wParam > 1) {
        // The region is in screen coordinates; a copy is moved so the
        // system's own region stays untouched.
        CRgn update;
        // CombineRgn needs a destination region that already exists, even an empty one.
        update.CreateRectRgn(0, 0, 0, 0);
        if (::CombineRgn(static_cast<HRGN>(update.GetSafeHandle()), reinterpret_cast<HRGN>(message->wParam), nullptr,
                         RGN_COPY) != ERROR) {
            update.OffsetRgn(-window.left, -window.top);
            // RGN_AND narrows the present clip, so the client area stays excluded.
            dc.SelectClipRgn(&update, RGN_AND);
        }
    }

    CRect rect(0, 0, window.Width(), window.Height());
    CZYSPVisualManager* look = CZYSPVisualManager::GetInstance();
    look->OnDrawBarBorder(&dc, m_pBar, rect);
    dc.IntersectClipRect(&rect);
    look->OnFillBarBackground(&dc, m_pBar, rect, CRect(0, 0, 0, 0), TRUE);

    const DWORD style = m_pBar->GetBarStyle();
    if ((style & CBRS_GRIPPER) && !(style & CBRS_FLOATING)) {
        CRect gripper;
        GetGripperRect(gripper, FALSE);
        look->OnDrawBarGripper(&dc, gripper, (style & CBRS_ORIENT_HORZ) != 0, m_pBar);
    }
    ::SelectClipRgn(dc.GetSafeHdc(), nullptr);
}

void CZYSPControlBarImpl::DrawParentBackground(CDC* dc)
{
    zyspGlobalData.DrawParentBackground(m_pBar, dc);
}
