// The open, save and folder dialogs, driven as a user drives them: names
// typed into the name box, a file or a file type picked, buttons pressed,
// and the open dialog's preview read back as pixels.

#include "FileDialogDriver.h"
#include "FormatListFixture.h"
#include "TempFolder.h"

#include "framework/dialogs/FileDialogs.h"
#include "base/text/PathUtils.h"
#include "framework/res/BaseDialogs.h"

#include <gtest/gtest.h>

#include <commctrl.h>
#include <dlgs.h>
#include <objbase.h>
#include <shlobj.h>

#include <string>
#include <vector>

namespace {

// Creates an empty file, replacing one of the same name. The ASSERT returns from this helper
// alone, so a failure is recorded but the calling test goes on.
void MakeFile(const std::wstring& path)
{
    HANDLE h = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    ::CloseHandle(h);
}

std::wstring FileNameBox(HWND dialog)
{
    // The dialog fills this buffer itself, which works because it lives in the same process. The
    // empty start means a failed request reads as an empty name.
    wchar_t name[MAX_PATH] = L"";
    ::SendMessageW(dialog, CDM_GETSPEC, MAX_PATH, reinterpret_cast<LPARAM>(name));
    return name;
}

// Compares the text without regard to case and nothing more: a short 8.3 name or a different slash
// would count as another path.
bool SamePath(const CString& a, const std::wstring& b)
{
    return a.CompareNoCase(b.c_str()) == 0;
}

// EnumChildWindows also visits grandchildren, so the control is found however deeply the dialog
// nests it. The first window of the class wins, and the result is null if there is none.
HWND FindDescendantOfClass(HWND parent, const wchar_t* className)
{
    struct Search {
        const wchar_t* className;
        HWND found;
    } search{className, nullptr};
    ::EnumChildWindows(
        parent,
        [](HWND hWnd, LPARAM lParam) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lParam);
            wchar_t name[64] = L"";
            if (::GetClassNameW(hWnd, name, 64) && _wcsicmp(name, s->className) == 0) {
                s->found = hWnd;
                // FALSE ends the enumeration, so a later window of the same class cannot replace
                // the one found.
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The text of the tree's selected item.
std::wstring SelectedTreeText(HWND tree)
{
    // The caret item is the tree's selected item.
    auto item = reinterpret_cast<HTREEITEM>(::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
    // With nothing selected yet the text is empty, which lets callers poll this function until the
    // selection arrives.
    if (!item)
        return L"";
    wchar_t text[MAX_PATH] = L"";
    TVITEMW data{};
    // The mask asks for the text alone; the tree copies it into the caller's buffer, cut to
    // cchTextMax characters with the terminating null.
    data.mask = TVIF_TEXT;
    data.hItem = item;
    data.pszText = text;
    data.cchTextMax = MAX_PATH;
    ::SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data));
    return text;
}

}  // namespace

TEST(ImportFileDialog, ReturnsTheTypedSelectionInOrderAsFullWidePaths)
{
    TempFolder dir;
    // The order is deliberately not alphabetical, so a sorted result would fail. The second name
    // needs wide characters, and skipped.jpg exists in the folder but is not typed, so it must not
    // come back.
    const std::vector<std::wstring> names = {L"c.jpg", L"\u0436\u0443\u043a.jpg", L"a.png", L"b.jpg", L"skipped.jpg"};
    for (const std::wstring& name : names)
        MakeFile(dir.File(name));
    auto formats = MakeProgramFormats();
    CQVImportFileDialog dialog(formats.get(), 1025, 0, "png", false, L"Open Pictures", true);
    dialog.SetInitialFolder(dir.Path().c_str());

    std::vector<std::wstring> types;
    // Stays -1 if the script stops before reading the box, so it cannot pass for a real entry.
    int shownType = -1;
    // The script acts on the dialog while DoModal below holds this function. A failed ASSERT
    // inside it leaves the lambda only, so the test checks the captured values itself after
    // Finish.
    CDialogScript script([&](DWORD thread) {
        HWND hDlg = WaitForThreadWindow(thread, DialogTitled(L"Open Pictures"));
        ASSERT_NE(nullptr, hDlg);
        types = FileTypes(hDlg);
        // The selection counts from zero: 0 is the combined entry, 1 is JPEG and 2 is PNG.
        shownType = (int)::SendDlgItemMessageW(hDlg, cmb1, CB_GETCURSEL, 0, 0);
        // Every file, whatever its type, once all files are listed.
        TypeFileName(hDlg, L"\"c.jpg\" \"\u0436\u0443\u043a.jpg\" \"a.png\"");
        PressButton(hDlg, IDOK);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    script.Finish();

    EXPECT_EQ((std::vector<std::wstring>{L"All supported files (*.jpg; *.jpeg; *.png)", L"JPEG (*.jpg, *.jpeg)",
                                         L"PNG (*.png)"}),
              types);
    EXPECT_EQ(2, shownType);  // the default extension's entry, after the combined one
    CStringList paths;
    // The count must be asserted before the loop, because GetNext needs a valid position for each
    // of the three names.
    ASSERT_EQ(3, dialog.GetSelectedPaths(paths));
    POSITION pos = paths.GetHeadPosition();
    for (const std::wstring& name : {names[0], names[1], names[2]})
        EXPECT_TRUE(SamePath(paths.GetNext(pos), dir.File(name))) << std::string(name.begin(), name.end());
}

TEST(ImportFileDialog, ASelectionLongerThanTheBufferComesBackWhole)
{
    TempFolder dir;
    std::vector<std::wstring> names;
    std::wstring typed;
    for (int i = 0; i < 40; ++i) {
        wchar_t name[128];
        // Each name has 74 characters; with two quotes and a space it adds 77 to the typed text,
        // so forty names make 3080.
        swprintf(name, 128, L"a picture with a name long enough to fill the result buffer quickly %02d.jpg", i);
        names.push_back(name);
        MakeFile(dir.File(name));
        typed += L"\"" + names.back() + L"\" ";
    }
    // Guards the test's premise: if the buffer were enlarged past the typed text, the test would
    // pass without reaching the overflow case.
    ASSERT_GT(typed.size(), size_t(CQVImportFileDialog::kMultiSelectBuffer));
    auto formats = MakePictureFormats();
    CQVImportFileDialog dialog(formats.get(), 1025, 0, nullptr, false, L"Open Many", true);
    dialog.SetInitialFolder(dir.Path().c_str());
    CDialogScript script([&](DWORD thread) {
        HWND hDlg = WaitForThreadWindow(thread, DialogTitled(L"Open Many"));
        ASSERT_NE(nullptr, hDlg);
        TypeFileName(hDlg, typed);
        PressButton(hDlg, IDOK);
    });
    // The common dialog's error code tells a failure such as a buffer that is too small from a
    // plain cancel.
    ASSERT_EQ(IDOK, dialog.DoModal()) << "extended error " << ::CommDlgExtendedError();
    script.Finish();
    CStringList paths;
    ASSERT_EQ(40, dialog.GetSelectedPaths(paths));
    POSITION pos = paths.GetHeadPosition();
    // Walks both lists in step, so a lost, cut or reordered name shows up as a mismatch.
    for (const std::wstring& name : names)
        EXPECT_TRUE(SamePath(paths.GetNext(pos), dir.File(name)));
}

TEST(ImportFileDialog, ACancelledDialogChoosesNothing)
{
    auto formats = MakeProgramFormats();
    CQVImportFileDialog dialog(formats.get(), 0x4000, 0x4000, nullptr, false, L"Open Template", false);
    CDialogScript script([&](DWORD thread) {
        HWND hDlg = WaitForThreadWindow(thread, DialogTitled(L"Open Template"));
        ASSERT_NE(nullptr, hDlg);
        // Nothing is typed or selected before Cancel, so the empty list below is the result of a
        // dialog that was only dismissed.
        PressButton(hDlg, IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
    script.Finish();
    CStringList paths;
    EXPECT_EQ(0, dialog.GetSelectedPaths(paths));
    EXPECT_TRUE(paths.IsEmpty());
}

TEST(ExportFileDialog, ChangingTheTypeRewritesTheNamesExtension)
{
    TempFolder dir;
    auto formats = MakeProgramFormats();
    // A full path goes in, but the name box is expected to show the file name alone, as atStart
    // checks.
    const std::wstring initial = dir.File(L"\u0436\u0443\u043a report.html");
    CQVExportFileDialog dialog(formats.get(), 0xE0, initial.c_str(), nullptr, CZYFormatInfo::kHtml, L"Export");
    std::wstring atStart, afterPpt, afterPdf;
    CDialogScript script([&](DWORD thread) {
        HWND hDlg = WaitForThreadWindow(thread, DialogTitled(L"Export"));
        ASSERT_NE(nullptr, hDlg);
        atStart = FileNameBox(hDlg);
        // The typed extension belongs to none of the types picked below, so the first change has
        // to replace a foreign extension and not just swap one known extension for another.
        TypeFileName(hDlg, L"report.txt");
        PickFileType(hDlg, 1);
        // Read before the next pick, since each change of type rewrites the same box: report.txt
        // becomes report.ppt, then report.pdf.
        afterPpt = FileNameBox(hDlg);
        PickFileType(hDlg, 2);
        afterPdf = FileNameBox(hDlg);
        PressButton(hDlg, IDOK);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    script.Finish();
    EXPECT_EQ(L"\u0436\u0443\u043a report.html", atStart);
    EXPECT_EQ(L"report.ppt", afterPpt);
    EXPECT_EQ(L"report.pdf", afterPdf);
    // The pointer is checked before the next line reads its kind.
    ASSERT_NE(nullptr, dialog.GetSelectedFormat());
    EXPECT_EQ(CZYFormatInfo::kPdf, dialog.GetSelectedFormat()->kind);
    EXPECT_TRUE(SamePath(dialog.GetPathName(), dir.File(L"report.pdf")));
    // The name already ends in .pdf when OK is pressed, so adding the extension must not double
    // it.
    EXPECT_TRUE(SamePath(dialog.GetPathWithExtension(), dir.File(L"report.pdf")));
    EXPECT_EQ(3u, dialog.GetOfferedFormats().size());
}

TEST(ExportFileDialog, ANameThatIsOnlyAnExtensionIsRefused)
{
    TempFolder dir;
    auto formats = MakeProgramFormats();
    CQVExportFileDialog dialog(formats.get(), 0xE0, dir.File(L"first.pdf").c_str(), "pdf", CZYFormatInfo::kPdf,
                               L"Export PDF");
    bool refusedWithBox = false, stillOpen = false;
    CDialogScript script([&](DWORD thread) {
        HWND hDlg = WaitForThreadWindow(thread, DialogTitled(L"Export PDF"));
        ASSERT_NE(nullptr, hDlg);
        // The extension with no name before it: the dialog must refuse this instead of saving a
        // file called .pdf.
        TypeFileName(hDlg, L".pdf");
        PressButton(hDlg, IDOK);
        // The message box runs on the dialog's own thread, so the same search by thread finds it,
        // this time by its text.
        HWND box = WaitForThreadWindow(thread, MessageBoxShowing(L"Invalid filename!"));
        ASSERT_NE(nullptr, box);
        refusedWithBox = true;
        PressButton(box, IDOK);
        // The box must be gone before the dialog is used again, because a modal message box keeps
        // its owner from taking input.
        ASSERT_TRUE(WaitFor([&] { return !::IsWindow(box); }));
        stillOpen = ::IsWindowVisible(hDlg) != FALSE;
        // Typed without an extension, so the final.pdf expected below also shows that the
        // extension is added.
        TypeFileName(hDlg, L"final");
        PressButton(hDlg, IDOK);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    script.Finish();
    EXPECT_TRUE(refusedWithBox);
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(SamePath(dialog.GetPathWithExtension(), dir.File(L"final.pdf")));
}

TEST(FolderChooseDlg, OkReturnsTheInitialFolder)
{
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // The browser's tree leaves hidden folders out, the temporary folder's
    // parents among them; a folder on the desktop is reached without
    // walking the drives.
    wchar_t desktop[MAX_PATH] = L"";
    ASSERT_EQ(S_OK, ::SHGetFolderPathW(nullptr, CSIDL_DESKTOPDIRECTORY | CSIDL_FLAG_CREATE, nullptr, 0, desktop));
    wchar_t base[MAX_PATH];
    // The process id keeps runs at the same time apart, and the last characters test a folder name
    // outside the Latin alphabet.
    swprintf(base, MAX_PATH, L"%ls\\quillet-folder-test-%lu \u65e5\u672c", desktop, ::GetCurrentProcessId());
    const std::wstring folder = base;
    ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr));
    CQVFolderChooseDlg chooser(folder.c_str(), nullptr);
    // The initial folder is already the answer before the dialog has run.
    EXPECT_TRUE(SamePath(chooser.GetFolderPath(), folder));
    CDialogScript script([&](DWORD thread) {
        HWND hDlg = WaitForThreadWindow(thread, IsDialogClass);
        ASSERT_NE(nullptr, hDlg);
        // The browser selects the folder in its tree once it has filled it.
        HWND tree = FindDescendantOfClass(hDlg, WC_TREEVIEWW);
        ASSERT_NE(nullptr, tree);
        // OK pressed too early would return whatever the tree had selected by then. This is an
        // EXPECT so that a timeout still goes on to press OK; otherwise DoModal would be left
        // waiting.
        EXPECT_TRUE(WaitFor([&] { return SelectedTreeText(tree) == GetPathFileName(folder, true); }));
        PressButton(hDlg, IDOK);
    });
    EXPECT_EQ(IDOK, chooser.DoModal());
    script.Finish();
    EXPECT_TRUE(SamePath(chooser.GetFolderPath(), folder)) << CStringA(chooser.GetFolderPath()).GetString();

    // A second chooser, because the first has already run; cancelling must leave the initial
    // folder as the answer.
    CQVFolderChooseDlg cancelled(folder.c_str(), nullptr);
    CDialogScript cancel([&](DWORD thread) {
        HWND hDlg = WaitForThreadWindow(thread, IsDialogClass);
        ASSERT_NE(nullptr, hDlg);
        PressButton(hDlg, IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, cancelled.DoModal());
    cancel.Finish();
    EXPECT_TRUE(SamePath(cancelled.GetFolderPath(), folder));
    ::RemoveDirectoryW(folder.c_str());
    ::CoUninitialize();
}

namespace {

// A folder "Holiday" in a new folder at the top of the system drive, and
// what the chooser opened on it selected and returned on OK.
struct ChangedParent {
    std::wstring parent, folder;
    std::wstring selected;
    CString chosen;

    ChangedParent()
    {
        wchar_t windows[MAX_PATH] = L"";
        ::GetWindowsDirectoryW(windows, MAX_PATH);
        // The first three characters of the Windows folder are the drive's root: C:\Windows gives
        // C:\, and the parent becomes C:\quillet-changed- followed by the process id.
        parent = std::wstring(windows, 3) + L"quillet-changed-" + std::to_wstring(::GetCurrentProcessId());
        folder = parent + L"\\Holiday";
        ::CreateDirectoryW(parent.c_str(), nullptr);
        ::CreateDirectoryW(folder.c_str(), nullptr);
        // Made last, so the parent changes once more after Holiday exists.
        MakeFile(parent + L"\\new.jpg");
    }
    // RemoveDirectory takes only an empty folder, so the file and the inner folder go before the
    // parent.
    ~ChangedParent()
    {
        ::DeleteFileW((parent + L"\\new.jpg").c_str());
        ::RemoveDirectoryW(folder.c_str());
        ::RemoveDirectoryW(parent.c_str());
    }
    // Sets the parent's access (or write) time to seconds from now.
    void SetParentTime(bool written, long long seconds) const
    {
        // CreateFile opens a folder only with the backup flag. The right to write attributes is
        // enough to set times, and sharing lets the chooser read the folder meanwhile.
        HANDLE dir = ::CreateFileW(parent.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        FILETIME now;
        ::GetSystemTimeAsFileTime(&now);
        // The two halves are joined into one 64-bit number, so that the sum below carries between
        // them.
        ULARGE_INTEGER at{{now.dwLowDateTime, now.dwHighDateTime}};
        // File times count in units of 100 nanoseconds, ten million to a second: -3600 moves the
        // time back by 36,000,000,000 units, one hour.
        at.QuadPart += seconds * 10000000ll;
        // SetFileTime leaves a time alone when its pointer is null, so just one of the two times
        // changes.
        const FILETIME time{at.LowPart, at.HighPart};
        ::SetFileTime(dir, nullptr, written ? nullptr : &time, written ? &time : nullptr);
        ::CloseHandle(dir);
    }
    // Runs the chooser on the folder and keeps what the tree had selected apart from what the
    // dialog returned, so a test can tell which of the two went wrong.
    INT_PTR Choose()
    {
        CQVFolderChooseDlg chooser(folder.c_str(), nullptr);
        CDialogScript script([&](DWORD thread) {
            HWND hDlg = WaitForThreadWindow(thread, IsDialogClass);
            ASSERT_NE(nullptr, hDlg);
            HWND tree = FindDescendantOfClass(hDlg, WC_TREEVIEWW);
            ASSERT_NE(nullptr, tree);
            // Each poll overwrites selected, so after a timeout it still holds the last text seen
            // for the failure message. OK is pressed either way, which lets DoModal return.
            WaitFor([&] { return (selected = SelectedTreeText(tree)) == L"Holiday"; }, std::chrono::seconds(60));
            PressButton(hDlg, IDOK);
        });
        const INT_PTR result = chooser.DoModal();
        script.Finish();
        chosen = chooser.GetFolderPath();
        return result;
    }
};

}  // namespace

// Opened on a folder on a drive whose parent was changed since it was last
// read (a picture copied in beside it): the first read updates the parent's
// access time, and the chooser must still open on the folder.
TEST(FolderChooseDlg, OpensOnAFolderInAParentChangedSinceItWasRead)
{
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    {
        // The inner block makes the folders' cleanup run before COM is closed.
        ChangedParent changed;
        // Moves the access time alone an hour back, so that a read which updates it makes a
        // visible difference; the write time stays as it is.
        changed.SetParentTime(false, -3600);
        EXPECT_EQ(IDOK, changed.Choose());
        EXPECT_EQ(L"Holiday", changed.selected);
        EXPECT_TRUE(SamePath(changed.chosen, changed.folder)) << CStringA(changed.chosen).GetString();
    }
    ::CoUninitialize();
}

// The parent written by another program while the chooser looks (the chooser
// on this thread, so a hook sees its requests and its tree's expansions): a
// new write time once the chooser has parsed the folder, and again at every
// later request. Its tree then never holds the parent as parsed.
namespace {

// A hook procedure gets no context pointer, so its state is global. While this is null the hook
// only passes messages on.
ChangedParent* g_busy;
int g_requests;
bool g_writeAtExpand;
int g_writes;

// Sees each sent message before its window does. The first selection request only arms a flag, and
// the next tree expansion then writes the parent; every later request writes at once. So the
// writes run -10 seconds at the expansion, -20 at the second request, -30 at the third.
LRESULT CALLBACK WriteWhileTheChooserLooks(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && g_busy) {
        if (call->message == BFFM_SETSELECTIONW) {
            if (++g_requests > 1)
                g_busy->SetParentTime(true, -10 * ++g_writes);
            // True after the first request only; a second request that comes before any expansion
            // disarms it.
            g_writeAtExpand = g_requests == 1;
        } else if (call->message == WM_NOTIFY && g_writeAtExpand) {
            // The lParam of WM_NOTIFY points to a notification header, whose code names the event.
            const UINT notification = reinterpret_cast<const NMHDR*>(call->lParam)->code;
            // A tree may send the wide or the ANSI form, depending on what its parent accepts, so
            // both count.
            if (notification == TVN_ITEMEXPANDINGW || notification == TVN_ITEMEXPANDINGA) {
                g_busy->SetParentTime(true, -10 * ++g_writes);
                // One write for the first request is enough; without this, each further node
                // expanded would write again.
                g_writeAtExpand = false;
            }
        }
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

TEST(FolderChooseDlg, OpensOnAFolderWhoseParentIsWrittenWhileItLooks)
{
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    {
        ChangedParent changed;
        g_busy = &changed;
        // The counters are global and must start at zero, because the hook treats the first
        // request differently.
        g_requests = g_writes = 0;
        // A hook on a thread of this process needs no module handle. It catches the chooser's
        // messages because DoModal runs on this thread.
        HHOOK hook = ::SetWindowsHookExW(WH_CALLWNDPROC, WriteWhileTheChooserLooks, nullptr, ::GetCurrentThreadId());
        ASSERT_NE(nullptr, hook);
        EXPECT_EQ(IDOK, changed.Choose());
        ::UnhookWindowsHookEx(hook);
        // Cleared before changed is destroyed at the end of the block, so the hook's state does
        // not point to a dead object.
        g_busy = nullptr;
        // Without at least one write the folder would be found under an undisturbed parent, and
        // the checks below would prove nothing.
        EXPECT_GE(g_writes, 1) << "the hook saw no look-up";
        EXPECT_EQ(L"Holiday", changed.selected);
        EXPECT_TRUE(SamePath(changed.chosen, changed.folder)) << CStringA(changed.chosen).GetString();
    }
    ::CoUninitialize();
}

namespace {

const COLORREF kLeftColour = RGB(255, 0, 0);
const COLORREF kRightColour = RGB(0, 0, 255);
// The paths the renderer was asked for, kept outside the test because the renderer is passed as a
// plain function without context.
std::vector<std::wstring> g_rendered;

// A 60 x 40 bitmap file, red on the left and blue on the right.
void WriteTwoColourBitmap(const std::wstring& path)
{
    const int width = 60, height = 40;
    // 14 bytes of file header, 40 of info header and 60 x 40 x 4 of pixels make 9654. The zero
    // fill also sets the fields not named below, among them the compression, where zero means
    // uncompressed.
    std::string bytes(sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) + width * height * 4, '\0');
    auto* file = reinterpret_cast<BITMAPFILEHEADER*>(bytes.data());
    auto* info = reinterpret_cast<BITMAPINFOHEADER*>(bytes.data() + sizeof(BITMAPFILEHEADER));
    file->bfType = 0x4D42;
    file->bfSize = (DWORD)bytes.size();
    file->bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    info->biSize = sizeof(BITMAPINFOHEADER);
    info->biWidth = width;
    // A positive height stores the rows from the bottom up, which makes no difference here since
    // all rows are alike.
    info->biHeight = height;
    info->biPlanes = 1;
    info->biBitCount = 32;
    // At 32 bits a pixel the rows need no padding, so a pixel's index is simply y * width + x.
    auto* pixels = reinterpret_cast<uint32_t*>(bytes.data() + file->bfOffBits);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[y * width + x] = x < width / 2 ? 0x00FF0000u : 0x000000FFu;  // 0x00RRGGBB
    HANDLE h = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    DWORD written = 0;
    ::WriteFile(h, bytes.data(), (DWORD)bytes.size(), &written, nullptr);
    ::CloseHandle(h);
    ASSERT_EQ(bytes.size(), written);
}

// The program's renderer decodes pictures; the test's reads its bitmap file
// by the wide path it is given.
HBITMAP RenderBitmapFile(const CString* path, int)
{
    g_rendered.emplace_back(path->GetString());
    // Loads at the file's own size; a file that cannot be read gives a null bitmap.
    return (HBITMAP)::LoadImageW(nullptr, path->GetString(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION);
}

// GetDlgItem looks at direct children only, while the template's controls sit in a child dialog
// inside the file dialog; hence the search through all descendants. The first window with the id
// is returned, or null.
HWND FindDescendant(HWND parent, int id)
{
    struct Search {
        int id;
        HWND found;
    } search{id, nullptr};
    ::EnumChildWindows(
        parent,
        [](HWND hWnd, LPARAM lParam) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lParam);
            if (::GetDlgCtrlID(hWnd) == s->id) {
                s->found = hWnd;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// How many pixels of the window's client area have the colour.
int CountPixels(HWND hWnd, COLORREF colour)
{
    RECT rc;
    ::GetClientRect(hWnd, &rc);
    HDC dc = ::GetDC(hWnd);
    int count = 0;
    // Samples every second pixel both ways, about a quarter of them, because GetPixel is slow. A
    // 60 x 40 picture drawn at full size gives 600 samples, 300 for each colour.
    for (int y = 0; y < rc.bottom; y += 2)
        for (int x = 0; x < rc.right; x += 2)
            if (::GetPixel(dc, x, y) == colour)
                ++count;
    ::ReleaseDC(hWnd, dc);
    return count;
}

}  // namespace

TEST(ImportFileDialog, ThePreviewShowsThePictureWhenTickedAndItsTextWhenNot)
{
    // The list outlives a test, so paths from an earlier run are dropped first.
    g_rendered.clear();
    TempFolder dir;
    const std::wstring picture = dir.File(L"\u0436\u0443\u043a \u65e5\u672c.bmp");
    WriteTwoColourBitmap(picture);
    CZYFormatInfo formats(CZYFormatInfo::kPicture, 0, 0, L"Bitmap", Extension("bmp", 1, 1));
    CQVImportFileDialog dialog(&formats, 1025, 0, "bmp", true, L"Open With Preview", false);
    dialog.SetInitialFolder(dir.Path().c_str());
    dialog.SetPreviewRenderer(&RenderBitmapFile);

    bool tickedAtStart = false, pictureShown = false, textShown = false, pictureAgain = false, paneBesideList = false;
    std::wstring previewText;
    CDialogScript script([&](DWORD thread) {
        HWND hDlg = WaitForThreadWindow(thread, DialogTitled(L"Open With Preview"));
        ASSERT_NE(nullptr, hDlg);
        HWND preview = FindDescendant(hDlg, IDC_PREVIEW_AREA);
        HWND box = FindDescendant(hDlg, IDC_PREVIEW_SHOW);
        ASSERT_NE(nullptr, preview);
        ASSERT_NE(nullptr, box);
        tickedAtStart = ::SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
        // The user clicks the picture in the folder's list.
        HWND view = ::FindWindowExW(hDlg, nullptr, L"SHELLDLL_DefView", nullptr);
        HWND list = ::FindWindowExW(view, nullptr, WC_LISTVIEWW, nullptr);
        ASSERT_NE(nullptr, list);
        // The template's pane lies beside the system's controls, not over them.
        RECT previewRect, listRect, overlap;
        ::GetWindowRect(preview, &previewRect);
        ::GetWindowRect(view, &listRect);
        // Not overlapping would also hold for a pane above or below the list, so its left edge
        // must lie at or past the list's right edge.
        paneBesideList = !::IntersectRect(&overlap, &previewRect, &listRect) && previewRect.left >= listRect.right;
        // The folder's list fills after the dialog appears. Once it holds its single file, index 0
        // is the picture.
        ASSERT_TRUE(WaitFor([&] { return ::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) == 1; }));
        LVITEMW item{};
        // The mask names the state bits to change and the next line gives their new values;
        // selecting the item this way stands in for the click.
        item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        item.state = LVIS_SELECTED | LVIS_FOCUSED;
        ::SendMessageW(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&item));
        // Both colours are required, so a preview that shows only one side of the picture does not
        // pass. Drawing follows the selection with a delay, hence the polling.
        pictureShown = WaitFor([&] {
            return CountPixels(preview, kLeftColour) > 100 && CountPixels(preview, kRightColour) > 100;
        });
        // Unticked: the text instead of the picture.
        ::SendMessageW(box, BM_CLICK, 0, 0);
        textShown = WaitFor([&] {
            return CountPixels(preview, kLeftColour) == 0 && CountPixels(preview, kRightColour) == 0;
        });
        // Read while the box is unticked, before the next click brings the picture back.
        previewText = WindowText(preview);
        ::SendMessageW(box, BM_CLICK, 0, 0);
        pictureAgain = WaitFor([&] { return CountPixels(preview, kLeftColour) > 100; });
        // No name was typed, so the path returned at the end comes from the selection in the list.
        PressButton(hDlg, IDOK);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    script.Finish();
    EXPECT_TRUE(tickedAtStart);
    EXPECT_TRUE(paneBesideList);
    EXPECT_TRUE(pictureShown);
    EXPECT_TRUE(textShown);
    EXPECT_EQ(L"No preview available...", previewText);
    EXPECT_TRUE(pictureAgain);
    // The loop below would pass on an empty list, so at least one rendering is required first.
    ASSERT_FALSE(g_rendered.empty());
    for (const std::wstring& rendered : g_rendered)
        EXPECT_TRUE(SamePath(rendered.c_str(), picture)) << rendered.size();
    EXPECT_TRUE(SamePath(dialog.GetPathName(), picture));
}
