// The framework services that the image manager calls: the settings folder
// the running application names, and the active frame of the main window.
#include "base/win/FrameworkServices.h"

#include "classlib/MDIFrameWnd.h"
#include "classlib/WinApp.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

std::wstring ApplicationFolder()
{
    return L"C:\\application settings\\";
}

TEST(FrameworkServices, SettingsFolderIsTheApplicationsWhileOneIsInstalled)
{
    // Drops a source that another test in this process may have left installed, so the first
    // folder read is the built-in one.
    SetSettingsFolderSource(nullptr);
    std::wstring folder = GetSettingsFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(L'\\', folder.back());
    DWORD attributes = GetFileAttributesW(folder.c_str());
    ASSERT_NE(INVALID_FILE_ATTRIBUTES, attributes);
    // The attributes are a bit mask, so the directory bit is tested alone; other bits may be set
    // beside it.
    EXPECT_TRUE(attributes & FILE_ATTRIBUTE_DIRECTORY);

    // The installed function's text is only compared, so its folder need not exist on the machine.
    SetSettingsFolderSource(ApplicationFolder);
    EXPECT_EQ(ApplicationFolder(), GetSettingsFolder());
    SetSettingsFolderSource(nullptr);
    EXPECT_EQ(folder, GetSettingsFolder());
}

TEST(FrameworkServices, ActiveChildFrameIsTheMainFramesActiveFrame)
{
    auto app = std::make_unique<CWinApp>(L"FrameworkServicesTest");
    EXPECT_EQ(nullptr, GetActiveChildFrame()) << "no main window";

    auto* frame = new CMDIFrameWnd;   // deletes itself with its window
    ASSERT_TRUE(frame->Create(nullptr, L"frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300)));
    app->m_pMainWnd = frame;
    EXPECT_EQ(frame, GetActiveChildFrame()) << "a frame without children is its own active frame";

    auto* child = new CMDIChildWnd;
    ASSERT_TRUE(child->Create(nullptr, L"child", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 150),
                              frame));
    frame->MDIActivate(child);
    EXPECT_EQ(child, GetActiveChildFrame());

    // The application must let go of the frame first: destroying the window deletes the frame
    // object, and m_pMainWnd would be left pointing at freed memory.
    app->m_pMainWnd = nullptr;
    frame->DestroyWindow();
}

} // namespace
