/*
 * Shows, hides and measures a dockable toolkit pane, and has the derived bar lay out its content
 * again after each size message.
 */
#include "framework/DragBar.h"

IMPLEMENT_DYNAMIC(CQVDragBar, CZYSPDockingControlBar)

BEGIN_MESSAGE_MAP(CQVDragBar, CZYSPDockingControlBar)
    ON_WM_SIZE()
END_MESSAGE_MAP()

void CQVDragBar::ShowBar()
{
    ShowControlBar(TRUE, FALSE, FALSE);
}

void CQVDragBar::HideBar()
{
    ShowControlBar(FALSE, FALSE, FALSE);
}

BOOL CQVDragBar::IsShown() const
{
    return IsVisible() == 1;
}

// The rectangle is in screen coordinates; on FALSE it is left as the caller passed it.
BOOL CQVDragBar::GetFloatRect(CRect& rect) const
{
    if (!IsFloating())
        return FALSE;
    CWnd* miniFrame = GetParentMiniFrame(TRUE);
    if (!miniFrame || !miniFrame->GetSafeHwnd())
        return FALSE;
    miniFrame->GetWindowRect(&rect);
    return TRUE;
}

void CQVDragBar::OnSize(UINT type, int cx, int cy)
{
    CZYSPDockingControlBar::OnSize(type, cx, cy);
    RecalcPaneLayout();
}
