#pragma once
// What the toolkit's bars, menus and popups ask of the top-level toolkit
// frame they report to, whichever kind it is (MDI, SDI, OLE in place), and
// the pieces of frame behaviour those frames share.

#include "classlib/Geometry.h"
#include "classlib/String.h"

#include <windows.h>
#include <commctrl.h>

class CCmdUI;
class CDC;
class CFrameWnd;
class CZYSPDockManager;
class CObject;
class CWnd;
class CZYSPControlBar;
class CZYSPFrameImpl;

class CZYSPToolkitFrame {
public:
    virtual ~CZYSPToolkitFrame() = default;

    virtual CZYSPFrameImpl& GetFrameImpl() = 0;
    // The application's say before a popup shows; FALSE cancels it.
    virtual BOOL OnShowPopupMenu(CWnd* popup) = 0;
    virtual void OnClosePopupMenu(CWnd* popup) = 0;
    virtual BOOL OnDrawMenuImage(CDC* dc, const CObject* menuButton, const CRect& imageRect) = 0;
    virtual BOOL OnMenuButtonToolHitTest(CObject* button, TOOLINFOW* info) = 0;
    virtual BOOL GetToolbarButtonToolTipText(CObject* button, CString& text) = 0;
    virtual void OnDrawMenuLogo(CDC* dc, CWnd* popup, const CRect& bandRect) = 0;
    virtual BOOL OnTearOffMenu(CWnd* popup, CZYSPControlBar* newBar) = 0;
    // The menu bar's default menu after a reset of the menus.
    virtual void SetDefaultMenu(HMENU menu) = 0;
    // The menu bar shows menu now.
    virtual void OnMenuBarMenuChanged(HMENU) {}
};

// The toolkit frame window is, or null.
CZYSPToolkitFrame* ZYSPToolkitFrameOf(CWnd* window);

// Places a frame's view (AFX_IDW_PANE_FIRST) on rect, below its siblings.
void ZYSPPlaceFrameView(CWnd* view, const CRect& rect);

// Destroys the frame's direct child windows but except; the bars go before
// the class library's end of the frame.
void ZYSPDestroyChildWindows(HWND frame, HWND except = nullptr);

// The toolkit's keyboard and mouse filter of a top-level frame, run before
// the class library's. ZYSPFilterConsumed: the message is handled;
// ZYSPFilterNoTranslate: it goes on without accelerators.
enum ZYSPFilterResult { ZYSPFilterPass, ZYSPFilterConsumed, ZYSPFilterNoTranslate };
// withAccelFlag: the keyboard filter may ask that accelerators be skipped.
ZYSPFilterResult ZYSPFilterFrameMessage(CZYSPFrameImpl& impl, CFrameWnd* frame, MSG* msg, bool withAccelFlag);

// The view-bar commands of the SDI and in-place frames: the check mark and
// the toggle follow the bar's WS_VISIBLE style. The update routes on when
// the manager has no bar of the command's id; the toggle is FALSE then.
void ZYSPUpdateBarCommand(CZYSPDockManager& manager, CCmdUI* cmdUI);
BOOL ZYSPToggleBarCommand(CZYSPDockManager& manager, UINT id);

// The start of a toolkit frame's WM_DESTROY before the class library's: the
// accelerator table goes, the docking layout stops, the direct child windows
// but except go and the frame leaves the list of live frames.
void ZYSPBeginFrameDestroy(CFrameWnd* frame, HACCEL& accelTable, CZYSPDockManager& manager, CZYSPFrameImpl& impl,
                           HWND except = nullptr);
