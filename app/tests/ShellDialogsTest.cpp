// The application's own dialogs under Xvfb, driven from a script thread as
// a user would: the preferences (what they show, the cache size check, what
// OK and Cancel keep), the start-up dialog (the picture of the button under
// the mouse, Enter, Esc, the check box), the About box (the picture's delay
// and speed, links and version line, the hidden spot) and the team picture.

#include "AppTestSupport.h"

#include "app/KavEggs.h"
#include "app/KavPrefDlg.h"
#include "resources/QuilletResource.h"
#include "resources/ShellDialogs.h"

#include "framework/dialogs/tests/FileDialogDriver.h"
#include "base/images/ImageManager.h"
#include "classlib/AfxRes.h"
#include "classlib/tests/AppTestSupport.h"
#include "classlib/tests/ForegroundTestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

// Counted in kilobytes, the unit the physical memory is given in, and 64 bits wide so that
// products such as 8 * kGigabyteKb (8388608) stay exact whatever they are multiplied by here.
constexpr uint64_t kGigabyteKb = 1024 * 1024;

// The tests find the warning box by this text and take their expected words from the string table,
// so rewording the resource needs no change in them.
CString LoadText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

// Sent rather than posted, so the answer comes from the dialog's own thread before this returns. A
// control that is not in the dialog reads as clear, because a message to a null window returns 0.
bool IsChecked(HWND dialog, int id)
{
    return ::SendMessageW(::GetDlgItem(dialog, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// A click on a button or box of another thread's dialog.
void Click(HWND dialog, int id)
{
    ::SendMessageW(::GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

// WM_SETTEXT replaces the whole content instead of adding to it. The call waits for the other
// thread to take the text, so a temporary string is good enough as its source.
void Type(HWND dialog, int id, const std::wstring& text)
{
    ::SendMessageW(::GetDlgItem(dialog, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// GetFocus would answer for the calling thread only, and the script runs on a thread of its own;
// GetGUIThreadInfo reads the focus of the dialog's thread. The result is null when the query fails
// or nothing there has the focus.
HWND FocusOf(DWORD thread)
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof(info);
    return ::GetGUIThreadInfo(thread, &info) ? info.hwndFocus : nullptr;
}

// The preferences dialog as it runs on a machine with that much memory.
class CTestPrefDlg : public CKavPrefDlg {
public:
    CTestPrefDlg(CKavPrefs& prefs, uint64_t physicalKb) : CKavPrefDlg(prefs), m_physicalKb(physicalKb) {}

protected:
    // Replaces the machine's real memory as the bound for the cache size, so the limits under test
    // are the same on every machine.
    uint64_t GetPhysicalMemoryKb() override { return m_physicalKb; }

private:
    uint64_t m_physicalKb;
};

// The scripts recognise the dialog by this title. If the resource's caption changes, this must
// change with it, or the wait ends without a window and the script leaves without pressing a
// button.
const std::wstring kPrefsCaption = L"Tessaform Quillet Preferences";

} // namespace

// ---- Preferences ----

TEST(PrefDlgNumbersTest, LeadingDigitsAndCacheLimits)
{
    // Reading stops at the first character that is not a digit, so a leading blank or sign gives
    // 0, just as empty text does. The 23-digit text does not fit in 64 bits and is expected to
    // come out as the ceiling of 2^50 instead of wrapping round to some small, plausible number.
    const std::pair<const wchar_t*, uint64_t> numbers[] = {
        {L"32", 32}, {L"12abc", 12}, {L"abc", 0}, {L"", 0}, {L"-5", 0}, {L" 7", 0}, {L"007", 7},
        {L"4194304", 4194304}, {L"99999999999999999999999", uint64_t(1) << 50},
    };
    for (const auto& [text, number] : numbers)
        EXPECT_EQ(number, ParseLeadingNumber(text)) << text;

    struct Case {
        uint64_t megabytes;
        uint64_t physicalKb;
        bool valid;
    };
    // A size must be above zero, below the physical memory, and its kilobytes must fit a signed
    // 32-bit field. 511 MB is 523264 KB, under the 524288 of the machine; 2097151 MB is 2147482624
    // KB and fits, while one megabyte more gives 2147483648 and does not. The last row is 2^60 KB
    // against a memory of 2^62, so only the field's width can refuse it.
    const Case cases[] = {
        {511, 512 * 1024, true},
        {512, 512 * 1024, false},        // equal to the memory
        {0, 512 * 1024, false},
        {2097151, uint64_t(1) << 40, true},    // the largest the 32-bit field holds
        {2097152, uint64_t(1) << 40, false},
        {4194304, uint64_t(1) << 40, false},   // its kilobytes need 33 bits
        {uint64_t(1) << 50, uint64_t(1) << 62, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.valid, IsValidCacheSize(c.megabytes, c.physicalKb)) << c.megabytes << " MB of " << c.physicalKb;
}

// Each row is written to the preferences, the dialog is opened on them, and the script reads the
// controls back before it cancels.
TEST_F(KavAppTest, PreferencesShowTheStoredValues)
{
    ASSERT_TRUE(Start());
    struct Case {
        int mode;
        int32_t cacheKb;
        bool showReport;
        bool wysiwyg;
        const wchar_t* defaultFile;
        int checkedRadio;   // 0: none
        const wchar_t* cacheText;
    };
    // The cache is stored in kilobytes and shown in whole megabytes, rounded down: 1500 / 1024
    // shows as 1. Mode 4 is the start dialog although its radio button heads the list, and the
    // unknown mode 7 must leave all the radio buttons clear.
    const Case cases[] = {
        {4, 32768, true, true, L"C:\\templates\\plain.kvn", IDC_PREF_START_DIALOG, L"32"},
        {0, 1500, false, true, L"", IDC_PREF_START_WIZARD, L"1"},
        {1, 65536, true, false, L"a.kvn", IDC_PREF_START_BROWSE, L"64"},
        {2, 1024, false, false, L"", IDC_PREF_START_LAST, L"1"},
        {3, 2048, true, true, L"", IDC_PREF_START_DEFAULT, L"2"},
        {7, 4096, true, true, L"", 0, L"4"},
    };
    const int radios[] = {IDC_PREF_START_DIALOG, IDC_PREF_START_WIZARD, IDC_PREF_START_BROWSE, IDC_PREF_START_LAST,
                          IDC_PREF_START_DEFAULT};
    for (const Case& c : cases) {
        CKavPrefs& prefs = m_app->GetPrefs();
        prefs.startUpMode = c.mode;
        prefs.imageCacheKb = c.cacheKb;
        prefs.showReportProperties = c.showReport;
        prefs.wysiwygFontList = c.wysiwyg;
        prefs.SetDefaultTemplate(c.defaultFile);
        // Collects every checked radio button instead of stopping at the first, so that two
        // checked at once would fail the comparison.
        std::vector<int> checked;
        std::wstring cacheText, defaultText;
        // These start as the opposite of what the row expects, so a script that never reached the
        // dialog cannot pass by accident.
        bool showReport = !c.showReport, wysiwyg = !c.wysiwyg;
        // The script runs on its own thread while DoModal holds this one. It writes to the locals
        // by reference, so they have to outlive it and are compared only after Finish.
        CDialogScript script([&](DWORD thread) {
            HWND dialog = WaitForThreadWindow(thread, DialogTitled(kPrefsCaption));
            if (!dialog)
                return;
            for (int id : radios)
                if (IsChecked(dialog, id))
                    checked.push_back(id);
            showReport = IsChecked(dialog, IDC_PREF_SHOW_REPORT_DIALOG);
            wysiwyg = IsChecked(dialog, IDC_PREF_WYSIWYG_FONTS);
            cacheText = WindowText(::GetDlgItem(dialog, IDC_PREF_IMAGE_CACHE));
            defaultText = WindowText(::GetDlgItem(dialog, IDC_PREF_DEFAULT_FILE));
            PressButton(dialog, IDCANCEL);
        });
        CTestPrefDlg dialog(prefs, 8 * kGigabyteKb);
        EXPECT_EQ(IDCANCEL, dialog.DoModal());
        script.Finish();
        EXPECT_TRUE(script.ScriptEnded());
        // A row with checkedRadio 0 expects an empty list, the others a list of exactly one id.
        EXPECT_EQ(c.checkedRadio ? std::vector<int>{c.checkedRadio} : std::vector<int>{}, checked) << c.mode;
        EXPECT_EQ(c.cacheText, cacheText) << c.cacheKb;
        EXPECT_EQ(c.defaultFile, defaultText);
        EXPECT_EQ(c.showReport, showReport);
        EXPECT_EQ(c.wysiwyg, wysiwyg);
    }
}

// Types a size and a template path, presses OK, and checks that a refused size keeps the dialog
// open and stores neither of them.
TEST_F(KavAppTest, PreferencesCheckTheCacheSizeAgainstMemory)
{
    ASSERT_TRUE(Start());
    // physicalKb is the memory the dialog believes in, storedKb the preference before it opens,
    // and resized tells whether the image caches must have been given a new limit.
    struct Case {
        const wchar_t* typed;
        uint64_t physicalKb;
        int32_t storedKb;       // before
        bool accepted;
        int32_t cacheKbAfter;
        bool resized;
    };
    // Accepted text is stored as megabytes times 1024, so "12abc" becomes 12 * 1024 = 12288.
    // Typing 32 over a stored 32768 is accepted but changes nothing, so the caches must not be
    // touched. 4194304 MB is 2^32 KB, which would be 0 if cut to 32 bits.
    const Case cases[] = {
        {L"64", 8 * kGigabyteKb, 32768, true, 65536, true},
        {L"32", 8 * kGigabyteKb, 32768, true, 32768, false},
        {L"12abc", 8 * kGigabyteKb, 32768, true, 12288, true},
        {L"511", 512 * 1024, 32768, true, 511 * 1024, true},
        {L"512", 512 * 1024, 32768, false, 32768, false},
        {L"4194304", uint64_t(1) << 40, 32768, false, 32768, false},
        {L"0", 8 * kGigabyteKb, 32768, false, 32768, false},
        {L"-5", 8 * kGigabyteKb, 32768, false, 32768, false},
        {L"abc", 8 * kGigabyteKb, 32768, false, 32768, false},
    };
    const CString invalid = LoadText(IDS_VALID_NUMBER);
    for (const Case& c : cases) {
        CKavPrefs& prefs = m_app->GetPrefs();
        prefs.imageCacheKb = c.storedKb;
        // Emptied for each row, so that the path typed below can only be in the preferences
        // afterwards if this run's OK stored it.
        prefs.SetDefaultTemplate(L"");
        // The caches at a size no case types: a resize shows as a change.
        GetImageManager().SetCacheLimits(4096);
        // Read after the limit above is set; the comparison at the end of the row is against this
        // capacity and not against the stored preference.
        const uint32_t untouched = GetImageManager().GetThumbnailCapacity();
        bool warned = false, stayedOpen = false, focusOnCache = false;
        CDialogScript script([&](DWORD thread) {
            HWND dialog = WaitForThreadWindow(thread, DialogTitled(kPrefsCaption));
            if (!dialog)
                return;
            Type(dialog, IDC_PREF_IMAGE_CACHE, c.typed);
            // Typed in the refused rows too: they prove that a bad cache size also keeps the
            // template from being stored.
            Type(dialog, IDC_PREF_DEFAULT_FILE, L"C:\\t\\chosen.kvn");
            PressButton(dialog, IDOK);
            // An accepted OK closes the dialog, so there is no box to wait for and the window
            // handle must not be used any more.
            if (c.accepted)
                return;
            HWND box = WaitForThreadWindow(thread, MessageBoxShowing(invalid.GetString()));
            warned = box != nullptr;
            if (!box)
                return;
            PressButton(box, IDOK);
            // The dialog's visibility and focus mean something only once the warning has gone,
            // whether it has been destroyed or merely hidden.
            WaitFor([&] { return !::IsWindow(box) || !::IsWindowVisible(box); });
            stayedOpen = ::IsWindowVisible(dialog) != FALSE;
            // The focus moves on the dialog's thread some time after the box closes, so it is
            // polled for; a single look could come too early.
            focusOnCache = WaitFor([&] { return FocusOf(thread) == ::GetDlgItem(dialog, IDC_PREF_IMAGE_CACHE); },
                                   std::chrono::seconds(60));
            // The refused dialog is still running its modal loop; without this Cancel, DoModal
            // below would not return.
            PressButton(dialog, IDCANCEL);
        });
        CTestPrefDlg dialog(prefs, c.physicalKb);
        EXPECT_EQ(c.accepted ? IDOK : IDCANCEL, dialog.DoModal()) << c.typed;
        script.Finish();
        EXPECT_TRUE(script.ScriptEnded()) << c.typed;
        EXPECT_EQ(c.cacheKbAfter, prefs.imageCacheKb) << c.typed;
        // Any change from the capacity noted before the dialog opened counts as a resize, so no
        // row has to know how a limit is divided among the caches.
        EXPECT_EQ(c.resized, GetImageManager().GetThumbnailCapacity() != untouched) << c.typed;
        EXPECT_EQ(c.accepted ? L"C:\\t\\chosen.kvn" : L"", prefs.GetDefaultTemplate()) << c.typed;
        if (!c.accepted) {
            EXPECT_TRUE(warned) << c.typed;
            EXPECT_TRUE(stayedOpen) << c.typed;
            EXPECT_TRUE(focusOnCache) << c.typed;
        }
    }
    EXPECT_TRUE(m_app->prompts.empty()) << "the warning is the system's message box";
}

// Covers the three ways out of the dialog: OK, Cancel, and an OK refused for its cache size
// followed by Cancel.
TEST_F(KavAppTest, PreferencesOkStoresTheChoicesAndCancelNothing)
{
    ASSERT_TRUE(Start());
    struct Case {
        const char* name;
        bool okFirstWithInvalidSize;   // then Cancel
        bool ok;
        int modeAfter;
        bool showReportAfter;
        bool wysiwygAfter;
    };
    // In the last row the start-up mode and the two boxes are expected to be stored although the
    // dialog ends with Cancel: the refused OK has already written them, and Cancel does not take
    // them back. Only the cache size stays as it was.
    const Case cases[] = {
        {"ok", false, true, 3, false, false},
        {"cancel", false, false, 4, true, true},
        {"invalid size, then cancel", true, false, 3, false, false},
    };
    for (const Case& c : cases) {
        CKavPrefs& prefs = m_app->GetPrefs();
        // Mode 4 and both boxes on are the state every row starts from, so the one click on each
        // control below always changes it and always in the same direction.
        prefs.startUpMode = 4;
        prefs.showReportProperties = true;
        prefs.wysiwygFontList = true;
        prefs.imageCacheKb = 32768;
        CDialogScript script([&](DWORD thread) {
            HWND dialog = WaitForThreadWindow(thread, DialogTitled(kPrefsCaption));
            if (!dialog)
                return;
            // These clicks are sent, so each has been handled by the time the next is made. The
            // boxes start ticked, and one click clears them.
            Click(dialog, IDC_PREF_START_DEFAULT);
            Click(dialog, IDC_PREF_SHOW_REPORT_DIALOG);
            Click(dialog, IDC_PREF_WYSIWYG_FONTS);
            if (c.okFirstWithInvalidSize) {
                Type(dialog, IDC_PREF_IMAGE_CACHE, L"0");
                PressButton(dialog, IDOK);
                if (HWND box = WaitForThreadWindow(thread, MessageBoxShowing(LoadText(IDS_VALID_NUMBER).GetString())))
                    PressButton(box, IDOK);
            }
            // The refused row has ok set to false, so after its warning is dismissed this presses
            // Cancel.
            PressButton(dialog, c.ok ? IDOK : IDCANCEL);
        });
        CTestPrefDlg dialog(prefs, 8 * kGigabyteKb);
        EXPECT_EQ(c.ok ? IDOK : IDCANCEL, dialog.DoModal()) << c.name;
        script.Finish();
        EXPECT_EQ(c.modeAfter, prefs.startUpMode) << c.name;
        EXPECT_EQ(c.showReportAfter, prefs.showReportProperties) << c.name;
        EXPECT_EQ(c.wysiwygAfter, prefs.wysiwygFontList) << c.name;
        // Holds in all rows: 32768 is shown as 32, which OK turns back into 32768, and the typed 0
        // is refused.
        EXPECT_EQ(32768, prefs.imageCacheKb) << c.name;
    }
}

// Opens the file dialog twice from the Browse button, first cancelling it and then choosing a
// file, and reads the template field after each.
TEST_F(KavAppTest, PreferencesBrowsePutsTheChosenTemplateInTheField)
{
    ASSERT_TRUE(Start());
    wchar_t temp[MAX_PATH] = L"";
    ::GetTempPathW(MAX_PATH, temp);
    // An empty file of this name is created before the dialog opens, so that the choice names
    // something that exists. The blank in the name checks that it reaches the field whole.
    const std::wstring chosen = std::wstring(temp) + L"ap7 default.kvn";
    ::CloseHandle(::CreateFileW(chosen.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    m_app->GetPrefs().SetDefaultTemplate(L"C:\\old.kvn");
    std::wstring shown, afterCancel;
    CDialogScript script([&](DWORD thread) {
        HWND dialog = WaitForThreadWindow(thread, DialogTitled(kPrefsCaption));
        if (!dialog)
            return;
        // A cancelled choice leaves the field alone.
        PressButton(dialog, IDC_PREF_BROWSE);
        if (HWND files = WaitForThreadWindow(thread, IsFileDialog))
            PressButton(files, IDCANCEL);
        // A timeout of zero makes the inner call a single look, repeated until no file dialog is
        // found. Without this the second search below could pick up the first dialog while it is
        // still closing.
        WaitFor([&] { return !WaitForThreadWindow(thread, IsFileDialog, std::chrono::milliseconds(0)); });
        afterCancel = WindowText(::GetDlgItem(dialog, IDC_PREF_DEFAULT_FILE));
        PressButton(dialog, IDC_PREF_BROWSE);
        HWND files = WaitForThreadWindow(thread, IsFileDialog);
        if (!files)
            return;
        TypeFileName(files, chosen);
        PressButton(files, IDOK);
        // The field is filled by the dialog's thread after the file dialog has closed, so the
        // script waits for the text. If it never comes, the read below still reports what was
        // there.
        WaitFor([&] { return WindowText(::GetDlgItem(dialog, IDC_PREF_DEFAULT_FILE)) == chosen; },
                std::chrono::seconds(60));
        shown = WindowText(::GetDlgItem(dialog, IDC_PREF_DEFAULT_FILE));
        PressButton(dialog, IDCANCEL);
    });
    CTestPrefDlg dialog(m_app->GetPrefs(), 8 * kGigabyteKb);
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
    script.Finish();
    EXPECT_EQ(L"C:\\old.kvn", afterCancel);
    EXPECT_EQ(chosen, shown);
    // Browse changes only the field; the preference would be written by OK.
    EXPECT_EQ(L"C:\\old.kvn", m_app->GetPrefs().GetDefaultTemplate()) << "Cancel keeps the stored template";
    ::DeleteFileW(chosen.c_str());
}

// ---- Start-up dialog ----

namespace {

// Recognised by its picture control and not by a caption, so that a message box or another dialog
// on the same thread is not taken for it.
bool IsStartupDialog(HWND window)
{
    return IsDialogClass(window) && ::GetDlgItem(window, IDC_STARTUP_PICTURE) != nullptr;
}

// The pixels of a bitmap resource of this program, row by row.
std::vector<COLORREF> BitmapPixels(UINT id, SIZE& size)
{
    std::vector<COLORREF> pixels;
    // The null module is the running program, so the test program itself has to carry these
    // resources. LR_CREATEDIBSECTION keeps the bitmap's own pixel format instead of converting it
    // to the display's.
    auto bitmap = static_cast<HBITMAP>(::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0,
                                                     0, LR_CREATEDIBSECTION));
    // Callers tell a failed load by the empty result; size is then left as it was passed in.
    if (!bitmap)
        return pixels;
    BITMAP info = {};
    ::GetObjectW(bitmap, sizeof(info), &info);
    size = {info.bmWidth, info.bmHeight};
    HDC memory = ::CreateCompatibleDC(nullptr);
    // The previous bitmap is kept because a bitmap has to be selected out of its device context
    // before it can be deleted.
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    for (int y = 0; y < info.bmHeight; ++y)
        for (int x = 0; x < info.bmWidth; ++x)
            pixels.push_back(::GetPixel(memory, x, y));
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
    ::DeleteObject(bitmap);
    return pixels;
}

// Takes a rectangle in screen coordinates. It is copied to memory in one go, so that all the
// pixels come from about the same moment, and read row by row in the order BitmapPixels uses,
// which lets the two be compared index by index.
std::vector<COLORREF> ScreenPixels(const RECT& rect)
{
    std::vector<COLORREF> pixels;
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    HDC screen = ::GetDC(nullptr);
    HDC memory = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    ::BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(::GetPixel(memory, x, y));
    ::SelectObject(memory, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);
    return pixels;
}

// The share of pixels (0 to 1) that match within a small tolerance.
double Likeness(const std::vector<COLORREF>& a, const std::vector<COLORREF>& b)
{
    // Pictures of different sizes have nothing in common here, and the test for empty avoids
    // dividing by zero at the end.
    if (a.size() != b.size() || a.empty())
        return 0.0;
    size_t same = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        const int dr = std::abs(GetRValue(a[i]) - GetRValue(b[i]));
        const int dg = std::abs(GetGValue(a[i]) - GetGValue(b[i]));
        const int db = std::abs(GetBValue(a[i]) - GetBValue(b[i]));
        // All three channels must be within 8: a red of 200 matches 208 but not 209. This absorbs
        // the rounding of a display with fewer colours than the bitmap.
        if (dr <= 8 && dg <= 8 && db <= 8)
            ++same;
    }
    return double(same) / double(a.size());
}

// The mouse moving over a control of another thread's dialog.
void HoverOver(HWND control)
{
    // The real pointer goes there too, so that no later move takes the hover away.
    POINT at = {5, 5};
    ::ClientToScreen(control, &at);
    ::SetCursorPos(at.x, at.y);
    ::PostMessageW(control, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
}

} // namespace

// Hovers over the template choice, waits until the screen shows that choice's picture, then
// presses Enter and expects the hovered choice to be the command.
TEST_F(KavAppTest, StartupDialogShowsTheHoveredChoiceAndEnterTakesIt)
{
    ASSERT_TRUE(Start());
    m_app->realStartupDialog = true;
    m_app->GetPrefs().startUpMode = CKavPrefs::kStartDialog;
    SIZE pictureSize = {};
    const std::vector<COLORREF> templatePicture = BitmapPixels(IDB_STARTUP_ABOUT_TEMPLATE, pictureSize);
    SIZE newSize = {};
    const std::vector<COLORREF> newPicture = BitmapPixels(IDB_STARTUP_ABOUT_NEW, newSize);
    ASSERT_FALSE(templatePicture.empty());
    // Both start at the failing end, so the expectations below hold only if the screen has really
    // been compared.
    double likeTemplate = 0.0, likeNew = 1.0;
    RECT pictureRect = {};
    bool shown = false;
    CDialogScript script([&](DWORD thread) {
        HWND dialog = WaitForThreadWindow(thread, IsStartupDialog);
        if (!dialog)
            return;
        HWND picture = ::GetDlgItem(dialog, IDC_STARTUP_PICTURE);
        ::GetWindowRect(picture, &pictureRect);
        // The dialog repaints its picture for the hovered choice.
        shown = InForeground(dialog, [&] {
            HoverOver(::GetDlgItem(dialog, IDC_STARTUP_TEMPLATE));
            // Repeated until the dialog has repainted: each round captures the screen again and
            // keeps the last two scores, which the failure messages and the check against the
            // other picture use.
            return PumpUntil([&] {
                const std::vector<COLORREF> screen = ScreenPixels(pictureRect);
                likeTemplate = Likeness(screen, templatePicture);
                likeNew = Likeness(screen, newPicture);
                return likeTemplate > 0.97;
            });
        });
        // Enter, as the keyboard gives it to the focused button.
        HWND focus = FocusOf(thread);
        ::PostMessageW(focus ? focus : dialog, WM_KEYDOWN, VK_RETURN, 1);
    });
    // Does not return while the dialog is open; the script above has to end it.
    m_app->RunStartupAction();
    script.Finish();
    EXPECT_TRUE(script.ScriptEnded());
    EXPECT_EQ(pictureSize.cx, pictureRect.right - pictureRect.left) << "the control takes the picture's size";
    EXPECT_EQ(pictureSize.cy, pictureRect.bottom - pictureRect.top);
    EXPECT_TRUE(shown) << "the screen shows picture 2550: " << likeTemplate;
    EXPECT_LT(likeNew, 0.9) << "and no longer picture 2548";
    EXPECT_EQ(std::vector<UINT>{ID_NEW_FROM_TEMPLATE}, m_app->commands);
    // The check box was not ticked, so the dialog must come again at the next start.
    EXPECT_EQ(CKavPrefs::kStartDialog, m_app->GetPrefs().startUpMode);
}

// Runs the dialog with each way of closing it, with and without the check box ticked, and checks
// the command sent and the mode kept.
TEST_F(KavAppTest, StartupDialogEscapeAndTheCheckBox)
{
    ASSERT_TRUE(Start());
    m_app->realStartupDialog = true;
    struct Case {
        const char* name;
        bool tick;
        int button;        // 0: Esc
        std::vector<UINT> commands;
        int modeAfter;
    };
    // Esc still starts a new document, but it ignores the tick: the mode stays 4. Only a tick
    // followed by a choice changes it, to 3, the default template.
    const Case cases[] = {
        {"Esc at once", false, 0, {ID_FILE_NEW}, 4},
        {"Esc with the box ticked", true, 0, {ID_FILE_NEW}, 4},
        {"open, box ticked", true, IDC_STARTUP_OPEN, {ID_FILE_OPEN}, 3},
        {"new, box clear", false, IDC_STARTUP_NEW, {ID_FILE_NEW}, 4},
    };
    for (const Case& c : cases) {
        // The application keeps adding to this list, so without clearing it a row would also see
        // the commands of the rows before it.
        m_app->commands.clear();
        m_app->GetPrefs().startUpMode = CKavPrefs::kStartDialog;
        CDialogScript script([&](DWORD thread) {
            HWND dialog = WaitForThreadWindow(thread, IsStartupDialog);
            if (!dialog)
                return;
            // The click is sent, so the tick is in place before the button or Esc closes the
            // dialog.
            if (c.tick)
                Click(dialog, IDC_STARTUP_DONT_SHOW);
            if (c.button) {
                Click(dialog, c.button);
                return;
            }
            HWND focus = FocusOf(thread);
            ::PostMessageW(focus ? focus : dialog, WM_KEYDOWN, VK_ESCAPE, 1);
        });
        // Esc takes the choice the mouse was last over: the pointer stays in
        // a corner, away from the dialog, for as long as it is open.
        ::SetCursorPos(::GetSystemMetrics(SM_CXSCREEN) - 1, ::GetSystemMetrics(SM_CYSCREEN) - 1);
        m_app->RunStartupAction();
        script.Finish();
        EXPECT_TRUE(script.ScriptEnded()) << c.name;
        EXPECT_EQ(c.commands, m_app->commands) << c.name;
        EXPECT_EQ(c.modeAfter, m_app->GetPrefs().startUpMode) << c.name;
    }
    // The ticked box's mode is what the next start reads.
    m_app->SaveSettings();
    DWORD stored = 0, size = sizeof(stored);
    // The type flag makes the read fail unless the value is stored as a DWORD, and the assertion
    // keeps a missing value from being taken for 0.
    ASSERT_EQ(ERROR_SUCCESS, ::RegGetValueW(HKEY_CURRENT_USER, kPrefsKey, L"StartUpMode", RRF_RT_REG_DWORD, nullptr,
                                            &stored, &size));
    EXPECT_EQ(4u, stored) << "the last case left the box clear";
}

// The counterpart of the last row above: with the box ticked and a choice made, the mode must
// reach the registry as 3 and not just the preferences in memory.
TEST_F(KavAppTest, StartupDialogTickedBoxIsStoredForTheNextStart)
{
    ASSERT_TRUE(Start());
    m_app->realStartupDialog = true;
    m_app->GetPrefs().startUpMode = CKavPrefs::kStartDialog;
    CDialogScript script([&](DWORD thread) {
        if (HWND dialog = WaitForThreadWindow(thread, IsStartupDialog)) {
            Click(dialog, IDC_STARTUP_DONT_SHOW);
            Click(dialog, IDC_STARTUP_TEMPLATE);
        }
    });
    m_app->RunStartupAction();
    script.Finish();
    EXPECT_EQ(std::vector<UINT>{ID_NEW_FROM_TEMPLATE}, m_app->commands);
    m_app->SaveSettings();
    DWORD stored = 0, size = sizeof(stored);
    ASSERT_EQ(ERROR_SUCCESS, ::RegGetValueW(HKEY_CURRENT_USER, kPrefsKey, L"StartUpMode", RRF_RT_REG_DWORD, nullptr,
                                            &stored, &size));
    EXPECT_EQ(3u, stored);
}

// The label is painted into the background bitmap while the box is a real control, so nothing but
// their coordinates keeps them together. The test finds the label's ink in the bitmap and compares
// its place with the box's.
TEST_F(KavAppTest, StartupDialogCheckBoxSitsBesideItsLabel)
{
    ASSERT_TRUE(Start());
    m_app->realStartupDialog = true;
    m_app->GetPrefs().startUpMode = CKavPrefs::kStartDialog;
    // The label is the background picture's only ink below the choice
    // picture: its box in the picture.
    SIZE backSize = {};
    const std::vector<COLORREF> back = BitmapPixels(IDB_STARTUP_BACKGROUND, backSize);
    ASSERT_FALSE(back.empty());
    RECT picture = {}, box = {}, background = {};
    CDialogScript script([&](DWORD thread) {
        HWND dialog = WaitForThreadWindow(thread, IsStartupDialog);
        if (!dialog)
            return;
        // Brings all three rectangles from screen to the dialog's client coordinates, so that they
        // can be compared wherever the dialog opens. The count of 2 converts both corners of each.
        for (const auto& [id, rect] : {std::pair{IDC_STARTUP_PICTURE, &picture}, std::pair{IDC_STARTUP_DONT_SHOW, &box},
                                       std::pair{IDC_STARTUP_BACKGROUND, &background}}) {
            HWND control = ::GetDlgItem(dialog, id);
            ::GetWindowRect(control, rect);
            ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(rect), 2);
        }
        HWND focus = FocusOf(thread);
        ::PostMessageW(focus ? focus : dialog, WM_KEYDOWN, VK_ESCAPE, 1);
    });
    m_app->RunStartupAction();
    script.Finish();
    ASSERT_TRUE(script.ScriptEnded());
    // Starts inside out, with left and top at the far edge and right and bottom at -1, so the
    // first dark pixel sets all four sides.
    RECT label = {backSize.cx, backSize.cy, -1, -1};
    // Rows here belong to the bitmap, so the choice picture's bottom edge is first made relative
    // to the top of the background control. Starting below it keeps anything drawn higher up out
    // of the label's box.
    for (int y = picture.bottom - background.top; y < backSize.cy; ++y)
        for (int x = 0; x < backSize.cx; ++x) {
            const COLORREF c = back[size_t(y) * size_t(backSize.cx) + size_t(x)];
            // Dark means that the three channels average below 128, a sum under 384.
            if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 128) {
                label = {std::min<LONG>(label.left, x), std::min<LONG>(label.top, y), std::max<LONG>(label.right, x + 1),
                         std::max<LONG>(label.bottom, y + 1)};
            }
        }
    // If no dark pixel was found the box is still inside out and left is greater than right. The
    // shift that follows moves it from the bitmap into the dialog's coordinates.
    ASSERT_LT(label.left, label.right) << "the background has the check box's label under the picture";
    ::OffsetRect(&label, background.left, background.top);
    const LONG middle = (box.top + box.bottom) / 2;
    EXPECT_GE(middle, label.top) << "the box's middle is on the label's line";
    EXPECT_LE(middle, label.bottom);
    EXPECT_LE(box.right, label.left) << "the box comes before its label";
    EXPECT_LE(label.left - box.right, 10) << "and right beside it";
    EXPECT_GE(box.right - box.left, 13) << "the whole box shows";
}

// ---- About box ----

namespace {

// The About box on the test's clock. Once open it stops its own scrolling
// timer and runs the test's ticks, each at the time since the box was made
// that the test gives, then ends itself: what a tick does depends only on
// that time, never on the machine's pace.
class CRecordingAboutDialog : public CQVAboutDialog {
public:
    struct Tick {
        bool started;
        int offset;
    };
    std::vector<DWORD> tickTimes;   // since the box was made, one per tick
    std::vector<Tick> ticks;
    // Whether the dialog had set its scrolling timer itself. The ticks below are sent by hand and
    // would hide a timer that was never started.
    bool hadTimer = false;
    std::wstring linkTargets[2];

    CRecordingAboutDialog() : CQVAboutDialog(IDD_ABOUT, nullptr) {}

    BOOL OnInitDialog() override
    {
        // The base class goes first because it is expected to set the timer that the next line
        // removes.
        const BOOL result = CQVAboutDialog::OnInitDialog();
        // KillTimer fails when there is no such timer, so its result doubles as the check that one
        // was running. With it gone no real tick can slip in between the test's own.
        hadTimer = ::KillTimer(m_hWnd, kScrollTimerId) != FALSE;
        // Posted and not run here, so that the ticks begin only after initialisation has returned
        // and the dialog is in its message loop.
        PostMessage(WM_COMMAND, kRunTicks);
        return result;
    }

protected:
    // The clock is the construction time plus whatever the current tick says, so it moves only
    // when OnCommand sets m_elapsed.
    DWORD GetTickNow() const override { return GetConstructionTime() + m_elapsed; }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (LOWORD(wParam) != kRunTicks)
            return CQVAboutDialog::OnCommand(wParam, lParam);
        for (DWORD time : tickTimes) {
            m_elapsed = time;
            // Sent, so the handler has finished before the state is recorded on the next line. The
            // recorded list therefore has one entry per time, in the same order.
            SendMessage(WM_TIMER, kScrollTimerId);
            ticks.push_back({HasStarted(), GetScrollOffset()});
        }
        // Read while the dialog still exists, since the link controls belong to it.
        for (int i = 0; i < 2; ++i)
            linkTargets[i] = GetLink(i)->GetImp()->GetTarget().GetString();
        EndDialog(IDOK);
        return TRUE;
    }

private:
    // A command number for this class alone. It must differ from the ids of the dialog's controls,
    // or one of their commands would start the ticks.
    static constexpr UINT kRunTicks = 0x7F01;
    DWORD m_elapsed = 0;
};

// The hidden spot's handler, counting the pictures it would open.
class CCountingEggs : public CKavEggs {
public:
    // Keeps a reference, so the list must outlive the handler, which the dialog owns once it has
    // been passed on.
    explicit CCountingEggs(std::vector<bool>& opened) : m_opened(opened) {}
    void OnClick(int reserved, int x, int y) override
    {
        // Cleared before each click and set only if the base class decides to show the picture.
        // Every click adds one entry, hit or miss, so the results line up with the clicks made.
        m_opening = false;
        CKavEggs::OnClick(reserved, x, y);
        m_opened.push_back(m_opening);
    }

protected:
    // Records the decision instead of opening the window, which would otherwise have to be closed
    // after each hit.
    void ShowTeamPicture() override { m_opening = true; }

private:
    std::vector<bool>& m_opened;
    bool m_opening = false;
};

// Posted, so that the script is not held up when a click opens a dialog. The coordinates are
// relative to the window's client area.
void PostClick(HWND window, int x, int y)
{
    ::PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    ::PostMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

const std::wstring kAboutCaption = L"About Tessaform Quillet";

} // namespace

TEST_F(KavAppTest, AboutPictureWaitsThreeSecondsThenMovesOnePixelPerTick)
{
    ASSERT_TRUE(Start());
    // Offsets are negative because the picture moves up or left from its starting place, one pixel
    // for each tick once it has started.
    const struct {
        DWORD time;   // since the box was made
        bool started;
        int offset;
    } rows[] = {
        {0, false, 0},    {15, false, 0},   {1500, false, 0}, {2999, false, 0},
        // One pixel a tick from the first tick at three seconds, however
        // far apart the ticks come.
        {3000, true, -1}, {3000, true, -2}, {3015, true, -3}, {3100, true, -4}, {9000, true, -5},
    };
    CRecordingAboutDialog dialog;
    dialog.m_productName = L"Product";
    dialog.m_productAddress = L"https://www.example.com/p/";
    dialog.m_companyName = L"Company";
    dialog.m_companyAddress = L"https://www.example.com/c/";
    for (const auto& row : rows)
        dialog.tickTimes.push_back(row.time);
    EXPECT_EQ(IDOK, dialog.DoModal());
    EXPECT_TRUE(dialog.hadTimer) << "the box set no scrolling timer";
    EXPECT_EQ(L"https://www.example.com/p/", dialog.linkTargets[0]);
    EXPECT_EQ(L"https://www.example.com/c/", dialog.linkTargets[1]);
    // An assertion, because the loop below indexes both lists by the same number.
    ASSERT_EQ(std::size(rows), dialog.ticks.size());
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(testing::Message() << "tick at " << rows[i].time << " ms");
        EXPECT_EQ(rows[i].started, dialog.ticks[i].started);
        EXPECT_EQ(rows[i].offset, dialog.ticks[i].offset);
    }
}

// Opens the box through the menu command, reads its texts, clicks the hidden spot and then closes
// the team picture before the box itself.
TEST_F(KavAppTest, AboutCommandShowsLinksVersionAndTheTeamBehindItsSpot)
{
    ASSERT_TRUE(Start());
    std::wstring product, company, version, productTarget, companyTarget;
    RECT team = {};
    bool teamClosed = false;
    CDialogScript script([&](DWORD thread) {
        HWND about = WaitForThreadWindow(thread, DialogTitled(kAboutCaption));
        if (!about)
            return;
        product = WindowText(::GetDlgItem(about, IDC_ABOUT_PRODUCT_LINK));
        company = WindowText(::GetDlgItem(about, IDC_ABOUT_COMPANY_LINK));
        version = WindowText(::GetDlgItem(about, IDC_ABOUT_VERSION));
        // This point is nine pixels below the middle of the spot, on its very edge.
        PostClick(about, 233, 236);
        HWND picture = WaitForThreadWindow(thread, DialogTitled(L"Our Team"));
        if (!picture)
            return;
        ::GetWindowRect(picture, &team);
        PostClick(picture, 10, 10);
        // Waits for the window to be destroyed, so that the box below is no longer covered by a
        // dialog when its OK is pressed.
        teamClosed = WaitFor([&] { return !::IsWindow(picture); });
        PressButton(about, IDOK);
    });
    // Returns only when the box has closed, so the script has to press its OK.
    Frame()->SendMessage(WM_COMMAND, ID_APP_ABOUT);
    script.Finish();
    EXPECT_TRUE(script.ScriptEnded());
    EXPECT_EQ(L"Tessaform Quillet", product);
    EXPECT_EQ(L"Quorvan", company);
    EXPECT_EQ(std::wstring(L"Version ") + m_app->GetVersionString().GetString(), version);
    // A COLORREF holds blue in its high byte: this is red 0x00, green 0x7C, blue 0xC3.
    EXPECT_EQ(0xC37C00u, GetAboutSettings().pictureBackground);
    EXPECT_EQ(L"https://www.example.com/quorvan/", std::wstring(LoadText(IDS_COMPANY_URL).GetString()));
    EXPECT_EQ(320, team.right - team.left) << "the window takes the picture's size";
    EXPECT_EQ(240, team.bottom - team.top);
    EXPECT_TRUE(teamClosed) << "a click closes the picture";
}

TEST_F(KavAppTest, AboutSpotIsACircleOfNinePixels)
{
    ASSERT_TRUE(Start());
    // The middle is (233, 227) and a click counts when its squared distance is at most 81. (239,
    // 233) gives 36 + 36 = 72 and opens; (240, 233) gives 49 + 36 = 85 and does not, although a
    // square of the same size would contain it. (233, 236) gives exactly 81, (233, 237) gives 100.
    const std::pair<POINT, bool> clicks[] = {
        {{233, 227}, true}, {{233, 236}, true}, {{233, 237}, false}, {{224, 227}, true},
        {{223, 227}, false}, {{240, 233}, false}, {{239, 233}, true}, {{10, 10}, false},
    };
    // Declared before the dialog so that it is destroyed after it: the handler the dialog owns
    // writes here.
    std::vector<bool> opened;
    CQVAboutDialog dialog(IDD_ABOUT, nullptr);
    dialog.SetEggsHelper(std::make_unique<CCountingEggs>(opened));
    CDialogScript script([&](DWORD thread) {
        HWND about = WaitForThreadWindow(thread, DialogTitled(kAboutCaption));
        if (!about)
            return;
        for (const auto& click : clicks)
            PostClick(about, click.first.x, click.first.y);
        PressButton(about, IDOK);
    });
    EXPECT_EQ(IDOK, dialog.DoModal());
    script.Finish();
    // One entry per click must be there before the two lists are compared by index; a lost click
    // would shift all the later results.
    ASSERT_EQ(std::size(clicks), opened.size());
    for (size_t i = 0; i < opened.size(); ++i)
        EXPECT_EQ(clicks[i].second, opened[i]) << clicks[i].first.x << ", " << clicks[i].first.y;
}

TEST_F(KavAppTest, TeamPictureWithoutItsDataKeepsTheResourceSize)
{
    ASSERT_TRUE(Start());
    class CNoPictureDlg : public CEggsDlg {
    protected:
        // Reports success but hands over bytes that are no picture, so it is the decoding that
        // fails and not the lookup of the data.
        bool GetPictureData(const void*& bytes, int& length) override
        {
            // Static, because the caller uses the pointer after this function has returned.
            static const char damaged[] = "not a picture";
            bytes = damaged;
            length = sizeof(damaged);
            return true;
        }
    };
    CRect shown;
    CDialogScript script([&](DWORD thread) {
        if (HWND picture = WaitForThreadWindow(thread, DialogTitled(L"Our Team"))) {
            ::GetWindowRect(picture, &shown);
            // A click closes the window even without a picture, and DoModal below then returns
            // IDOK.
            PostClick(picture, 5, 5);
        }
    });
    CNoPictureDlg dialog;
    EXPECT_EQ(IDOK, dialog.DoModal());
    script.Finish();
    EXPECT_FALSE(dialog.HasPicture());
    EXPECT_GT(shown.Width(), 320) << "the dialog resource is larger than the picture";
}
