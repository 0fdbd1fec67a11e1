#pragma once
// The system's common dialogs as CDialog objects: the file, colour and print
// dialogs run with a hook that binds the object to the dialog window (the
// file dialog's child pane, in explorer style) when it initialises, so its
// message map and virtual notifications see the dialog's events.

#include "classlib/CollectionHelpers.h"
#include "classlib/Dialog.h"

#include <commdlg.h>

#include <vector>

class CDC;

class CCommonDialog : public CDialog {
    DECLARE_DYNAMIC(CCommonDialog)
public:
    explicit CCommonDialog(CWnd* pParentWnd) : CDialog((LPCWSTR) nullptr, pParentWnd) {}

    // Called from each dialog's hook at WM_INITDIALOG.
    static INT_PTR BindOnInit(HWND hWnd, CCommonDialog* pDlg);

protected:
    // The system's dialog procedure ends the dialog.
    void OnOK() override;
    void OnCancel() override;
};

// ---- Open and save ----
class CFileDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CFileDialog)
public:
    // lpszFilter: "Text (*.txt)|*.txt|All files|*.*||".
    explicit CFileDialog(BOOL bOpenFileDialog, LPCWSTR lpszDefExt = nullptr, LPCWSTR lpszFileName = nullptr,
                         DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCWSTR lpszFilter = nullptr,
                         CWnd* pParentWnd = nullptr);

    OPENFILENAMEW m_ofn{};
    BOOL m_bOpenFileDialog;

    INT_PTR DoModal() override;

    // The chosen file, while the dialog is open or after OK.
    CString GetPathName() const;
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFileTitle() const;
    CString GetFolderPath() const;  // while the dialog is open
    BOOL GetReadOnlyPref() const { return (m_ofn.Flags & OFN_READONLY) != 0; }
    // Multi-selection: each chosen file as a full path.
    POSITION GetStartPosition() const { return (POSITION)m_ofn.lpstrFile; }
    CString GetNextPathName(POSITION& pos) const;

    void SetTemplate(UINT nWin3Template, UINT nWin4Template);
    void SetTemplate(LPCWSTR lpWin3Template, LPCWSTR lpWin4Template);
    void SetControlText(int nID, LPCWSTR lpsz);
    void HideControl(int nID);
    void SetDefExt(LPCWSTR lpsz);

protected:
    virtual void OnInitDone() {}
    virtual void OnFileNameChange() {}
    virtual void OnFolderChange() {}
    virtual void OnTypeChange() {}
    // TRUE refuses the chosen name: the dialog stays open.
    virtual BOOL OnFileNameOK() { return FALSE; }
    virtual UINT OnShareViolation(LPCWSTR) { return OFN_SHAREWARN; }
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    // Makes room for the current selection in the result buffer.
    void GrowBufferForSelection();

    friend UINT_PTR CALLBACK AfxFileDialogHook(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    OPENFILENAMEW* m_pOFNInUse = nullptr;   // the structure the open dialog reads (not owned)
    std::vector<wchar_t> m_fileBuffer;
    wchar_t m_szFileTitle[MAX_PATH]{};
    CString m_strFilter;
    CString m_strDefExt;
};

// ---- Colour ----
class CColorDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CColorDialog)
public:
    explicit CColorDialog(COLORREF clrInit = 0, DWORD dwFlags = 0, CWnd* pParentWnd = nullptr);
    CHOOSECOLORW m_cc{};

    INT_PTR DoModal() override;
    COLORREF GetColor() const { return m_cc.rgbResult; }
    // While open: selects the colour in the dialog.
    void SetCurrentColor(COLORREF clr);
    // The custom colours, kept for the process.
    static COLORREF* PASCAL GetSavedCustomColors();
};

// ---- Print and print setup ----
class CPrintDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CPrintDialog)
public:
    explicit CPrintDialog(BOOL bPrintSetupOnly,
                          DWORD dwFlags = PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE |
                                          PD_NOSELECTION,
                          CWnd* pParentWnd = nullptr);
    // m_pd.hDevMode and hDevNames belong to the caller (often handed to the
    // application); m_pd.hDC to whoever asked for it.
    PRINTDLGW m_pd{};

    INT_PTR DoModal() override;
    // The default printer's settings without a dialog; FALSE without one.
    BOOL GetDefaults();
    LPDEVMODEW GetDevMode() const;  // locked; null without settings
    CString GetDriverName() const;
    CString GetDeviceName() const;
    CString GetPortName() const;
    HDC GetPrinterDC() const;
    // A DC for the chosen printer (also stored in m_pd.hDC); null when none.
    HDC CreatePrinterDC();

    int GetCopies() const;
    BOOL PrintCollate() const { return (m_pd.Flags & PD_COLLATE) != 0; }
    BOOL PrintSelection() const { return (m_pd.Flags & PD_SELECTION) != 0; }
    BOOL PrintRange() const { return (m_pd.Flags & PD_PAGENUMS) != 0; }
    BOOL PrintAll() const { return !PrintRange() && !PrintSelection(); }
    BOOL PrintToFile() const { return (m_pd.Flags & PD_PRINTTOFILE) != 0; }
    int GetFromPage() const { return PrintRange() ? m_pd.nFromPage : -1; }
    int GetToPage() const { return PrintRange() ? m_pd.nToPage : -1; }

private:
    CString DevNamesString(WORD DEVNAMES::*offset) const;
};
