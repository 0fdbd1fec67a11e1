// Drives the running Quillet.exe from outside, as a user or another program
// does: WM_COMMAND to its main window (found by its class, title and process),
// clicks and keys to its windows, the clipboard, the common dialogs answered by
// filling their boxes, DDE and the command line. One action per run; the
// scenario script runs it step by step and checks the files in between.
// Every action waits for its effect with a deadline and fails with a line
// that says what did not happen.

#include "app/e2e/MessageCount.h"
#include "app/e2e/WindowLists.h"
#include "framework/dialogs/tests/FileDialogDriver.h"

#include <windows.h>
#include <commctrl.h>
#include <richedit.h>
#include <ddeml.h>
#include <tlhelp32.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr UINT kIdFileSaveAs = 0xE104;
constexpr UINT kIdFilePrintPreview = 0xE109;
constexpr UINT kIdEditPaste = 0xE125;
constexpr UINT kIdAppExit = 0xE141;
constexpr UINT kIdAddSubsection = 32807;
constexpr UINT kIdAddImage = 1151;
constexpr UINT kIdBold = 32843;
constexpr UINT kIdCloseWindow = 32830;
constexpr UINT kIdDocumentProperties = 32795;
constexpr UINT kIdNewWithWizard = 32789;
constexpr UINT kIdAddGalleryFolder = 32856;
constexpr int kPreviewBar = 0xE802;
constexpr int kPrintDocName = 0xE340;   // the printing status dialog's document name   // the print preview's bar of buttons
constexpr int kStartupNewButton = 2530;
constexpr int kSectionsTree = 1126;
constexpr int kPictureList = 1122;
constexpr int kAddPictures = 1117;    // the pictures pane's Add Images button
constexpr int kReportPropertiesShowAgain = 1099;   // a control only the report properties dialog has with 1008
constexpr int kReportPropertiesTitlePage = 1008;
constexpr int kWatermarkList = 1048;
constexpr int kWatermarkAdd = 1049;
constexpr int kWatermarkText = 1082;   // the text edit of the watermark dialog (171)
constexpr int kWatermarkName = 1069;
constexpr int kWizardNext = 0x3024;   // a wizard sheet's Next button
constexpr int kGalleryBar = 5971;      // the image gallery and its folder list and thumbnail view
constexpr int kGalleryList = 1;
constexpr int kGalleryView = 2;

const std::chrono::seconds kStepDeadline(60);

[[noreturn]] void Fail(const std::wstring& what)
{
    std::fwprintf(stderr, L"driver: %ls\n", what.c_str());
    std::fflush(stderr);
    std::exit(1);
}

void Say(const std::wstring& what)
{
    std::fwprintf(stdout, L"%ls\n", what.c_str());
    std::fflush(stdout);
}

std::wstring Lower(std::wstring s)
{
    for (wchar_t& c : s)
        c = wchar_t(std::towlower(c));
    return s;
}

std::wstring ClassOf(HWND hWnd)
{
    wchar_t name[256] = L"";
    ::GetClassNameW(hWnd, name, 256);
    return name;
}

DWORD ProcessOf(HWND hWnd)
{
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hWnd, &pid);
    return pid;
}

// The running Quillet.exe processes.
std::vector<DWORD> QuilletProcesses()
{
    std::vector<DWORD> found;
    HANDLE snap = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snap == INVALID_HANDLE_VALUE)
        return found;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL ok = ::Process32FirstW(snap, &entry); ok; ok = ::Process32NextW(snap, &entry))
        if (Lower(entry.szExeFile) == L"quillet.exe")
            found.push_back(entry.th32ProcessID);
    ::CloseHandle(snap);
    return found;
}

bool IsQuilletProcess(DWORD pid)
{
    for (DWORD p : QuilletProcesses())
        if (p == pid)
            return true;
    return false;
}

HWND FindDescendant(HWND parent, const std::function<bool(HWND)>& match)
{
    for (HWND hWnd : Descendants(parent))
        if (match(hWnd))
            return hWnd;
    return nullptr;
}

HWND DescendantById(HWND parent, int id, const wchar_t* className = nullptr)
{
    return FindDescendant(parent, [&](HWND hWnd) {
        return ::GetDlgCtrlID(hWnd) == id && (!className || ClassOf(hWnd) == className) && ::IsWindowVisible(hWnd);
    });
}

// The program's main window: a visible top-level frame of the class library
// (its window classes are named "Qlt:...") with an MDI client, titled with
// the program's name, of a Quillet.exe process (of pid when given).
HWND FindMainWindow(DWORD pid)
{
    for (HWND hWnd : TopWindows()) {
        if (!::IsWindowVisible(hWnd) || ::GetWindow(hWnd, GW_OWNER))
            continue;
        const DWORD owner = ProcessOf(hWnd);
        if ((pid && owner != pid) || !IsQuilletProcess(owner))
            continue;
        if (ClassOf(hWnd).rfind(L"Qlt:", 0) != 0 || WindowText(hWnd).find(L"Tessaform Quillet") == std::wstring::npos)
            continue;
        if (::FindWindowExW(hWnd, nullptr, L"MDIClient", nullptr))
            return hWnd;
    }
    return nullptr;
}

DWORD g_pid = 0;

HWND MainWindow()
{
    HWND main = nullptr;
    if (!WaitFor([&] { return (main = FindMainWindow(g_pid)) != nullptr; }, kStepDeadline))
        Fail(L"the main window of Quillet.exe" + (g_pid ? L" (process " + std::to_wstring(g_pid) + L")" : L"") +
             L" did not appear");
    return main;
}

HWND MdiClient(HWND main)
{
    return ::FindWindowExW(main, nullptr, L"MDIClient", nullptr);
}

HWND ActiveChild(HWND main)
{
    DWORD_PTR result = 0;
    ::SendMessageTimeoutW(MdiClient(main), WM_MDIGETACTIVE, 0, 0, SMTO_ABORTIFHUNG, 5000, &result);
    return reinterpret_cast<HWND>(result);
}

HWND WaitActiveChild(HWND main)
{
    HWND child = nullptr;
    if (!WaitFor([&] { return (child = ActiveChild(main)) != nullptr; }, kStepDeadline))
        Fail(L"no document window is open");
    return child;
}

// A visible top-level window of the program's process for which match holds.
HWND FindProcessWindow(DWORD pid, const std::function<bool(HWND)>& match)
{
    for (HWND hWnd : TopWindows())
        if (ProcessOf(hWnd) == pid && ::IsWindowVisible(hWnd) && match(hWnd))
            return hWnd;
    return nullptr;
}

HWND WaitProcessWindow(DWORD pid, const std::function<bool(HWND)>& match, const std::wstring& what,
                       std::chrono::milliseconds deadline = kStepDeadline)
{
    HWND found = nullptr;
    if (!WaitFor([&] { return (found = FindProcessWindow(pid, match)) != nullptr; }, deadline))
        Fail(what + L" did not appear");
    return found;
}

void WaitGone(HWND hWnd, const std::wstring& what)
{
    if (!WaitFor([&] { return !::IsWindow(hWnd) || !::IsWindowVisible(hWnd); }, kStepDeadline))
        Fail(what + L" did not close");
}

// The main window takes commands: no modal dialog or progress is up and its
// thread answers.
bool IsIdle(HWND main)
{
    DWORD_PTR unused = 0;
    return ::IsWindowEnabled(main) && ::SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &unused);
}

void WaitIdle(HWND main)
{
    if (!WaitFor([&] { return IsIdle(main); }, std::chrono::seconds(90)))
        Fail(L"the main window stayed disabled (a dialog or a long task is still up)");
}

void Command(HWND main, UINT id)
{
    ::PostMessageW(main, WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

// A click as the mouse sends it, at a point of the window's client area.
void Click(HWND hWnd, int x, int y)
{
    const LPARAM at = MAKELPARAM(x, y);
    ::PostMessageW(hWnd, WM_MOUSEMOVE, 0, at);
    ::PostMessageW(hWnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::PostMessageW(hWnd, WM_LBUTTONUP, 0, at);
}

HWND FocusOf(HWND hWnd)
{
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    if (!::GetGUIThreadInfo(::GetWindowThreadProcessId(hWnd, nullptr), &info))
        return nullptr;
    return info.hwndFocus;
}

// Brings the main window to the front, as a click on its caption does; the
// scenario's display and Wine session are its own, so nothing takes it back.
void Foreground(HWND main)
{
    ::SetForegroundWindow(main);
    if (!WaitFor([&] { return ::GetForegroundWindow() == main; }, kStepDeadline))
        Fail(L"the main window did not come to the foreground");
}

void Keys(const std::vector<INPUT>& inputs)
{
    std::vector<INPUT> copy = inputs;
    if (::SendInput(UINT(copy.size()), copy.data(), sizeof(INPUT)) != copy.size())
        Fail(L"SendInput refused the keys");
}

INPUT Key(WORD vk, bool up)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.wScan = WORD(::MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    if (vk == VK_LEFT || vk == VK_RIGHT)
        input.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
    return input;
}

void TypeText(const std::wstring& text)
{
    std::vector<INPUT> inputs;
    for (wchar_t c : text) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wScan = c;
        input.ki.dwFlags = KEYEVENTF_UNICODE;
        inputs.push_back(input);
        input.ki.dwFlags |= KEYEVENTF_KEYUP;
        inputs.push_back(input);
    }
    Keys(inputs);
}

// Waits until the program's thread has taken every key sent so far: keys wait
// in its input queue behind posted messages, so a command posted next would
// overtake them. With the input of both threads joined, the key state this
// thread reads is the one the program's thread has reached: a last key
// (F24, which nothing uses) shows down once the program has read it.
void WaitKeysTaken(HWND hWnd)
{
    const DWORD self = ::GetCurrentThreadId();
    const DWORD program = ::GetWindowThreadProcessId(hWnd, nullptr);
    if (!::AttachThreadInput(self, program, TRUE))
        Fail(L"cannot join the program's input to wait for its keys");
    INPUT down = Key(VK_F24, false);
    INPUT up = Key(VK_F24, true);
    ::SendInput(1, &down, sizeof(INPUT));
    const bool taken = WaitFor([] { return ::GetKeyState(VK_F24) < 0; }, kStepDeadline);
    ::SendInput(1, &up, sizeof(INPUT));
    WaitFor([] { return ::GetKeyState(VK_F24) >= 0; }, kStepDeadline);
    ::AttachThreadInput(self, program, FALSE);
    if (!taken)
        Fail(L"the program did not take the keys sent to it");
}


// Lets the program's thread handle everything sent to it so far.
void Settle(HWND hWnd)
{
    DWORD_PTR unused = 0;
    ::SendMessageTimeoutW(hWnd, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 10000, &unused);
}

// ---- reading the program's controls from outside ----

// Memory in the program's process for a control message that takes a pointer.
class RemoteBuffer {
public:
    RemoteBuffer(HWND owner, size_t size) : m_size(size)
    {
        m_process = ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, ProcessOf(owner));
        if (m_process)
            m_address = ::VirtualAllocEx(m_process, nullptr, size, MEM_COMMIT, PAGE_READWRITE);
        if (!m_address)
            Fail(L"cannot reach the program's memory to read a control");
    }
    ~RemoteBuffer()
    {
        ::VirtualFreeEx(m_process, m_address, 0, MEM_RELEASE);
        ::CloseHandle(m_process);
    }
    void* Address() const { return m_address; }
    void Write(const void* data, size_t size, size_t offset = 0)
    {
        ::WriteProcessMemory(m_process, static_cast<char*>(m_address) + offset, data, size, nullptr);
    }
    void Read(void* data, size_t size, size_t offset = 0)
    {
        ::ReadProcessMemory(m_process, static_cast<char*>(m_address) + offset, data, size, nullptr);
    }

private:
    HANDLE m_process = nullptr;
    void* m_address = nullptr;
    size_t m_size;
};

LRESULT Send(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    DWORD_PTR result = 0;
    ::SendMessageTimeoutW(hWnd, message, wParam, lParam, SMTO_ABORTIFHUNG, 10000, &result);
    return LRESULT(result);
}

std::wstring TreeItemText(HWND tree, HTREEITEM item)
{
    RemoteBuffer remote(tree, sizeof(TVITEMW) + 512 * sizeof(wchar_t));
    TVITEMW tv{};
    tv.mask = TVIF_TEXT;
    tv.hItem = item;
    tv.pszText = reinterpret_cast<wchar_t*>(static_cast<char*>(remote.Address()) + sizeof(TVITEMW));
    tv.cchTextMax = 512;
    remote.Write(&tv, sizeof(tv));
    Send(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(remote.Address()));
    wchar_t text[512] = L"";
    remote.Read(text, sizeof(text) - sizeof(wchar_t), sizeof(TVITEMW));
    return text;
}

// A status bar pane's text, "-" when it has none.
std::wstring StatusPaneText(HWND bar, int index)
{
    const size_t length = LOWORD(Send(bar, SB_GETTEXTLENGTHW, WPARAM(index), 0));
    if (length == 0)
        return L"-";
    RemoteBuffer remote(bar, (length + 1) * sizeof(wchar_t));
    Send(bar, SB_GETTEXTW, WPARAM(index), reinterpret_cast<LPARAM>(remote.Address()));
    std::wstring text(length + 1, L'\0');
    remote.Read(text.data(), (length + 1) * sizeof(wchar_t));
    text.resize(length);
    return text;
}

// The tree as indented lines, one tab per level.
void TreeLines(HWND tree, HTREEITEM item, int depth, std::vector<std::wstring>& lines)
{
    for (; item; item = HTREEITEM(Send(tree, TVM_GETNEXTITEM, TVGN_NEXT, LPARAM(item)))) {
        lines.push_back(std::wstring(size_t(depth), L'\t') + TreeItemText(tree, item));
        TreeLines(tree, HTREEITEM(Send(tree, TVM_GETNEXTITEM, TVGN_CHILD, LPARAM(item))), depth + 1, lines);
    }
}

// The active document window's control id of class, once it is there.
HWND DocumentControl(HWND main, int id, const wchar_t* windowClass, const wchar_t* what)
{
    HWND child = WaitActiveChild(main);
    HWND control = nullptr;
    if (!WaitFor([&] { return (control = DescendantById(child, id, windowClass)) != nullptr; }, kStepDeadline))
        Fail(std::wstring(L"the document window has no ") + what);
    return control;
}

HWND SectionsTree(HWND main)
{
    return DocumentControl(main, kSectionsTree, WC_TREEVIEWW, L"sections tree");
}

HWND PictureList(HWND main)
{
    return DocumentControl(main, kPictureList, WC_LISTVIEWW, L"pictures list");
}

int TreeCount(HWND tree)
{
    return int(Send(tree, TVM_GETCOUNT, 0, 0));
}

int PictureCount(HWND main)
{
    return int(Send(PictureList(main), LVM_GETITEMCOUNT, 0, 0));
}

void WaitCount(const std::function<int()>& count, int expected, const std::wstring& what)
{
    int now = -1;
    if (!WaitFor([&] { return (now = count()) == expected; }, kStepDeadline))
        Fail(what + L": " + std::to_wstring(now) + L", expected " + std::to_wstring(expected));
}

// ---- the clipboard ----

void PutClipboard(UINT format, const void* data, size_t size)
{
    HGLOBAL global = ::GlobalAlloc(GMEM_MOVEABLE, size);
    std::memcpy(::GlobalLock(global), data, size);
    ::GlobalUnlock(global);
    if (!WaitFor([] { return ::OpenClipboard(nullptr) != FALSE; }, kStepDeadline))
        Fail(L"the clipboard stayed busy");
    ::EmptyClipboard();
    const bool put = ::SetClipboardData(format, global) != nullptr;
    ::CloseClipboard();
    if (!put)
        Fail(L"the clipboard refused the data");
}

// The clipboard's text, a line of it a line: "text LINE".
void ClipboardText(const std::vector<std::wstring>&)
{
    if (!WaitFor([] { return ::OpenClipboard(nullptr) != FALSE; }, kStepDeadline))
        Fail(L"the clipboard stayed busy");
    std::wstring text;
    if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(::GlobalLock(data))) {
            text.assign(chars, wcsnlen(chars, ::GlobalSize(data) / sizeof(wchar_t)));
            ::GlobalUnlock(data);
        }
    }
    ::CloseClipboard();
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find_first_of(L"\r\n", start);
        if (end == std::wstring::npos)
            end = text.size();
        Say(L"text " + text.substr(start, end - start));
        start = end + (text.compare(end, 2, L"\r\n") == 0 ? 2 : 1);
    }
}

// A picture as a program copies it: a 24-bit bottom-up DIB with a pattern.
std::vector<BYTE> PatternDib(int width, int height)
{
    const int stride = (width * 3 + 3) & ~3;
    std::vector<BYTE> bytes(sizeof(BITMAPINFOHEADER) + size_t(stride) * height);
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(bytes.data());
    header->biSize = sizeof(BITMAPINFOHEADER);
    header->biWidth = width;
    header->biHeight = height;
    header->biPlanes = 1;
    header->biBitCount = 24;
    header->biCompression = BI_RGB;
    header->biSizeImage = DWORD(stride * height);
    BYTE* bits = bytes.data() + sizeof(BITMAPINFOHEADER);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            BYTE* p = bits + y * stride + x * 3;
            p[0] = BYTE(x * 255 / width);
            p[1] = BYTE(y * 255 / height);
            p[2] = BYTE(((x / 8 + y / 8) % 2) ? 220 : 40);
        }
    return bytes;
}

// ---- the actions ----

using Args = std::vector<std::wstring>;

void NeedArgs(const Args& args, size_t count, const wchar_t* usage)
{
    if (args.size() < count)
        Fail(std::wstring(L"usage: ") + usage);
}

// The start-up dialog shows on a first start; its "New Document" gives Report1.
HWND WaitStartupDialog()
{
    HWND dialog = nullptr;
    if (!WaitFor(
            [&] {
                for (DWORD pid : QuilletProcesses())
                    if ((!g_pid || pid == g_pid) &&
                        (dialog = FindProcessWindow(pid, [](HWND h) {
                             return IsDialogClass(h) && ::GetDlgItem(h, kStartupNewButton) != nullptr;
                         })))
                        return true;
                return false;
            },
            kStepDeadline))
        Fail(L"the start-up dialog did not appear");
    return dialog;
}

// The X window Wine shows a top-level window in, 0 when it has none.
unsigned long long XWindowOf(HWND window)
{
    return window ? reinterpret_cast<unsigned long long>(::GetPropW(window, L"__wine_x11_whole_window")) : 0;
}

// The start-up dialog's X window (decimal), once the dialog is shown: the
// suite waits for the window system's focus to reach it before answering it
// (a dialog closed before the window manager has given it the focus leaves
// the focus with the manager, and keys typed later go nowhere).
void StartupDialog(const Args&)
{
    HWND dialog = WaitStartupDialog();
    if (!WaitFor([&] { return ::IsWindowVisible(dialog) && XWindowOf(dialog) != 0; }, kStepDeadline))
        Fail(L"the start-up dialog has no window on the display");
    Say(std::to_wstring(XWindowOf(dialog)));
}

void StartupNew(const Args&)
{
    HWND dialog = WaitStartupDialog();
    Say(L"start-up dialog: " + WindowText(dialog));
    PressButton(dialog, kStartupNewButton);
    WaitGone(dialog, L"the start-up dialog");
    HWND main = MainWindow();
    HWND child = WaitActiveChild(main);
    if (!WaitFor([&] { return WindowText(child) == L"Report1"; }, kStepDeadline))
        Fail(L"the new document is titled \"" + WindowText(child) + L"\", not Report1");
    Say(L"document: " + WindowText(child));
}

void PrintMain(const Args&)
{
    HWND main = MainWindow();
    Say(L"pid " + std::to_wstring(ProcessOf(main)));
    Say(L"title " + WindowText(main));
}

void PrintDocument(const Args&)
{
    HWND main = MainWindow();
    WaitIdle(main);
    HWND child = WaitActiveChild(main);
    Say(L"pid " + std::to_wstring(ProcessOf(main)));
    Say(L"main " + WindowText(main));
    Say(L"document " + WindowText(child));
    std::vector<std::wstring> lines;
    HWND tree = SectionsTree(main);
    TreeLines(tree, HTREEITEM(Send(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0)), 0, lines);
    for (const std::wstring& line : lines)
        Say(L"tree " + line);
    Say(L"pictures " + std::to_wstring(PictureCount(main)));
}

HTREEITEM FindTreeItem(HWND tree, HTREEITEM item, const std::wstring& text)
{
    for (; item; item = HTREEITEM(Send(tree, TVM_GETNEXTITEM, TVGN_NEXT, LPARAM(item)))) {
        if (TreeItemText(tree, item) == text)
            return item;
        if (HTREEITEM found = FindTreeItem(tree, HTREEITEM(Send(tree, TVM_GETNEXTITEM, TVGN_CHILD, LPARAM(item))), text))
            return found;
    }
    return nullptr;
}

// A click on a section's title in the tree makes it the current section.
void SelectSection(const Args& args)
{
    NeedArgs(args, 1, L"select-section TITLE");
    HWND main = MainWindow();
    WaitIdle(main);
    HWND tree = SectionsTree(main);
    HTREEITEM item = nullptr;
    if (!WaitFor([&] { return (item = FindTreeItem(tree, HTREEITEM(Send(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0)), args[0])) != nullptr; },
                 kStepDeadline))
        Fail(L"the tree has no section \"" + args[0] + L"\"");
    Send(tree, TVM_ENSUREVISIBLE, 0, LPARAM(item));
    RemoteBuffer remote(tree, sizeof(RECT));
    remote.Write(&item, sizeof(item));
    if (!Send(tree, TVM_GETITEMRECT, TRUE, LPARAM(remote.Address())))
        Fail(L"the section \"" + args[0] + L"\" is not shown in the tree");
    RECT r{};
    remote.Read(&r, sizeof(r));
    Click(tree, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    if (!WaitFor([&] { return HTREEITEM(Send(tree, TVM_GETNEXTITEM, TVGN_CARET, 0)) == item; }, kStepDeadline))
        Fail(L"a click on \"" + args[0] + L"\" did not select it");
    Settle(main);
}

// Clicks an empty spot of the tree (below its items) so that it has the focus.
void FocusTree(HWND main, HWND tree)
{
    RECT client{};
    ::GetClientRect(tree, &client);
    Click(tree, client.right / 2, client.bottom - 4);
    if (!WaitFor([&] { return FocusOf(main) == tree; }, kStepDeadline))
        Fail(L"a click did not give the sections tree the focus");
}

// Copies a title as text and pastes it into the tree: a new section.
void PasteSection(const Args& args)
{
    NeedArgs(args, 1, L"paste-section TITLE");
    HWND main = MainWindow();
    WaitIdle(main);
    HWND tree = SectionsTree(main);
    const int before = TreeCount(tree);
    FocusTree(main, tree);
    const std::wstring& text = args[0];
    PutClipboard(CF_UNICODETEXT, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    Command(main, kIdEditPaste);
    WaitCount([&] { return TreeCount(tree); }, before + 1, L"sections after pasting \"" + text + L"\"");
}

// Add Subsection, then the title typed into the label being edited.
void AddSubsection(const Args& args)
{
    NeedArgs(args, 1, L"add-subsection TITLE");
    HWND main = MainWindow();
    WaitIdle(main);
    HWND tree = SectionsTree(main);
    const int before = TreeCount(tree);
    Command(main, kIdAddSubsection);
    WaitCount([&] { return TreeCount(tree); }, before + 1, L"sections after Add Subsection");
    HWND edit = nullptr;
    if (!WaitFor([&] { return (edit = HWND(Send(tree, TVM_GETEDITCONTROL, 0, 0))) != nullptr; }, kStepDeadline))
        Fail(L"Add Subsection did not start editing the new section's title");
    Foreground(main);
    if (FocusOf(main) != edit)
        Fail(L"the title being edited does not have the focus");
    Keys({Key(VK_HOME, false), Key(VK_HOME, true), Key(VK_SHIFT, false), Key(VK_END, false), Key(VK_END, true),
          Key(VK_SHIFT, true)});
    TypeText(args[0]);
    if (!WaitFor([&] { return WindowText(edit) == args[0]; }, kStepDeadline))
        Fail(L"the title box shows \"" + WindowText(edit) + L"\" after typing");
    Keys({Key(VK_RETURN, false), Key(VK_RETURN, true)});
    if (!WaitFor([&] { return !::IsWindow(edit); }, kStepDeadline))
        Fail(L"Enter did not end the title's editing");
}

std::wstring Quoted(const std::wstring& s)
{
    return L"\"" + s + L"\"";
}

// Add Image: the "Open Image" dialog, its folder typed in, then the files.
void AddImages(const Args& args)
{
    NeedArgs(args, 2, L"add-images FOLDER FILE...");
    HWND main = MainWindow();
    WaitIdle(main);
    const int before = PictureCount(main);
    Command(main, kIdAddImage);
    const DWORD pid = ProcessOf(main);
    HWND dialog = WaitProcessWindow(pid, DialogTitled(L"Open Image"), L"the \"Open Image\" dialog");
    TypeFileName(dialog, args[0]);
    PressButton(dialog, IDOK);
    // The dialog moves to the folder and empties its name box.
    if (!WaitFor([&] { return FileNameBoxText(dialog).empty(); }, kStepDeadline))
        Fail(L"the \"Open Image\" dialog did not go to " + args[0]);
    std::wstring names;
    for (size_t i = 1; i < args.size(); ++i)
        names += (i > 1 ? L" " : L"") + Quoted(args[i]);
    TypeFileName(dialog, names);
    PressButton(dialog, IDOK);
    WaitGone(dialog, L"the \"Open Image\" dialog");
    WaitCount([&] { return PictureCount(main); }, before + int(args.size() - 1), L"pictures after Add Image");
}

// A picture copied by another program, pasted into the pictures pane.
void PasteDib(const Args&)
{
    HWND main = MainWindow();
    WaitIdle(main);
    HWND list = PictureList(main);
    const int before = PictureCount(main);
    RECT client{};
    ::GetClientRect(list, &client);
    Click(list, client.right - 4, client.bottom - 4);
    if (!WaitFor([&] { return FocusOf(main) == list; }, kStepDeadline))
        Fail(L"a click did not give the pictures list the focus");
    const std::vector<BYTE> dib = PatternDib(96, 64);
    PutClipboard(CF_DIB, dib.data(), dib.size());
    Command(main, kIdEditPaste);
    WaitCount([&] { return PictureCount(main); }, before + 1, L"pictures after pasting a DIB");
}

HWND NotePanel(HWND documentWindow)
{
    return FindDescendant(documentWindow,
                          [](HWND h) { return ClassOf(h) == L"QVTextPanelWindow" && ::IsWindowVisible(h); });
}

// Waits until the active report's note holds LENGTH characters, asking the
// note alone (no other window's state), so that a timed typing pays for
// little more than its keys; then until the program has nothing left to do
// for them.
void WaitNoteLength(const Args& args)
{
    NeedArgs(args, 1, L"wait-note-length LENGTH");
    const LRESULT wanted = _wtoi(args[0].c_str());
    HWND main = MainWindow();
    HWND panel = NotePanel(WaitActiveChild(main));
    if (!panel)
        Fail(L"the document window has no note panel");
    LRESULT length = -1;
    if (!WaitFor([&] { return (length = Send(panel, WM_GETTEXTLENGTH, 0, 0)) == wanted; }, std::chrono::seconds(120)))
        Fail(L"the note holds " + std::to_wstring(length) + L" characters, not " + args[0]);
    Settle(main);
    Say(L"note-length " + std::to_wstring(length));
}

// The note: typed into the note panel, the last word selected with
// Ctrl+Shift+Left and made bold with Ctrl+B.
void TypeNote(const Args& args)
{
    NeedArgs(args, 1, L"note TEXT");
    HWND main = MainWindow();
    WaitIdle(main);
    HWND child = WaitActiveChild(main);
    HWND panel = NotePanel(child);
    if (!panel)
        Fail(L"the document window has no note panel");
    Foreground(main);
    RECT client{};
    ::GetClientRect(panel, &client);
    Click(panel, client.right / 2, client.bottom / 2);
    if (!WaitFor([&] { return FocusOf(main) == panel; }, kStepDeadline))
        Fail(L"a click did not give the note panel the focus");
    TypeText(args[0]);
    Keys({Key(VK_CONTROL, false), Key(VK_SHIFT, false), Key(VK_LEFT, false), Key(VK_LEFT, true), Key(VK_SHIFT, true),
          Key(VK_CONTROL, true)});
    Keys({Key(VK_CONTROL, false), Key('B', false), Key('B', true), Key(VK_CONTROL, true)});
    WaitKeysTaken(panel);
    if (FocusOf(main) != panel)
        Fail(L"the note panel lost the focus while typing");
}

// Document Properties, page Watermarks: Add opens the watermark dialog, where
// the text is typed; OK on both.
void AddWatermark(const Args& args)
{
    NeedArgs(args, 1, L"watermark TEXT");
    HWND main = MainWindow();
    WaitIdle(main);
    const DWORD pid = ProcessOf(main);
    Command(main, kIdDocumentProperties);
    HWND sheet = WaitProcessWindow(pid, DialogTitled(L"Document Properties"), L"the \"Document Properties\" sheet");
    HWND tabs = ::FindWindowExW(sheet, nullptr, WC_TABCONTROLW, nullptr);
    const int pages = tabs ? int(Send(tabs, TCM_GETITEMCOUNT, 0, 0)) : 0;
    HWND list = nullptr;
    for (int page = 0; page < pages && !list; ++page) {
        Send(sheet, PSM_SETCURSEL, WPARAM(page), 0);
        list = DescendantById(sheet, kWatermarkList, WC_LISTBOXW);
    }
    if (!list) {
        PressButton(sheet, IDCANCEL);
        Fail(L"the Document Properties sheet has no Watermarks page with its list (dialog 168, list 1048): "
             L"this build lacks the page");
    }
    const int before = int(Send(list, LB_GETCOUNT, 0, 0));
    HWND page = ::GetParent(list);
    PressButton(page, kWatermarkAdd);
    HWND dialog = WaitProcessWindow(
        pid, [](HWND h) { return IsDialogClass(h) && ::GetDlgItem(h, kWatermarkText) && ::GetDlgItem(h, kWatermarkName); },
        L"the watermark dialog (171)");
    HWND text = ::GetDlgItem(dialog, kWatermarkText);
    ::SendMessageW(text, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(args[0].c_str()));
    ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(kWatermarkText, EN_CHANGE), LPARAM(text));
    PressButton(dialog, IDOK);
    WaitGone(dialog, L"the watermark dialog");
    WaitCount([&] { return int(Send(list, LB_GETCOUNT, 0, 0)); }, before + 1, L"watermarks listed after Add");
    PressButton(sheet, IDOK);
    WaitGone(sheet, L"the Document Properties sheet");
}

// Answers a file dialog of the program with a path, as a user types it.
void AnswerSaveDialog(DWORD pid, const std::wstring& path, const std::wstring& what)
{
    HWND dialog = WaitProcessWindow(pid, IsFileDialog, what);
    if (!WaitFor([&] { return !FileNameBoxText(dialog).empty(); }, kStepDeadline))
        Fail(what + L" offers no name");
    TypeFileName(dialog, path);
    PressButton(dialog, IDOK);
    WaitGone(dialog, what);
}

void SaveAs(const Args& args)
{
    NeedArgs(args, 1, L"save-as PATH");
    HWND main = MainWindow();
    WaitIdle(main);
    HWND child = WaitActiveChild(main);
    Command(main, kIdFileSaveAs);
    AnswerSaveDialog(ProcessOf(main), args[0], L"the Save As dialog");
    WaitIdle(main);
    // The title is the file's name, shown without its extension.
    std::wstring name = args[0].substr(args[0].find_last_of(L"\\/") + 1);
    name = Lower(name.substr(0, name.find_last_of(L'.')));
    if (!WaitFor([&] { return Lower(WindowText(child)) == name; }, kStepDeadline))
        Fail(L"after Save As the document is titled \"" + WindowText(child) + L"\", not " + name);
}

// The texts of a dialog's controls, as a user reads a message.
std::wstring DialogTexts(HWND dialog)
{
    std::wstring texts;
    for (HWND child = ::GetWindow(dialog, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        if (std::wstring text = WindowText(child); !text.empty())
            texts += (texts.empty() ? L"" : L" | ") + text;
    return texts;
}

// Any dialog of the process other than the progress window is a question.
bool IsQuestion(HWND hWnd)
{
    return IsDialogClass(hWnd) && !::GetDlgItem(hWnd, 9003);
}

// File > Exit: the program ends without a question.
void Exit(const Args&)
{
    HWND main = MainWindow();
    WaitIdle(main);
    const DWORD pid = ProcessOf(main);
    HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, pid);
    Command(main, kIdAppExit);
    const auto end = std::chrono::steady_clock::now() + kStepDeadline;
    while (::WaitForSingleObject(process, 50) == WAIT_TIMEOUT) {
        if (HWND question = FindProcessWindow(pid, IsQuestion))
            Fail(L"Exit asked a question: \"" + WindowText(question) + L"\"");
        if (std::chrono::steady_clock::now() > end)
            Fail(L"the program did not end after Exit");
    }
    ::CloseHandle(process);
}

void CloseDocument(const Args&)
{
    HWND main = MainWindow();
    WaitIdle(main);
    HWND child = WaitActiveChild(main);
    Command(main, kIdCloseWindow);
    if (!WaitFor([&] { return !::IsWindow(child) && ActiveChild(main) == nullptr; }, kStepDeadline))
        Fail(L"Close Window left the document open");
    if (HWND question = FindProcessWindow(ProcessOf(main), IsQuestion))
        Fail(L"closing the saved document asked a question: \"" + WindowText(question) + L"\"");
}

HDDEDATA CALLBACK DdeCallback(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR)
{
    return nullptr;
}

// The shell's way to a running instance: service and topic "system", [open("...")].
void DdeOpen(const Args& args)
{
    NeedArgs(args, 1, L"dde-open PATH");
    HWND main = MainWindow();
    WaitIdle(main);
    DWORD instance = 0;
    if (::DdeInitializeW(&instance, DdeCallback, APPCMD_CLIENTONLY, 0) != DMLERR_NO_ERROR)
        Fail(L"DDE could not be initialised");
    HSZ service = ::DdeCreateStringHandleW(instance, L"Quillet", CP_WINUNICODE);
    HSZ topic = ::DdeCreateStringHandleW(instance, L"system", CP_WINUNICODE);
    HCONV conversation = ::DdeConnect(instance, service, topic, nullptr);
    if (!conversation)
        Fail(L"no DDE server answered service \"Quillet\", topic \"system\" (error " +
             std::to_wstring(::DdeGetLastError(instance)) + L")");
    const std::wstring command = L"[open(\"" + args[0] + L"\")]";
    DWORD result = 0;
    HDDEDATA done = ::DdeClientTransaction(
        reinterpret_cast<LPBYTE>(const_cast<wchar_t*>(command.c_str())), DWORD((command.size() + 1) * sizeof(wchar_t)),
        conversation, nullptr, 0, XTYP_EXECUTE, 30000, &result);
    const UINT error = ::DdeGetLastError(instance);
    ::DdeDisconnect(conversation);
    ::DdeFreeStringHandle(instance, service);
    ::DdeFreeStringHandle(instance, topic);
    ::DdeUninitialize(instance);
    if (!done)
        Fail(L"the program refused " + command + L" (DDE error " + std::to_wstring(error) + L")");
    HWND child = WaitActiveChild(main);
    Say(L"document " + WindowText(child));
}

struct ReportKind {
    UINT command;
    const wchar_t* name;
};

const std::map<std::wstring, ReportKind> kReports = {
    {L"pdf", {32837, L"PDF"}}, {L"html", {32838, L"HTML"}}, {L"ppt", {32839, L"PowerPoint"}}};

bool FileHolds(const std::wstring& path, const std::wstring& text)
{
    FILE* file = _wfopen(path.c_str(), L"rt, ccs=UTF-8");
    if (!file)
        return false;
    wchar_t line[2048];
    bool found = false;
    while (!found && std::fgetws(line, 2048, file))
        found = Lower(line).find(Lower(text)) != std::wstring::npos;
    std::fclose(file);
    return found;
}

// Generate Report: the export dialog answered with the path, the report
// properties dialog (when the preferences show it) with OK; done when the
// shell was asked to open the report (the test's handler writes LOG).
void Report(const Args& args)
{
    NeedArgs(args, 3, L"report pdf|html|ppt PATH LOG");
    auto kind = kReports.find(args[0]);
    if (kind == kReports.end())
        Fail(L"no report kind " + args[0]);
    const std::wstring what = std::wstring(L"the ") + kind->second.name + L" report";
    HWND main = MainWindow();
    WaitIdle(main);
    const DWORD pid = ProcessOf(main);
    Command(main, kind->second.command);
    AnswerSaveDialog(pid, args[1], what + L"'s file dialog");
    // Found by its title too: it may show before its controls are made.
    auto isProperties = [](HWND h) {
        return IsDialogClass(h) &&
               (WindowText(h) == L"Report Properties" || (::GetDlgItem(h, kReportPropertiesTitlePage) &&
                                                          ::GetDlgItem(h, kReportPropertiesShowAgain)));
    };
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (!FileHolds(args[2], args[1])) {
        // One look at the windows, then the dialog found is told apart.
        if (HWND dialog = FindProcessWindow(pid, IsQuestion)) {
            if (!isProperties(dialog))
                Fail(what + L" ended in a message: \"" + WindowText(dialog) + L"\"");
            if (!WaitFor([&] { return ::GetDlgItem(dialog, IDOK) && ::IsWindowEnabled(dialog); },
                         kStepDeadline))
                Fail(L"the report properties dialog has no OK button");
            PressButton(dialog, IDOK);
            WaitGone(dialog, L"the report properties dialog");
        }
        if (std::chrono::steady_clock::now() > end)
            Fail(what + L" was not opened with the shell");
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    WaitIdle(main);
}

// Print preview, shown in the main window with its bar of buttons.
void PrintPreview(const Args&)
{
    HWND main = MainWindow();
    WaitIdle(main);
    Command(main, kIdFilePrintPreview);
    if (!WaitFor([&] { return DescendantById(main, kPreviewBar) != nullptr; }, kStepDeadline))
        Fail(L"Print Preview did not show its bar");
    WaitIdle(main);
    Settle(main);
}

// Add Folder To Image Gallery: the folder chooser opens on the last folder
// added (the preferences' AddFolderPath), OK takes it; the gallery then shows
// its pictures.
//
// Picks path in the chooser's tree as a person does, from wherever the
// chooser opened: on the folder, on a folder above it, on a drive, on
// nothing or at the top. path is a drive path ("Z:\\work\\pictures"), whose
// drive is the item "label (Z:)" or "(Z:)" found at the top or up to two
// levels below it (the desktop, "My Computer"), or the items' texts from a
// top item down ("Desktop\\/\\work\\pictures"). Says where the chooser
// opened.
void SelectDownTo(HWND tree, const std::wstring& path)
{
    std::vector<std::wstring> parts;
    for (size_t start = 0; start <= path.size();) {
        size_t end = path.find(L'\\', start);
        if (end == std::wstring::npos)
            end = path.size();
        if (end > start)
            parts.push_back(Lower(path.substr(start, end - start)));
        start = end + 1;
    }
    if (parts.empty())
        Fail(L"no folder to pick");
    auto next = [&](HTREEITEM item, UINT how) { return HTREEITEM(Send(tree, TVM_GETNEXTITEM, how, LPARAM(item))); };
    auto isPart = [&](HTREEITEM item, size_t part) {
        const std::wstring text = Lower(TreeItemText(tree, item));
        if (text == parts[part])
            return true;
        const std::wstring& drive = parts[part];
        return part == 0 && drive.size() == 2 && drive[1] == L':' && text.ends_with(L"(" + drive + L")");
    };
    auto select = [&](HTREEITEM item) {
        // Selected as the arrow keys do (a click posted to the tree is not
        // taken by Wine's chooser).
        Send(tree, TVM_ENSUREVISIBLE, 0, LPARAM(item));
        Send(tree, TVM_SELECTITEM, TVGN_CARET, LPARAM(item));
        if (!WaitFor([&] { return next(nullptr, TVGN_CARET) == item; }, kStepDeadline))
            Fail(L"the folder chooser did not select " + TreeItemText(tree, item));
    };

    // The items from the top down to where the chooser opened.
    std::vector<HTREEITEM> opened;
    for (HTREEITEM item = next(nullptr, TVGN_CARET); item; item = next(item, TVGN_PARENT))
        opened.insert(opened.begin(), item);
    Say(L"the folder chooser opened on " + (opened.empty() ? L"nothing" : L"\"" + TreeItemText(tree, opened.back()) + L"\""));
    // Down from the deepest of them on the way to the folder.
    HTREEITEM at = nullptr;
    size_t part = 0;
    for (size_t i = 0; i < opened.size() && !at; ++i) {
        if (!isPart(opened[i], 0))
            continue;
        at = opened[i];
        for (part = 1; i + part < opened.size() && part < parts.size() && isPart(opened[i + part], part); ++part)
            at = opened[i + part];
    }
    if (!at) {
        // From the top, a level at a time, each item opened to see its own.
        std::vector<HTREEITEM> level;
        for (HTREEITEM item = next(nullptr, TVGN_ROOT); item; item = next(item, TVGN_NEXT))
            level.push_back(item);
        for (int depth = 0; depth < 3 && !at && !level.empty(); ++depth) {
            std::vector<HTREEITEM> below;
            for (HTREEITEM item : level) {
                if (isPart(item, 0)) {
                    at = item;
                    break;
                }
                if (depth < 2) {
                    Send(tree, TVM_EXPAND, TVE_EXPAND, LPARAM(item));
                    for (HTREEITEM child = next(item, TVGN_CHILD); child; child = next(child, TVGN_NEXT))
                        below.push_back(child);
                }
            }
            level = std::move(below);
        }
        if (!at)
            Fail(L"the folder chooser shows no " + parts[0] + L" for " + path);
        part = 1;
    }
    select(at);
    for (; part < parts.size(); ++part) {
        Send(tree, TVM_EXPAND, TVE_EXPAND, LPARAM(at));
        HTREEITEM child = nullptr;
        if (!WaitFor(
                [&] {
                    for (child = next(at, TVGN_CHILD); child; child = next(child, TVGN_NEXT))
                        if (isPart(child, part))
                            return true;
                    return false;
                },
                kStepDeadline))
            Fail(L"the folder chooser shows no folder " + parts[part] + L" in " + TreeItemText(tree, at));
        select(child);
        at = child;
    }
}

void AddGalleryFolder(const Args& args)
{
    NeedArgs(args, 1, L"add-gallery-folder PATH");
    HWND main = MainWindow();
    WaitIdle(main);
    const DWORD pid = ProcessOf(main);
    Command(main, kIdAddGalleryFolder);
    HWND chooser = WaitProcessWindow(
        pid, [](HWND h) { return IsDialogClass(h) && FindDescendant(h, [](HWND c) { return ClassOf(c) == WC_TREEVIEWW; }); },
        L"the folder chooser");
    HWND tree = FindDescendant(chooser, [](HWND c) { return ClassOf(c) == WC_TREEVIEWW; });
    // Answered once the chooser has made its tree and selected its folder.
    Send(chooser, WM_NULL, 0, 0);
    SelectDownTo(tree, args[0]);
    PressButton(chooser, IDOK);
    WaitGone(chooser, L"the folder chooser");
    // The gallery bar docks in the main window or floats in a window of its own.
    auto galleryShown = [&] {
        for (HWND top : TopWindows()) {
            if (ProcessOf(top) != pid || !::IsWindowVisible(top))
                continue;
            if (WindowText(top) == L"Image Gallery" ||
                FindDescendant(top, [](HWND h) { return ::IsWindowVisible(h) && WindowText(h) == L"Image Gallery"; }))
                return true;
        }
        return false;
    };
    if (!WaitFor(
            [&] {
                if (HWND message = FindProcessWindow(pid, IsQuestion))
                    Fail(L"Add Folder answered: \"" + DialogTexts(message) + L"\"");
                return galleryShown();
            },
            kStepDeadline))
        Fail(L"the image gallery did not show after Add Folder");
    WaitIdle(main);
    if (HWND message = FindProcessWindow(pid, IsQuestion))
        Fail(L"Add Folder answered: \"" + DialogTexts(message) + L"\"");
}

// The report wizard's first page (dialog 158), for its picture; left open.
void OpenWizard(const Args&)
{
    HWND main = MainWindow();
    WaitIdle(main);
    Command(main, kIdNewWithWizard);
    HWND wizard = nullptr;
    if (!WaitFor(
            [&] {
                return (wizard = FindProcessWindow(ProcessOf(main), [](HWND h) {
                            // A wizard's sheet may keep its tab control, hidden.
                            HWND tabs = ::FindWindowExW(h, nullptr, WC_TABCONTROLW, nullptr);
                            return IsDialogClass(h) && (!tabs || !::IsWindowVisible(tabs)) &&
                                   ::GetDlgItem(h, kWizardNext) != nullptr;
                        })) != nullptr;
            },
            kStepDeadline))
        Fail(L"New Document With Wizard showed no wizard (dialogs 158-160): this build lacks the report wizard");
    Say(L"wizard " + WindowText(wizard));
}

// The main window and the active document window maximized, as their
// caption buttons do.
void Maximize(const Args&)
{
    HWND main = MainWindow();
    WaitIdle(main);
    HWND child = WaitActiveChild(main);
    ::PostMessageW(main, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    ::PostMessageW(child, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    if (!WaitFor([&] { return ::IsZoomed(main) && ::IsZoomed(child); }, kStepDeadline))
        Fail(L"the windows did not maximize");
    WaitIdle(main);
    Settle(main);
}

// The main window restored from maximized, as its caption button does: the
// window is then drawn at the size it reports.
void Restore(const Args&)
{
    HWND main = MainWindow();
    WaitIdle(main);
    if (::IsZoomed(main)) {
        ::PostMessageW(main, WM_SYSCOMMAND, SC_RESTORE, 0);
        if (!WaitFor([&] { return !::IsZoomed(main); }, kStepDeadline))
            Fail(L"the main window stayed maximized");
    }
    WaitIdle(main);
    Settle(main);
}

// Cancel on the program's dialog.
void CancelDialog(const Args&)
{
    HWND main = MainWindow();
    HWND dialog = WaitProcessWindow(ProcessOf(main), IsDialogClass, L"a dialog");
    PressButton(dialog, IDCANCEL);
    WaitGone(dialog, L"the dialog");
    WaitIdle(main);
}

// The rectangle of a window of the program, for a screen capture: main, the
// main window; dialog, its first dialog.
void WindowRect(const Args& args)
{
    NeedArgs(args, 1, L"rect main|dialog");
    HWND main = MainWindow();
    HWND target = main;
    if (args[0] == L"dialog") {
        target = WaitProcessWindow(ProcessOf(main), IsDialogClass, L"a dialog");
    }
    // A maximized window's frame lies off the screen: its shown part.
    RECT window{}, r{};
    ::GetWindowRect(target, &window);
    const RECT screen{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    ::IntersectRect(&r, &window, &screen);
    std::wprintf(L"%ldx%ld+%ld+%ld\n", r.right - r.left, r.bottom - r.top, r.left, r.top);
}

// Waits for the program's process started for printing to end, checking that
// none of its windows is ever shown.
void WatchHidden(const Args& args)
{
    NeedArgs(args, 1, L"watch-hidden SECONDS");
    const auto deadline = std::chrono::seconds(_wtoi(args[0].c_str()));
    DWORD pid = 0;
    if (!WaitFor(
            [&] {
                std::vector<DWORD> running = QuilletProcesses();
                pid = running.empty() ? 0 : running.front();
                return pid != 0;
            },
            kStepDeadline))
        Fail(L"no Quillet.exe process started");
    HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, pid);
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (process && ::WaitForSingleObject(process, 10) == WAIT_TIMEOUT) {
        if (HWND shown = FindMainWindow(pid))
            Fail(L"the main window was shown while printing: \"" + WindowText(shown) + L"\"");
        // Only the printing status ("Now Printing", Cancel) may show.
        if (HWND dialog = FindProcessWindow(pid, [](HWND h) { return IsQuestion(h) && !::GetDlgItem(h, kPrintDocName); }))
            Fail(L"printing showed a dialog: \"" + WindowText(dialog) + L"\"");
        if (std::chrono::steady_clock::now() > end)
            Fail(L"the printing run did not end by itself");
    }
    if (process)
        ::CloseHandle(process);
    Say(L"the printing run ended");
}

// Lists the visible top-level windows: process, class and title (for a
// failing step's log).
void ListWindows(const Args&)
{
    for (HWND hWnd : TopWindows())
        if (::IsWindowVisible(hWnd))
            Say(std::to_wstring(ProcessOf(hWnd)) + L" [" + ClassOf(hWnd) + L"] \"" + WindowText(hWnd) + L"\"" +
                (::GetWindow(hWnd, GW_OWNER) ? L" owned" : L"") +
                (IsQuilletProcess(ProcessOf(hWnd)) ? L" quillet" : L""));
}

// The shell's handler of the report files in the test prefix: records the call.
void Record(const Args& args)
{
    NeedArgs(args, 2, L"record LOG FILE");
    FILE* log = _wfopen(args[0].c_str(), L"a, ccs=UTF-8");
    if (!log)
        Fail(L"cannot write " + args[0]);
    std::fwprintf(log, L"%ls\n", args[1].c_str());
    std::fclose(log);
}

// Registers Record as the shell's open command of the report kinds.
void RegisterHandler(const Args& args)
{
    NeedArgs(args, 1, L"register-handler LOG");
    wchar_t self[MAX_PATH] = L"";
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    const std::wstring command = Quoted(self) + L" record " + Quoted(args[0]) + L" \"%1\"";
    auto set = [](const std::wstring& key, const std::wstring& value) {
        HKEY hKey = nullptr;
        if (::RegCreateKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &hKey, nullptr) !=
                ERROR_SUCCESS ||
            ::RegSetValueExW(hKey, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                             DWORD((value.size() + 1) * sizeof(wchar_t))) != ERROR_SUCCESS)
            Fail(L"cannot write HKEY_CLASSES_ROOT\\" + key);
        ::RegCloseKey(hKey);
    };
    for (const wchar_t* extension : {L".pdf", L".html", L".htm", L".ppt"}) {
        set(extension, L"QuilletE2E.Report");
    }
    set(L"QuilletE2E.Report\\shell\\open\\command", command);
}

// ---- What a user sees, for the interaction suite ----

std::wstring RectText(const RECT& r)
{
    return std::to_wstring(r.left) + L" " + std::to_wstring(r.top) + L" " + std::to_wstring(r.right) + L" " +
           std::to_wstring(r.bottom);
}

// The MDI child (a direct child of the client) that holds hWnd, or null.
HWND ChildFrameOf(HWND client, HWND hWnd)
{
    while (hWnd && ::GetParent(hWnd) != client)
        hWnd = ::GetParent(hWnd);
    return hWnd;
}

std::wstring TitleOrDash(HWND hWnd)
{
    return hWnd ? WindowText(hWnd) : L"-";
}

// A menu window of the program: a visible top-level window, owned or a
// tool window, without a caption, that is not the main window or a dialog.
bool IsPopupWindow(HWND hWnd, HWND main)
{
    if (hWnd == main || !::IsWindowVisible(hWnd) || IsDialogClass(hWnd) || !::GetWindow(hWnd, GW_OWNER))
        return false;
    const LONG style = ::GetWindowLongW(hWnd, GWL_STYLE);
    if ((style & WS_CAPTION) == WS_CAPTION)
        return false;
    RECT r{};
    ::GetWindowRect(hWnd, &r);
    return r.right - r.left > 8 && r.bottom - r.top > 8 && ClassOf(hWnd).rfind(L"Qlt:", 0) == 0;
}

// The image gallery shown docked in the main window, or null.
HWND DockedGallery(HWND main)
{
    for (HWND hWnd : Descendants(main))
        if (::GetDlgCtrlID(hWnd) == kGalleryBar && ::IsWindowVisible(hWnd) && WindowText(hWnd) == L"Image Gallery")
            return hWnd;
    return nullptr;
}

// Window invalidated with flags, then waited for until it and every window
// in it are painted and the program is idle.
void RedrawAndWait(HWND main, HWND window, UINT flags, const std::wstring& what)
{
    ::RedrawWindow(window, nullptr, nullptr, flags);
    auto painted = [&] {
        if (::GetUpdateRect(window, nullptr, FALSE))
            return false;
        for (HWND child : Descendants(window))
            if (::IsWindowVisible(child) && ::GetUpdateRect(child, nullptr, FALSE))
                return false;
        return true;
    };
    if (!WaitFor(painted, kStepDeadline))
        Fail(what + L" was not painted again");
    WaitIdle(main);
}

// The docked gallery painted anew as a whole, as when another window has
// covered it: its window and panels invalidated, and the program idle with
// nothing of it left to paint.
void RepaintGallery(const Args&)
{
    HWND main = MainWindow();
    WaitIdle(main);
    HWND gallery = DockedGallery(main);
    if (!gallery)
        Fail(L"no docked image gallery is shown");
    RedrawAndWait(main, gallery, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN, L"the gallery");
}

// button COMMAND: the rectangle on the screen of the toolbar button with that
// command, on a bar shown outside the documents.
void ToolbarButton(const Args& args)
{
    NeedArgs(args, 1, L"button COMMAND");
    const int command = _wtoi(args[0].c_str());
    HWND main = MainWindow();
    HWND mdi = MdiClient(main);
    for (HWND bar : Descendants(main)) {
        if (!::IsWindowVisible(bar) || ClassOf(bar).rfind(L"ZYS", 0) != 0 || (mdi && ::IsChild(mdi, bar)))
            continue;
        const int count = int(Send(bar, TB_BUTTONCOUNT, 0, 0));
        RemoteBuffer remote(bar, sizeof(TBBUTTON) + sizeof(RECT));
        for (int index = 0; index < count; ++index) {
            TBBUTTON button{};
            Send(bar, TB_GETBUTTON, WPARAM(index), LPARAM(remote.Address()));
            remote.Read(&button, sizeof(button));
            if (button.idCommand != command)
                continue;
            auto* remoteRect = static_cast<char*>(remote.Address()) + sizeof(TBBUTTON);
            Send(bar, TB_GETITEMRECT, WPARAM(index), LPARAM(remoteRect));
            RECT r{};
            remote.Read(&r, sizeof(r), sizeof(TBBUTTON));
            ::MapWindowPoints(bar, nullptr, reinterpret_cast<POINT*>(&r), 2);
            Say(RectText(r));
            return;
        }
    }
    Fail(L"no toolbar shows a button with command " + args[0]);
}

// The main window's frame and caption painted anew, as when another window
// has covered them, once the program is idle.
void RepaintCaption(const Args&)
{
    HWND main = MainWindow();
    WaitIdle(main);
    ::RedrawWindow(main, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    WaitIdle(main);
}

// The whole main window painted anew, as when another window has covered
// it: it and every window in it invalidated, erased and painted at once, and
// the program idle with nothing of it left to paint.
void RepaintMain(const Args&)
{
    HWND main = MainWindow();
    WaitIdle(main);
    RedrawAndWait(main, main, RDW_ALLCHILDREN | RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW, L"the main window");
}

// The program's state as facts "key value", one a line:
//   main-title, main-rect (window), main-client (client area in screen
//   coordinates), main-zoomed, screen (size), work-area; status-0 and
//   status-1 (the status bar's first two pane texts, "-" when empty);
//   active (the active document window's title), active-zoomed, sections
//   (its tree's items), tree (its rectangle), tree-selection, note (its
//   note window), note-length (the characters of its note), children
//   (titles from the top of the z-order), shown-at-center (the document
//   window the centre of the MDI client shows), focus-doc and caret-doc
//   (the document window that holds the focus, the caret), caret (the
//   caret's window class), popups (the count of open menu windows) and
//   popup-N (each one's rectangle), dialogs (visible dialog titles),
//   caret-at (its place in its window), capture, in-menu-mode; file-name (the name box of an open file
//   dialog); gallery (the docked image gallery's window or
//   "-"), gallery-client, gallery-list and gallery-view; add-images (the
//   active report's Add Images button), tooltip (the text of the tooltip
//   shown, or "-"), tooltip-owner (the class and title of its owner);
//   bar-ID (where each shown toolkit bar is: its place and rectangle).
std::vector<std::pair<std::wstring, std::wstring>> StateFacts(HWND main)
{
    std::vector<std::pair<std::wstring, std::wstring>> facts;
    auto add = [&](const std::wstring& key, const std::wstring& value) { facts.emplace_back(key, value); };
    RECT r{};
    ::GetWindowRect(main, &r);
    add(L"main-title", WindowText(main));
    add(L"main-rect", RectText(r));
    RECT client{};
    ::GetClientRect(main, &client);
    ::MapWindowPoints(main, nullptr, reinterpret_cast<POINT*>(&client), 2);
    add(L"main-client", RectText(client));
    add(L"main-zoomed", ::IsZoomed(main) ? L"1" : L"0");
    add(L"screen", std::to_wstring(::GetSystemMetrics(SM_CXSCREEN)) + L" " + std::to_wstring(::GetSystemMetrics(SM_CYSCREEN)));
    RECT work{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    add(L"work-area", RectText(work));
    const bool onScreen = r.left >= work.left - 8 && r.top >= work.top - 8 && r.right <= work.right + 8 &&
                          r.bottom <= work.bottom + 8;
    // The client area (status bar included) lies within the work area.
    const bool clientOnScreen = client.left >= work.left && client.top >= work.top && client.right <= work.right &&
                                client.bottom <= work.bottom;
    add(L"main-on-screen", onScreen && clientOnScreen ? L"1" : L"0");

    HWND mdi = MdiClient(main);
    HWND active = ActiveChild(main);
    add(L"active", TitleOrDash(active));
    add(L"idle", IsIdle(main) ? L"1" : L"0");
    add(L"active-zoomed", active && ::IsZoomed(active) ? L"1" : L"0");
    std::wstring children;
    int count = 0;
    for (HWND child = mdi ? ::GetWindow(mdi, GW_CHILD) : nullptr; child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (!::IsWindowVisible(child) || ::GetWindow(child, GW_OWNER))
            continue;
        children += (count++ ? L"|" : L"") + WindowText(child);
    }
    add(L"children", children.empty() ? L"-" : children);
    add(L"child-count", std::to_wstring(count));
    HWND shown = nullptr;
    if (mdi) {
        RECT c{};
        ::GetClientRect(mdi, &c);
        POINT centre{(c.left + c.right) / 2, (c.top + c.bottom) / 2};
        shown = ::ChildWindowFromPointEx(mdi, centre, CWP_SKIPINVISIBLE);
        if (shown == mdi)
            shown = nullptr;
    }
    add(L"shown-at-center", TitleOrDash(shown));
    if (active) {
        RECT a{};
        ::GetWindowRect(active, &a);
        add(L"active-rect", RectText(a));
        ::GetClientRect(active, &a);
        ::MapWindowPoints(active, nullptr, reinterpret_cast<POINT*>(&a), 2);
        add(L"active-client", RectText(a));
        if (HWND button = FindDescendant(active, [](HWND h) { return ::GetDlgCtrlID(h) == kAddPictures && ::IsWindowVisible(h); })) {
            RECT b{};
            ::GetWindowRect(button, &b);
            add(L"add-images", RectText(b));
        }
        if (HWND list = DescendantById(active, kPictureList, WC_LISTVIEWW))
            add(L"pictures", std::to_wstring(Send(list, LVM_GETITEMCOUNT, 0, 0)));
        if (HWND tree = FindDescendant(active, [](HWND h) { return ClassOf(h) == WC_TREEVIEWW && ::IsWindowVisible(h); })) {
            HTREEITEM item = TreeView_GetSelection(tree);
            add(L"tree-selection", item ? TreeItemText(tree, item) : L"-");
            add(L"sections", std::to_wstring(TreeCount(tree)));
            RECT t{};
            ::GetWindowRect(tree, &t);
            add(L"tree", RectText(t));
        }
        if (HWND note = NotePanel(active)) {
            RECT n{};
            ::GetWindowRect(note, &n);
            add(L"note", RectText(n));
            add(L"note-length", std::to_wstring(Send(note, WM_GETTEXTLENGTH, 0, 0)));
        }
    }
    // The control bars shown (their titles), outside the documents.
    std::wstring bars;
    bool statusShown = false;
    HWND status = nullptr;
    for (HWND hWnd : Descendants(main)) {
        if (!::IsWindowVisible(hWnd) || (mdi && (hWnd == mdi || ::IsChild(mdi, hWnd))))
            continue;
        const std::wstring title = WindowText(hWnd);
        if (!title.empty() && ClassOf(hWnd).rfind(L"ZYS", 0) == 0) {
            bars += L"|" + title;
            if (title == L"Menu Bar") {
                RECT m{};
                ::GetWindowRect(hWnd, &m);
                add(L"menubar", RectText(m));
            }
        }
        if (::GetDlgCtrlID(hWnd) == 0xE801 && ::GetParent(hWnd) == main) {   // the status bar
            statusShown = true;
            status = hWnd;
        }
    }
    // Where each toolkit bar is: "bar-ID PLACE L T R B", PLACE the side of
    // the dock bar that holds it, "frame" (the main window's own child, as
    // the status bar and a docked pane are) or "float" (its own frame).
    for (HWND hWnd : Descendants(main)) {
        if (!::IsWindowVisible(hWnd) || (mdi && ::IsChild(mdi, hWnd)) || ::GetDlgCtrlID(hWnd) <= 0)
            continue;
        HWND parent = ::GetParent(hWnd);
        const std::wstring parentClass = ClassOf(parent);
        std::wstring place;
        if (parentClass.rfind(L"ZYSDockBar:", 0) == 0) {
            switch (::GetDlgCtrlID(parent)) {
            case 0xE81B: place = L"top"; break;
            case 0xE81C: place = L"left"; break;
            case 0xE81D: place = L"right"; break;
            case 0xE81E: place = L"bottom"; break;
            default: place = L"other"; break;
            }
        } else if (parent == main && ClassOf(hWnd).rfind(L"ZYSDockBar:", 0) != 0 &&
                   (ClassOf(hWnd).rfind(L"ZYS", 0) == 0 || ::GetDlgCtrlID(hWnd) == 0xE801)) {
            place = L"frame";
        }
        if (place.empty())
            continue;
        RECT b{};
        ::GetWindowRect(hWnd, &b);
        add(L"bar-" + std::to_wstring(::GetDlgCtrlID(hWnd)), place + L" " + RectText(b));
    }
    for (HWND top : TopWindows()) {
        if (ProcessOf(top) != ProcessOf(main) || !::IsWindowVisible(top) || ClassOf(top).rfind(L"ZYSMiniWrame:", 0) != 0)
            continue;
        for (HWND child = ::GetWindow(top, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
            if (!::IsWindowVisible(child) || ::GetDlgCtrlID(child) <= 0)
                continue;
            RECT b{};
            ::GetWindowRect(child, &b);
            add(L"bar-" + std::to_wstring(::GetDlgCtrlID(child)), L"float " + RectText(b));
        }
    }
    add(L"bars", bars.empty() ? L"-" : bars + L"|");
    add(L"status-bar", statusShown ? L"1" : L"0");
    // The texts of the status bar's first two panes: the prompts, then the
    // current picture's description and size.
    for (int index = 0; index < 2; ++index)
        add(L"status-" + std::to_wstring(index), status ? StatusPaneText(status, index) : L"-");
    // The main window's view pane when it is not the documents' client (a
    // print preview): its rectangle and the scroll bars it shows.
    HWND pane = nullptr;
    for (HWND child = ::GetWindow(main, GW_CHILD); child && !pane; child = ::GetWindow(child, GW_HWNDNEXT))
        if (::GetDlgCtrlID(child) == 0xE900 && child != mdi && ::IsWindowVisible(child))
            pane = child;
    if (pane) {
        RECT w{};
        ::GetWindowRect(pane, &w);
        const LONG style = ::GetWindowLongW(pane, GWL_STYLE);
        add(L"pane", RectText(w));
        add(L"pane-bars", std::wstring(style & WS_HSCROLL ? L"h" : L"") + (style & WS_VSCROLL ? L"v" : L"") +
                              (style & (WS_HSCROLL | WS_VSCROLL) ? L"" : L"-"));
    } else {
        add(L"pane", L"-");
    }
    // The image gallery docked in the main window: its window, its client
    // area and its two panels (folders on top, thumbnails below).
    if (HWND gallery = DockedGallery(main)) {
        RECT g{};
        ::GetWindowRect(gallery, &g);
        add(L"gallery", RectText(g));
        ::GetClientRect(gallery, &g);
        ::MapWindowPoints(gallery, nullptr, reinterpret_cast<POINT*>(&g), 2);
        add(L"gallery-client", RectText(g));
        for (const auto& [id, key] : {std::pair{kGalleryList, L"gallery-list"}, std::pair{kGalleryView, L"gallery-view"}}) {
            HWND panel = ::GetDlgItem(gallery, id);
            RECT p{};
            if (panel && ::IsWindowVisible(panel))
                ::GetWindowRect(panel, &p);
            add(key, panel ? RectText(p) : L"-");
        }
    } else {
        add(L"gallery", L"-");
    }

    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    ::GetGUIThreadInfo(::GetWindowThreadProcessId(main, nullptr), &info);
    add(L"focus", info.hwndFocus ? ClassOf(info.hwndFocus) : L"-");
    add(L"focus-doc", TitleOrDash(mdi ? ChildFrameOf(mdi, info.hwndFocus) : nullptr));
    add(L"caret", info.hwndCaret ? ClassOf(info.hwndCaret) : L"-");
    add(L"caret-at", info.hwndCaret ? std::to_wstring(info.rcCaret.left) + L" " + std::to_wstring(info.rcCaret.top) : L"-");
    add(L"caret-doc", TitleOrDash(mdi ? ChildFrameOf(mdi, info.hwndCaret) : nullptr));
    add(L"capture", info.hwndCapture ? ClassOf(info.hwndCapture) : L"-");
    add(L"foreground", ::GetForegroundWindow() == main ? L"main" : TitleOrDash(::GetForegroundWindow()));

    const DWORD pid = ProcessOf(main);
    int popups = 0;
    std::wstring dialogs;
    for (HWND hWnd : TopWindows()) {
        if (ProcessOf(hWnd) != pid || !::IsWindowVisible(hWnd))
            continue;
        if (IsPopupWindow(hWnd, main)) {
            RECT p{};
            ::GetWindowRect(hWnd, &p);
            add(L"popup-" + std::to_wstring(popups++), RectText(p));
        } else if (hWnd != main && (::GetWindowLongW(hWnd, GWL_STYLE) & WS_CAPTION) == WS_CAPTION) {
            RECT d{};
            ::GetWindowRect(hWnd, &d);
            add(L"window", WindowText(hWnd) + L" @ " + RectText(d));
            dialogs += (dialogs.empty() ? L"" : L"|") + WindowText(hWnd);
            if (IsFileDialog(hWnd)) {
                const std::wstring name = FileNameBoxText(hWnd);
                add(L"file-name", name.empty() ? L"-" : name);
            }
        }
    }
    add(L"popups", std::to_wstring(popups));
    // The start-up picture: a caption-less window that nothing owns.
    bool splash = false;
    for (HWND hWnd : TopWindows())
        if (ProcessOf(hWnd) == pid && hWnd != main && ::IsWindowVisible(hWnd) && !::GetWindow(hWnd, GW_OWNER) &&
            !(::GetWindowLongW(hWnd, GWL_STYLE) & WS_CAPTION) && ClassOf(hWnd).rfind(L"Qlt:", 0) == 0)
            splash = true;
    add(L"splash", splash ? L"1" : L"0");
    std::wstring tip, tipOwner;
    for (HWND hWnd : TopWindows())
        if (ProcessOf(hWnd) == pid && ::IsWindowVisible(hWnd) && ClassOf(hWnd) == TOOLTIPS_CLASSW) {
            tip = WindowText(hWnd);
            HWND owner = ::GetWindow(hWnd, GW_OWNER);
            tipOwner = owner ? ClassOf(owner) + L" \"" + WindowText(owner) + L"\"" : L"";
        }
    add(L"tooltip", tip.empty() ? L"-" : tip);
    add(L"tooltip-owner", tipOwner.empty() ? L"-" : tipOwner);
    add(L"windows", dialogs.empty() ? L"-" : dialogs);
    return facts;
}

void PrintState(HWND main)
{
    for (const auto& [key, value] : StateFacts(main))
        Say(key + L" " + value);
}

void State(const Args& args)
{
    HWND main = MainWindow();
    if (!args.empty() && args[0] == L"--tree") {
        for (HWND hWnd : Descendants(main)) {
            RECT r{};
            ::GetWindowRect(hWnd, &r);
            Say(L"window " + ClassOf(hWnd) + L" id " + std::to_wstring(::GetDlgCtrlID(hWnd)) + L" \"" + WindowText(hWnd) +
                L"\" " + RectText(r) + (::IsWindowVisible(hWnd) ? L" visible" : L"") + L" style " + std::to_wstring(::GetWindowLongW(hWnd, GWL_STYLE)));
        }
    }
    PrintState(main);
}

// Whether FACT (KEY=VALUE, KEY!=VALUE, KEY~PART: the value holds PART, or
// KEY!~PART: it does not) holds in facts.
bool FactHolds(const std::vector<std::pair<std::wstring, std::wstring>>& facts, const std::wstring& fact)
{
    size_t at = fact.find_first_of(L"=!~");
    if (at == std::wstring::npos)
        Fail(L"expect: no operator in " + fact);
    const std::wstring key = fact.substr(0, at);
    const bool negate = fact[at] == L'!';
    const bool part = fact[at] == L'~' || (negate && at + 1 < fact.size() && fact[at + 1] == L'~');
    const std::wstring value = fact.substr(at + (negate ? 2 : 1));
    for (const auto& [k, v] : facts)
        if (k == key) {
            const bool match = part ? v.find(value) != std::wstring::npos : v == value;
            return negate ? !match : match;
        }
    return negate;
}

// Milliseconds since 1970 on the system's clock, which the host's shares.
long long UnixMilliseconds()
{
    FILETIME now{};
    ::GetSystemTimePreciseAsFileTime(&now);
    const long long ticks = (static_cast<long long>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    return ticks / 10000 - 11644473600000LL;
}

// expect [--within SECONDS] [--clock] FACT...: waits until every fact holds
// and prints the state; --clock first prints "held-at MS", when they were
// seen to hold (UnixMilliseconds), for a stopwatch outside.
void Expect(const Args& given)
{
    Args args = given;
    auto deadline = std::chrono::milliseconds(kStepDeadline);
    if (args.size() >= 2 && args[0] == L"--within") {
        deadline = std::chrono::milliseconds(_wtoi(args[1].c_str()) * 1000);
        args.erase(args.begin(), args.begin() + 2);
    }
    const bool clock = !args.empty() && args[0] == L"--clock";
    if (clock)
        args.erase(args.begin());
    HWND main = MainWindow();
    std::wstring failing;
    long long heldAt = 0;
    const bool ok = WaitFor(
        [&] {
            const auto facts = StateFacts(main);
            for (const std::wstring& fact : args)
                if (!FactHolds(facts, fact)) {
                    failing = fact;
                    return false;
                }
            heldAt = UnixMilliseconds();
            return true;
        },
        deadline);
    if (clock && ok)
        Say(L"held-at " + std::to_wstring(heldAt));
    PrintState(main);
    if (!ok)
        Fail(L"expected " + failing);
}

// opened SECTIONS: waits until the active report's sections tree holds
// SECTIONS items and the program is idle, and prints "held-at MS" as expect
// --clock does. It asks for little else, so that its looking costs the
// program and the Wine server little while the report opens.
void Opened(const Args& args)
{
    NeedArgs(args, 1, L"opened SECTIONS");
    const int sections = _wtoi(args[0].c_str());
    HWND main = MainWindow();
    HWND tree = nullptr;
    int count = -1;
    long long heldAt = 0;
    const bool ok = WaitFor(
        [&] {
            if (!tree || !::IsWindow(tree)) {
                HWND active = ActiveChild(main);
                tree = active ? FindDescendant(active, [](HWND h) {
                    return ClassOf(h) == WC_TREEVIEWW && ::IsWindowVisible(h);
                })
                              : nullptr;
                if (!tree)
                    return false;
            }
            if ((count = TreeCount(tree)) != sections || !IsIdle(main))
                return false;
            heldAt = UnixMilliseconds();
            return true;
        },
        std::chrono::minutes(15));
    if (!ok)
        Fail(L"the report did not open: " + std::to_wstring(count) + L" sections in its tree, expected " + args[0]);
    Say(L"held-at " + std::to_wstring(heldAt));
}

// stays MILLISECONDS FACT...: every fact holds all along that time, the state
// read again and again (something that must not come, such as a tooltip,
// given the time it would take); prints the state.
void Stays(const Args& given)
{
    NeedArgs(given, 2, L"stays MILLISECONDS FACT...");
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(_wtoi(given[0].c_str()));
    const Args args(given.begin() + 1, given.end());
    HWND main = MainWindow();
    do {
        const auto facts = StateFacts(main);
        for (const std::wstring& fact : args)
            if (!FactHolds(facts, fact)) {
                PrintState(main);
                Fail(L"no longer holds: " + fact);
            }
    } while (std::chrono::steady_clock::now() < end);
    PrintState(main);
}

// messages MILLISECONDS: what the program's interface thread takes off its
// queue over that time, counted inside it by the counting library hooked
// into the thread (MessageCount.h): a line "messages TOTAL in MS ms" (the
// time the hook was in place), then one for each kind, "timer CLASS ID
// COUNT" or "message 0xNNNN COUNT".
void CountMessages(const Args& args)
{
    NeedArgs(args, 1, L"messages MILLISECONDS");
    const DWORD thread = ::GetWindowThreadProcessId(MainWindow(), nullptr);
    HANDLE mapping = ::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(MessageCounts),
                                          kMessageCountMapping);
    auto* counts = mapping ? static_cast<MessageCounts*>(::MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, sizeof(MessageCounts)))
                           : nullptr;
    if (!counts)
        Fail(L"cannot make the mapping the counts go to");
    ::ZeroMemory(counts, sizeof(MessageCounts));
    wchar_t self[MAX_PATH] = L"";
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring library(self);
    library = library.substr(0, library.find_last_of(L"\\/") + 1) + L"quillet_e2e_counter.dll";
    HMODULE counter = ::LoadLibraryW(library.c_str());
    auto* count = counter ? reinterpret_cast<HOOKPROC>(reinterpret_cast<void (*)()>(::GetProcAddress(counter, "QuilletCountMessage"))) : nullptr;
    if (!count)
        Fail(L"cannot load " + library);
    HHOOK hook = ::SetWindowsHookExW(WH_GETMESSAGE, count, counter, thread);
    if (!hook)
        Fail(L"cannot hook the program's thread " + std::to_wstring(thread));
    const auto hooked = std::chrono::steady_clock::now();
    ::Sleep(DWORD(_wtoi(args[0].c_str())));   // the time counted, not a wait for the program
    ::UnhookWindowsHookEx(hook);
    const auto counted = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - hooked);
    LONG total = counts->overflow;
    for (LONG i = 0; i < counts->rows; ++i)
        total += counts->row[i].count;
    Say(L"messages " + std::to_wstring(total) + L" in " + std::to_wstring(counted.count()) + L" ms");
    for (LONG i = 0; i < counts->rows; ++i) {
        const MessageCountRow& row = counts->row[i];
        if (row.message == WM_TIMER) {
            Say(L"timer " + std::wstring(row.windowClass[0] ? row.windowClass : L"-") + L" " +
                std::to_wstring(row.timerId) + L" " + std::to_wstring(row.count));
        } else {
            wchar_t number[16];
            std::swprintf(number, 16, L"0x%04X", row.message);
            Say(L"message " + std::wstring(number) + L" " + std::to_wstring(row.count));
        }
    }
    if (counts->overflow)
        Say(L"message other " + std::to_wstring(counts->overflow));
}

// editor TITLE [--within SECONDS] [--no-limit]: the rich-edit box of another
// program's window (its title holds TITLE), as the typing bench compares
// against it: "editor L T R B" (on the screen), "editor-length N"
// (characters, a paragraph's end two), "editor-focus 1" when it has its
// window's focus, else 0, "editor-foreground 1" when its window is the
// foreground one (which the keys go to), else 0, and "editor-window L T R
// B". --no-limit first lifts the box's limit on typed text, which Wine's
// WordPad leaves at the rich-edit default of 32,767 characters (Windows'
// own lifts it): past it every key typed is refused.
void Editor(const Args& args)
{
    NeedArgs(args, 1, L"editor TITLE [--within SECONDS] [--no-limit]");
    std::chrono::seconds deadline = kStepDeadline;
    bool noLimit = false;
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == L"--within" && i + 1 < args.size())
            deadline = std::chrono::seconds(_wtoi(args[++i].c_str()));
        else if (args[i] == L"--no-limit")
            noLimit = true;
        else
            Fail(L"editor: unknown argument " + args[i]);
    }
    HWND window = nullptr, box = nullptr;
    const bool found = WaitFor(
        [&] {
            for (HWND top : TopWindows()) {
                if (!::IsWindowVisible(top) || WindowText(top).find(args[0]) == std::wstring::npos)
                    continue;
                box = FindDescendant(top, [](HWND h) {
                    return Lower(ClassOf(h)).rfind(L"richedit", 0) == 0 && ::IsWindowVisible(h);
                });
                if (box) {
                    window = top;
                    return true;
                }
            }
            return false;
        },
        deadline);
    if (!found)
        Fail(L"no window titled with \"" + args[0] + L"\" shows a rich-edit box");
    if (noLimit)
        Send(box, EM_EXLIMITTEXT, 0, LPARAM(0x7FFFFFFF));
    RECT r{}, w{};
    ::GetWindowRect(box, &r);
    ::GetWindowRect(window, &w);
    Say(L"editor " + RectText(r));
    Say(L"editor-length " + std::to_wstring(Send(box, WM_GETTEXTLENGTH, 0, 0)));
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    ::GetGUIThreadInfo(::GetWindowThreadProcessId(box, nullptr), &info);
    Say(L"editor-focus " + std::wstring(info.hwndFocus == box ? L"1" : L"0"));
    Say(L"editor-foreground " + std::wstring(::GetForegroundWindow() == window ? L"1" : L"0"));
    Say(L"editor-window " + RectText(w));
}

const std::map<std::wstring, void (*)(const Args&)> kActions = {
    {L"startup-new", StartupNew},     {L"startup-dialog", StartupDialog},     {L"main", PrintMain},           {L"document", PrintDocument},
    {L"paste-section", PasteSection}, {L"add-subsection", AddSubsection}, {L"add-images", AddImages},
    {L"paste-dib", PasteDib},         {L"note", TypeNote},            {L"clipboard-text", ClipboardText},            {L"watermark", AddWatermark},
    {L"save-as", SaveAs},             {L"exit", Exit},                {L"close-document", CloseDocument},
    {L"dde-open", DdeOpen},           {L"report", Report},            {L"print-preview", PrintPreview},
    {L"wizard", OpenWizard},          {L"maximize-document", Maximize}, {L"cancel-dialog", CancelDialog}, {L"restore", Restore},          {L"add-gallery-folder", AddGalleryFolder}, {L"repaint-gallery", RepaintGallery}, {L"repaint-caption", RepaintCaption}, {L"repaint-main", RepaintMain},          {L"rect", WindowRect},          {L"watch-hidden", WatchHidden},
    {L"record", Record},              {L"windows", ListWindows},              {L"select-section", SelectSection},              {L"register-handler", RegisterHandler},
    {L"button", ToolbarButton},       {L"state", State},                {L"stays", Stays},                {L"expect", Expect},
    {L"wait-note-length", WaitNoteLength}, {L"messages", CountMessages}, {L"editor", Editor},
    {L"opened", Opened},
};

} // namespace

int wmain(int argc, wchar_t** argv)
{
    Args args(argv + 1, argv + argc);
    if (args.size() >= 2 && args[0] == L"--pid") {
        g_pid = DWORD(_wtoi(args[1].c_str()));
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.empty() || !kActions.count(args[0])) {
        std::wstring names;
        for (const auto& action : kActions)
            names += L" " + action.first;
        Fail(L"usage: quillet_e2e_driver [--pid N] ACTION ARGS...; actions:" + names);
    }
    const std::wstring action = args[0];
    args.erase(args.begin());
    kActions.at(action)(args);
    return 0;
}
