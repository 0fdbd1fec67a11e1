/*
 * Shows a bitmap in a pop-up window until a timer or a caller hides it. ShowSplashScreen creates
 * the object and records it in g_splash, OnCreate centres the window and starts the timer, and
 * OnTimer ends it through HideSplashScreen. The destructor clears g_splash, so GetSplashScreen
 * returns null once the splash is gone.
 */
#include "framework/SplashScreen.h"

#include "classlib/DC.h"
#include "classlib/WinThread.h"

IMPLEMENT_DYNAMIC(CQVSplashScreen, CWnd)

namespace {

CQVSplashScreen* g_splash = nullptr;   // not owned: it deletes itself with its window

}  // namespace

BEGIN_MESSAGE_MAP(CQVSplashScreen, CWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_TIMER()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CQVSplashScreen* CQVSplashScreen::GetSplashScreen()
{
    return g_splash;
}

CQVSplashScreen* CQVSplashScreen::ShowSplashScreen(UINT firstId, UINT bitmapId)
{
    // The earlier splash has to go first, so that g_splash is free for the new one.
    if (g_splash)
        g_splash->HideSplashScreen();
    auto* splash = new CQVSplashScreen;
    g_splash = splash;
    splash->m_firstId = firstId;
    splash->m_bitmapId = bitmapId;
    splash->OnBeforeCreate();
    if (bitmapId == 0 || !splash->m_bitmap.LoadBitmap(bitmapId)) {
        // There is no window yet to delete the object, so it is deleted here, and the destructor
        // resets g_splash.
        delete splash;
        return nullptr;
    }
    BITMAP info = {};
    splash->m_bitmap.GetBitmap(&info);
    LPCWSTR windowClass = AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW));
    CWnd* main = AfxGetMainWnd();
    HWND parent = main ? main->GetSafeHwnd() : nullptr;
    if (!splash->CreateEx(0, windowClass, nullptr, WS_POPUP | WS_VISIBLE, 0, 0, info.bmWidth, info.bmHeight, parent,
                          nullptr)) {
        if (!splash->GetSafeHwnd())
            delete splash;
        return nullptr;
    }
    splash->UpdateWindow();
    return splash;
}

CQVSplashScreen::~CQVSplashScreen()
{
    // The comparison keeps the destructor from clearing an entry that belongs to another splash.
    if (g_splash == this)
        g_splash = nullptr;
}

int CQVSplashScreen::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    CenterWindow();
    m_timer = SetTimer(kTimerId, m_displayTime, nullptr);
    return 0;
}

void CQVSplashScreen::OnPaint()
{
    CPaintDC dc(this);
    CDC memory;
    // CPaintDC has already validated the window, so leaving here does not cause repeated paint
    // messages.
    if (!memory.CreateCompatibleDC(&dc))
        return;
    BITMAP info = {};
    m_bitmap.GetBitmap(&info);
    CBitmap* old = memory.SelectObject(&m_bitmap);
    dc.BitBlt(0, 0, info.bmWidth, info.bmHeight, &memory, 0, 0, SRCCOPY);
    // The bitmap must be out of the memory DC before that DC is destroyed at the end of the
    // function.
    memory.SelectObject(old);
}

void CQVSplashScreen::OnTimer(UINT_PTR id)
{
    // A modal window over the splash (a start-up warning shown while the
    // splash was the active window) disables it and would go with it: the
    // splash stays until a tick after that window has closed.
    if (id == kTimerId && IsWindowEnabled())
        HideSplashScreen();
}

// The object no longer exists after the middle of this method. The main window is therefore
// fetched beforehand, and the last lines use only that local pointer. Callers must not touch the
// splash afterwards either.
void CQVSplashScreen::HideSplashScreen()
{
    if (m_timer && GetSafeHwnd())
        KillTimer(m_timer);
    m_timer = 0;
    CWnd* main = AfxGetMainWnd();
    if (GetSafeHwnd())
        DestroyWindow();   // deletes this
    else
        delete this;
    // Repaints the area the splash had covered at once, provided the main window still exists.
    if (main && ::IsWindow(main->GetSafeHwnd()))
        main->UpdateWindow();
}
