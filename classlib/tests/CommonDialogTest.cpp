// Common dialogs: the file dialog with a template and hook, its refusal of
// a name, multi-selection past the initial buffer, the colour dialog and the
// print dialog's settings.

#include "TestDialogResource.h"
#include "WindowTestSupport.h"

#include "classlib/CommonDialogs.h"

#include <gtest/gtest.h>

#include <colordlg.h>
#include <dlgs.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Both scripted dialogs post this to themselves, so their scripted input runs from the message
// loop and not inside initialisation.
const UINT WM_APP_NEXT_STEP = WM_APP + 9;

// A folder of its own under the temporary folder, removed with its files.
class CTempFolder {
public:
    explicit CTempFolder(const wchar_t* name)
    {
        wchar_t temp[MAX_PATH];
        ::GetTempPathW(MAX_PATH, temp);
        // The process id keeps test runs that overlap in time out of each other's folder.
        m_path.Format(L"%s%s-%lu", temp, name, ::GetCurrentProcessId());
        ::CreateDirectoryW(m_path.GetString(), nullptr);
    }
    ~CTempFolder()
    {
        // The files go first because RemoveDirectory fails on a folder that is not empty. Only
        // files recorded by AddFile are deleted.
        for (const CString& file : m_files)
            ::DeleteFileW(file.GetString());
        ::RemoveDirectoryW(m_path.GetString());
    }
    // Creates an empty file, closes it at once so the dialog can open it, and records the path for
    // the destructor.
    CString AddFile(const CString& name)
    {
        CString path = m_path + L"\\" + name;
        HANDLE h = ::CreateFileW(path.GetString(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (h != INVALID_HANDLE_VALUE)
            ::CloseHandle(h);
        m_files.push_back(path);
        return path;
    }
    const CString& Path() const { return m_path; }

private:
    CString m_path;
    std::vector<CString> m_files;
};

// Plays user actions once the dialog has initialised, one per posted message.
class CScriptedFileDialog : public CFileDialog {
public:
    using Step = std::function<void(CScriptedFileDialog&)>;
    CScriptedFileDialog(DWORD dwFlags, std::vector<Step> steps)
        : CFileDialog(TRUE, nullptr, nullptr, dwFlags, L"Text files (*.txt)|*.txt|All files (*.*)|*.*||"),
          m_steps(std::move(steps))
    {
    }
    int initDone = 0, folderChanges = 0, typeChanges = 0, nameChanges = 0, fileOKCalls = 0;
    int refuseNames = 0;    // refuse this many OKs
    size_t stepsRun = 0;
    // The value of nMaxFile before any step has acted, to compare with BufferSize after the dialog
    // closes.
    DWORD bufferAtFirstStep = 0;

    // An Explorer-style file dialog gives its hook a child window, so m_hWnd is that child, and
    // the real dialog with the OK button and name box is its parent.
    HWND Dialog() const { return ::GetParent(m_hWnd); }
    // The name control is a combo box (cmb13) or an edit box (edt1) depending on the dialog's
    // style, so the text is set under both ids.
    void TypeName(LPCWSTR name)
    {
        SetControlText(cmb13, name);
        SetControlText(edt1, name);
    }
    void PressOK()
    {
        ::PostMessageW(Dialog(), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)::GetDlgItem(Dialog(), IDOK));
    }
    DWORD BufferSize() const { return m_ofn.nMaxFile; }

protected:
    void OnInitDone() override
    {
        ++initDone;
        // Posting defers the first step until messages are being dispatched, after this
        // notification has returned.
        PostMessage(WM_APP_NEXT_STEP);
    }
    void OnFolderChange() override { ++folderChanges; }
    void OnTypeChange() override { ++typeChanges; }
    void OnFileNameChange() override { ++nameChanges; }
    // A nonzero result refuses the name and keeps the dialog open. With refuseNames at 1, the
    // first call compares 1 > 0 and refuses, leaving 0; the second compares 0 > 0 and accepts. The
    // counter then goes negative, which still accepts.
    BOOL OnFileNameOK() override
    {
        ++fileOKCalls;
        return refuseNames-- > 0;
    }
    // Runs one step per message and posts the next message afterwards. An OK posted by a step is
    // therefore already in the queue ahead of the next step, which sees the dialog after that OK
    // was handled.
    afx_msg LRESULT OnNextStep(WPARAM, LPARAM)
    {
        if (stepsRun == 0)
            bufferAtFirstStep = m_ofn.nMaxFile;
        if (stepsRun < m_steps.size()) {
            // The index advances before the step body runs, so a step that dispatches messages
            // itself cannot run twice.
            m_steps[stepsRun++](*this);
            // A step may have closed the dialog, in which case there is no window left to post to.
            if (::IsWindow(m_hWnd))
                PostMessage(WM_APP_NEXT_STEP);
        }
        return 0;
    }
    DECLARE_MESSAGE_MAP()

private:
    std::vector<Step> m_steps;
};

BEGIN_MESSAGE_MAP(CScriptedFileDialog, CFileDialog)
    ON_MESSAGE(WM_APP_NEXT_STEP, OnNextStep)
END_MESSAGE_MAP()

}  // namespace

TEST(FileDialog, TemplateAndHookSeeTheDialogAndARefusedNameKeepsItOpen)
{
    CTempFolder folder(L"cl-filedlg");
    folder.AddFile(L"refused.txt");
    CString accepted = folder.AddFile(L"accepted.txt");
    BOOL templateShown = FALSE, openAfterRefusal = FALSE;
    int okCallsAfterRefusal = 0;
    CString folderSeen;
    CScriptedFileDialog dlg(OFN_HIDEREADONLY, {
        [&](CScriptedFileDialog& d) {
            // The template's controls are children of the hook window, so the check box is looked
            // up there and not in the dialog itself.
            templateShown = ::IsWindow(::GetDlgItem(d.m_hWnd, IDC_FILEPANE_CHECK));
            folderSeen = d.GetFolderPath();
            d.TypeName(L"refused.txt");
            d.PressOK();
        },
        [&](CScriptedFileDialog& d) {
            // This step runs after the first OK has been refused, so a visible dialog here shows
            // that the refusal kept it open.
            openAfterRefusal = ::IsWindow(d.Dialog()) && ::IsWindowVisible(d.Dialog());
            okCallsAfterRefusal = d.fileOKCalls;
            // The user picks the second file type.
            HWND hWndType = ::GetDlgItem(d.Dialog(), cmb1);
            ::SendMessageW(hWndType, CB_SETCURSEL, 1, 0);
            ::SendMessageW(d.Dialog(), WM_COMMAND, MAKEWPARAM(cmb1, CBN_SELENDOK), (LPARAM)hWndType);
            ::SendMessageW(d.Dialog(), WM_COMMAND, MAKEWPARAM(cmb1, CBN_SELCHANGE), (LPARAM)hWndType);
            d.TypeName(L"accepted.txt");
            d.PressOK();
        },
    });
    // The first argument is the template for the old dialog style, unused here; the second is for
    // the Explorer style.
    dlg.SetTemplate(0u, IDD_TEST_FILEPANE);
    // The structure keeps only this pointer. The folder object is declared before the dialog and
    // owns the text until DoModal has returned.
    dlg.m_ofn.lpstrInitialDir = folder.Path().GetString();
    dlg.refuseNames = 1;
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ(2u, dlg.stepsRun);
    EXPECT_EQ(1, dlg.initDone);
    // Entering the initial folder already notifies once. How often the system repeats it is not
    // fixed, so only a lower bound is checked.
    EXPECT_GE(dlg.folderChanges, 1);
    EXPECT_EQ(1, dlg.typeChanges);
    EXPECT_TRUE(templateShown);
    // Windows paths compare without case, and the shell may return a different case from the one
    // used to create the folder.
    EXPECT_EQ(0, folderSeen.CompareNoCase(folder.Path()));
    EXPECT_TRUE(openAfterRefusal);
    EXPECT_EQ(1, okCallsAfterRefusal);
    // One refused OK and one accepted OK.
    EXPECT_EQ(2, dlg.fileOKCalls);
    EXPECT_EQ(0, dlg.GetPathName().CompareNoCase(accepted));
    EXPECT_EQ(CString(L"accepted.txt"), dlg.GetFileName());
    EXPECT_EQ(CString(L"txt"), dlg.GetFileExt());
    EXPECT_EQ(CString(L"accepted"), dlg.GetFileTitle());
    // The handle is detached once the modal call ends, so the object no longer points at a
    // destroyed window.
    EXPECT_EQ(nullptr, dlg.m_hWnd);
}

TEST(FileDialog, MultiSelectionPastTheInitialBufferComesBackAsFullPaths)
{
    CTempFolder folder(L"cl-multisel");
    std::vector<CString> expected;
    for (int i = 0; i < 60; ++i) {
        CString name;
        // The two-digit number makes name order equal creation order, which the comparison with
        // the sorted results below needs.
        name.Format(L"a rather long file name for the selection test %02d.txt", i);
        expected.push_back(folder.AddFile(name));
    }
    int nameChangesBeforeOK = 0;
    CScriptedFileDialog dlg(OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT, {
        [&](CScriptedFileDialog& d) {
            // The user selects every file of the folder's list.
            HWND hWndView = ::FindWindowExW(d.Dialog(), nullptr, L"SHELLDLL_DefView", nullptr);
            HWND hWndList = ::FindWindowExW(hWndView, nullptr, WC_LISTVIEWW, nullptr);
            // Inside a lambda, ASSERT returns from the lambda only, so a failure here ends this
            // step and the script still goes on to the next one.
            ASSERT_NE(nullptr, hWndList);
            ::SetFocus(hWndList);
            // An index of -1 in the message below applies the state to every item; stateMask
            // limits the change to the selection bit.
            LVITEMW item{};
            item.stateMask = LVIS_SELECTED;
            item.state = LVIS_SELECTED;
            ::SendMessageW(hWndList, LVM_SETITEMSTATE, (WPARAM)-1, (LPARAM)&item);
        },
        [&](CScriptedFileDialog& d) {
            // Selection notifications arrive between the steps, so the count is taken here, before
            // OK can add to it.
            nameChangesBeforeOK = d.nameChanges;
            d.PressOK();
        },
    });
    dlg.m_ofn.lpstrInitialDir = folder.Path().GetString();
    ASSERT_EQ(IDOK, dlg.DoModal());
    EXPECT_GE(nameChangesBeforeOK, 1);
    // Each name has 53 characters, so sixty of them with separators need 3240. A starting buffer
    // below 3000 cannot hold the selection, and the test only proves growth if that holds.
    EXPECT_LT(dlg.bufferAtFirstStep, 3000u);
    EXPECT_GT(dlg.BufferSize(), dlg.bufferAtFirstStep);
    std::vector<CString> paths;
    // GetNextPathName sets pos to null after the last path, which ends the loop.
    for (POSITION pos = dlg.GetStartPosition(); pos;)
        paths.push_back(dlg.GetNextPathName(pos));
    ASSERT_EQ(expected.size(), paths.size());
    // The dialog does not promise to list the selection in creation order, so the results are
    // sorted before the pairwise comparison.
    std::sort(paths.begin(), paths.end(), [](const CString& a, const CString& b) { return a.CompareNoCase(b) < 0; });
    for (size_t i = 0; i < paths.size(); ++i)
        EXPECT_EQ(0, paths[i].CompareNoCase(expected[i])) << i;
}

TEST(FileDialog, ResultBufferSplitsIntoFullPaths)
{
    struct Case {
        std::wstring buffer;    // as the dialog leaves it
        DWORD flags;
        std::vector<std::wstring> paths;
    };
    const Case cases[] = {
        {std::wstring(L"C:\\dir\\a.txt\0\0", 14), OFN_EXPLORER | OFN_ALLOWMULTISELECT, {L"C:\\dir\\a.txt"}},
        {std::wstring(L"C:\\dir\0a.txt\0b c.txt\0\0", 23), OFN_EXPLORER | OFN_ALLOWMULTISELECT,
         {L"C:\\dir\\a.txt", L"C:\\dir\\b c.txt"}},
        {std::wstring(L"C:\\\0a\0b\0\0", 9), OFN_EXPLORER | OFN_ALLOWMULTISELECT, {L"C:\\a", L"C:\\b"}},
        {std::wstring(L"C:\\dir\\only.txt\0", 16), OFN_EXPLORER, {L"C:\\dir\\only.txt"}},
        {std::wstring(L"C:\\dir a.txt b.txt\0", 19), OFN_ALLOWMULTISELECT, {L"C:\\dir\\a.txt", L"C:\\dir\\b.txt"}},
        // Damaged: no closing zeros; the walk stops at the buffer's end.
        {std::wstring(L"C:\\d\0x\0y", 9), OFN_EXPLORER | OFN_ALLOWMULTISELECT, {L"C:\\d\\x", L"C:\\d\\y"}},
    };
    for (const Case& c : cases) {
        // No dialog is shown; the walk over the results depends on lpstrFile, nMaxFile and Flags,
        // which are filled in by hand.
        CFileDialog dlg(TRUE);
        // lpstrFile needs writable memory that lives through the walk. The copy is exactly as long
        // as the case, so nMaxFile marks its true end.
        std::vector<wchar_t> buffer(c.buffer.begin(), c.buffer.end());
        dlg.m_ofn.lpstrFile = buffer.data();
        dlg.m_ofn.nMaxFile = (DWORD)buffer.size();
        dlg.m_ofn.Flags = c.flags;
        std::vector<std::wstring> paths;
        for (POSITION pos = dlg.GetStartPosition(); pos;)
            paths.push_back(dlg.GetNextPathName(pos).GetString());
        EXPECT_EQ(c.paths, paths);
    }
}

namespace {

// Types a colour into the red, green and blue boxes as soon as it is shown,
// then presses OK or Cancel.
class CScriptedColorDialog : public CColorDialog {
public:
    // CC_FULLOPEN opens the custom colour half at once, which is where the red, green and blue
    // boxes are.
    CScriptedColorDialog(COLORREF clrInit, COLORREF clrPick, int nButton)
        : CColorDialog(clrInit, CC_FULLOPEN), m_clrPick(clrPick), m_nButton(nButton)
    {
    }
    BOOL initialised = FALSE;

protected:
    BOOL OnInitDialog() override
    {
        initialised = TRUE;
        // Posted before the base class initialises, but handled only when messages are dispatched,
        // so the typed values are not overwritten by the initial colour.
        PostMessage(WM_APP_NEXT_STEP);
        return CColorDialog::OnInitDialog();
    }
    afx_msg LRESULT OnNextStep(WPARAM, LPARAM)
    {
        // The dialog follows each box through its change notification, so the colour is complete
        // before the button press posted below is handled.
        SetDlgItemInt(COLOR_RED, GetRValue(m_clrPick), FALSE);
        SetDlgItemInt(COLOR_GREEN, GetGValue(m_clrPick), FALSE);
        SetDlgItemInt(COLOR_BLUE, GetBValue(m_clrPick), FALSE);
        ::PostMessageW(m_hWnd, WM_COMMAND, MAKEWPARAM(m_nButton, BN_CLICKED), (LPARAM)::GetDlgItem(m_hWnd, m_nButton));
        return 0;
    }
    DECLARE_MESSAGE_MAP()

private:
    COLORREF m_clrPick;
    int m_nButton;
};

BEGIN_MESSAGE_MAP(CScriptedColorDialog, CColorDialog)
    ON_MESSAGE(WM_APP_NEXT_STEP, OnNextStep)
END_MESSAGE_MAP()

}  // namespace

TEST(ColorDialog, OkKeepsTheChosenColourAndCancelLeavesItAlone)
{
    // The initial and picked colours differ in each component, so a result mixing the two would
    // show.
    CScriptedColorDialog ok(RGB(1, 2, 3), RGB(10, 20, 30), IDOK);
    EXPECT_EQ(IDOK, ok.DoModal());
    EXPECT_TRUE(ok.initialised);
    EXPECT_EQ(RGB(10, 20, 30), ok.GetColor());

    // The same typing takes place before Cancel, so getting the initial colour back shows that the
    // typed one was dropped.
    CScriptedColorDialog cancel(RGB(1, 2, 3), RGB(40, 50, 60), IDCANCEL);
    EXPECT_EQ(IDCANCEL, cancel.DoModal());
    EXPECT_EQ(RGB(1, 2, 3), cancel.GetColor());
}

namespace {

// A DEVNAMES block as the print dialog returns it.
HGLOBAL MakeDevNames(const std::wstring& driver, const std::wstring& device, const std::wstring& port)
{
    // DEVNAMES offsets count characters from the start of the block, not bytes. The structure is
    // four WORDs, so the text begins at character 4.
    const WORD header = sizeof(DEVNAMES) / sizeof(wchar_t);
    std::wstring text = driver + L'\0' + device + L'\0' + port + L'\0';
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVNAMES) + text.size() * sizeof(wchar_t));
    auto* names = static_cast<DEVNAMES*>(::GlobalLock(h));
    names->wDriverOffset = header;
    // For "winspool" and "Office Printer" the device starts at 4 + 8 + 1 = 13 and the port at 4 +
    // 8 + 14 + 2 = 28, the additions being the terminating zeros.
    names->wDeviceOffset = (WORD)(header + driver.size() + 1);
    names->wOutputOffset = (WORD)(header + driver.size() + device.size() + 2);
    memcpy(names + 1, text.data(), text.size() * sizeof(wchar_t));
    ::GlobalUnlock(h);
    // The caller owns the block and must free it with GlobalFree.
    return h;
}

}  // namespace

TEST(PrintDialog, RangeAndDestinationFollowTheDialogsFlags)
{
    struct Case {
        DWORD flags;
        WORD from, to;
        BOOL all, range, selection, toFile, collate;
        int fromPage, toPage;
    };
    // PD_ALLPAGES is zero, so "all" can only mean that neither the range nor the selection bit is
    // set. Page numbers are set in each row, yet without PD_PAGENUMS the getters must answer -1.
    const Case cases[] = {
        {PD_ALLPAGES, 2, 5, TRUE, FALSE, FALSE, FALSE, FALSE, -1, -1},
        {PD_PAGENUMS, 2, 5, FALSE, TRUE, FALSE, FALSE, FALSE, 2, 5},
        {PD_SELECTION | PD_PRINTTOFILE, 2, 5, FALSE, FALSE, TRUE, TRUE, FALSE, -1, -1},
        {PD_PAGENUMS | PD_COLLATE | PD_PRINTTOFILE, 7, 7, FALSE, TRUE, FALSE, TRUE, TRUE, 7, 7},
    };
    for (const Case& c : cases) {
        CPrintDialog dlg(FALSE);
        dlg.m_pd.Flags = c.flags;
        dlg.m_pd.nFromPage = c.from;
        dlg.m_pd.nToPage = c.to;
        EXPECT_EQ(c.all, dlg.PrintAll());
        EXPECT_EQ(c.range, dlg.PrintRange());
        EXPECT_EQ(c.selection, dlg.PrintSelection());
        EXPECT_EQ(c.toFile, dlg.PrintToFile());
        EXPECT_EQ(c.collate, dlg.PrintCollate());
        EXPECT_EQ(c.fromPage, dlg.GetFromPage());
        EXPECT_EQ(c.toPage, dlg.GetToPage());
    }
    CPrintDialog setup(TRUE);
    EXPECT_TRUE(setup.m_pd.Flags & PD_PRINTSETUP);
    CPrintDialog print(FALSE);
    EXPECT_FALSE(print.m_pd.Flags & PD_PRINTSETUP);
    EXPECT_TRUE(print.m_pd.Flags & PD_RETURNDC);
}

TEST(PrintDialog, DeviceNamesAndModeComeFromTheDialogsHandles)
{
    CPrintDialog dlg(FALSE);
    // Until a dialog or GetDefaults supplies the handles, the getters give null or empty results,
    // and the copy count falls back to one.
    EXPECT_EQ(nullptr, dlg.GetDevMode());
    EXPECT_TRUE(dlg.GetDeviceName().IsEmpty());
    EXPECT_EQ(nullptr, dlg.CreatePrinterDC());
    EXPECT_EQ(1, dlg.GetCopies());

    dlg.m_pd.hDevNames = MakeDevNames(L"winspool", L"Office Printer", L"LPT1:");
    EXPECT_EQ(CString(L"winspool"), dlg.GetDriverName());
    EXPECT_EQ(CString(L"Office Printer"), dlg.GetDeviceName());
    EXPECT_EQ(CString(L"LPT1:"), dlg.GetPortName());

    dlg.m_pd.hDevMode = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVMODEW));
    auto* mode = static_cast<DEVMODEW*>(::GlobalLock(dlg.m_pd.hDevMode));
    mode->dmSize = sizeof(DEVMODEW);
    mode->dmCopies = 3;
    ::GlobalUnlock(dlg.m_pd.hDevMode);
    // With this flag the count comes from dmCopies in the device mode (3); without it, from
    // nCopies in the dialog structure (2).
    dlg.m_pd.Flags |= PD_USEDEVMODECOPIES;
    EXPECT_EQ(3, dlg.GetCopies());
    dlg.m_pd.Flags &= ~PD_USEDEVMODECOPIES;
    dlg.m_pd.nCopies = 2;
    EXPECT_EQ(2, dlg.GetCopies());
    ::GlobalFree(dlg.m_pd.hDevNames);
    ::GlobalFree(dlg.m_pd.hDevMode);
}

// Takes the user's default printer away for its lifetime, as on a machine
// that has none, and puts it back after.
class CNoDefaultPrinter {
public:
    CNoDefaultPrinter()
    {
        if (::RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &m_key) != ERROR_SUCCESS) {
            // A null key tells the destructor that nothing was changed and nothing needs closing.
            m_key = nullptr;
            return;
        }
        DWORD size = sizeof(m_device);
        // A missing value, or one too long for the buffer, leaves m_had false. The value is then
        // not deleted either, since it could not be put back.
        m_had = ::RegQueryValueExW(m_key, L"Device", nullptr, nullptr, reinterpret_cast<BYTE*>(m_device), &size) ==
                ERROR_SUCCESS;
        // The size in bytes as read, so the destructor writes back the same data.
        m_size = size;
        if (m_had)
            ::RegDeleteValueW(m_key, L"Device");
    }
    ~CNoDefaultPrinter()
    {
        // The value has to be restored while the key is still open.
        if (m_key && m_had)
            ::RegSetValueExW(m_key, L"Device", 0, REG_SZ, reinterpret_cast<const BYTE*>(m_device), m_size);
        if (m_key)
            ::RegCloseKey(m_key);
    }
    // A copy would restore the value and close the same key a second time.
    CNoDefaultPrinter(const CNoDefaultPrinter&) = delete;
    CNoDefaultPrinter& operator=(const CNoDefaultPrinter&) = delete;

private:
    static constexpr const wchar_t* kKey = L"Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows";
    HKEY m_key = nullptr;
    bool m_had = false;
    wchar_t m_device[512] = {};
    DWORD m_size = 0;
};

TEST(PrintDialog, DefaultsAnswerWhetherThereIsADefaultPrinter)
{
    wchar_t name[256];
    // The size goes in as the buffer's capacity and comes back changed, so it is set to 256 again
    // before each later call.
    DWORD size = 256;
    ASSERT_TRUE(::GetDefaultPrinterW(name, &size))
        << "the test prefix has no printer (scripts/wine-env.sh adds \"Quillet PostScript\")";
    {
        SCOPED_TRACE("with a default printer");
        // PD_NOWARNING suppresses the system's message box when there is no default printer, which
        // would otherwise block the test run.
        CPrintDialog dlg(TRUE, PD_NOWARNING);
        EXPECT_TRUE(dlg.GetDefaults());
        EXPECT_EQ(CString(name), dlg.GetDeviceName());
        HDC hdc = dlg.CreatePrinterDC();
        EXPECT_NE(nullptr, hdc);
        if (hdc)
            ::DeleteDC(hdc);
        // The hook flags are back for a later DoModal.
        EXPECT_TRUE(dlg.m_pd.Flags & PD_ENABLESETUPHOOK);
        EXPECT_FALSE(dlg.m_pd.Flags & PD_RETURNDEFAULT);
        // The handles filled in by GetDefaults are released by the test itself.
        if (dlg.m_pd.hDevNames)
            ::GlobalFree(dlg.m_pd.hDevNames);
        if (dlg.m_pd.hDevMode)
            ::GlobalFree(dlg.m_pd.hDevMode);
    }
    {
        SCOPED_TRACE("without one");
        // Lives in this block so that the printer is put back before the final check, and also if
        // the assertion below leaves the test early.
        CNoDefaultPrinter none;
        size = 256;
        ASSERT_FALSE(::GetDefaultPrinterW(name, &size)) << "the default printer stayed";
        CPrintDialog dlg(TRUE, PD_NOWARNING);
        EXPECT_FALSE(dlg.GetDefaults());
        EXPECT_EQ(nullptr, dlg.m_pd.hDevNames);
        EXPECT_EQ(nullptr, dlg.CreatePrinterDC());
        EXPECT_TRUE(dlg.m_pd.Flags & PD_ENABLESETUPHOOK);
        EXPECT_FALSE(dlg.m_pd.Flags & PD_RETURNDEFAULT);
    }
    size = 256;
    EXPECT_TRUE(::GetDefaultPrinterW(name, &size)) << "the default printer is back";
}
