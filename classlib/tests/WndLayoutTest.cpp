// CWnd's passes over related windows: frame queries, owner and parent, bar
// layout with WM_SIZEPARENT, messages to descendants and control updates.

#include "WindowTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The bar ids are adjacent and the pane's id lies above both, so an id range can take in one bar
// and leave out the other.
enum : UINT { IDC_TOPBAR = 0xE800, IDC_BOTTOMBAR = 0xE801, IDC_PANE = 0xE900 };

// A bar that takes a strip of its parent's free space, as control bars do.
class CStripBar : public CWnd {
public:
    // The height is the strip's thickness in pixels. The width isn't stored, because a bar spans
    // whatever free width it finds.
    CStripBar(bool top, int height) : m_top(top), m_height(height) {}
    // Cuts the bar's strip off the shared free rectangle, so each bar sees what the earlier ones
    // left. With 0,0,400,300 free, a top bar of 20 takes 0,0,400,20 and leaves 0,20,400,300. A
    // bottom bar of 10 then takes 0,290,400,300 and leaves 0,20,400,290.
    afx_msg LRESULT OnSizeParent(WPARAM, LPARAM lParam)
    {
        auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
        // This copy becomes the bar's own place while layout->rect shrinks, so the two must stay
        // separate.
        RECT rect = layout->rect;
        if (m_top) {
            rect.bottom = rect.top + m_height;
            layout->rect.top += m_height;
        } else {
            rect.top = rect.bottom - m_height;
            layout->rect.bottom -= m_height;
        }
        // Heights add up because the bars are stacked, while the width is simply set to the full
        // free width.
        layout->sizeTotal.cy += m_height;
        layout->sizeTotal.cx = rect.right - rect.left;
        // Without a deferred-position handle the space is still counted above, but the bar isn't
        // moved. A pure query relies on this.
        if (layout->hDWP)
            AfxRepositionWindow(layout, m_hWnd, &rect);
        return 0;
    }
    bool m_top;
    int m_height;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CStripBar, CWnd)
    ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
END_MESSAGE_MAP()

RECT ChildRect(CWnd& child)
{
    // The window rectangle comes in screen coordinates and is turned into the parent's client
    // coordinates. The child must have a parent, as the result of GetParent is used unchecked.
    RECT rect;
    child.GetWindowRect(&rect);
    child.GetParent()->ScreenToClient(&rect);
    return rect;
}

bool SameRect(const RECT& a, const RECT& b)
{
    return ::EqualRect(&a, &b) != FALSE;
}

}  // namespace

// The tree is outer with inner and other as children, and view inside inner. This gives view a
// nearest frame that differs from its topmost one.
TEST(WndLayout, FrameQueriesOwnerAndParent)
{
    CFrameWnd outer;
    ASSERT_TRUE(CreateTopLevel(outer));
    CFrameWnd inner;
    ASSERT_TRUE(CreateChild(inner, outer, 1));
    CWnd view;
    ASSERT_TRUE(CreateChild(view, inner, 2));
    CWnd other;
    ASSERT_TRUE(CreateChild(other, outer, 3));

    // GetParentFrame starts its search at the parent, so inner gives outer and outer gives null.
    // GetTopLevelFrame can return the window itself, as outer shows.
    EXPECT_EQ(&inner, view.GetParentFrame());
    EXPECT_EQ(&outer, inner.GetParentFrame());
    EXPECT_EQ(nullptr, outer.GetParentFrame());
    EXPECT_EQ(&outer, view.GetTopLevelFrame());
    EXPECT_EQ(&outer, outer.GetTopLevelFrame());
    EXPECT_EQ(&outer, view.GetTopLevelParent());
    EXPECT_EQ(&outer, view.GetParentOwner());

    EXPECT_EQ(&inner, view.GetOwner());     // no owner set: the parent
    // Setting an owner replaces only the answer of GetOwner; the parent link stays with inner.
    view.SetOwner(&other);
    EXPECT_EQ(&other, view.GetOwner());
    EXPECT_EQ(&inner, view.GetParent());
    // The view is a grandchild of outer, so the search has to go below the direct children to find
    // id 2.
    EXPECT_EQ(&view, outer.GetDescendantWindow(2));
    EXPECT_EQ(nullptr, outer.GetDescendantWindow(99));

    CWnd* nothing = nullptr;
    EXPECT_EQ(nullptr, nothing->GetSafeHwnd());
    EXPECT_EQ(nullptr, nothing->GetTopLevelFrame());
    outer.DestroyWindow();
}

TEST(WndLayout, RepositionBarsGivesTheRestToThePane)
{
    CWnd frame;
    // A plain WS_POPUP window has no caption or border, so its client area is exactly 400 by 300.
    // The rectangles expected below depend on that.
    ASSERT_TRUE(CreateTopLevel(frame, WS_POPUP, 400, 300));
    CStripBar top(true, 20);
    ASSERT_TRUE(CreateChild(top, frame, IDC_TOPBAR));
    CStripBar bottom(false, 10);
    ASSERT_TRUE(CreateChild(bottom, frame, IDC_BOTTOMBAR));
    CWnd pane;
    ASSERT_TRUE(CreateChild(pane, frame, IDC_PANE));

    // A query moves nothing and reports the free space.
    RECT free{};
    // The range 0 to 0xFFFF takes in both bars, and the pane is named as the window that gets the
    // rest. Of 300 pixels in height, 20 go at the top and 10 at the bottom.
    frame.RepositionBars(0, 0xFFFF, IDC_PANE, CWnd::reposQuery, &free);
    EXPECT_TRUE(SameRect(RECT{0, 20, 400, 290}, free));
    EXPECT_TRUE(SameRect(RECT{0, 0, 50, 20}, ChildRect(pane)));

    frame.RepositionBars(0, 0xFFFF, IDC_PANE);
    EXPECT_TRUE(SameRect(RECT{0, 0, 400, 20}, ChildRect(top)));
    EXPECT_TRUE(SameRect(RECT{0, 290, 400, 300}, ChildRect(bottom)));
    EXPECT_TRUE(SameRect(RECT{0, 20, 400, 290}, ChildRect(pane)));

    // Bars outside the id range are left out.
    frame.RepositionBars(IDC_BOTTOMBAR, IDC_BOTTOMBAR, IDC_PANE);
    // With only the bottom bar asked, nothing is taken at the top, so the pane now starts at 0
    // instead of 20.
    EXPECT_TRUE(SameRect(RECT{0, 0, 400, 290}, ChildRect(pane)));
    frame.DestroyWindow();
}

namespace {

class CCountingWnd : public CWnd {
public:
    int count = 0;
    afx_msg LRESULT OnPing(WPARAM, LPARAM)
    {
        ++count;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCountingWnd, CWnd)
    ON_MESSAGE(WM_APP + 7, OnPing)
END_MESSAGE_MAP()

}  // namespace

TEST(WndLayout, SendMessageToDescendantsDeepOrShallow)
{
    struct Case {
        BOOL deep;
        BOOL onlyPerm;
        int childCount;
        int grandchildCount;
    };
    // A shallow send stops at the direct child, so the grandchild counts 0. Both windows have
    // permanent objects, so limiting the send to those changes nothing in the last row.
    const Case cases[] = {{TRUE, FALSE, 1, 1}, {FALSE, FALSE, 1, 0}, {TRUE, TRUE, 1, 1}};
    for (const Case& c : cases) {
        CWnd top;
        ASSERT_TRUE(CreateTopLevel(top));
        CCountingWnd child;
        ASSERT_TRUE(CreateChild(child, top, 1));
        CCountingWnd grandchild;
        ASSERT_TRUE(CreateChild(grandchild, child, 2));
        top.SendMessageToDescendants(WM_APP + 7, 0, 0, c.deep, c.onlyPerm);
        EXPECT_EQ(c.childCount, child.count);
        EXPECT_EQ(c.grandchildCount, grandchild.count) << c.deep;
        top.DestroyWindow();
    }
}

namespace {

enum : UINT { IDC_HANDLED = 300, IDC_NO_HANDLER = 301, IDC_AUTOCHECK = 302, IDC_CHECKED = 303 };

// Answers for the controls by id without being a window. Two ids have an update handler, and one
// of these also has a command handler; the other two ids have neither.
class CUpdateTarget : public CCmdTarget {
public:
    afx_msg void OnUpdateHandled(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    afx_msg void OnUpdateChecked(CCmdUI* pCmdUI) { pCmdUI->SetCheck(1); }
    // Empty because the update pass looks for the entry in the message map and does not run the
    // command.
    afx_msg void OnChecked() {}
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CUpdateTarget, CCmdTarget)
    ON_UPDATE_COMMAND_UI(IDC_HANDLED, OnUpdateHandled)
    ON_UPDATE_COMMAND_UI(IDC_CHECKED, OnUpdateChecked)
    ON_COMMAND(IDC_CHECKED, OnChecked)
END_MESSAGE_MAP()

}  // namespace

TEST(WndLayout, UpdateDialogControlsAsksTheTargetForEachControl)
{
    CWnd parent;
    ASSERT_TRUE(CreateTopLevel(parent));
    CWnd handled, noHandler, autoCheck, checked;
    ASSERT_TRUE(CreateChild(handled, parent, IDC_HANDLED, L"BUTTON", BS_PUSHBUTTON));
    ASSERT_TRUE(CreateChild(noHandler, parent, IDC_NO_HANDLER, L"BUTTON", BS_PUSHBUTTON));
    ASSERT_TRUE(CreateChild(autoCheck, parent, IDC_AUTOCHECK, L"BUTTON", BS_AUTOCHECKBOX));
    // BS_CHECKBOX doesn't toggle by itself, so a checked state here can only come from the
    // target's SetCheck.
    ASSERT_TRUE(CreateChild(checked, parent, IDC_CHECKED, L"BUTTON", BS_CHECKBOX));

    CUpdateTarget target;
    // With FALSE, a control without a handler is left as it is. With TRUE, as in the second call,
    // a missing command handler disables it.
    parent.UpdateDialogControls(&target, FALSE);
    EXPECT_FALSE(handled.IsWindowEnabled());
    EXPECT_TRUE(noHandler.IsWindowEnabled());
    EXPECT_EQ(BST_CHECKED, checked.SendMessage(BM_GETCHECK));

    parent.UpdateDialogControls(&target, TRUE);
    EXPECT_FALSE(noHandler.IsWindowEnabled());
    EXPECT_TRUE(autoCheck.IsWindowEnabled());   // keeps its own state
    EXPECT_TRUE(checked.IsWindowEnabled());     // has a command handler
    parent.DestroyWindow();
}

TEST(WndLayout, ToolHitTestFindsTheChildControl)
{
    CWnd parent;
    ASSERT_TRUE(CreateTopLevel(parent, WS_POPUP));
    CWnd child;
    // The rectangle is left, top, right, bottom, so the child covers 10 to 30 both ways: the point
    // 15,15 hits it and 100,100 misses.
    ASSERT_TRUE(CreateChild(child, parent, 77, nullptr, 0, {10, 10, 30, 30}));
    TOOLINFOW ti{};
    ti.cbSize = sizeof ti;
    // A hit returns the child's control id, while uId carries its window handle, as TTF_IDISHWND
    // announces.
    EXPECT_EQ(77, parent.OnToolHitTest(CPoint(15, 15), &ti));
    EXPECT_EQ(child.m_hWnd, (HWND)ti.uId);
    EXPECT_TRUE(ti.uFlags & TTF_IDISHWND);
    EXPECT_EQ(-1, parent.OnToolHitTest(CPoint(100, 100), nullptr));
    parent.DestroyWindow();
}

namespace {

enum : UINT { ID_MENU_DISABLED = 500, ID_MENU_NO_HANDLER = 501, ID_MENU_CHECKED = 502, ID_MENU_PLAIN = 503 };

class CMenuTarget : public CCmdTarget {
public:
    afx_msg void OnUpdateDisabled(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    afx_msg void OnUpdateChecked(CCmdUI* pCmdUI)
    {
        pCmdUI->SetCheck(1);
        pCmdUI->SetText(L"Checked &now");
    }
    afx_msg void OnCommand() {}
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CMenuTarget, CCmdTarget)
    ON_UPDATE_COMMAND_UI(ID_MENU_DISABLED, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(ID_MENU_CHECKED, OnUpdateChecked)
    ON_COMMAND(ID_MENU_CHECKED, OnCommand)
    ON_COMMAND(ID_MENU_PLAIN, OnCommand)
END_MESSAGE_MAP()

}  // namespace

TEST(MenuUpdate, PopupItemsFollowTheirUpdateHandlers)
{
    CMenu popup;
    ASSERT_TRUE(popup.CreatePopupMenu());
    popup.AppendMenu(MF_STRING, ID_MENU_DISABLED, L"Disabled");
    // The separator has no command, so the update pass has to step over it to reach the items
    // below.
    popup.AppendMenu(MF_SEPARATOR);
    popup.AppendMenu(MF_STRING, ID_MENU_NO_HANDLER, L"No handler");
    popup.AppendMenu(MF_STRING, ID_MENU_CHECKED, L"Checked");
    popup.AppendMenu(MF_STRING, ID_MENU_PLAIN, L"Plain");
    popup.AppendMenu(MF_STRING, SC_CLOSE, L"Close");
    EXPECT_EQ(&popup, CMenu::FromHandle(popup.m_hMenu));

    CMenuTarget target;
    // TRUE greys items that have no command handler. The plain item has one but no update handler,
    // so it stays enabled.
    AfxUpdateMenuItems(&target, &popup, TRUE);
    struct Case {
        UINT id;
        UINT state;     // MF_GRAYED / MF_CHECKED bits expected
    };
    const Case cases[] = {{ID_MENU_DISABLED, MF_GRAYED},
                          {ID_MENU_NO_HANDLER, MF_GRAYED},
                          {ID_MENU_CHECKED, MF_CHECKED},
                          {ID_MENU_PLAIN, 0},
                          {SC_CLOSE, 0}};  // system commands are never disabled here
    for (const Case& c : cases)
        EXPECT_EQ(c.state, popup.GetMenuState(c.id, MF_BYCOMMAND) & (MF_GRAYED | MF_CHECKED)) << c.id;
    // The handler's text replaced "Checked", and the ampersand that marks the access key is kept
    // in the string.
    CString text;
    popup.GetMenuString(ID_MENU_CHECKED, text, MF_BYCOMMAND);
    EXPECT_EQ(CString(L"Checked &now"), text);
}

TEST(WndLayout, SafeOwnerAndZOrderMarkers)
{
    CWnd top;
    ASSERT_TRUE(CreateTopLevel(top));
    CWnd child;
    ASSERT_TRUE(CreateChild(child, top, 1));
    HWND hWndTop = nullptr;
    // A child can't own a popup, so its top-level window is returned as the owner.
    EXPECT_EQ(&top, CWnd::GetSafeOwner(&child, &hWndTop));
    EXPECT_EQ(top.m_hWnd, hWndTop);

    // The flags make Windows ignore the zero position and size, so the call changes the Z order
    // alone.
    EXPECT_TRUE(top.SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE));
    EXPECT_TRUE(top.GetExStyle() & WS_EX_TOPMOST);
    EXPECT_TRUE(top.SetWindowPos(&CWnd::wndNoTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE));
    EXPECT_FALSE(top.GetExStyle() & WS_EX_TOPMOST);
    top.DestroyWindow();
}
