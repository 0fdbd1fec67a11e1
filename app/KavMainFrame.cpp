/*
 * Routes input for the main window before the framework sees it, and sets up its command bars.
 * Wheel turns go to the panel under the pointer as page scrolls, with unfinished turns remembered
 * per window. PreTranslateMessage uses the key tests to decide whether a key goes straight to a
 * text editor, is swallowed by the active document frame or continues to the accelerators.
 * Creation and notifications also run the base class's handling.
 */
#include "app/KavMainFrame.h"

#include "app/KavApplication.h"
#include "app/KavDocFrame.h"
#include "resources/QuilletResource.h"

#include "framework/controls/WinPanel.h"

#include "toolkit/commandbars/ZYSPToolBar.h"
#include "toolkit/commandbars/ZYSPVisualManagerXP.h"
#include "toolkit/frames/ZYSPFrameImpl.h"

#include <cwchar>

// ---- Wheel ----

BOOL CKavWheelForwarder::Forward(UINT, short delta, CPoint screenPoint)
{
    // The window under the pointer counts, not the one with the focus. A window with no permanent
    // CWnd object gives null, which fails the cast and leaves the wheel to the caller.
    HWND window = ::WindowFromPoint(screenPoint);
    if (!dynamic_cast<CQVWinPanel*>(CWnd::FromHandlePermanent(window)))
        return FALSE;
    return ForwardTo(window, delta);
}

BOOL CKavWheelForwarder::ForwardTo(HWND panel, short delta)
{
    // Windows that went take their leftovers along.
    for (auto it = m_rests.begin(); it != m_rests.end();)
        it = ::IsWindow(it->first) ? std::next(it) : m_rests.erase(it);
    // The remainder is kept per panel, so a part turn over one doesn't count towards another. With
    // no whole notch yet the message still counts as handled, or the frame would pass it on to its
    // base class.
    const int notches = m_rests[panel].Add(delta);
    if (notches == 0)
        return TRUE;
    // A turn away from the user (positive) moves the content up.
    const WPARAM page = notches > 0 ? SB_PAGEUP : SB_PAGEDOWN;
    // The sign has already chosen the direction, so only the size counts here: -2 sends two
    // page-downs, then a single end-of-scroll.
    for (int i = 0; i < std::abs(notches); ++i)
        ::SendMessageW(panel, WM_VSCROLL, page, 0);
    ::SendMessageW(panel, WM_VSCROLL, SB_ENDSCROLL, 0);
    return TRUE;
}

// ---- Editing keys ----

bool IsEditingKey(UINT message, WPARAM key, bool ctrl, bool alt)
{
    if (alt || (message != WM_KEYDOWN && message != WM_CHAR))
        return false;
    // Any typed character belongs to the editor, whichever keys are held, as long as Alt is not.
    if (message == WM_CHAR)
        return true;
    switch (key) {
    case VK_RETURN:
    case VK_DELETE:
    case VK_BACK:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_HOME:
    case VK_END:
    case VK_INSERT:
        return true;
    case 'A':
    case 'C':
    case 'V':
    case 'X':
    case 'Y':
    case 'Z':
        // Without Ctrl the letter's key-down is not claimed; the typed letter comes later as
        // WM_CHAR, which is.
        return ctrl;
    default:
        return false;
    }
}

bool IsLabelCommandKey(UINT message, WPARAM key, bool ctrl, bool shift, bool alt)
{
    // The keys accepted here are all editing keys too, so this test marks exceptions to
    // IsEditingKey. Ctrl+A is not among them and stays with the editor, as do Shift+Delete and
    // Ctrl+Delete.
    if (message != WM_KEYDOWN || alt || shift)
        return false;
    switch (key) {
    case 'Z':
    case 'Y':
    case 'X':
    case 'C':
    case 'V':
        return ctrl;
    case VK_DELETE:
        return !ctrl;
    default:
        return false;
    }
}

bool IsTextEditorWindow(HWND window)
{
    wchar_t name[32] = L"";
    if (!window || !::GetClassNameW(window, name, 32))
        return false;
    // "Edit" must match in full, but rich edit classes carry a version after the name, so only 8
    // characters are compared: "RichEdit20W" and "RICHEDIT50W" both match.
    return _wcsicmp(name, L"Edit") == 0 || _wcsnicmp(name, L"RichEdit", 8) == 0;
}

// ---- Frame ----

IMPLEMENT_DYNCREATE(CKavMainFrame, CQVMainFrame)

BEGIN_MESSAGE_MAP(CKavMainFrame, CQVMainFrame)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

UINT CKavMainFrame::GetToolbarContextMenuId()
{
    return IDR_TOOLBAR_MENU;
}

int CKavMainFrame::OnCreate(LPCREATESTRUCT lpcs)
{
    const int created = CQVMainFrame::OnCreate(lpcs);
    // -1 tells Windows to abandon the window, so no bars are set up for it.
    if (created == -1)
        return -1;
    CZYSPVisualManager::SetDefaultManager(RUNTIME_CLASS(CZYSPVisualManagerXP));
    // A menu opened from a bar leaves the keyboard focus where it was.
    CZYSPFrameImpl::SetPopupBarTakesFocus(FALSE);
    EnableDocking(CBRS_ALIGN_ANY);
    EnableAutoHideBars(CBRS_ALIGN_ANY);
    return created;
}

void CKavMainFrame::OnClose()
{
    // Saved before the base class handles the close, which may destroy the frame.
    if (CKavApplication* app = GetApplication())
        app->SaveGalleryPlacement();
    CQVMainFrame::OnClose();
}

BOOL CKavMainFrame::OnMouseWheel(UINT flags, short delta, CPoint point)
{
    if (ForwardWheelToPane(flags, delta, point))
        return TRUE;
    return CQVMainFrame::OnMouseWheel(flags, delta, point);
}

BOOL CKavMainFrame::PreTranslateMessage(MSG* pMsg)
{
    // An edit box keeps its editing keys: no accelerator takes them, but for
    // the keys of the report's commands that serve a section's label editor
    // (Redo beside an open label, the clipboard into it). An open menu takes
    // them all.
    auto* child = DYNAMIC_DOWNCAST(CKavDocFrame, MDIGetActive());
    if (!CZYSPFrameImpl::GetActivePopup() && IsTextEditorWindow(pMsg->hwnd)) {
        const bool ctrl = ::GetKeyState(VK_CONTROL) < 0;
        const bool alt = ::GetKeyState(VK_MENU) < 0;
        const bool labelCommand = child && child->IsSectionLabelEditor(pMsg->hwnd) &&
                                  IsLabelCommandKey(pMsg->message, pMsg->wParam, ctrl, ::GetKeyState(VK_SHIFT) < 0, alt);
        // FALSE lets the message loop dispatch the key to the editor as usual. Ctrl+C in an
        // ordinary edit box ends here; in a section's label editor labelCommand is true, so it
        // goes on to the checks below.
        if (!labelCommand && IsEditingKey(pMsg->message, pMsg->wParam, ctrl, alt))
            return FALSE;
    }
    // TRUE ends the message: it is neither translated nor dispatched. Editing keys returned above
    // never get this far.
    if (child && child->SwallowsPreviewKey(pMsg))
        return TRUE;
    return CQVMainFrame::PreTranslateMessage(pMsg);
}

BOOL CKavMainFrame::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // The header is read only when lParam is set. The base class gets the notification in either
    // case.
    if (wParam == ZYSM_TOLBARCHANGEALIGN && lParam) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (CKavApplication* app = GetApplication())
            app->SwapFontControls(static_cast<UINT>(header->idFrom), static_cast<DWORD>(header->code));
    }
    return CQVMainFrame::OnNotify(wParam, lParam, pResult);
}
