/*
 * Finds the frame that toolkit popups report to, with a designated menu frame taking precedence
 * over the window's own parents.
 */
#include "toolkit/controls/ZYSPPopupServices.h"

#include "toolkit/menus/ZYSPPopupMenu.h"

#include "classlib/FrameWnd.h"

CFrameWnd* GetToolkitTopLevelFrame(CWnd* window)
{
    if (CFrameWnd* designated = CZYSPPopupMenu::GetDesignatedMenuFrame())
        return designated;
    if (!window || !::IsWindow(window->GetSafeHwnd()))
        return nullptr;
    return window->GetTopLevelFrame();
}
