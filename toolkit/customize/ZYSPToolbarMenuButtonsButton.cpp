/*
 * Draws, sizes and copies a toolbar button that stands for a system command. The command value is
 * the one piece of state it adds, and the visual manager does the painting from it.
 */
#include "toolkit/customize/ZYSPToolbarMenuButtonsButton.h"

#include "toolkit/commandbars/ZYSPVisualManager.h"

IMPLEMENT_DYNCREATE(CZYSPToolbarMenuButtonsButton, CZYSPToolbarButton)

void CZYSPToolbarMenuButtonsButton::CopyFrom(const CZYSPToolbarButton& source)
{
    CZYSPToolbarButton::CopyFrom(source);
    // A source of another class has no system command to give, so this button then keeps its own.
    if (source.IsKindOf(RUNTIME_CLASS(CZYSPToolbarMenuButtonsButton)))
        m_uiSystemCommand = static_cast<const CZYSPToolbarMenuButtonsButton&>(source).m_uiSystemCommand;
}

void CZYSPToolbarMenuButtonsButton::OnDraw(CDC* dc, const CRect& rect, CZYSPToolBarImages*, BOOL, BOOL, BOOL highlighted,
                                           BOOL, BOOL)
{
    if (CZYSPVisualManager* look = CZYSPVisualManager::GetInstance())
        look->OnDrawMenuSystemButton(dc, rect, m_uiSystemCommand, m_nStyle, highlighted);
}

CSize CZYSPToolbarMenuButtonsButton::OnCalculateSize(CDC*, const CSize&, BOOL)
{
    return CSize(::GetSystemMetrics(SM_CXMENUSIZE), ::GetSystemMetrics(SM_CYMENUSIZE));
}
