// The image gallery in the running application, over folders of pictures
// made for each test: the panels' layout, adding folders by shell drops with
// and without Shift and Ctrl, the gallery's commands and their update rules,
// the place of a floating gallery across a restart, the wheel, the painted
// cells, the mouse and keys of the thumbnail view and the drag it starts.

#include "CommandState.h"
#include "DocWindowFixture.h"
#include "HeldKeys.h"
#include "ShellDrop.h"

#include "app/KavDragDropTask.h"
#include "app/PictCollectBar.h"
#include "resources/DocumentWindow.h"
#include "resources/Gallery.h"

#include "framework/dialogs/tests/DialogDriver.h"
#include "base/images/ImageManager.h"
#include "testenv/support/TestFiles.h"
#include "testenv/support/TestPictures.h"
#include "document/payloads/FileNamesData.h"
#include "toolkit/tests/BarTestSupport.h"

#include <shlobj.h>

#include <algorithm>
#include <atomic>
#include <set>

namespace {

constexpr Rgb kRed = {200, 30, 30};
constexpr COLORREF kBackground = RGB(210, 210, 210);

// Answers every empty-folder warning of this thread with OK, and counts them.
class WarningAnswerer {
public:
    // Timer callbacks carry no user pointer, so the instance is reached through s_current and only
    // one may live at a time. The timer belongs to no window: any message loop of this thread
    // dispatches it, the modal loop of the warning included, which is how a blocked drop gets its
    // answer.
    WarningAnswerer()
    {
        s_current = this;
        m_timer = ::SetTimer(nullptr, 0, 20, &WarningAnswerer::OnTimer);
    }
    // KillTimer does not take back a tick already in the queue, which is why Visit tests s_current
    // before using it.
    ~WarningAnswerer()
    {
        ::KillTimer(nullptr, m_timer);
        s_current = nullptr;
    }
    WarningAnswerer(const WarningAnswerer&) = delete;
    WarningAnswerer& operator=(const WarningAnswerer&) = delete;

    int Count() const { return int(m_seen.size()); }

private:
    // The title has to match in full. A window is counted and answered only at its first sight,
    // because later ticks may find it still open; insert().second is false then. The OK is posted,
    // not sent, so the dialog does not end inside the enumeration.
    static BOOL CALLBACK Visit(HWND window, LPARAM)
    {
        wchar_t text[64] = L"";
        ::GetWindowTextW(window, text, 64);
        if (s_current && ::IsWindowVisible(window) && std::wstring(text) == L"Empty folder(s) found"
            && s_current->m_seen.insert(window).second)
            ::PostMessageW(window, WM_COMMAND, IDOK, 0);
        return TRUE;
    }
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD)
    {
        ::EnumThreadWindows(::GetCurrentThreadId(), &Visit, 0);
    }

    UINT_PTR m_timer = 0;
    std::set<HWND> m_seen;
    static inline WarningAnswerer* s_current = nullptr;
};

COLORREF PixelOf(HBITMAP bitmap, CPoint at)
{
    // The back buffers of the view and the list are read this way too. Selecting the old bitmap
    // again before the context goes releases the buffer, which can sit in only one context, for
    // the control's next paint.
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    const COLORREF colour = ::GetPixel(dc, at.x, at.y);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    return colour;
}

// The position is a cursor that the panel moves on, not an item index; -1 starts it. The result is
// in the order of selecting: item 2 and then item 0 gives {2, 0}.
std::vector<int> Selection(CQVItemsPanel& panel)
{
    std::vector<int> selected;
    int position = -1;
    for (int index = panel.GetNextSelected(position); index >= 0; index = panel.GetNextSelected(position))
        selected.push_back(index);
    return selected;
}

// Each coordinate goes into 16 bits, and the mouse messages it serves expect them relative to the
// window's client area.
LPARAM ClientPoint(CPoint point)
{
    return MAKELPARAM(point.x, point.y);
}

}  // namespace

TEST(GalleryLayoutTest, TheFolderListTakesWholeRowsAndLeavesTheThumbnailsACell)
{
    struct Case {
        int height, row, folders, expected;
    };
    // Height 170 traced: half of it, 85, has room for four rows, but 80 would leave the view 90.
    // Three leave 110, two 130, one 150, the first to reach 134, so the list gets 20. The last two
    // arguments of the call are the ten-row limit and that 134.
    const Case cases[] = {
        {300, 20, 3, 60},    // every folder, within half the height
        {600, 20, 12, 200},  // at most ten rows
        {170, 20, 5, 20},    // rows given up until the view has 134 pixels or one row is left
        {300, 20, 0, 0},     // no folder, no rows
        {1000, 20, 4, 80},
        {100, 20, 1, 20},    // one row stays even when the view is lower than a cell
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, GalleryListHeight(c.height, c.row, c.folders, 10, 134))
            << c.height << "/" << c.row << "/" << c.folders;
}

TEST(GalleryCaptionTest, AFolderIsCaptionedWithItsOwnName)
{
    // One trailing backslash is ignored before the last part is taken, a path without any is its
    // own caption, and an empty path stays empty.
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"C:\\pictures\\2004\\", L"2004"},
        {L"C:\\pictures\\2004", L"2004"},
        {L"2004", L"2004"},
        {L"\\\\server\\share\\", L"share"},
        {L"", L""},
    };
    for (const auto& [path, caption] : cases)
        EXPECT_EQ(CString(caption), FolderCaption(path)) << CStringA(path).GetString();
}

TEST(GalleryResourcesTest, TheContextMenusCarryTheGalleryCommands)
{
    // A context menu resource wraps its commands in a popup, hence GetSubMenu(menu, 0). Texts come
    // with their ampersands. The menu is attached to no window, so it has to be destroyed here,
    // after the texts are copied; a menu that fails to load gives an empty list.
    const auto items = [](UINT menuId) {
        std::vector<std::pair<UINT, std::wstring>> found;
        HMENU menu = ::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(menuId));
        HMENU popup = menu ? ::GetSubMenu(menu, 0) : nullptr;
        for (int i = 0; popup && i < ::GetMenuItemCount(popup); ++i) {
            wchar_t text[64] = L"";
            const UINT id = ::GetMenuItemID(popup, i);
            if (id == 0)
                continue;   // a separator
            ::GetMenuStringW(popup, i, text, 64, MF_BYPOSITION);
            found.emplace_back(id, text);
        }
        if (menu)
            ::DestroyMenu(menu);
        return found;
    };
    EXPECT_EQ((std::vector<std::pair<UINT, std::wstring>>{{ID_GALLERY_SELECT_ALL, L"Select All"},
                                                          {ID_ADD_IMAGES_TO_DOCUMENT, L"&Add Images To Document"},
                                                          {ID_COPY_IMAGES, L"&Copy Images"}}),
              items(IDR_GALLERY_PICTURE_MENU));
    EXPECT_EQ((std::vector<std::pair<UINT, std::wstring>>{{ID_ADD_GALLERY_FOLDER, L"&Add Folder..."},
                                                          {ID_CLOSE_GALLERY_FOLDER, L"&Close Folder"},
                                                          {ID_CLOSE_GALLERY_FOLDERS, L"C&lose All Folders"}}),
              items(IDR_GALLERY_FOLDER_MENU));
    // WarningAnswerer recognises the warning by this very text. With another caption the box would
    // stay open and the drop tests would wait.
    CString caption;
    caption.LoadString(IDS_EMPTY_FOLDERS_CAPTION);
    EXPECT_EQ(CString(L"Empty folder(s) found"), caption);
}

// Helpers over the document window fixture. Bar() asks the application on each call, so after a
// restart, when m_app has been replaced, it returns the new bar and not a dangling one. Pointers
// taken earlier in such a test are invalid from then on.
class GalleryTest : public DocWindowTest {
protected:
    // The pointer is away from the frame before the program starts: a
    // toolbar button under a resting pointer shows its tooltip after the
    // hover delay, and on a busy machine that falls between two readings of
    // the screen.
    void SetUp() override
    {
        ASSERT_TRUE(PointerAway());
        DocWindowTest::SetUp();
    }

    CPictCollectBar* Bar() { return m_app->GetImageGalleryBar(); }

    // A folder below the test's folder with pictures of one colour,
    // "p0.bmp" and on.
    std::wstring Folder(const std::wstring& name, int pictures, Rgb colour = kRed)
    {
        // CreateDirectoryW makes one level only, so a parent has to be made before its child:
        // "top" before "top\b", and that before "top\b\c". A count of 0 gives a folder without
        // pictures.
        const std::wstring path = m_folder.File(name);
        ::CreateDirectoryW(path.c_str(), nullptr);
        for (int i = 0; i < pictures; ++i)
            EXPECT_TRUE(WriteFileBytes(path + L"\\p" + std::to_wstring(i) + L".bmp", MakeSolidBmp(40, 30, colour)));
        return path;
    }
    std::vector<std::wstring> Listed()
    {
        std::vector<std::wstring> paths;
        CPictCollectList& list = Bar()->GetList();
        for (int i = 0; i < list.GetItemCount(); ++i)
            paths.emplace_back(list.GetFolderItem(i)->GetPath().GetString());
        return paths;
    }
    // A shell drop of the names posted to the bar, handled with the keys held.
    void Drop(const std::vector<std::wstring>& names, std::initializer_list<int> keys = {})
    {
        // The drop is only posted; it is handled inside PumpPending. The keys have to stay down
        // until that returns, so the holder lives to the end of the function.
        HeldKeys held(keys);
        Bar()->PostMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDropFiles(names)), 0);
        PumpPending();
    }
    void Add(const std::wstring& folder)
    {
        // Adds at once, without a drop or the message loop, and does not make the bar visible;
        // tests that look at the layout or paint call ShowGallery afterwards.
        bool warned = false;
        Bar()->AddFolder(folder.c_str(), warned, true, true, false);
    }
    void ShowGallery()
    {
        Bar()->ShowBar();
        PumpPending();
    }
    ItemState State(UINT id) { return CommandState(Frame(), id); }
    void Send(UINT id)
    {
        Frame()->SendMessage(WM_COMMAND, id);
        PumpPending();
    }
};

TEST_F(GalleryTest, TheBarIsMadeOnceInTheMainFrameWithItsPanels)
{
    CPictCollectBar* bar = Bar();
    ASSERT_NE(nullptr, bar);
    EXPECT_EQ(bar, Bar());
    EXPECT_EQ(CPictCollectBar::kControlId, UINT(bar->GetDlgCtrlID()));
    CString title;
    bar->GetWindowText(title);
    EXPECT_EQ(CString(L"Image Gallery"), title);
    EXPECT_EQ(CSize(134, 154), bar->GetMinSize());
    EXPECT_TRUE(bar->GetView().IsMultiSelect());
    EXPECT_FALSE(bar->GetList().IsMultiSelect());
    EXPECT_NE(nullptr, reinterpret_cast<HICON>(bar->SendMessage(WM_GETICON, ICON_SMALL, 0)));

    // The panels take the rectangles of the layout, in the bar's client area.
    for (const wchar_t* name : {L"a", L"b", L"c"})
        Add(Folder(name, 1));
    ShowGallery();
    CRect client;
    bar->GetClientRect(&client);
    // The height of the docked bar depends on the frame, so the expected split is computed from
    // the real client area with the same function. The view has to start where the list ends, with
    // no gap between.
    const int listHeight = GalleryListHeight(client.Height(), 20, 3, 10, 134);
    CRect list = PaneRect(&bar->GetList());
    CRect view = PaneRect(&bar->GetView());
    EXPECT_EQ(CRect(client.left, client.top, client.right, client.top + listHeight), list);
    EXPECT_EQ(CRect(client.left, client.top + listHeight, client.right, client.bottom), view);
}

TEST_F(GalleryTest, AShiftDropListsOnlyTheSubfoldersWithPicturesAndWarnsOnce)
{
    // Three of the five hold no picture themselves: top, b and d. Folder b still has to be
    // entered, since c below it has one.
    const std::wstring top = Folder(L"top", 0);
    Folder(L"top\\a", 2);
    Folder(L"top\\b", 0);
    Folder(L"top\\b\\c", 1);
    Folder(L"top\\d", 0);
    // Made before the drop, because the warning opens while the drop is being handled and blocks
    // it until it is answered.
    WarningAnswerer answerer;
    // The general and the left-hand key are both down, so a query for either finds Shift.
    Drop({top}, {VK_SHIFT, VK_LSHIFT});
    std::vector<std::wstring> listed = Listed();
    std::sort(listed.begin(), listed.end());   // the file system's order
    EXPECT_EQ((std::vector<std::wstring>{top + L"\\a", top + L"\\b\\c"}), listed);
    EXPECT_EQ(1, answerer.Count()) << "three empty folders, one warning";

    // Without Shift the sub-folders stay out, and the next drop warns again.
    const std::wstring other = Folder(L"other", 0);
    Folder(L"other\\e", 1);
    Drop({other});
    // The count of warnings runs on from the first drop, 1 + 1 = 2, while the list keeps its two
    // folders: other has no picture and its e is not looked at.
    EXPECT_EQ(2u, Listed().size());
    EXPECT_EQ(2, answerer.Count());
}

TEST_F(GalleryTest, AListedFolderIsSelectedAgainWithoutCtrlAndListedAgainWithCtrl)
{
    const std::wstring a = Folder(L"a", 2);
    const std::wstring b = Folder(L"b", 1);
    Drop({a});
    Drop({b});
    CPictCollectList& list = Bar()->GetList();
    CPictCollectView& view = Bar()->GetView();
    EXPECT_EQ(1, list.GetFirstSelected());
    EXPECT_EQ(1, view.GetItemCount());

    Drop({a});
    EXPECT_EQ((std::vector<std::wstring>{a, b}), Listed());
    EXPECT_EQ(0, list.GetFirstSelected());
    EXPECT_EQ(list.GetFolderItem(0), view.GetFolder());
    EXPECT_EQ(2, view.GetItemCount());

    // Listed again with Ctrl: a new entry with the pictures there now.
    ASSERT_TRUE(WriteFileBytes(a + L"\\p9.bmp", MakeSolidBmp(8, 8, kRed)));
    // Dropped after a third picture was written: the old entry keeps the two it read before, the
    // new one reads three. The serial numbers tell apart entries with equal paths.
    Drop({a}, {VK_CONTROL, VK_LCONTROL});
    EXPECT_EQ((std::vector<std::wstring>{a, b, a}), Listed());
    EXPECT_EQ(2, list.GetFirstSelected());
    EXPECT_EQ(3, view.GetItemCount());
    EXPECT_EQ(2u, list.GetFolderItem(0)->GetImages().size());
    EXPECT_NE(list.GetFolderItem(0)->GetSerialNumber(), list.GetFolderItem(2)->GetSerialNumber());
}

TEST_F(GalleryTest, APathWithAndWithoutItsTrailingBackslashAreTwoEntries)
{
    const std::wstring a = Folder(L"x", 1);
    Add(a);
    // Paths are compared as plain text, so the backslash makes another entry, although both rows
    // show the same caption.
    Add(a + L"\\");
    EXPECT_EQ((std::vector<std::wstring>{a, a + L"\\"}), Listed());
    EXPECT_EQ(FolderCaption(a.c_str()), FolderCaption((a + L"\\").c_str()));
}

TEST_F(GalleryTest, DroppingAFolderWithFilesAddsOnlyTheFolder)
{
    const std::wstring a = Folder(L"a", 2);
    const std::wstring b = Folder(L"b", 1);
    // A file and a path that does not exist are passed over. The selection goes to a, the first
    // valid folder, not to the last one added.
    Drop({a + L"\\p0.bmp", a, m_folder.File(L"missing"), b});
    EXPECT_EQ((std::vector<std::wstring>{a, b}), Listed());
    EXPECT_EQ(0, Bar()->GetList().GetFirstSelected()) << "the first folder dropped is selected";
    EXPECT_EQ(2, Bar()->GetView().GetItemCount());
    // The folder list takes drops for the bar.
    const std::wstring c = Folder(L"c", 1);
    Bar()->GetList().PostMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDropFiles({c})), 0);
    PumpPending();
    EXPECT_EQ((std::vector<std::wstring>{a, b, c}), Listed());
}

TEST_F(GalleryTest, AddFolderAddsTheChosenFolderWithItsSubfoldersWhileShiftIsHeld)
{
    // The folder browser leaves hidden folders out, the temporary folder's
    // parents among them: the folder lies on the desktop.
    wchar_t desktop[MAX_PATH] = L"";
    ASSERT_EQ(S_OK, ::SHGetFolderPathW(nullptr, CSIDL_DESKTOPDIRECTORY | CSIDL_FLAG_CREATE, nullptr, 0, desktop));
    const std::wstring folder = std::wstring(desktop) + L"\\quillet-gallery-" + std::to_wstring(::GetCurrentProcessId());
    const std::wstring sub = folder + L"\\inner";
    ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr));
    ASSERT_TRUE(::CreateDirectoryW(sub.c_str(), nullptr));
    const std::vector<std::wstring> files = {folder + L"\\one.bmp", sub + L"\\two.bmp"};
    for (const std::wstring& file : files)
        ASSERT_TRUE(WriteFileBytes(file, MakeSolidBmp(8, 8, kRed)));
    // The browser opens at the remembered folder, so pressing OK is enough to choose it.
    m_app->GetPrefs().SetGalleryFolder(folder);

    // Send does not return while the modal browser is open, so the script waits for the dialog of
    // the given thread and presses the button from outside.
    CDialogScript script([](DWORD thread) {
        HWND browser = WaitForThreadWindow(thread, IsDialogClass);
        ASSERT_NE(nullptr, browser);
        PressButton(browser, IDOK);
    });
    {
        // Held until Send returns, so Shift is down whenever the command reads it, before or after
        // the dialog.
        HeldKeys shift({VK_SHIFT, VK_RSHIFT});
        Send(ID_ADD_GALLERY_FOLDER);
    }
    script.Finish();
    // Copied first, then the disk is tidied before the assertions below can leave the test: files
    // before folders and the inner folder first, as RemoveDirectoryW takes only empty ones.
    const std::vector<std::wstring> listed = Listed();
    for (const std::wstring& file : files)
        ::DeleteFileW(file.c_str());
    ::RemoveDirectoryW(sub.c_str());
    ::RemoveDirectoryW(folder.c_str());

    ASSERT_EQ(2u, listed.size());
    EXPECT_EQ(0, _wcsicmp(folder.c_str(), listed[0].c_str())) << listed[0];
    EXPECT_EQ(0, _wcsicmp(sub.c_str(), listed[1].c_str())) << listed[1];
    EXPECT_TRUE(Bar()->IsShown()) << "shown once it lists a folder";
    EXPECT_EQ(0, _wcsicmp(folder.c_str(), m_app->GetPrefs().GetGalleryFolder().c_str()));
    EXPECT_EQ(0, Bar()->GetList().GetFirstSelected());
    EXPECT_EQ(1, Bar()->GetView().GetItemCount());
}

TEST_F(GalleryTest, TheGalleryCommandsFollowItsFoldersAndClosingTheLastHidesIt)
{
    const UINT listedCommands[] = {ID_VIEW_IMAGE_GALLERY, ID_CLOSE_GALLERY_FOLDER, ID_CLOSE_GALLERY_FOLDERS,
                                   ID_GALLERY_SELECT_ALL};
    // Bar() has not been called yet, so this runs without a gallery; sending the view command must
    // not make one.
    for (UINT id : listedCommands)
        EXPECT_FALSE(State(id).enabled) << id << " without a gallery";
    EXPECT_TRUE(State(ID_ADD_GALLERY_FOLDER).enabled);
    Send(ID_VIEW_IMAGE_GALLERY);
    EXPECT_FALSE(State(ID_VIEW_IMAGE_GALLERY).enabled) << "F4 made no gallery";
    CPictCollectBar* bar = Bar();
    const BOOL shown = bar->IsShown();
    Send(ID_VIEW_IMAGE_GALLERY);
    EXPECT_EQ(shown, bar->IsShown()) << "F4 does nothing";
    for (UINT id : listedCommands)
        EXPECT_FALSE(State(id).enabled) << id << " with an empty gallery";

    Add(Folder(L"a", 2));
    Add(Folder(L"b", 1));
    ShowGallery();
    for (UINT id : listedCommands)
        EXPECT_TRUE(State(id).enabled) << id;
    EXPECT_EQ(1, State(ID_VIEW_IMAGE_GALLERY).checked);

    Send(ID_VIEW_IMAGE_GALLERY);
    EXPECT_FALSE(bar->IsShown());
    EXPECT_TRUE(State(ID_VIEW_IMAGE_GALLERY).enabled);
    EXPECT_EQ(0, State(ID_VIEW_IMAGE_GALLERY).checked);
    // Hiding takes closing a folder away but leaves the view command enabled, the way back to the
    // folders still listed.
    EXPECT_FALSE(State(ID_CLOSE_GALLERY_FOLDER).enabled) << "hidden";
    Send(ID_VIEW_IMAGE_GALLERY);
    EXPECT_TRUE(bar->IsShown());

    // Select All takes every picture of the folder shown.
    Send(ID_GALLERY_SELECT_ALL);
    EXPECT_EQ((std::vector<int>{0}), Selection(bar->GetView())) << "folder b is shown";

    Send(ID_CLOSE_GALLERY_FOLDER);
    EXPECT_EQ(1u, Listed().size());
    EXPECT_TRUE(bar->IsShown());
    EXPECT_EQ(2, bar->GetView().GetItemCount()) << "the folder left is shown";
    Send(ID_CLOSE_GALLERY_FOLDER);
    EXPECT_TRUE(Listed().empty());
    EXPECT_FALSE(bar->IsShown());
    EXPECT_EQ(0, bar->GetView().GetItemCount());

    Add(Folder(L"c", 1));
    Add(Folder(L"d", 1));
    ShowGallery();
    Send(ID_CLOSE_GALLERY_FOLDERS);
    EXPECT_TRUE(Listed().empty());
    EXPECT_FALSE(bar->IsShown());
    EXPECT_EQ(nullptr, bar->GetView().GetFolder());
}

TEST_F(GalleryTest, AClosedGalleryWithFoldersComesBackWithF4)
{
    Add(Folder(L"a", 1));
    ShowGallery();
    CPictCollectBar* bar = Bar();
    // The close button takes a different path from the command, yet may only hide the bar: had it
    // dropped the folders, the view command would be disabled.
    bar->OnPressCloseButton();
    PumpPending();
    EXPECT_FALSE(bar->IsShown());
    Send(ID_VIEW_IMAGE_GALLERY);
    EXPECT_TRUE(bar->IsShown());
}

TEST_F(GalleryTest, AFloatingGalleryComesBackFloatingAtItsRectangleAfterARestart)
{
    CPictCollectBar* bar = Bar();
    ASSERT_NE(nullptr, bar);
    const std::wstring folder = Folder(L"a", 1);
    Add(folder);
    ShowGallery();
    ASSERT_TRUE(bar->FloatControlBar(CRect(150, 130, 400, 480), 0, true));
    PumpPending();
    ASSERT_TRUE(bar->IsFloating());
    CWnd* miniFrame = bar->GetParentMiniFrame(TRUE);
    ASSERT_NE(nullptr, miniFrame);
    // Moved after floating, so the rectangle to restore differs from the one given to
    // FloatControlBar. It is read back, because the frame may adjust what it is asked for.
    miniFrame->SetWindowPos(nullptr, 170, 140, 260, 330, SWP_NOZORDER | SWP_NOACTIVATE);
    PumpPending();
    CRect placed;
    ASSERT_TRUE(bar->GetFloatRect(placed));

    // A restart in order: close the frame, leave the instance, destroy the old application and
    // only then build the new one. Without the reset the new object would be constructed while the
    // old one still exists.
    Frame()->SendMessage(WM_CLOSE);
    PumpPending();
    m_app->ExitInstance();
    m_app.reset();
    m_app = std::make_unique<CDocWindowApp>();
    ASSERT_TRUE(Start());

    CPictCollectBar* again = Bar();
    ASSERT_NE(nullptr, again);
    EXPECT_TRUE(again->IsFloating());
    EXPECT_TRUE(again->IsShown());
    CRect restored;
    ASSERT_TRUE(again->GetFloatRect(restored));
    EXPECT_EQ(placed, restored);
    // Its folder comes back with it.
    EXPECT_EQ(std::vector<std::wstring>{folder}, Listed());
}

TEST_F(GalleryTest, ADockedGalleryComesBackDockedAtItsSideAfterARestart)
{
    // Flags and geometry together: window rectangles are in screen coordinates, so the client area
    // is converted first. The bar's right edge has to be within 20 pixels of the frame's, and its
    // left edge beyond the middle.
    const auto dockedAtRight = [this](CPictCollectBar* bar) {
        CRect rect;
        CRect client;
        bar->GetWindowRect(&rect);
        Frame()->GetClientRect(&client);
        Frame()->ClientToScreen(&client);
        return bar->IsDocked() && !bar->IsFloating() && (bar->GetCurrentAlignment() & CBRS_ALIGN_RIGHT)
               && rect.right > client.right - 20 && rect.left > client.CenterPoint().x;
    };
    Add(Folder(L"a", 1));
    ShowGallery();
    EXPECT_TRUE(dockedAtRight(Bar())) << "at the right by default";

    Frame()->SendMessage(WM_CLOSE);
    PumpPending();
    m_app->ExitInstance();
    m_app.reset();
    m_app = std::make_unique<CDocWindowApp>();
    ASSERT_TRUE(Start());
    Add(Folder(L"b", 1));
    ShowGallery();
    EXPECT_TRUE(dockedAtRight(Bar()));
}

TEST_F(GalleryTest, AWheelNotchOverTheThumbnailsScrollsThemAPageWhileTheFocusIsElsewhere)
{
    Add(Folder(L"many", 24));
    ShowGallery();
    CPictCollectView& view = Bar()->GetView();
    int minimum = 0;
    int maximum = 0;
    ::GetScrollRange(view.m_hWnd, SB_VERT, &minimum, &maximum);
    ASSERT_GT(maximum, 0) << "the pictures need more than the view's height";
    CRect client;
    view.GetClientRect(&client);
    const int expected = std::min(client.Height(), maximum);
    HWND frame = Frame()->m_hWnd;
    std::string why;
    const bool ran = InForeground(frame, [&] {
        // Back to the top on each run, so the position starts from 0 if the body runs again.
        view.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 0));
        // The frame hands its focus on to the document area.
        ::SetFocus(frame);
        // The wheel message goes to the focused window but carries the pointer's place over the
        // thumbnails. To mean anything, the focus must be in the frame and outside the gallery,
        // and the view must not be covered; otherwise why names the reason.
        HWND focus = ::GetFocus();
        CRect onScreen;
        view.GetWindowRect(&onScreen);
        const CPoint at = onScreen.CenterPoint();
        const bool inFrame = focus == frame || ::IsChild(frame, focus);
        const bool inGallery = focus == Bar()->m_hWnd || ::IsChild(Bar()->m_hWnd, focus);
        why = !inFrame || inGallery ? "focus" : ::WindowFromPoint(at) != view.m_hWnd ? "covered" : "";
        if (!why.empty() || view.GetScrollPos() != 0)
            return false;
        ::SendMessageW(focus, WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-WHEEL_DELTA)), MAKELPARAM(at.x, at.y));
        PumpPending();
        return ::GetFocus() == focus;
    });
    ASSERT_TRUE(ran) << why;
    EXPECT_EQ(expected, view.GetScrollPos());
}

TEST_F(GalleryTest, AScrollArrowMovesTheThumbnailsFivePixelsThenARowInRowUnits)
{
    // One column of cells: a few rows scroll by pixels, hundreds by rows.
    const struct {
        // With cells 134 pixels high, 12 pictures in one column make 1608 pixels and 260 make
        // 34840. The view counts the first in pixels and the second in whole rows.
        int pictures;
        bool rows;
        int step;
    } cases[] = {{12, false, 5}, {260, true, 1}};
    for (const auto& c : cases) {
        Bar()->CloseAllFolders();
        Add(Folder(L"rows" + std::to_wstring(c.pictures), c.pictures));
        ShowGallery();
        CPictCollectView& view = Bar()->GetView();
        ASSERT_EQ(1, view.GetColumnCount()) << "the bar is one cell wide";
        EXPECT_EQ(c.rows, view.IsRowMode()) << c.pictures;
        const int before = view.GetScrollPos();
        view.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0));
        EXPECT_EQ(before + c.step, view.GetScrollPos()) << c.pictures;
        // Row units scroll the cells by a whole cell.
        const CRect first = view.GetItemRect(0);
        // From position 0, a pixel step moves the first cell to -5 and a row step to -134.
        EXPECT_EQ(-(before + c.step) * (c.rows ? 134 : 1), first.top) << c.pictures;
    }
}

TEST_F(GalleryTest, APictureThatCannotBeDecodedLeavesItsCellEmpty)
{
    const std::wstring folder = Folder(L"mixed", 1);
    ASSERT_TRUE(WriteFileBytes(folder + L"\\q_damaged.bmp", "BM this is no picture"));
    Add(folder);
    ShowGallery();
    CPictCollectView& view = Bar()->GetView();
    ASSERT_EQ(2, view.GetItemCount());
    // The folder is listed in the file system's order, so the damaged picture is found by name; of
    // the indexes 0 and 1 the other one is the good picture.
    const int damaged = view.GetImageItem(0)->m_strPath.Find(L"damaged") >= 0 ? 0 : 1;
    const int decoded = 1 - damaged;
    // Selecting the damaged picture lets one paint show both: an outline around an empty cell, and
    // a decoded cell without one.
    view.SelectItem(damaged, false, false, true);
    // Decoding may happen on pool threads, hence the atomic and the comparison of thread ids: only
    // decodes on the painting thread count.
    std::atomic<int> decodesHere{0};
    const DWORD here = ::GetCurrentThreadId();
    GetImageManager().SetDecodeObserver([&, here](uint32_t) {
        if (::GetCurrentThreadId() == here)
            ++decodesHere;
    });
    // The paint asks the pool for both thumbnails (the pool may have them
    // before this thread looks); each cell is painted again when its
    // thumbnail has come.
    view.Redraw(true);
    // Waiting for the pool alone is not enough: the cells are invalidated when the thumbnails
    // come, so the update region has to be empty too.
    ASSERT_TRUE(PumpUntil([&] { return !view.IsLoadingThumbnails() && !::GetUpdateRect(view.m_hWnd, nullptr, FALSE); }));
    EXPECT_EQ(0, decodesHere) << "nothing is decoded while painting";
    GetImageManager().SetDecodeObserver(nullptr);
    view.Redraw(true);
    HBITMAP painted = view.GetBackBuffer();
    ASSERT_NE(nullptr, painted);

    const CRect good = view.GetItemRect(decoded);
    const CRect bad = view.GetItemRect(damaged);
    EXPECT_EQ(RGB(kRed.red, kRed.green, kRed.blue), PixelOf(painted, good.CenterPoint()));
    EXPECT_EQ(kBackground, PixelOf(painted, good.TopLeft() + CPoint(1, 1))) << "not selected";
    EXPECT_EQ(kBackground, PixelOf(painted, bad.CenterPoint()));
    EXPECT_EQ(kBackground, PixelOf(painted, bad.TopLeft() + CPoint(10, 10)));
    EXPECT_EQ(::GetSysColor(COLOR_HIGHLIGHT), PixelOf(painted, bad.TopLeft() + CPoint(1, 1))) << "the outline";
    EXPECT_EQ(::GetSysColor(COLOR_HIGHLIGHT), PixelOf(painted, bad.TopLeft() + CPoint(bad.Width() - 4, 60)));
    EXPECT_NE(0, view.GetImageItem(decoded)->m_nImageId) << "registered at its first paint";
}

TEST_F(GalleryTest, TheFolderListPaintsEachFolderAsARowWithItsName)
{
    Add(Folder(L"2004", 1));
    Add(Folder(L"2005", 1));
    ShowGallery();
    CPictCollectList& list = Bar()->GetList();
    list.Redraw(true);
    HBITMAP painted = list.GetBackBuffer();
    ASSERT_NE(nullptr, painted);
    const CRect first = list.GetItemRect(0);
    EXPECT_EQ(20, first.Height());
    // Some dark pixels of text at the row's left.
    int written = 0;
    // The rectangle is 36 pixels by 14 inside the first row. 2005 was added last and is the
    // selected one, so a highlight cannot be taken for text here.
    for (int x = first.left + 4; x < first.left + 40; ++x)
        for (int y = first.top + 3; y < first.bottom - 3; ++y)
            written += GetRValue(PixelOf(painted, CPoint(x, y))) < 100 ? 1 : 0;
    EXPECT_GT(written, 10);
}

TEST_F(GalleryTest, TheMouseAndKeysSelectPicturesAsAUserDoes)
{
    Add(Folder(L"four", 4));
    ShowGallery();
    CPictCollectView& view = Bar()->GetView();
    const CPoint first = view.GetItemRect(0).CenterPoint();
    const CPoint third = view.GetItemRect(2).CenterPoint();
    view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, ClientPoint(first));
    view.SendMessage(WM_LBUTTONUP, 0, ClientPoint(first));
    EXPECT_EQ((std::vector<int>{0}), Selection(view));

    // A right press on an unselected picture selects it alone, with Ctrl beside the others.
    view.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, ClientPoint(third));
    EXPECT_EQ((std::vector<int>{2}), Selection(view));
    {
        HeldKeys ctrl({VK_CONTROL, VK_LCONTROL});
        view.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, ClientPoint(first));
    }
    EXPECT_EQ((std::vector<int>{2, 0}), Selection(view));

    {
        HeldKeys keys({VK_CONTROL, VK_SHIFT});
        view.SendMessage(WM_KEYDOWN, 'A', 0);
    }
    // Selecting all also replaces the earlier order {2, 0} by index order.
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), Selection(view));
    EXPECT_EQ(4, view.CountSelectedImages());
    EXPECT_EQ(4, m_app->CountSelectedGalleryImages());
}

TEST_F(GalleryTest, DoubleClickingAPictureAddsTheSelectedOnesToTheActiveReport)
{
    Add(Folder(L"two", 2));
    ShowGallery();
    CPictCollectView& view = Bar()->GetView();
    const CPoint first = view.GetItemRect(0).CenterPoint();
    view.SelectItem(0, false, false, true);
    view.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, ClientPoint(first));   // no report: nothing

    Window w = Open();
    ASSERT_TRUE(w.frame);
    const size_t before = w.doc->GetCurrentSection()->GetPictures().size();
    const int steps = Steps(w);
    // Added to item 0, which is selected already. The double click on item 0 must keep both, or
    // only one picture would arrive.
    view.SelectItem(1, true, false, true);
    view.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, ClientPoint(first));
    PumpPending();
    EXPECT_EQ(before + 2, w.doc->GetCurrentSection()->GetPictures().size());
    EXPECT_EQ(steps + 1, Steps(w)) << "one undo step";
}

TEST_F(GalleryTest, DraggingThreeSelectedPicturesOffersTheirPathsAndACardStack)
{
    const std::wstring folder = Folder(L"drag", 4);
    Add(folder);
    ShowGallery();
    CPictCollectView& view = Bar()->GetView();
    // Item 3 first, then 0 and 2: the paths follow that order, and the name in the drag record
    // comes from the first, 3.
    view.SelectItem(3, false, false, true);
    EXPECT_EQ(nullptr, view.CreatePictureDragTask()) << "no report to drag into";

    Window w = Open();
    ASSERT_TRUE(w.frame);
    view.SelectItem(0, true, false, true);
    view.SelectItem(2, true, false, true);
    std::unique_ptr<CKavDragDropTask> task(view.CreatePictureDragTask());
    ASSERT_TRUE(task);
    auto* files = dynamic_cast<CKavFileNamesData*>(task->GetPayload());
    ASSERT_NE(nullptr, files);
    auto path = [&](int index) { return std::wstring(view.GetImageItem(index)->m_strPath.GetString()); };
    EXPECT_EQ((std::vector<std::wstring>{path(3), path(0), path(2)}), files->GetPaths());
    const CQVDragInfo& info = task->GetDragInfo();
    // A picture drag records kind 0 where a section drag has 1, and its serial number is the
    // gallery folder's, not the document's.
    EXPECT_EQ(0, info.m_nKind);
    EXPECT_EQ(Bar()->GetList().GetFolderItem(0)->GetSerialNumber(), info.m_nSerialNumber);
    EXPECT_EQ(CString(path(3).c_str()), info.m_strName);
    EXPECT_NE(0u, info.m_dwImageId);

    // The drag picture: the first thumbnail on the card stack.
    HBITMAP image = task->GetDragBitmap();
    ASSERT_NE(nullptr, image);
    BITMAP size{};
    ::GetObjectW(image, sizeof size, &size);
    EXPECT_EQ(152, size.bmWidth);
    EXPECT_EQ(152, size.bmHeight);
    HBITMAP cards = static_cast<HBITMAP>(::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDB_CARD_STACK),
                                                      IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    ASSERT_NE(nullptr, cards);
    EXPECT_EQ(PixelOf(cards, CPoint(0, 0)), PixelOf(image, CPoint(0, 0)));
    EXPECT_EQ(RGB(kRed.red, kRed.green, kRed.blue), PixelOf(image, CPoint(76, 76)));
    ::DeleteObject(cards);

    view.ClearSelection();
    EXPECT_EQ(nullptr, view.CreatePictureDragTask()) << "nothing selected";
}


// Shown for the first time, the docked gallery paints where it is docked and
// leaves nothing on the bars at the place where it was made: the screen there
// is the same before and after the whole frame is painted anew.
TEST_F(GalleryTest, ShownTheFirstTimeTheDockedGalleryLeavesNothingWhereItWasMade)
{
    CPictCollectBar* bar = Bar();
    ASSERT_NE(nullptr, bar);
    Add(Folder(L"a", 1));
    ASSERT_FALSE(bar->IsShown());
    CRect made;
    // Read while the bar is still hidden: this is the place whose pixels are compared later.
    bar->GetWindowRect(&made);
    HWND frame = Frame()->m_hWnd;
    std::vector<COLORREF> shown;
    std::vector<COLORREF> repainted;
    ASSERT_TRUE(InForeground(frame, [&] {
        Send(ID_VIEW_IMAGE_GALLERY);
        ::RedrawWindow(frame, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        // The redraw before it has no RDW_INVALIDATE, so it only carries out paints already due.
        // These pixels therefore show what the program repainted by itself; the second reading
        // follows a forced repaint of everything.
        shown = SettledScreenPixels(made);
        ::RedrawWindow(frame, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        repainted = SettledScreenPixels(made);
        return true;
    }));
    HWND atCentre = ::WindowFromPoint(made.CenterPoint());
    // Pixels of some window on top would be equal in both readings and prove nothing.
    EXPECT_TRUE(atCentre == frame || ::IsChild(frame, atCentre)) << "the frame lies at the place";
    EXPECT_TRUE(bar->IsShown());
    CRect docked;
    bar->GetWindowRect(&docked);
    EXPECT_FALSE(CRect().IntersectRect(made, docked)) << "the bar is docked at the right";
    ASSERT_EQ(repainted.size(), shown.size());
    size_t stale = 0;
    for (size_t i = 0; i < shown.size(); ++i)
        stale += shown[i] != repainted[i] ? 1 : 0;
    EXPECT_EQ(0u, stale) << "pixels the windows there do not paint";
}

// A toolbar hidden and shown again moves the docked gallery up and down:
// each time the screen over its old and new places (and the slider beside
// it) is what a full repaint draws there, with no band left white where it
// grew and none of its pixels left where it was.
TEST_F(GalleryTest, AToolbarHiddenAndShownAgainLeavesTheDockedGalleryPaintedWhole)
{
    CPictCollectBar* bar = Bar();
    ASSERT_NE(nullptr, bar);
    Add(Folder(L"a", 1));
    HWND frame = Frame()->m_hWnd;
    ASSERT_TRUE(InForeground(frame, [&] {
        Send(ID_VIEW_IMAGE_GALLERY);
        EXPECT_TRUE(bar->IsShown());
        // Each pass sends the same toggle command, so the first hides the toolbar and the second
        // shows it; the flag only names the state in the messages.
        for (const bool shown : {false, true}) {
            CRect before;
            bar->GetWindowRect(&before);
            Send(ID_VIEW_FORMAT_TEXT);
            CRect after;
            bar->GetWindowRect(&after);
            // Without a move the comparison below would cover nothing that changed.
            EXPECT_NE(before, after) << "the gallery moved with the toolbar " << (shown ? "shown" : "hidden");
            CRect area;
            area.UnionRect(&before, &after);
            area.left -= 8;   // the slider beside it
            ::RedrawWindow(frame, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
            const std::vector<COLORREF> moved = SettledScreenPixels(area);
            ::RedrawWindow(frame, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
            const std::vector<COLORREF> repainted = SettledScreenPixels(area);
            EXPECT_TRUE(moved == repainted) << "pixels the gallery did not paint with the toolbar " << (shown ? "shown" : "hidden");
        }
        // Reports only that the body ran; differences have been recorded by the expectations
        // above.
        return true;
    }));
}

