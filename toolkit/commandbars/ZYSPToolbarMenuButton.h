#pragma once
// The toolbar button that carries a menu: sub-items built from an HMENU and
// turned back into one on demand, the popup menu it opens, an optional
// drop-down arrow and a tear-off id. The same class is every item of a popup
// menu: inside a popup menu bar it draws as a menu row (image column, check
// mark, label, shortcut, sub-menu arrow). On menu bars and toolbars it draws
// as a button, split into a command part and an arrow part when it has both
// a command and a menu.

#include "toolkit/commandbars/ZYSPToolbarButton.h"

#include "classlib/List.h"

class CZYSPPopupMenu;

// The toolkit's own style bit: the item starts a new menu column.
#define TBBS_BREAK 0x20000000L

// The command of a sub-menu entry.
inline constexpr UINT kZYSPSubMenuCommand = static_cast<UINT>(-1);

// Neither a separator nor a sub-menu entry.
inline bool ZYSPIsRealCommand(UINT id)
{
    return id != 0 && id != kZYSPSubMenuCommand;
}

class CZYSPToolbarMenuButton : public CZYSPToolbarButton {
    DECLARE_SERIAL(CZYSPToolbarMenuButton)
public:
    CZYSPToolbarMenuButton();
    // The sub-items come from menu (none for null).
    CZYSPToolbarMenuButton(UINT id, HMENU menu, int image, LPCWSTR text = nullptr, BOOL userImage = FALSE);
    ~CZYSPToolbarMenuButton() override;

    // The common record, the tear-off id when the workspace's data version
    // has one (see StoresTearOffId), then the sub-items as an object list.
    // A sub-item of any class but a menu button, a null one or short data
    // raise the class library's archive exception and leave the button as
    // it was.
    void Serialize(CArchive& ar) override;

    // ---- Overrides of the toolbar button ----
    void CopyFrom(const CZYSPToolbarButton& source) override;
    void OnDraw(CDC* dc, const CRect& rect, CZYSPToolBarImages* images, BOOL horizontal = TRUE,
                BOOL customizeMode = FALSE, BOOL highlighted = FALSE, BOOL drawBorder = TRUE,
                BOOL grayDisabled = TRUE) override;
    CSize OnCalculateSize(CDC* dc, const CSize& defaultSize, BOOL horizontal) override;
    // FALSE: the click is the command's (a plain command button, or the
    // command part of a split button).
    BOOL OnClick(CWnd* bar, BOOL delay = TRUE) override;
    void OnChangeParentWnd(CWnd* parent) override;
    BOOL HaveHotBorder() const override { return FALSE; }
    void OnCancelMode() override;
    BOOL OnContextHelp(CWnd* bar) override { return OnClick(bar, FALSE); }
    int OnDrawOnCustomizeList(CDC* dc, const CRect& rect, BOOL selected) override;
    BOOL IsDroppedDown() const override { return m_pPopupMenu != nullptr; }
    BOOL OnBeforeDrag() const override;
    void OnAltDropped() override;
    void ResetImageToDefault() override;
    BOOL CompareWith(const CZYSPToolbarButton& other) const override;
    void SetRadio() override;

    // ---- Virtual operations of menu buttons, in their order ----
    // Creates and shows the popup; bar defaults to the parent bar. FALSE
    // when a popup is open already or none could be made.
    virtual BOOL OpenPopupMenu(CWnd* bar = nullptr);
    // Replaces the sub-items by the items of menu.
    virtual void CreateFromMenu(HMENU menu);
    // A new menu of the sub-items, owned by the caller; null for a command
    // button without sub-items, or when a menu call fails.
    virtual HMENU CreateMenu() const;
    // The popup window object that OpenPopupMenu shows.
    virtual CZYSPPopupMenu* CreatePopupMenu();
    virtual BOOL IsEmptyMenuAllowed() const { return FALSE; }
    virtual BOOL IsPopupBorderJoined() const { return TRUE; }
    // TRUE: the button takes a click on its menu row itself.
    virtual BOOL OnClickMenuItem() { return FALSE; }
    virtual BOOL IsTearOffMenu() const { return m_uiTearOffBarID != 0; }
    virtual void SetTearOffId(UINT id);

    // ---- Plain operations ----
    // The image column of a menu row.
    void GetImageRect(CRect& rect) const;
    const CObList& GetCommands() const { return m_listCommands; }
    // Takes button into the sub-items.
    void AddSubItem(CZYSPToolbarMenuButton* button) { m_listCommands.AddTail(button); }
    void RemoveAllSubItems();
    CZYSPPopupMenu* GetPopupMenu() const { return m_pPopupMenu; }
    // Its popup went away: the button forgets it and is drawn closed at once
    // (no title stays boxed on the bar).
    void OnPopupMenuGone();
    CWnd* GetParentWnd() const { return m_pWndParent; }
    UINT GetTearOffId() const { return m_uiTearOffBarID; }
    BOOL IsDefault() const { return m_bDefault; }
    BOOL IsMenuMode() const { return m_bMenuMode; }
    BOOL IsClickedOnArrow() const { return m_bClickedOnMenu; }
    void SetMenuOnly(BOOL menuOnly) { m_bMenuOnly = menuOnly; }
    BOOL IsMenuOnly() const { return m_bMenuOnly; }
    BOOL IsRadio() const { return m_bIsRadio; }
    void SetMessageWnd(CWnd* window) { m_pWndMessage = window; }
    // Has both a real command and an arrow, outside menu mode: its arrow
    // part opens the menu, the rest runs the command.
    BOOL IsSplit() const;

    // Whether the archive of a menu button holds its tear-off id: only
    // under a workspace whose data version is unset or later than 4.70.
    static BOOL StoresTearOffId();

    CObList m_listCommands{10};              // owned sub-items, menu buttons; 0 separator, -1 sub-menu
    BOOL m_bDrawDownArrow = FALSE;
    BOOL m_bMenuMode = FALSE;                // lies in a popup menu bar, draws as a menu row
    CZYSPPopupMenu* m_pPopupMenu = nullptr;  // the open popup, which clears this when it goes; not owned
    CWnd* m_pWndParent = nullptr;            // the bar that holds the button; not owned
    BOOL m_bDefault = FALSE;                 // its menu's default item
    BOOL m_bClickedOnMenu = FALSE;           // the last click hit the arrow part
    BOOL m_bToBeClosed = FALSE;              // the popup closes after the menu-show delay
    BOOL m_bMenuOnly = FALSE;                // opens its menu even with a command and no sub-items
    UINT m_uiTearOffBarID = 0;
    BOOL m_bIsRadio = FALSE;                 // checked shows the bullet
    CWnd* m_pWndMessage = nullptr;           // the popup's message target; not owned

protected:
    void DrawMenuItem(CDC* dc, const CRect& rect, CZYSPToolBarImages* images, BOOL customizeMode, BOOL highlighted,
                      BOOL grayDisabled);
    void DrawBarButton(CDC* dc, const CRect& rect, CZYSPToolBarImages* images, BOOL horizontal, BOOL customizeMode,
                       BOOL highlighted, BOOL drawBorder, BOOL grayDisabled);
    // Width or height of the arrow part, large icons counted.
    int ArrowAllowance(BOOL horizontal) const;
    // The cursor lies on the arrow part of the button (screen cursor in the
    // bar's client coordinates).
    BOOL IsCursorOnArrow() const;
    void InvalidateSelf(BOOL updateNow) const;
};

// Appends item to menu: a separator, a popup of its sub-items (a sub-menu
// entry, or an item with sub-items) or a command, with its column break.
// FALSE when a menu call failed.
BOOL ZYSPAppendMenuItem(HMENU menu, const CZYSPToolbarButton& item);

// Sub-items of menu into list as new menu buttons; the default item is
// marked and column breaks set their bit.
void ZYSPMenuButtonsFromMenu(HMENU menu, CObList& list);
