/*
 * Exercises a stack of open registry keys against the real registry. The fixture makes a fresh key
 * for each test, which a test can set as the root; pushing opens or creates a subkey of the
 * current key, and values are read and written, and subkeys deleted, at the top. A modified flag
 * records writes and deletions that took effect. The fixture's own handle stays outside the stack,
 * so results can be checked without going through the class under test.
 */
#include "base/win/RegistryKeyStack.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A key of its own under HKCU for each test, removed afterwards.
class RegistryKeyStackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id separates runs going on at once, and the counter separates tests within
        // one process.
        static int serial = 0;
        path_ = L"Software\\QuilletTests\\RegistryKeyStack-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                std::to_wstring(++serial);
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, path_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                                 nullptr, &testKey_, nullptr));
    }
    void TearDown() override
    {
        // The stack's handles are closed before the tree is deleted, since a key with open handles
        // lingers. RegDeleteTreeW is used because tests leave nested subkeys such as Bars under
        // Settings.
        stack_.Clear();
        RegCloseKey(testKey_);
        RegDeleteTreeW(HKEY_CURRENT_USER, path_.c_str());
    }

    bool KeyExists(const std::wstring& relative) const
    {
        HKEY key;
        if (RegOpenKeyExW(testKey_, relative.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
            return false;
        RegCloseKey(key);
        return true;
    }
    DWORD ReadDword(HKEY key, const wchar_t* name) const
    {
        DWORD value = 0, size = sizeof value;
        EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size));
        return value;
    }

    std::wstring path_;
    HKEY testKey_ = nullptr;
    RegistryKeyStack stack_;
};

TEST_F(RegistryKeyStackTest, PushNeedsARootAndAName)
{
    EXPECT_FALSE(stack_.Push(L"Software", FALSE));
    EXPECT_EQ(nullptr, stack_.CurrentKey());
    stack_.SetRoot(HKEY_CURRENT_USER);
    EXPECT_FALSE(stack_.Push(nullptr, TRUE));
    EXPECT_EQ(HKEY_CURRENT_USER, stack_.CurrentKey());
    ASSERT_TRUE(stack_.Push(L"Software", FALSE));
    HKEY opened = stack_.CurrentKey();
    EXPECT_NE(HKEY_CURRENT_USER, opened);
    // The fixture's own key lies under Software, so a usable handle must report at least one
    // subkey.
    DWORD subKeys = 0;
    EXPECT_EQ(ERROR_SUCCESS, RegQueryInfoKeyW(opened, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, nullptr,
                                              nullptr, nullptr, nullptr, nullptr));
    EXPECT_GT(subKeys, 0u);
}

TEST_F(RegistryKeyStackTest, PushOfMissingKeyWithoutCreateFailsAndPushesNothing)
{
    stack_.SetRoot(testKey_);
    EXPECT_FALSE(stack_.Push(L"Missing", FALSE));
    EXPECT_EQ(testKey_, stack_.CurrentKey());
    EXPECT_FALSE(KeyExists(L"Missing"));
}

TEST_F(RegistryKeyStackTest, CreatedChainHoldsWrittenValues)
{
    stack_.SetRoot(testKey_);
    ASSERT_TRUE(stack_.Push(L"Settings", TRUE));
    ASSERT_TRUE(stack_.Push(L"Bars", TRUE));
    // Creating keys does not count as a modification; the writes below do.
    EXPECT_FALSE(stack_.IsModified());

    const DWORD number = 0x12345678;
    const wchar_t text[] = L"Quillet \x0416";
    const BYTE blob[] = {0, 1, 2, 0xFF};
    ASSERT_TRUE(stack_.WriteValue(L"Number", REG_DWORD, &number, sizeof number));
    ASSERT_TRUE(stack_.WriteValue(L"Text", REG_SZ, text, sizeof text));
    ASSERT_TRUE(stack_.WriteValue(L"Blob", REG_BINARY, blob, sizeof blob));
    EXPECT_TRUE(stack_.IsModified());
    EXPECT_TRUE(KeyExists(L"Settings\\Bars"));

    DWORD type = 0, value = 0, size = sizeof value;
    ASSERT_EQ(ERROR_SUCCESS, stack_.ReadValue(L"Number", &type, &value, &size));
    EXPECT_EQ(DWORD(REG_DWORD), type);
    EXPECT_EQ(number, value);

    wchar_t readText[32] = {};
    size = sizeof readText;
    ASSERT_EQ(ERROR_SUCCESS, stack_.ReadValue(L"Text", &type, readText, &size));
    EXPECT_EQ(DWORD(REG_SZ), type);
    EXPECT_EQ(sizeof text, size);
    EXPECT_STREQ(text, readText);

    // Two bytes are too few for the four stored, so the read fails and size comes back as the 4
    // bytes needed.
    BYTE readBlob[2] = {};
    size = sizeof readBlob;
    EXPECT_EQ(ERROR_MORE_DATA, stack_.ReadValue(L"Blob", &type, readBlob, &size));
    EXPECT_EQ(sizeof blob, size);
    // ReadValue overwrites size, so it is set to the buffer's size again before the next call.
    size = sizeof value;
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, stack_.ReadValue(L"Absent", &type, &value, &size));

    // Popping back to the root reads there.
    stack_.PopAll();
    EXPECT_EQ(testKey_, stack_.CurrentKey());
    size = sizeof value;
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, stack_.ReadValue(L"Number", &type, &value, &size));
}

TEST_F(RegistryKeyStackTest, PopOnEmptyStackLeavesWritesAtTheRoot)
{
    stack_.SetRoot(testKey_);
    stack_.Pop();
    EXPECT_EQ(testKey_, stack_.CurrentKey());
    const DWORD one = 1;
    ASSERT_TRUE(stack_.WriteValue(L"AtRoot", REG_DWORD, &one, sizeof one));
    EXPECT_EQ(1u, ReadDword(testKey_, L"AtRoot"));
}

TEST_F(RegistryKeyStackTest, WithoutKeyNothingIsReadOrWritten)
{
    const DWORD one = 1;
    DWORD value = 0, size = sizeof value;
    EXPECT_FALSE(stack_.WriteValue(L"X", REG_DWORD, &one, sizeof one));
    EXPECT_EQ(ERROR_INVALID_HANDLE, stack_.ReadValue(L"X", nullptr, &value, &size));
    // Zero is also the value of ERROR_SUCCESS, so the result alone does not tell that a key was
    // deleted; IsModified() does.
    EXPECT_EQ(0, stack_.DeleteSubKey(L"X"));
    EXPECT_FALSE(stack_.IsModified());
}

TEST_F(RegistryKeyStackTest, DeleteSubKeyRemovesItAndMarksModified)
{
    stack_.SetRoot(testKey_);
    ASSERT_TRUE(stack_.Push(L"Doomed", TRUE));
    // DeleteSubKey works from the current key, so the stack must be back at Doomed's parent.
    stack_.Pop();
    ASSERT_TRUE(KeyExists(L"Doomed"));
    EXPECT_EQ(0, stack_.DeleteSubKey(nullptr));
    EXPECT_FALSE(stack_.IsModified());
    EXPECT_EQ(ERROR_SUCCESS, stack_.DeleteSubKey(L"Doomed"));
    EXPECT_TRUE(stack_.IsModified());
    EXPECT_FALSE(KeyExists(L"Doomed"));
    // Clears the flag left by the deletion, so the last check shows that a failed one does not set
    // it.
    stack_.SetModified(false);
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, stack_.DeleteSubKey(L"Doomed"));
    EXPECT_FALSE(stack_.IsModified());
}

TEST_F(RegistryKeyStackTest, SetRootClosesOpenKeys)
{
    stack_.SetRoot(testKey_);
    ASSERT_TRUE(stack_.Push(L"A", TRUE));
    ASSERT_TRUE(stack_.Push(L"B", TRUE));
    // A plain copy of a handle the stack owns, kept only to query it after SetRoot; it must not be
    // closed here.
    HKEY inner = stack_.CurrentKey();
    stack_.SetRoot(HKEY_CURRENT_USER);
    EXPECT_EQ(HKEY_CURRENT_USER, stack_.CurrentKey());
    // The handle was closed: the system no longer knows it.
    EXPECT_EQ(ERROR_INVALID_HANDLE, RegQueryInfoKeyW(inner, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                     nullptr, nullptr, nullptr, nullptr, nullptr));
}

}  // namespace
