// Real drags between this program and another: the other program is this
// test program again, started with a filter that runs one side of the drag
// (a disabled test). The two talk through a log file: the drop target writes
// what it was called for, the test writes "quit".

#include "OleTestSupport.h"
#include "WindowTestSupport.h"

#include <atomic>
#include <cstring>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace {

constexpr wchar_t kModeVariable[] = L"QUILLET_DRAG_TARGET_MODE";
constexpr wchar_t kFileVariable[] = L"QUILLET_DRAG_TARGET_FILE";

std::wstring Environment(const wchar_t* name)
{
    wchar_t value[1024] = {};
    const DWORD length = ::GetEnvironmentVariableW(name, value, 1024);
    return length > 0 && length < 1024 ? std::wstring(value, length) : std::wstring();
}

std::string ReadAll(const std::wstring& file)
{
    std::ifstream in(file.c_str());
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Logged(const std::wstring& file, const char* what)
{
    return ReadAll(file).find(what) != std::string::npos;
}

void Log(const std::wstring& file, const char* what)
{
    std::ofstream out(file.c_str(), std::ios::app);
    out << what << "\n";
}

void SendMouse(DWORD flags, int x = 0, int y = 0)
{
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    if (flags & MOUSEEVENTF_ABSOLUTE) {
        input.mi.dx = MulDiv(x, 65535, ::GetSystemMetrics(SM_CXSCREEN) - 1);
        input.mi.dy = MulDiv(y, 65535, ::GetSystemMetrics(SM_CYSCREEN) - 1);
    }
    ::SendInput(1, &input, sizeof input);
}

void SendKey(WORD vk)
{
    INPUT input[2] = {};
    input[0].type = input[1].type = INPUT_KEYBOARD;
    input[0].ki.wVk = input[1].ki.wVk = vk;
    input[1].ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(2, input, sizeof(INPUT));
}

// Waits for pred with a generous deadline, without pumping this thread.
bool WaitFor(const std::function<bool()>& pred, std::chrono::seconds limit = std::chrono::seconds(60))
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        ::Sleep(20);
    }
    return true;
}

// A drop target that logs its calls. By its mode it answers, or stops
// answering once the drag enters (until the test says "quit").
class LoggingTarget : public COleDropTarget {
public:
    LoggingTarget(std::wstring file, std::wstring mode) : m_file(std::move(file)), m_mode(std::move(mode)) {}
    DROPEFFECT OnDragEnter(CWnd*, COleDataObject* data, DWORD, CPoint) override
    {
        Log(m_file, "enter");
        if (m_mode == L"hang") {
            // No message of this program is handled meanwhile.
            while (!Logged(m_file, "quit"))
                ::Sleep(50);
        }
        return data && data->IsDataAvailable(CF_TEXT) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
    }
    DROPEFFECT OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint) override
    {
        Log(m_file, "over");
        if (m_mode == L"die") {
            // The program ends in the middle of the source's call.
            Log(m_file, "dying");
            ::TerminateProcess(::GetCurrentProcess(), 3);
        }
        return DROPEFFECT_COPY;
    }
    void OnDragLeave(CWnd*) override { Log(m_file, "leave"); }
    BOOL OnDrop(CWnd*, COleDataObject*, DROPEFFECT, CPoint) override
    {
        Log(m_file, "drop");
        return TRUE;
    }

private:
    std::wstring m_file;
    std::wstring m_mode;
};

// A window with a logging drop target, kept in storage of the window's own
// that is cleared when the target goes, as a pane's memory is used again
// once it is gone: a call or release that reaches the target later fails
// for sure.
class TargetWindow : public CWnd {
public:
    ~TargetWindow() override { DropTarget(); }
    bool MakeTarget(const std::wstring& file, const std::wstring& mode)
    {
        m_file = file;
        m_target = new (m_storage) LoggingTarget(file, mode);
        return m_target->Register(this);
    }
    void DropTarget()
    {
        if (!m_target)
            return;
        m_target->~LoggingTarget();
        m_target = nullptr;
        std::memset(m_storage, 0, sizeof m_storage);
        Log(m_file, "gone");
    }

private:
    alignas(LoggingTarget) unsigned char m_storage[sizeof(LoggingTarget)];
    LoggingTarget* m_target = nullptr;  // in m_storage
    std::wstring m_file;
};

// Dragged data kept the same way: a release that reaches it once it is gone
// fails for sure.
class DataInStorage {
public:
    ~DataInStorage() { Drop(); }
    COleDataSource& Make()
    {
        Drop();
        m_data = new (m_storage) COleDataSource;
        m_data->CacheGlobalData(CF_TEXT, GlobalFromBytes(std::string("dragged", 8)));
        return *m_data;
    }
    COleDataSource& operator*() const { return *m_data; }
    void Drop()
    {
        if (!m_data)
            return;
        m_data->~COleDataSource();
        m_data = nullptr;
        std::memset(m_storage, 0, sizeof m_storage);
    }

private:
    alignas(COleDataSource) unsigned char m_storage[sizeof(COleDataSource)];
    COleDataSource* m_data = nullptr;  // in m_storage
};

const CPoint kSourceCentre(200, 375);
const CPoint kTargetCentre(750, 400);

bool MakeSourceWindow(CWnd& window)
{
    return window.CreateEx(0, TestWndClass(), L"drag source", WS_POPUP | WS_VISIBLE, 100, 300, 200, 150, nullptr,
                           nullptr);
}

bool MakeTargetWindow(TargetWindow& window)
{
    return window.CreateEx(0, TestWndClass(), L"drop target", WS_POPUP | WS_VISIBLE, 600, 300, 300, 200, nullptr,
                           nullptr);
}

// Presses over the source window, moves over the target window and runs
// the drag of data until it ends.
DROPEFFECT DragOverTheTarget(COleDataSource& data)
{
    EXPECT_TRUE(::SetCursorPos(kSourceCentre.x, kSourceCentre.y));
    SendMouse(MOUSEEVENTF_LEFTDOWN);
    PumpPending();
    SendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, kTargetCentre.x, kTargetCentre.y);
    CRect start(kSourceCentre.x - 2, kSourceCentre.y - 2, kSourceCentre.x + 2, kSourceCentre.y + 2);
    return data.DoDragDrop(DROPEFFECT_COPY, &start);
}

} // namespace

// The other program as the drop target.
TEST(DISABLED_DragTargetProgram, Serve)
{
    const std::wstring file = Environment(kFileVariable);
    ASSERT_FALSE(file.empty());
    ASSERT_TRUE(AfxOleInit());
    TargetWindow window;
    ASSERT_TRUE(MakeTargetWindow(window));
    ASSERT_TRUE(window.MakeTarget(file, Environment(kModeVariable)));
    PumpPending();
    Log(file, "ready");
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    while (std::chrono::steady_clock::now() < end && !Logged(file, "quit")) {
        PumpPending();
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
    window.DropTarget();
    window.DestroyWindow();
    // Whatever the drag left with this program's objects goes here.
    AfxOleTerm();
    Log(file, "ended");
}

// The other program as the drag's source: it drags over the test's target
// until the drag ends, then drops its data and ends OLE, which releases
// what the target left with it.
TEST(DISABLED_DragSourceProgram, Drag)
{
    const std::wstring file = Environment(kFileVariable);
    ASSERT_FALSE(file.empty());
    ASSERT_TRUE(AfxOleInit());
    CWnd window;
    ASSERT_TRUE(MakeSourceWindow(window));
    PumpPending();
    DataInStorage data;
    DragOverTheTarget(data.Make());
    data.Drop();
    window.DestroyWindow();
    AfxOleTerm();
    Log(file, "source whole");
}

// The other program as the drag's source, for a user's real hand (the
// pointer and keys of the X server, driven from outside): a press in its
// window starts the drag of its data; it says how the drag ended, then ends
// OLE, which releases whatever another program left with it.
TEST(DISABLED_DragSourceProgram, DragWhenTheUserPresses)
{
    const std::wstring file = Environment(kFileVariable);
    ASSERT_FALSE(file.empty());
    ASSERT_TRUE(AfxOleInit());
    CWnd window;
    ASSERT_TRUE(MakeSourceWindow(window));
    PumpPending();
    DataInStorage data;
    data.Make();
    Log(file, "source ready");
    bool pressed = false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    while (!pressed && std::chrono::steady_clock::now() < end) {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_LBUTTONDOWN && msg.hwnd == window.m_hWnd) {
                pressed = true;
                break;
            }
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        if (!pressed)
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
    ASSERT_TRUE(pressed);
    Log(file, "pressed");
    CRect start(kSourceCentre.x - 2, kSourceCentre.y - 2, kSourceCentre.x + 2, kSourceCentre.y + 2);
    const DROPEFFECT effect = (*data).DoDragDrop(DROPEFFECT_COPY, &start);
    Log(file, ("drag ended " + std::to_string(effect)).c_str());
    data.Drop();
    window.DestroyWindow();
    AfxOleTerm();
    Log(file, "source whole");
}

namespace {

class DragAcrossProgramsTest : public OleTest {
protected:
    void SetUp() override
    {
        OleTest::SetUp();
        wchar_t folder[MAX_PATH] = {};
        ::GetTempPathW(MAX_PATH, folder);
        m_file = std::wstring(folder) + L"drag-target-" + std::to_wstring(::GetCurrentProcessId()) + L".log";
        ::DeleteFileW(m_file.c_str());
        PumpPending();
        m_data.Make();
    }
    void TearDown() override
    {
        if (::GetAsyncKeyState(VK_LBUTTON) < 0)
            SendMouse(MOUSEEVENTF_LEFTUP);
        if (m_child) {
            if (TargetExitCode() == STILL_ACTIVE)
                ::TerminateProcess(m_child, 99);
            ::CloseHandle(m_child);
        }
        m_data.Drop();
        if (m_source.m_hWnd)
            m_source.DestroyWindow();
        ::DeleteFileW(m_file.c_str());
        OleTest::TearDown();
    }

    bool StartTarget(const wchar_t* mode)
    {
        return StartProgram(L"DISABLED_DragTargetProgram.Serve", mode) &&
               WaitFor([&] { return Logged(m_file, "ready") || ::WaitForSingleObject(m_child, 0) == WAIT_OBJECT_0; },
                       std::chrono::seconds(120)) &&
               Logged(m_file, "ready");
    }

    bool StartProgram(const wchar_t* test, const wchar_t* mode)
    {
        wchar_t self[MAX_PATH] = {};
        ::GetModuleFileNameW(nullptr, self, MAX_PATH);
        std::wstring command = std::wstring(L"\"") + self + L"\" --gtest_also_run_disabled_tests --gtest_filter=" + test;
        ::SetEnvironmentVariableW(kFileVariable, m_file.c_str());
        ::SetEnvironmentVariableW(kModeVariable, mode);
        STARTUPINFOW startup = {};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process = {};
        const BOOL started = ::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                              &startup, &process);
        ::SetEnvironmentVariableW(kFileVariable, nullptr);
        ::SetEnvironmentVariableW(kModeVariable, nullptr);
        if (!started)
            return false;
        ::CloseHandle(process.hThread);
        m_child = process.hProcess;
        return true;
    }

    // The target program's exit code once it has ended, after "quit". This
    // program answers its calls meanwhile: it still holds the dragged data.
    DWORD TargetExitCode()
    {
        Log(m_file, "quit");
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (::MsgWaitForMultipleObjects(1, &m_child, FALSE, 50, QS_ALLINPUT) != WAIT_OBJECT_0) {
            if (std::chrono::steady_clock::now() > end)
                return STILL_ACTIVE;
            PumpPending();
        }
        DWORD code = STILL_ACTIVE;
        ::GetExitCodeProcess(m_child, &code);
        return code;
    }

    // Presses over the source, moves over the target program's window and
    // runs the drag; hand does what the user's hand does meanwhile, on its
    // own thread. Answers the drag's effect; ended false when the drag
    // still ran a minute after hand was done (the target program is then
    // ended, which ends the drag).
    DROPEFFECT Drag(const std::function<void()>& hand, bool& ended)
    {
        if (!m_source.m_hWnd)
            EXPECT_TRUE(MakeSourceWindow(m_source));
        std::atomic<bool> done{false};
        std::atomic<bool> stuck{false};
        std::thread user([&] {
            hand();
            if (!WaitFor([&] { return done.load(); })) {
                stuck = true;
                ::TerminateProcess(m_child, 98);
            }
        });
        const DROPEFFECT effect = DragOverTheTarget(*m_data);
        done = true;
        user.join();
        ended = !stuck;
        return effect;
    }

    std::wstring m_file;
    CWnd m_source;
    DataInStorage m_data;
    HANDLE m_child = nullptr;
};

} // namespace

TEST_F(DragAcrossProgramsTest, ADragDropsOnATargetOfAnotherProgram)
{
    ASSERT_TRUE(StartTarget(L"answer"));
    bool ended = false;
    const DROPEFFECT effect = Drag(
        [&] {
            WaitFor([&] { return Logged(m_file, "over"); });
            SendMouse(MOUSEEVENTF_LEFTUP);
        },
        ended);
    EXPECT_TRUE(ended);
    EXPECT_EQ(DROPEFFECT_COPY, effect) << ReadAll(m_file);
    EXPECT_TRUE(Logged(m_file, "drop")) << ReadAll(m_file);
    EXPECT_EQ(0u, TargetExitCode());
}

// The drag's loop waits for the target's answer to each call: a target
// that stops answering kept the drag, and this program, waiting for good.
TEST_F(DragAcrossProgramsTest, ADragOverATargetThatStoppedAnsweringEndsWhenTheUserEndsIt)
{
    const struct {
        const char* name;
        std::function<void()> end;
    } rows[] = {
        {"the button let go", [] { SendMouse(MOUSEEVENTF_LEFTUP); }},
        {"Escape pressed", [] { SendKey(VK_ESCAPE); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(StartTarget(L"hang"));
        bool ended = false;
        const DROPEFFECT effect = Drag(
            [&] {
                WaitFor([&] { return Logged(m_file, "enter"); });
                row.end();
            },
            ended);
        EXPECT_TRUE(ended) << "the drag went on after the user ended it";
        EXPECT_EQ(DROPEFFECT_NONE, effect);
        EXPECT_FALSE(Logged(m_file, "drop"));
        if (::GetAsyncKeyState(VK_LBUTTON) < 0)
            SendMouse(MOUSEEVENTF_LEFTUP);
        // The target program comes back once it answers again, and ends well.
        EXPECT_EQ(0u, TargetExitCode());
        ::CloseHandle(m_child);
        m_child = nullptr;
        ::DeleteFileW(m_file.c_str());
    }
}

// A program that dies during a drag leaves the references it held to the
// other program's objects behind. The target's drop target holds the
// source's data from the drag's entering on: the data, gone by then, was
// released when OLE ended in the source, on freed memory.
TEST_F(DragAcrossProgramsTest, ATargetProgramThatDiesDuringTheDragLeavesTheSourceWhole)
{
    ASSERT_TRUE(StartTarget(L"hang"));
    HANDLE target = m_child;
    ASSERT_TRUE(StartProgram(L"DISABLED_DragSourceProgram.Drag", L""));
    HANDLE source = m_child;
    m_child = nullptr;
    EXPECT_TRUE(WaitFor([&] { return Logged(m_file, "enter"); }));
    ::TerminateProcess(target, 97);
    ::WaitForSingleObject(target, 60000);
    ::CloseHandle(target);
    SendMouse(MOUSEEVENTF_LEFTUP);
    // The source program crashed ending OLE, releasing the references of
    // the program that died.
    DWORD code = STILL_ACTIVE;
    if (::WaitForSingleObject(source, 120000) == WAIT_OBJECT_0)
        ::GetExitCodeProcess(source, &code);
    else
        ::TerminateProcess(source, 99);
    ::CloseHandle(source);
    EXPECT_EQ(0u, code);
    EXPECT_TRUE(Logged(m_file, "source whole")) << ReadAll(m_file);
}
