// The file, colour and print dialogs.

#include "classlib/CommonDialogs.h"

#include "classlib/Module.h"

#include <dlgs.h>

#include <algorithm>
#include <cstring>

// Wraps the system's file, colour and print dialogs in objects. Each constructor fills the
// system's structure with flags, a hook and the object's own address in lCustData, and DoModal
// hands that structure to the system call. At WM_INITDIALOG the hook recovers the object from
// lCustData and BindOnInit subclasses the window, after which messages reach the object. Results
// stay in the structure, where the accessors read them once the dialog has closed. The structures
// point back into their object, so it must stay at the same address while a dialog runs.
IMPLEMENT_DYNAMIC(CCommonDialog, CDialog)
IMPLEMENT_DYNAMIC(CFileDialog, CCommonDialog)
IMPLEMENT_DYNAMIC(CColorDialog, CCommonDialog)
IMPLEMENT_DYNAMIC(CPrintDialog, CCommonDialog)

INT_PTR CCommonDialog::BindOnInit(HWND hWnd, CCommonDialog* pDlg)
{
    if (!pDlg)
        return TRUE;
    // A window that already has a permanent object is not subclassed again; it goes straight on to
    // OnInitDialog.
    if (!CWnd::FromHandlePermanent(hWnd) && !pDlg->SubclassWindow(hWnd))
        return TRUE;
    pDlg->m_nFlags &= ~WF_CONTINUEMODAL;    // the system runs the loop
    return pDlg->OnInitDialog();
}

void CCommonDialog::OnOK()
{
    // When validation refuses the input, Default is not reached. The system never sees the OK, so
    // the dialog stays open.
    if (!UpdateData(TRUE))
        return;
    Default();
}

void CCommonDialog::OnCancel()
{
    // Cancel skips UpdateData, so invalid input cannot keep the user in the dialog.
    Default();
}

// ---- CFileDialog ----

UINT_PTR CALLBACK AfxFileDialogHook(HWND hWnd, UINT message, WPARAM, LPARAM lParam)
{
    if (message != WM_INITDIALOG)
        return 0;
    // At WM_INITDIALOG lParam is the structure the running dialog works with, which need not be
    // m_ofn itself. Its address is kept so that GrowBufferForSelection can update it too.
    auto* pOFN = reinterpret_cast<OPENFILENAMEW*>(lParam);
    auto* pDlg = reinterpret_cast<CFileDialog*>(pOFN->lCustData);
    if (pDlg)
        pDlg->m_pOFNInUse = pOFN;
    return CCommonDialog::BindOnInit(hWnd, pDlg);
}

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCWSTR lpszDefExt, LPCWSTR lpszFileName, DWORD dwFlags,
                         LPCWSTR lpszFilter, CWnd* pParentWnd)
    : CCommonDialog(pParentWnd), m_bOpenFileDialog(bOpenFileDialog), m_fileBuffer(MAX_PATH, L'\0')
{
    m_ofn.lStructSize = sizeof m_ofn;
    // The hook and explorer style are added whatever the caller passes; without the hook the
    // object would never be bound to the window.
    m_ofn.Flags = dwFlags | OFN_ENABLEHOOK | OFN_EXPLORER;
    m_ofn.lpfnHook = &AfxFileDialogHook;
    m_ofn.lCustData = reinterpret_cast<LPARAM>(this);
    m_ofn.lpstrFileTitle = m_szFileTitle;
    m_ofn.nMaxFileTitle = MAX_PATH;
    if (lpszDefExt) {
        m_strDefExt = lpszDefExt;
        m_ofn.lpstrDefExt = m_strDefExt.GetString();
    }
    // At most 259 of the 260 characters are copied, so the last zero from the vector's initial
    // fill remains as terminator. A longer name is cut.
    if (lpszFileName)
        wcsncpy(m_fileBuffer.data(), lpszFileName, m_fileBuffer.size() - 1);
    if (lpszFilter) {
        // The system wants zeros where the caller wrote '|'.
        m_strFilter = lpszFilter;
        // "Text|*.txt||" becomes "Text\0*.txt\0\0", where the double zero ends the list. The
        // pointer is taken only after the replacement, because changing the string may move its
        // characters.
        m_strFilter.Replace(L'|', L'\0');
        m_ofn.lpstrFilter = m_strFilter.GetString();
    }
}

INT_PTR CFileDialog::DoModal()
{
    m_ofn.hwndOwner = GetSafeOwner(m_pParentWnd, &m_hWndTop)->GetSafeHwnd();
    // Set afresh on each run, since an earlier run may have grown the vector and moved its
    // storage.
    m_ofn.lpstrFile = m_fileBuffer.data();
    m_ofn.nMaxFile = (DWORD)m_fileBuffer.size();
    BOOL bResult = m_bOpenFileDialog ? ::GetOpenFileNameW(&m_ofn) : ::GetSaveFileNameW(&m_ofn);
    // The structure the dialog worked with is no longer valid after the call returns, so the
    // pointer to it must not survive.
    m_pOFNInUse = nullptr;
    m_hWndTop = nullptr;
    // A zero result means cancel or an error; both come back as IDCANCEL.
    return bResult ? IDOK : IDCANCEL;
}

void CFileDialog::GrowBufferForSelection()
{
    // The result is the folder, then each name with its zero, then a zero;
    // the file-name box shows the names quoted, which is longer.
    HWND hWndParent = ::GetParent(m_hWnd);
    // With no buffer given, both messages answer the length needed in characters, including the
    // closing zero. A negative answer is an error and leaves the buffer as it is.
    LRESULT nFolder = ::SendMessageW(hWndParent, CDM_GETFOLDERPATH, 0, 0);
    LRESULT nSpec = ::SendMessageW(hWndParent, CDM_GETSPEC, 0, 0);
    if (nFolder < 0 || nSpec < 0)
        return;
    // Folder "C:\Docs" counts 8 and the box text "a.txt" "b.txt", with its quotes, counts 16, so
    // needed is 26. The real result takes 8 + 6 + 6 + 1 = 21 characters and fits.
    size_t needed = (size_t)nFolder + (size_t)nSpec + 2;
    if (needed <= m_fileBuffer.size())
        return;
    // At least doubling keeps reallocations rare while the selection grows: from 260, a need of
    // 300 gives 520 and a need of 900 gives 900.
    m_fileBuffer.resize(std::max(needed, m_fileBuffer.size() * 2), L'\0');
    // The resize may have moved the storage, so both structures need the new address and size.
    // They may be one and the same, in which case the second pass changes nothing.
    for (OPENFILENAMEW* pOFN : {&m_ofn, m_pOFNInUse}) {
        if (pOFN) {
            pOFN->lpstrFile = m_fileBuffer.data();
            pOFN->nMaxFile = (DWORD)m_fileBuffer.size();
        }
    }
}

BOOL CFileDialog::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // The message map goes first; what it handles does not reach the virtual notifications below.
    if (CCommonDialog::OnNotify(wParam, lParam, pResult))
        return TRUE;
    auto* pNotify = reinterpret_cast<OFNOTIFYW*>(lParam);
    switch (pNotify->hdr.code) {
    case CDN_INITDONE:
        OnInitDone();
        break;
    case CDN_SELCHANGE:
        // Room is made before the override runs and before the user can press OK, when the system
        // writes the selection into the buffer.
        GrowBufferForSelection();
        OnFileNameChange();
        break;
    case CDN_FOLDERCHANGE:
        OnFolderChange();
        break;
    case CDN_TYPECHANGE:
        OnTypeChange();
        break;
    case CDN_FILEOK:
        *pResult = OnFileNameOK();
        break;
    case CDN_SHAREVIOLATION:
        *pResult = OnShareViolation(pNotify->pszFile);
        break;
    // Other codes leave before DWLP_MSGRESULT is written, so the caller sees them as unhandled.
    default:
        return FALSE;
    }
    // The dialog reads the answer from DWLP_MSGRESULT.
    ::SetWindowLongPtrW(m_hWnd, DWLP_MSGRESULT, *pResult);
    return TRUE;
}

CString CFileDialog::GetPathName() const
{
    // An open dialog is asked for its current path, with one call to measure and one to fetch. The
    // messages go to the parent, because m_hWnd is the child pane. Otherwise the result buffer is
    // read up to its first zero, which after choosing several files in explorer style gives only
    // the folder.
    if (m_hWnd) {
        CString path;
        HWND hWndParent = ::GetParent(m_hWnd);
        LRESULT nLen = ::SendMessageW(hWndParent, CDM_GETFILEPATH, 0, 0);
        if (nLen > 0) {
            ::SendMessageW(hWndParent, CDM_GETFILEPATH, (WPARAM)nLen + 1, (LPARAM)path.GetBuffer((int)nLen + 1));
            path.ReleaseBuffer();
            return path;
        }
    }
    return CString(m_ofn.lpstrFile ? m_ofn.lpstrFile : L"");
}

CString CFileDialog::GetFileName() const
{
    CString path = GetPathName();
    // The later of the two slash kinds wins: in "C:\a/b.txt" they are at 2 and 4, so Mid(5) gives
    // "b.txt". With no slash both are -1 and the whole string is the name.
    int slash = std::max(path.ReverseFind(L'\\'), path.ReverseFind(L'/'));
    return path.Mid(slash + 1);
}

CString CFileDialog::GetFileExt() const
{
    CString name = GetFileName();
    // Only the last dot counts: "a.tar.gz" gives "gz" here and "a.tar" from GetFileTitle.
    int dot = name.ReverseFind(L'.');
    return dot < 0 ? CString() : name.Mid(dot + 1);
}

CString CFileDialog::GetFileTitle() const
{
    CString name = GetFileName();
    int dot = name.ReverseFind(L'.');
    return dot < 0 ? name : name.Left(dot);
}

CString CFileDialog::GetFolderPath() const
{
    CString folder;
    if (!m_hWnd)
        return folder;
    HWND hWndParent = ::GetParent(m_hWnd);
    LRESULT nLen = ::SendMessageW(hWndParent, CDM_GETFOLDERPATH, 0, 0);
    if (nLen > 0) {
        ::SendMessageW(hWndParent, CDM_GETFOLDERPATH, (WPARAM)nLen + 1, (LPARAM)folder.GetBuffer((int)nLen + 1));
        folder.ReleaseBuffer();
    }
    return folder;
}

CString CFileDialog::GetNextPathName(POSITION& pos) const
{
    // Explorer style: "folder\0name\0name\0\0", or one full path.
    // Old style: "folder name name" separated by blanks. The walk never
    // leaves the buffer, whatever the dialog left in it.
    const bool bExplorer = (m_ofn.Flags & OFN_EXPLORER) != 0;
    const wchar_t chDelimiter = bExplorer ? L'\0' : L' ';
    const wchar_t* const pBegin = m_ofn.lpstrFile;
    const wchar_t* const pEnd = pBegin ? pBegin + m_ofn.nMaxFile : nullptr;
    // A position is a raw pointer into the result buffer, so it is valid only until that buffer is
    // reallocated.
    const wchar_t* lpsz = reinterpret_cast<const wchar_t*>(pos);
    pos = nullptr;
    // A null or foreign position gives an empty string, and pos is already null, so a caller's
    // loop ends.
    if (!lpsz || lpsz < pBegin || lpsz >= pEnd)
        return CString();
    auto skipName = [&](const wchar_t* p) {
        while (p < pEnd && *p != chDelimiter && *p != L'\0')
            ++p;
        return p;
    };
    const wchar_t* pFirstEnd = skipName(pBegin);
    CString strBasePath(pBegin, (int)(pFirstEnd - pBegin));
    // With "C:\Docs\0a.txt\0b.txt\0\0" the first call steps over the folder, returns
    // "C:\Docs\a.txt" and leaves pos at "b.txt"; the second returns "C:\Docs\b.txt" and clears
    // pos. A zero directly after the first item means there is a single full path.
    if (lpsz == pBegin) {
        // One file: the whole first item is its path.
        if (!(m_ofn.Flags & OFN_ALLOWMULTISELECT) || pFirstEnd + 1 >= pEnd || (pFirstEnd[0] == L'\0' && !bExplorer) ||
            pFirstEnd[1] == L'\0')
            return strBasePath;
        lpsz = pFirstEnd + 1;
    }
    const wchar_t* pNameEnd = skipName(lpsz);
    CString strFileName(lpsz, (int)(pNameEnd - lpsz));
    if (pNameEnd + 1 < pEnd && *pNameEnd == chDelimiter && pNameEnd[1] != L'\0')
        pos = (POSITION)(pNameEnd + 1);
    // A root folder such as "C:\" already ends in a slash and must not get a second one.
    if (strBasePath.Right(1) == L"\\" || strBasePath.Right(1) == L"/")
        return strBasePath + strFileName;
    return strBasePath + L"\\" + strFileName;
}

void CFileDialog::SetTemplate(UINT nWin3Template, UINT nWin4Template)
{
    SetTemplate(MAKEINTRESOURCEW(nWin3Template), MAKEINTRESOURCEW(nWin4Template));
}

void CFileDialog::SetTemplate(LPCWSTR lpWin3Template, LPCWSTR lpWin4Template)
{
    m_ofn.Flags |= OFN_ENABLETEMPLATE;
    m_ofn.hInstance = AfxGetResourceHandle();
    // The choice depends on OFN_EXPLORER at this moment, so change that flag before calling this,
    // and call this before DoModal.
    m_ofn.lpTemplateName = (m_ofn.Flags & OFN_EXPLORER) ? lpWin4Template : lpWin3Template;
}

void CFileDialog::SetControlText(int nID, LPCWSTR lpsz)
{
    ::SendMessageW(::GetParent(m_hWnd), CDM_SETCONTROLTEXT, nID, (LPARAM)lpsz);
}

void CFileDialog::HideControl(int nID)
{
    ::SendMessageW(::GetParent(m_hWnd), CDM_HIDECONTROL, nID, 0);
}

void CFileDialog::SetDefExt(LPCWSTR lpsz)
{
    m_strDefExt = lpsz;
    // m_ofn points into m_strDefExt, so the pointer is taken again after each assignment. An empty
    // extension becomes null, which tells the system to append none.
    m_ofn.lpstrDefExt = m_strDefExt.IsEmpty() ? nullptr : m_strDefExt.GetString();
    if (m_hWnd)
        ::SendMessageW(::GetParent(m_hWnd), CDM_SETDEFEXT, 0, (LPARAM)m_ofn.lpstrDefExt);
}

// ---- CColorDialog ----

namespace {

UINT_PTR CALLBACK ColorDialogHook(HWND hWnd, UINT message, WPARAM, LPARAM lParam)
{
    if (message != WM_INITDIALOG)
        return 0;
    auto* pCC = reinterpret_cast<CHOOSECOLORW*>(lParam);
    return CCommonDialog::BindOnInit(hWnd, reinterpret_cast<CCommonDialog*>(pCC->lCustData));
}

// Serves both the print and the setup dialog, as each passes a PRINTDLGW in lParam.
UINT_PTR CALLBACK PrintDialogHook(HWND hWnd, UINT message, WPARAM, LPARAM lParam)
{
    if (message != WM_INITDIALOG)
        return 0;
    auto* pPD = reinterpret_cast<PRINTDLGW*>(lParam);
    return CCommonDialog::BindOnInit(hWnd, reinterpret_cast<CCommonDialog*>(pPD->lCustData));
}

}  // namespace

COLORREF* PASCAL CColorDialog::GetSavedCustomColors()
{
    // Colour dialogs share this one array, and the system writes the user's custom colours back
    // into it. Callers get the live array, not a copy.
    static COLORREF customColors[16] = {RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
                                        RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
                                        RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
                                        RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255)};
    return customColors;
}

CColorDialog::CColorDialog(COLORREF clrInit, DWORD dwFlags, CWnd* pParentWnd) : CCommonDialog(pParentWnd)
{
    m_cc.lStructSize = sizeof m_cc;
    m_cc.lpCustColors = GetSavedCustomColors();
    m_cc.Flags = dwFlags | CC_ENABLEHOOK;
    m_cc.lpfnHook = &ColorDialogHook;
    m_cc.lCustData = reinterpret_cast<LPARAM>(this);
    // Black is 0 and needs no CC_RGBINIT, because the dialog starts on black without it.
    if ((m_cc.rgbResult = clrInit) != 0)
        m_cc.Flags |= CC_RGBINIT;
}

INT_PTR CColorDialog::DoModal()
{
    m_cc.hwndOwner = GetSafeOwner(m_pParentWnd, &m_hWndTop)->GetSafeHwnd();
    const COLORREF clrBefore = m_cc.rgbResult;
    BOOL bResult = ::ChooseColorW(&m_cc);
    m_hWndTop = nullptr;
    // The system may write colours the user tried into the structure: a
    // cancelled dialog changes nothing.
    if (!bResult)
        m_cc.rgbResult = clrBefore;
    return bResult ? IDOK : IDCANCEL;
}

void CColorDialog::SetCurrentColor(COLORREF clr)
{
    // The number is registered under the system's message name once and then reused. The dialog
    // must be open for the send to have a window.
    static const UINT nMsgSetRgb = ::RegisterWindowMessageW(SETRGBSTRINGW);
    SendMessage(nMsgSetRgb, 0, clr);
}

// ---- CPrintDialog ----

CPrintDialog::CPrintDialog(BOOL bPrintSetupOnly, DWORD dwFlags, CWnd* pParentWnd) : CCommonDialog(pParentWnd)
{
    m_pd.lStructSize = sizeof m_pd;
    m_pd.Flags = dwFlags | PD_ENABLEPRINTHOOK | PD_ENABLESETUPHOOK;
    // Setup only picks a printer and its settings; the full dialog also asks the system to return
    // a DC in m_pd.hDC.
    if (bPrintSetupOnly)
        m_pd.Flags |= PD_PRINTSETUP;
    else
        m_pd.Flags |= PD_RETURNDC;
    m_pd.lpfnPrintHook = &PrintDialogHook;
    m_pd.lpfnSetupHook = &PrintDialogHook;
    m_pd.lCustData = reinterpret_cast<LPARAM>(this);
    m_pd.nCopies = 1;
}

INT_PTR CPrintDialog::DoModal()
{
    m_pd.hwndOwner = GetSafeOwner(m_pParentWnd, &m_hWndTop)->GetSafeHwnd();
    BOOL bResult = ::PrintDlgW(&m_pd);
    m_hWndTop = nullptr;
    return bResult ? IDOK : IDCANCEL;
}

BOOL CPrintDialog::GetDefaults()
{
    // The flags are restored afterwards, so a later DoModal runs with its hooks again.
    const DWORD dwSaved = m_pd.Flags;
    // No dialog and no hook: the default printer's settings only.
    m_pd.Flags = (m_pd.Flags | PD_RETURNDEFAULT) & ~(PD_ENABLEPRINTHOOK | PD_ENABLESETUPHOOK);
    // PD_RETURNDEFAULT requires both handles to be null on entry. Earlier handles are not freed
    // here, so their owner must have kept them.
    m_pd.hDevMode = nullptr;
    m_pd.hDevNames = nullptr;
    BOOL bResult = ::PrintDlgW(&m_pd);
    m_pd.Flags = dwSaved;
    return bResult;
}

LPDEVMODEW CPrintDialog::GetDevMode() const
{
    // A non-null result leaves the block locked; the caller must call GlobalUnlock on
    // m_pd.hDevMode, as CreatePrinterDC and GetCopies do.
    return m_pd.hDevMode ? static_cast<LPDEVMODEW>(::GlobalLock(m_pd.hDevMode)) : nullptr;
}

CString CPrintDialog::DevNamesString(WORD DEVNAMES::*offset) const
{
    CString text;
    if (!m_pd.hDevNames)
        return text;
    auto* pNames = static_cast<DEVNAMES*>(::GlobalLock(m_pd.hDevNames));
    if (!pNames)
        return text;
    // Offsets count characters from the start of the block.
    SIZE_T nChars = ::GlobalSize(m_pd.hDevNames) / sizeof(wchar_t);
    const wchar_t* pBase = reinterpret_cast<const wchar_t*>(pNames);
    WORD nOffset = pNames->*offset;
    // Neither the offset nor the text may run past the block: 64 bytes hold 32 characters, so an
    // offset of 20 reads at most 12. The text is copied before the block is unlocked.
    if (nOffset < nChars)
        text = CString(pBase + nOffset, (int)wcsnlen(pBase + nOffset, nChars - nOffset));
    ::GlobalUnlock(m_pd.hDevNames);
    return text;
}

CString CPrintDialog::GetDriverName() const { return DevNamesString(&DEVNAMES::wDriverOffset); }
CString CPrintDialog::GetDeviceName() const { return DevNamesString(&DEVNAMES::wDeviceOffset); }
CString CPrintDialog::GetPortName() const { return DevNamesString(&DEVNAMES::wOutputOffset); }

HDC CPrintDialog::GetPrinterDC() const
{
    return m_pd.hDC;
}

HDC CPrintDialog::CreatePrinterDC()
{
    CString driver = GetDriverName(), device = GetDeviceName(), port = GetPortName();
    // No device name means no printer has been chosen or fetched, and m_pd.hDC keeps its value.
    if (device.IsEmpty())
        return nullptr;
    LPDEVMODEW pDevMode = GetDevMode();
    // Replaces m_pd.hDC without deleting the DC it held. A null pDevMode makes the driver use its
    // default settings.
    m_pd.hDC = ::CreateDCW(driver.GetString(), device.GetString(), port.IsEmpty() ? nullptr : port.GetString(),
                           pDevMode);
    if (pDevMode)
        ::GlobalUnlock(m_pd.hDevMode);
    return m_pd.hDC;
}

int CPrintDialog::GetCopies() const
{
    // With this flag the count is kept in the DEVMODE block; nCopies serves when the flag is off
    // or no block can be locked.
    if (m_pd.Flags & PD_USEDEVMODECOPIES) {
        if (LPDEVMODEW pDevMode = GetDevMode()) {
            int nCopies = pDevMode->dmCopies;
            ::GlobalUnlock(m_pd.hDevMode);
            return nCopies;
        }
    }
    return m_pd.nCopies;
}
