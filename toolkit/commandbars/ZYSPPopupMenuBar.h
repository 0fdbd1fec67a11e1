#pragma once
// The toolbar inside every popup menu window: its items are menu rows laid
// out down one or more columns. It builds its items from an HMENU (hiding
// rarely used commands in a short menu) and exports them back, opens and
// closes sub-menus after the user's menu-show delay, moves the highlight
// with the keyboard and mnemonics, runs the chosen command and takes part in
// customisation. It reaches the popup window that hosts it through
// ZYSPPopupMenus(); in a plain window it works as a bar of menu rows.

#include "toolkit/commandbars/ZYSPToolBar.h"
#include "toolkit/commandbars/ZYSPToolbarMenuButton.h"

#include "classlib/Array.h"
#include "classlib/Map.h"

class CMenu;
class COleDataObject;
class CZYSPPopupMenu;
class CZYSPToolbarMenuButton;

// The customise context menu's commands for menu items.
inline constexpr UINT kZYSPMenuItemTextOnly = 16915;       // "&Text"
inline constexpr UINT kZYSPMenuItemImageAndText = 16916;   // "Image &and Text"
inline constexpr UINT kZYSPMenuItemImage = 16914;          // "&Image", grayed in menus

class CZYSPPopupMenuBar : public CZYSPToolBar {
    DECLARE_SERIAL(CZYSPPopupMenuBar)
public:
    CZYSPPopupMenuBar();
    ~CZYSPPopupMenuBar() override;

    // ---- Overrides of the toolbar ----
    INT_PTR OnToolHitTest(CPoint point, TOOLINFOW* info) const override;
    void AdjustButtonLayout() override;
    CSize CalcBarSize(BOOL vertical) override;
    BOOL AllowButtonExtraSize() const override { return FALSE; }
    BOOL TranslateChar(UINT) override { return FALSE; }
    void OnFillBackground(CDC* dc) override;
    void SetHot(int index) override;
    CWnd* GetCommandTarget() const override;
    void AdjustLocations() override;
    BOOL OnSendCommand(const CZYSPToolbarButton* button) override;
    // The one toolkit option for every popup bar, colour bar and list bar.
    BOOL AllowHighlightDisabled() const override { return s_bAllowHighlightDisabled; }
    void DrawSeparator(CDC* dc, const CRect& rect, BOOL horizontal) override;
    // Enter, the arrows, Home, End and characters; TRUE when handled.
    BOOL OnKey(UINT key) override;
    void GetButtonDisplayRect(const CZYSPToolbarButton* button, CRect& rect, BOOL horizontal) const override;
    // Nothing stays pending on an item that goes.
    void RemoveAllButtons() override;

    // ---- Customisation ----
    // A horizontal insertion line across markerRect.
    void DrawDragMarker(CDC* dc, const CRect& markerRect) override;
    // Where a dragged item dropped at point (client coordinates) goes, and
    // the marker that shows it.
    int FindDropIndex(CPoint point, CRect& markerRect) const override;
    // The menu item a dropped button becomes, owned by the caller; null
    // when the data holds no button or the item would have no text.
    CZYSPToolbarMenuButton* CreateDroppedButton(COleDataObject* dataObject) override;
    // The customise context menu of the selected item.
    using CZYSPToolBar::PrepareButtonContextMenu;
    virtual void PrepareButtonContextMenu(CMenu* menu);
    // FALSE: the drop is refused (the parent toolbar's menu button dragged
    // into its own popup).
    virtual BOOL AcceptsDrop(const CZYSPToolbarButton* dragged, BOOL copy) const;

    // ---- Menus ----
    // Rebuilds the items from menu; FALSE, with the bar empty, for a menu
    // that cannot be read.
    BOOL BuildFromMenu(HMENU menu, BOOL showAll = FALSE);
    // A new popup menu of the items, owned by the caller; null when a menu
    // call fails.
    HMENU ExportToMenu() const;
    void RunCommand(UINT command);
    // Marks the whole chain of popups.
    void SetInCommand(BOOL inCommand);
    // The bar of this popup's chain under the screen point: a parent
    // popup's bar, then the toolbar that opened the chain; null for none.
    CZYSPToolBar* FindBarAtPoint(CPoint screenPoint) const;
    void StartDelayedOpen(CZYSPToolbarMenuButton* button, int factor);
    void CancelDelayedSubMenu();
    void RestoreDelayedSubMenu();
    void SetFirstVisibleRow(int row);

    // ---- State ----
    // The popup that hosts the bar, null in a plain window.
    CZYSPPopupMenu* GetHostPopup() const;
    // The toolbar at the root of the popup chain, null for none.
    CZYSPToolBar* GetChainRootBar() const;
    UINT GetDefaultMenuId() const { return m_uiDefaultMenuCmdId; }
    BOOL AreAllCommandsShown() const { return m_bAreAllCommandsShown; }
    void SetMaxWidth(int width) { m_iMaxWidth = width; }
    int GetMaxWidth() const { return m_iMaxWidth; }
    const CUIntArray& GetColumnEdges() const { return m_arColumns; }
    int GetFirstVisibleRow() const { return m_iOffset; }
    BOOL IsInCommand() const { return m_bInCommand; }
    void SetTrackMode(BOOL trackMode) { m_bTrackMode = trackMode; }
    BOOL IsTrackMode() const { return m_bTrackMode; }
    BOOL IsButtonUpAccepted() const { return m_bAcceptButtonUp; }
    CZYSPToolbarMenuButton* GetPendingOpen() const { return m_pDelayedPopupMenuButton; }
    CZYSPToolbarMenuButton* GetPendingClose() const { return m_pDelayedClosePopupMenuButton; }
    // The command of a hidden item by its mnemonic character, 0 for none.
    UINT GetHiddenItemCommand(UINT character) const;
    // The item whose sub-menu is open, or null.
    CZYSPToolbarMenuButton* GetOpenItem() const;

    // ---- The menu-show delay ----
    // Milliseconds from the string value "MenuShowDelay" under key of
    // HKEY_CURRENT_USER: 500 when it is missing or not a number, values
    // above 5000 and below 0 become 5000.
    static int ReadMenuShowDelay(LPCTSTR key);
    // The delay in force; -1 until the first bar is created, which reads it
    // from the user's desktop settings.
    static int GetMenuShowDelay() { return s_menuShowDelay; }
    static void SetMenuShowDelay(int delay) { s_menuShowDelay = delay; }
    static constexpr int kDefaultMenuShowDelay = 500;
    static constexpr int kMaxMenuShowDelay = 5000;
    static constexpr UINT kOpenTimer = 1;
    static constexpr UINT kCloseTimer = 2;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void RepaintChangedStyle(int index, UINT old, UINT style) override;

    afx_msg int OnCreate(LPCREATESTRUCT createStruct);
    afx_msg void OnDestroy();
    afx_msg void OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params);
    afx_msg void OnNcPaint() {}
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);

    // The next selectable item from index in step's direction, wrapping;
    // -1 when there is none.
    int NextSelectable(int from, int step) const;
    // Moves the highlight to index: repaints, prompt, selection.
    void MoveHighlight(int index);
    // The item whose sub-menu a click opened, or found open, stays
    // highlighted with it: no close pending, nothing left to open.
    void KeepSubMenuOpen(CZYSPToolbarMenuButton* item);
    // The item at index, whose sub-menu is open, is highlighted and no
    // longer to be closed.
    void HighlightOpenItem(CZYSPToolbarMenuButton* item, int index);
    // The item runs from the keyboard or a mnemonic.
    void ChooseItem(CZYSPToolbarMenuButton* item);
    CZYSPToolbarMenuButton* MenuItem(int index) const;
    // item while it is still one of this bar's items, else null.
    CZYSPToolbarMenuButton* StillListed(CZYSPToolbarMenuButton* item) const;
    int RowHeight() const;
    // The image box of a row: the menu image size + 2, at least the text height.
    CSize ImageBox(CDC& dc) const;
    // The window that gets this bar's commands and prompts.
    CWnd* MessageTarget() const;

    UINT m_uiDefaultMenuCmdId = 0;
    CZYSPToolbarMenuButton* m_pDelayedPopupMenuButton = nullptr;        // not owned
    CZYSPToolbarMenuButton* m_pDelayedClosePopupMenuButton = nullptr;   // not owned
    BOOL m_bFirstClick = TRUE;
    BOOL m_bFirstMove = TRUE;               // the pointer has not moved since the bar was made
    CPoint m_ptCursorAtCreate{-1, -1};      // where it was then (screen)
    int m_iOffset = 0;                      // first visible row
    int m_xSeparatorOffsetLeft = 0;
    int m_xSeparatorOffsetRight = 0;
    BOOL m_bAreAllCommandsShown = TRUE;
    int m_iMaxWidth = -1;
    CUIntArray m_arColumns;                 // right edge of each column
    CMap<UINT, UINT, UINT, UINT> m_HiddenItemsAccel;
    BOOL m_bInCommand = FALSE;
    BOOL m_bTrackMode = FALSE;
    BOOL m_bAcceptButtonUp = TRUE;
    BOOL m_bHandlingKeyDown = FALSE;        // SetHot runs for a key, not the mouse

    static int s_menuShowDelay;

public:
    // Disabled menu items may take the highlight.
    static BOOL s_bAllowHighlightDisabled;

    DECLARE_MESSAGE_MAP()
};
