/*
 * Runs a docking pane that shows a list of picture folders above the thumbnails of one of them.
 * Folders enter through AddFolder, called directly, by a drop or by the recursive AddSubfolders;
 * each is scanned into an item the list then owns, and the panels are laid out again because the
 * list's height depends on the folder count. The view points to a folder owned by the list, so it
 * is emptied before that folder is deleted. CreateImageGalleryBar puts the pane back where
 * SavePlacement recorded it.
 */
#include "app/PictCollectBar.h"

#include "app/KavFileFormats.h"
#include "app/KavMainFrame.h"
#include "resources/Gallery.h"
#include "resources/QuilletResource.h"

#include "base/io/FileFindEx.h"
#include "document/prefs/KavPrefs.h"
#include "toolkit/frames/ZYSPWorkspace.h"

#include <shellapi.h>

#include <algorithm>

namespace {

constexpr DWORD kGalleryStyle = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT
                                | CBRS_SIZE_DYNAMIC;
constexpr DWORD kGalleryTabStyle = 32;
constexpr DWORD kGalleryBarStyle = 15;

bool KeyDown(int left, int right)
{
    return ::GetKeyState(left) < 0 || ::GetKeyState(right) < 0;
}

CString WorkspaceSection()
{
    CZYSPWorkspace* workspace = CZYSPWorkspace::GetWorkspace();
    return workspace ? workspace->GetRegSectionPath(L"") : CString();
}

UINT DockBarIdOf(DWORD alignment)
{
    if (alignment & CBRS_ALIGN_LEFT)
        return AFX_IDW_DOCKBAR_LEFT;
    if (alignment & CBRS_ALIGN_TOP)
        return AFX_IDW_DOCKBAR_TOP;
    if (alignment & CBRS_ALIGN_RIGHT)
        return AFX_IDW_DOCKBAR_RIGHT;
    if (alignment & CBRS_ALIGN_BOTTOM)
        return AFX_IDW_DOCKBAR_BOTTOM;
    return 0;
}

}  // namespace

// Works in whole rows: with clientHeight 200, rowHeight 20, 8 folders, maxRows 10 and viewCell
// 130, half the height gives 5 rows, or 100. The view would get only 100 too, so rows are given
// up: 80 and 120, then 60 and 140, and 60 is returned.
int GalleryListHeight(int clientHeight, int rowHeight, int folders, int maxRows, int viewCell)
{
    if (rowHeight <= 0)
        return 0;
    int list = rowHeight * (clientHeight / (2 * rowHeight));
    // maxRows must be at least 1, since std::clamp needs a lower bound that does not exceed the
    // upper one. A bar lower than two rows comes out as 0 above and is raised to one row.
    list = std::clamp(list, rowHeight, maxRows * rowHeight);
    // Applied after the clamp, so a list without folders takes no height instead of the one row
    // the clamp grants.
    if (list >= rowHeight * folders)
        list = rowHeight * folders;
    int view = clientHeight - list;
    while (list / rowHeight > 1 && view < viewCell) {
        list -= rowHeight;
        view += rowHeight;
    }
    return list;
}

IMPLEMENT_DYNAMIC(CPictCollectBar, CQVDragBar)

BEGIN_MESSAGE_MAP(CPictCollectBar, CQVDragBar)
    ON_WM_CREATE()
    ON_WM_DROPFILES()
    ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

CPictCollectBar::CPictCollectBar()
{
    m_list.SetOwnerBar(this);
    m_view.SetOwnerBar(this);
}

CPictCollectBar::~CPictCollectBar()
{
    // The view links into the list's folders.
    m_view.ShowFolder(nullptr);
}

CSize CPictCollectBar::GetMinSize() const
{
    return CSize(CPictCollectView::kCellSize, CPictCollectList::kRowHeight + CPictCollectView::kCellSize);
}

int CPictCollectBar::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CQVDragBar::OnCreate(lpcs) == -1)
        return -1;
    CRect client;
    GetClientRect(&client);
    CRect upper = client;
    upper.bottom = client.top + client.Height() / 2;
    CRect lower = client;
    lower.top = upper.bottom;
    if (!m_list.Create(this, upper, kListId) || !m_view.Create(this, lower, kViewId))
        return -1;
    m_list.ShowWindow(SW_SHOW);
    m_view.ShowWindow(SW_SHOW);
    ::DragAcceptFiles(m_list.m_hWnd, TRUE);
    ::DragAcceptFiles(m_hWnd, TRUE);
    m_list.RecalcLayout();
    m_view.RecalcLayout();
    m_view.SetMultiSelect(true);
    return 0;
}

void CPictCollectBar::ComputePanelRects(CRect& listRect, CRect& viewRect)
{
    CRect client;
    if (m_hWnd)
        GetClientRect(&client);
    const int list = GalleryListHeight(client.Height(), GetFolderRowHeight(), GetFolderCount(), GetMaxFolderRows(),
                                       m_view.GetCellHeight());
    listRect = client;
    listRect.bottom = client.top + list;
    viewRect = client;
    viewRect.top = client.top + list;
}

void CPictCollectBar::RecalcPaneLayout()
{
    if (!m_list.m_hWnd || !m_view.m_hWnd)
        return;
    CRect listRect;
    CRect viewRect;
    ComputePanelRects(listRect, viewRect);
    m_list.SetRect(listRect);
    m_view.SetRect(viewRect);
}

void CPictCollectBar::SavePlacement(CKavPrefs& prefs)
{
    SaveState(WorkspaceSection());
    CRect rect;
    const bool floating = IsFloating() != FALSE;
    // A floating bar stores its floating rectangle and leaves the saved dock side as it was; a
    // docked one, or one that cannot give that rectangle, stores its window rectangle and current
    // side.
    if (!floating || !GetFloatRect(rect)) {
        GetWindowRect(&rect);
        prefs.galleryDockSide = int32_t(DockBarIdOf(GetCurrentAlignment()));
    }
    prefs.galleryLeft = rect.left;
    prefs.galleryTop = rect.top;
    prefs.galleryRight = rect.right;
    prefs.galleryBottom = rect.bottom;
    prefs.galleryFloating = floating;
    prefs.galleryVisible = IsShown();
    prefs.galleryFolders.clear();
    for (int i = 0; i < GetFolderCount(); ++i) {
        if (auto* folder = dynamic_cast<CFlItem*>(m_list.GetItem(i)))
            prefs.galleryFolders.push_back(folder->GetPath().GetString());
    }
}

void CPictCollectBar::WarnEmptyFolders()
{
    CString text;
    CString caption;
    text.LoadString(IDS_EMPTY_FOLDERS);
    caption.LoadString(IDS_EMPTY_FOLDERS_CAPTION);
    CWnd* owner = AfxGetMainWnd();
    ::MessageBoxW(owner ? owner->GetSafeHwnd() : nullptr, text.GetString(), caption.GetString(), MB_OK);
}

void CPictCollectBar::FillFolderItem(const CString& path, CFlItem& folder)
{
    std::vector<std::wstring> files;
    CollectImageFiles(path.GetString(), files, false);
    // Id 0 marks a picture not yet known to the image manager; the view registers it when it is
    // first painted or dragged.
    for (const std::wstring& file : files)
        folder.AddImage(file.c_str(), 0);
}

// After the lookup, index tells which row to select and scroll to: the listed row when it is
// reused, the last row when a folder was added, or -1 when the folder yielded no pictures, in
// which case only the recursion remains.
void CPictCollectBar::AddFolder(const CString& path, bool& warned, bool select, bool reuse, bool recurse)
{
    if (path.IsEmpty())
        return;
    int index = -1;
    const bool found = m_list.FindFolder(path, index);
    if (!found || !reuse) {
        // FindFolder may have set index to the listed copy; without this reset, a folder that now
        // yields no pictures would still select that copy when reuse is off.
        index = -1;
        auto folder = std::make_unique<CFlItem>(path);
        FillFolderItem(path, *folder);
        if (!folder->GetImages().empty()) {
            m_list.AddItem(folder.release());   // the list owns it
            index = m_list.GetItemCount() - 1;
            RecalcPaneLayout();
            m_list.UpdateListScrollBar();
            m_list.Invalidate(TRUE);
        } else if (!warned) {
            warned = true;
            WarnEmptyFolders();
        }
    }
    if (index >= 0) {
        if (select)
            m_list.SelectItem(index, false, false, true);
        m_list.EnsureVisible(index);
        m_list.Invalidate(TRUE);
        m_list.UpdateWindow();
    }
    if (recurse)
        AddSubfolders(path, warned, reuse);
}

// Descends by itself and calls AddFolder with recurse off; if both recursed, deeper folders would
// be visited twice. For D:\Pics holding A, then C, with B inside A, the order is A, A\B, C.
void CPictCollectBar::AddSubfolders(const CString& path, bool& warned, bool reuse)
{
    if (path.IsEmpty())
        return;
    CString folder = path;
    if (folder[folder.GetLength() - 1] != L'\\')
        folder += L'\\';
    SubfolderIterator subfolders;
    subfolders.SetFolder(folder);
    while (subfolders.Next()) {
        const CString sub = folder + subfolders.GetName();
        AddFolder(sub, warned, false, reuse, false);
        AddSubfolders(sub + L"\\", warned, reuse);
    }
}

void CPictCollectBar::ShowFolderInView(CFlItem* folder)
{
    if (!folder)
        return;
    m_view.ShowFolder(folder);
    m_view.UpdateScrollBars();
    if (m_view.m_hWnd) {
        m_view.Invalidate(TRUE);
        m_view.UpdateWindow();
    }
}

void CPictCollectBar::CloseCurrentFolder()
{
    const int current = m_list.GetFirstSelected();
    // The view must let go of the folder first, since the deletion below frees the item it points
    // to.
    m_view.ShowFolder(nullptr);
    m_list.DeleteItem(current);
    RecalcPaneLayout();
    m_list.UpdateListScrollBar();
    // The following folder now has the freed index: of four folders, closing index 1 shows the one
    // that was at 2, while closing index 3 selects the new last one, index 2.
    if (current >= 0 && current < GetFolderCount())
        ShowFolderInView(m_list.GetFolderItem(current));
    else if (GetFolderCount() > 0)
        m_list.SelectItem(GetFolderCount() - 1, false, false, true);
    m_list.Invalidate(TRUE);
    m_list.UpdateWindow();
    m_view.UpdateScrollBars();
    m_view.Invalidate(TRUE);
}

void CPictCollectBar::CloseAllFolders()
{
    m_view.ShowFolder(nullptr);
    m_list.DeleteAllItems();
    RecalcPaneLayout();
    m_list.UpdateListScrollBar();
    m_view.UpdateScrollBars();
    HideBar();
}

void CPictCollectBar::OnDropFiles(HDROP drop)
{
    // The keys are read once, before the loop, so letting go of them during a long scan does not
    // change how the remaining folders are added.
    const bool reuse = !KeyDown(VK_LCONTROL, VK_RCONTROL);
    const bool recurse = KeyDown(VK_LSHIFT, VK_RSHIFT);
    bool select = true;
    bool warned = false;
    const UINT count = ::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        wchar_t name[4096] = L"";
        if (::DragQueryFileW(drop, i, name, 4096) == 0 || !*name)
            continue;
        const DWORD attributes = ::GetFileAttributesW(name);
        if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
            continue;
        AddFolder(name, warned, select, reuse, recurse);
        // Only the first folder of a drop is selected, whereas warned carries over, so one drop
        // shows at most one warning box.
        select = false;
    }
    ::DragFinish(drop);
}

BOOL CPictCollectBar::OnMouseWheel(UINT flags, short delta, CPoint point)
{
    if (auto* main = dynamic_cast<CKavMainFrame*>(AfxGetMainWnd()))
        main->ForwardWheelToPane(flags, delta, point);
    return TRUE;
}

CPictCollectBar* CreateImageGalleryBar(CKavPrefs& prefs)
{
    // The unique_ptr deletes the bar on the early returns; ownership passes to the caller only
    // with the release at the end.
    auto bar = std::make_unique<CPictCollectBar>();
    const CRect rect(prefs.galleryLeft, prefs.galleryTop, prefs.galleryRight, prefs.galleryBottom);
    auto* main = dynamic_cast<CKavMainFrame*>(AfxGetMainWnd());
    if (!main)
        return nullptr;
    if (!bar->Create(L"Image Gallery", main, rect, TRUE, CPictCollectBar::kControlId, kGalleryStyle,
                     kGalleryTabStyle, kGalleryBarStyle))
        return nullptr;
    const int width = ::GetSystemMetrics(SM_CXSMICON);
    const int height = ::GetSystemMetrics(SM_CYSMICON);
    if (HICON icon = static_cast<HICON>(::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDR_MAINFRAME),
                                                     IMAGE_ICON, width, height, LR_SHARED)))
        bar->SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    bar->EnableDocking(CBRS_ALIGN_ANY);
    bar->LoadState(WorkspaceSection());
    if (prefs.galleryFloating) {
        // A pane floats from a place in the frame; the saved rectangle is
        // the floating window's, which the toolkit would grow by its border.
        main->DockControlBar(bar.get(), 0, nullptr);
        bar->FloatControlBar(rect, 0, true);
        if (CWnd* miniFrame = bar->GetParentMiniFrame(TRUE))
            miniFrame->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                                    SWP_NOZORDER | SWP_NOACTIVATE);
        bar->ShowBar();
    } else {
        main->DockControlBar(bar.get(), UINT(prefs.galleryDockSide), nullptr);
    }
    return bar.release();
}
