// Property sheets: the page notifications of a user's page change, Apply, OK
// and Cancel, modeless and child sheets, pages added later, and wizards.

#include "DialogTestSupport.h"
#include "TestDialogResource.h"
#include "WindowTestSupport.h"

#include "classlib/CommonControls.h"
#include "classlib/PropertySheet.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// Writes each notification it gets into a shared log as "name:Event".
class CRecordingPage : public CPropertyPage {
public:
    // The page keeps a bare pointer to the log, so the log must outlive it. Several pages write to
    // the same log, which is what lets a test check the order of events across pages.
    CRecordingPage(UINT nIDTemplate, const char* name, Log* log) : CPropertyPage(nIDTemplate), m_name(name), m_log(log) {}
    BOOL refuseKillActive = FALSE;
    BOOL refuseCancel = FALSE;
    DWORD wizardButtons = 0;    // set on activation in a wizard

    // Logs before the base class runs, so the entry stands even if the base refuses. A
    // wizardButtons of 0 leaves the sheet's buttons alone, which is how pages of ordinary sheets
    // get by without wizard calls.
    BOOL OnSetActive() override
    {
        Add("SetActive");
        if (wizardButtons)
            GetParentSheet()->SetWizardButtons(wizardButtons);
        return CPropertyPage::OnSetActive();
    }
    // The attempt is logged even when it is refused. With refuseKillActive set, the && stops
    // before the base class is called, so its own leaving work is skipped too.
    BOOL OnKillActive() override
    {
        Add("KillActive");
        return !refuseKillActive && CPropertyPage::OnKillActive();
    }
    // The base call has to stay: the expected logs want the same page's OK entry straight after
    // its Apply, and this override writes only the first of the two.
    BOOL OnApply() override
    {
        Add("Apply");
        return CPropertyPage::OnApply();
    }
    void OnOK() override { Add("OK"); }
    // Works like OnApply: it logs itself and goes on to the base class, and the tests expect the
    // page's Cancel entry right behind Reset.
    void OnReset() override
    {
        Add("Reset");
        CPropertyPage::OnReset();
    }
    void OnCancel() override { Add("Cancel"); }
    // Answers from the flag alone, without asking the base class. FALSE keeps the sheet open.
    BOOL OnQueryCancel() override
    {
        Add("QueryCancel");
        return !refuseCancel;
    }
    LRESULT OnWizardNext() override
    {
        Add("WizardNext");
        return CPropertyPage::OnWizardNext();
    }
    LRESULT OnWizardBack() override
    {
        Add("WizardBack");
        return CPropertyPage::OnWizardBack();
    }
    BOOL OnWizardFinish() override
    {
        Add("WizardFinish");
        return CPropertyPage::OnWizardFinish();
    }

protected:
    // PSM_QUERYSIBLINGS is passed from page to page until one answers nonzero. The other pages
    // return 0 to let it go on, and p2 stops it with twice wParam, so 21 comes back as 42.
    afx_msg LRESULT OnQuerySiblings(WPARAM wParam, LPARAM) { return m_name == "p2" ? (LRESULT)wParam * 2 : 0; }
    DECLARE_MESSAGE_MAP()

private:
    // Joins page name and event with a colon: "p1" and "Apply" give "p1:Apply", the form the
    // expected lists are written in.
    void Add(const char* event) { m_log->push_back(m_name + ":" + event); }
    std::string m_name;
    Log* m_log;     // not owned
};

BEGIN_MESSAGE_MAP(CRecordingPage, CPropertyPage)
    ON_MESSAGE(PSM_QUERYSIBLINGS, OnQuerySiblings)
END_MESSAGE_MAP()

const UINT WM_APP_NEXT_STEP = WM_APP + 7;

// A modal sheet that plays a list of user actions, one per posted message,
// starting at its first idle time.
class CScriptedSheet : public CPropertySheet {
public:
    using Step = std::function<void(CScriptedSheet&)>;
    explicit CScriptedSheet(std::vector<Step> steps) : CPropertySheet(L"Scripted"), m_steps(std::move(steps)) {}
    size_t stepsRun = 0;

protected:
    // WM_KICKIDLE can arrive many times while the modal loop runs. m_started lets just the first
    // one post a step message; otherwise several chains of steps would run side by side.
    afx_msg LRESULT OnKickIdle(WPARAM, LPARAM)
    {
        if (!m_started) {
            m_started = TRUE;
            PostMessage(WM_APP_NEXT_STEP);
        }
        return FALSE;
    }
    // Runs one step per message and posts the next message after the step has returned, so queued
    // work gets a turn between steps. When the last step leaves the window in place, one more
    // message arrives, finds stepsRun equal to the number of steps and does nothing.
    afx_msg LRESULT OnNextStep(WPARAM, LPARAM)
    {
        if (stepsRun < m_steps.size()) {
            // The index moves on before the step is called, so stepsRun already counts the step
            // that is running.
            m_steps[stepsRun++](*this);
            // A step may have closed the sheet, and then there is no window left to post to.
            if (::IsWindow(m_hWnd))
                PostMessage(WM_APP_NEXT_STEP);
        }
        return 0;
    }
    DECLARE_MESSAGE_MAP()

private:
    std::vector<Step> m_steps;
    BOOL m_started = FALSE;
};

BEGIN_MESSAGE_MAP(CScriptedSheet, CPropertySheet)
    ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
    ON_MESSAGE(WM_APP_NEXT_STEP, OnNextStep)
END_MESSAGE_MAP()

// What a user's click on a button does.
void ClickButton(CWnd& sheet, int nID)
{
    ::SendMessageW(::GetDlgItem(sheet.m_hWnd, nID), BM_CLICK, 0, 0);
}

// A click on the tab of page nPage.
void ClickTab(CPropertySheet& sheet, int nPage)
{
    CTabCtrl* pTab = sheet.GetTabControl();
    RECT rc;
    // A failed ASSERT_TRUE leaves this helper alone. The calling step carries on without a click
    // having been made.
    ASSERT_TRUE(pTab->GetItemRect(nPage, &rc));
    // Aims at the middle of the tab in the tab control's client coordinates: a tab from 10 to 60
    // is clicked at x = 35.
    LPARAM pt = MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    // The mouse messages are sent rather than posted, so they have been handled by the time the
    // helper returns and callers can read GetActiveIndex() on the next line.
    pTab->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, pt);
    pTab->SendMessage(WM_LBUTTONUP, 0, pt);
}

// FALSE covers a missing, a hidden and a disabled button alike, so an expectation of FALSE does
// not tell which it was. IsWindowVisible also looks at the parents: in a hidden sheet the answer
// is FALSE for every button.
BOOL IsShownAndEnabled(CWnd& sheet, int nID)
{
    HWND hWnd = ::GetDlgItem(sheet.m_hWnd, nID);
    return hWnd && ::IsWindowVisible(hWnd) && ::IsWindowEnabled(hWnd);
}

// The log comes first because members are built in order and destroyed in reverse, so it exists as
// long as the pages that point to it. Tests declare this struct before the sheet for the same
// reason: the sheet goes away while its pages are still there.
struct ThreePages {
    Log log;
    CRecordingPage p1{IDD_TEST_PAGE1, "p1", &log};
    CRecordingPage p2{IDD_TEST_PAGE2, "p2", &log};
    CRecordingPage p3{IDD_TEST_PAGE3, "p3", &log};
    // The order of adding sets the page indexes: p1 is 0, p2 is 1 and p3 is 2.
    void AddTo(CPropertySheet& sheet)
    {
        sheet.AddPage(&p1);
        sheet.AddPage(&p2);
        sheet.AddPage(&p3);
    }
};

}  // namespace

TEST(PropertySheetModal, PageChangeApplyAndOkNotifyPagesInOrder)
{
    ThreePages pages;
    // The starting values are the opposite of what is expected, so a step that never ran makes the
    // test fail.
    BOOL applyBefore = TRUE, applyAfterModified = FALSE;
    int activeAfterClick = -1;
    LRESULT siblingAnswer = 0;
    CScriptedSheet sheet({
        [&](CScriptedSheet& s) {
            applyBefore = ::IsWindowEnabled(::GetDlgItem(s.m_hWnd, ID_APPLY_NOW));
            pages.log.push_back("--tab");
            ClickTab(s, 1);
            activeAfterClick = s.GetActiveIndex();
        },
        [&](CScriptedSheet& s) {
            // Asked after the tab click, when p2 has been shown and has a window to receive the
            // message.
            siblingAnswer = pages.p1.QuerySiblings(21, 0);
            pages.p2.SetModified(TRUE);
            applyAfterModified = ::IsWindowEnabled(::GetDlgItem(s.m_hWnd, ID_APPLY_NOW));
            pages.log.push_back("--apply");
            ClickButton(s, ID_APPLY_NOW);
        },
        [&](CScriptedSheet& s) {
            pages.log.push_back("--ok");
            ClickButton(s, IDOK);
        },
    });
    pages.AddTo(sheet);
    EXPECT_EQ(IDOK, sheet.DoModal());
    EXPECT_EQ(3u, sheet.stepsRun);
    EXPECT_FALSE(applyBefore);
    EXPECT_TRUE(applyAfterModified);
    EXPECT_EQ(1, activeAfterClick);
    EXPECT_EQ(42, siblingAnswer);
    // Apply first leaves the active page, then applies the visited pages in page order, then
    // activates the page again. OK does the same without the last part, as the sheet closes. p3
    // was never visited and gets nothing.
    const Log expected = {
        "p1:SetActive",
        "--tab", "p1:KillActive", "p2:SetActive",
        "--apply", "p2:KillActive", "p1:Apply", "p1:OK", "p2:Apply", "p2:OK", "p2:SetActive",
        "--ok", "p2:KillActive", "p1:Apply", "p1:OK", "p2:Apply", "p2:OK",
    };
    EXPECT_EQ(expected, pages.log);
    EXPECT_EQ(nullptr, pages.p3.m_hWnd);    // never shown, never created
}

TEST(PropertySheetModal, CancelAsksTheActivePageThenResetsEveryPage)
{
    ThreePages pages;
    // Stays set to the end: the sheet still closes in the last step, which proves that p1, no
    // longer active, is not asked.
    pages.p1.refuseCancel = TRUE;
    BOOL openAfterRefusal = FALSE;
    CScriptedSheet sheet({
        [&](CScriptedSheet& s) {
            ClickTab(s, 2);
        },
        [&](CScriptedSheet& s) {
            pages.log.push_back("--cancel refused");
            pages.p3.refuseCancel = TRUE;
            ClickButton(s, IDCANCEL);
            // The click was sent, so the refusal has already been dealt with here. A sheet that is
            // still open has a current page and gives a nonzero handle.
            openAfterRefusal = s.SendMessage(PSM_GETCURRENTPAGEHWND) != 0;
        },
        [&](CScriptedSheet& s) {
            pages.log.push_back("--cancel");
            pages.p3.refuseCancel = FALSE;
            ClickButton(s, IDCANCEL);
        },
    });
    pages.AddTo(sheet);
    EXPECT_EQ(IDCANCEL, sheet.DoModal());
    EXPECT_TRUE(openAfterRefusal);
    // p2 was never visited, so neither Reset nor Cancel is expected from it.
    const Log expected = {
        "p1:SetActive", "p1:KillActive", "p3:SetActive",
        "--cancel refused", "p3:QueryCancel",
        "--cancel", "p3:QueryCancel", "p1:Reset", "p1:Cancel", "p3:Reset", "p3:Cancel",
    };
    EXPECT_EQ(expected, pages.log);
}

TEST(PropertySheetModal, PageThatRefusesToBeLeftKeepsTheSelection)
{
    ThreePages pages;
    pages.p1.refuseKillActive = TRUE;
    int activeAfterClick = -1;
    CScriptedSheet sheet({
        [&](CScriptedSheet& s) {
            ClickTab(s, 1);
            activeAfterClick = s.GetActiveIndex();
        },
        [&](CScriptedSheet& s) {
            pages.p1.refuseKillActive = FALSE;
            ClickButton(s, IDCANCEL);
        },
    });
    pages.AddTo(sheet);
    EXPECT_EQ(IDCANCEL, sheet.DoModal());
    EXPECT_EQ(0, activeAfterClick);
    // The refusal has to come before the new page is created, so p2 still has no window.
    EXPECT_EQ(nullptr, pages.p2.m_hWnd);
}

TEST(PropertySheetModal, SheetWithoutApplyHasNoApplyButton)
{
    ThreePages pages;
    BOOL applyShown = TRUE;
    CScriptedSheet sheet({
        [&](CScriptedSheet& s) {
            HWND hWndApply = ::GetDlgItem(s.m_hWnd, ID_APPLY_NOW);
            // Passes whether the button is absent or merely hidden.
            applyShown = hWndApply && ::IsWindowVisible(hWndApply);
            ClickButton(s, IDOK);
        },
    });
    // Has to be set before DoModal(), which builds the sheet from this header.
    sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW;
    pages.AddTo(sheet);
    EXPECT_EQ(IDOK, sheet.DoModal());
    EXPECT_FALSE(applyShown);
}

TEST(PropertySheetWizard, ShowsTheButtonsEachPageAsksForAndFinishes)
{
    ThreePages pages;
    pages.p1.wizardButtons = PSWIZB_NEXT;
    pages.p2.wizardButtons = PSWIZB_BACK | PSWIZB_NEXT;
    pages.p3.wizardButtons = PSWIZB_BACK | PSWIZB_FINISH;
    struct Buttons {
        BOOL back, next, finish;
    };
    std::vector<Buttons> seen;
    // Called before the click in each step, so each entry shows the buttons of the page about to
    // be left.
    auto look = [&](CScriptedSheet& s) {
        seen.push_back({IsShownAndEnabled(s, ID_WIZBACK), IsShownAndEnabled(s, ID_WIZNEXT),
                        IsShownAndEnabled(s, ID_WIZFINISH)});
    };
    CScriptedSheet sheet({
        [&](CScriptedSheet& s) {
            look(s);
            ClickButton(s, ID_WIZNEXT);
        },
        [&](CScriptedSheet& s) {
            look(s);
            ClickButton(s, ID_WIZNEXT);
        },
        [&](CScriptedSheet& s) {
            look(s);
            ClickButton(s, ID_WIZFINISH);
        },
    });
    sheet.SetWizardMode();
    pages.AddTo(sheet);
    EXPECT_EQ(ID_WIZFINISH, sheet.DoModal());
    // An ASSERT, because the lines below index seen[0] to seen[2].
    ASSERT_EQ(3u, seen.size());
    EXPECT_FALSE(seen[0].back);
    EXPECT_TRUE(seen[0].next);
    EXPECT_FALSE(seen[0].finish);
    EXPECT_TRUE(seen[1].back);
    EXPECT_TRUE(seen[1].next);
    EXPECT_TRUE(seen[2].back);
    EXPECT_TRUE(seen[2].finish);
    EXPECT_FALSE(seen[2].next);
    // Finishing ends with WizardFinish: no KillActive, Apply or OK follows for the last page.
    const Log expected = {
        "p1:SetActive", "p1:WizardNext", "p1:KillActive", "p2:SetActive",
        "p2:WizardNext", "p2:KillActive", "p3:SetActive", "p3:WizardFinish",
    };
    EXPECT_EQ(expected, pages.log);
}

TEST(PropertySheetModeless, HasNoStandardButtonsAndEndsAtItsPages)
{
    CWnd owner;
    ASSERT_TRUE(CreateTopLevel(owner));
    ThreePages pages;
    CPropertySheet sheet(L"Modeless");
    sheet.AddPage(&pages.p1);
    sheet.AddPage(&pages.p2);
    ASSERT_TRUE(sheet.Create(&owner));
    EXPECT_EQ(&sheet, CWnd::FromHandlePermanent(sheet.m_hWnd));
    EXPECT_TRUE(sheet.IsWindowVisible());
    // Unlike a modal sheet, a modeless one leaves its owner usable.
    EXPECT_TRUE(owner.IsWindowEnabled());
    for (int nID : {IDOK, IDCANCEL, ID_APPLY_NOW, IDHELP})
        EXPECT_FALSE(IsShownAndEnabled(sheet, nID)) << nID;

    RECT rcSheet, rcOK, rcTab, rcClient;
    sheet.GetWindowRect(&rcSheet);
    ::GetWindowRect(::GetDlgItem(sheet.m_hWnd, IDOK), &rcOK);
    // The hidden OK button still has a rectangle, which marks where the button row would begin.
    EXPECT_EQ(rcOK.top, rcSheet.bottom);    // cut off just above the old button row
    sheet.GetTabControl()->GetWindowRect(&rcTab);
    sheet.GetClientRect(&rcClient);
    sheet.ClientToScreen(&rcClient);
    EXPECT_LE(rcTab.bottom, rcClient.bottom);
    // The space left under the tab must be less than a button's height: with buttons 23 high, at
    // most 22.
    EXPECT_LT(rcClient.bottom - rcTab.bottom, rcOK.bottom - rcOK.top);

    // A page added to the open sheet appears at once.
    sheet.AddPage(&pages.p3);
    EXPECT_EQ(3, sheet.GetTabControl()->GetItemCount());
    // p3 gets its window on this first activation, which the checks below rely on.
    EXPECT_TRUE(sheet.SetActivePage(&pages.p3));
    EXPECT_EQ(2, sheet.GetActiveIndex());
    EXPECT_EQ(&pages.p3, sheet.GetActivePage());
    ASSERT_NE(nullptr, pages.p3.m_hWnd);
    EXPECT_EQ(sheet.m_hWnd, ::GetParent(pages.p3.m_hWnd));
    EXPECT_EQ("p3:SetActive", pages.log.back());

    // Removing a page takes its tab away.
    sheet.RemovePage(&pages.p2);
    EXPECT_EQ(2, sheet.GetTabControl()->GetItemCount());
    EXPECT_EQ(2, sheet.GetPageCount());
    sheet.DestroyWindow();
    owner.DestroyWindow();
}

TEST(PropertySheetChild, LivesInsideADialogAsAControl)
{
    CDialog host;
    ASSERT_TRUE(host.Create(IDD_TEST_HOST));
    host.ShowWindow(SW_SHOW);
    ThreePages pages;
    CPropertySheet sheet;
    sheet.AddPage(&pages.p1);
    sheet.AddPage(&pages.p2);
    ASSERT_TRUE(sheet.Create(&host, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP, WS_EX_CONTROLPARENT));
    RECT rcPlace;
    ::GetWindowRect(::GetDlgItem(host.m_hWnd, IDC_SHEET_PLACE), &rcPlace);
    host.ScreenToClient(&rcPlace);
    // The zero width and height are ignored because of SWP_NOSIZE; the sheet keeps the size it was
    // created with.
    sheet.SetWindowPos(nullptr, rcPlace.left, rcPlace.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

    EXPECT_EQ(host.m_hWnd, ::GetParent(sheet.m_hWnd));
    DWORD style = sheet.GetStyle();
    EXPECT_TRUE(style & WS_CHILD);
    EXPECT_FALSE(style & WS_POPUP);
    // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME, so the whole mask is compared: a
    // border alone is not a caption.
    EXPECT_NE((DWORD)WS_CAPTION, style & WS_CAPTION);
    EXPECT_TRUE(sheet.GetExStyle() & WS_EX_CONTROLPARENT);
    for (int nID : {IDOK, IDCANCEL, ID_APPLY_NOW})
        EXPECT_FALSE(IsShownAndEnabled(sheet, nID)) << nID;
    ASSERT_NE(nullptr, pages.p1.m_hWnd);
    EXPECT_EQ(sheet.m_hWnd, ::GetParent(pages.p1.m_hWnd));
    // The host's own buttons are untouched.
    EXPECT_TRUE(IsShownAndEnabled(host, IDOK));

    RECT rcSheet, rcHost;
    sheet.GetWindowRect(&rcSheet);
    host.GetClientRect(&rcHost);
    // Brings the client area to screen coordinates, the ones GetWindowRect gave for the sheet.
    host.ClientToScreen(&rcHost);
    EXPECT_GE(rcSheet.left, rcHost.left);
    EXPECT_GE(rcSheet.top, rcHost.top);

    // Switching pages inside the host.
    ClickTab(sheet, 1);
    EXPECT_EQ(1, sheet.GetActiveIndex());
    EXPECT_EQ(sheet.m_hWnd, ::GetParent(pages.p2.m_hWnd));
    host.DestroyWindow();
    // Destroying the host takes the child window with it, and the sheet object, which lives on,
    // must have let go of its handle.
    EXPECT_EQ(nullptr, sheet.m_hWnd);
}
