/*
 * Turns mouse movement over the edit into its button's hot state through SetButtonHot, with
 * m_bTracking keeping one leave request pending at a time.
 */
#include "ZYSPBarEdit.h"

#include "toolkit/docking/ZYSPMouseLeave.h"

#include "classlib/FrameWnd.h"

IMPLEMENT_DYNAMIC(CZYSPBarEdit, CEdit)

BEGIN_MESSAGE_MAP(CZYSPBarEdit, CEdit)
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
END_MESSAGE_MAP()

void CZYSPBarEdit::OnMouseMove(UINT, CPoint)
{
    Default();
    SetButtonHot(TRUE);
    if (m_bTracking)
        return;
    TRACKMOUSEEVENT track = {sizeof(track), TME_LEAVE, m_hWnd, 0};
    m_bTracking = EmulateTrackMouseEvent(&track);
}

void CZYSPBarEdit::OnMouseLeave()
{
    m_bTracking = FALSE;
    // The focus keeps the button hot after the mouse has gone.
    if (::GetFocus() != m_hWnd)
        SetButtonHot(FALSE);
}

BOOL CZYSPBarEdit::HandleTabOrEscape(UINT key)
{
    switch (key) {
    case VK_TAB:
        if (CWnd* parent = GetParent())
            if (CWnd* next = parent->GetNextDlgTabItem(this))
                next->SetFocus();
        // The key counts as handled even when there is no next control.
        return TRUE;
    case VK_ESCAPE:
        if (CFrameWnd* frame = GetTopLevelFrame())
            frame->SetFocus();
        return TRUE;
    default:
        return FALSE;
    }
}
