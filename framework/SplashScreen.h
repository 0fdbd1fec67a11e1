#pragma once
// CQVSplashScreen: the start-up picture, a pop-up window of the bitmap's
// size centred over the main window, gone after 750 ms (or, when a modal
// window over it is up then, at the first tick after that window). One at a
// time.

#include "classlib/GdiObject.h"
#include "classlib/Wnd.h"

class CQVSplashScreen : public CWnd {
    DECLARE_DYNAMIC(CQVSplashScreen)
public:
    static constexpr UINT kDisplayMilliseconds = 750;
    static constexpr UINT_PTR kTimerId = 1;

    // Shows the bitmap; null (and no window) when it cannot be loaded.
    static CQVSplashScreen* ShowSplashScreen(UINT firstId, UINT bitmapId);
    // The splash window of the run, or null.
    static CQVSplashScreen* GetSplashScreen();

    // ---- Virtual operations, in their order ----
    // Ends it: the timer stops and the window goes.
    virtual void HideSplashScreen();
    virtual void OnBeforeCreate() {}

    UINT GetBitmapId() const { return m_bitmapId; }

protected:
    CQVSplashScreen() = default;
    ~CQVSplashScreen() override;
    void PostNcDestroy() override { delete this; }

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnPaint();
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    DECLARE_MESSAGE_MAP()

private:
    CBitmap m_bitmap;
    UINT m_bitmapId = 0;
    UINT m_firstId = 0;   // kept, not used
    UINT m_displayTime = kDisplayMilliseconds;
    UINT_PTR m_timer = 0;
};
