#pragma once
// What menu buttons and popup menu bars need of the popup menu window that
// hosts a bar: the popup class is built on top of them and installs its
// operations here at start-up. Every operation has a harmless default, so
// callers never test for it: before the popup class is linked in no popup
// opens and a bar stands in a plain window.

#include <windows.h>

class CDC;
class CRect;
class CWnd;
class CZYSPPopupMenu;
class CZYSPPopupMenuBar;
class CZYSPToolbarMenuButton;

struct ZYSPPopupMenuLink {
    // A new popup object of the default class, its window not made yet.
    CZYSPPopupMenu* (*create)() = [](void) -> CZYSPPopupMenu* { return nullptr; };
    // Makes and shows the popup's window at the screen point with parent as
    // its owner; the popup takes menu (null when it holds its items
    // already). FALSE when the window could not be made: the popup object
    // is gone then.
    BOOL (*show)(CZYSPPopupMenu* popup, CWnd* parent, int x, int y, HMENU menu) =
        [](CZYSPPopupMenu*, CWnd*, int, int, HMENU) -> BOOL { return FALSE; };
    // The popup as a window, and the popup a window is (null when it is none).
    CWnd* (*window)(CZYSPPopupMenu* popup) = [](CZYSPPopupMenu*) -> CWnd* { return nullptr; };
    CZYSPPopupMenu* (*fromWindow)(CWnd* window) = [](CWnd*) -> CZYSPPopupMenu* { return nullptr; };
    // The bar the popup hosts.
    CZYSPPopupMenuBar* (*menuBar)(CZYSPPopupMenu* popup) = [](CZYSPPopupMenu*) -> CZYSPPopupMenuBar* {
        return nullptr;
    };
    // The menu button that opened the popup, null for a context menu.
    void (*setParentButton)(CZYSPPopupMenu* popup, CZYSPToolbarMenuButton* button) =
        [](CZYSPPopupMenu*, CZYSPToolbarMenuButton*) {};
    CZYSPToolbarMenuButton* (*parentButton)(CZYSPPopupMenu* popup) = [](CZYSPPopupMenu*) -> CZYSPToolbarMenuButton* {
        return nullptr;
    };
    // The open popup that has the keys and the mouse now (the last of its
    // chain), null when no popup is open.
    CZYSPPopupMenu* (*activePopup)() = []() -> CZYSPPopupMenu* { return nullptr; };
    // The popup whose item opened this one, null for the first of a chain.
    CZYSPPopupMenu* (*parentPopup)(CZYSPPopupMenu* popup) = [](CZYSPPopupMenu*) -> CZYSPPopupMenu* {
        return nullptr;
    };
    // 1 below the button, 3 to its right.
    void (*setDropDirection)(CZYSPPopupMenu* popup, int direction) = [](CZYSPPopupMenu*, int) {};
    // The window that receives the popup's commands instead of the bar's
    // owner; null for none.
    void (*setMessageTarget)(CZYSPPopupMenu* popup, CWnd* target) = [](CZYSPPopupMenu*, CWnd*) {};
    CWnd* (*messageTarget)(CZYSPPopupMenu* popup) = [](CZYSPPopupMenu*) -> CWnd* { return nullptr; };
    // The popup in track mode hands its command to the context-menu manager.
    BOOL (*isTrackMode)(CZYSPPopupMenu* popup) = [](CZYSPPopupMenu*) -> BOOL { return FALSE; };
    // Closes the popup, and with closeParent the popups it came from.
    void (*closeMenu)(CZYSPPopupMenu* popup, BOOL closeParent) = [](CZYSPPopupMenu*, BOOL) {};
    void (*saveCustomizedItems)(CZYSPPopupMenu* popup) = [](CZYSPPopupMenu*) {};
    // The popup becomes the active one again, the one keys go to.
    void (*activate)(CZYSPPopupMenu* popup) = [](CZYSPPopupMenu*) {};
    // Sizes and places the popup for its bar's new contents.
    void (*recalcLayout)(CZYSPPopupMenu* popup) = [](CZYSPPopupMenu*) {};
    // The sound of a menu command being chosen.
    void (*playCommandSound)() = [] {};
    // Hands a track-mode popup's chosen command to the context-menu manager.
    void (*chooseTrackedCommand)(UINT command) = [](UINT) {};
    // Rebuilds a short popup with all its items.
    void (*showAllCommands)(CZYSPPopupMenu* popup) = [](CZYSPPopupMenu*) {};
    // The frame the popup reports to draws an image for a row that shows
    // none of its own; FALSE when it drew none.
    BOOL (*drawMenuImage)(CZYSPPopupMenu* popup, CDC* dc, const CZYSPToolbarMenuButton* button,
                          const CRect& imageRect) = [](CZYSPPopupMenu*, CDC*, const CZYSPToolbarMenuButton*,
                                                       const CRect&) -> BOOL { return FALSE; };
};

// The operations in force: the defaults until the popup class installs its own.
const ZYSPPopupMenuLink& ZYSPPopupMenus();
// link must live as long as the program; null puts the defaults back.
void ZYSPSetPopupMenuLink(const ZYSPPopupMenuLink* link);
