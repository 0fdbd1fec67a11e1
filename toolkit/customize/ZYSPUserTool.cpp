/*
 * Holds one user tool: archives its texts and command id, starts its command through the shell and
 * finds a small icon for it. SetCommand ties the command to the icon, dropping the old icon and
 * loading another, and reading from an archive goes through it too, so the two stay matched. An
 * icon obtained from the shell belongs to the tool and is destroyed with it, whereas the default
 * icon is shared and DeleteIcon must spare it.
 */
#include "toolkit/customize/ZYSPUserTool.h"

#include "toolkit/docking/ZYSPLocalResource.h"
#include "toolkit/res/ToolkitResource.h"

#include "classlib/Archive.h"
#include "classlib/DC.h"
#include "classlib/Exceptions.h"
#include "classlib/WinApp.h"

#include <shellapi.h>

IMPLEMENT_SERIAL(CZYSPUserTool, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

HICON defaultIcon = nullptr;   // shared by every tool, kept for the run

CSize SmallIconSize()
{
    return CSize(::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON));
}

bool IsBareFileName(const CString& command)
{
    // A name such as "notepad.exe" is bare; "tools\a.exe" and "C:a.exe" are not.
    return command.FindOneOf(L"\\/:") < 0;
}

HWND MainWindowHandle()
{
    CWnd* main = AfxGetMainWnd();
    return main ? main->GetSafeHwnd() : nullptr;
}

} // namespace

CZYSPUserTool::~CZYSPUserTool()
{
    DeleteIcon();
}

void CZYSPUserTool::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The reading branch must take the same fields in the same order and types, with the id as
        // a LONG.
        ar << m_strLabel << m_strCommand << m_strArguments << m_strInitialDirectory << static_cast<LONG>(m_uiCmdId);
        return;
    }
    // Read into a local, not the member: SetCommand compares with the member, and finding it equal
    // would keep the icon of the earlier command.
    CString command;
    LONG id = 0;
    ar >> m_strLabel >> command >> m_strArguments >> m_strInitialDirectory >> id;
    m_uiCmdId = static_cast<UINT>(id);
    SetCommand(command);
}

BOOL CZYSPUserTool::Invoke()
{
    if (m_strCommand.IsEmpty())
        return FALSE;
    // With a null verb the shell uses the default action, so the command may be a document as well
    // as a program.
    const HINSTANCE result = ::ShellExecuteW(MainWindowHandle(), nullptr, m_strCommand, m_strArguments,
                                             m_strInitialDirectory, SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(result) >= 32;
}

HICON CZYSPUserTool::LoadToolIcon()
{
    CString path = m_strCommand;
    if (path.IsEmpty())
        return GetDefaultIcon();
    if (IsBareFileName(path)) {
        wchar_t found[MAX_PATH] = {};
        // A bare name is turned into a full path along the system's search path, since the shell
        // reads the icon from an actual file.
        if (::SearchPathW(nullptr, path, nullptr, MAX_PATH, found, nullptr) == 0)
            return GetDefaultIcon();
        path = found;
    }
    SHFILEINFOW info = {};
    if (!::SHGetFileInfoW(path, 0, &info, sizeof info, SHGFI_ICON | SHGFI_SHELLICONSIZE | SHGFI_SMALLICON)
        || !info.hIcon)
        return GetDefaultIcon();
    // The caller owns this handle and must destroy it, which DeleteIcon does.
    return info.hIcon;
}

HICON CZYSPUserTool::GetDefaultIcon()
{
    // Made once and then reused. If making it fails, the handle stays null and the next call tries
    // again.
    if (defaultIcon)
        return defaultIcon;
    // Stored as an icon image in data, so its ids cannot clash with other icons.
    HINSTANCE module = ZYSPGetToolkitResources();
    HRSRC found = ::FindResourceW(module, MAKEINTRESOURCEW(IDR_ZYSP_USER_TOOL_ICON), MAKEINTRESOURCEW(10));
    HGLOBAL loaded = found ? ::LoadResource(module, found) : nullptr;
    auto* bits = loaded ? static_cast<BYTE*>(::LockResource(loaded)) : nullptr;
    if (bits) {
        const CSize size = SmallIconSize();
        defaultIcon = ::CreateIconFromResourceEx(bits, ::SizeofResource(module, found), TRUE, 0x00030000, size.cx,
                                                 size.cy, LR_DEFAULTCOLOR);
    }
    return defaultIcon;
}

void CZYSPUserTool::DeleteIcon()
{
    if (m_hIcon && m_hIcon != defaultIcon)
        ::DestroyIcon(m_hIcon);
    m_hIcon = nullptr;
}

void CZYSPUserTool::SetCommand(LPCTSTR command)
{
    const CString value = command ? command : L"";
    // An unchanged command returns early only while there is an icon; a tool without one tries to
    // load it again. A null command counts as empty.
    if (value == m_strCommand && m_hIcon)
        return;
    m_strCommand = value;
    DeleteIcon();
    m_hIcon = LoadToolIcon();
}

void CZYSPUserTool::DrawToolIcon(CDC* dc, const CRect& rect)
{
    if (!dc || !m_hIcon)
        return;
    const CSize size = SmallIconSize();
    // Centres the icon where there is room: with left 10, width 24 and a 16-pixel icon, x is 10 +
    // (24 - 16) / 2 = 14. A rectangle no wider than the icon starts it at the left edge.
    const int x = rect.Width() > size.cx ? rect.left + (rect.Width() - size.cx) / 2 : rect.left;
    const int y = rect.Height() > size.cy ? rect.top + (rect.Height() - size.cy) / 2 : rect.top;
    ::DrawIconEx(dc->m_hDC, x, y, m_hIcon, size.cx, size.cy, 0, nullptr, DI_NORMAL);
}

BOOL CZYSPUserTool::CopyIconToClipboard()
{
    try {
        const CSize size = SmallIconSize();
        HDC screen = ::GetDC(nullptr);
        HDC memory = ::CreateCompatibleDC(screen);
        HBITMAP bitmap = ::CreateCompatibleBitmap(screen, size.cx, size.cy);
        ::ReleaseDC(nullptr, screen);
        BOOL copied = FALSE;
        if (memory && bitmap) {
            HGDIOBJ old = ::SelectObject(memory, bitmap);
            // The bitmap is filled with the button colour first, because a plain bitmap cannot
            // carry the icon's transparency.
            RECT all = {0, 0, size.cx, size.cy};
            ::FillRect(memory, &all, ::GetSysColorBrush(COLOR_BTNFACE));
            if (m_hIcon)
                ::DrawIconEx(memory, 0, 0, m_hIcon, size.cx, size.cy, 0, nullptr, DI_NORMAL);
            ::SelectObject(memory, old);
            // By now the bitmap is no longer selected into the memory DC, as the clipboard
            // requires of a bitmap it takes over.
            if (::OpenClipboard(MainWindowHandle())) {
                if (::EmptyClipboard() && ::SetClipboardData(CF_BITMAP, bitmap)) {
                    // Clearing the handle keeps the clean-up below from deleting a bitmap the
                    // clipboard owns; when the copy fails, the handle is still set and is deleted
                    // there.
                    bitmap = nullptr;   // the clipboard's now
                    copied = TRUE;
                }
                ::CloseClipboard();
            }
        }
        if (bitmap)
            ::DeleteObject(bitmap);
        if (memory)
            ::DeleteDC(memory);
        if (!copied) {
            CZYSPLocalResource local;
            AfxMessageBox(IDS_ZYSP_CANT_COPY_IMAGE);
        }
        return copied;
    } catch (CException* e) {
        // The exception is caught by pointer, so it must be released through its own Delete.
        e->Delete();
        CZYSPLocalResource local;
        AfxMessageBox(IDS_ZYSP_INTERNAL_ERROR);
        return FALSE;
    }
}
