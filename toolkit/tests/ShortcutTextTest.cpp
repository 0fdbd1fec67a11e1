// Shortcut texts and key look-ups from a frame's accelerator table, with the
// key names of the test prefix's US keyboard layout. The names are the
// platform's: Windows says "Ctrl" and "Page Up" where Wine's X11 driver says
// "Control" and "Prior"; the cases take either.

#include "toolkit/customize/ZYSPKeyHelper.h"
#include "toolkit/customize/ZYSPKeyboardManager.h"
#include "toolkit/tests/BarTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Tests how an accelerator entry is turned into menu text and how commands and keys are looked up
// in a frame's accelerator table. Formatted drives CZYSPKeyHelper with a single entry.
// ShortcutText asks CZYSPKeyboardManager, which reads the table that UseTable installs in the
// fixture's frame. Both start from a filled string, so a result that was merely left alone is
// noticed. KeyStateTest covers key-to-character conversion, which depends on the thread's Alt
// state.
std::wstring Formatted(BYTE flags, WORD key)
{
    const ACCEL accel = {flags, key, 1};
    CString text = L"left over";
    CZYSPKeyHelper(&accel).Format(text);
    return text.GetString();
}

// Checks the return value itself and returns the text, so a caller expecting no shortcut passes
// FALSE and compares with an empty string.
std::wstring ShortcutText(UINT command, CFrameWnd* frame, BOOL menuCache, BOOL expectFound = TRUE)
{
    CString text = L"left over";
    EXPECT_EQ(CZYSPKeyboardManager::GetShortcutText(command, text, frame, menuCache), expectFound);
    return text.GetString();
}

TEST(KeyHelperTest, FormatsModifiersInOrderThenTheKeyName)
{
    struct Case {
        BYTE flags;
        WORD key;
        const wchar_t* windowsText;
        const wchar_t* wineText;
    };
    // The modifiers come out as Ctrl, Shift, Alt whatever order the flags are written in. Without
    // FVIRTKEY the key is a character code: 'a' stays lower case, and 27 adds nothing, which
    // leaves the bare "Shift+" in the last row.
    const Case cases[] = {
        {FVIRTKEY | FCONTROL | FSHIFT, VK_F5, L"Ctrl+Shift+F5", L"Control+Shift+F5"},
        {FVIRTKEY | FSHIFT | FCONTROL | FALT, 'N', L"Ctrl+Shift+Alt+N", L"Control+Shift+Alt+N"},
        {FVIRTKEY | FALT, VK_F4, L"Alt+F4", L"Alt+F4"},
        {FVIRTKEY, VK_DELETE, L"Delete", L"Delete"},
        {FVIRTKEY, VK_INSERT, L"Insert", L"Insert"},
        {FVIRTKEY | FCONTROL, VK_HOME, L"Ctrl+Home", L"Control+Home"},
        {0, 'a', L"a", L"a"},                   // a character, as it is
        {FCONTROL, 'Q', L"Ctrl+Q", L"Control+Q"},
        {0, 27, L"", L""},                      // Escape as a character shows nothing
        {FSHIFT, 27, L"Shift+", L"Shift+"},
    };
    for (const Case& c : cases) {
        EXPECT_THAT(Formatted(c.flags, c.key), testing::AnyOf(c.windowsText, c.wineText))
            << "key " << c.key << " flags " << int(c.flags);
    }
}

TEST(KeyHelperTest, PageKeysAreNotNamedAsKeypadKeys)
{
    // These keys share their scan codes with the numeric keypad and differ only in the extended
    // bit. A name lookup without that bit returns the keypad name, which the "Num" and "Kp"
    // searches would catch.
    for (WORD key : {VK_PRIOR, VK_NEXT, VK_END, VK_HOME, VK_LEFT, VK_UP, VK_INSERT, VK_DELETE}) {
        const std::wstring name = Formatted(FVIRTKEY, key);
        EXPECT_FALSE(name.empty()) << key;
        EXPECT_EQ(name.find(L"Num"), std::wstring::npos) << key;
        EXPECT_EQ(name.find(L"Kp"), std::wstring::npos) << key;
    }
    EXPECT_THAT(Formatted(FVIRTKEY, VK_PRIOR), testing::AnyOf(L"Page up", L"Prior"));
}

TEST(KeyHelperTest, NoEntryGivesAnEmptyText)
{
    CString text = L"left over";
    CZYSPKeyHelper().Format(text);
    EXPECT_TRUE(text.IsEmpty());
}

class ShortcutTextTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(CreateFrame(m_frame)); }
    void TearDown() override { m_frame.DestroyWindow(); }

    // Replaces the frame's table and destroys the previous one, after the new one has been
    // created. The handle stored in m_hAccelTable is what the lookups start from.
    void UseTable(std::vector<ACCEL> entries)
    {
        HACCEL table = ::CreateAcceleratorTableW(entries.data(), static_cast<int>(entries.size()));
        ASSERT_NE(table, nullptr);
        if (m_frame.m_hAccelTable)
            ::DestroyAcceleratorTable(m_frame.m_hAccelTable);
        m_frame.m_hAccelTable = table;
    }

    CKeptFrame m_frame;
};

TEST_F(ShortcutTextTest, FindsTheFirstEntryOfTheCommand)
{
    // Command 100 has two entries and the first, Ctrl+N, must win over F2. Command 300 has none.
    // The menuCache argument must make no difference.
    UseTable({{FVIRTKEY | FCONTROL, 'N', 100}, {FVIRTKEY, VK_F2, 100}, {FVIRTKEY | FALT, 'X', 200}});
    for (BOOL menuCache : {FALSE, TRUE}) {
        EXPECT_THAT(ShortcutText(100, &m_frame, menuCache), testing::AnyOf(L"Ctrl+N", L"Control+N"));
        EXPECT_EQ(ShortcutText(200, &m_frame, menuCache), L"Alt+X");
        EXPECT_EQ(ShortcutText(300, &m_frame, menuCache, FALSE), L"");
    }
}

TEST_F(ShortcutTextTest, FollowsAReplacedTable)
{
    UseTable({{FVIRTKEY | FCONTROL, 'N', 100}});
    // This lookup before the replacement matters: it gives the manager a chance to remember the
    // old table, which the checks below would expose.
    ASSERT_THAT(ShortcutText(100, &m_frame, FALSE), testing::AnyOf(L"Ctrl+N", L"Control+N"));
    UseTable({{FVIRTKEY, VK_F3, 100}});
    EXPECT_EQ(ShortcutText(100, &m_frame, FALSE), L"F3");
    EXPECT_TRUE(CZYSPKeyboardManager::IsKeyAssigned(VK_F3, FVIRTKEY, &m_frame, FALSE));
    EXPECT_FALSE(CZYSPKeyboardManager::IsKeyAssigned('N', FVIRTKEY | FCONTROL, &m_frame, FALSE));
}

TEST_F(ShortcutTextTest, NoFrameOrNoTableGivesNothing)
{
    EXPECT_EQ(ShortcutText(100, nullptr, FALSE, FALSE), L"");
    EXPECT_EQ(ShortcutText(100, &m_frame, TRUE, FALSE), L"");
    EXPECT_FALSE(CZYSPKeyboardManager::IsKeyAssigned('N', FVIRTKEY, nullptr, FALSE));
    EXPECT_FALSE(CZYSPKeyboardManager::IsKeyAssigned('N', FVIRTKEY, &m_frame, FALSE));
}

TEST_F(ShortcutTextTest, IsKeyAssignedNeedsKeyAndFlagsToMatchExactly)
{
    // FNOINVERT takes part in the comparison, so F6 is found only when the caller passes that flag
    // too.
    UseTable({{FVIRTKEY | FCONTROL, 'N', 100}, {FVIRTKEY | FNOINVERT, VK_F6, 101}});
    struct Case {
        UINT key;
        BYTE flags;
        bool assigned;
    };
    const Case cases[] = {
        {'N', FVIRTKEY | FCONTROL, true},
        {'N', FVIRTKEY, false},
        {'N', FVIRTKEY | FCONTROL | FSHIFT, false},
        {'N', FCONTROL, false},
        {'M', FVIRTKEY | FCONTROL, false},
        {VK_F6, FVIRTKEY | FNOINVERT, true},
        {VK_F6, FVIRTKEY, false},
    };
    for (BOOL menuCache : {FALSE, TRUE}) {
        for (const Case& c : cases) {
            EXPECT_EQ(CZYSPKeyboardManager::IsKeyAssigned(c.key, c.flags, &m_frame, menuCache) != FALSE, c.assigned)
                << "key " << c.key << " flags " << int(c.flags);
        }
    }
}

// The thread's key state, as a test sets it; restored afterwards.
class KeyStateTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(::GetKeyboardState(m_saved)); }
    void TearDown() override { ::SetKeyboardState(m_saved); }
    // The high bit 0x80 marks a key as down. The general and the left Alt key are set together, as
    // a real key press would do.
    void SetAlt(bool down)
    {
        BYTE state[256];
        ::GetKeyboardState(state);
        state[VK_MENU] = down ? 0x80 : 0;
        state[VK_LMENU] = down ? 0x80 : 0;
        ::SetKeyboardState(state);
    }
    BYTE m_saved[256] = {};
};

TEST_F(KeyStateTest, KeyToUpperCharTypesKeypadDigitsAndUpperCasesTheRest)
{
    SetAlt(false);
    EXPECT_EQ(CZYSPKeyboardManager::KeyToUpperChar(VK_NUMPAD5), static_cast<UINT>('5'));
    EXPECT_EQ(CZYSPKeyboardManager::KeyToUpperChar(VK_NUMPAD0), static_cast<UINT>('0'));
    EXPECT_EQ(CZYSPKeyboardManager::KeyToUpperChar('A'), static_cast<UINT>('A'));
    EXPECT_EQ(CZYSPKeyboardManager::KeyToUpperChar('7'), static_cast<UINT>('7'));
    SetAlt(true);
    // With Alt down the keypad digits serve to enter character codes, so the key is returned
    // unconverted.
    EXPECT_EQ(CZYSPKeyboardManager::KeyToUpperChar(VK_NUMPAD5), static_cast<UINT>(VK_NUMPAD5));
    EXPECT_EQ(CZYSPKeyboardManager::KeyToUpperChar('A'), static_cast<UINT>('A'));
}

}  // namespace
