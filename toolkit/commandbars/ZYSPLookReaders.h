#pragma once
// What the looks read of the bars, buttons, tab windows and frames that they
// paint. The looks are built before those classes, so each class adds a
// reader from its own source file at start-up:
//
//     static const bool read = ZYSPAddLookReader<ZYSPBarReader>(
//         [](const CZYSPBaseControlBar& bar, ZYSPBarFacts& facts) { ... });
//
// Every reader of a kind runs, in any order, and fills only what its class
// knows (a class tests its own kind first). Facts nobody filled keep the
// plain defaults below, and a look paints that case.

#include "classlib/Geometry.h"
#include "classlib/String.h"

#include <windows.h>
#include <commctrl.h>

#include <vector>

class CDC;
class CImageList;
class CZYSPBaseControlBar;
class CZYSPBaseTabWnd;
class CZYSPButton;
class CZYSPCaptionButton;
class CZYSPMiniFrameWnd;
class CZYSPPopupMenu;
class CZYSPToolbarButton;
class CZYSPToolBarImages;

constexpr COLORREF kZYSPDefaultColor = static_cast<COLORREF>(-1);

// Kinds of bar a look tells apart; a bar may be several (a popup menu bar is
// a toolbar too).
enum ZYSPBarKind : UINT {
    ZYSPBarToolBar = 0x1,
    ZYSPBarMenuBar = 0x2,
    ZYSPBarPopupMenuBar = 0x4,
    ZYSPBarColorBar = 0x8,
    ZYSPBarAutoHideBar = 0x10,
    ZYSPBarDockingPane = 0x20,
    ZYSPBarCaptionBar = 0x40,
    ZYSPBarStackPane = 0x80,
};

struct ZYSPBarFacts {
    UINT kinds = 0;                              // ZYSPBarKind bits
    DWORD barStyle = 0;                          // CBRS_* bits
    bool floating = false;
    bool canFloat = true;
    COLORREF captionBackColor = kZYSPDefaultColor;   // caption bar
    bool colorBarIsToolbar = false;              // a colour bar standing as a toolbar
    bool stackPaneHasPicture = false;            // a stack page with a background picture
    CString windowText;                          // a docking pane's title
    bool buttonExtraSize = false;                // a toolbar whose buttons take the look's extra size
    // A stack page paints its own background; null when it does not.
    void (*fillOwnBackground)(const CZYSPBaseControlBar& bar, CDC* dc, const CRect& rect) = nullptr;
};

enum ZYSPButtonKind : UINT {
    ZYSPButtonMenuButton = 0x1,       // a menu button of a menu bar or popup
    ZYSPButtonShowAll = 0x2,          // the expand button of a short menu
    ZYSPButtonStack = 0x4,            // a large-image button of a stack page
    ZYSPButtonSystemMenu = 0x8,       // the menu bar's system-menu button
};

// Sides on which a menu button's popup opened.
enum class ZYSPPopupSide { None, Below, Above, Right, Left };

struct ZYSPButtonFacts {
    UINT kinds = 0;                   // ZYSPButtonKind bits
    UINT style = 0;                   // TBBS_* bits
    bool editable = true;             // may be edited while the toolbars are customised
    bool inPopupMenuBar = false;
    bool popupOpen = false;           // its popup menu exists
    bool popupVisible = false;
    ZYSPPopupSide popupSide = ZYSPPopupSide::None;
};

// Toolbar-wide settings.
struct ZYSPToolbarSettings {
    bool customizing = false;         // the toolbars are being customised
    COLORREF hotTextColor = kZYSPDefaultColor;
    bool menuShadows = true;          // toolbar parameter "MenuShadows"

    // What the buttons read of the toolbar class's shared state.
    CZYSPToolBarImages* images = nullptr;       // the shared normal strip, not owned
    CZYSPToolBarImages* userImages = nullptr;   // the user strip, not owned
    // The image that the toolbar resources give a command, -1 for none.
    int (*defaultImage)(UINT command) = nullptr;
    // Recent files, OLE verbs, system commands and the like: not editable.
    bool (*isSystemCommand)(UINT command) = nullptr;
    // Set while the application has a user-tools manager: a command the
    // manager runs, and drawing that tool's icon in place of an image.
    bool (*isUserTool)(UINT command) = nullptr;
    void (*drawUserToolIcon)(UINT command, CDC* dc, const CRect& rect) = nullptr;
};

struct ZYSPPopupMenuFacts {
    bool hasParentPopup = false;      // opened from another popup
    bool buttonAgrees = false;        // the opening button lets the border join it
    CSize buttonSize;
    ZYSPPopupSide side = ZYSPPopupSide::None;   // where the popup lies from its button
};

struct ZYSPCaptionButtonFacts {
    UINT hitTest = 0;                 // HTCLOSE, HTMINBUTTON, HTMAXBUTTON ...
    CRect rect;
    bool pushed = false;
    bool hot = false;
};

struct ZYSPTabFacts {
    CString label;
    COLORREF backColor = kZYSPDefaultColor;
    COLORREF textColor = kZYSPDefaultColor;
    CSize imageSize;
    int imageIndex = -1;
    HICON icon = nullptr;                 // not owned
    CImageList* imageList = nullptr;      // not owned
    bool nextIsActive = false;            // the next visible tab is the active one
};

struct ZYSPTabWndFacts {
    bool flat = false;
    bool locationTop = false;             // tabs above the pages
    int tabsHeight = 0;
    bool flatFrame = false;
    bool labelsNoPrefix = false;
};

struct ZYSPTabButtonFacts {
    bool pushed = false;
    bool hot = false;
    bool checked = false;    // BM_GETCHECK
    bool disabled = false;   // the window is disabled
};

struct ZYSPMiniFrameFacts {
    bool hostsToolbar = false;
};

// Readers of one signature, in the order they were added. One list per
// signature, shared by every translation unit.
template <class Reader>
std::vector<Reader>& ZYSPLookReaderList()
{
    static std::vector<Reader> readers;
    return readers;
}

template <class Reader>
bool ZYSPAddLookReader(Reader reader)
{
    ZYSPLookReaderList<Reader>().push_back(reader);
    return true;
}

template <class Reader>
void ZYSPRemoveLookReader(Reader reader)
{
    auto& readers = ZYSPLookReaderList<Reader>();
    std::erase(readers, reader);
}

using ZYSPBarReader = void (*)(const CZYSPBaseControlBar&, ZYSPBarFacts&);
using ZYSPButtonReader = void (*)(const CZYSPToolbarButton&, ZYSPButtonFacts&);
using ZYSPToolbarSettingsReader = void (*)(ZYSPToolbarSettings&);
using ZYSPPopupMenuReader = void (*)(const CZYSPPopupMenu&, ZYSPPopupMenuFacts&);
using ZYSPCaptionButtonReader = void (*)(const CZYSPCaptionButton&, ZYSPCaptionButtonFacts&);
using ZYSPTabWndReader = void (*)(const CZYSPBaseTabWnd&, ZYSPTabWndFacts&);
using ZYSPTabReader = void (*)(const CZYSPBaseTabWnd&, int tab, ZYSPTabFacts&);
using ZYSPTabButtonReader = void (*)(const CZYSPButton&, ZYSPTabButtonFacts&);
using ZYSPMiniFrameReader = void (*)(const CZYSPMiniFrameWnd&, ZYSPMiniFrameFacts&);
// Windows that RedrawAll repaints besides the main window: the toolkit frames
// and the floating mini frames, each list from its own class.
using ZYSPRedrawLister = void (*)(std::vector<HWND>& frames, std::vector<HWND>& miniFrames);

// The facts of one object; a null object reads as the defaults.
ZYSPBarFacts ZYSPReadBar(const CZYSPBaseControlBar* bar);
ZYSPButtonFacts ZYSPReadButton(const CZYSPToolbarButton* button);
ZYSPToolbarSettings ZYSPReadToolbarSettings();
ZYSPPopupMenuFacts ZYSPReadPopupMenu(const CZYSPPopupMenu* menu);
ZYSPCaptionButtonFacts ZYSPReadCaptionButton(const CZYSPCaptionButton* button);
ZYSPTabWndFacts ZYSPReadTabWnd(const CZYSPBaseTabWnd* tabWnd);
ZYSPTabFacts ZYSPReadTab(const CZYSPBaseTabWnd* tabWnd, int tab);
ZYSPTabButtonFacts ZYSPReadTabButton(const CZYSPButton* button);
ZYSPMiniFrameFacts ZYSPReadMiniFrame(const CZYSPMiniFrameWnd* frame);
void ZYSPReadRedrawLists(std::vector<HWND>& frames, std::vector<HWND>& miniFrames);
