#pragma once
// The theme look: toolbars, grippers, separators, caption and push buttons,
// combo boxes, status panes, progress bars, size grips and panel parts drawn
// with the system's visual styles. Every operation falls back to the flat
// look (or the base look where that is the rule) when its theme class is not
// open, so the look runs where the theme library is missing.

#include "toolkit/commandbars/ZYSPVisualManagerXP.h"

class CZYSPButton;

using ZYSPThemeHandle = HANDLE;

// The theme library as the look finds it. Filled from "UxTheme.dll" by name
// unless a table was pinned (ZYSPPinThemeLibrary), so that fallbacks and the
// themed branches can be exercised on any machine.
struct ZYSPThemeLibrary {
    bool loaded = false;   // the library module is there
    ZYSPThemeHandle(WINAPI* openThemeData)(HWND window, LPCWSTR classList) = nullptr;
    HRESULT(WINAPI* closeThemeData)(ZYSPThemeHandle theme) = nullptr;
    HRESULT(WINAPI* drawThemeBackground)(ZYSPThemeHandle theme, HDC dc, int part, int state, const RECT* rect,
                                         const RECT* clip) = nullptr;
};

// Pins the table looks made from now on use instead of the library; null
// goes back to the library. Returns the table pinned before, or null.
const ZYSPThemeLibrary* ZYSPPinThemeLibrary(const ZYSPThemeLibrary* table);

class CZYSPWinXPVisualManager : public CZYSPVisualManagerXP {
    DECLARE_DYNCREATE(CZYSPWinXPVisualManager)
public:
    explicit CZYSPWinXPVisualManager(BOOL isTemporary = FALSE);
    ~CZYSPWinXPVisualManager() override;

    // Closes every open theme class; the handles keep their values until
    // they are opened again.
    void CloseAllThemes();

    // ---- Virtual operations added, in their order ----
    // A stack page's caption button; TRUE in both branches.
    virtual BOOL DrawStackPageButton(CZYSPButton* button, CDC* dc, CRect& rect, COLORREF& textColor);
    virtual BOOL DrawUnusedPart(CDC*, CRect, CWnd*, UINT) { return TRUE; }
    // FALSE without the button theme: the button paints itself. The state
    // bits are ignored.
    virtual BOOL DrawPushButton(CDC* dc, CRect rect, CZYSPButton* button, UINT drawState);

    // ---- Overrides ----
    void OnUpdateSystemColors() override;
    void OnFillBarBackground(CDC* dc, CZYSPBaseControlBar* bar, CRect clientRect, CRect clipRect,
                             BOOL nonClientArea = FALSE) override;
    void OnDrawMenuBorder(CDC* dc, CZYSPPopupMenu* menu, CRect rect) override;
    void OnDrawBarGripper(CDC* dc, CRect gripperRect, BOOL horizontal, CZYSPBaseControlBar* bar) override;
    void OnDrawSeparator(CDC* dc, CZYSPBaseControlBar* bar, CRect rect, BOOL horizontal) override;
    void OnDrawCaptionButton(CDC* dc, CZYSPCaptionButton* button, BOOL active, BOOL horizontal, BOOL stateFlag,
                             BOOL disabled) override;
    void OnDrawMenuSystemButton(CDC* dc, CRect rect, UINT systemCommand, UINT style, BOOL highlighted) override;
    void OnDrawStatusBarPaneBorder(CDC* dc, CZYSPStatusBar* bar, CRect paneRect, UINT paneId, UINT style) override;
    void OnDrawStatusBarProgress(CDC* dc, CZYSPStatusBar* bar, CRect rect, int total, int current,
                                 COLORREF barColor, COLORREF endColor, COLORREF textColor, BOOL showText) override;
    void OnDrawStatusBarSizeBox(CDC* dc, CZYSPStatusBar* bar, CRect rect) override;
    void OnDrawComboDropButton(CDC* dc, CRect rect, BOOL disabled, BOOL dropped, BOOL highlighted,
                               CZYSPToolbarComboBoxButton* button) override;
    void OnDrawComboBorder(CDC* dc, CRect rect, BOOL disabled, BOOL dropped, BOOL highlighted,
                           CZYSPToolbarComboBoxButton* button) override;
    void OnDrawEditBorder(CDC* dc, CRect rect, BOOL disabled, BOOL highlighted,
                          CZYSPToolbarEditBoxButton* button) override;
    void OnFillButtonInterior(CDC* dc, CZYSPToolbarButton* button, CRect rect, ZYSPButtonState state) override;
    void OnDrawButtonBorder(CDC* dc, CZYSPToolbarButton* button, CRect rect, ZYSPButtonState state) override;
    void OnHighlightMenuItem(CDC* dc, CZYSPToolbarButton* button, CRect rect, COLORREF& textColor) override;
    COLORREF OnFillCommandsListBackground(CDC* dc, CRect rect, BOOL selected = FALSE) override;
    CSize GetButtonExtraSize() const override;
    void OnDrawHeaderItem(CWnd* control, CDC* dc, CRect& rect, BOOL pressed, BOOL highlighted) override;
    void OnDrawHeaderArrow(CWnd* control, CDC* dc, CRect& rect, BOOL up) override;
    void OnFillPanelBackground(CDC* dc, CRect rect) override;
    void OnDrawPanelGroupCaption(CDC* dc, const ZYSPPanelGroup* group, BOOL highlighted, BOOL unused,
                                 BOOL collapsible) override;
    void OnFillPanelGroupInterior(CDC* dc, int left, int top, int right, int bottom, BOOL special) override;
    void OnDrawPanelGroupFrame(CDC* dc, CRect rect, BOOL special, BOOL fourth) override;
    void OnDrawPanelEntry(CDC* dc, const ZYSPPanelEntry* entry, CImageList* images, BOOL hot, BOOL unused) override;

    // The open theme classes, null when not open.
    ZYSPThemeHandle toolbarTheme = nullptr;
    ZYSPThemeHandle rebarTheme = nullptr;
    ZYSPThemeHandle buttonTheme = nullptr;
    ZYSPThemeHandle statusTheme = nullptr;
    ZYSPThemeHandle windowTheme = nullptr;
    ZYSPThemeHandle comboTheme = nullptr;
    ZYSPThemeHandle progressTheme = nullptr;
    ZYSPThemeHandle headerTheme = nullptr;
    ZYSPThemeHandle scrollBarTheme = nullptr;
    ZYSPThemeHandle explorerBarTheme = nullptr;

private:
    void DrawPart(ZYSPThemeHandle theme, CDC* dc, int part, int state, const CRect& rect) const;
    bool HasEntryPoints() const;

    ZYSPThemeLibrary m_library;       // the table this look uses
    HMODULE m_themeModule = nullptr;  // owned: freed by the destructor
    int m_reserved = 0;
};
