// Property sheets and pages.

#include "classlib/PropertySheet.h"

#include "classlib/CommonControls.h"
#include "classlib/Module.h"

#include <algorithm>
#include <cstring>

// Wraps the system's property sheet so that each tab or wizard page is a C++ dialog object and the
// sheet is a window object. The sheet keeps a list of page pointers, copies their headers into one
// array and hands that to PropertySheetW. As page windows initialise, they are bound to their
// objects through the header's lParam. From then on the system's PSN_ notifications reach a page's
// OnNotify, which turns them into virtual calls and translates their answers back. Modal sheets
// are also created modeless and then run in the class library's own loop, so pages must be added
// and flags set before creation starts.
IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)
IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

BEGIN_MESSAGE_MAP(CPropertySheet, CWnd)
    ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
END_MESSAGE_MAP()

namespace {

// The sheet whose window PropertySheetW is creating on this thread, for the
// template callback, which gets no user data.
thread_local CPropertySheet* t_pSheetCreating = nullptr;

const int kStandardButtons[] = {IDOK, IDCANCEL, IDHELP, ID_APPLY_NOW};

}  // namespace

// A page is bound to its object when its window initialises: the sheet
// passes the page's PROPSHEETPAGE, whose lParam is the object.
INT_PTR CALLBACK AfxPropPageDlgProc(HWND hWnd, UINT message, WPARAM, LPARAM lParam)
{
    // Only the first binding happens here. Once the window is subclassed, its messages go to the
    // page object.
    if (message != WM_INITDIALOG)
        return FALSE;
    auto* psp = reinterpret_cast<LPPROPSHEETPAGEW>(lParam);
    auto* pPage = reinterpret_cast<CPropertyPage*>(psp->lParam);
    if (!pPage)
        return TRUE;
    // A window that already has a permanent wrapper is not subclassed a second time.
    if (!CWnd::FromHandlePermanent(hWnd) && !pPage->SubclassWindow(hWnd))
        return TRUE;
    pPage->m_nFlags &= ~WF_CONTINUEMODAL;   // a page runs no modal loop of its own
    pPage->PreInitDialog();
    return pPage->OnInitDialog();
}

int CALLBACK AfxPropSheetCallback(HWND, UINT message, LPARAM lParam)
{
    // A zero style means DoModal is creating the sheet, and the template then keeps the system's
    // styles.
    CPropertySheet* pSheet = t_pSheetCreating;
    if (message != PSCB_PRECREATE || !pSheet || !pSheet->m_dwSheetStyle)
        return 0;
    // The template is the system's copy, ours to change: DLGTEMPLATEEX
    // (signature 0xFFFF) keeps its styles at 12 and 8, DLGTEMPLATE at 0 and 4.
    BYTE* pTemplate = reinterpret_cast<BYTE*>(lParam);
    WORD signature = 0;
    // The fields are read and written with memcpy because the template pointer gives no promise of
    // alignment for a DWORD.
    memcpy(&signature, pTemplate + 2, sizeof signature);
    BYTE* pStyle = pTemplate + (signature == 0xFFFF ? 12 : 0);
    BYTE* pExStyle = pTemplate + (signature == 0xFFFF ? 8 : 4);
    DWORD dwOld = 0;
    memcpy(&dwOld, pStyle, sizeof dwOld);
    const DWORD kFontStyles = DS_SETFONT | DS_FIXEDSYS;
    // DS_SETFONT says whether font data follows in the template, so the font bits must stay as the
    // template has them. Taking them from the caller could make the system misread everything
    // after the title. Create's default style includes DS_SETFONT, for instance, but that bit is
    // dropped here and the template's own is used.
    DWORD dwStyle = (pSheet->m_dwSheetStyle & ~kFontStyles) | (dwOld & kFontStyles);
    memcpy(pStyle, &dwStyle, sizeof dwStyle);
    memcpy(pExStyle, &pSheet->m_dwSheetExStyle, sizeof(DWORD));
    return 0;
}

// ---- CPropertyPage ----

CPropertyPage::CPropertyPage()
{
    // Null passes the IS_INTRESOURCE test, so the page starts without a template name.
    Construct((LPCWSTR) nullptr, 0);
}

CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption)
{
    Construct(nIDTemplate, nIDCaption);
}

CPropertyPage::CPropertyPage(LPCWSTR lpszTemplateName, UINT nIDCaption)
{
    Construct(lpszTemplateName, nIDCaption);
}

void CPropertyPage::Construct(UINT nIDTemplate, UINT nIDCaption)
{
    m_nIDHelp = nIDTemplate;
    Construct(MAKEINTRESOURCEW(nIDTemplate), nIDCaption);
}

void CPropertyPage::Construct(LPCWSTR lpszTemplateName, UINT nIDCaption)
{
    if (IS_INTRESOURCE(lpszTemplateName)) {
        m_lpszTemplateName = lpszTemplateName;
    } else {
        // The page keeps its own copy of a string name, because m_psp holds only a pointer to it
        // until the sheet is created.
        m_strTemplateName = lpszTemplateName;
        m_lpszTemplateName = m_strTemplateName.GetString();
    }
    m_psp = PROPSHEETPAGEW{};
    m_psp.dwSize = sizeof m_psp;
    m_psp.hInstance = AfxGetResourceHandle();
    m_psp.pszTemplate = m_lpszTemplateName;
    m_psp.pfnDlgProc = &AfxPropPageDlgProc;
    // The header carries the object's address, so the page must stay where it is and outlive the
    // sheet's use of it.
    m_psp.lParam = reinterpret_cast<LPARAM>(this);
    // Without a caption that loads, the flag stays clear and the tab takes its title from the
    // dialog template.
    if (nIDCaption && m_strCaption.LoadString(nIDCaption)) {
        m_psp.dwFlags |= PSP_USETITLE;
        m_psp.pszTitle = m_strCaption.GetString();
    }
    m_bFirstSetActive = TRUE;
}

CPropertySheet* CPropertyPage::GetParentSheet() const
{
    // Null when the parent window has no wrapper or its wrapper is not a CPropertySheet.
    return DYNAMIC_DOWNCAST(CPropertySheet, CWnd::FromHandlePermanent(::GetParent(m_hWnd)));
}

void CPropertyPage::SetModified(BOOL bChanged)
{
    if (!m_hWnd)
        return;
    ::SendMessageW(::GetParent(m_hWnd), bChanged ? PSM_CHANGED : PSM_UNCHANGED, (WPARAM)m_hWnd, 0);
}

void CPropertyPage::CancelToClose()
{
    ::SendMessageW(::GetParent(m_hWnd), PSM_CANCELTOCLOSE, 0, 0);
}

LRESULT CPropertyPage::QuerySiblings(WPARAM wParam, LPARAM lParam)
{
    // The sheet passes the message from page to page until one returns nonzero, and that value
    // comes back here.
    return ::SendMessageW(::GetParent(m_hWnd), PSM_QUERYSIBLINGS, wParam, lParam);
}

BOOL CPropertyPage::OnSetActive()
{
    // OnInitDialog loaded the controls the first time.
    if (m_bFirstSetActive)
        m_bFirstSetActive = FALSE;
    else
        UpdateData(FALSE);
    return TRUE;
}

BOOL CPropertyPage::OnKillActive()
{
    // FALSE from a failed validation becomes a nonzero answer in OnNotify, which keeps the page
    // active.
    return UpdateData(TRUE);
}

BOOL CPropertyPage::OnApply()
{
    // The fields are normally stored already, since the system sends PSN_KILLACTIVE to the active
    // page before PSN_APPLY.
    OnOK();
    return TRUE;
}

void CPropertyPage::OnReset()
{
    OnCancel();
}

// Empty on purpose: OnApply calls this for the Apply button too, and CDialog's version would end
// the dialog, which for a page means the whole sheet.
void CPropertyPage::OnOK() {}
void CPropertyPage::OnCancel() {}
BOOL CPropertyPage::OnQueryCancel() { return TRUE; }
// For Back and Next, 0 lets the wizard move on, -1 keeps the page, and a page's resource ID jumps
// to that page.
LRESULT CPropertyPage::OnWizardBack() { return 0; }
LRESULT CPropertyPage::OnWizardNext() { return 0; }
BOOL CPropertyPage::OnWizardFinish() { return TRUE; }

void CPropertyPage::PreInitDialog()
{
    CDialog::PreInitDialog();
}

BOOL CPropertyPage::PreTranslateMessage(MSG* pMsg)
{
    // The sheet, further up the walk, does the dialog keys for its pages.
    CWnd::PreTranslateMessage(pMsg);
    // FALSE lets the message walk go on to the sheet, whose PreTranslateMessage hands it to the
    // system.
    return FALSE;
}

void CPropertyPage::EndDialog(int nResult)
{
    // A page cannot close alone, so the request ends the sheet that holds it.
    if (CPropertySheet* pSheet = GetParentSheet())
        pSheet->EndDialog(nResult);
}

BOOL CPropertyPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // The page's own map may take any notification first.
    if (CDialog::OnNotify(wParam, lParam, pResult))
        return TRUE;
    NMHDR* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
    // Notifications from child controls stop here, so a control's code cannot be mistaken for one
    // of the sheet's.
    if (pNMHDR->hwndFrom != m_hWnd && pNMHDR->hwndFrom != ::GetParent(m_hWnd))
        return FALSE;
    switch (pNMHDR->code) {
    case PSN_SETACTIVE: {
        // DoModal sets WF_CONTINUEMODAL before it creates the window, so the first page's
        // activation during creation gets through.
        CPropertySheet* pSheet = GetParentSheet();
        // Refused while a modal sheet is not (yet) in its loop.
        if (pSheet && !(pSheet->m_nFlags & WF_CONTINUEMODAL) && !pSheet->m_bModeless)
            *pResult = -1;
        else
            *pResult = OnSetActive() ? 0 : -1;
        break;
    }
    // The answer is inverted because nonzero means "stay": OnKillActive returning FALSE gives 1.
    // PSN_QUERYCANCEL and PSN_WIZFINISH work the same way.
    case PSN_KILLACTIVE:
        *pResult = !OnKillActive();
        break;
    case PSN_APPLY:
        *pResult = OnApply() ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE;
        break;
    case PSN_RESET:
        OnReset();
        break;
    case PSN_QUERYCANCEL:
        *pResult = !OnQueryCancel();
        break;
    case PSN_WIZNEXT:
        *pResult = OnWizardNext();
        break;
    case PSN_WIZBACK:
        *pResult = OnWizardBack();
        break;
    case PSN_WIZFINISH:
        *pResult = !OnWizardFinish();
        break;
    // Help goes out as an ordinary ID_HELP command, so the page's command handling deals with it.
    case PSN_HELP:
        SendMessage(WM_COMMAND, ID_HELP);
        break;
    default:
        return FALSE;
    }
    // A dialog answers notifications through DWLP_MSGRESULT as well.
    ::SetWindowLongPtrW(m_hWnd, DWLP_MSGRESULT, *pResult);
    return TRUE;
}

// ---- CPropertySheet ----

CPropertySheet::CPropertySheet()
{
    CommonConstruct(nullptr, 0);
}

CPropertySheet::CPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
{
    Construct(nIDCaption, pParentWnd, iSelectPage);
}

CPropertySheet::CPropertySheet(LPCWSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
{
    Construct(pszCaption, pParentWnd, iSelectPage);
}

void CPropertySheet::Construct(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
{
    m_strCaption.LoadString(nIDCaption);
    CommonConstruct(pParentWnd, iSelectPage);
}

void CPropertySheet::Construct(LPCWSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
{
    m_strCaption = pszCaption;
    CommonConstruct(pParentWnd, iSelectPage);
}

void CPropertySheet::CommonConstruct(CWnd* pParentWnd, UINT iSelectPage)
{
    // Resets the whole header, so any flag or start page set earlier is lost.
    m_psh = PROPSHEETHEADERW{};
    m_psh.dwSize = sizeof m_psh;
    m_psh.dwFlags = PSH_PROPSHEETPAGE;
    m_psh.nStartPage = iSelectPage;
    m_pParentWnd = pParentWnd;
}

void CPropertySheet::BuildPropPageArray()
{
    m_pageHeaders.clear();
    // PropertySheetW wants the headers side by side in one array, so they are copied. A change to
    // a page's m_psp after this has no effect until the array is built again.
    for (CPropertyPage* pPage : m_pages)
        m_pageHeaders.push_back(pPage->m_psp);
    m_psh.dwFlags |= PSH_PROPSHEETPAGE;
    m_psh.ppsp = m_pageHeaders.data();
    m_psh.nPages = (UINT)m_pageHeaders.size();
    m_psh.pszCaption = m_strCaption.GetString();
    m_psh.hInstance = AfxGetResourceHandle();
}

BOOL CPropertySheet::CreateSheetWindow(HWND hWndParent)
{
    AfxInitCommonControls();
    BuildPropPageArray();
    m_psh.hwndParent = hWndParent;
    // The sheet is modeless to the system even for DoModal, because PropertySheetW would otherwise
    // run its own loop and bypass RunModalLoop.
    m_psh.dwFlags |= PSH_MODELESS | PSH_USECALLBACK;
    m_psh.pfnCallback = &AfxPropSheetCallback;

    // Saved and put back so that a sheet created while another is being created does not lose the
    // outer one's entry.
    CPropertySheet* pOuter = t_pSheetCreating;
    t_pSheetCreating = this;
    AfxHookWindowCreate(this);
    HWND hWnd = (HWND)::PropertySheetW(&m_psh);
    BOOL bBound = AfxUnhookWindowCreate();
    t_pSheetCreating = pOuter;
    m_psh.dwFlags &= ~PSH_MODELESS;
    if (!bBound) {
        PostNcDestroy();    // never met a window
        return FALSE;
    }
    // PropertySheetW reports failure as -1, so a test for null alone is not enough.
    return hWnd != nullptr && hWnd != (HWND)-1 && ::IsWindow(hWnd);
}

INT_PTR CPropertySheet::DoModal()
{
    HWND hWndTop = nullptr;
    HWND hWndParent = GetSafeOwner(m_pParentWnd, &hWndTop)->GetSafeHwnd();
    BOOL bEnableParent = FALSE;
    // Only a parent disabled here is enabled again at the end; one that was already disabled stays
    // so.
    if (hWndParent && ::IsWindowEnabled(hWndParent)) {
        ::EnableWindow(hWndParent, FALSE);
        bEnableParent = TRUE;
    }
    if (HWND hWndCapture = ::GetCapture())
        ::SendMessageW(hWndCapture, WM_CANCELMODE, 0, 0);

    m_bModeless = FALSE;
    m_dwSheetStyle = 0;     // the system's own modal style
    m_nModalResult = 0;
    // Must come before creation: the first page gets PSN_SETACTIVE while the window is being
    // built, and OnNotify refuses it without this flag.
    m_nFlags |= WF_CONTINUEMODAL;
    if (!CreateSheetWindow(hWndParent)) {
        // With the flag cleared, ContinueModal is false at once, the loop is skipped and the
        // caller gets -1.
        m_nFlags &= ~WF_CONTINUEMODAL;
        m_nModalResult = -1;
    }
    INT_PTR nResult = m_nModalResult;
    // Creation itself may already have ended the sheet, in which case the result read above
    // stands.
    if (ContinueModal()) {
        DWORD dwFlags = MLF_SHOWONIDLE;
        if (GetStyle() & DS_NOIDLEMSG)
            dwFlags |= MLF_NOIDLEMSG;
        nResult = RunModalLoop(dwFlags);
    }
    // Order matters from here: the sheet is hidden, the parent enabled and activated, and only
    // then is the sheet destroyed. Destroying it while the parent is still disabled could let
    // Windows activate another application's window.
    if (m_hWnd)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    if (bEnableParent)
        ::EnableWindow(hWndParent, TRUE);
    if (hWndParent && ::GetActiveWindow() == m_hWnd)
        ::SetActiveWindow(hWndParent);
    DestroyWindow();
    return nResult;
}

BOOL CPropertySheet::Create(CWnd* pParentWnd, DWORD dwStyle, DWORD dwExStyle)
{
    // -1 asks for the default style; a wizard gets no system menu.
    if (dwStyle == (DWORD)-1) {
        dwStyle = DS_MODALFRAME | DS_3DLOOK | DS_CONTEXTHELP | DS_SETFONT | WS_POPUP | WS_VISIBLE | WS_CAPTION;
        if (!IsWizard())
            dwStyle |= WS_SYSMENU;
    }
    m_dwSheetStyle = dwStyle;
    m_dwSheetExStyle = dwExStyle;
    // Set before creation because OnInitDialog and OnNotify read it while the window is being
    // built.
    m_bModeless = TRUE;
    return CreateSheetWindow(pParentWnd->GetSafeHwnd());
}

LRESULT CPropertySheet::HandleInitDialog(WPARAM, LPARAM)
{
    return OnInitDialog();
}

BOOL CPropertySheet::OnInitDialog()
{
    // Must run first, since the buttons measured and hidden below exist only after the system has
    // done its part.
    BOOL bResult = (BOOL)Default();     // the system builds the tab and the first page
    if (m_bModeless && !IsWizard()) {
        // A modeless sheet has no OK/Cancel/Apply row: it ends at the pages.
        RECT rectWnd, rectButton;
        GetWindowRect(&rectWnd);
        if (HWND hWndOK = ::GetDlgItem(m_hWnd, IDOK)) {
            ::GetWindowRect(hWndOK, &rectButton);
            // The new height runs from the window's top to the OK button's top: with the window at
            // 100 and the button at 500, it becomes 400.
            SetWindowPos(nullptr, 0, 0, rectWnd.right - rectWnd.left, rectButton.top - rectWnd.top,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        // Hiding is not enough, as a hidden button could still answer the keyboard, so each is
        // disabled too.
        for (int nID : kStandardButtons) {
            if (HWND hWnd = ::GetDlgItem(m_hWnd, nID)) {
                ::ShowWindow(hWnd, SW_HIDE);
                ::EnableWindow(hWnd, FALSE);
            }
        }
    }
    if (!(GetStyle() & WS_CHILD))
        CenterWindow();
    return bResult;
}

BOOL CPropertySheet::ContinueModal()
{
    // The system drops the active page when OK, Cancel or Finish ends it.
    return CWnd::ContinueModal() && SendMessage(PSM_GETCURRENTPAGEHWND) != 0;
}

BOOL CPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (CWnd::OnCommand(wParam, lParam))
        return TRUE;
    HWND hWndCtrl = (HWND)lParam;
    // Check boxes and radio buttons also send BN_CLICKED; the type test keeps them from setting
    // the result. Clicking OK records IDOK, the system then drops the active page, and
    // ContinueModal ends the loop.
    if (hWndCtrl && HIWORD(wParam) == BN_CLICKED &&
        (::SendMessageW(hWndCtrl, WM_GETDLGCODE, 0, 0) & (DLGC_BUTTON | DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
        LONG lStyle = (LONG)::GetWindowLongPtrW(hWndCtrl, GWL_STYLE) & BS_TYPEMASK;
        if (lStyle == BS_PUSHBUTTON || lStyle == BS_DEFPUSHBUTTON || lStyle == BS_USERBUTTON || lStyle == BS_OWNERDRAW)
            m_nModalResult = LOWORD(wParam);    // the button that ends the sheet is its result
    }
    return FALSE;   // the system's sheet does the rest
}

BOOL CPropertySheet::PreTranslateMessage(MSG* pMsg)
{
    if (CWnd::PreTranslateMessage(pMsg))
        return TRUE;
    if ((pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST) &&
        (pMsg->message < WM_MOUSEFIRST || pMsg->message > WM_MOUSELAST))
        return FALSE;
    // Ctrl+Tab and Ctrl+PageUp/PageDown switch pages; the rest is dialog keys.
    return (BOOL)SendMessage(PSM_ISDIALOGMESSAGE, 0, (LPARAM)pMsg);
}

void CPropertySheet::AddPage(CPropertyPage* pPage)
{
    // Before the window exists the list is enough, because BuildPropPageArray reads it at
    // creation. The sheet stores only the pointer and does not delete the page.
    m_pages.push_back(pPage);
    if (!m_hWnd)
        return;
    HPROPSHEETPAGE hPage = ::CreatePropertySheetPageW(&pPage->m_psp);
    if (!hPage)
        AfxThrowMemoryException();
    // The sheet takes over the handle only if it accepts the page, so a refused one is destroyed
    // here.
    if (!SendMessage(PSM_ADDPAGE, 0, (LPARAM)hPage)) {
        ::DestroyPropertySheetPage(hPage);
        m_pages.pop_back();
        AfxThrowMemoryException();
    }
}

void CPropertySheet::RemovePage(CPropertyPage* pPage)
{
    // A page that is not in the list gives -1, and the call does nothing.
    int nPage = GetPageIndex(pPage);
    if (nPage >= 0)
        RemovePage(nPage);
}

void CPropertySheet::RemovePage(int nPage)
{
    if (nPage < 0 || nPage >= GetPageCount())
        return;
    // The tab goes before the list entry, while nPage still means the same page in both.
    if (m_hWnd)
        SendMessage(PSM_REMOVEPAGE, nPage);
    m_pages.erase(m_pages.begin() + nPage);
}

int CPropertySheet::GetPageCount() const
{
    return (int)m_pages.size();
}

CPropertyPage* CPropertySheet::GetPage(int nPage) const
{
    return nPage >= 0 && nPage < GetPageCount() ? m_pages[nPage] : nullptr;
}

int CPropertySheet::GetPageIndex(CPropertyPage* pPage)
{
    auto it = std::find(m_pages.begin(), m_pages.end(), pPage);
    return it == m_pages.end() ? -1 : (int)(it - m_pages.begin());
}

int CPropertySheet::GetActiveIndex() const
{
    // With no window yet, the answer is the page the sheet will open on.
    if (!m_hWnd)
        return (int)m_psh.nStartPage;
    HWND hWndPage = (HWND)SendMessage(PSM_GETCURRENTPAGEHWND);
    for (size_t i = 0; i < m_pages.size(); ++i) {
        // Pages get their windows only when first shown, so those without one are passed over.
        if (m_pages[i]->m_hWnd && m_pages[i]->m_hWnd == hWndPage)
            return (int)i;
    }
    return -1;
}

CPropertyPage* CPropertySheet::GetActivePage() const
{
    // GetPage turns the -1 for "no match" into null.
    return GetPage(GetActiveIndex());
}

BOOL CPropertySheet::SetActivePage(int nPage)
{
    if (!m_hWnd) {
        // Stored unchecked and used as the start page when the sheet is created.
        m_psh.nStartPage = nPage;
        return TRUE;
    }
    return (BOOL)SendMessage(PSM_SETCURSEL, nPage, 0);
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* pPage)
{
    int nPage = GetPageIndex(pPage);
    return nPage >= 0 && SetActivePage(nPage);
}

void CPropertySheet::SetTitle(LPCWSTR lpszText, UINT nStyle)
{
    m_psh.dwFlags = (m_psh.dwFlags & ~PSH_PROPTITLE) | (nStyle & PSH_PROPTITLE);
    m_strCaption = lpszText;
    // Assigning the caption may move its buffer, so the header's pointer is taken afresh.
    m_psh.pszCaption = m_strCaption.GetString();
    if (m_hWnd)
        SendMessage(PSM_SETTITLEW, nStyle, (LPARAM)m_strCaption.GetString());
}

CTabCtrl* CPropertySheet::GetTabControl() const
{
    // CTabCtrl adds nothing to CWnd: the window's wrapper stands for it.
    return reinterpret_cast<CTabCtrl*>(CWnd::FromHandle((HWND)SendMessage(PSM_GETTABCONTROL)));
}

void CPropertySheet::PressButton(int nButton)
{
    // The system may press the button without a WM_COMMAND: record the result.
    switch (nButton) {
    case PSBTN_OK:
        m_nModalResult = IDOK;
        break;
    case PSBTN_CANCEL:
        m_nModalResult = IDCANCEL;
        break;
    case PSBTN_FINISH:
        m_nModalResult = ID_WIZFINISH;
        break;
    // Apply, Back, Next and Help do not end the sheet, so they leave the result alone.
    default:
        break;
    }
    SendMessage(PSM_PRESSBUTTON, nButton);
}

void CPropertySheet::EndDialog(int nEndID)
{
    // Records the result and stops the loop. A modal sheet's closing is posted rather than sent,
    // so a page handler that called this can return first.
    EndModalLoop(nEndID);
    if (m_bModeless)
        DestroyWindow();
    else
        PostMessage(PSM_PRESSBUTTON, PSBTN_CANCEL);
}

// Needs the sheet's window, since its font sets the size of a dialog unit.
void CPropertySheet::MapDialogRect(LPRECT lpRect) const
{
    ::MapDialogRect(m_hWnd, lpRect);
}
