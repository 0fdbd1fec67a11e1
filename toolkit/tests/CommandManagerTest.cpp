// The command-image registry: which kind of image a command keeps, the list
// of commands shown without images, and that list's registry value.

#include "toolkit/commandbars/ZYSPCommandManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

constexpr UINT kCommand = 32801;
constexpr UINT kOther = 32802;

// Copies the ids in list order, so comparing the result with a vector checks the order as well as
// the content. GetNext returns the current id and moves the position on, which becomes null after
// the last one; an empty list gives an empty vector.
std::vector<UINT> Listed(const CZYSPCommandManager& manager)
{
    std::vector<UINT> ids;
    const CList<UINT, UINT>& list = manager.GetCommandsWithoutImages();
    for (POSITION position = list.GetHeadPosition(); position;)
        ids.push_back(list.GetNext(position));
    return ids;
}

} // namespace

TEST(CommandImages, NoCommandAndMinusOneStoreNothing)
{
    CZYSPCommandManager manager;
    // Both ids are tried with a standard and a user image, as neither kind may be stored for them.
    for (UINT command : {0u, static_cast<UINT>(-1)}) {
        manager.SetCommandImage(command, 4, FALSE);
        manager.SetCommandImage(command, 5, TRUE);
        EXPECT_EQ(-1, manager.GetCommandImage(command, FALSE)) << command;
        EXPECT_EQ(-1, manager.GetCommandImage(command, TRUE)) << command;
    }
}

TEST(CommandImages, TheKindRegisteredFirstStays)
{
    struct Step {
        int image;
        BOOL user;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        int standard;
        int user;
    };
    // An image of one kind blocks the other kind but can be replaced within its own. In the first
    // row standard 5 is held, so user 2 is ignored and its lookup gives -1; in the fifth, 7 takes
    // the place of 5. An index of -1 counts as no image, while 0 is a real one.
    const Case cases[] = {
        {"standard 5, then a user image", {{5, FALSE}, {2, TRUE}}, 5, -1},
        {"user 2, then a standard image", {{2, TRUE}, {5, FALSE}}, -1, 2},
        {"standard -1 does not block a user image", {{-1, FALSE}, {2, TRUE}}, -1, 2},
        {"user -1 does not block a standard image", {{-1, TRUE}, {5, FALSE}}, 5, -1},
        {"a later standard image replaces the earlier", {{5, FALSE}, {7, FALSE}}, 7, -1},
        {"standard 0 counts as an image", {{0, FALSE}, {3, TRUE}}, 0, -1},
    };
    for (const Case& c : cases) {
        // Each case needs a manager of its own, since an image left from the case before would
        // block the other kind.
        CZYSPCommandManager manager;
        for (const Step& step : c.steps)
            manager.SetCommandImage(kCommand, step.image, step.user);
        EXPECT_EQ(c.standard, manager.GetCommandImage(kCommand, FALSE)) << c.name;
        EXPECT_EQ(c.user, manager.GetCommandImage(kCommand, TRUE)) << c.name;
        EXPECT_EQ(-1, manager.GetCommandImage(kOther, FALSE)) << c.name;
    }
}

TEST(CommandImages, ClearingForgetsImagesAndTheList)
{
    CZYSPCommandManager manager;
    manager.SetCommandImage(kCommand, 2, TRUE);
    manager.SetCommandImage(kOther, 6, FALSE);
    manager.ClearUserCommandImage(kCommand);
    EXPECT_EQ(-1, manager.GetCommandImage(kCommand, TRUE));
    EXPECT_EQ(6, manager.GetCommandImage(kOther, FALSE));
    // With the user image gone a standard image may come.
    manager.SetCommandImage(kCommand, 1, FALSE);
    EXPECT_EQ(1, manager.GetCommandImage(kCommand, FALSE));

    // One command is listed first, so that the empty list below is the work of ClearAllImages.
    manager.EnableMenuImage(kOther, FALSE);
    manager.ClearAllImages();
    EXPECT_EQ(-1, manager.GetCommandImage(kCommand, FALSE));
    EXPECT_EQ(-1, manager.GetCommandImage(kOther, FALSE));
    EXPECT_TRUE(Listed(manager).empty());
}

TEST(CommandImages, TheGlobalInstanceAnswersByIndex)
{
    CZYSPCommandManager* manager = GetCommandManager();
    ASSERT_NE(nullptr, manager);
    EXPECT_EQ(manager, GetCommandManager());
    manager->SetCommandImage(kCommand, 9, FALSE);
    EXPECT_EQ(9, GetCommandImageIndex(kCommand, FALSE));
    EXPECT_EQ(-1, GetCommandImageIndex(kCommand, TRUE));
    // The global instance outlives this test, so the image set above must not stay in it.
    manager->ClearAllImages();
}

TEST(CommandsWithoutImages, ListedOnceAndRemovedOnlyWhenListed)
{
    CZYSPCommandManager manager;
    manager.EnableMenuImage(kCommand, FALSE);
    manager.EnableMenuImage(kCommand, FALSE);
    manager.EnableMenuImage(kOther, FALSE);
    EXPECT_EQ((std::vector<UINT>{kCommand, kOther}), Listed(manager));
    EXPECT_TRUE(manager.IsShownWithoutImage(kCommand));

    // This id was never listed, so enabling its image must neither add it nor disturb the others.
    manager.EnableMenuImage(32999, TRUE);
    EXPECT_EQ((std::vector<UINT>{kCommand, kOther}), Listed(manager));
    manager.EnableMenuImage(kCommand, TRUE);
    EXPECT_EQ((std::vector<UINT>{kOther}), Listed(manager));
    EXPECT_FALSE(manager.IsShownWithoutImage(kCommand));
}

// Gives each test a registry branch under its own name, so that tests do not see one another's
// values. The branch is removed before and after, which also clears what an interrupted run left
// behind.
class CommandManagerStateTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_profile = L"Software\\QuilletTests\\CommandManager\\";
        m_profile += CString(testing::UnitTest::GetInstance()->current_test_info()->name());
        m_profile += L"\\";
        m_key = m_profile + L"ZYSCommandManager";
        RegDeleteTreeW(HKEY_CURRENT_USER, m_profile);
    }
    void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, m_profile); }

    // Reads the raw value in two calls, the first for its size and the second for its data. A
    // missing value gives an empty vector, which differs from a saved empty list: that still has
    // its two count bytes.
    Bytes Stored()
    {
        DWORD size = 0;
        DWORD type = 0;
        if (RegGetValueW(HKEY_CURRENT_USER, m_key, L"CommandsWithoutImages", RRF_RT_ANY, &type, nullptr, &size)
            != ERROR_SUCCESS)
            return {};
        EXPECT_EQ(static_cast<DWORD>(REG_BINARY), type);
        Bytes bytes(size);
        RegGetValueW(HKEY_CURRENT_USER, m_key, L"CommandsWithoutImages", RRF_RT_ANY, &type, bytes.data(), &size);
        return bytes;
    }
    void Store(const Bytes& bytes)
    {
        HKEY key = nullptr;
        // A failed ASSERT returns only from this helper; the calling test goes on.
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, m_key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                                 &key, nullptr));
        RegSetValueExW(key, L"CommandsWithoutImages", 0, REG_BINARY, bytes.data(), static_cast<DWORD>(bytes.size()));
        RegCloseKey(key);
    }

    CString m_profile;
    CString m_key;
};

TEST_F(CommandManagerStateTest, SavesTheListAsCountAndIds)
{
    CZYSPCommandManager manager;
    manager.EnableMenuImage(0x8021, FALSE);
    manager.EnableMenuImage(0xE103, FALSE);
    manager.SetCommandImage(kCommand, 3, FALSE);   // images are not stored
    ASSERT_TRUE(manager.SaveState(m_profile));
    // A 16-bit count comes first, then four bytes for each id, low byte first: 2 + 2 * 4 = 10
    // bytes, with 0x8021 stored as 21 80 00 00.
    EXPECT_EQ((Bytes{0x02, 0x00, 0x21, 0x80, 0x00, 0x00, 0x03, 0xE1, 0x00, 0x00}), Stored());

    CZYSPCommandManager empty;
    // Saving an empty list writes over the earlier value; if it were skipped, the two old ids
    // would return on the next load.
    ASSERT_TRUE(empty.SaveState(m_profile));
    EXPECT_EQ((Bytes{0x00, 0x00}), Stored());
}

TEST_F(CommandManagerStateTest, LoadReplacesTheList)
{
    CZYSPCommandManager saved;
    saved.EnableMenuImage(0x8021, FALSE);
    saved.EnableMenuImage(0x8022, FALSE);
    ASSERT_TRUE(saved.SaveState(m_profile));

    CZYSPCommandManager loaded;
    // One id is also in the stored list and one is not. After loading, 0x9000 must be gone and
    // 0x8022 present just once, which a load that merged the lists would fail.
    loaded.EnableMenuImage(0x8022, FALSE);
    loaded.EnableMenuImage(0x9000, FALSE);
    ASSERT_TRUE(loaded.LoadState(m_profile));
    EXPECT_EQ((std::vector<UINT>{0x8021, 0x8022}), Listed(loaded));
}

TEST_F(CommandManagerStateTest, MissingOrDamagedStateKeepsTheList)
{
    CZYSPCommandManager manager;
    manager.EnableMenuImage(0x9000, FALSE);
    const std::vector<UINT> before = Listed(manager);

    EXPECT_FALSE(manager.LoadState(m_profile)) << "no key";
    EXPECT_EQ(before, Listed(manager));

    // Storing creates the key, and deleting the value then leaves the key alone, a different case
    // from the missing key above.
    Store({});
    RegDeleteKeyValueW(HKEY_CURRENT_USER, m_key, L"CommandsWithoutImages");
    EXPECT_FALSE(manager.LoadState(m_profile)) << "key without the value";
    EXPECT_EQ(before, Listed(manager));

    // The count says 3, but the six bytes after it hold one whole id, 0x8021, and half of a
    // second. The first id can be read before the shortage shows, so the old list must not be
    // cleared or added to until everything has been read.
    Store({0x03, 0x00, 0x21, 0x80, 0x00, 0x00, 0x22, 0x80});
    EXPECT_FALSE(manager.LoadState(m_profile)) << "three ids announced, not two";
    EXPECT_EQ(before, Listed(manager));
}
