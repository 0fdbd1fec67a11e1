#pragma once
// The two menu buttons the toolkit places itself: the chevron at the end of
// a docked toolbar, which lists the buttons that did not fit (and may carry
// one customise command), and the expand button at the bottom of a short
// popup menu, which brings back the rarely used items.

#include "toolkit/commandbars/ZYSPToolbarMenuButton.h"

#include "classlib/List.h"

class CZYSPToolBar;

class CCustomizeButton : public CZYSPToolbarMenuButton {
    DECLARE_SERIAL(CCustomizeButton)
public:
    CCustomizeButton() = default;
    // command 0: no customise item.
    CCustomizeButton(int command, LPCWSTR label);
    ~CCustomizeButton() override = default;

    void OnChangeParentWnd(CWnd* parent) override;
    CSize OnCalculateSize(CDC* dc, const CSize& defaultSize, BOOL horizontal) override;
    void OnDraw(CDC* dc, const CRect& rect, CZYSPToolBarImages* images, BOOL horizontal = TRUE,
                BOOL customizeMode = FALSE, BOOL highlighted = FALSE, BOOL drawBorder = TRUE,
                BOOL grayDisabled = TRUE) override;
    CZYSPPopupMenu* CreatePopupMenu() override;
    BOOL IsEmptyMenuAllowed() const override { return TRUE; }
    BOOL CanBeStored() const override { return FALSE; }
    BOOL IsEditable() const override { return FALSE; }
    void CopyFrom(const CZYSPToolbarButton& source) override;

    int GetCustomizeCommand() const { return m_iCustomizeCmdId; }
    const CString& GetCustomizeLabel() const { return m_strCustomizeText; }
    CZYSPToolBar* GetParentToolbar() const { return m_pWndParentToolbar; }
    BOOL IsCollapsed() const { return m_bIsEmpty; }
    void SetCollapsed(BOOL collapsed) { m_bIsEmpty = collapsed; }
    // The bar's buttons that did not fit, in bar order; not owned.
    CPtrList& GetHiddenButtons() { return m_lstInvisibleButtons; }
    const CPtrList& GetHiddenButtons() const { return m_lstInvisibleButtons; }

private:
    int m_iCustomizeCmdId = 0;
    CString m_strCustomizeText;
    CZYSPToolBar* m_pWndParentToolbar = nullptr;   // not owned
    BOOL m_bIsEmpty = FALSE;                       // collapsed: takes no room
    CPtrList m_lstInvisibleButtons;                // not owned
};

class CZYSPShowAllButton : public CZYSPToolbarMenuButton {
    DECLARE_DYNCREATE(CZYSPShowAllButton)
public:
    CZYSPShowAllButton() = default;
    ~CZYSPShowAllButton() override = default;

    CSize OnCalculateSize(CDC* dc, const CSize& defaultSize, BOOL horizontal) override;
    void OnDraw(CDC* dc, const CRect& rect, CZYSPToolBarImages* images, BOOL horizontal = TRUE,
                BOOL customizeMode = FALSE, BOOL highlighted = FALSE, BOOL drawBorder = TRUE,
                BOOL grayDisabled = TRUE) override;
    // FALSE unless the parent is a popup menu bar.
    BOOL OnClick(CWnd* bar, BOOL delay = TRUE) override;
    BOOL OnToolHitTest(const CWnd* bar, TOOLINFOW* info) override;
};

// "Expand (Ctrl+Down)": the expand button's tooltip.
CString ZYSPExpandTooltipText();
