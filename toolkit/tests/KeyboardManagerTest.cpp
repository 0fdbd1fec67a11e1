// The keyboard manager on the toolkit test application: accelerator tables
// stored as 6-byte records, barred commands, values that hold no table,
// Reset All, and keys installed while the frame runs; then the key edit of
// the Keyboard page capturing combinations from key messages.

#include "ControlTestResource.h"
#include "ToolkitAppFixture.h"

#include "toolkit/commandbars/ZYSPToolBar.h"
#include "toolkit/customize/ZYSPKeyAssign.h"
#include "toolkit/customize/ZYSPKeyboardManager.h"

#include "classlib/Dialog.h"
#include "classlib/DocManager.h"
#include "classlib/tests/ForegroundTestSupport.h"
#include "classlib/tests/ImportCounter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

// Asks for the count first with a null buffer, then copies that many entries. A null handle or a
// table without entries gives an empty vector, so callers need no check of their own.
std::vector<ACCEL> Entries(HACCEL table)
{
    std::vector<ACCEL> entries;
    const int count = table ? ::CopyAcceleratorTableW(table, nullptr, 0) : 0;
    if (count > 0) {
        entries.resize(static_cast<size_t>(count));
        ::CopyAcceleratorTableW(table, entries.data(), count);
    }
    return entries;
}

// GetFocus under Wine is a trip to the server each.
using GetFocusCounter = ImportCounter<HWND(WINAPI*)()>;

// The handle is not destroyed here: tables that LoadAccelerators takes from resources are freed by
// the system when the process ends.
std::vector<ACCEL> ResourceEntries(UINT id)
{
    HACCEL table = ::LoadAcceleratorsW(AfxGetResourceHandle(), MAKEINTRESOURCEW(id));
    return Entries(table);
}

// The size assertion guards the indexing below it. Being fatal, it leaves only this helper, and
// the calling test goes on. The id serves the failure messages alone.
void ExpectSameEntries(const std::vector<ACCEL>& actual, const std::vector<ACCEL>& expected, UINT id)
{
    ASSERT_EQ(actual.size(), expected.size()) << "table " << id;
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(actual[i].fVirt, expected[i].fVirt) << "table " << id << " entry " << i;
        EXPECT_EQ(actual[i].key, expected[i].key) << "table " << id << " entry " << i;
        EXPECT_EQ(actual[i].cmd, expected[i].cmd) << "table " << id << " entry " << i;
    }
}

// Reads in two calls, first the size and then the data. A missing key, a value of another type and
// an empty value all come back as an empty vector, so a caller cannot tell them apart.
std::vector<BYTE> StoredValue(const CString& key, LPCWSTR name)
{
    DWORD size = 0;
    if (::RegGetValueW(HKEY_CURRENT_USER, key, name, RRF_RT_REG_BINARY, nullptr, nullptr, &size) != ERROR_SUCCESS)
        return {};
    std::vector<BYTE> bytes(size);
    if (size && ::RegGetValueW(HKEY_CURRENT_USER, key, name, RRF_RT_REG_BINARY, nullptr, bytes.data(), &size)
                    != ERROR_SUCCESS)
        return {};
    // The second call writes the number of bytes it really copied into size, so the vector is cut
    // to that.
    bytes.resize(size);
    return bytes;
}

// Creates the key if it is absent, so a test can plant a table before anything was saved. Empty
// input is stored as a binary value of zero length, not left out.
void StoreValue(const CString& key, LPCWSTR name, const std::vector<BYTE>& bytes)
{
    HKEY opened = nullptr;
    ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &opened, nullptr),
              ERROR_SUCCESS);
    ::RegSetValueExW(opened, name, 0, REG_BINARY, bytes.empty() ? nullptr : bytes.data(),
                     static_cast<DWORD>(bytes.size()));
    ::RegCloseKey(opened);
}

class KeyboardManagerTest : public ToolkitAppTest {
protected:
    void BeforeMainWindow() override { ASSERT_TRUE(m_app->InitKeyboardManager()); }

    // The id 0 names the main frame's table, a template's resource ID that template's table.
    // Nothing is put between the path and the key name, so the workspace path has to end with a
    // backslash.
    CString TableKey(int id) const
    {
        CString key;
        key.Format(L"%sZYSKeyboard-%d", WorkspacePath().GetString(), id);
        return key;
    }

    // GetNextDocTemplate moves pos on, which is why the loop header has no step. Templates that
    // are not CMultiDocTemplate are skipped.
    std::vector<CMultiDocTemplate*> Templates() const
    {
        std::vector<CMultiDocTemplate*> templates;
        for (POSITION pos = m_app->m_pDocManager->GetFirstDocTemplatePosition(); pos;) {
            if (auto* multi = DYNAMIC_DOWNCAST(CMultiDocTemplate, m_app->m_pDocManager->GetNextDocTemplate(pos)))
                templates.push_back(multi);
        }
        return templates;
    }
};

TEST_F(KeyboardManagerTest, StoresEachTableAsSixByteRecords)
{
    // One entry for each variation: several modifiers with a command above 0x7FFF, FNOINVERT
    // together with Alt, and a character key without FVIRTKEY.
    const std::vector<ACCEL> entries = {
        {FVIRTKEY | FCONTROL | FSHIFT, VK_F5, 0x8123},
        {FVIRTKEY | FALT | FNOINVERT, 'Q', 40001},
        {0, 'a', 7},
    };
    ASSERT_TRUE(g_pKeyboardManager->UpdateAccelTable(nullptr, entries.data(), 3, m_frame));
    ASSERT_TRUE(g_pKeyboardManager->SaveState(WorkspacePath(), m_frame));

    // A record is the flags byte, a zero byte, then key and command as words with the low byte
    // first. Ctrl+Shift+F5 has the flags 1 + 4 + 8 = 0x0D, and its command 0x8123 is stored as 23
    // 81. Alt+Q has 1 + 2 + 0x10 = 0x13, and 40001 is 0x9C41, stored as 41 9C.
    const std::vector<BYTE> golden = {
        0x0D, 0, 0x74, 0x00, 0x23, 0x81,   // Ctrl+Shift+F5
        0x13, 0, 0x51, 0x00, 0x41, 0x9C,   // Alt+Q, no inversion
        0x00, 0, 0x61, 0x00, 0x07, 0x00,   // the character a
    };
    EXPECT_EQ(StoredValue(TableKey(0), L"Accelerators"), golden);
    // Every template with a table has its own key.
    for (CMultiDocTemplate* multi : Templates()) {
        // The size is compared rather than the bytes: a table of 5 entries must take 30 bytes. A
        // template without a table gives 0 on both sides, whether or not a value was written for
        // it.
        const std::vector<BYTE> stored = StoredValue(TableKey(static_cast<int>(multi->GetResourceID())), L"Accelerators");
        EXPECT_EQ(stored.size(), Entries(multi->m_hAccelTable).size() * 6) << multi->GetResourceID();
    }
}

TEST_F(KeyboardManagerTest, ReadsRecordsBackAndDropsATrailingPart)
{
    // These are 14 bytes: two whole records of 6 and a rest of 2, which must not become a third
    // entry. The first record reads as Ctrl+N with the command 0xE100, the second as F1 with the
    // command 0x10.
    const std::vector<BYTE> bytes = {0x09, 0, 'N', 0, 0x00, 0xE1, 0x01, 0, 0x70, 0, 0x10, 0, 0xFF, 0xFF};
    const std::vector<ACCEL> entries = ZYSPReadAccelRecords(bytes.data(), static_cast<UINT>(bytes.size()));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].fVirt, FVIRTKEY | FCONTROL);
    EXPECT_EQ(entries[0].key, 'N');
    EXPECT_EQ(entries[0].cmd, 0xE100);
    EXPECT_EQ(entries[1].key, VK_F1);
    EXPECT_EQ(entries[1].cmd, 0x10);
    // Writing the entries again yields the first 12 bytes exactly, so reading and writing agree on
    // the layout and only the rest is lost.
    EXPECT_EQ(ZYSPWriteAccelRecords(entries), std::vector<BYTE>(bytes.begin(), bytes.begin() + 12));
}

TEST_F(KeyboardManagerTest, StoredKeyOfABarredCommandDoesNothing)
{
    constexpr WORD kBarred = 41777;
    CZYSPToolBar::GetRemovedCommands().AddTail(kBarred);
    // Two F-key records are planted, one with the barred command and one with a permitted one. The
    // bytes 8D A0 are the word 0xA08D, which the last check expects to be ID_TKAPP_COUNT.
    StoreValue(TableKey(0), L"Accelerators",
               {0x01, 0, VK_F7, 0, LOBYTE(kBarred), HIBYTE(kBarred), 0x01, 0, VK_F8, 0, 0x8D, 0xA0});
    g_pKeyboardManager->LoadState(WorkspacePath(), m_frame);
    // The list of removed commands is shared by the whole process. The entry is taken out before
    // the first assertion, since a fatal failure would otherwise leave it there for later tests.
    CZYSPToolBar::GetRemovedCommands().RemoveAt(CZYSPToolBar::GetRemovedCommands().Find(kBarred));

    const std::vector<ACCEL> loaded = Entries(m_frame->m_hAccelTable);
    ASSERT_EQ(loaded.size(), 2u);
    // The barred record is not dropped: the table still has two entries, and F7 keeps its place
    // with the command 0.
    EXPECT_EQ(loaded[0].key, VK_F7);
    EXPECT_EQ(loaded[0].cmd, 0);
    EXPECT_EQ(loaded[1].key, VK_F8);
    EXPECT_EQ(loaded[1].cmd, ID_TKAPP_COUNT);
}

TEST_F(KeyboardManagerTest, ValueWithoutATableKeepsTheResourceTable)
{
    const HACCEL before = m_frame->m_hAccelTable;
    ASSERT_NE(before, nullptr);
    // No bytes and 3 bytes are both less than one record of 6. LoadState still reports success,
    // and the frame must keep the very same handle, not merely a table with equal entries.
    for (const std::vector<BYTE>& bytes : {std::vector<BYTE>{}, std::vector<BYTE>{0x01, 0, 0x70}}) {
        StoreValue(TableKey(0), L"Accelerators", bytes);
        EXPECT_TRUE(g_pKeyboardManager->LoadState(WorkspacePath(), m_frame));
        EXPECT_EQ(m_frame->m_hAccelTable, before) << bytes.size() << " bytes";
        ExpectSameEntries(Entries(m_frame->m_hAccelTable), ResourceEntries(IDR_TKAPP_MAINFRAME), 0);
    }
    // No key at all: the same.
    HACCEL table = nullptr;
    // Here the loader is called directly. It reports failure and leaves the null handle untouched,
    // unlike LoadState above, which returns TRUE when a value holds no table.
    EXPECT_FALSE(CZYSPKeyboardManager::LoadAccelTable(WorkspacePath() + L"Missing\\", 0, table));
    EXPECT_EQ(table, nullptr);
}

TEST_F(KeyboardManagerTest, ResetAllRestoresEveryResourceTable)
{
    CTkAppChildFrame* child = NewDocument();
    ASSERT_NE(child, nullptr);
    const ACCEL custom[] = {{FVIRTKEY, VK_F11, 1234}};
    ASSERT_TRUE(g_pKeyboardManager->UpdateAccelTable(nullptr, custom, 1, m_frame));
    // Each template gets the one-entry table too, so that the checks after ResetAll cannot pass on
    // a table that was never changed.
    for (CMultiDocTemplate* multi : Templates())
        ASSERT_TRUE(g_pKeyboardManager->UpdateAccelTable(multi, custom, 1));
    // The open document's frame follows its template.
    EXPECT_EQ(child->m_hAccelTable, m_app->m_template->m_hAccelTable);
    ExpectSameEntries(Entries(m_frame->m_hAccelTable), {custom[0]}, 0);

    g_pKeyboardManager->ResetAll();

    ExpectSameEntries(Entries(m_frame->m_hAccelTable), ResourceEntries(IDR_TKAPP_MAINFRAME), IDR_TKAPP_MAINFRAME);
    for (CMultiDocTemplate* multi : Templates())
        ExpectSameEntries(Entries(multi->m_hAccelTable), ResourceEntries(multi->GetResourceID()),
                          multi->GetResourceID());
    // Handles are compared, not entries: an open child frame has to be moved to the template's new
    // table as well, or its keys would go on using the replaced one.
    EXPECT_EQ(child->m_hAccelTable, m_app->m_template->m_hAccelTable);
}

TEST_F(KeyboardManagerTest, InstallingTheTableInUseKeepsIt)
{
    const HACCEL current = m_frame->m_hAccelTable;
    EXPECT_TRUE(g_pKeyboardManager->SetAccelTable(nullptr, current, m_frame));
    EXPECT_EQ(m_frame->m_hAccelTable, current);
    // The entries are read again because an equal handle proves little: had the call destroyed the
    // old table before installing the new one, the handle would match but copying from it would
    // give nothing.
    ExpectSameEntries(Entries(current), ResourceEntries(IDR_TKAPP_MAINFRAME), 0);
}

TEST_F(KeyboardManagerTest, StoredTablesComeBackWithTheWorkspace)
{
    const ACCEL custom[] = {{FVIRTKEY | FSHIFT, VK_F9, ID_TKAPP_COUNT}, {FVIRTKEY, VK_F2, ID_FILE_NEW}};
    ASSERT_TRUE(g_pKeyboardManager->UpdateAccelTable(nullptr, custom, 2, m_frame));
    ASSERT_TRUE(g_pKeyboardManager->SaveState(WorkspacePath(), m_frame));
    // Resetting between saving and loading makes the last check depend on the stored records.
    // Without it the custom table would still be in the frame even if LoadState did nothing.
    g_pKeyboardManager->ResetAll();
    ASSERT_TRUE(g_pKeyboardManager->LoadState(WorkspacePath(), m_frame));
    ExpectSameEntries(Entries(m_frame->m_hAccelTable), {custom[0], custom[1]}, 0);
}

TEST_F(KeyboardManagerTest, AssignedKeyWorksInTheFrameAtOnce)
{
    std::vector<ACCEL> entries = Entries(m_frame->m_hAccelTable);
    // The new key is added to a copy of the current entries, since UpdateAccelTable is given the
    // complete table and not just the addition.
    entries.push_back({FVIRTKEY, VK_F9, ID_TKAPP_COUNT});
    ASSERT_TRUE(g_pKeyboardManager->UpdateAccelTable(nullptr, entries.data(), static_cast<int>(entries.size()), m_frame));
    const int before = m_frame->m_countCommands;
    // Posted, not sent, because accelerators are translated in the message loop; a sent message
    // would go straight to the window procedure. The lParam holds a repeat count of 1 and the scan
    // code 0x43.
    m_frame->PostMessage(WM_KEYDOWN, VK_F9, 0x00430001);
    EXPECT_TRUE(PumpUntil([&] { return m_frame->m_countCommands == before + 1; }));
}

TEST_F(KeyboardManagerTest, AKeyInTheFrameAsksNoButtonWithoutAWindowForTheFocus)
{
    // The calls to GetFocus while the frame handles one key.
    auto callsForAKey = [&] {
        const int before = GetFocusCounter::Calls();
        m_frame->PostMessage(WM_KEYDOWN, VK_F8, 0x00420001);
        // PM_NOREMOVE only looks: the key stays in the queue for the pump to handle, and the wait
        // ends once no WM_KEYDOWN for the frame is left.
        EXPECT_TRUE(PumpUntil([&] {
            MSG msg;
            return !::PeekMessageW(&msg, m_frame->m_hWnd, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE);
        }));
        return GetFocusCounter::Calls() - before;
    };
    GetFocusCounter counter("user32.dll", "GetFocus");
    ASSERT_TRUE(counter.Installed());
    CZYSPToolBar& bar = m_frame->m_wndToolBar;
    ASSERT_GT(bar.GetCount(), 0);
    // The count with the original buttons is the baseline. If every button were asked, the 20
    // copies inserted next would raise the second count by at least 20.
    const int withTheBar = callsForAKey();
    const CZYSPToolbarButton button(ID_TKAPP_COUNT, -1, L"Count");
    for (int i = 0; i < 20; ++i)
        bar.InsertButtonCopy(button);
    // Buttons without a window of their own cannot hold the focus.
    EXPECT_EQ(withTheBar, callsForAKey());
}

// ---- The key edit ----

class KeyAssignDialog : public CDialog {
public:
    int m_cancels = 0;

protected:
    // Counts and does not call the base class, whose OnCancel would end the dialog. An Escape that
    // slips past the key edit thus shows up as a number.
    void OnCancel() override { ++m_cancels; }
};

class KeyAssignTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dialog.Create(IDD_TEST_KEY_ASSIGN));
        // The dialog must exist by now: subclassing attaches m_edit to a control that the dialog
        // template has already created.
        ASSERT_TRUE(m_edit.SubclassDlgItem(IDC_KEY_ASSIGN, &m_dialog));
        m_dialog.SetWindowPos(nullptr, 40, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        m_dialog.ShowWindow(SW_SHOW);
        PumpPending();
    }
    void TearDown() override { m_dialog.DestroyWindow(); }

    // Posts the key so that it passes through the message loop, and pumps before returning, so
    // that Text can be read right after. For a release, bits 30 and 31 of lParam are set: the key
    // was down before and is now going up.
    void Key(UINT message, UINT key)
    {
        const LPARAM up = (message == WM_KEYUP || message == WM_SYSKEYUP) ? 0xC0000001 : 0x00000001;
        m_edit.PostMessage(message, key, up);
        PumpPending();
    }
    void Click()
    {
        m_edit.PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
        PumpPending();
    }
    CString Text()
    {
        CString text;
        m_edit.GetWindowText(text);
        return text;
    }

    KeyAssignDialog m_dialog;
    CKeyAssign m_edit;
};

TEST_F(KeyAssignTest, CapturesCtrlShiftF5FromKeyMessages)
{
    // The click gives the control the focus, so that it takes the first key.
    CString afterCtrl, afterF5, afterRelease, afterF6;
    ACCEL combination = {}, single = {};
    BOOL defined = FALSE;
    // The steps only record what they see; the comparisons follow after the block. It returns
    // whether the focus is still on the control, so a run that lost the focus fails here and not
    // as a puzzling text.
    ASSERT_TRUE(InForeground(m_dialog.GetSafeHwnd(), [&] {
        m_edit.ResetKey();
        Click();
        if (::GetFocus() != m_edit.GetSafeHwnd()) {
            ADD_FAILURE() << "the click did not focus the control";
            return false;
        }
        Key(WM_KEYDOWN, VK_CONTROL);
        afterCtrl = Text();
        Key(WM_KEYDOWN, VK_SHIFT);
        Key(WM_KEYDOWN, VK_F5);
        afterF5 = Text();
        defined = m_edit.IsKeyDefined();
        // Copied by value, since the F6 that follows changes what the control holds.
        combination = *m_edit.GetAccel();
        // Letting the keys go keeps the combination; the next key starts anew.
        Key(WM_KEYUP, VK_F5);
        Key(WM_KEYUP, VK_SHIFT);
        Key(WM_KEYUP, VK_CONTROL);
        afterRelease = Text();
        Key(WM_KEYDOWN, VK_F6);
        afterF6 = Text();
        single = *m_edit.GetAccel();
        return ::GetFocus() == m_edit.GetSafeHwnd();
    }));
    EXPECT_THAT(std::wstring(afterCtrl.GetString()), testing::AnyOf(L"Ctrl+", L"Control+"));
    EXPECT_THAT(std::wstring(afterF5.GetString()), testing::AnyOf(L"Ctrl+Shift+F5", L"Control+Shift+F5"));
    EXPECT_TRUE(defined);
    EXPECT_EQ(combination.fVirt, FVIRTKEY | FCONTROL | FSHIFT);
    EXPECT_EQ(combination.key, VK_F5);
    // The control supplies flags and key only; the command stays 0.
    EXPECT_EQ(combination.cmd, 0);
    EXPECT_EQ(afterRelease, afterF5);
    EXPECT_EQ(afterF6, L"F6");
    // No modifier is left over from the earlier combination, although F6 came without a ResetKey.
    EXPECT_EQ(single.fVirt, FVIRTKEY);
}

TEST_F(KeyAssignTest, KeyThatBroughtTheFocusIsDropped)
{
    // Without a click the first key only arms the control.
    Key(WM_KEYUP, 'A');
    EXPECT_EQ(Text(), L"");
    Key(WM_KEYDOWN, VK_F3);
    EXPECT_EQ(Text(), L"F3");
}

TEST_F(KeyAssignTest, TabGoesOnAndEscapeClearsWithoutClosing)
{
    // The key messages as the message loop hands them to the control first.
    auto pretranslate = [this](UINT key) {
        MSG msg = {m_edit.GetSafeHwnd(), WM_KEYDOWN, key, 0x00000001};
        return m_edit.PreTranslateMessage(&msg) != FALSE;
    };
    struct Seen {
        bool f4Taken, escapeSwallowed, tabPassed, ctrlTabTaken;
        CString afterF4, afterEscape, afterTab, afterCtrlTab;
        BOOL definedAfterEscape, definedAfterTab;
    } seen = {};
    // The focus has to stay for the whole sequence: a lost focus drops a key.
    ASSERT_TRUE(InForeground(m_dialog.GetSafeHwnd(), [&] {
        m_edit.ResetKey();
        Click();
        if (::GetFocus() != m_edit.GetSafeHwnd())
            return false;
        seen.f4Taken = pretranslate(VK_F4);
        seen.afterF4 = Text();
        seen.escapeSwallowed = pretranslate(VK_ESCAPE);   // the dialog never sees it
        seen.afterEscape = Text();
        seen.definedAfterEscape = m_edit.IsKeyDefined();
        // F4 is captured again because Escape has just cleared the control. Only then does the
        // empty text after Tab show that Tab clears as well.
        pretranslate(VK_F4);
        seen.tabPassed = !pretranslate(VK_TAB);   // goes on to the dialog, which moves the focus
        seen.afterTab = Text();
        seen.definedAfterTab = m_edit.IsKeyDefined();
        // With a modifier held, Tab is part of a combination.
        pretranslate(VK_CONTROL);
        seen.ctrlTabTaken = pretranslate(VK_TAB);
        seen.afterCtrlTab = Text();
        return ::GetFocus() == m_edit.GetSafeHwnd();
    }));
    EXPECT_TRUE(seen.f4Taken);
    EXPECT_EQ(seen.afterF4, L"F4");
    EXPECT_TRUE(seen.escapeSwallowed);
    EXPECT_EQ(seen.afterEscape, L"");
    EXPECT_FALSE(seen.definedAfterEscape);
    EXPECT_TRUE(seen.tabPassed);
    EXPECT_EQ(seen.afterTab, L"");
    EXPECT_FALSE(seen.definedAfterTab);
    EXPECT_TRUE(seen.ctrlTabTaken);
    EXPECT_THAT(std::wstring(seen.afterCtrlTab.GetString()), testing::AnyOf(L"Ctrl+Tab", L"Control+Tab"));

    // Escape posted through the loop leaves the dialog open.
    m_edit.ResetKey();
    // This time the key takes the whole way through the loop. Were it not stopped by the control,
    // the dialog would turn it into OnCancel and m_cancels would be 1.
    Key(WM_KEYDOWN, VK_ESCAPE);
    EXPECT_EQ(m_dialog.m_cancels, 0);
    EXPECT_TRUE(m_dialog.IsWindowVisible());
}

} // namespace
