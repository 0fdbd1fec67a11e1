// The bars' registry state: key names, the stored values with their bytes,
// round trips, and missing keys and values that leave a bar as it was.

#include "BarTestSupport.h"

#include "toolkit/commandbars/ZYSPControlBarState.h"
#include "toolkit/docking/ZYSPRegistry.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

// Gives each test a registry key named after it, and a frame to hold its bars, so that tests
// neither see nor disturb each other's values.
class ControlBarStateTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_path = L"Software\\QuilletTests\\ToolkitBars\\";
        m_path += CString(testing::UnitTest::GetInstance()->current_test_info()->name());
        // The bar key names are appended directly to this path, so it has to end in a backslash.
        m_path += L"\\";
        // A run that was cut short leaves its key behind, and the tests for missing values would
        // then find some. Normally there is nothing to delete, so the result is not looked at.
        RegDeleteTreeW(HKEY_CURRENT_USER, m_path);
        ASSERT_TRUE(CreateFrame(m_frame));
    }
    void TearDown() override
    {
        RegDeleteTreeW(HKEY_CURRENT_USER, m_path);
        // The handle is null when creating the frame failed, since TearDown runs after a failed
        // SetUp too.
        if (m_frame.m_hWnd)
            m_frame.DestroyWindow();
    }

    // Reads a value as it is stored, going past the toolkit's own registry class. The first query
    // asks only for type and size, the second fills the buffer; RRF_RT_ANY accepts whatever type
    // is there, so the caller can check it.
    bool Stored(const CString& key, const wchar_t* name, DWORD& type, Bytes& bytes)
    {
        DWORD size = 0;
        if (RegGetValueW(HKEY_CURRENT_USER, key, name, RRF_RT_ANY, &type, nullptr, &size) != ERROR_SUCCESS)
            return false;
        bytes.assign(size, 0);
        return RegGetValueW(HKEY_CURRENT_USER, key, name, RRF_RT_ANY, &type, bytes.data(), &size) == ERROR_SUCCESS;
    }
    // Opens without creating, so asking does not bring the key into being.
    bool KeyExists(const CString& key)
    {
        HKEY handle = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, key, 0, KEY_READ, &handle) != ERROR_SUCCESS)
            return false;
        RegCloseKey(handle);
        return true;
    }

    CString m_path;
    CKeptFrame m_frame;
};

// The value's four bytes, lowest first, as the registry holds a REG_DWORD: 0x12345 gives 45 23 01
// 00.
Bytes Dword(DWORD value)
{
    return {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8), static_cast<BYTE>(value >> 16),
            static_cast<BYTE>(value >> 24)};
}

// Sixteen bytes in the order left, top, right, bottom. A negative edge goes through DWORD as two's
// complement, so -5 becomes FB FF FF FF.
Bytes RectBytes(const RECT& rect)
{
    Bytes bytes;
    for (LONG value : {rect.left, rect.top, rect.right, rect.bottom}) {
        const Bytes part = Dword(static_cast<DWORD>(value));
        bytes.insert(bytes.end(), part.begin(), part.end());
    }
    return bytes;
}

} // namespace

// The id is written in decimal and the index in lower-case hex right after it, so 59392 with 0x1F
// ends in 593921f. An index of -1 adds nothing, while 0 is written.
TEST(BarKeys, KeyNamesCarryIdAndHexIndex)
{
    struct Case {
        const wchar_t* name;
        int id;
        int index;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {L"ZYSPBaseControlBar", 59392, 0x1F, L"P\\ZYSPBaseControlBar-593921f"},
        {L"ZYSPBaseControlBar", 59392, -1, L"P\\ZYSPBaseControlBar-59392"},
        {L"ZYSPControlBar", 100, 0, L"P\\ZYSPControlBar-1000"},
        {L"ZYSPControlBar", 7, 0xAB, L"P\\ZYSPControlBar-7ab"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(ZYSPFormatBarKey(L"P\\", c.name, c.id, c.index).GetString(), c.expected);
}

TEST_F(ControlBarStateTest, SaveWritesTheGoldenValues)
{
    CZYSPControlBar bar;
    ASSERT_TRUE(CreateBar(bar, m_frame, 59392));
    // A negative edge and one beyond 16 bits show that the edges are stored as full signed 32-bit
    // numbers.
    bar.GetRecentDockInfo().m_rectRecentFloatingRect = CRect(-5, 20, 300, 0x12345);
    // The id -1 stands for the bar's own, here 59392, as the key names below show.
    ASSERT_TRUE(bar.SaveState(m_path, -1, 0x1F));

    // One save writes two keys: the visibility under the base class's name, the docking values
    // under the movable bar's.
    const CString baseKey = m_path + L"ZYSPBaseControlBar-593921f";
    const CString barKey = m_path + L"ZYSPControlBar-593921f";
    ASSERT_TRUE(KeyExists(baseKey));
    ASSERT_TRUE(KeyExists(barKey));

    DWORD type = 0;
    Bytes bytes;
    ASSERT_TRUE(Stored(baseKey, L"IsVisible", type, bytes));
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(bytes, Dword(1));

    // Docked in the frame: the recent docked rectangle is the window's place
    // in the frame.
    struct Value {
        const wchar_t* name;
        DWORD type;
        Bytes bytes;
    };
    // Apart from the id and the floating rectangle set above, these are the values of a newly made
    // bar, such as 32767 for a width never set.
    const Value values[] = {
        {L"ID", REG_DWORD, Dword(59392)},
        {L"RectRecentFloat", REG_BINARY, RectBytes(CRect(-5, 20, 300, 0x12345))},
        {L"RectRecentDocked", REG_BINARY, RectBytes(CRect(10, 10, 130, 36))},
        {L"RecentFrameAlignment", REG_DWORD, Dword(CBRS_ALIGN_LEFT)},
        {L"RecentRowIndex", REG_DWORD, Dword(0)},
        {L"IsFloating", REG_DWORD, Dword(0)},
        {L"MRUWidth", REG_DWORD, Dword(32767)},
        {L"PinState", REG_DWORD, Dword(0)},
    };
    for (const Value& v : values) {
        // Stops at a missing value, since type and bytes would still hold what the previous one
        // left there.
        ASSERT_TRUE(Stored(barKey, v.name, type, bytes)) << CStringA(v.name).GetString();
        EXPECT_EQ(type, v.type) << CStringA(v.name).GetString();
        EXPECT_EQ(bytes, v.bytes) << CStringA(v.name).GetString();
    }
}

TEST_F(ControlBarStateTest, LoadGivesBackWhatWasSaved)
{
    CZYSPControlBar saved;
    ASSERT_TRUE(CreateBar(saved, m_frame, 300));
    // The values set from here on differ from those of a new bar, so finding them in the second
    // bar proves that they were loaded.
    saved.GetRecentDockInfo().m_rectRecentFloatingRect = CRect(40, 50, 240, 90);
    saved.GetRecentDockInfo().m_dwRecentAlignmentToFrame = CBRS_ALIGN_BOTTOM;
    saved.GetRecentDockInfo().m_nRecentRowIndex = 3;
    saved.SetMRUWidth(210);
    saved.ShowWindow(SW_HIDE);
    ASSERT_TRUE(saved.SaveState(m_path));

    CZYSPControlBar loaded;
    // The same id leads to the same keys. The different rectangle matters: (10, 10, 130, 36) can
    // then only come from the registry, not from this bar's own window.
    ASSERT_TRUE(CreateBar(loaded, m_frame, 300, CBRS_TOP, ZYSP_CBRS_FLOAT, {0, 0, 50, 20}));
    EXPECT_FALSE(loaded.IsRestoredFromRegistry());
    ASSERT_TRUE(loaded.LoadState(m_path));
    EXPECT_TRUE(loaded.IsRestoredFromRegistry());
    EXPECT_FALSE(loaded.GetRecentVisibleState());
    EXPECT_EQ(loaded.GetRecentDockInfo().m_rectRecentFloatingRect, CRect(40, 50, 240, 90));
    EXPECT_EQ(loaded.GetRestoredDockedRect(), CRect(10, 10, 130, 36));
    EXPECT_EQ(loaded.GetRecentDockInfo().GetRecentDockedRect(), CRect(10, 10, 130, 36));
    EXPECT_EQ(loaded.GetRecentDockInfo().m_dwRecentAlignmentToFrame, static_cast<DWORD>(CBRS_ALIGN_BOTTOM));
    EXPECT_EQ(loaded.GetRecentDockInfo().m_nRecentRowIndex, 3);
    EXPECT_EQ(loaded.GetMRUWidth(), 210);
    EXPECT_FALSE(loaded.IsRestoredFloating());
}

TEST_F(ControlBarStateTest, MissingKeyLeavesTheBarUnchanged)
{
    CZYSPControlBar bar;
    ASSERT_TRUE(CreateBar(bar, m_frame, 301));
    // Noted before loading, to show that a failed load leaves it alone.
    const CRect floating = bar.GetRecentDockInfo().m_rectRecentFloatingRect;
    EXPECT_FALSE(bar.LoadState(m_path));
    EXPECT_FALSE(bar.IsRestoredFromRegistry());
    // The recent state of a new bar is FALSE although its window is showing; only a load changes
    // it here.
    EXPECT_FALSE(bar.GetRecentVisibleState());
    EXPECT_EQ(bar.GetRecentDockInfo().m_rectRecentFloatingRect, floating);
    EXPECT_EQ(bar.GetMRUWidth(), 32767);
    EXPECT_EQ(bar.GetID(), 301u);
    // Loading creates nothing.
    EXPECT_FALSE(KeyExists(m_path + L"ZYSPControlBar-301"));
    EXPECT_FALSE(KeyExists(m_path + L"ZYSPBaseControlBar-301"));

    // The movable bar's key alone: its values load, the base state does not.
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, m_path + L"ZYSPControlBar-301", L"MRUWidth", REG_DWORD,
                              Dword(77).data(), 4), ERROR_SUCCESS);
    // The answer is FALSE because the base class's key is missing, yet the width of 77 has been
    // taken over. A FALSE from LoadState therefore does not mean that nothing changed.
    EXPECT_FALSE(bar.LoadState(m_path));
    EXPECT_EQ(bar.GetMRUWidth(), 77);
    EXPECT_FALSE(bar.IsRestoredFromRegistry());
}

// Each value is read on its own: one that is absent, of the wrong size or of the wrong type leaves
// its field as it was and does not stop the others.
TEST_F(ControlBarStateTest, MissingOrMisshapenValuesKeepTheirFields)
{
    CZYSPRegistry registry;
    ASSERT_TRUE(registry.CreateKey(m_path + L"Record"));
    // The one well-formed value; it shows that the reading did take place.
    ASSERT_TRUE(registry.Write(L"RecentRowIndex", static_cast<DWORD>(5)));
    // A rectangle takes 16 bytes, so these 8 cannot fill one.
    const BYTE shortRect[8] = {1, 0, 0, 0, 2, 0, 0, 0};
    ASSERT_TRUE(registry.Write(L"RectRecentFloat", shortRect, 8));
    // Text where a number is expected.
    ASSERT_TRUE(registry.Write(L"MRUWidth", L"wide"));

    ZYSPControlBarState state;
    // Fields are filled beforehand so that resetting them to defaults would be noticed as well.
    state.id = 9;
    state.rectRecentFloat = CRect(1, 2, 3, 4);
    state.rectRecentDocked = CRect(5, 6, 7, 8);
    state.recentFrameAlignment = CBRS_ALIGN_RIGHT;
    state.mruWidth = 123;
    state.pinState = 2;
    state.Read(registry);
    EXPECT_EQ(state.id, 9);
    EXPECT_EQ(state.rectRecentFloat, CRect(1, 2, 3, 4));
    EXPECT_EQ(state.rectRecentDocked, CRect(5, 6, 7, 8));
    EXPECT_EQ(state.recentFrameAlignment, static_cast<DWORD>(CBRS_ALIGN_RIGHT));
    EXPECT_EQ(state.recentRowIndex, 5);
    EXPECT_EQ(state.mruWidth, 123);
    EXPECT_EQ(state.pinState, 2);
}

TEST_F(ControlBarStateTest, BaseBarStateAloneKeepsVisibility)
{
    CZYSPControlBar bar;
    ASSERT_TRUE(CreateBar(bar, m_frame, 302));
    bar.ShowWindow(SW_HIDE);
    // The qualified call goes past the movable bar's override, so only the base key is written.
    // The id 41 replaces the bar's own 302 in the key name.
    ASSERT_TRUE(bar.CZYSPBaseControlBar::SaveState(m_path, 41, -1));
    DWORD type = 0;
    Bytes bytes;
    ASSERT_TRUE(Stored(m_path + L"ZYSPBaseControlBar-41", L"IsVisible", type, bytes));
    EXPECT_EQ(bytes, Dword(0));

    CZYSPControlBar other;
    ASSERT_TRUE(CreateBar(other, m_frame, 303));
    // A bar with another id finds the state, because the id passed in decides the key.
    ASSERT_TRUE(other.CZYSPBaseControlBar::LoadState(m_path, 41, -1));
    EXPECT_TRUE(other.IsRestoredFromRegistry());
    EXPECT_FALSE(other.GetRecentVisibleState());
}
