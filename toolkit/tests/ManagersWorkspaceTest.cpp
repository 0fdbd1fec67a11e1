// The workspace with every customisation manager: each one's state is saved
// with the workspace and comes back when it loads, and the managers go
// with the workspace.

#include "ToolkitAppFixture.h"

#include "toolkit/commandbars/ZYSPMenuHash.h"
#include "toolkit/commandbars/ZYSPPopupMenuBar.h"
#include "toolkit/commandbars/ZYSPToolBar.h"
#include "toolkit/commandbars/ZYSPToolBarImages.h"
#include "toolkit/customize/ZYSPContextMenuManager.h"
#include "toolkit/customize/ZYSPKeyboardManager.h"
#include "toolkit/customize/ZYSPMouseManager.h"
#include "toolkit/customize/ZYSPTearOffManager.h"
#include "toolkit/customize/ZYSPUserToolsManager.h"
#include "toolkit/frames/ZYSPFrameImpl.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The number the context menu is added under and later looked up by.
constexpr UINT kMenuId = 910;

class ManagersWorkspaceTest : public ToolkitAppTest {
protected:
    // Runs before the main window exists, so the managers are in place when the frame is created.
    // AddMenu comes last because the global it goes through is set by InitContextMenuManager.
    void BeforeMainWindow() override
    {
        ASSERT_TRUE(m_app->InitMouseManager());
        ASSERT_TRUE(m_app->InitContextMenuManager());
        ASSERT_TRUE(m_app->InitKeyboardManager());
        ASSERT_TRUE(m_app->EnableUserTools(41300, 41301, 41305));
        ASSERT_TRUE(m_app->EnableTearOffMenus(42000, 42009));
        ASSERT_TRUE(g_pContextMenuManager->AddMenu(L"Main", kMenuId, IDR_TKAPP_MAINFRAME));
    }

    void Save() { ASSERT_TRUE(m_app->SaveState(nullptr, &m_frame->GetFrameImpl())); }
    void Load() { ASSERT_TRUE(m_app->LoadState(nullptr, &m_frame->GetFrameImpl())); }

    // The first popup inside the menu resource. The menu store is always addressed with this
    // handle, so saving, removing and loading all mean the same entry.
    HMENU ContextMenu() { return ::GetSubMenu(g_pContextMenuManager->GetMenuById(kMenuId), 0); }

    // Counts what the store holds for the context menu by loading it into a temporary bar. The bar
    // is not built from the menu, so the count can only come from stored state. -1 stands for a
    // failed creation or nothing stored, and can never equal a real count.
    int StoredContextItems()
    {
        CZYSPPopupMenuBar bar;
        if (!bar.Create(m_frame, WS_CHILD, 0xE800))
            return -1;
        const int count = ZYSPMenuStore().LoadMenuBar(ContextMenu(), &bar) ? bar.GetCount() : -1;
        // The window is destroyed explicitly while the bar object still exists, as it is a local.
        bar.DestroyWindow();
        return count;
    }
};

TEST_F(ManagersWorkspaceTest, EveryManagersStateComesBack)
{
    // Each manager's state is changed from its start.
    g_pMouseManager->SetViewDblClickCommand(3, ID_TKAPP_COUNT);
    const ACCEL keys[] = {{FVIRTKEY, VK_F9, ID_TKAPP_COUNT}};
    ASSERT_TRUE(g_pKeyboardManager->UpdateAccelTable(nullptr, keys, 1, m_frame));
    // The new tool belongs to the manager. Once RemoveTool has been called below, this pointer
    // must not be used, so the final check takes the tool from the manager's list.
    CZYSPUserTool* tool = g_pUserToolsManager->CreateNewTool();
    tool->m_strLabel = L"Editor";
    tool->SetCommand(L"notepad.exe");
    int customisedItems = 0;
    {
        CZYSPPopupMenuBar bar;
        ASSERT_TRUE(bar.Create(m_frame, WS_CHILD, 0xE800));
        ASSERT_TRUE(bar.BuildFromMenu(ContextMenu()));
        // One item fewer than the menu resource has, so a bar merely rebuilt from the resource
        // would not match the stored count.
        bar.RemoveButton(0);
        customisedItems = bar.GetCount();
        ASSERT_TRUE(ZYSPMenuStore().SaveMenuBar(ContextMenu(), &bar));
        bar.DestroyWindow();
    }
    Save();

    // Then it is undone...
    g_pMouseManager->SetViewDblClickCommand(3, 0);
    // The globals outlive the save, so every change has to be taken back first. Otherwise the
    // checks after Load would pass on state that never left memory.
    g_pKeyboardManager->ResetAll();
    g_pUserToolsManager->RemoveTool(tool);
    ZYSPMenuStore().RemoveMenu(ContextMenu());

    // ...and the workspace brings it back.
    Load();
    EXPECT_EQ(g_pMouseManager->GetViewDblClickCommand(3), static_cast<UINT>(ID_TKAPP_COUNT));
    std::vector<ACCEL> entries(1);
    // With a null buffer the call returns the number of entries. It must be one before the copy
    // into the one-element vector means anything.
    ASSERT_EQ(::CopyAcceleratorTableW(m_frame->m_hAccelTable, nullptr, 0), 1);
    ::CopyAcceleratorTableW(m_frame->m_hAccelTable, entries.data(), 1);
    EXPECT_EQ(entries[0].key, VK_F9);
    EXPECT_EQ(entries[0].cmd, ID_TKAPP_COUNT);
    // The tool was removed before the load, so exactly one shows that it was restored, and
    // restored once.
    ASSERT_EQ(g_pUserToolsManager->GetUserTools().GetCount(), 1);
    EXPECT_EQ(static_cast<CZYSPUserTool*>(g_pUserToolsManager->GetUserTools().GetHead())->m_strLabel, L"Editor");
    EXPECT_EQ(StoredContextItems(), customisedItems);
}

// A 24-bit bitmap file of two grey 16 x 16 images.
void WriteGreyStrip(const std::wstring& path)
{
    // 32 * 3 = 96 bytes per row. That is already a multiple of 4, so the rows need no padding;
    // another width might.
    const int width = 32, height = 16, stride = width * 3;
    // 14 + 40 + 96 * 16 = 1590 bytes, all set to 0x80. The two headers then overwrite the first
    // 54, and what stays is the grey pixel data.
    std::vector<BYTE> bytes(14 + 40 + stride * height, 0x80);
    BITMAPFILEHEADER file{0x4D42, DWORD(bytes.size()), 0, 0, 14 + 40};
    BITMAPINFOHEADER info{40, width, height, 1, 24, BI_RGB, DWORD(stride * height), 0, 0, 0, 0};
    memcpy(bytes.data(), &file, 14);
    memcpy(bytes.data() + 14, &info, 40);
    HANDLE handle = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    // A failed assertion returns from this function only, so the caller wraps the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ::WriteFile(handle, bytes.data(), DWORD(bytes.size()), &written, nullptr);
    ::CloseHandle(handle);
}

TEST_F(ManagersWorkspaceTest, AChangedUserImageStripIsWrittenToItsFile)
{
    wchar_t temp[MAX_PATH] = L"";
    ::GetTempPathW(MAX_PATH, temp);
    const std::wstring path = std::wstring(temp) + L"zysp-workspace-user-images.bmp";
    ASSERT_NO_FATAL_FAILURE(WriteGreyStrip(path));
    CZYSPToolBarImages strip;
    // Set before loading, so that the 32 pixel wide file is read as two images of 16.
    strip.SetImageSize(CSize(16, 16));
    ASSERT_TRUE(strip.LoadFromFile(path.c_str()));
    HDC screen = ::GetDC(nullptr);
    HBITMAP added = ::CreateCompatibleBitmap(screen, 16, 16);
    ::ReleaseDC(nullptr, screen);
    // The file's images have the indexes 0 and 1, so the new one gets 2. Adding it is also what
    // marks the strip as modified.
    ASSERT_EQ(strip.AddImage(added), 2);
    ::DeleteObject(added);
    ASSERT_TRUE(strip.IsModified());

    // SaveState reaches the strip through this static pointer. It is reset straight after the save
    // because the strip is a local of this test.
    CZYSPToolBar::SetUserImages(&strip);
    Save();
    CZYSPToolBar::SetUserImages(nullptr);
    EXPECT_FALSE(strip.IsModified());
    BITMAP saved{};
    HBITMAP reread = static_cast<HBITMAP>(::LoadImageW(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    ASSERT_NE(reread, nullptr);
    ::GetObjectW(reread, sizeof(saved), &saved);
    ::DeleteObject(reread);
    // Three images of 16 pixels: the file on disk has grown from 32 to 48.
    EXPECT_EQ(saved.bmWidth, 48);
    ::DeleteFileW(path.c_str());
}

TEST_F(ManagersWorkspaceTest, ManagersGoWithTheWorkspace)
{
    EXPECT_NE(g_pTearOffManager, nullptr);
    // The managers already exist since BeforeMainWindow, and a second initialisation is refused.
    EXPECT_FALSE(m_app->InitKeyboardManager());
    EXPECT_FALSE(m_app->EnableUserTools(41300, 41301, 41305));
    // Called by hand so that the globals can be checked after the workspace is gone. The framework
    // calls it again after the body, so the fixture's teardown has to stand a second run.
    TearDown();
    EXPECT_EQ(g_pMouseManager, nullptr);
    EXPECT_EQ(g_pContextMenuManager, nullptr);
    EXPECT_EQ(g_pKeyboardManager, nullptr);
    EXPECT_EQ(g_pUserToolsManager, nullptr);
    EXPECT_EQ(g_pTearOffManager, nullptr);
    EXPECT_EQ(CZYSPToolBar::GetUserTools(), nullptr);
}

} // namespace
