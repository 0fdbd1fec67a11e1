#pragma once
// The toolkit's replaceable drawing strategy: every bar, button, menu,
// caption, tab and floating frame paints its look through the one active
// visual manager. This class is the base look: classic 3-D edges in the
// system colours.

#include "classlib/DC.h"
#include "classlib/Geometry.h"
#include "classlib/Object.h"
#include "toolkit/commandbars/ZYSPLookReaders.h"

class CWnd;
class CZYSPCaptionBar;
class CZYSPStatusBar;
class CZYSPToolbarComboBoxButton;
class CZYSPToolbarEditBoxButton;

// A button's state as the looks see it.
enum ZYSPButtonState {
    ButtonsIsRegular = 0,
    ButtonsIsPressed = 1,       // pressed or checked
    ButtonsIsHighlighted = 2,   // hot
};

// A group of a task panel, as the panel operations read it.
struct ZYSPPanelGroup {
    CRect captionRect;
    CString name;
    bool special = false;
    bool collapsed = false;
};

// An entry of a task panel group.
struct ZYSPPanelEntry {
    CRect rect;
    CString text;
    int icon = -1;
    bool active = false;   // an entry with a command, drawn as a link
};

class CZYSPVisualManager : public CObject {
    DECLARE_DYNCREATE(CZYSPVisualManager)
public:
    // A manager made with isTemporary FALSE while none is active becomes the
    // active one, and only such a manager clears the active pointer when it goes.
    explicit CZYSPVisualManager(BOOL isTemporary = FALSE);
    ~CZYSPVisualManager() override;
    CZYSPVisualManager(const CZYSPVisualManager&) = delete;
    CZYSPVisualManager& operator=(const CZYSPVisualManager&) = delete;

    // The active manager, made from the default class on first request. Ask
    // anew for every paint; never keep the pointer.
    static CZYSPVisualManager* GetInstance();
    // null: the base look. A class that is not a visual manager is ignored.
    // Deletes the active manager and repaints everything.
    static void SetDefaultManager(CRuntimeClass* managerClass);
    static void RedrawAll();
    // The active manager without making one; null when there is none.
    static CZYSPVisualManager* GetActive() { return s_active; }

    void SetLook2000(BOOL look = TRUE);
    BOOL IsLook2000() const { return look2000; }
    BOOL IsCreatedOnDemand() const { return createdOnDemand; }

    virtual void OnUpdateSystemColors() {}
    // The non-client flag is for the caller's sake; the looks ignore it.
    virtual void OnFillBarBackground(CDC* dc, CZYSPBaseControlBar* bar, CRect clientRect, CRect clipRect,
                                     BOOL nonClientArea = FALSE);
    // Moves rect in by the edges drawn.
    virtual void OnDrawBarBorder(CDC* dc, CZYSPBaseControlBar* bar, CRect& rect);
    virtual void OnDrawMenuBorder(CDC* dc, CZYSPPopupMenu* menu, CRect rect);
    virtual void OnDrawBarGripper(CDC* dc, CRect gripperRect, BOOL horizontal, CZYSPBaseControlBar* bar);
    virtual void OnDrawSeparator(CDC* dc, CZYSPBaseControlBar* bar, CRect rect, BOOL horizontal);
    // Returns the caption text colour; the pin button's rect is not used.
    virtual COLORREF OnFillBarCaption(CDC* dc, CZYSPBaseControlBar* bar, BOOL active, CRect captionRect,
                                      CRect buttonRect);
    // stateFlag: the pane is minimised or pinned, as the glyph tells.
    virtual void OnDrawCaptionButton(CDC* dc, CZYSPCaptionButton* button, BOOL active, BOOL horizontal,
                                     BOOL stateFlag, BOOL disabled);
    virtual void OnDrawMenuSystemButton(CDC* dc, CRect rect, UINT systemCommand, UINT style, BOOL highlighted);
    virtual void OnDrawStatusBarPaneBorder(CDC* dc, CZYSPStatusBar* bar, CRect paneRect, UINT paneId, UINT style);
    // endColor -1: a solid bar; textColor -1: the selection text colour.
    virtual void OnDrawStatusBarProgress(CDC* dc, CZYSPStatusBar* bar, CRect rect, int total, int current,
                                         COLORREF barColor, COLORREF endColor, COLORREF textColor, BOOL showText);
    virtual void OnDrawStatusBarSizeBox(CDC* dc, CZYSPStatusBar* bar, CRect rect);
    virtual void OnDrawComboDropButton(CDC* dc, CRect rect, BOOL disabled, BOOL dropped, BOOL highlighted,
                                       CZYSPToolbarComboBoxButton* button);
    virtual void OnDrawComboBorder(CDC* dc, CRect rect, BOOL disabled, BOOL dropped, BOOL highlighted,
                                   CZYSPToolbarComboBoxButton* button);
    virtual void OnDrawEditBorder(CDC* dc, CRect rect, BOOL disabled, BOOL highlighted,
                                  CZYSPToolbarEditBoxButton* button);
    virtual void OnDrawTearOffCaption(CDC* dc, CRect rect, BOOL active);
    virtual void OnFillButtonInterior(CDC* dc, CZYSPToolbarButton* button, CRect rect, ZYSPButtonState state);
    virtual void OnDrawButtonBorder(CDC* dc, CZYSPToolbarButton* button, CRect rect, ZYSPButtonState state);
    // button: a menu button.
    virtual void OnHighlightMenuItem(CDC* dc, CZYSPToolbarButton* button, CRect rect, COLORREF& textColor);
    virtual void OnHighlightRarelyUsedMenuItems(CDC* dc, CRect rect);
    virtual COLORREF GetToolbarButtonTextColor(CZYSPToolbarButton* button, ZYSPButtonState state);
    virtual COLORREF GetCaptionBarTextColor(CZYSPCaptionBar* bar);
    virtual void OnFillStackPageButton(CDC* dc, CRect& rect, BOOL highlighted, BOOL pressed, COLORREF& textColor);
    virtual void OnDrawStackPageButtonBorder(CDC* dc, CRect& rect, BOOL highlighted, BOOL pressed);
    virtual void OnEraseTabsArea(CDC* dc, CRect rect, const CZYSPBaseTabWnd* tabWnd);
    virtual void OnDrawTab(CDC* dc, CRect tabRect, int tab, BOOL active, const CZYSPBaseTabWnd* tabWnd);
    virtual void OnEraseTabsButton(CDC* dc, CRect rect, CZYSPButton* button, CZYSPBaseTabWnd* tabWnd);
    // stateBits 1: pushed.
    virtual void OnDrawTabsButtonBorder(CDC* dc, CRect& rect, CZYSPButton* button, UINT stateBits,
                                        CZYSPBaseTabWnd* tabWnd);
    // Returns the text colour.
    virtual COLORREF OnFillCommandsListBackground(CDC* dc, CRect rect, BOOL selected = FALSE);
    virtual CSize GetButtonExtraSize() const { return CSize(0, 0); }
    // Returns the caption text colour.
    virtual COLORREF OnFillMiniFrameCaption(CDC* dc, CRect captionRect, CZYSPMiniFrameWnd* frame, BOOL active);
    // borderSizes: left, top, right, bottom widths in its fields.
    virtual void OnDrawMiniFrameBorder(CDC* dc, CZYSPMiniFrameWnd* frame, CRect windowRect, CRect borderSizes);
    virtual void OnDrawHeaderItem(CWnd* control, CDC* dc, CRect& rect, BOOL pressed, BOOL highlighted);
    virtual void OnDrawHeaderArrow(CWnd* control, CDC* dc, CRect& rect, BOOL up);
    virtual void OnFillPanelBackground(CDC* dc, CRect rect);
    virtual void OnDrawPanelGroupCaption(CDC* dc, const ZYSPPanelGroup* group, BOOL highlighted, BOOL unused,
                                         BOOL collapsible);
    virtual void OnFillPanelGroupInterior(CDC*, int /*left*/, int /*top*/, int /*right*/, int /*bottom*/,
                                          BOOL /*special*/) {}
    virtual void OnDrawPanelGroupFrame(CDC* dc, CRect rect, BOOL special, BOOL unused);
    virtual void OnDrawPanelEntry(CDC* dc, const ZYSPPanelEntry* entry, CImageList* images, BOOL hot, BOOL unused);
    virtual int GetMenuImageMargin() const { return 2; }
    virtual BOOL IsLook2000Allowed() const { return TRUE; }

    // The Look 2000 variant: thinner grippers and caption-button borders.
    BOOL look2000 = FALSE;
    // Depth of the shadow that popup menus cast.
    int menuShadowDepth = 6;
    BOOL flatMenuLook = FALSE;
    // A hot image draws its grey shadow and itself one pixel up and left.
    BOOL hotImageShadow = FALSE;
    // Disabled images embossed; else flat in the shadow colour.
    BOOL embossDisabledImages = TRUE;
    // Buttons neither hot nor pressed draw from the strip's faded copy.
    BOOL fadeInactiveImages = FALSE;
    // Panel metrics: the fifth and sixth are a group caption's text offsets,
    // the eighth the gap between an entry's icon and its text.
    int panelMetrics[10] = {12, 12, 15, 25, 13, 7, 12, 5, 4, 1};

protected:
    // Both frames of a sunken or raised edge: rect shrinks by one pixel.
    static void Frame3d(CDC* dc, CRect& rect, COLORREF topLeft, COLORREF bottomRight);
    static void FillColor(CDC* dc, const CRect& rect, COLORREF color);
    static void FrameColor(CDC* dc, const CRect& rect, COLORREF color);
    // The base look's bar border for the facts given.
    void DrawBarBorderEdges(CDC* dc, CRect& rect, DWORD barStyle, bool moveOnly, COLORREF topLeft,
                            COLORREF bottomRight);
    // A tab's image or icon and its label, in textColor.
    void DrawTabContent(CDC* dc, const CRect& tabRect, BOOL active, const ZYSPTabWndFacts& window,
                        const ZYSPTabFacts& facts, COLORREF textColor);
    // A panel entry's icon, then its text after the icon and the entry gap.
    void DrawPanelEntryWith(CDC* dc, const ZYSPPanelEntry& entry, CImageList* images, const CFont& font,
                            COLORREF textColor);
    // A standard menu glyph centred in rect.
    static void DrawGlyphCentered(CDC* dc, const CRect& rect, int glyph, int tone, CPoint offset = CPoint(0, 0));

    BOOL isTemporary = FALSE;
    BOOL createdOnDemand = FALSE;

private:
    static CZYSPVisualManager* s_active;      // owned by the class
    static CRuntimeClass* s_defaultClass;     // null: the base look
};
