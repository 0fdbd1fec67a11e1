// CWnd with real windows: the creation hook, handle maps, subclassing,
// self-deletion, reflection to child controls and pre-translation.

#include "WindowTestSupport.h"

#include "classlib/ThreadState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Records the first messages of its creation.
class CCreationWnd : public CWnd {
public:
    // Filled in order of arrival by the three handlers below, so that a test can compare
    // positions.
    std::vector<UINT> seen;
    BOOL failCreate = FALSE;
    BOOL postNcDestroyCalled = FALSE;

    // The added style has to be in place before the window exists. The test reads it back from the
    // finished window.
    BOOL PreCreateWindow(CREATESTRUCTW& cs) override
    {
        cs.style |= WS_CLIPCHILDREN;
        return CWnd::PreCreateWindow(cs);
    }
    // Records the call and leaves the object alive, so a test can keep it on the stack and read
    // the flag after the window is gone.
    void PostNcDestroy() override { postNcDestroyCalled = TRUE; }

    afx_msg BOOL OnNcCreate(LPCREATESTRUCT lpcs)
    {
        seen.push_back(WM_NCCREATE);
        return CWnd::OnNcCreate(lpcs);
    }
    afx_msg void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* params)
    {
        seen.push_back(WM_NCCALCSIZE);
        CWnd::OnNcCalcSize(bCalcValidRects, params);
    }
    afx_msg int OnCreate(LPCREATESTRUCT lpcs)
    {
        seen.push_back(WM_CREATE);
        // Returning -1 from WM_CREATE makes Windows destroy the new window and the creation call
        // fail.
        return failCreate ? -1 : CWnd::OnCreate(lpcs);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCreationWnd, CWnd)
    ON_WM_NCCREATE()
    ON_WM_NCCALCSIZE()
    ON_WM_CREATE()
END_MESSAGE_MAP()

size_t IndexOf(const std::vector<UINT>& v, UINT message)
{
    // Gives v.size() for a message that was not seen, so a result below the size means it was
    // recorded.
    return std::find(v.begin(), v.end(), message) - v.begin();
}

}  // namespace

// The object must be bound to its handle before the first recorded message arrives. For BUTTON and
// EDIT this is harder, as their window procedures belong to Windows and not to the class library.
TEST(WndCreation, HandlersSeeTheFirstMessagesOfOurClassesAndOfControls)
{
    struct Case {
        LPCWSTR className;      // null: ours
        DWORD style;
    };
    const Case cases[] = {{nullptr, WS_OVERLAPPEDWINDOW}, {L"BUTTON", WS_POPUP | BS_PUSHBUTTON},
                          {L"EDIT", WS_POPUP | WS_BORDER}};
    for (const Case& c : cases) {
        CCreationWnd wnd;
        ASSERT_TRUE(wnd.CreateEx(0, c.className ? c.className : TestWndClass(), L"caption", c.style, 0, 0, 120, 40,
                                 nullptr, nullptr));
        ASSERT_FALSE(wnd.seen.empty());
        // Messages without a map entry are not recorded. WM_GETMINMAXINFO, for one, can come
        // before WM_NCCREATE and would not show up here.
        EXPECT_EQ((UINT)WM_NCCREATE, wnd.seen.front());
        // If WM_CREATE were missing, its index would be the size and this check could still pass.
        // The next check rules that out, and together they prove that both messages came.
        EXPECT_LT(IndexOf(wnd.seen, WM_NCCALCSIZE), IndexOf(wnd.seen, WM_CREATE));
        EXPECT_LT(IndexOf(wnd.seen, WM_CREATE), wnd.seen.size());
        EXPECT_EQ(&wnd, CWnd::FromHandlePermanent(wnd.m_hWnd));
        EXPECT_TRUE(wnd.GetStyle() & WS_CLIPCHILDREN);
        // The control's own procedure still runs underneath.
        CString text;
        wnd.GetWindowText(text);
        EXPECT_EQ(CString(L"caption"), text);
        // Kept because DestroyWindow clears m_hWnd, and the handle map is checked with the old
        // value afterwards.
        HWND hWnd = wnd.m_hWnd;
        EXPECT_TRUE(wnd.DestroyWindow());
        EXPECT_EQ(nullptr, wnd.m_hWnd);
        EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hWnd));
        EXPECT_TRUE(wnd.postNcDestroyCalled);
    }
}

// The window already exists when WM_CREATE refuses it, so its teardown runs as usual.
// PostNcDestroy is therefore called although creation reports failure.
TEST(WndCreation, RefusedCreateLeavesTheObjectUnbound)
{
    CCreationWnd wnd;
    wnd.failCreate = TRUE;
    EXPECT_FALSE(CreateTopLevel(wnd));
    EXPECT_EQ(nullptr, wnd.m_hWnd);
    EXPECT_TRUE(wnd.postNcDestroyCalled);
}

namespace {

// Must be created with new, because PostNcDestroy deletes the object. The destructor writes
// through m_pDeleted, so the flag has to outlive the window.
class CSelfDeletingWnd : public CWnd {
public:
    explicit CSelfDeletingWnd(bool* pDeleted) : m_pDeleted(pDeleted) {}
    ~CSelfDeletingWnd() override { *m_pDeleted = true; }
    void PostNcDestroy() override { delete this; }
    bool* m_pDeleted;   // not owned
};

}  // namespace

TEST(WndCreation, SelfDeletingWindowGoesWithItsWindow)
{
    bool deleted = false;
    auto* pWnd = new CSelfDeletingWnd(&deleted);    // owned by its window from here on
    ASSERT_TRUE(CreateTopLevel(*pWnd));
    // Copied now, since pWnd points to a deleted object once the window is destroyed.
    HWND hWnd = pWnd->m_hWnd;
    ::DestroyWindow(hWnd);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hWnd));
    EXPECT_FALSE(::IsWindow(hWnd));
}

TEST(WndHandleMap, TemporaryAndPermanentObjects)
{
    // Created through the Windows API directly, so no permanent object belongs to the handle at
    // first.
    HWND hWnd = ::CreateWindowExW(0, L"STATIC", L"raw", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, hWnd);
    EXPECT_EQ(nullptr, CWnd::FromHandle(nullptr));
    // FromHandle makes a temporary object when there is none. FromHandlePermanent only looks one
    // up, so it still gives null for this handle.
    CWnd* pTemp = CWnd::FromHandle(hWnd);
    ASSERT_NE(nullptr, pTemp);
    EXPECT_EQ(hWnd, pTemp->m_hWnd);
    EXPECT_EQ(pTemp, CWnd::FromHandle(hWnd));       // one temporary per handle
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hWnd));

    CWnd wnd;
    ASSERT_TRUE(wnd.Attach(hWnd));
    EXPECT_FALSE(wnd.Attach(hWnd));                 // already bound
    EXPECT_EQ(&wnd, CWnd::FromHandle(hWnd));        // the permanent object wins
    EXPECT_EQ(&wnd, CWnd::FromHandlePermanent(hWnd));
    // Detach hands the handle back and removes the map entry, but the window lives on and can be
    // attached again below.
    EXPECT_EQ(hWnd, wnd.Detach());
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hWnd));
    // Ends the life of the temporary objects, so pTemp must not be used after this line.
    CWnd::DeleteTempMap();
    EXPECT_TRUE(::IsWindow(hWnd));                  // temporaries never destroy windows

    // Attached (not subclassed): DestroyWindow lets go of the handle.
    ASSERT_TRUE(wnd.Attach(hWnd));
    EXPECT_TRUE(wnd.DestroyWindow());
    EXPECT_EQ(nullptr, wnd.m_hWnd);
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hWnd));
}

namespace {

class CTextWatcher : public CWnd {
public:
    int setTextCount = 0;
    afx_msg LRESULT OnSetText(WPARAM, LPARAM)
    {
        ++setTextCount;
        // Passes the current message on to the procedure that was there before subclassing.
        // Without it the count would rise but the edit's text would stay unchanged.
        return Default();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTextWatcher, CWnd)
    ON_MESSAGE(WM_SETTEXT, OnSetText)
END_MESSAGE_MAP()

}  // namespace

TEST(WndHandleMap, SubclassAndUnsubclassAnExistingWindow)
{
    CWnd parent;
    ASSERT_TRUE(CreateTopLevel(parent));
    // For a child window the menu argument carries the control id, here 55, by which
    // SubclassDlgItem finds it.
    HWND hEdit = ::CreateWindowExW(0, L"EDIT", L"", WS_CHILD, 0, 0, 50, 20, parent.m_hWnd, (HMENU)55, nullptr,
                                   nullptr);
    ASSERT_NE(nullptr, hEdit);
    // Read before subclassing, so that the test can tell later whether exactly this procedure was
    // put back.
    LONG_PTR original = ::GetWindowLongPtrW(hEdit, GWLP_WNDPROC);

    CTextWatcher watcher;
    ASSERT_TRUE(watcher.SubclassDlgItem(55, &parent));
    EXPECT_EQ(hEdit, watcher.m_hWnd);
    ::SetWindowTextW(hEdit, L"hello");
    EXPECT_EQ(1, watcher.setTextCount);
    wchar_t text[16] = {};
    ::GetWindowTextW(hEdit, text, 16);
    EXPECT_STREQ(L"hello", text);   // Default() reached the edit's own procedure

    // Unsubclassing returns the handle and restores the old procedure. The next text change
    // therefore bypasses the watcher and its count stays at 1.
    EXPECT_EQ(hEdit, watcher.UnsubclassWindow());
    EXPECT_EQ(original, ::GetWindowLongPtrW(hEdit, GWLP_WNDPROC));
    ::SetWindowTextW(hEdit, L"again");
    EXPECT_EQ(1, watcher.setTextCount);
    EXPECT_FALSE(watcher.SubclassDlgItem(56, &parent));     // no such item
    parent.DestroyWindow();
}

// ---- Reflection ----

namespace {

enum : UINT { IDC_OWNERDRAW = 1001, IDC_PUSH = 1002, IDC_COMBO = 1003 };

// Windows sends WM_DRAWITEM to the parent, not to the button. It gets here when the parent's
// default handling reflects it back to the control.
class COwnerDrawButton : public CWnd {
public:
    int drawCount = 0;
    UINT drawnCtlID = 0;
    // Reached through the reflect entry in the message map. The recorded control id shows that the
    // structure arrived intact.
    void DrawItem(LPDRAWITEMSTRUCT lpDIS)
    {
        ++drawCount;
        drawnCtlID = lpDIS->CtlID;
        ::FillRect(lpDIS->hDC, &lpDIS->rcItem, (HBRUSH)::GetStockObject(BLACK_BRUSH));
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(COwnerDrawButton, CWnd)
    ON_WM_DRAWITEM_REFLECT()
END_MESSAGE_MAP()

class CClickButton : public CWnd {
public:
    BOOL passOn = FALSE;
    int reflected = 0;
    // TRUE means the child has dealt with the click and the parent won't see it; FALSE lets it go
    // on to the parent's own handler.
    afx_msg BOOL OnReflectedClick()
    {
        ++reflected;
        return !passOn;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CClickButton, CWnd)
    ON_CONTROL_REFLECT_EX(BN_CLICKED, OnReflectedClick)
END_MESSAGE_MAP()

class CMeasuredCombo : public CWnd {
public:
    int measureCount = 0;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMIS)
    {
        ++measureCount;
        // An arbitrary height that the test reads back from the combo box, to show that the answer
        // was really used.
        lpMIS->itemHeight = 23;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CMeasuredCombo, CWnd)
    ON_WM_MEASUREITEM_REFLECT()
END_MESSAGE_MAP()

class CReflectParent : public CWnd {
public:
    int clicked = 0;
    BOOL drawsItself = FALSE;
    int parentDraws = 0;
    afx_msg void OnClicked() { ++clicked; }
    // The base call is what reflects the message to the child. When the parent draws itself it
    // skips that call, and the button hears nothing.
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDIS)
    {
        if (drawsItself)
            ++parentDraws;
        else
            CWnd::OnDrawItem(nIDCtl, lpDIS);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CReflectParent, CWnd)
    ON_BN_CLICKED(IDC_PUSH, OnClicked)
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()

}  // namespace

TEST(WndReflection, DrawItemReachesTheOwnerDrawnChild)
{
    CReflectParent parent;
    // The parent is visible because Windows asks for owner drawing only when the button is really
    // painted.
    ASSERT_TRUE(CreateTopLevel(parent, WS_OVERLAPPEDWINDOW | WS_VISIBLE));
    COwnerDrawButton button;
    ASSERT_TRUE(CreateChild(button, parent, IDC_OWNERDRAW, L"BUTTON", BS_OWNERDRAW, {10, 10, 60, 40}));

    button.RedrawWindow();
    // At least one, not exactly one, because showing and repainting can cause more than one draw.
    EXPECT_GE(button.drawCount, 1);
    EXPECT_EQ((UINT)IDC_OWNERDRAW, button.drawnCtlID);

    // A parent that handles the message itself keeps it.
    parent.drawsItself = TRUE;
    // Earlier paints have already raised the count, so the test compares it with this value and
    // not with zero.
    int before = button.drawCount;
    button.RedrawWindow();
    EXPECT_EQ(before, button.drawCount);
    EXPECT_GE(parent.parentDraws, 1);
    parent.DestroyWindow();
}

TEST(WndReflection, ControlNotificationGoesToTheChildFirst)
{
    struct Case {
        BOOL passOn;
        int parentClicks;
    };
    for (const Case& c : {Case{FALSE, 0}, Case{TRUE, 1}}) {
        CReflectParent parent;
        ASSERT_TRUE(CreateTopLevel(parent));
        CClickButton button;
        ASSERT_TRUE(CreateChild(button, parent, IDC_PUSH, L"BUTTON", BS_PUSHBUTTON));
        button.passOn = c.passOn;
        ::SendMessageW(parent.m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_PUSH, BN_CLICKED), (LPARAM)button.m_hWnd);
        // The child sees the click once in both cases; passOn decides only whether the parent sees
        // it too.
        EXPECT_EQ(1, button.reflected);
        EXPECT_EQ(c.parentClicks, parent.clicked) << c.passOn;
        parent.DestroyWindow();
    }
}

// A fixed owner-drawn combo box asks its parent for the item height while it is still being
// created. The reflection works only if the object is bound to the handle before CreateEx returns.
TEST(WndReflection, MeasureItemDuringControlCreationReachesTheControl)
{
    CReflectParent parent;
    ASSERT_TRUE(CreateTopLevel(parent));
    CMeasuredCombo combo;
    ASSERT_TRUE(CreateChild(combo, parent, IDC_COMBO, L"COMBOBOX",
                            CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, {0, 0, 100, 200}));
    EXPECT_GE(combo.measureCount, 1);
    EXPECT_EQ(23, combo.SendMessage(CB_GETITEMHEIGHT, 0));
    parent.DestroyWindow();
}

// ---- Pre-translation ----

namespace {

// Shared by the key windows, which append their names as a key passes. It must be cleared before
// each case, or names from the last one would remain.
std::vector<std::string> g_preTranslated;

class CKeyWnd : public CWnd {
public:
    // The name is kept as a pointer and not copied, so it must outlive the window; the tests pass
    // string literals.
    explicit CKeyWnd(const char* name, BOOL swallow = FALSE) : m_name(name), m_swallow(swallow) {}
    // Key presses are logged and other messages let through. TRUE ends the message here, so it is
    // neither offered to further windows nor dispatched.
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message != WM_KEYDOWN)
            return FALSE;
        g_preTranslated.push_back(m_name);
        return m_swallow;
    }
    afx_msg void OnKeyDown(UINT, UINT, UINT) { g_preTranslated.push_back(std::string(m_name) + ":dispatched"); }
    const char* m_name;
    BOOL m_swallow;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CKeyWnd, CWnd)
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

}  // namespace

// A key is offered to its target first and then up the chain to the main window. Main swallows it
// in the table cases, so no entry with ":dispatched" appears there.
TEST(WndPreTranslate, ReachesEveryWindowUpToTheMainWindow)
{
    CKeyWnd main("main", TRUE);
    ASSERT_TRUE(CreateTopLevel(main));
    CKeyWnd child("child");
    ASSERT_TRUE(CreateChild(child, main, 1));
    CKeyWnd grandchild("grandchild");
    ASSERT_TRUE(CreateChild(grandchild, child, 2));
    CKeyWnd owned("owned");
    // For a WS_POPUP window the parent argument sets the owner, so main owns this window without
    // being its parent.
    ASSERT_TRUE(owned.CreateEx(0, TestWndClass(), L"", WS_POPUP, 0, 0, 10, 10, main.m_hWnd, nullptr));
    CKeyWnd stray("stray");
    ASSERT_TRUE(CreateTopLevel(stray, WS_POPUP));

    CWinThread thread;  // its loop, run on this thread
    // The thread needs to know the main window, as the stray window has no parent or owner that
    // leads to it.
    thread.m_pMainWnd = &main;
    struct Case {
        CWnd* target;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {&grandchild, {"grandchild", "child", "main"}},
        {&owned, {"owned", "main"}},    // a popup passes keys to its owner
        {&stray, {"stray", "main"}},    // outside the tree: the main window still gets a look
        {&main, {"main"}},
    };
    for (const Case& c : cases) {
        g_preTranslated.clear();
        c.target->PostMessage(WM_KEYDOWN, VK_F5, 0);
        // Peeking without removing makes sure a message is waiting before PumpMessage is called,
        // which would otherwise block on an empty queue. The loop ends when the queue is empty or
        // on WM_QUIT.
        while (::PeekMessageW(&thread.m_msgCur, nullptr, 0, 0, PM_NOREMOVE) && thread.PumpMessage()) {
        }
        EXPECT_EQ(c.expected, g_preTranslated);
    }

    // Not swallowed by anyone: dispatched to the window.
    main.m_swallow = FALSE;
    g_preTranslated.clear();
    grandchild.PostMessage(WM_KEYDOWN, VK_F5, 0);
    while (::PeekMessageW(&thread.m_msgCur, nullptr, 0, 0, PM_NOREMOVE) && thread.PumpMessage()) {
    }
    // The three names come from pre-translation, and the last entry shows that the key was
    // dispatched afterwards, to its target alone.
    EXPECT_EQ((std::vector<std::string>{"grandchild", "child", "main", "grandchild:dispatched"}), g_preTranslated);
    // Needs its own call because main neither owns nor contains it. The owned popup and the
    // children go with main.
    stray.DestroyWindow();
    main.DestroyWindow();
}

// ---- Exceptions, modal loops, tooltips ----

namespace {

class CThrowingWnd : public CWnd {
public:
    // The throw never returns, which is why there is no return value.
    afx_msg int OnCreate(LPCREATESTRUCT) { AfxThrowUserException(); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CThrowingWnd, CWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

class CModalWnd : public CWnd {
public:
    int kicks = 0;
    // The count starts at 0 and rises while TRUE is returned, so the handler runs with 0, 1 and 2
    // and ends the loop on the third call. Returning FALSE would let the loop wait for a message,
    // and the count would not get to 2.
    afx_msg LRESULT OnKickIdle(WPARAM, LPARAM lCount)
    {
        ++kicks;
        if (lCount >= 2)
            EndModalLoop(42);
        return TRUE;    // more idle wanted
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CModalWnd, CWnd)
    ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

}  // namespace

// The exception is thrown inside a call from Windows and must be caught before it leaves the
// window procedure. The caller then sees an ordinary failed creation.
TEST(WndCreation, ExceptionInAHandlerFailsTheMessageNotTheProgram)
{
    CThrowingWnd wnd;
    EXPECT_FALSE(CreateTopLevel(wnd));
    EXPECT_EQ(nullptr, wnd.m_hWnd);
}

TEST(WndModal, RunModalLoopKicksIdleUntilEnded)
{
    CModalWnd wnd;
    ASSERT_TRUE(CreateTopLevel(wnd));
    // The flag turns off the idle message to the parent, not the WM_KICKIDLE that this test
    // counts.
    EXPECT_EQ(42, wnd.RunModalLoop(MLF_NOIDLEMSG));
    EXPECT_EQ(3, wnd.kicks);
    // Both flags must be cleared on the way out, or the window would still count as being in a
    // modal loop.
    EXPECT_FALSE(wnd.m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL));
    wnd.DestroyWindow();
}

TEST(WndToolTips, MouseOverAChildAddsOneToolAndLeavingRemovesIt)
{
    CWnd parent;
    ASSERT_TRUE(CreateTopLevel(parent, WS_POPUP | WS_VISIBLE));
    CWnd child;
    ASSERT_TRUE(CreateChild(child, parent, 88, nullptr, 0, {10, 10, 40, 40}));
    parent.EnableToolTips(TRUE);

    struct Case {
        POINT client;
        LRESULT tools;
    };
    // Moving from 20,20 to 25,25 stays inside the child, so the tool is not added twice. The point
    // 100,100 is outside and removes it, and coming back adds it again.
    const Case cases[] = {{{20, 20}, 1}, {{25, 25}, 1}, {{100, 100}, 0}, {{20, 20}, 1}};
    for (const Case& c : cases) {
        // The message is built by hand and given straight to pre-translation, so no real mouse is
        // needed. The screen point and the client point in lParam have to name the same spot.
        MSG msg{};
        msg.hwnd = parent.m_hWnd;
        msg.message = WM_MOUSEMOVE;
        msg.pt = c.client;
        ::ClientToScreen(parent.m_hWnd, &msg.pt);
        msg.lParam = MAKELPARAM(c.client.x, c.client.y);
        parent.PreTranslateMessage(&msg);
        // Read after the call, because the tooltip window is kept per thread and may be created
        // only when it is first needed.
        HWND hTip = AfxGetThreadState()->m_hWndToolTip;
        ASSERT_NE(nullptr, hTip);
        EXPECT_EQ(c.tools, ::SendMessageW(hTip, TTM_GETTOOLCOUNT, 0, 0)) << c.client.x;
    }
    // The last row leaves one tool registered. Cancelling removes it, but the tooltip window
    // itself stays and can still be asked for its count.
    CWnd::CancelToolTips();
    EXPECT_EQ(0, ::SendMessageW(AfxGetThreadState()->m_hWndToolTip, TTM_GETTOOLCOUNT, 0, 0));
    parent.DestroyWindow();
}

TEST(WndModal, QuitEndsTheModalLoopAndIsKeptForTheOuterLoop)
{
    CWnd wnd;
    ASSERT_TRUE(CreateTopLevel(wnd));
    ::PostQuitMessage(9);
    // WM_QUIT ends the loop with -1. The message has to be posted again, or an outer loop would
    // never learn that the program should end.
    EXPECT_EQ(-1, wnd.RunModalLoop(MLF_NOKICKIDLE));
    MSG msg;
    ASSERT_TRUE(::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(9u, msg.wParam);
    wnd.DestroyWindow();
}

// ---- Notifications and control colours ----

namespace {

enum : UINT { IDC_NOTIFIER = 1101 };

class CNotifyChild : public CWnd {
public:
    BOOL passOn = FALSE;
    int reflected = 0;
    HBRUSH brush = nullptr;
    // Writes its own result, 5, in both cases. It stands only if the message stops here; otherwise
    // the parent's 7 replaces it.
    afx_msg BOOL OnReflectedClick(NMHDR*, LRESULT* pResult)
    {
        ++reflected;
        *pResult = 5;
        return !passOn;
    }
    // Hands out the brush set by the test. Null means the child has no colour to give, and the
    // parent's default handling answers instead.
    afx_msg HBRUSH CtlColor(CDC*, UINT nCtlColor)
    {
        lastCtlColor = nCtlColor;
        return brush;
    }
    // Starts at a value that is no CTLCOLOR_ code, so a change proves that the handler ran.
    UINT lastCtlColor = 99;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CNotifyChild, CWnd)
    ON_NOTIFY_REFLECT_EX(NM_CLICK, OnReflectedClick)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

class CNotifyParent : public CWnd {
public:
    int clicks = 0;
    int tips = 0;
    afx_msg void OnChildClick(NMHDR* pNMHDR, LRESULT* pResult)
    {
        ++clicks;
        EXPECT_EQ((UINT)NM_CLICK, pNMHDR->code);
        *pResult = 7;
    }
    afx_msg BOOL OnNeedText(UINT, NMHDR*, LRESULT*)
    {
        ++tips;
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CNotifyParent, CWnd)
    ON_NOTIFY(NM_CLICK, IDC_NOTIFIER, OnChildClick)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, OnNeedText)
END_MESSAGE_MAP()

}  // namespace

TEST(WndReflection, NotificationsGoToTheChildThenTheParent)
{
    struct Case {
        BOOL passOn;
        int parentClicks;
        LRESULT result;
    };
    for (const Case& c : {Case{FALSE, 0, 5}, Case{TRUE, 1, 7}}) {
        CNotifyParent parent;
        ASSERT_TRUE(CreateTopLevel(parent));
        CNotifyChild child;
        ASSERT_TRUE(CreateChild(child, parent, IDC_NOTIFIER));
        child.passOn = c.passOn;
        // The fields are the sending window, its control id and the notification code. The id has
        // to match the parent's map entry for the second case to work.
        NMHDR hdr{child.m_hWnd, IDC_NOTIFIER, (UINT)NM_CLICK};
        EXPECT_EQ(c.result, parent.SendMessage(WM_NOTIFY, IDC_NOTIFIER, (LPARAM)&hdr));
        EXPECT_EQ(1, child.reflected);
        EXPECT_EQ(c.parentClicks, parent.clicks);

        // A tooltip control (id 0) asking for text about any tool.
        HWND hTip = ::CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP, 0, 0, 0, 0, parent.m_hWnd, nullptr,
                                      nullptr, nullptr);
        // Here idFrom holds the child's window handle and not a control id. The parent's entry
        // covers the ids 0 to 0xFFFF and must still match this message.
        NMTTDISPINFOW info{};
        info.hdr = {hTip, (UINT_PTR)child.m_hWnd, (UINT)TTN_NEEDTEXTW};
        parent.SendMessage(WM_NOTIFY, 0, (LPARAM)&info);
        EXPECT_EQ(1, parent.tips);
        // Also destroys the tooltip window, since the parent owns it.
        parent.DestroyWindow();
    }
}

TEST(WndReflection, ControlColourComesFromTheChildWhenItGivesOne)
{
    CWnd parent;
    ASSERT_TRUE(CreateTopLevel(parent));
    CNotifyChild child;
    ASSERT_TRUE(CreateChild(child, parent, IDC_NOTIFIER));
    HDC hDC = ::GetDC(child.m_hWnd);
    CBrush own(RGB(1, 2, 3));

    child.brush = (HBRUSH)own.m_hObject;
    EXPECT_EQ((LRESULT)own.m_hObject, parent.SendMessage(WM_CTLCOLORSTATIC, (WPARAM)hDC, (LPARAM)child.m_hWnd));
    EXPECT_EQ((UINT)CTLCOLOR_STATIC, child.lastCtlColor);

    child.brush = nullptr;      // no brush: the parent's default answer
    // The child is no edit control. The message alone decides which colour code is passed on, so
    // the code changes from static to edit for the same window.
    LRESULT fallback = parent.SendMessage(WM_CTLCOLOREDIT, (WPARAM)hDC, (LPARAM)child.m_hWnd);
    EXPECT_EQ((UINT)CTLCOLOR_EDIT, child.lastCtlColor);
    EXPECT_NE((LRESULT)own.m_hObject, fallback);
    EXPECT_NE(0, fallback);
    ::ReleaseDC(child.m_hWnd, hDC);
    parent.DestroyWindow();
}

// The class name is derived from the attributes: equal ones give the same name, and one more style
// bit gives another.
TEST(WndClasses, RegisteredOnceByTheirAttributes)
{
    HCURSOR cross = ::LoadCursorW(nullptr, IDC_CROSS);
    // Copied into a string so that the comparisons below look at the text of the names and not at
    // pointers.
    std::wstring first = AfxRegisterWndClass(CS_DBLCLKS, cross);
    std::wstring again = AfxRegisterWndClass(CS_DBLCLKS, cross);
    std::wstring other = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW, cross);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
    WNDCLASSW wc{};
    ASSERT_TRUE(::GetClassInfoW(::GetModuleHandleW(nullptr), first.c_str(), &wc));
    EXPECT_EQ((UINT)CS_DBLCLKS, wc.style);
    EXPECT_EQ(cross, wc.hCursor);

    WNDCLASSW mine{};
    mine.lpfnWndProc = ::DefWindowProcW;
    mine.hInstance = ::GetModuleHandleW(nullptr);
    mine.lpszClassName = L"QuilletTestClass";
    EXPECT_TRUE(AfxRegisterClass(&mine));
    EXPECT_TRUE(AfxRegisterClass(&mine));   // already there is fine
}

// ---- Registered messages and control ranges ----

namespace {

// The number is assigned by Windows at run time, in the range 0xC000 to 0xFFFF, or 0 on failure.
// It can't be a constant, so the message map uses the registered form of entry.
const UINT g_registered = ::RegisterWindowMessageW(L"QuilletClasslibTestMessage");

class CRangeWnd : public CWnd {
public:
    std::vector<UINT> clicked;
    // Adding both parameters shows that they arrive and that the result gets back: 5 and 7 give
    // 12.
    afx_msg LRESULT OnRegistered(WPARAM wParam, LPARAM lParam) { return (LRESULT)(wParam + lParam); }
    afx_msg void OnRangeClicked(UINT nID) { clicked.push_back(nID); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRangeWnd, CWnd)
    ON_REGISTERED_MESSAGE(g_registered, OnRegistered)
    ON_CONTROL_RANGE(BN_CLICKED, 700, 709, OnRangeClicked)
END_MESSAGE_MAP()

}  // namespace

TEST(WndMessages, RegisteredMessageAndControlRange)
{
    CRangeWnd wnd;
    ASSERT_TRUE(CreateTopLevel(wnd));
    ASSERT_GE(g_registered, 0xC000u);
    EXPECT_EQ(12, wnd.SendMessage(g_registered, 5, 7));

    // The ids 700 and 709 are the two ends of the mapped range and must both match, while 710 lies
    // just past it.
    CWnd first, last, outside;
    ASSERT_TRUE(CreateChild(first, wnd, 700, L"BUTTON"));
    ASSERT_TRUE(CreateChild(last, wnd, 709, L"BUTTON"));
    ASSERT_TRUE(CreateChild(outside, wnd, 710, L"BUTTON"));
    // The outside button is clicked between the other two, so a wrong match would show up in the
    // middle of the list.
    for (CWnd* pButton : {&first, &outside, &last})
        wnd.SendMessage(WM_COMMAND, MAKEWPARAM(pButton->GetDlgCtrlID(), BN_CLICKED), (LPARAM)pButton->m_hWnd);
    EXPECT_EQ((std::vector<UINT>{700, 709}), wnd.clicked);
    wnd.DestroyWindow();
}
