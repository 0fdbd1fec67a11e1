/*
 * Routes the help requests and mouse clicks of the dialog bases. In CQVDialog F1, the Help command
 * and the registered message all end in ShowHelp, which asks the virtual GetHelpTopic for a topic
 * and, if there is one, passes it on to the function held in g_helpOpener. The property sheet maps
 * just the command and the message. Clicks go to a virtual hook first, and the default handler
 * runs when the hook answers FALSE.
 */
#include "framework/dialogs/QVDialog.h"

namespace {

// One pointer for the whole process, so setting it changes help for dialogs already open as well.
QVHelpOpener g_helpOpener = nullptr;

// A variable for the message map: registered at start-up.
UINT g_nShowContextHelp = ::RegisterWindowMessageW(L"show_ContextHelp");

}  // namespace

void SetHelpOpener(QVHelpOpener opener)
{
    g_helpOpener = opener;
}

QVHelpOpener GetHelpOpener()
{
    return g_helpOpener;
}

UINT GetShowContextHelpMessage()
{
    return g_nShowContextHelp;
}

void CQVHelpShow::ShowHelp()
{
    QVHelpRequest request;
    // The request starts empty, so a dialog that gives just a topic leaves helpFile empty.
    if (GetHelpTopic(request))
        OpenHelp(request);
}

bool CQVHelpShow::GetHelpTopic(QVHelpRequest&)
{
    return false;
}

void CQVHelpShow::OpenHelp(const QVHelpRequest& request)
{
    if (g_helpOpener)
        g_helpOpener(request);
}

// ---- CQVDialog ----

IMPLEMENT_DYNAMIC(CQVDialog, CDialog)

BEGIN_MESSAGE_MAP(CQVDialog, CDialog)
    ON_WM_HELPINFO()
    ON_COMMAND(ID_HELP, OnHelpCommand)
    ON_REGISTERED_MESSAGE(g_nShowContextHelp, OnShowContextHelp)
    ON_WM_RBUTTONDOWN()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

CQVDialog::CQVDialog(UINT nIDTemplate, CWnd* pParentWnd) : CDialog(nIDTemplate, pParentWnd) {}

// The derived part is already gone here, so messages sent while the window is destroyed reach
// CQVDialog's own overrides, not those of the derived class.
CQVDialog::~CQVDialog()
{
    if (m_hWnd && ::IsWindow(m_hWnd))
        DestroyWindow();
}

BOOL CQVDialog::OnInitDialog()
{
    return CDialog::OnInitDialog() ? TRUE : FALSE;
}

BOOL CQVDialog::OnRButtonDownHook(UINT, CPoint)
{
    return FALSE;
}

BOOL CQVDialog::OnLButtonDownHook(UINT, CPoint)
{
    return FALSE;
}

BOOL CQVDialog::OnLButtonDblClkHook(UINT, CPoint)
{
    return FALSE;
}

BOOL CQVDialog::OnHelpInfo(HELPINFO*)
{
    ShowHelp();
    // TRUE even when no topic was opened: the request counts as handled here.
    return TRUE;
}

void CQVDialog::OnHelpCommand()
{
    ShowHelp();
}

LRESULT CQVDialog::OnShowContextHelp(WPARAM, LPARAM)
{
    ShowHelp();
    return TRUE;
}

void CQVDialog::OnRButtonDown(UINT nFlags, CPoint point)
{
    if (!OnRButtonDownHook(nFlags, point))
        CDialog::OnRButtonDown(nFlags, point);
}

void CQVDialog::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (!OnLButtonDownHook(nFlags, point))
        CDialog::OnLButtonDown(nFlags, point);
}

void CQVDialog::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    if (!OnLButtonDblClkHook(nFlags, point))
        CDialog::OnLButtonDblClk(nFlags, point);
}

// ---- CQVPropertySheet ----

IMPLEMENT_DYNAMIC(CQVPropertySheet, CPropertySheet)

BEGIN_MESSAGE_MAP(CQVPropertySheet, CPropertySheet)
    ON_COMMAND(ID_HELP, OnHelpCommand)
    ON_REGISTERED_MESSAGE(g_nShowContextHelp, OnShowContextHelp)
END_MESSAGE_MAP()

CQVPropertySheet::CQVPropertySheet(LPCWSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(pszCaption, pParentWnd, iSelectPage)
{
}

void CQVPropertySheet::OnHelpCommand()
{
    ShowHelp();
}

LRESULT CQVPropertySheet::OnShowContextHelp(WPARAM, LPARAM)
{
    ShowHelp();
    return TRUE;
}

// ---- CQVPropertyPage ----

IMPLEMENT_DYNAMIC(CQVPropertyPage, CPropertyPage)

CQVPropertyPage::CQVPropertyPage(UINT nIDTemplate) : CPropertyPage(nIDTemplate) {}
