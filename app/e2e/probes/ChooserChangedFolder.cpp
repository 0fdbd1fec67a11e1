// Wine's folder chooser (SHBrowseForFolder) cannot select, at the first
// BFFM_SETSELECTION, a folder on a drive whose parent changed since it was
// last read: it matches its tree's items to the folder by comparing item IDs
// byte for byte, those IDs hold each folder's last access time, and its own
// look-up reads the folders on the way, which moves that time (a file system
// mounted relatime, Linux's default). The same request sent again finds the
// folder. Prints what each request selected.
// Build: x86_64-w64-mingw32-g++-posix -O1 ChooserChangedFolder.cpp -o ChooserChangedFolder.exe -static -municode -lshell32 -lole32 -lcomctl32
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>
#include <cstdio>
static const wchar_t kParent[] = L"C:\\chooser-probe";
static const wchar_t kFolder[] = L"C:\\chooser-probe\\Holiday";
static void PrintSelection(HWND dialog, const wchar_t* when)
{
    HWND tree = FindWindowExW(dialog, nullptr, WC_TREEVIEWW, nullptr);
    HTREEITEM item = tree ? (HTREEITEM)SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0) : nullptr;
    wchar_t text[MAX_PATH] = L"(nothing)";
    TVITEMW tv{}; tv.mask = TVIF_TEXT; tv.hItem = item; tv.pszText = text; tv.cchTextMax = MAX_PATH;
    if (item) SendMessageW(tree, TVM_GETITEMW, 0, (LPARAM)&tv);
    wprintf(L"%ls: %ls\n", when, text);
}
static int CALLBACK Callback(HWND dialog, UINT message, LPARAM, LPARAM)
{
    if (message == BFFM_INITIALIZED) {
        SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, (LPARAM)kFolder);
        PrintSelection(dialog, L"first request");
        SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, (LPARAM)kFolder);
        PrintSelection(dialog, L"second request");
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    }
    return 0;
}
int wmain()
{
    CoInitialize(nullptr);
    CreateDirectoryW(kParent, nullptr);
    CreateDirectoryW(kFolder, nullptr);
    // A file copied in beside the folder, the parent last read an hour ago.
    CloseHandle(CreateFileW(L"C:\\chooser-probe\\new.jpg", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    HANDLE dir = CreateFileW(kParent, FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                             FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    FILETIME now; GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER t{{now.dwLowDateTime, now.dwHighDateTime}};
    t.QuadPart -= 3600ull * 10000000ull;
    FILETIME accessed{t.LowPart, t.HighPart};
    SetFileTime(dir, nullptr, &accessed, nullptr);
    CloseHandle(dir);
    BROWSEINFOW info{};
    info.ulFlags = BIF_NEWDIALOGSTYLE | BIF_EDITBOX;
    info.lpfn = Callback;
    SHBrowseForFolderW(&info);
    return 0;
}
