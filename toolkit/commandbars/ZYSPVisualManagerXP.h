#pragma once
// The flat look: bars on a slightly lightened face colour, menus on a tinted
// window colour with an image gutter, hot and pressed items filled with
// colours blended from the selection colour and framed with it, open menu
// buttons joined to their popup, dotted grippers.

#include "classlib/GdiObject.h"
#include "toolkit/commandbars/ZYSPVisualManager.h"

// The colours the flat look's table is made from.
struct ZYSPFlatLookInputs {
    COLORREF face = 0;
    COLORREF shadow = 0;
    COLORREF darkShadow = 0;
    COLORREF selection = 0;   // COLOR_HIGHLIGHT
    COLORREF window = 0;      // COLOR_WINDOW
    int bitsPerPixel = 32;
};

// The flat look's derived colours.
struct ZYSPFlatLookColors {
    COLORREF barBack = 0;
    COLORREF menuBack = 0;
    COLORREF darkFace = 0;
    COLORREF lightFace = 0;
    COLORREF highlight = 0;
    COLORREF pressed = 0;
    COLORREF checked = 0;
    COLORREF lightShadow = 0;
    COLORREF separator = 0;
    COLORREF paneBorder = 0;
    COLORREF menuBorder = 0;
    COLORREF selectionBorder = 0;
    COLORREF frame = 0;
};

class CZYSPVisualManagerXP : public CZYSPVisualManager {
    DECLARE_DYNCREATE(CZYSPVisualManagerXP)
public:
    explicit CZYSPVisualManagerXP(BOOL isTemporary = FALSE);
    ~CZYSPVisualManagerXP() override;

    // The table for the given colours; 8 bits per pixel or fewer keep the
    // plain system colours.
    static ZYSPFlatLookColors ComputeColors(const ZYSPFlatLookInputs& inputs);
    // The inputs as the global data and the system give them now.
    static ZYSPFlatLookInputs CurrentInputs();
    // Rebuilds the brushes and the pen from a table.
    void ApplyColors(const ZYSPFlatLookColors& colors);
    const ZYSPFlatLookColors& GetColors() const { return m_colors; }

    void OnUpdateSystemColors() override;
    void OnFillBarBackground(CDC* dc, CZYSPBaseControlBar* bar, CRect clientRect, CRect clipRect,
                             BOOL nonClientArea = FALSE) override;
    void OnDrawBarBorder(CDC* dc, CZYSPBaseControlBar* bar, CRect& rect) override;
    void OnDrawMenuBorder(CDC* dc, CZYSPPopupMenu* menu, CRect rect) override;
    void OnDrawBarGripper(CDC* dc, CRect gripperRect, BOOL horizontal, CZYSPBaseControlBar* bar) override;
    void OnDrawSeparator(CDC* dc, CZYSPBaseControlBar* bar, CRect rect, BOOL horizontal) override;
    COLORREF OnFillBarCaption(CDC* dc, CZYSPBaseControlBar* bar, BOOL active, CRect captionRect,
                              CRect buttonRect) override;
    void OnDrawCaptionButton(CDC* dc, CZYSPCaptionButton* button, BOOL active, BOOL horizontal, BOOL stateFlag,
                             BOOL disabled) override;
    void OnDrawMenuSystemButton(CDC* dc, CRect rect, UINT systemCommand, UINT style, BOOL highlighted) override;
    void OnDrawStatusBarPaneBorder(CDC* dc, CZYSPStatusBar* bar, CRect paneRect, UINT paneId, UINT style) override;
    void OnDrawComboDropButton(CDC* dc, CRect rect, BOOL disabled, BOOL dropped, BOOL highlighted,
                               CZYSPToolbarComboBoxButton* button) override;
    void OnDrawComboBorder(CDC* dc, CRect rect, BOOL disabled, BOOL dropped, BOOL highlighted,
                           CZYSPToolbarComboBoxButton* button) override;
    void OnDrawTearOffCaption(CDC* dc, CRect rect, BOOL active) override;
    void OnFillButtonInterior(CDC* dc, CZYSPToolbarButton* button, CRect rect, ZYSPButtonState state) override;
    void OnDrawButtonBorder(CDC* dc, CZYSPToolbarButton* button, CRect rect, ZYSPButtonState state) override;
    void OnHighlightMenuItem(CDC* dc, CZYSPToolbarButton* button, CRect rect, COLORREF& textColor) override;
    void OnHighlightRarelyUsedMenuItems(CDC* dc, CRect rect) override;
    COLORREF GetToolbarButtonTextColor(CZYSPToolbarButton* button, ZYSPButtonState state) override;
    void OnEraseTabsArea(CDC* dc, CRect rect, const CZYSPBaseTabWnd* tabWnd) override;
    void OnDrawTab(CDC* dc, CRect tabRect, int tab, BOOL active, const CZYSPBaseTabWnd* tabWnd) override;
    void OnEraseTabsButton(CDC* dc, CRect rect, CZYSPButton* button, CZYSPBaseTabWnd* tabWnd) override;
    void OnDrawTabsButtonBorder(CDC* dc, CRect& rect, CZYSPButton* button, UINT stateBits,
                                CZYSPBaseTabWnd* tabWnd) override;
    COLORREF OnFillCommandsListBackground(CDC* dc, CRect rect, BOOL selected = FALSE) override;
    COLORREF OnFillMiniFrameCaption(CDC* dc, CRect captionRect, CZYSPMiniFrameWnd* frame, BOOL active) override;
    void OnDrawMiniFrameBorder(CDC* dc, CZYSPMiniFrameWnd* frame, CRect windowRect, CRect borderSizes) override;
    void OnDrawPanelGroupCaption(CDC* dc, const ZYSPPanelGroup* group, BOOL highlighted, BOOL unused,
                                 BOOL collapsible) override;
    void OnFillPanelGroupInterior(CDC* dc, int left, int top, int right, int bottom, BOOL special) override;
    void OnDrawPanelGroupFrame(CDC*, CRect, BOOL, BOOL) override {}
    void OnDrawPanelEntry(CDC* dc, const ZYSPPanelEntry* entry, CImageList* images, BOOL hot, BOOL unused) override;
    int GetMenuImageMargin() const override { return 3; }
    BOOL IsLook2000Allowed() const override { return FALSE; }

    virtual void CreatePatternBrushes();
    // Extends rect by 4 pixels towards the side where the button's popup opened.
    virtual void ExtendRectTowardPopup(CZYSPToolbarButton* button, CRect& rect);

    // A popup's border opens where it touches the menu button that opened it.
    BOOL joinMenuToButton = TRUE;

protected:
    // A docking pane's title over its gripper lines.
    static void DrawDockingPaneTitle(CDC* dc, const CRect& lines, BOOL horizontal, const CString& text);
    // The standard glyph of a caption button, -1 for none.
    static int CaptionButtonGlyph(UINT hitTest, BOOL horizontal, BOOL stateFlag);

    CBrush horzLinesBrush;
    CBrush vertLinesBrush;
    CBrush barBackBrush;
    CBrush menuBackBrush;
    CBrush lightFaceBrush;
    CBrush highlightBrush;
    CBrush pressedBrush;
    CBrush checkedBrush;
    CPen separatorPen;
    CBrush frameBrush;

private:
    ZYSPFlatLookColors m_colors;

    static void ExtendTowardSide(ZYSPPopupSide side, CRect& rect);
    // The interior rect of a button in a state, less one pixel at right and bottom where the look says.
    static CRect ButtonRect(const ZYSPButtonFacts& facts, CRect rect, ZYSPButtonState state);
    // Black or white, whichever reads on the highlight colour.
    COLORREF TextOnHighlight() const;
    int MenuImageWidth() const;
};
