// The least forms of the framework services that the image manager calls.
#include "base/win/FrameworkServices.h"

#include <gtest/gtest.h>

namespace {

TEST(FrameworkServices, SettingsFolderIsAnExistingFolderWithATrailingBackslash)
{
    std::wstring folder = GetSettingsFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(L'\\', folder.back());
    DWORD attributes = GetFileAttributesW(folder.c_str());
    ASSERT_NE(INVALID_FILE_ATTRIBUTES, attributes);
    EXPECT_TRUE(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

LRESULT CALLBACK FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND client = FindWindowExW(window, nullptr, L"MDIClient", nullptr);
    return DefFrameProcW(window, client, message, wParam, lParam);
}

TEST(FrameworkServices, ActiveChildFrameIsTheActiveMdiChild)
{
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW frameClass = {};
    frameClass.lpfnWndProc = FrameProc;
    frameClass.hInstance = instance;
    frameClass.lpszClassName = L"ImageManagerTestFrame";
    RegisterClassW(&frameClass);
    WNDCLASSW childClass = {};
    childClass.lpfnWndProc = DefMDIChildProcW;
    childClass.hInstance = instance;
    childClass.lpszClassName = L"ImageManagerTestChild";
    RegisterClassW(&childClass);

    HWND frame = CreateWindowExW(0, L"ImageManagerTestFrame", L"frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                 0, 0, 400, 300, nullptr, nullptr, instance, nullptr);
    ASSERT_TRUE(frame);
    CLIENTCREATESTRUCT clientCreate = {};
    HWND client = CreateWindowExW(0, L"MDIClient", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 400,
                                  300, frame, nullptr, instance, &clientCreate);
    ASSERT_TRUE(client);
    SetActiveWindow(frame);
    ASSERT_EQ(frame, GetActiveWindow());
    EXPECT_EQ(nullptr, GetActiveChildFrame()) << "no child yet";

    HWND child = CreateMDIWindowW(L"ImageManagerTestChild", L"child", WS_VISIBLE, 0, 0, 200, 150, client,
                                  instance, 0);
    ASSERT_TRUE(child);
    EXPECT_EQ(child, GetActiveChildFrame());
    DestroyWindow(frame);
    EXPECT_EQ(nullptr, GetActiveChildFrame());
}

} // namespace
