/*
 * Passes a control's focus index to its focus manager and opens its context menu; a link that is
 * unset makes its call do nothing.
 */
#include "framework/controls/PaneLinks.h"

#include "framework/FocusManager.h"
#include "framework/controls/ContextMenu.h"

void CQVPaneLinks::ReportFocus() const
{
    if (m_focusManager)
        m_focusManager->SetFocusIndex(m_focusIndex);
}

void CQVPaneLinks::ShowContextMenu(HWND hWnd, POINT clientPoint) const
{
    if (!m_menuId)
        return;
    ::ClientToScreen(hWnd, &clientPoint);
    // The menu is placed in screen coordinates, hence the conversion before it.
    TrackContextMenu(m_menuId, clientPoint.x, clientPoint.y, hWnd);
}
