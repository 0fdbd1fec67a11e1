// The toolkit's print preview in the test application: its toolbar from
// the toolkit's resource, the page-count button's image, the labelled
// buttons, page numbers on the status bar or to the frame, the frame's bars
// and document tabs hidden while it runs, and a preview without the toolbar
// resource.

#include <gtest/gtest.h>

#include "BarTestSupport.h"
#include "ToolkitAppFixture.h"

#include "toolkit/commandbars/ZYSPToolbarButton.h"
#include "toolkit/controls/ZYSPStatusBar.h"
#include "toolkit/docking/ZYSPLocalResource.h"
#include "toolkit/frames/ZYSPPrintPreviewView.h"
#include "toolkit/res/ToolkitResource.h"

#include "classlib/tests/ForegroundTestSupport.h"
#include "classlib/tests/WindowTestSupport.h"

#include <vector>

namespace {

// Texts of WM_SETMESSAGESTRING that reach one window of this thread.
class MessageStringRecorder {
public:
    // The target and the list are set before the hook goes in, because the callback reads them
    // from the first message on. The hook covers only the calling thread, so the target must
    // belong to it.
    explicit MessageStringRecorder(HWND target)
    {
        s_target = target;
        s_texts = &m_texts;
        m_hook = ::SetWindowsHookExW(WH_CALLWNDPROC, Hook, nullptr, ::GetCurrentThreadId());
    }
    // Unhooks first, so that the callback cannot run with a list that is about to go.
    ~MessageStringRecorder()
    {
        ::UnhookWindowsHookEx(m_hook);
        s_texts = nullptr;
    }
    // Searches everything recorded so far, so a text counts even if a later one has replaced it.
    bool Saw(LPCWSTR text) const
    {
        for (const CString& seen : m_texts)
            if (seen == text)
                return true;
        return false;
    }

private:
    // WH_CALLWNDPROC shows sent messages before the window procedure gets them; posted ones do not
    // pass here. A null lParam means the message carries a string id in wParam instead of a text,
    // so it is skipped. The text is copied at once, since the sender's pointer need not outlive
    // the call.
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam)
    {
        const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (code == HC_ACTION && s_texts && message->hwnd == s_target && message->message == WM_SETMESSAGESTRING &&
            message->lParam)
            s_texts->push_back(reinterpret_cast<LPCWSTR>(message->lParam));
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }
    // Static because a hook callback gets no pointer to an object. Only one recorder can therefore
    // work at a time: a second would take over the target and the list.
    static inline HWND s_target = nullptr;
    static inline std::vector<CString>* s_texts = nullptr;
    std::vector<CString> m_texts;
    HHOOK m_hook = nullptr;
};

// The toolkit's resources come from another module for the scope.
class ToolkitResourcesFrom {
public:
    explicit ToolkitResourcesFrom(HINSTANCE module) { ZYSPSetToolkitResources(module); }
    // Sets null, not the module that was in force before, so these scopes must not be nested.
    ~ToolkitResourcesFrom() { ZYSPSetToolkitResources(nullptr); }
};

class PrintPreviewViewTest : public ToolkitAppTest {
protected:
    void SetUp() override
    {
        ToolkitAppTest::SetUp();
        // A failed ASSERT in the base SetUp leaves only that function, so the failure has to be
        // asked for here before its results are used.
        if (HasFatalFailure())
            return;
        wchar_t printer[256];
        // Counted in characters, not bytes, as GetDefaultPrinterW expects.
        DWORD size = 256;
        ASSERT_TRUE(::GetDefaultPrinterW(printer, &size)) << "the preview needs the test prefix's printer";
        m_document = NewDocument();
        ASSERT_NE(nullptr, m_document);
        // Kept so that tests can check that this same view becomes active again after the preview
        // closes.
        m_view = m_document->GetActiveView();
        ASSERT_NE(nullptr, m_view);
    }
    // Opens the preview as the toolbar button does; null when none opened.
    CZYSPPrintPreviewView* OpenPreview()
    {
        // SendMessage returns only after the command has been handled, so the frame's active view
        // can be read straight away. The cast gives null if that view is of another class.
        m_view->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
        return DYNAMIC_DOWNCAST(CZYSPPrintPreviewView, m_frame->GetActiveView());
    }
    // The idle update the application runs for the preview's toolbar.
    static void IdleUpdate(CZYSPPrintPreviewView* preview)
    {
        // Sent by hand because a test that only sends messages does not reach the idle loop. Does
        // nothing for a preview without a toolbar.
        if (CZYSPPrintPreviewToolBar* bar = preview->GetToolBar())
            bar->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    }
    // A click on the button of command id, as the mouse makes it.
    static void ClickButton(CZYSPToolBar& bar, UINT id)
    {
        CRect rect;
        // The rectangle is in the bar's client coordinates, as the mouse messages need, so no
        // conversion is made. The button must exist on the bar.
        bar.GetItemRect(bar.CommandToIndex(id), &rect);
        const LPARAM at = MAKELPARAM(rect.CenterPoint().x, rect.CenterPoint().y);
        bar.SendMessage(WM_MOUSEMOVE, 0, at);
        bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
        bar.SendMessage(WM_LBUTTONUP, 0, at);
        // The cursor leaves the bar again, so that no button stays hot.
        CRect client;
        bar.GetClientRect(&client);
        bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(client.right - 1, client.bottom - 1));
        bar.SendMessage(WM_MOUSELEAVE, 0, 0);
    }
    // The pixels the bar painted over the button of command id.
    static std::vector<COLORREF> ButtonPixels(CZYSPToolBar& bar, UINT id)
    {
        // Forces the painting to finish before the pixels are read. They are collected row by row,
        // so two results can be compared directly as long as the button keeps its size.
        bar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        CRect rect;
        bar.GetItemRect(bar.CommandToIndex(id), &rect);
        std::vector<COLORREF> pixels;
        CClientDC dc(&bar);
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x)
                pixels.push_back(dc.GetPixel(x, y));
        return pixels;
    }
    // Closes a preview that is still open, through its own command.
    void ClosePreview()
    {
        // Does nothing when the active view is not a preview, so it may run after a test that has
        // closed its own.
        if (auto* preview = DYNAMIC_DOWNCAST(CZYSPPrintPreviewView, m_frame->GetActiveView()))
            preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
    }
    // Also runs after a SetUp that failed, when there may be no frame yet. The preview is closed
    // before the base class takes the application down.
    void TearDown() override
    {
        if (m_frame && ::IsWindow(m_frame->GetSafeHwnd()))
            ClosePreview();
        ToolkitAppTest::TearDown();
    }

    CTkAppChildFrame* m_document = nullptr;
    CView* m_view = nullptr;
    // Lives until the frame that holds it has gone.
    CZYSPStatusBar m_statusBar;
};

TEST_F(PrintPreviewViewTest, ThePageCountButtonShowsWhatItSwitchesToAndTheTwoPageButtonNeverShows)
{
    CZYSPPrintPreviewView* preview = OpenPreview();
    ASSERT_NE(nullptr, preview);
    CZYSPPrintPreviewToolBar* bar = preview->GetToolBar();
    ASSERT_NE(nullptr, bar);
    EXPECT_TRUE(bar->IsWindowVisible());
    EXPECT_EQ(-1, bar->CommandToIndex(ID_ZYSP_PREVIEW_TWOPAGE));
    // Both images must exist before they are compared, or two different failure values could pass
    // as two images.
    ASSERT_GE(preview->GetOnePageImage(), 0);
    ASSERT_GE(preview->GetTwoPageImage(), 0);
    EXPECT_NE(preview->GetOnePageImage(), preview->GetTwoPageImage());
    const int pagesButton = bar->CommandToIndex(AFX_ID_PREVIEW_NUMPAGE);
    ASSERT_EQ(pagesButton, preview->GetPageCountButton());

    // One page shows: the button offers two.
    IdleUpdate(preview);
    EXPECT_EQ(1u, preview->GetPagesShown());
    EXPECT_EQ(preview->GetTwoPageImage(), bar->GetButton(pagesButton)->GetImage());
    EXPECT_FALSE(bar->GetButtonStyle(pagesButton) & TBBS_DISABLED);
    // Kept as the reference: one press must change these pixels and a second must bring them back.
    // Comparing pixels shows that the new image was really painted, which the image index alone
    // would not.
    const std::vector<COLORREF> offeringTwo = ButtonPixels(*bar, AFX_ID_PREVIEW_NUMPAGE);

    // The user presses it: two pages show, and it offers one.
    ClickButton(*bar, AFX_ID_PREVIEW_NUMPAGE);
    // The page count changes with the click itself, but the image is checked only after the idle
    // update.
    EXPECT_EQ(2u, preview->GetPagesShown());
    IdleUpdate(preview);
    EXPECT_EQ(preview->GetOnePageImage(), bar->GetButton(pagesButton)->GetImage());
    EXPECT_NE(offeringTwo, ButtonPixels(*bar, AFX_ID_PREVIEW_NUMPAGE));

    ClickButton(*bar, AFX_ID_PREVIEW_NUMPAGE);
    IdleUpdate(preview);
    EXPECT_EQ(offeringTwo, ButtonPixels(*bar, AFX_ID_PREVIEW_NUMPAGE));
}

TEST_F(PrintPreviewViewTest, CloseAndPrintCarryTheirTextAndCloseEndsThePreview)
{
    // Counted before the preview opens, so that the last check can tell whether its bar has left
    // the list.
    const INT_PTR barsBefore = m_frame->GetDockManager().GetBars().GetCount();
    CZYSPPrintPreviewView* preview = OpenPreview();
    ASSERT_NE(nullptr, preview);
    CZYSPPrintPreviewToolBar* bar = preview->GetToolBar();
    ASSERT_NE(nullptr, bar);
    // The preview's bar heads the frame's bar list.
    ASSERT_FALSE(m_frame->GetDockManager().GetBars().IsEmpty());
    EXPECT_EQ(bar, m_frame->GetDockManager().GetBars().GetHead());
    struct Case {
        UINT id;
        // Null for a button that shows only its image; its text is then not compared.
        LPCWSTR label;
        BOOL text;
    };
    const Case cases[] = {
        {AFX_ID_PREVIEW_CLOSE, L"&Close", TRUE},        // 0xE300
        {AFX_ID_PREVIEW_PRINT, L"&Print...", TRUE},     // 0xE304
        {AFX_ID_PREVIEW_NEXT, nullptr, FALSE},
        {AFX_ID_PREVIEW_ZOOMIN, nullptr, FALSE},
    };
    for (const Case& c : cases) {
        // Adds the command id to failure messages, since the checks below do not name the button.
        SCOPED_TRACE(c.id);
        CZYSPToolbarButton* button = bar->GetButton(bar->CommandToIndex(c.id));
        ASSERT_NE(nullptr, button);
        EXPECT_EQ(c.text, button->m_bText);
        EXPECT_TRUE(button->m_bImage);
        if (c.label)
            EXPECT_EQ(CString(c.label), button->m_strText);
    }
    // The view owns the bar's commands: the next page comes from the bar.
    IdleUpdate(preview);
    ClickButton(*bar, AFX_ID_PREVIEW_NEXT);
    // The preview opens on page 1, so one press of the next button gives 2.
    EXPECT_EQ(2u, preview->GetCurrentPage());

    // The handles are taken now because the preview and its bar may no longer exist as objects
    // after the close, while IsWindow needs only a handle.
    const HWND previewWindow = preview->GetSafeHwnd();
    const HWND barWindow = bar->GetSafeHwnd();
    ClickButton(*bar, AFX_ID_PREVIEW_CLOSE);
    EXPECT_FALSE(::IsWindow(previewWindow));
    EXPECT_FALSE(::IsWindow(barWindow));
    EXPECT_EQ(m_view, m_document->GetActiveView());
    EXPECT_EQ(barsBefore, m_frame->GetDockManager().GetBars().GetCount()) << "the preview's bar left the layout";
}

TEST_F(PrintPreviewViewTest, PageNumbersGoToTheStretchPaneOfTheToolkitStatusBar)
{
    // The bar is a member of the fixture because the frame outlives the test body; a local one
    // would be destroyed while the frame still held it.
    CZYSPStatusBar& statusBar = m_statusBar;
    ASSERT_TRUE(statusBar.Create(m_frame));
    // The separator comes first and so makes pane 0, the one whose text is checked below.
    const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS};
    ASSERT_TRUE(statusBar.SetIndicators(indicators, 2));
    statusBar.SetPaneText(0, L"before the preview");
    m_frame->RecalcLayout();
    // Installed before the preview opens, so that a page number sent to the frame during opening
    // would be recorded too.
    MessageStringRecorder frameMessages(m_frame->GetSafeHwnd());

    CZYSPPrintPreviewView* preview = OpenPreview();
    ASSERT_NE(nullptr, preview);
    EXPECT_EQ(&statusBar, preview->GetStatusBar());
    EXPECT_TRUE(statusBar.IsWindowVisible()) << "the status bar stays while the preview runs";
    // The preview writes the page numbers as it paints.
    auto shown = [&](const wchar_t* text) {
        preview->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        return PumpUntil([&] { return statusBar.GetPaneText(0) == text; });
    };
    ASSERT_TRUE(shown(L"Page 1"));
    preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_NEXT);
    ASSERT_TRUE(shown(L"Page 2"));
    // Two pages start at the current one, so from page 2 the text becomes "Pages 2-3".
    preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_NUMPAGE);
    ASSERT_TRUE(shown(L"Pages 2-3"));
    // With a toolkit status bar present, the text must go to the pane and not to the frame as
    // well.
    EXPECT_FALSE(frameMessages.Saw(L"Page 1"));

    preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
    // Checks only that the page numbers have gone, not which text has taken their place.
    EXPECT_NE(CString(L"Pages 2-3"), statusBar.GetPaneText(0));
}

TEST_F(PrintPreviewViewTest, WithoutAToolkitStatusBarPageNumbersReachTheFrameAsMessageStrings)
{
    // Must exist before the preview opens, or the first "Page 1" could be missed.
    MessageStringRecorder frameMessages(m_frame->GetSafeHwnd());
    CZYSPPrintPreviewView* preview = OpenPreview();
    ASSERT_NE(nullptr, preview);
    EXPECT_EQ(nullptr, preview->GetStatusBar());
    ASSERT_TRUE(PumpUntil([&] { return frameMessages.Saw(L"Page 1"); }));
    // The current page is still 1 here, so two pages read "Pages 1-2".
    preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_NUMPAGE);
    ASSERT_TRUE(PumpUntil([&] { return frameMessages.Saw(L"Pages 1-2"); }));
}

TEST_F(PrintPreviewViewTest, WithoutTheToolbarResourceThePreviewOpensWithoutToolbar)
{
    const INT_PTR barsBefore = m_frame->GetDockManager().GetBars().GetCount();
    // Declared outside the block because the preview is used after the toolkit's resources are
    // back.
    CZYSPPrintPreviewView* preview = nullptr;
    {
        // A module that has none of the toolkit's resources.
        ToolkitResourcesFrom elsewhere(::GetModuleHandleW(L"kernel32.dll"));
        // Only the opening runs with the other module; the checks and the close below run without
        // it.
        preview = OpenPreview();
    }
    ASSERT_NE(nullptr, preview);
    // A missing toolbar must not bring up a message to the user.
    EXPECT_TRUE(m_app->m_prompts.empty());
    EXPECT_EQ(nullptr, preview->GetToolBar());
    EXPECT_TRUE(preview->IsWindowVisible());
    // No bar may have been added to the frame's list in place of the missing one.
    EXPECT_EQ(barsBefore, m_frame->GetDockManager().GetBars().GetCount());
    const HWND previewWindow = preview->GetSafeHwnd();
    preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
    EXPECT_FALSE(::IsWindow(previewWindow));
    EXPECT_EQ(m_view, m_document->GetActiveView());
}

TEST_F(PrintPreviewViewTest, DockedBarsAndDocumentTabsHideDuringThePreviewAndReturn)
{
    // Switched on first so that there is a tab window to hide.
    m_frame->EnableMDITabs(TRUE);
    // All three must be visible beforehand, or the hidden checks below would pass without the
    // preview having done anything.
    ASSERT_TRUE(m_frame->m_wndToolBar.IsWindowVisible());
    ASSERT_TRUE(m_frame->m_wndMenuBar.IsWindowVisible());
    ASSERT_TRUE(m_frame->GetClientArea().GetTabWnd().IsWindowVisible());

    CZYSPPrintPreviewView* preview = OpenPreview();
    ASSERT_NE(nullptr, preview);
    CZYSPPrintPreviewToolBar* bar = preview->GetToolBar();
    ASSERT_NE(nullptr, bar);
    EXPECT_FALSE(m_frame->m_wndToolBar.IsWindowVisible());
    EXPECT_FALSE(m_frame->m_wndMenuBar.IsWindowVisible());
    EXPECT_FALSE(m_frame->GetClientArea().GetTabWnd().IsWindowVisible());
    // The preview's bar heads the frame; the view fills the rest.
    CRect barRect, viewRect, client;
    bar->GetWindowRect(&barRect);
    preview->GetWindowRect(&viewRect);
    m_frame->GetClientRect(&client);
    // GetWindowRect gives screen coordinates, so the client rectangle is converted before the
    // edges are compared.
    m_frame->ClientToScreen(&client);
    EXPECT_EQ(client.top, barRect.top);
    // The view starts exactly where the bar ends, with neither a gap nor an overlap.
    EXPECT_EQ(barRect.bottom, viewRect.top);
    EXPECT_EQ(client.left, viewRect.left);
    EXPECT_EQ(client.right, viewRect.right);
    EXPECT_EQ(client.bottom, viewRect.bottom);

    preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
    EXPECT_TRUE(m_frame->m_wndToolBar.IsWindowVisible());
    EXPECT_TRUE(m_frame->m_wndMenuBar.IsWindowVisible());
    EXPECT_TRUE(m_frame->GetClientArea().GetTabWnd().IsWindowVisible());
    // Checks the client area's own tab state as well as the visibility of the tab window.
    EXPECT_TRUE(m_frame->GetClientArea().AreTabsShown());
}

} // namespace
