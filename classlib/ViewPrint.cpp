// The print loop of CView: preparation (print dialog or printer defaults),
// the "Print to File" prompt, the status dialog with its abort procedure,
// and the pages from the first to the last of the range, either way round.

#include "classlib/Print.h"

#include "classlib/CommandLineInfo.h"
#include "classlib/DC.h"
#include "classlib/Dialog.h"
#include "classlib/Document.h"
#include "classlib/FrameWnd.h"
#include "classlib/View.h"
#include "classlib/WinApp.h"
#include "classlib/WinThread.h"

#include <winspool.h>

#include <vector>

// Starts with the open range 1 to 0xFFFF. A view that knows its page count narrows it before the
// print dialog opens.
CPrintInfo::CPrintInfo()
    : m_pPD(new CPrintDialog(FALSE, PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOSELECTION))
{
    SetMinPage(1);
    SetMaxPage(0xFFFF);
    m_pPD->m_pd.nFromPage = 1;
    m_pPD->m_pd.nToPage = 0xFFFF;
}

CPrintInfo::~CPrintInfo()
{
    // The DC in the print dialog data belongs to this object, whichever step created it.
    // OnFilePrint therefore detaches its CDC before this runs.
    if (m_pPD->m_pd.hDC)
        ::DeleteDC(m_pPD->m_pd.hDC);
    delete m_pPD;
}

namespace {

// Set by the status dialog's Cancel; read by the abort procedure.
thread_local BOOL t_bUserAbort = FALSE;

// Lets the user's messages through between pages; FALSE ends the job.
BOOL CALLBACK PrintAbortProc(HDC, int)
{
    MSG msg;
    // The message is only peeked at here; AfxPumpMessage removes and dispatches it. The flag is
    // tested before each message, so a Cancel handled by the pump ends the loop at once.
    while (!t_bUserAbort && ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
        if (!AfxPumpMessage())
            return FALSE;   // WM_QUIT
    }
    return !t_bUserAbort;
}

// A modeless status box: the print loop keeps running while it is shown, and its Cancel button
// only reaches OnCancel when PrintAbortProc pumps messages.
class CPrintingDialog : public CDialog {
public:
    explicit CPrintingDialog(CWnd* pParent)
    {
        // The flag outlives the dialog, so a Cancel in an earlier job on this thread would
        // otherwise stop the new one.
        t_bUserAbort = FALSE;
        Create(AFX_IDD_PRINTDLG, pParent);
    }
    ~CPrintingDialog() override
    {
        if (m_hWnd)
            DestroyWindow();
    }

protected:
    BOOL OnInitDialog() override
    {
        SetWindowText(AfxGetAppName());
        CenterWindow();
        return CDialog::OnInitDialog();
    }
    void OnCancel() override
    {
        t_bUserAbort = TRUE;
        // The main window is enabled before the dialog goes. Were it still disabled, Windows would
        // hand the activation to some other window, perhaps another program's.
        if (CWnd* pMain = AfxGetMainWnd())
            pMain->EnableWindow(TRUE);
        // This destroys only the window. The C++ object lives on in OnFilePrint, which tests
        // m_hWnd before it uses the dialog again.
        DestroyWindow();
    }
};

// EndPage failed: the job goes on only when the spooler restarts it.
BOOL JobRestarts(const CString& printerName, int nJob)
{
    HANDLE hPrinter = nullptr;
    if (nJob <= 0 || !::OpenPrinterW(const_cast<LPWSTR>(printerName.GetString()), &hPrinter, nullptr))
        return FALSE;
    BOOL bRestart = FALSE;
    // The first GetJobW call has no buffer and only reports the size needed. That exceeds the
    // structure itself, because the strings it points to are stored behind it. If the size stays
    // 0, the job could not be queried and does not restart.
    DWORD needed = 0;
    ::GetJobW(hPrinter, (DWORD)nJob, 1, nullptr, 0, &needed);
    if (needed) {
        std::vector<BYTE> buffer(needed);
        if (::GetJobW(hPrinter, (DWORD)nJob, 1, buffer.data(), needed, &needed))
            bRestart = (reinterpret_cast<JOB_INFO_1W*>(buffer.data())->Status & JOB_STATUS_RESTART) != 0;
    }
    ::ClosePrinter(hPrinter);
    return bRestart;
}

// The file's name without its folder, as the status dialog shows the "port".
CString FileTitleOf(const CString& path)
{
    // ReverseFind gives -1 for a missing separator, so a bare "out.prn" is returned whole. For
    // "D:/a/out.prn" the last slash is at 4, and Mid(5) gives "out.prn".
    int slash = std::max(path.ReverseFind(L'\\'), path.ReverseFind(L'/'));
    return path.Mid(slash + 1);
}

}  // namespace

// Called from a view's OnPreparePrinting, after the page limits are set. On success pd.hDC holds a
// printer DC, which the CPrintInfo destructor deletes.
BOOL CView::DoPreparePrinting(CPrintInfo* pInfo)
{
    CWinApp* pApp = AfxGetApp();
    PRINTDLGW& pd = pInfo->m_pPD->m_pd;
    if (pInfo->m_bPreview || pInfo->m_bDirect) {
        // A DC that OnFilePrint already made for a print-to command is kept, so the printer named
        // there is not replaced by the default.
        if (!pd.hDC) {
            // No dialog: the application's printer; asked only when there is none.
            if (!pApp->GetPrinterDeviceDefaults(&pd) && pApp->DoPrintDialog(pInfo->m_pPD) != IDOK)
                return FALSE;
            if (!pd.hDC && !pInfo->m_pPD->CreatePrinterDC())
                return FALSE;
        }
        // Set after the dialog that may have run above, so a direct print or preview covers the
        // full range whatever was entered there.
        pd.nFromPage = (WORD)pInfo->GetMinPage();
        pd.nToPage = (WORD)pInfo->GetMaxPage();
    } else {
        // Set before the dialog here: these are the values it opens with, and the user's changes
        // to them must survive.
        pd.nFromPage = (WORD)pInfo->GetMinPage();
        pd.nToPage = (WORD)pInfo->GetMaxPage();
        if (pApp->DoPrintDialog(pInfo->m_pPD) != IDOK)
            return FALSE;
    }
    if (!pd.hDC)
        return FALSE;
    pInfo->m_nNumPreviewPages = pApp->m_nNumPreviewPages ? pApp->m_nNumPreviewPages : 1;
    pInfo->m_strPageDesc.LoadString(AFX_IDS_PREVIEWPAGEDESC);
    return TRUE;
}

void CView::OnFilePrint()
{
    // Declared first and so destroyed last: every return below releases the printer DC through it.
    CPrintInfo printInfo;
    CWinApp* pApp = AfxGetApp();
    const MSG* pMsg = GetCurrentMessage();
    if (pMsg && pMsg->message == WM_COMMAND && LOWORD(pMsg->wParam) == ID_FILE_PRINT_DIRECT) {
        if (CCommandLineInfo* pCmdInfo = pApp ? pApp->m_pCmdInfo : nullptr;
            pCmdInfo && pCmdInfo->m_nShellCommand == CCommandLineInfo::FilePrintTo) {
            // Print-to names its own driver, printer and port. The DC is created before
            // OnPreparePrinting, and DoPreparePrinting then leaves it alone.
            printInfo.m_pPD->m_pd.hDC =
                ::CreateDCW(pCmdInfo->m_strDriverName.GetString(), pCmdInfo->m_strPrinterName.GetString(),
                            pCmdInfo->m_strPortName.IsEmpty() ? nullptr : pCmdInfo->m_strPortName.GetString(),
                            nullptr);
            if (!printInfo.m_pPD->m_pd.hDC) {
                AfxMessageBox(AFX_IDP_FAILED_TO_START_PRINT);
                return;
            }
        }
        printInfo.m_bDirect = TRUE;
    }
    if (!OnPreparePrinting(&printInfo) || !printInfo.m_pPD->m_pd.hDC)
        return;

    CString strOutput;
    // The output name is asked for here, before anything has started, so cancelling needs no
    // cleanup beyond the destructors.
    if ((printInfo.m_pPD->m_pd.Flags & PD_PRINTTOFILE) && !printInfo.m_bDocObject) {
        CString strDefExt, strDefName, strFilter, strCaption;
        strDefExt.LoadString(AFX_IDS_PRINTDEFAULTEXT);
        strDefName.LoadString(AFX_IDS_PRINTDEFAULT);
        strFilter.LoadString(AFX_IDS_PRINTFILTER);
        strCaption.LoadString(AFX_IDS_PRINTCAPTION);
        CFileDialog dlg(FALSE, strDefExt, strDefName, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, strFilter);
        dlg.m_ofn.lpstrTitle = strCaption.GetString();
        if (dlg.DoModal() != IDOK)
            return;
        strOutput = dlg.GetPathName();
    }

    CString strTitle;
    if (CDocument* pDoc = GetDocument())
        strTitle = pDoc->GetTitle();
    else if (CFrameWnd* pFrame = GetParentFrame())
        pFrame->GetWindowText(strTitle);
    DOCINFOW docInfo{};
    docInfo.cbSize = sizeof(docInfo);
    // docInfo keeps bare pointers into strTitle and strOutput, so neither string may change before
    // StartDocW.
    docInfo.lpszDocName = strTitle.GetString();
    CString strPortName;
    if (strOutput.IsEmpty()) {
        strPortName = printInfo.m_pPD->GetPortName();
    } else {
        docInfo.lpszOutput = strOutput.GetString();
        strPortName = FileTitleOf(strOutput);
    }

    CDC dcPrint;
    if (!printInfo.m_bDocObject) {
        dcPrint.Attach(printInfo.m_pPD->m_pd.hDC);
        dcPrint.m_bPrinting = TRUE;
    }
    // From here on each way out has to go through finish, which makes the matching OnEndPrinting
    // call.
    OnBeginPrinting(&dcPrint, &printInfo);
    if (!printInfo.m_bDocObject)
        ::SetAbortProc(dcPrint.m_hDC, PrintAbortProc);

    CWnd* pMainWnd = AfxGetMainWnd();
    // The abort procedure dispatches messages during the job; disabling the main window keeps the
    // user from editing the document or starting another print meanwhile.
    if (pMainWnd)
        pMainWnd->EnableWindow(FALSE);
    CPrintingDialog dlgPrintStatus(this);
    dlgPrintStatus.SetDlgItemText(AFX_IDC_PRINT_DOCNAME, strTitle.GetString());
    dlgPrintStatus.SetDlgItemText(AFX_IDC_PRINT_PRINTERNAME, printInfo.m_pPD->GetDeviceName().GetString());
    dlgPrintStatus.SetDlgItemText(AFX_IDC_PRINT_PORTNAME, strPortName.GetString());
    dlgPrintStatus.ShowWindow(SW_SHOW);
    dlgPrintStatus.UpdateWindow();

    // A job that stops part way must not leave a file that looks finished.
    auto discardOutput = [&] {
        if (!strOutput.IsEmpty())
            ::DeleteFileW(strOutput.GetString());
    };
    auto finish = [&] {
        // Enabled before the status dialog is destroyed, for the same reason as in its OnCancel.
        // IsWindow is checked because pumped messages may have closed the main window.
        if (pMainWnd && ::IsWindow(pMainWnd->m_hWnd))
            pMainWnd->EnableWindow(TRUE);
        OnEndPrinting(&dcPrint, &printInfo);
        if (dlgPrintStatus.m_hWnd)
            dlgPrintStatus.DestroyWindow();
        dcPrint.Detach();   // the print information deletes it
    };

    if (!printInfo.m_bDocObject) {
        // A file the job never started on keeps what it held.
        const bool outputExisted =
            !strOutput.IsEmpty() && ::GetFileAttributesW(strOutput.GetString()) != INVALID_FILE_ATTRIBUTES;
        // The job number is positive on success, and JobRestarts needs it later. The file's
        // existence is sampled above because StartDocW may create it.
        printInfo.m_nJobNumber = ::StartDocW(dcPrint.m_hDC, &docInfo);
        if (printInfo.m_nJobNumber <= 0) {
            // Runs before the message box, so that the main window is enabled again and can own
            // it.
            finish();
            if (!outputExisted)
                discardOutput();
            AfxMessageBox(AFX_IDP_FAILED_TO_START_PRINT);
            return;
        }
    }

    // The range within the document's pages; backwards when it starts after its end.
    UINT nEndPage = printInfo.GetToPage();
    // Read after OnBeginPrinting, so page limits that a view sets there still count.
    UINT nStartPage = printInfo.GetFromPage();
    nEndPage = std::min(std::max(nEndPage, printInfo.GetMinPage()), printInfo.GetMaxPage());
    nStartPage = std::min(std::max(nStartPage, printInfo.GetMinPage()), printInfo.GetMaxPage());
    const int nStep = nEndPage >= nStartPage ? 1 : -1;
    // The end becomes the first page not printed: 3 to 5 stops at 6, and 5 to 3 steps by -1 and
    // stops at 2. 0xFFFF stays as it is, leaving the end to m_bContinuePrinting.
    nEndPage = nEndPage == 0xFFFF ? 0xFFFF : nEndPage + nStep;

    CString strPageFormat;
    strPageFormat.LoadString(AFX_IDS_PRINTPAGENUM);
    const CString printerName = printInfo.m_pPD->GetDeviceName();
    BOOL bError = FALSE;
    for (printInfo.m_nCurPage = nStartPage; printInfo.m_nCurPage != nEndPage; printInfo.m_nCurPage += nStep) {
        // Called before StartPage so that a view can clear m_bContinuePrinting and end the job
        // without an extra blank page. That counts as a normal end, not an error.
        OnPrepareDC(&dcPrint, &printInfo);
        if (!printInfo.m_bContinuePrinting)
            break;
        CString strPage;
        strPage.Format(strPageFormat.GetString(), printInfo.m_nCurPage);
        if (dlgPrintStatus.m_hWnd)
            dlgPrintStatus.SetDlgItemText(AFX_IDC_PRINT_PAGENUM, strPage.GetString());

        // The page area is taken in device pixels, then converted to the logical units of the
        // mapping that OnPrepareDC has just set.
        printInfo.m_rectDraw.SetRect(0, 0, dcPrint.GetDeviceCaps(HORZRES), dcPrint.GetDeviceCaps(VERTRES));
        dcPrint.DPtoLP(&printInfo.m_rectDraw);
        if (::StartPage(dcPrint.m_hDC) <= 0) {
            bError = TRUE;
            break;
        }
        // StartPage resets the device's attributes.
        OnPrepareDC(&dcPrint, &printInfo);
        OnPrint(&dcPrint, &printInfo);
        if (::EndPage(dcPrint.m_hDC) <= 0 && !JobRestarts(printerName, printInfo.m_nJobNumber)) {
            bError = TRUE;
            break;
        }
        // Called directly so that Cancel and repainting are handled after each page, even if GDI
        // did not call the procedure.
        if (!PrintAbortProc(dcPrint.m_hDC, 0)) {
            bError = TRUE;
            break;
        }
    }

    if (!printInfo.m_bDocObject) {
        // The job is ended or aborted before finish, which detaches the DC these calls need.
        if (bError)
            ::AbortDoc(dcPrint.m_hDC);
        else if (::EndDoc(dcPrint.m_hDC) <= 0)
            bError = TRUE;
    }
    finish();
    if (bError)
        discardOutput();
}
