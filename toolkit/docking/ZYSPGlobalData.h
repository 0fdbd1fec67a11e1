#pragma once
// The toolkit's one process-wide record of system colours, shared brushes,
// fonts, cursors and metrics, with parent-background painting and the
// search for a window's frame.

#include "classlib/GdiObject.h"
#include "classlib/Wnd.h"

class CFrameWnd;

class CZYSPGlobalData {
public:
    CZYSPGlobalData();
    ~CZYSPGlobalData();
    CZYSPGlobalData(const CZYSPGlobalData&) = delete;
    CZYSPGlobalData& operator=(const CZYSPGlobalData&) = delete;

    // Rereads colours and system brushes and rebuilds the dither brush.
    void UpdateSysColors();
    // Rebuilds every font from the menu font and the text heights.
    void UpdateFonts();
    void CleanUp();

    // Paints what the control's parent shows behind it: through the theme
    // library when it can, else the parent's WM_ERASEBKGND, whose result is
    // answered.
    bool DrawParentBackground(CWnd* control, CDC* dc, const RECT* rect = nullptr);
    // The class library's split-bar cursors (30980 horizontal, 30981
    // vertical) from the program's resources, loaded once.
    void LoadSplitCursors();
    // The frame window a window belongs to, null when none.
    CFrameWnd* GetDockSiteFrameWnd(CWnd* window);

    HBRUSH highlight3dBrushHandle = nullptr;   // system brush, not owned
    HBRUSH shadowBrushHandle = nullptr;        // system brush, not owned

    COLORREF buttonFaceColor = 0;
    COLORREF buttonShadowColor = 0;
    COLORREF highlight3dColor = 0;
    COLORREF buttonTextColor = 0;
    COLORREF windowFrameColor = 0;
    COLORREF darkShadow3dColor = 0;
    COLORREF light3dColor = 0;
    COLORREF grayTextColor = 0;
    COLORREF selectionColor = 0;
    COLORREF selectionTextColor = 0;
    COLORREF hotTextColor = RGB(0, 0, 255);

    // The system brushes are wrapped, never deleted; the dither brush is ours.
    CBrush faceBrush;
    CBrush selectionBrush;
    CBrush ditherBrush;
    CBrush darkShadowBrush;

    // Loaded by their users on first use.
    HCURSOR horzSplitCursor = nullptr;
    HCURSOR vertSplitCursor = nullptr;
    HCURSOR pageCaptionCursor = nullptr;
    HCURSOR sizeAllCursor = nullptr;
    HICON defaultToolIcon = nullptr;

    SIZE smallIconSize = {};

    CFont regularFont;
    CFont statusWeightFont;
    CFont boldFont;
    CFont underlineFont;
    CFont verticalFont;          // text running downwards
    CFont verticalCaptionFont;   // text running upwards
    CFont symbolFont;

    bool isOldNT = false;
    int screenBitsPerPixel = 0;

    int dragFrameOutline = 4;
    int dragFrameInner = 3;
    int autoHideStripSpacing = 14;
    int autoHideStripMargin = 4;
    int maxDockedPanePercent = 50;   // of the frame's client area along its side

    int textHeightHorizontal = 0;
    int textHeightVertical = 0;

    HMODULE themeLibrary = nullptr;   // owned, loaded on first use

private:
    void RebuildDitherBrush();
    void ReadSmallIconSize();
};

// Built at start-up before the application object, with the toolkit's names.
extern CZYSPGlobalData zyspGlobalData;

// The brush that tints an area halfway from face to highlight: the solid
// midpoint above 8 bits per pixel, else a checkerboard of the two.
HBRUSH CreateDitherBrush(int bitsPerPixel, COLORREF face, COLORREF highlight);

// The calling thread's memory DC for measuring text, made once and kept to
// the thread's end. A window's DC would cost a query of the window's visible
// region after each of its moves, and bars are measured right after moves.
HDC ZYSPMeasuringDC();
