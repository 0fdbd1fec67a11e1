#pragma once
// The minimise, restore or close button that the menu bar shows for a
// maximised MDI child: a toolbar button that carries a system command and
// is drawn and sized as the system's menu-bar buttons are.

#include "toolkit/commandbars/ZYSPToolbarButton.h"

class CZYSPToolbarMenuButtonsButton : public CZYSPToolbarButton {
    DECLARE_DYNCREATE(CZYSPToolbarMenuButtonsButton)
public:
    CZYSPToolbarMenuButtonsButton() = default;
    // SC_MINIMIZE, SC_RESTORE or SC_CLOSE.
    explicit CZYSPToolbarMenuButtonsButton(UINT systemCommand) : m_uiSystemCommand(systemCommand) {}
    ~CZYSPToolbarMenuButtonsButton() override = default;

    void CopyFrom(const CZYSPToolbarButton& source) override;
    void OnDraw(CDC* dc, const CRect& rect, CZYSPToolBarImages* images, BOOL horizontal = TRUE,
                BOOL customizeMode = FALSE, BOOL highlighted = FALSE, BOOL drawBorder = TRUE,
                BOOL grayDisabled = TRUE) override;
    // The system's menu-bar button size.
    CSize OnCalculateSize(CDC* dc, const CSize& defaultSize, BOOL horizontal) override;
    // It exists only while a child is maximised: never stored nor dragged.
    BOOL CanBeStored() const override { return FALSE; }

    UINT m_uiSystemCommand = 0;   // 0 when made by its runtime class
};
