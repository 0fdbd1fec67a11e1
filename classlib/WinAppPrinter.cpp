// CWinApp's printer: the device mode and names every document prints with.

#include "classlib/WinApp.h"

#include "classlib/CommonDialogs.h"
#include "classlib/DC.h"

#include <cderr.h>

namespace {

// The reading thread goes through the same functions, and waits for nothing.
thread_local bool t_readingPrinter = false;

}  // namespace

void CWinApp::ReadPrinterInBackground(std::function<void()> read)
{
    WaitForPrinterRead();
    std::lock_guard guard(m_printerReadLock);
    m_printerRead = std::thread([read = std::move(read)] {
        t_readingPrinter = true;
        read();
    });
}

void CWinApp::WaitForPrinterRead() const
{
    if (t_readingPrinter)
        return;
    std::lock_guard guard(m_printerReadLock);
    if (m_printerRead.joinable())
        m_printerRead.join();
}

void CWinApp::UpdatePrinterSelection(BOOL bForceDefaults)
{
    WaitForPrinterRead();
    if (m_hDevNames && !bForceDefaults)
        return;
    CPrintDialog dlg(TRUE);
    if (dlg.GetDefaults())
        SelectPrinter(dlg.m_pd.hDevNames, dlg.m_pd.hDevMode);
}

BOOL CWinApp::GetPrinterDeviceDefaults(PRINTDLGW* pPrintDlg)
{
    WaitForPrinterRead();
    UpdatePrinterSelection(m_hDevNames == nullptr);
    if (!m_hDevNames)
        return FALSE;
    pPrintDlg->hDevMode = m_hDevMode;
    pPrintDlg->hDevNames = m_hDevNames;
    return TRUE;
}

BOOL CWinApp::CreatePrinterDC(CDC& dc)
{
    WaitForPrinterRead();
    UpdatePrinterSelection(m_hDevNames == nullptr);
    if (!m_hDevNames)
        return FALSE;
    // The dialog only lends its reading of the handles; they stay ours.
    CPrintDialog dlg(TRUE);
    dlg.m_pd.hDevMode = m_hDevMode;
    dlg.m_pd.hDevNames = m_hDevNames;
    HDC hDC = dlg.CreatePrinterDC();
    dlg.m_pd.hDevMode = nullptr;
    dlg.m_pd.hDevNames = nullptr;
    return hDC && dc.Attach(hDC);
}

void CWinApp::SelectPrinter(HANDLE hDevNames, HANDLE hDevMode, BOOL bFreeOld)
{
    WaitForPrinterRead();
    if (bFreeOld) {
        if (m_hDevNames && m_hDevNames != hDevNames)
            ::GlobalFree(m_hDevNames);
        if (m_hDevMode && m_hDevMode != hDevMode)
            ::GlobalFree(m_hDevMode);
    }
    m_hDevNames = (HGLOBAL)hDevNames;
    m_hDevMode = (HGLOBAL)hDevMode;
}

INT_PTR CWinApp::DoPrintDialog(CPrintDialog* pPD)
{
    UpdatePrinterSelection(FALSE);
    pPD->m_pd.hDevMode = m_hDevMode;
    pPD->m_pd.hDevNames = m_hDevNames;
    INT_PTR nResult = pPD->DoModal();
    // Settings that no longer fit the printers are dropped and asked again.
    if (nResult == IDCANCEL && ::CommDlgExtendedError() == PDERR_DNDMMISMATCH) {
        SelectPrinter(nullptr, nullptr);
        pPD->m_pd.hDevMode = nullptr;
        pPD->m_pd.hDevNames = nullptr;
        nResult = pPD->DoModal();
    }
    // The dialog may have replaced the handles (and freed the old ones).
    m_hDevMode = pPD->m_pd.hDevMode;
    m_hDevNames = pPD->m_pd.hDevNames;
    return nResult;
}

void CWinApp::OnFilePrintSetup()
{
    CPrintDialog dlg(TRUE);
    DoPrintDialog(&dlg);
}
