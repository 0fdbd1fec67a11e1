/*
 * Runs the system's open, save and folder dialogs. Both file dialogs turn a format table into a
 * filter and hand it to the system as raw pointers into member strings, so these strings must stay
 * unchanged while the dialog is in use. The open dialog hooks the system's window to act before OK
 * is handled, and passes the current path to a preview. The save dialog follows the chosen file
 * type and adapts the name's extension to it. The folder chooser opens on a given folder, by path
 * first and then by the names in its tree.
 */
#include "framework/dialogs/FileDialogs.h"

#include "framework/dialogs/DialogHelpers.h"
#include "base/text/PathUtils.h"
#include "framework/res/BaseDialogs.h"

#include <commctrl.h>
#include <dlgs.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <string>
#include <vector>

namespace {

// The system's form of a filter: zeros in place of "|".
CString SystemFilter(const FileFilter& filter)
{
    CString text(filter.text.c_str(), static_cast<int>(filter.text.size()));
    // The string keeps its own length, so zeros inside it do not cut it short: "A|*.a|" becomes
    // two zero-ended parts, and the string's own terminator then closes the list.
    text.Replace(L'|', L'\0');
    return text;
}

std::wstring AnsiToWideText(const char* text)
{
    std::wstring wide;
    if (!text || !*text)
        return wide;
    // With -1 as the input length the count includes the terminator: "png" gives 4, and the last
    // resize cuts that back to 3. A failed conversion gives 0 and so an empty result.
    int length = ::MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (length > 1) {
        wide.resize(static_cast<size_t>(length));
        ::MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), length);
        wide.resize(static_cast<size_t>(length - 1));
    }
    return wide;
}

}  // namespace

// ---- CQVImportFileDialog ----

IMPLEMENT_DYNAMIC(CQVImportFileDialog, CFileDialog)

BEGIN_MESSAGE_MAP(CQVImportFileDialog, CFileDialog)
    ON_BN_CLICKED(IDC_PREVIEW_SHOW, OnShowPreviewClicked)
END_MESSAGE_MAP()

CQVImportFileDialog::CQVImportFileDialog(const CZYFormatInfo* formats, int32_t mask, int32_t defaultKind,
                                         const char* defaultExtension, bool preview, LPCWSTR title, bool multiSelect,
                                         CWnd* pParentWnd)
    : CFileDialog(TRUE, nullptr, nullptr,
                  OFN_EXPLORER | OFN_LONGNAMES | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY |
                      (multiSelect ? OFN_ALLOWMULTISELECT : 0),
                  nullptr, pParentWnd),
      m_pFormats(formats), m_nMask(mask), m_bPreview(preview),
      m_filter(BuildOpenFilter(formats, mask, defaultKind, defaultExtension))
{
    m_strFilter = SystemFilter(m_filter);
    m_ofn.lpstrFilter = m_strFilter.GetString();
    // The system counts filters from 1.
    m_ofn.nFilterIndex = static_cast<DWORD>(m_filter.defaultIndex);
    if (multiSelect)
        m_fileBuffer.assign(kMultiSelectBuffer, L'\0');
    if (title) {
        m_strTitle = title;
        m_ofn.lpstrTitle = m_strTitle.GetString();
    }
    if (preview)
        SetTemplate(0u, IDD_OPEN_PREVIEW);
}

void CQVImportFileDialog::SetInitialFolder(LPCWSTR folder)
{
    m_strInitialFolder = folder ? folder : L"";
}

INT_PTR CQVImportFileDialog::DoModal()
{
    // The pointer is taken only now because SetInitialFolder may have replaced the string since
    // construction. Null leaves the starting folder to the system.
    m_ofn.lpstrInitialDir = m_strInitialFolder.IsEmpty() ? nullptr : m_strInitialFolder.GetString();
    return CFileDialog::DoModal();
}

BOOL CQVImportFileDialog::OnInitDialog()
{
    BOOL result = CFileDialog::OnInitDialog();
    // The preview controls come from the extra template, so they are looked up before anything is
    // attached to them.
    if (m_bPreview && ::GetDlgItem(m_hWnd, IDC_PREVIEW_AREA)) {
        m_preview.SubclassDlgItem(IDC_PREVIEW_AREA, this);
        m_preview.SetRenderFunc(m_pfnRender);
        m_showPreview.Attach(::GetDlgItem(m_hWnd, IDC_PREVIEW_SHOW));
        m_showPreview.SetCheck(BST_CHECKED);
    }
    return result;
}

void CQVImportFileDialog::OnFileNameChange()
{
    UpdatePreview();
}

void CQVImportFileDialog::OnShowPreviewClicked()
{
    UpdatePreview();
}

void CQVImportFileDialog::UpdatePreview()
{
    // The preview has no window until OnInitDialog has attached it, so an earlier call ends here.
    if (!m_bPreview || !m_preview.m_hWnd)
        return;
    // A folder or a name still being typed has no picture to decode.
    CString path = GetPathName();
    DWORD attributes = ::GetFileAttributesW(path.GetString());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        path.Empty();
    // An empty path is passed on too, so the preview hears that the selection no longer names a
    // file.
    m_preview.SetPreview(path.GetString(), m_showPreview.GetCheck() == BST_CHECKED, true);
}

namespace {

const wchar_t kImportDialogProperty[] = L"QVImportFileDialog";

}  // namespace

// With an Explorer-style dialog m_hWnd is only a child window; the OK button reports to its
// parent, so the parent is the one to hook. A second call must not hook again: OkGuardProc would
// be saved as its own predecessor and call itself without end.
void CQVImportFileDialog::OnInitDone()
{
    HWND hDlg = ::GetParent(m_hWnd);
    if (!hDlg || m_pfnDialogProc)
        return;
    ::SetPropW(hDlg, kImportDialogProperty, this);
    // The property is set before the procedure is swapped, since OkGuardProc finds its object
    // through it from the first message on.
    m_pfnDialogProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(hDlg, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CQVImportFileDialog::OkGuardProc)));
}

LRESULT CALLBACK CQVImportFileDialog::OkGuardProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = static_cast<CQVImportFileDialog*>(::GetPropW(hWnd, kImportDialogProperty));
    // Kept in a local because the member is cleared on WM_NCDESTROY, while the call at the end
    // still needs it.
    WNDPROC previous = self ? self->m_pfnDialogProc : reinterpret_cast<WNDPROC>(::DefDlgProcW);
    // This must come before the previous procedure runs, as that is where the system handles OK
    // and writes the chosen names into the buffer.
    if (self && message == WM_COMMAND && LOWORD(wParam) == IDOK && self->m_hWnd)
        self->GrowBufferForSelection();
    // This is the last message the window gets, so the hook and the property are taken off here.
    // Clearing the member lets OnInitDone hook a new window if the dialog is shown again.
    if (message == WM_NCDESTROY && self) {
        ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        ::RemovePropW(hWnd, kImportDialogProperty);
        self->m_pfnDialogProc = nullptr;
    }
    return ::CallWindowProcW(previous, hWnd, message, wParam, lParam);
}

BOOL CQVImportFileDialog::OnFileNameOK()
{
    // Names typed into the box never passed through a selection change.
    GrowBufferForSelection();
    // FALSE accepts the name and lets the dialog close.
    return FALSE;
}

// Appends to paths without clearing it first, and returns how many were added, not the length of
// the list.
int CQVImportFileDialog::GetSelectedPaths(CStringList& paths) const
{
    if (!m_ofn.lpstrFile || !m_ofn.lpstrFile[0])
        return 0;
    int count = 0;
    for (POSITION pos = GetStartPosition(); pos;) {
        CString path = GetNextPathName(pos);
        if (path.IsEmpty())
            continue;
        paths.AddTail(path);
        ++count;
    }
    return count;
}

// ---- CQVExportFileDialog ----

IMPLEMENT_DYNAMIC(CQVExportFileDialog, CFileDialog)

CQVExportFileDialog::CQVExportFileDialog(const CZYFormatInfo* formats, int32_t mask, LPCWSTR initialPath,
                                         const char* defaultExtension, int32_t defaultKinds, LPCWSTR title,
                                         CWnd* pParentWnd)
    : CFileDialog(FALSE, nullptr, nullptr, OFN_EXPLORER | OFN_LONGNAMES | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                  nullptr, pParentWnd),
      m_pFormats(formats), m_nMask(mask)
{
    FileFilter filter = BuildSaveFilter(formats, mask, defaultKinds, defaultExtension);
    // These entries stand in the filter's order, so that OnTypeChange can turn a filter index into
    // a format. The list holds pointers, and what they point to must outlive the dialog.
    m_offered = filter.entries;
    // The index counts from 1 and the list from 0: a default of 3 selects m_offered[2]. With 0
    // there is no default format.
    if (filter.defaultIndex > 0)
        m_pSelected = m_offered[static_cast<size_t>(filter.defaultIndex - 1)];
    m_strFilter = SystemFilter(filter);
    m_ofn.lpstrFilter = m_strFilter.GetString();
    m_ofn.nFilterIndex = static_cast<DWORD>(filter.defaultIndex);

    // The caller's extension comes first; the selected format's own is used only when that is null
    // or empty.
    std::wstring extension = AnsiToWideText(defaultExtension);
    if (extension.empty() && m_pSelected && m_pSelected->extensions)
        extension = AnsiToWideText(m_pSelected->extensions->extension);
    if (!extension.empty())
        SetDefExt(extension.c_str());

    // The path is split in two: the folder goes to m_strInitialFolder for DoModal, and the name
    // goes into the file buffer after its extension has been adapted to the selected format.
    if (initialPath && *initialPath) {
        std::wstring name = GetPathFileName(initialPath, true);
        m_strInitialFolder = GetPathFolder(initialPath).c_str();
        if (!name.empty())
            ApplyFormatExtension(m_pSelected, name, true);
        // Equal sizes also need growth, because of the terminator: a name of 260 characters in a
        // buffer of 260 makes it 261.
        if (name.size() >= m_fileBuffer.size())
            m_fileBuffer.resize(name.size() + 1, L'\0');
        wcsncpy(m_fileBuffer.data(), name.c_str(), m_fileBuffer.size() - 1);
    }
    if (title) {
        m_strTitle = title;
        m_ofn.lpstrTitle = m_strTitle.GetString();
    }
}

INT_PTR CQVExportFileDialog::DoModal()
{
    m_ofn.lpstrInitialDir = m_strInitialFolder.IsEmpty() ? nullptr : m_strInitialFolder.GetString();
    return CFileDialog::DoModal();
}

BOOL CQVExportFileDialog::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // Recorded before the base class handles the notification, so handlers called from there
    // already see the current code.
    m_nLastNotification = reinterpret_cast<NMHDR*>(lParam)->code;
    return CFileDialog::OnNotify(wParam, lParam, pResult);
}

void CQVExportFileDialog::OnTypeChange()
{
    // While the dialog is open the current filter index is in the structure the system is using,
    // which need not be m_ofn.
    const OPENFILENAMEW* pOFN = m_pOFNInUse ? m_pOFNInUse : &m_ofn;
    DWORD index = pOFN->nFilterIndex;
    // An index of 0 or one past the list matches no offered format, so the earlier choice stays.
    if (index < 1 || index > m_offered.size())
        return;
    m_pSelected = m_offered[index - 1];
    HWND hDlg = ::GetParent(m_hWnd);
    // The length counts the terminator, so 1 means an empty name box; a failure gives a negative
    // value. Both leave the box as it is.
    LRESULT length = ::SendMessageW(hDlg, CDM_GETSPEC, 0, 0);
    if (length <= 1)
        return;
    std::wstring name(static_cast<size_t>(length), L'\0');
    ::SendMessageW(hDlg, CDM_GETSPEC, static_cast<WPARAM>(length), reinterpret_cast<LPARAM>(name.data()));
    name.resize(wcslen(name.c_str()));
    if (name.empty() || !ApplyFormatExtension(m_pSelected, name, true))
        return;
    // The name box is an edit control or a combo box depending on the dialog's form, so both ids
    // are set.
    SetControlText(edt1, name.c_str());
    SetControlText(cmb13, name.c_str());
}

BOOL CQVExportFileDialog::OnFileNameOK()
{
    // A name that is all extension would make a hidden file without a title.
    if (GetFileName().Left(1) == L".") {
        ShowMessageBox(L"Invalid filename!", MB_OK, 0, nullptr, ::GetParent(m_hWnd));
        // TRUE refuses the name and keeps the dialog open.
        return TRUE;
    }
    return FALSE;
}

CString CQVExportFileDialog::GetPathWithExtension() const
{
    // Works on a copy, so the dialog's own path keeps the name as it was entered.
    std::wstring path = GetPathName().GetString();
    ApplyFormatExtension(m_pSelected, path, false);
    return CString(path.c_str());
}

// ---- CQVFolderChooseDlg ----

CQVFolderChooseDlg::CQVFolderChooseDlg(LPCWSTR initialFolder, CWnd* pOwner)
    : m_strFolder(initialFolder ? initialFolder : L""), m_pOwner(pOwner)
{
}

namespace {

// Compares two paths without regard to case or trailing separators. Paths of three characters or
// fewer are not trimmed, so "C:\" keeps its separator while "C:\Pics\" becomes "C:\Pics". The
// arguments are taken by value because they are cut in place.
bool SameFolder(std::wstring a, std::wstring b)
{
    for (std::wstring* path : {&a, &b})
        while (path->size() > 3 && IsPathSeparator(path->back()))
            path->pop_back();
    return ::CompareStringOrdinal(a.c_str(), int(a.size()), b.c_str(), int(b.size()), TRUE) == CSTR_EQUAL;
}

// The names the chooser's tree shows from the desktop down to folder, each
// as its parent folder gives it; empty when the shell knows no such folder.
std::vector<std::wstring> ShellNamesDownTo(LPCWSTR folder)
{
    std::vector<std::wstring> names;
    PIDLIST_ABSOLUTE pidl = nullptr;
    IShellFolder* parent = nullptr;
    if (FAILED(::SHParseDisplayName(folder, nullptr, &pidl, 0, nullptr)) || FAILED(::SHGetDesktopFolder(&parent))) {
        ::CoTaskMemFree(pidl);
        return names;
    }
    // Each step takes one item ID off the list and asks the folder above it for the name; an ID of
    // size 0 ends the list. The desktop itself has an empty list and so gives no names.
    for (PCUIDLIST_RELATIVE rest = pidl; parent && rest->mkid.cb; rest = ILNext(rest)) {
        PITEMID_CHILD id = ::ILCloneFirst(rest);
        STRRET name{};
        wchar_t* text = nullptr;
        if (!id || FAILED(parent->GetDisplayNameOf(id, SHGDN_NORMAL, &name)) || FAILED(::StrRetToStrW(&name, id, &text))) {
            names.clear();
            ::CoTaskMemFree(id);
            break;
        }
        names.emplace_back(text);
        ::CoTaskMemFree(text);
        IShellFolder* child = nullptr;
        // Only an item with more below it has to be opened as a folder. If that fails, child stays
        // null, which ends the loop with the names cleared.
        if (ILNext(rest)->mkid.cb && FAILED(parent->BindToObject(id, nullptr, IID_PPV_ARGS(&child))))
            names.clear();
        ::CoTaskMemFree(id);
        parent->Release();
        parent = child;
    }
    // A parent is still held here after a break, or when the list was empty; a full walk has
    // released them all.
    if (parent)
        parent->Release();
    ::CoTaskMemFree(pidl);
    return names;
}

HWND FindTreeView(HWND dialog)
{
    HWND found = nullptr;
    ::EnumChildWindows(
        dialog,
        [](HWND child, LPARAM result) -> BOOL {
            wchar_t name[32] = L"";
            if (::GetClassNameW(child, name, 32) && ::lstrcmpiW(name, WC_TREEVIEWW) == 0) {
                *reinterpret_cast<HWND*>(result) = child;
                // FALSE stops the enumeration at the first tree found.
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// Selects folder in the chooser's tree by the items' names, from its top
// item (the desktop) down, opening each on the way.
bool SelectByNames(HWND dialog, LPCWSTR folder)
{
    HWND tree = FindTreeView(dialog);
    HTREEITEM at = tree ? TreeView_GetRoot(tree) : nullptr;
    const std::vector<std::wstring> names = ShellNamesDownTo(folder);
    if (!at || names.empty())
        return false;
    for (const std::wstring& name : names) {
        // Expanding has to come before asking for the first child, since a tree filled on demand
        // has no child items until it is opened.
        TreeView_Expand(tree, at, TVE_EXPAND);
        HTREEITEM child = TreeView_GetChild(tree, at);
        for (; child; child = TreeView_GetNextSibling(tree, child)) {
            wchar_t text[MAX_PATH] = L"";
            TVITEMW item{};
            item.mask = TVIF_TEXT;
            item.hItem = child;
            item.pszText = text;
            item.cchTextMax = MAX_PATH;
            if (TreeView_GetItem(tree, &item) &&
                ::CompareStringOrdinal(text, -1, name.c_str(), int(name.size()), TRUE) == CSTR_EQUAL)
                break;
        }
        // One missing name gives up the whole search. Levels already opened stay open, but the
        // selection is not changed.
        if (!child)
            return false;
        at = child;
    }
    TreeView_EnsureVisible(tree, at);
    return TreeView_SelectItem(tree, at) != FALSE;
}

}  // namespace

int CALLBACK CQVFolderChooseDlg::BrowseCallback(HWND hWnd, UINT message, LPARAM lParam, LPARAM data)
{
    auto* self = reinterpret_cast<CQVFolderChooseDlg*>(data);
    switch (message) {
    case BFFM_INITIALIZED:
        if (!self->m_strFolder.IsEmpty()) {
            // The flag is cleared first because selecting the folder sends BFFM_SELCHANGED back to
            // this callback, which sets it again if the right folder was reached. The test after
            // the call depends on that order.
            self->m_bOnFolder = false;
            // TRUE in the message below says that this is a path string and not an item ID list.
            const LPARAM folder = reinterpret_cast<LPARAM>(self->m_strFolder.GetString());
            ::SendMessageW(hWnd, BFFM_SETSELECTIONW, TRUE, folder);
            // Wine's chooser finds the folder by comparing item IDs byte for
            // byte, and they hold each folder's times as they were when read:
            // a folder on the way that was written or read since its tree
            // item was made (a busy parent, its own look-up reading it) is
            // missed, as often as it is asked. Its tree's names stay.
            if (!self->m_bOnFolder)
                SelectByNames(hWnd, self->m_strFolder.GetString());
        }
        break;
    case BFFM_SELCHANGED: {
        wchar_t path[MAX_PATH] = L"";
        // Items without a file system path, such as virtual folders, leave the flag as it was.
        if (lParam && ::SHGetPathFromIDListW(reinterpret_cast<PCIDLIST_ABSOLUTE>(lParam), path))
            self->m_bOnFolder = SameFolder(path, self->m_strFolder.GetString());
        break;
    }
    case BFFM_VALIDATEFAILEDW:
        // A name typed that is no folder: the dialog stays open.
        return 1;
    }
    return 0;
}

INT_PTR CQVFolderChooseDlg::DoModal()
{
    BROWSEINFOW info{};
    info.hwndOwner = m_pOwner ? m_pOwner->GetSafeHwnd() : nullptr;
    // The new dialog style needs COM initialized on the calling thread. BIF_VALIDATE works only
    // together with the edit box, and is what makes BrowseCallback receive BFFM_VALIDATEFAILEDW.
    info.ulFlags = BIF_NEWDIALOGSTYLE | BIF_EDITBOX | BIF_VALIDATE | BIF_NONEWFOLDERBUTTON;
    info.lpfn = &CQVFolderChooseDlg::BrowseCallback;
    info.lParam = reinterpret_cast<LPARAM>(this);
    // The returned list belongs to the caller and is freed below, before the result of the
    // conversion is tested.
    PIDLIST_ABSOLUTE pidl = ::SHBrowseForFolderW(&info);
    if (!pidl)
        return IDCANCEL;
    wchar_t path[MAX_PATH] = L"";
    BOOL ok = ::SHGetPathFromIDListW(pidl, path);
    ::CoTaskMemFree(pidl);
    // A choice without a file system path counts as a cancel, and m_strFolder keeps its earlier
    // value.
    if (!ok)
        return IDCANCEL;
    m_strFolder = path;
    return IDOK;
}
