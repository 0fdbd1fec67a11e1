/*
 * Gives a frame window its stored placement, a menu bar in place of the Win32 menu, its
 * user-defined and torn-off toolbars, and the routing of keys and clicks while a popup is open.
 * Storage and popups are reached through two tables of function pointers, s_workspace and s_popup,
 * and a step whose table is not set is skipped. Keys go to the active popup first, then to
 * assigned shortcuts, then to the toolbars as menu characters. A process-wide list of frames is
 * kept by OnFrameCreated and OnFrameDestroyed.
 */
#include "ZYSPFrameImpl.h"

#include "toolkit/frames/ZYSPMenuBar.h"
#include "toolkit/frames/ZYSPToolkitFrame.h"

#include "toolkit/commandbars/ZYSPLookReaders.h"
#include "toolkit/commandbars/ZYSPPopupMenuBar.h"
#include "toolkit/commandbars/ZYSPToolBar.h"
#include "toolkit/commandbars/ZYSPToolbarButton.h"
#include "toolkit/customize/ZYSPKeyboardManager.h"
#include "toolkit/docking/ZYSPDockBar.h"
#include "toolkit/docking/ZYSPDockManager.h"
#include "toolkit/docking/ZYSPNames.h"
#include "toolkit/docking/ZYSPRegistry.h"
#include "toolkit/res/ToolkitResource.h"

#include "classlib/FrameWnd.h"
#include "classlib/WinApp.h"

#include <algorithm>

const ZYSPWorkspaceLink* CZYSPFrameImpl::s_workspace = nullptr;
const ZYSPPopupLink* CZYSPFrameImpl::s_popup = nullptr;
BOOL CZYSPFrameImpl::s_bPopupBarTakesFocus = TRUE;

namespace {

// WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_HIDE_INPLACE
constexpr DWORD kUserToolbarStyle = 0x50402808;
// Added to the bar's own style after its window is made, on each of the three paths that make a
// bar: new, loaded and torn off.
constexpr DWORD kUserToolbarBarStyle = CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC;

// A local static is built on first use, so the list is there whatever the order in which files are
// initialized.
std::vector<CFrameWnd*>& LiveFrames()
{
    static std::vector<CFrameWnd*> frames;
    return frames;
}

// The variable exists only so that its initializer runs at start-up. The list is read at each
// call, and frames without a window are left out.
const bool redrawListed = ZYSPAddLookReader<ZYSPRedrawLister>([](std::vector<HWND>& frames, std::vector<HWND>&) {
    for (CFrameWnd* frame : LiveFrames()) {
        if (::IsWindow(frame->GetSafeHwnd()))
            frames.push_back(frame->GetSafeHwnd());
    }
});

// A bar is the user's own when its toolkit frame lists it so.
const bool userDefinedQuery = [] {
    CZYSPToolBar::SetUserDefinedQuery([](const CZYSPToolBar* bar) -> BOOL {
        // A bar with no dock site frame is looked up through its top-level frame instead.
        CWnd* frame = bar->GetDockSiteFrame();
        if (!frame)
            frame = bar->GetTopLevelFrame();
        CZYSPToolkitFrame* toolkitFrame = frame ? ZYSPToolkitFrameOf(frame) : nullptr;
        return toolkitFrame
               && toolkitFrame->GetFrameImpl().GetUserToolbars().Find(const_cast<CZYSPToolBar*>(bar)) != nullptr;
    });
    return true;
}();

// Prefix "ControlBars-TearOff" with index 2 gives "ControlBars-TearOff-2".
CString KeyOf(const CString& prefix, int index)
{
    CString key;
    key.Format(L"%s-%d", prefix.GetString(), index);
    return key;
}

// Visits until the visitor returns false. The position moves on before the visit, so a visitor may
// destroy the bar it is given. The cast is unchecked: the list may hold nothing but toolbars.
template <class Visit> void ForEachToolbar(const CObList& list, Visit visit)
{
    for (POSITION at = list.GetHeadPosition(); at;) {
        if (!visit(static_cast<CZYSPToolBar*>(list.GetNext(at))))
            return;
    }
}

// The window goes while the object is still whole, so its handlers can run. The bar must come from
// new and must not delete itself with its window.
void DestroyBar(CZYSPToolBar* bar)
{
    if (::IsWindow(bar->GetSafeHwnd()))
        bar->DestroyWindow();
    delete bar;
}

} // namespace

// Takes the monitor nearest to the point, so a point off every screen still gives a usable area.
// The primary monitor's work area is the fallback.
CRect ZYSPWorkAreaNear(CPoint point)
{
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    HMONITOR monitor = ::MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST);
    if (monitor && ::GetMonitorInfoW(monitor, &info))
        return CRect(info.rcWork);
    CRect work;
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}


// A start that asks for a minimized or maximized window outranks the stored state;
// ZYSPApplyWindowPlacement replaces only the other commands.
BOOL ZYSPIsForcedShowCommand(int showCmd)
{
    return showCmd == SW_SHOWMINIMIZED || showCmd == SW_SHOWMAXIMIZED || showCmd == SW_MINIMIZE ||
           showCmd == SW_SHOWMINNOACTIVE;
}

void ZYSPApplyWindowPlacement(CREATESTRUCTW& cs, int& appShowCmd, BOOL loaded, const ZYSPStoredPlacement& placement,
                              const CRect& workArea)
{
    // With nothing stored the frame starts maximized, whatever the command was, and cs keeps its
    // own place.
    if (!loaded) {
        appShowCmd = SW_SHOWMAXIMIZED;
        return;
    }
    const int showCmd = placement.showCmd == SW_SHOWMAXIMIZED ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    if (!ZYSPIsForcedShowCommand(appShowCmd))
        appShowCmd = showCmd;
    CRect visible;
    if (!visible.IntersectRect(&placement.rect, &workArea))
        return;   // wholly off the work area: the frame's own place
    // Only the top left corner is moved into the work area, and the size stays. A stored 800 x 600
    // window at (-100, 50), on a work area starting at (0, 0), opens at (0, 50) and is still 800 x
    // 600.
    cs.x = visible.left;
    cs.y = visible.top;
    cs.cx = placement.rect.Width();
    cs.cy = placement.rect.Height();
}

CZYSPFrameImpl::CZYSPFrameImpl(CFrameWnd* frame) : m_pFrame(frame) {}

CZYSPFrameImpl::~CZYSPFrameImpl()
{
    // Does no harm when the frame has already been taken out: there is then nothing to erase.
    OnFrameDestroyed();
    // The user-defined list only refers to its bars, like the frame's
    // other bars; the torn-off bars were made here and go with the frame.
    m_listUserDefinedToolbars.RemoveAll();
    ForEachToolbar(m_listTearOffToolbars, [](CZYSPToolBar* bar) {
        DestroyBar(bar);
        return true;
    });
    m_listTearOffToolbars.RemoveAll();
}

// A reference to the list itself, so creating or destroying a frame during a walk over it
// invalidates the iterators.
const std::vector<CFrameWnd*>& CZYSPFrameImpl::GetLiveFrames()
{
    return LiveFrames();
}

// A second call for the same frame adds nothing, so one removal is enough.
void CZYSPFrameImpl::OnFrameCreated()
{
    auto& frames = LiveFrames();
    if (std::find(frames.begin(), frames.end(), m_pFrame) == frames.end())
        frames.push_back(m_pFrame);
}

void CZYSPFrameImpl::OnFrameDestroyed()
{
    auto& frames = LiveFrames();
    frames.erase(std::remove(frames.begin(), frames.end(), m_pFrame), frames.end());
}

// A popup whose window is gone counts as none. A result other than null also means that s_popup is
// set, which ProcessPopupClick and ProcessMouseMove rely on.
CWnd* CZYSPFrameImpl::GetActivePopup()
{
    CWnd* popup = s_popup && s_popup->activePopup ? s_popup->activePopup() : nullptr;
    return ::IsWindow(popup->GetSafeHwnd()) ? popup : nullptr;
}

CFrameWnd* CZYSPFrameImpl::GetDesignatedMenuFrame()
{
    return s_popup && s_popup->designatedMenuFrame ? s_popup->designatedMenuFrame() : nullptr;
}

void CZYSPFrameImpl::SetDesignatedMenuFrame(CFrameWnd* frame)
{
    if (s_popup && s_popup->setDesignatedMenuFrame)
        s_popup->setDesignatedMenuFrame(frame);
}

// ---- Creation and persistence ----

void CZYSPFrameImpl::LoadFrameState()
{
    if (s_workspace && s_workspace->loadState)
        s_workspace->loadState(*this);
}

void CZYSPFrameImpl::RestoreWindowPlacement(CREATESTRUCTW& cs)
{
    // A structure without an instance handle is left as it is, just as when there is no loader.
    if (!s_workspace || !s_workspace->loadWindowPlacement || !cs.hInstance)
        return;
    ZYSPStoredPlacement placement;
    // The loader is handed the place the frame would have had anyway.
    placement.rect = CRect(cs.x, cs.y, cs.x + cs.cx, cs.y + cs.cy);
    const BOOL loaded = s_workspace->loadWindowPlacement(placement);
    CWinApp* app = AfxGetApp();
    int showCmd = app ? app->m_nCmdShow : SW_SHOWNORMAL;
    // The monitor is chosen by the stored rectangle's top left corner. When nothing was loaded the
    // work area is not read, so an empty one will do.
    ZYSPApplyWindowPlacement(cs, showCmd, loaded, placement,
                             loaded ? ZYSPWorkAreaNear(placement.rect.TopLeft()) : CRect());
    // Written back to the application, so that the code that first shows the frame can use the
    // stored state.
    if (app)
        app->m_nCmdShow = showCmd;
}

void CZYSPFrameImpl::OnCloseFrame()
{
    if (!s_workspace)
        return;
    // The frame's state is saved before the window is looked at, so it is stored even when the
    // placement cannot be read.
    if (s_workspace->saveFrameState)
        s_workspace->saveFrameState(*this);
    WINDOWPLACEMENT windowPlacement{};
    // GetWindowPlacement needs the structure's length set beforehand.
    windowPlacement.length = sizeof(windowPlacement);
    if (!::IsWindow(m_pFrame->GetSafeHwnd()) || !m_pFrame->GetWindowPlacement(&windowPlacement))
        return;
    ZYSPStoredPlacement placement;
    // A frame closed while minimized is stored as normal, so it does not come back as an icon.
    placement.showCmd = windowPlacement.showCmd == SW_SHOWMAXIMIZED ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    placement.flags = static_cast<int>(windowPlacement.flags);
    // The normal position is in work-area coordinates.
    CRect work;
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    placement.rect = windowPlacement.rcNormalPosition;
    // With a taskbar 60 wide at the left edge, a normal position starting at 100 is stored as 160
    // on the screen.
    placement.rect.OffsetRect(work.left, work.top);
    if (s_workspace->saveWindowPlacement)
        s_workspace->saveWindowPlacement(placement);
}

// ---- The menu bar ----

void CZYSPFrameImpl::SetMenuBar(CZYSPMenuBar* bar)
{
    m_pMenuBar = bar;
    if (!bar || !m_pFrame)
        return;
    // The menu is read before it is taken off below. A later call would find none on the frame and
    // remember null.
    m_hDefaultMenu = ::IsWindow(m_pFrame->GetSafeHwnd()) ? ::GetMenu(m_pFrame->GetSafeHwnd()) : nullptr;
    bar->OnDefaultMenuLoaded(m_hDefaultMenu);
    bar->CreateFromMenu(m_hDefaultMenu, TRUE, FALSE);
    // SetMenu detaches the old menu without destroying it, so m_hDefaultMenu stays usable after
    // this.
    if (::IsWindow(m_pFrame->GetSafeHwnd()))
        PutWin32Menu(m_pFrame->GetSafeHwnd(), nullptr);
    bar->SetDefaultMenuResId(m_nIDDefaultResource);
}

void CZYSPFrameImpl::PutWin32Menu(HWND frame, HMENU menu)
{
    // SetMenu redraws the frame even when the menu is the same, hence the test.
    if (::GetMenu(frame) != menu)
        ::SetMenu(frame, menu);
}

void CZYSPFrameImpl::DeactivateMenu()
{
    if (!CZYSPToolBar::IsCustomizeMode() && GetActivePopup() && m_pMenuBar)
        m_pMenuBar->Deactivate();
}

// ---- User-defined toolbars ----

BOOL CZYSPFrameImpl::IsUserDefinedToolbar(const CZYSPControlBar* bar) const
{
    // Goes by the id range alone, both ends included; the list of user-defined bars is not asked.
    const UINT id = static_cast<UINT>(bar->GetDlgCtrlID());
    return id >= m_uiUserToolbarFirst && id <= m_uiUserToolbarLast;
}

// Takes over the bar: if its window cannot be made, the bar is deleted and null returned, so a
// caller must go on with the result and not with the pointer it passed.
CZYSPToolBar* CZYSPFrameImpl::CreateUserStyleBar(CZYSPToolBar* bar, UINT id)
{
    if (!bar->Create(m_pFrame, kUserToolbarStyle, id)) {
        delete bar;
        return nullptr;
    }
    return bar;
}

BOOL CZYSPFrameImpl::BelongsHere(CWnd* bar) const
{
    return bar->GetTopLevelFrame() == m_pFrame;
}

// Gives the new bar the lowest free id of the user range and floats it. Returns null, after a
// message, when no id is free, and null without one when the window cannot be made.
CZYSPToolBar* CZYSPFrameImpl::CreateNewToolbar(LPCTSTR name)
{
    UINT id = static_cast<UINT>(-1);
    const UINT none = static_cast<UINT>(-1);
    // A range from 100 to 139 has room for 40 bars. The value -1 at either end means that no range
    // was set.
    if (m_uiUserToolbarFirst != none && m_uiUserToolbarLast != none && m_uiUserToolbarFirst <= m_uiUserToolbarLast &&
        static_cast<UINT>(m_listUserDefinedToolbars.GetCount()) < m_uiUserToolbarLast - m_uiUserToolbarFirst + 1) {
        for (UINT candidate = m_uiUserToolbarFirst; candidate <= m_uiUserToolbarLast && id == none; ++candidate) {
            bool taken = false;
            // The walk stops at the first match, so a later bar cannot reset taken. With 100, 101
            // and 103 in use, the search ends at 102.
            ForEachToolbar(m_listUserDefinedToolbars, [&](CZYSPToolBar* bar) {
                taken = static_cast<UINT>(bar->GetDlgCtrlID()) == candidate;
                return !taken;
            });
            if (!taken)
                id = candidate;
            if (candidate == none)
                break;
        }
    }
    if (id == none) {
        CString pattern, text;
        pattern.LoadString(IDS_ZYSP_TOO_MANY_TOOLBARS);
        text.Format(pattern.GetString(), static_cast<int>(m_uiUserToolbarLast - m_uiUserToolbarFirst + 1));
        AfxMessageBox(text.GetString(), MB_ICONINFORMATION);
        return nullptr;
    }
    CZYSPToolBar* bar = CreateUserStyleBar(new CZYSPToolBar, id);
    if (!bar)
        return nullptr;
    bar->SetWindowText(name);
    bar->SetBarStyle(bar->GetBarStyle() | kUserToolbarBarStyle);
    bar->EnableDocking(CBRS_ALIGN_ANY);
    CRect barRect;
    bar->GetWindowRect(&barRect);
    // The middle of the screen becomes the bar's top left corner, not its centre.
    const CPoint corner(::GetSystemMetrics(SM_CXFULLSCREEN) / 2, ::GetSystemMetrics(SM_CYFULLSCREEN) / 2);
    bar->FloatControlBar(CRect(corner, barRect.Size()), 0, true);
    // A new floating bar lays out in one row.
    bar->SetMRUWidth(0x7FFF);
    m_pFrame->RecalcLayout(TRUE);
    m_listUserDefinedToolbars.AddTail(bar);
    return bar;
}

BOOL CZYSPFrameImpl::DeleteToolbar(CZYSPToolBar* bar)
{
    // Bars outside the user-defined list are refused and left untouched. After TRUE the caller's
    // pointer is dead.
    POSITION at = m_listUserDefinedToolbars.Find(bar);
    if (!at)
        return FALSE;
    m_listUserDefinedToolbars.RemoveAt(at);
    bar->RemoveStateFromRegistry(m_strControlBarRegEntry.GetString(), -1, -1);
    // The dock bar has to let go of the bar before it is deleted, or it would keep a dangling
    // pointer.
    if (CZYSPDockBar* dockBar = bar->GetParentDockBar())
        dockBar->RemoveControlBar(bar);
    DestroyBar(bar);
    m_pFrame->RecalcLayout(TRUE);
    return TRUE;
}

void CZYSPFrameImpl::LoadUserToolbars()
{
    const UINT none = static_cast<UINT>(-1);
    if (m_uiUserToolbarFirst == none || m_uiUserToolbarLast == none || m_uiUserToolbarFirst > m_uiUserToolbarLast)
        return;
    // Which ids were stored is found by trial: each gets a real bar, and one whose state does not
    // load is destroyed again. A bar that cannot be created is passed over.
    for (UINT id = m_uiUserToolbarFirst; id <= m_uiUserToolbarLast; ++id) {
        CZYSPToolBar* bar = CreateUserStyleBar(new CZYSPToolBar, id);
        if (bar) {
            if (bar->LoadState(m_strControlBarRegEntry.GetString(), -1, -1)) {
                bar->SetBarStyle(bar->GetBarStyle() | kUserToolbarBarStyle);
                bar->EnableDocking(CBRS_ALIGN_ANY);
                // Docked only after LoadState, so the stored state is in the bar by then;
                // LoadTearOffBars keeps the same order.
                if (m_pDockManager)
                    m_pDockManager->DockControlBar(bar, 0, nullptr);
                m_listUserDefinedToolbars.AddTail(bar);
            } else {
                DestroyBar(bar);
            }
        }
        if (id == m_uiUserToolbarLast)
            break;
    }
}

void CZYSPFrameImpl::SaveUserToolbars(BOOL onlyThisFrame)
{
    ForEachToolbar(m_listUserDefinedToolbars, [&](CZYSPToolBar* bar) {
        if (!onlyThisFrame || BelongsHere(bar))
            bar->SaveState(m_strControlBarRegEntry.GetString(), -1, -1);
        return true;
    });
}

// ---- Torn-off toolbars ----

void CZYSPFrameImpl::AddTearOffBar(CZYSPToolBar* bar)
{
    m_listTearOffToolbars.AddTail(bar);
}

void CZYSPFrameImpl::RemoveTearOffBar(CWnd* bar)
{
    // Only forgets the bar. It is not destroyed, and the destructor will no longer delete it.
    if (POSITION at = m_listTearOffToolbars.Find(bar))
        m_listTearOffToolbars.RemoveAt(at);
}

CString CZYSPFrameImpl::TearOffPrefix()
{
    // The path is joined to the prefix without a separator, so it must bring its own. Without a
    // workspace the prefix stands alone.
    CString path = s_workspace && s_workspace->regSectionPath ? s_workspace->regSectionPath() : CString();
    return path + zyspTearOffPrefix;
}

void CZYSPFrameImpl::SaveTearOffBars(BOOL onlyThisFrame)
{
    const CString prefix = TearOffPrefix();
    {
        // Deletion stops at the first number with no key, which is enough because keys are
        // numbered from 0 without gaps.
        CZYSPRegistry registry;
        // All old keys go first, so that fewer bars leave no stale key.
        for (int n = 0; registry.DeleteKey(KeyOf(prefix, n).GetString()); ++n) {
        }
    }
    int index = 0;
    ForEachToolbar(m_listTearOffToolbars, [&](CZYSPToolBar* bar) {
        if (onlyThisFrame && !BelongsHere(bar))
            return true;
        CZYSPRegistry registry;
        // When a key cannot be made, the index stays and the next bar uses it, so no gap arises at
        // which LoadTearOffBars would stop.
        if (!registry.CreateKey(KeyOf(prefix, index).GetString()))
            return true;
        CString name;
        bar->GetWindowText(name);
        registry.Write(L"ID", static_cast<DWORD>(bar->GetDlgCtrlID()));
        registry.Write(L"Name", name.GetString());
        // Two records are kept: the object itself, from which loading makes the bar again, and the
        // SaveState data, which is read once the bar has a window.
        registry.Write(L"State", static_cast<CObject*>(bar));
        bar->SaveState(prefix.GetString(), index, -1);
        ++index;
        return true;
    });
}

BOOL CZYSPFrameImpl::LoadDockState(LPCTSTR path)
{
    // The state is stored under the default resource's id as well as the path, so
    // m_nIDDefaultResource must be the same here and in SaveDockState.
    return m_pDockManager && m_pDockManager->LoadState(path, m_nIDDefaultResource);
}

BOOL CZYSPFrameImpl::SaveDockState(LPCTSTR path)
{
    return m_pDockManager && m_pDockManager->SaveState(path, m_nIDDefaultResource);
}

void CZYSPFrameImpl::SetDockState()
{
    if (m_pDockManager)
        m_pDockManager->SetDockState();
}

void CZYSPFrameImpl::LoadTearOffBars()
{
    // Bars already present are destroyed first, so a second load does not double them.
    ForEachToolbar(m_listTearOffToolbars, [](CZYSPToolBar* bar) {
        DestroyBar(bar);
        return true;
    });
    m_listTearOffToolbars.RemoveAll();

    const CString prefix = TearOffPrefix();
    // There is no stored count: loading ends at the first number whose key or values cannot be
    // read.
    for (int index = 0;; ++index) {
        CZYSPRegistry registry(FALSE, TRUE);
        int id = 0;
        CString name;
        CObject* state = nullptr;
        // Only a toolbar may come out of the stored state: any other class
        // ends the loading as a missing value would.
        if (!registry.Open(KeyOf(prefix, index).GetString()) || !registry.Read(L"ID", id) ||
            !registry.Read(L"Name", name) || !registry.Read(L"State", state, RUNTIME_CLASS(CZYSPToolBar)))
            return;
        // The object read from the registry now belongs to CreateUserStyleBar, which deletes it on
        // failure; that also ends the loading.
        CZYSPToolBar* bar = CreateUserStyleBar(static_cast<CZYSPToolBar*>(state), static_cast<UINT>(id));
        if (!bar)
            return;
        bar->SetWindowText(name.GetString());
        bar->SetBarStyle(bar->GetBarStyle() | kUserToolbarBarStyle);
        bar->EnableDocking(CBRS_ALIGN_ANY);
        m_listTearOffToolbars.AddTail(bar);
        bar->LoadState(prefix.GetString(), index, -1);
        if (m_pDockManager)
            m_pDockManager->DockControlBar(bar, 0, nullptr);
    }
}

// ---- The message filter ----

BOOL CZYSPFrameImpl::ProcessKeyboard(int key, BOOL* processAccel)
{
    // TRUE means the key is used up. FALSE lets it go on, and processAccel then tells whether
    // accelerators may be tried: it becomes FALSE only when a toolbar button has the focus.
    if (processAccel)
        *processAccel = TRUE;
    if (CWnd* popup = GetActivePopup()) {
        popup->SendMessage(WM_KEYDOWN, static_cast<WPARAM>(key), 0);
        return TRUE;
    }
    if (m_pFrame->IsIconic())
        return TRUE;   // swallowed while minimized
    if (CZYSPToolBar::IsCustomizeMode())
        return FALSE;

    // All toolbars are searched, not just this frame's, and the search ends at the first button
    // with the focus.
    bool focused = false;
    ForEachToolbar(CZYSPToolBar::GetAllToolbars(), [&focused](CZYSPToolBar* bar) {
        for (int i = 0, n = bar->GetCount(); i < n && !focused; ++i) {
            CZYSPToolbarButton* button = bar->GetButton(i);
            focused = button && button->HasFocus();
        }
        return !focused;
    });

    BYTE modifiers = 0;
    // The high bit tells that the key is down at this moment.
    if (::GetAsyncKeyState(VK_CONTROL) & 0x8000)
        modifiers |= FCONTROL;
    if (::GetAsyncKeyState(VK_MENU) & 0x8000)
        modifiers |= FALT;
    if (::GetAsyncKeyState(VK_SHIFT) & 0x8000)
        modifiers |= FSHIFT;

    if (!focused) {
        // Ctrl+Shift+S gives FCONTROL | FSHIFT | FVIRTKEY, 0x08 + 0x04 + 0x01 = 0x0D.
        const BYTE flags = modifiers | FVIRTKEY;
        // An assigned key is left to the accelerators, so Alt+F bound to a command wins over a
        // menu with the letter F. The frame is asked first, then its active child frame.
        if (CZYSPKeyboardManager::IsKeyAssigned(static_cast<UINT>(key), flags, m_pFrame, TRUE))
            return FALSE;
        if (CZYSPKeyboardManager::IsKeyAssigned(static_cast<UINT>(key), flags, m_pFrame->GetActiveFrame(), FALSE))
            return FALSE;
    }
    // Alt has to be the only modifier: AltGr reports as Ctrl+Alt, and the characters typed with it
    // must not open menus.
    if (modifiers == FALT && ProcessMenuChar(static_cast<UINT>(key)))
        return TRUE;
    // A toolbar control such as a combo box has the keys.
    if (focused && processAccel)
        *processAccel = FALSE;
    return FALSE;
}

BOOL CZYSPFrameImpl::ProcessMenuChar(UINT character)
{
    const CObList& bars = CZYSPToolBar::GetAllToolbars();
    BOOL handled = FALSE;
    // During print preview only the preview toolbar is asked; the menu bar and the others do not
    // answer even if it declines.
    if (m_pDockManager && m_pDockManager->IsPrintPreviewValid()) {
        ForEachToolbar(bars, [&](CZYSPToolBar* bar) {
            if (ZYSPIsKindOfClassNamed(bar, "CZYSPPrintPreviewToolBar"))
                handled = bar->TranslateChar(character);
            return !handled;
        });
        return handled;
    }
    // The menu bar first, then the other visible bars of this frame.
    auto ask = [&](bool menuBars) {
        ForEachToolbar(bars, [&](CZYSPToolBar* bar) {
            if ((ZYSPIsKindOfClassNamed(bar, "CZYSPMenuBar") == menuBars) && (bar->GetStyle() & WS_VISIBLE) &&
                BelongsHere(bar))
                handled = bar->TranslateChar(character);
            return !handled;
        });
    };
    ask(true);
    if (!handled)
        ask(false);
    return handled;
}

BOOL CZYSPFrameImpl::ProcessMouseClick(UINT message, CPoint screenPoint, HWND window)
{
    // Finds out whether the press is on a toolbar button that has its own control window, which
    // would otherwise take the click for itself.
    if (message == WM_LBUTTONDOWN && (CZYSPToolBar::IsCustomizeMode() || (::GetAsyncKeyState(VK_MENU) & 0x8000))) {
        const CObList& bars = CZYSPToolBar::GetAllToolbars();
        for (POSITION at = bars.GetHeadPosition(); at;) {
            auto* bar = static_cast<CZYSPToolBar*>(bars.GetNext(at));
            CPoint client = screenPoint;
            bar->ScreenToClient(&client);
            const int hit = bar->HitTest(client);
            CZYSPToolbarButton* button = hit >= 0 ? bar->GetButton(hit) : nullptr;
            // Bars with no button under the point are passed over; the first one with a button
            // settles the matter, either way.
            if (!button)
                continue;
            // The click drags the button instead of reaching its control.
            if (button->GetHwnd() && button->GetHwnd() == window && button->Rect().PtInRect(client)) {
                bar->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(client.x, client.y));
                return TRUE;
            }
            break;
        }
    }
    return ProcessPopupClick(screenPoint, m_pFrame);
}

BOOL CZYSPFrameImpl::ProcessPopupClick(CPoint screenPoint, CWnd* owner)
{
    // TRUE means that the click is used up and must not reach its window. The tests run from the
    // popup itself to its opening button, then its parent popup, and last everything outside.
    CWnd* popup = GetActivePopup();
    if (CZYSPToolBar::IsCustomizeMode() || !popup || !s_popup->hitTest)
        return FALSE;
    auto inCommand = [](CWnd* window) { return s_popup->isInCommand && s_popup->isInCommand(window); };
    // TRUE when the click ends on this popup: its shadow closes it.
    auto onPopup = [&](CWnd* window, BOOL& consumed) {
        switch (s_popup->hitTest(window, screenPoint)) {
        case ZYSPPopupHitRightShadow:
        case ZYSPPopupHitBottomShadow:
            window->SendMessage(WM_CLOSE);
            owner->SetFocus();
            consumed = TRUE;
            return true;
        case ZYSPPopupHitOutside:
            return false;
        default:
            // Inside the popup the click is not used up, so the popup receives it in the usual
            // way.
            consumed = FALSE;
            return true;
        }
    };

    BOOL consumed = FALSE;
    if (onPopup(popup, consumed))
        return consumed;
    // Asked for now, while the popup is still open, as closing it may break the link.
    CWnd* parent = s_popup->parentPopup ? s_popup->parentPopup(popup) : nullptr;
    if (s_popup->isOnOpeningButton && s_popup->isOnOpeningButton(popup, screenPoint)) {
        // A sub-menu's own item keeps it open; a bar's button closes it,
        // and the click does not open it again.
        if (!parent && !inCommand(popup))
            popup->SendMessage(WM_CLOSE);
        return TRUE;
    }
    if (parent && ::IsWindow(parent->GetSafeHwnd())) {
        if (s_popup->cancelPendingClose)
            s_popup->cancelPendingClose(parent);
        // A click on the parent popup is left to the parent, and the sub-menu is not closed here.
        if (onPopup(parent, consumed))
            return consumed;
    }
    // The click is outside the chain: the popup closes, unless it is in the middle of a command,
    // and FALSE lets the same click act on what lies beneath.
    if (!inCommand(popup)) {
        popup->SendMessage(WM_CLOSE);
        // Focus goes back to the owner only if a toolbar has it; an edit control or other window
        // keeps it.
        CWnd* focus = CWnd::GetFocus();
        if (focus && DYNAMIC_DOWNCAST(CZYSPToolBar, CWnd::FromHandlePermanent(focus->GetSafeHwnd())))
            owner->SetFocus();
    }
    return FALSE;
}

BOOL CZYSPFrameImpl::ProcessMouseMove(CPoint screenPoint)
{
    // TRUE swallows the move. Without a popup, in customize mode, or over the popup itself, moves
    // pass.
    CWnd* popup = GetActivePopup();
    if (CZYSPToolBar::IsCustomizeMode() || !popup)
        return FALSE;
    CRect popupRect;
    popup->GetWindowRect(&popupRect);
    if (popupRect.PtInRect(screenPoint))
        return FALSE;
    // Nothing else hot-tracks while a popup is open, except the bars of the
    // popup's own chain.
    return !(s_popup->isChainBarAt && s_popup->isChainBarAt(popup, screenPoint));
}

BOOL CZYSPFrameImpl::OnShowPopupMenu(CWnd* popup)
{
    // Also called with null, which clears the active popup and does nothing more.
    SetActivePopup(popup);
    if (!popup || CZYSPToolBar::IsCustomizeMode() || !s_bPopupBarTakesFocus || !s_popup || !s_popup->parentPopup ||
        !s_popup->parentBar)
        return TRUE;
    // Climbs from a sub-menu to the first popup of the chain, whose opener is the bar in question.
    CWnd* first = popup;
    while (CWnd* parent = s_popup->parentPopup(first))
        first = parent;
    // Sub-menus' own bars never take it: the chain's keys stay with the bar
    // that opened it.
    CWnd* opener = s_popup->parentBar(first);
    auto* bar = DYNAMIC_DOWNCAST(CZYSPBaseControlBar, opener);
    // Only a docked bar takes the focus, and not when it already has it; a floating one is left
    // alone.
    if (bar && !DYNAMIC_DOWNCAST(CZYSPPopupMenuBar, bar) && ::IsWindow(bar->GetSafeHwnd()) && bar->IsDocked() &&
        ::GetFocus() != bar->GetSafeHwnd())
        bar->SetFocus();
    return TRUE;
}

void CZYSPFrameImpl::SetActivePopup(CWnd* popup)
{
    if (s_popup && s_popup->setActivePopup)
        s_popup->setActivePopup(popup);
}

// False for a mere move: from (10, 10, 210, 110) to (30, 10, 230, 110) both rectangles are 200 x
// 100.
bool CZYSPFrameImpl::SizingChangesSize(CWnd* frame, LPCRECT proposed)
{
    CRect current;
    frame->GetWindowRect(&current);
    const CRect next(proposed);
    return next.Width() != current.Width() || next.Height() != current.Height();
}
