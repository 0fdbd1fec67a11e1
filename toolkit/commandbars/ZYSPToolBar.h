#pragma once
// The toolkit's toolbar: a movable bar whose contents are a list of button
// objects. It lays them out in rows, sizes itself for docked, floating and
// stretched states, paints through one off-screen bitmap and answers hit
// tests. Images come from eight strips shared by all toolbars, or, for a
// locked bar, from eight strips of its own.

#include "toolkit/commandbars/ZYSPBaseToolBar.h"
#include "toolkit/commandbars/ZYSPControlBarImpl.h"
#include "toolkit/commandbars/ZYSPToolBarImages.h"

#include "classlib/CommonControls.h"
#include "classlib/GdiObject.h"
#include "classlib/List.h"
#include "classlib/Map.h"

#include <memory>
#include <vector>

class CCustomizeButton;
class CMenu;
class COleDataObject;
class CZYSPRegistry;
class CZYSPToolbarButton;
class CZYSPToolbarDropSource;
class CZYSPToolbarDropTarget;
using DROPEFFECT = DWORD;

// The toolbar family's registered window messages (the context-menu one is
// the movable bar's).
extern const UINT ZYSTOOLBAR_CUSTOMIZE;
extern const UINT ZYSTOOLBAR_CREATE;
extern const UINT ZYSTOOLBAR_DELETE;
extern const UINT ZYSTOOLBAR_CUSTOMIZEHELP;
extern const UINT ZYSTOOLBAR_RESETTOOLBAR;
extern const UINT ZYSTOOLBAR_RESETMENU;
extern const UINT ZYSTOOLBAR_RESETCONTEXTMENU;
extern const UINT ZYSTOOLBAR_RESETKEYBAORD;
extern const UINT ZYSM_TOLBARCHANGEALIGN;

// The frame's system commands (minimise, close and the like).
inline bool ZYSPIsFrameSystemCommand(UINT id)
{
    return id >= 0xF000 && id < 0xF1F0;
}

// The eight bitmap ids of a toolbar, 0 for none; normal is required.
struct ZYSPToolBarBitmaps {
    UINT cold = 0;
    UINT normal = 0;
    UINT disabled = 0;
    UINT largeCold = 0;
    UINT largeNormal = 0;
    UINT largeDisabled = 0;
    UINT menu = 0;
    UINT menuDisabled = 0;
};

// What the toolbars use of the application's user tools: the commands the
// tools own, the placeholder command, and running one.
struct ZYSPUserToolCommands {
    UINT firstId = 0;
    UINT lastId = 0;
    UINT placeholderId = 0;
    // FALSE when no tool has the command.
    BOOL (*invoke)(UINT id) = nullptr;
    // The tool's icon in rect; nothing when no tool has the command.
    void (*drawIcon)(UINT id, CDC* dc, const CRect& rect) = nullptr;
    // The tool's icon to the clipboard; FALSE when no tool has the command.
    BOOL (*copyIcon)(UINT id) = nullptr;
    // The tools in their order, for the menu item that stands for them.
    int (*toolCount)() = nullptr;
    BOOL (*toolAt)(int index, UINT& id, CString& label) = nullptr;
};

// The eight strips of a toolbar, shared or its own.
enum ZYSPToolBarStrip {
    ZYSPStripNormal,
    ZYSPStripCold,         // shown when not highlighted
    ZYSPStripDisabled,
    ZYSPStripLargeNormal,
    ZYSPStripLargeCold,
    ZYSPStripLargeDisabled,
    ZYSPStripMenu,
    ZYSPStripMenuDisabled,
    ZYSPStripCount
};

class CZYSPToolBar : public CZYSPBaseToolBar {
    DECLARE_SERIAL(CZYSPToolBar)
public:
    CZYSPToolBar();
    ~CZYSPToolBar() override;

    // ---- Overrides of the movable bar ----
    CSize StretchBar(int length, BOOL vertical) override;
    void AdjustButtonLayout() override;
    CSize CalcBarSize(BOOL vertical) override;
    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
    void DoPaint(CDC* dc) override;
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
    void OnAfterChangeAlignment(DWORD style) override;
    void EnableDocking(DWORD alignment) override;
    void OnAfterFloat() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    INT_PTR OnToolHitTest(CPoint point, TOOLINFOW* info) const override;
    BOOL LoadState(LPCTSTR profileName = nullptr, int id = -1, int index = -1) override;
    BOOL SaveState(LPCTSTR profileName = nullptr, int id = -1, int index = -1) override;
    void Serialize(CArchive& ar) override;

    // ---- Virtual operations, in their order ----
    virtual BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT id = 0xE800);
    virtual BOOL CreateEx(CWnd* parent, DWORD controlStyle = TBSTYLE_FLAT,
                          DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect margins = CRect(1, 1, 1, 1),
                          UINT id = 0xE800);
    virtual void ResetAllImages();
    virtual BOOL LoadBitmap(UINT normal, UINT cold = 0, UINT menu = 0, BOOL locked = FALSE, UINT disabled = 0,
                            UINT menuDisabled = 0);
    virtual BOOL LoadToolBar(UINT resourceId, UINT cold = 0, UINT menu = 0, BOOL locked = FALSE, UINT disabled = 0,
                             UINT menuDisabled = 0, UINT normal = 0);
    virtual BOOL LoadBitmapEx(const ZYSPToolBarBitmaps& bitmaps, BOOL locked = FALSE);
    // FALSE, with the buttons unchanged, when the resource or a bitmap
    // cannot be loaded.
    virtual BOOL LoadToolBarEx(UINT resourceId, const ZYSPToolBarBitmaps& bitmaps, BOOL locked = FALSE);
    // -1 when the command is removed or index is out of range; the bar owns
    // the button only when an index is returned.
    virtual int InsertButton(CZYSPToolbarButton* button, int index = -1);
    virtual int InsertButtonCopy(const CZYSPToolbarButton& button, int index = -1);
    virtual void RemoveAllButtons();
    virtual int GetRowHeight() const;
    virtual int GetColumnWidth() const;
    virtual BOOL AllowButtonExtraSize() const { return TRUE; }
    virtual void Deactivate();
    virtual void RestoreFocus();
    virtual BOOL HasNewResourceItems() const { return m_bNewResourceItems; }
    virtual void GetItemRect(int index, LPRECT rect) const;
    virtual void GetInvalidateItemRect(int index, LPRECT rect) const;
    virtual void SetButtonStyle(int index, UINT style);
    virtual BOOL AllowChangeTextLabels() const { return TRUE; }
    virtual BOOL RemoveStateFromRegistry(LPCTSTR profileName = nullptr, int id = -1, int index = -1);
    virtual BOOL CanBeReset() const { return m_uiOriginalResID != 0; }
    // Reloads the toolbar resource; FALSE without one.
    virtual BOOL RestoreOriginalState();
    virtual void OnReset() {}
    virtual int HitTest(CPoint point);
    virtual BOOL TranslateChar(UINT character);
    virtual BOOL PrevMenu();
    virtual BOOL NextMenu();
    virtual void OnFillBackground(CDC*) {}
    // FALSE when the command has no tooltip text in its string resource.
    virtual BOOL SetDefaultButtonText(CZYSPToolbarButton* button);
    virtual void SetHot(int index);
    virtual CSize CalcSize(DWORD mode, int length);
    virtual void DrawButton(CDC* dc, CZYSPToolbarButton* button, CZYSPToolBarImages* images, BOOL highlight,
                            BOOL drawDisabled);
    // The owner, else the parent; the dock-site frame when there is none or
    // when commands go through a frame and the owner is not one.
    virtual CWnd* GetCommandTarget() const;
    virtual void AdjustLocations();
    virtual BOOL OnSendCommand(const CZYSPToolbarButton*) { return FALSE; }
    virtual BOOL AllowHighlightDisabled() const { return FALSE; }
    virtual BOOL AllowShowOnList() const { return TRUE; }
    virtual void DrawSeparator(CDC* dc, const CRect& rect, BOOL horizontal);
    virtual BOOL OnKey(UINT) { return FALSE; }
    virtual BOOL IsMenuMode() const { return m_bMenuMode; }
    virtual void GetButtonDisplayRect(const CZYSPToolbarButton* button, CRect& rect, BOOL horizontal) const;
    // Tells the owner which prompt to show; -1 is the idle prompt.
    virtual void ShowCommandMessageString(UINT id);
    virtual int CalcMaxTextHeight();
    // A toolkit frame's own tooltip for the button; FALSE when none.
    virtual BOOL GetUserTooltip(const CZYSPToolbarButton* button, CString& text) const;
    // Writes "OriginalItems" when there are any; 0 for none.
    virtual BOOL SaveOriginalItems(CZYSPRegistry& registry);
    virtual BOOL LoadOriginalItems(CZYSPRegistry& registry);
    // stored: the resource layout when the state was saved. Buttons that
    // the resource lost since go, buttons it gained come in at their place.
    virtual BOOL MergeOriginalItems(CObList& stored);
    // Swaps each read button storing as the one in its place for that one.
    void KeepUnchangedButtons(CObList& read);

    // ---- Customisation ----
    // entering: the mode starts; every button leaves what it was doing.
    virtual void OnChangeCustomizeMode(BOOL entering);
    // The toolkit frame counts the bar among its user-defined toolbars.
    virtual BOOL IsUserDefined() const;
    // A customise drag over the bar (client coordinates); the drop target
    // calls these.
    virtual DROPEFFECT OnDragEnter(COleDataObject* dataObject, DWORD keyState, CPoint point);
    virtual DROPEFFECT OnDragOver(COleDataObject* dataObject, DWORD keyState, CPoint point);
    virtual void OnDragLeave();
    // FALSE when nothing was dropped (no place, no button, no room).
    virtual BOOL DropButton(COleDataObject* dataObject, DROPEFFECT effect, CPoint point);
    // The index a button dropped at point goes before, -1 for none, and the
    // marker that shows it.
    virtual int FindDropIndex(CPoint point, CRect& markerRect) const;
    virtual void DrawDragMarker(CDC* dc, const CRect& markerRect);
    // The button a drop makes, owned by the caller; null when there is none
    // or the user cancelled its appearance.
    virtual CZYSPToolbarButton* CreateDroppedButton(COleDataObject* dataObject);
    virtual void PrepareButtonContextMenu(CZYSPToolbarButton* button, CMenu* menu);
    int GetDropIndex() const { return m_iDragIndex; }
    const CRect& GetDropMarker() const { return m_rectDrag; }
    BOOL IsResizingButton() const { return m_bStretchButton; }

    // ---- The button list ----
    int GetCount() const { return static_cast<int>(m_Buttons.GetCount()); }
    CZYSPToolbarButton* GetButton(int index) const;
    UINT GetItemID(int index) const;
    int CommandToIndex(UINT id, int start = 0) const;
    int ButtonToIndex(const CZYSPToolbarButton* button) const;
    UINT GetButtonStyle(int index) const;
    // Rebuilds the bar from command ids, 0 for a separator.
    BOOL SetButtons(const UINT* ids, int count);
    const CObList& GetOriginalButtons() const { return m_OrigButtons; }
    UINT GetResourceID() const { return m_uiOriginalResID; }
    int GetImagesOffset() const { return m_iImagesOffset; }
    // Update UI for one button against the command target.
    void UpdateButton(int index);
    // The first menu button whose popup is open, or null and -1.
    CZYSPToolbarButton* GetDroppedDownButton(int& index) const;
    BOOL SetHotButton(CZYSPToolbarButton* button);
    BOOL DropDownMenu(CZYSPToolbarButton* button);
    void SetRouteCommandsViaFrame(BOOL viaFrame) { m_bRouteCommandsViaFrame = viaFrame; }
    void SetIgnoreSetText(BOOL ignore) { m_bIgnoreSetText = ignore; }
    BOOL IsIgnoreSetText() const { return m_bIgnoreSetText; }
    // -1 when the bar is empty or index is 0.
    int InsertSeparator(int index = -1);
    // Deletes the button; a separator left doubled or at the end goes too.
    BOOL RemoveButton(int index);
    // Replaces the first (or every) button of id by a copy of button;
    // returns how many were replaced.
    int ReplaceButton(UINT id, const CZYSPToolbarButton& button, BOOL all = FALSE);
    void InvalidateButton(int index);
    const CObList& GetAllButtons() const { return m_Buttons; }
    int GetHighlightedIndex() const { return m_iHighlighted; }
    int GetPressedIndex() const { return m_iButtonCapture; }
    int GetSelectedIndex() const { return m_iSelected; }
    CZYSPToolbarButton* GetHighlightedButton() const;
    BOOL SetButtonText(int index, LPCTSTR text);
    // With showText, text (or, when null, the command's tooltip text)
    // becomes the label; FALSE when there is no such button.
    BOOL SetButtonLabel(int index, LPCTSTR text, BOOL showText = TRUE, BOOL showImage = TRUE);
    // The mnemonic's button, or null.
    CZYSPToolbarButton* FindMnemonic(UINT character) const;
    // Adds the chevron at the end of the bar, with a customise item when
    // command is above 0, or takes it away; FALSE when there is none to take.
    BOOL EnableCustomizeButton(BOOL enable, int command = 0, LPCWSTR label = nullptr);
    // The chevron, or null.
    CCustomizeButton* GetChevron() const;

    // ---- Sizes and layout ----
    CSize GetButtonSize() const;
    CSize GetImageSize() const;
    // Wraps the buttons at maxLength; answers the number of rows.
    int WrapButtons(int maxLength, int maxHeight = 32767);
    void SizeToolBar(int length, BOOL lengthIsHeight = FALSE);
    BOOL IsLocked() const { return m_bLocked; }
    // A locked bar keeps its own images and sizes.
    void SetLocked(BOOL locked) { m_bLocked = locked; }
    void SetLockedSizes(CSize buttonSize, CSize imageSize);
    void SetFollowLargeIcons(BOOL follow) { m_bLargeIconsAreEnbaled = follow; }
    void SetShowTextLabels(BOOL show);
    BOOL IsTextLabels() const { return m_bTextLabels; }
    void SetMaxStretch(int length) { m_nMaxLen = length; }
    void SetMenuMode(BOOL menuMode) { m_bMenuMode = menuMode; }
    const CRect& GetGripperRect() const { return m_rectGripper; }
    CZYSPControlBarImpl& GetNonClientPainter() { return m_Impl; }
    // A locked bar's own strip.
    CZYSPToolBarImages& GetOwnImages(ZYSPToolBarStrip strip) { return m_OwnImages[strip]; }
    void UpdateTooltips();
    // Made when the pointer first moves over the bar (PreTranslateMessage).
    CToolTipCtrl& GetToolTip() { return m_wndToolTip; }
    int GetToolCount() const { return m_nTooltipsCount; }

    // ---- Class-wide state ----
    static CZYSPToolBarImages& GetSharedImages(ZYSPToolBarStrip strip);
    // The strip a button's user image indexes; null when the application
    // set none.
    static CZYSPToolBarImages* GetUserImages() { return s_pUserImages; }
    static void SetUserImages(CZYSPToolBarImages* images) { s_pUserImages = images; }
    static const CObList& GetAllToolbars();
    static void SetToolbarSizes(CSize buttonSize, CSize imageSize);
    static void SetMenuSizes(CSize buttonSize, CSize imageSize);
    static CSize GetMenuItemImageSize();
    static CSize GetMenuButtonSize();
    static void SetLargeIcons(BOOL on = TRUE);
    static BOOL IsLargeIcons() { return s_bLargeIcons; }
    static COLORREF GetHotTextColor() { return s_clrTextHot; }
    static void SetHotTextColor(COLORREF color) { s_clrTextHot = color; }
    static int GetCommandButtons(UINT id, CObList& buttons);
    static BOOL IsCustomizeMode() { return s_bCustomizeMode; }
    static BOOL IsAltCustomizeMode() { return s_bAltCustomizeMode; }
    // Switches every toolbar into or out of customisation; FALSE when the
    // mode does not change.
    static BOOL SetCustomizeMode(BOOL on = TRUE);
    // Dragging a button with Alt held rearranges the bars outside the
    // customisation sheet; off until the application turns it on.
    static void EnableAltCustomization(BOOL allowed) { s_bAltCustomization = allowed; }
    static BOOL IsAltCustomizationAllowed() { return s_bAltCustomization; }
    // The one drop source of every customise drag.
    static CZYSPToolbarDropSource& GetDropSource();
    // Another source for the drags from now on (an embedding application's
    // or a test's); null goes back to the shared one. Answers the previous.
    static CZYSPToolbarDropSource* ReplaceDropSource(CZYSPToolbarDropSource* source);
    // How the toolkit frame tells whether it created a bar itself; set by
    // the frames.
    static void SetUserDefinedQuery(BOOL (*query)(const CZYSPToolBar* bar)) { s_pUserDefinedQuery = query; }
    // The selection of customisation mode, or null.
    static CZYSPToolBar* GetSelectedToolbar() { return s_pSelToolbar; }
    // Commands never put on a toolbar.
    static CList<UINT, UINT>& GetRemovedCommands() { return s_lstUnpermittedCommands; }
    // The image the toolbar resources give a command; -1 for none.
    static int GetDefaultImage(UINT id);
    static void SetDefaultImage(UINT id, int image) { s_DefaultImages.SetAt(id, image); }
    static void ResetDefaultImages() { s_DefaultImages.RemoveAll(); }

    // Recent files, OLE verbs, system commands, ids from 0xFF00 (as a
    // signed number) and the user tools' placeholder.
    static BOOL IsSystemCommand(UINT id);
    static BOOL IsCommandRarelyUsed(UINT id);
    static void RecordCommandUsage(UINT id);
    static void AddBasicCommand(UINT id);
    static BOOL IsBasicCommand(UINT id);
    static CList<UINT, UINT>& GetBasicCommands() { return s_lstBasicCommands; }
    static void SetShowAllCommands(BOOL showAll) { s_bShowAllCommands = showAll; }
    static BOOL IsShowAllCommands() { return s_bShowAllCommands; }
    // null: the application has no user tools. Not owned.
    static void SetUserTools(const ZYSPUserToolCommands* tools) { s_pUserTools = tools; }
    static const ZYSPUserToolCommands* GetUserTools() { return s_pUserTools; }
    static BOOL IsUserToolCommand(UINT id);
    // Installed by a frame while context help runs.
    static BOOL SetHelpModeHook(BOOL install);
    static BOOL IsHelpModeHookInstalled() { return s_hookMouseHelp != nullptr; }
    // The toolbar options under "%sZYSToolbarParameters", with the command
    // usage counts.
    static BOOL SaveParameters(LPCTSTR profileName = nullptr);
    static BOOL LoadParameters(LPCTSTR profileName = nullptr);

    // Toolbar options that the stored toolbar parameters set.
    static BOOL s_bShowTooltips;
    static BOOL s_bShowShortcutKeys;
    static int s_menuAnimation;
    static BOOL s_bRecentlyUsedMenus;
    static BOOL s_bMenuShadows;
    static BOOL s_bShowAllMenusAfterDelay;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    // Repaints what a style change of SetButtonStyle shows.
    virtual void RepaintChangedStyle(int index, UINT old, UINT style);

    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnCancelMode();
    afx_msg void OnSetFocus(CWnd* oldWnd);
    afx_msg void OnKillFocus(CWnd* newWnd);
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT controlType);
    afx_msg LRESULT OnHelpHitTest(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnButtonCount(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetItemRect(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetButton(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetButtonText(WPARAM wParam, LPARAM lParam);
    afx_msg int OnCreate(LPCREATESTRUCT createStruct);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnWindowPosChanged(WINDOWPOS* windowPos);
    afx_msg void OnWindowPosChanging(WINDOWPOS* windowPos);
    afx_msg void OnSettingChange(UINT flags, LPCWSTR section);
    afx_msg void OnSysColorChange();
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    afx_msg LRESULT OnNcHitTest(CPoint) { return HTCLIENT; }
    afx_msg void OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params);
    afx_msg void OnNcPaint();
    afx_msg void OnContextMenu(CWnd* wnd, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    afx_msg void OnCustomizeCommand(UINT id);

    // Customisation's share of the mouse; FALSE: not in customisation.
    BOOL CustomizeLButtonDown(UINT flags, CPoint point);
    BOOL CustomizeMouseMove(CPoint point);
    BOOL CustomizeLButtonUp(CPoint point);
    // The OLE drag of the button at index, and what follows it on this bar.
    void DragButton(int index, CPoint point);
    void StartWidthDrag(int index);
    void ShowWidthTrack(const CRect* rect);
    void EndWidthDrag(CPoint point, BOOL apply);
    // A button dragged sideways onto its own place starts or ends a group.
    void ChangeGroup(int index, CPoint point);
    void SelectButton(int index);
    // The look commands of the context menu; FALSE when the user cancelled.
    BOOL RunAppearanceDialog(CZYSPToolbarButton* button);
    void SetButtonLook(CZYSPToolbarButton* button, UINT id);
    void ResetButton(CZYSPToolbarButton* button);
    void CopyButtonImage(const CZYSPToolbarButton* button);
    void AddMenuButton();
    void AfterDropLayout();

    // The chevron's place at the bar's end, or none.
    void PlaceChevron(const CRect& client, BOOL horizontal);
    // Sets or clears each button's text-below flag for the current options.
    void UpdateTextBelowFlags();
    // The band of this bar in a parent rebar, or -1.
    int FindRebarBand() const;
    void AdjustRebarBand();
    void RebuildMnemonics();
    // The key a mnemonic character is looked up by: its upper case.
    static UINT MnemonicKey(UINT character);
    BOOL IsFloatingOrCustomizing() const;
    // The text the button's tooltip shows, with the shortcut; FALSE for none.
    BOOL GetTooltipText(const CZYSPToolbarButton* button, CString& text) const;
    // A menu button's popup is open.
    BOOL IsAnyMenuDroppedDown() const;
    // The next enabled menu button in step's direction, wrapping around.
    BOOL StepMenu(int step);
    // The highlighted button loses its highlight when the cursor left.
    void ClearHighlight();
    // The strips this bar paints with: its own when locked, else the shared.
    CZYSPToolBarImages& StripOf(ZYSPToolBarStrip strip);
    static void ReloadStrips(CZYSPToolBarImages* strips);
    static void RecalcCurrentSizes();

    CZYSPToolBarImages m_OwnImages[ZYSPStripCount];
    BOOL m_bLocked = FALSE;
    BOOL m_bLargeIconsAreEnbaled = TRUE;   // follow large icons
    CZYSPControlBarImpl m_Impl{this};
    BOOL m_bDerivedFlag1 = FALSE;           // for the menu bars
    BOOL m_bDerivedFlag2 = FALSE;
    BOOL m_bTextLabels = FALSE;
    BOOL m_bDrawTextLabels = FALSE;         // fixed row height: a label is taller than the button
    int m_nMaxBtnHeight = 0;                // text row height
    CSize m_sizeButtonLocked{23, 22};
    CSize m_sizeImageLocked{16, 15};
    CSize m_sizeCurButtonLocked{23, 22};
    CSize m_sizeCurImageLocked{16, 15};
    int m_iButtonCapture = -1;              // pressed
    int m_iHighlighted = -1;
    int m_iSelected = -1;
    int m_iHot = -1;                        // menu hot
    CObList m_Buttons;                      // owned
    CObList m_OrigButtons;                  // owned
    BOOL m_bNewResourceItems = FALSE;
    CToolTipCtrl m_wndToolTip;
    void MakeToolTip();
    int m_nTooltipsCount = 0;
    std::vector<CRect> m_toolRects;          // the rectangle each tool was given
    int m_iDragIndex = -1;                  // drop index of a customisation drag
    CRect m_rectDrag;
    CPen m_penDrag;
    CZYSPToolbarButton* m_pDragButton = nullptr;   // not owned
    CPoint m_ptStartDrag{-1, -1};
    BOOL m_bIsDragCopy = FALSE;
    BOOL m_bStretchButton = FALSE;
    CRect m_rectTrack;
    int m_iImagesOffset = 0;
    UINT m_uiOriginalResID = 0;
    BOOL m_bTracked = FALSE;
    CPoint m_ptLastMouse{-1, -1};
    BOOL m_bMenuMode = FALSE;
    CWnd* m_pWndLastCapture = nullptr;      // not owned
    HWND m_hwndLastFocus = nullptr;
    BOOL m_bDisableControlsIfNoHandler = TRUE;
    BOOL m_bRouteCommandsViaFrame = TRUE;
    CRect m_rectGripper;
    CSize m_sizeLast;
    CMap<UINT, UINT, CZYSPToolbarButton*, CZYSPToolbarButton*> m_AcellKeys;
    BOOL m_bDrawBorders = TRUE;
    BOOL m_bGrayDisabledButtons = TRUE;
    BOOL m_bIgnoreSetText = FALSE;
    int m_nMaxLen = 0;
    CZYSPToolbarButton* m_pCustomizeBtn = nullptr;   // the chevron, owned through m_Buttons
    std::unique_ptr<CZYSPToolbarDropTarget> m_pDropTarget;
    BOOL m_bDroppedOnSelf = FALSE;          // the drag that started here ended here
    CRect m_rectWidthShown;                 // the width drag's frame on the screen

    static CSize s_sizeButton;
    static CSize s_sizeImage;
    static CSize s_sizeCurButton;
    static CSize s_sizeCurImage;
    static CSize s_sizeMenuImage;
    static CSize s_sizeMenuButton;
    static BOOL s_bLargeIcons;
    static COLORREF s_clrTextHot;
    static BOOL s_bCustomizeMode;
    static BOOL s_bAltCustomizeMode;
    static BOOL s_bAltCustomization;
    static CZYSPToolbarDropSource* s_pDropSource;   // not owned; null: the shared one
    static BOOL (*s_pUserDefinedQuery)(const CZYSPToolBar* bar);
    static CZYSPToolBar* s_pSelToolbar;
    static CZYSPToolBarImages* s_pUserImages;   // not owned
    static CList<UINT, UINT> s_lstUnpermittedCommands;
    static CList<UINT, UINT> s_lstBasicCommands;
    static BOOL s_bShowAllCommands;
    static CMap<UINT, UINT, int, int> s_DefaultImages;
    static const ZYSPUserToolCommands* s_pUserTools;
    static HHOOK s_hookMouseHelp;
    static HWND s_hwndLastHelpTracked;
    static LRESULT CALLBACK HelpModeMouseProc(int code, WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};
