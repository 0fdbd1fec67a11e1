/*
 * Supplies the view interface's defaults that need more than an empty body: counting wheel
 * notches, reading modifier keys, and building content bounds and scrolling from operations that
 * derived views override. Printing is passed to the document and scroll bars to the page frame,
 * with null when there is none.
 */
#include "framework/AbstractView.h"

#include "framework/Document.h"
#include "framework/WinBasePageFrame.h"
#include "framework/WinSrvrItem.h"

#include <windows.h>

int CQVWheelNotches::Add(int delta)
{
    if ((delta > 0 && m_rest < 0) || (delta < 0 && m_rest > 0))
        m_rest = 0;
    // With WHEEL_DELTA at 120, two deltas of 80 give 0 and then 1 notch with 40 left; a following
    // -30 drops the 40 and leaves -30.
    m_rest += delta;
    const int notches = m_rest / WHEEL_DELTA;   // truncates towards 0 either way
    m_rest -= notches * WHEEL_DELTA;
    return notches;
}

CQVPrintIFace* CQVAbstractView::GetPrintIFace()
{
    CQVDocument* pDoc = GetQVDocument();
    return pDoc ? pDoc->GetPrintIFace() : nullptr;
}

UINT CQVAbstractView::GetModifierFlags()
{
    UINT flags = 0;
    if (::GetKeyState(VK_SHIFT) < 0)
        flags |= m_bLeftShift ? kModifierLeftShift : kModifierOtherShift;
    if (::GetKeyState(VK_CONTROL) < 0)
        flags |= kModifierCtrl;
    if (::GetKeyState(VK_MENU) < 0)
        flags |= kModifierAlt;
    // The flag serves one call: if Shift is still held at the next, it is reported as
    // kModifierOtherShift unless the flag was set again.
    m_bLeftShift = false;
    return flags;
}

void CQVAbstractView::GetContentRect(CRect& rect)
{
    CSize size;
    GetContentSize(size);
    const CPoint origin = GetOrigin();
    rect.SetRect(origin.x, origin.y, origin.x + size.cx, origin.y + size.cy);
}

void CQVAbstractView::ResetScrolling()
{
    InitScrollBars();
    UpdateScrollBars();
}

bool CQVAbstractView::ScrollBy(int dx, int dy)
{
    // Both axes are scrolled before the results are combined; calling them inside the || would
    // skip the vertical move whenever the horizontal one succeeded.
    const bool movedX = ScrollX(dx);
    const bool movedY = ScrollY(dy);
    return movedX || movedY;
}

CScrollBar* CQVAbstractView::GetVScrollBar()
{
    return m_pPageFrame ? m_pPageFrame->GetVertScrollBar() : nullptr;
}

CScrollBar* CQVAbstractView::GetHScrollBar()
{
    return m_pPageFrame ? m_pPageFrame->GetHorzScrollBar() : nullptr;
}

CQVWinSrvrItem* CQVAbstractView::CreateDragTask(const CQVDragInfo&, CPoint, const CRect&)
{
    return MakeDragTask();
}
