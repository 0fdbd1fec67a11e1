/*
 * Draws the gallery's two panels, a folder list and the thumbnails of the folder shown, and starts
 * drags from the latter. A cell whose thumbnail is not cached stays empty and queues its id; a
 * posted message turns the queue into one batch for the pool, and a further message for a finished
 * picture repaints the cells that show it. ShowFolder cancels what the former folder still had
 * outstanding. Selected pictures leave through a drag task that carries their paths.
 */
#include "app/PictCollectPanels.h"

#include "app/KavDragDropTask.h"
#include "app/PictCollectBar.h"
#include "resources/Gallery.h"
#include "resources/QuilletResource.h"

#include "base/graphics/BitmapHolder.h"
#include "base/graphics/Graphics.h"
#include "base/images/ImageManager.h"
#include "base/images/ThumbnailPool.h"
#include "document/payloads/FileNamesData.h"
#include "reportdoc/KavDocument.h"
#include "framework/AbstractApp.h"
#include "framework/ActiveView.h"

#include <uxtheme.h>
#include <vssym32.h>

#include <algorithm>
#include <atomic>

namespace {

// The constructor increments before use, so serials start at 1, and two items for the same path
// get different ones.
std::atomic<int> folderSerials{0};

// Posted by the pool when a thumbnail the view asked for is in the cache
// (w-parameter the image id), and by a paint that asked for thumbnails.
UINT ThumbnailLoadedMessage()
{
    // Registered once per run; the number is known only at run time, so OnWndMsg compares it with
    // an if rather than a case label.
    static const UINT message = ::RegisterWindowMessageW(L"QuilletGalleryThumbnailLoaded");
    return message;
}
UINT ThumbnailRequestsMessage()
{
    static const UINT message = ::RegisterWindowMessageW(L"QuilletGalleryThumbnailRequests");
    return message;
}

bool KeyDown(int left, int right)
{
    return ::GetKeyState(left) < 0 || ::GetKeyState(right) < 0;
}

CKavDocument* ActiveReport()
{
    return dynamic_cast<CKavDocument*>(GetActiveQVDocument());
}

// GDI drawing on the device context under a panel's drawing context.
class LentDC {
public:
    // Borrows the device context for the life of the object, so the destructor hands it back on
    // each way out of a drawing method. With another kind of graphics object Get returns null, and
    // the callers then draw nothing.
    explicit LentDC(IQVGraphics& graphics) : m_graphics(dynamic_cast<CQVWinGraphics*>(&graphics))
    {
        m_dc = m_graphics ? m_graphics->GetHdc() : nullptr;
    }
    ~LentDC()
    {
        if (m_dc)
            m_graphics->ReleaseHdc(m_dc);
    }
    LentDC(const LentDC&) = delete;
    LentDC& operator=(const LentDC&) = delete;
    HDC Get() const { return m_dc; }

private:
    CQVWinGraphics* m_graphics;  // not owned
    HDC m_dc = nullptr;
};

void FillWithColour(IQVGraphics& graphics, const CRect& rect, COLORREF colour)
{
    LentDC dc(graphics);
    if (!dc.Get())
        return;
    HBRUSH brush = ::CreateSolidBrush(colour);
    ::FillRect(dc.Get(), &rect, brush);
    ::DeleteObject(brush);
}

// LineTo leaves out the end point, so a following line has to start at the corner where this one
// stopped. The old pen is put back first because a pen must not be deleted while selected.
void Line(HDC dc, int x1, int y1, int x2, int y2, COLORREF colour)
{
    HPEN pen = ::CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ old = ::SelectObject(dc, pen);
    ::MoveToEx(dc, x1, y1, nullptr);
    ::LineTo(dc, x2, y2);
    ::SelectObject(dc, old);
    ::DeleteObject(pen);
}

}  // namespace

// ---- Folder items ----

CFlItem::CFlItem(const CString& path) : m_strPath(path), m_nSerialNumber(++folderSerials) {}

void CFlItem::AddImage(const CString& path, int imageId)
{
    m_images.emplace_back(path, imageId);
}

CString FolderCaption(const CString& path)
{
    CString name = path;
    if (!name.IsEmpty() && name[name.GetLength() - 1] == L'\\')
        name = name.Left(name.GetLength() - 1);
    const int slash = name.ReverseFind(L'\\');
    if (slash >= 0)
        name = name.Mid(slash + 1);
    if (!name.IsEmpty() && name[0] == L'\\')
        name = name.Mid(1);
    return name;
}

// ---- Folder list ----

IMPLEMENT_DYNAMIC(CPictCollectList, CQVItemsPanel)

CPictCollectList::CPictCollectList()
{
    SetMultiSelect(false);
}

BOOL CPictCollectList::Create(CWnd* pParent, const CRect& rect, UINT id)
{
    return CreatePanel(L"QV_PictCollectList", WS_CHILD | WS_VISIBLE, rect, pParent, id);
}

int CPictCollectList::GetCellWidth()
{
    CRect client;
    if (m_hWnd)
        ::GetClientRect(m_hWnd, &client);
    return std::max(1, int(client.Width()));
}

void CPictCollectList::DrawBackground(IQVGraphics& graphics, const CRect& rcClient)
{
    FillWithColour(graphics, rcClient, kBackground);
}

void CPictCollectList::DrawItem(int index, IQVGraphics& graphics, const CRect& rcCell)
{
    CFlItem* folder = GetFolderItem(index);
    LentDC lent(graphics);
    HDC dc = lent.Get();
    if (!folder || !dc)
        return;
    const bool selected = IsSelected(index);
    CRect inner = rcCell;
    inner.DeflateRect(2, 2);

    HTHEME theme = ::OpenThemeData(m_hWnd, L"BUTTON");
    if (theme) {
        ::DrawThemeBackground(theme, dc, BP_PUSHBUTTON, selected ? PBS_PRESSED : PBS_HOT, &rcCell, nullptr);
        ::CloseThemeData(theme);
    } else {
        ::FillRect(dc, &inner, ::GetSysColorBrush(COLOR_BTNFACE));
        CRect r = inner;
        r.DeflateRect(1, 1);
        const COLORREF white = RGB(255, 255, 255);
        const COLORREF grey = RGB(128, 128, 128);
        // Swapping the two edge colours is what makes a selected row look sunken.
        const COLORREF light = selected ? grey : white;
        const COLORREF dark = selected ? white : grey;
        Line(dc, r.left, r.bottom - 2, r.left, r.top, light);
        Line(dc, r.left, r.top, r.right - 1, r.top, light);
        Line(dc, r.right - 1, r.top + 1, r.right - 1, r.bottom - 1, dark);
        Line(dc, r.right - 1, r.bottom, r.left, r.bottom, dark);
    }

    const CString caption = FolderCaption(folder->GetPath());
    if (caption.IsEmpty())
        return;
    HFONT font = ::CreateFontW(-12, 0, 0, 0, FW_NORMAL, selected, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                               CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Arial");
    HGDIOBJ oldFont = ::SelectObject(dc, font);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, selected ? RGB(32, 32, 255) : RGB(0, 0, 0));
    CRect text = inner;
    text.OffsetRect(2, 0);
    ::DrawTextW(dc, caption.GetString(), caption.GetLength(), &text, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    ::SelectObject(dc, oldFont);
    ::DeleteObject(font);
}

// Besides repainting, this override links the two panels: the folder at index is shown in the view
// through the owner bar. An index without a folder leaves the view as it is.
void CPictCollectList::InvalidateItems(int index, int other, bool invalidate, bool update)
{
    CQVItemsPanel::InvalidateItems(index, other, invalidate, update);
    if (m_pOwnerBar) {
        if (CFlItem* folder = GetFolderItem(index))
            m_pOwnerBar->ShowFolderInView(folder);
    }
}

UINT CPictCollectList::GetContextMenuId()
{
    return IDR_GALLERY_FOLDER_MENU;
}

bool CPictCollectList::OnLButtonDown(CPoint point)
{
    if (m_pOwnerBar && m_pOwnerBar->GetSafeHwnd())
        m_pOwnerBar->SetFocus();
    return CQVItemsPanel::OnLButtonDown(point);
}

CFlItem* CPictCollectList::GetFolderItem(int index)
{
    return dynamic_cast<CFlItem*>(GetItem(index));
}

// Compares whole paths exactly, case and trailing backslash included, and returns the first match.
// index is left untouched when nothing matches, which AddFolder relies on with its initial -1.
bool CPictCollectList::FindFolder(const CString& path, int& index)
{
    for (int i = 0; i < GetItemCount(); ++i) {
        CFlItem* folder = GetFolderItem(i);
        if (folder && folder->GetPath() == path) {
            index = i;
            return true;
        }
    }
    return false;
}

BOOL CPictCollectList::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // The bar handles the drop and frees the handle with DragFinish; returning TRUE keeps the base
    // class from getting a handle that is already freed.
    if (message == WM_DROPFILES && m_pOwnerBar && m_pOwnerBar->GetSafeHwnd()) {
        *pResult = m_pOwnerBar->SendMessage(WM_DROPFILES, wParam, lParam);
        return TRUE;
    }
    return CQVItemsPanel::OnWndMsg(message, wParam, lParam, pResult);
}

// ---- Thumbnail view ----

IMPLEMENT_DYNAMIC(CPictCollectView, CQVItemsPanel)

BOOL CPictCollectView::Create(CWnd* pParent, const CRect& rect, UINT id)
{
    return CreatePanel(L"QV_PictCollectView", WS_CHILD | WS_VISIBLE, rect, pParent, id);
}

void CPictCollectView::DrawBackground(IQVGraphics& graphics, const CRect& rcClient)
{
    FillWithColour(graphics, rcClient, CPictCollectList::kBackground);
}

void CPictCollectView::DrawSelection(int, IQVGraphics& graphics, const CRect& rcCell)
{
    LentDC dc(graphics);
    if (!dc.Get())
        return;
    const CRect outline(rcCell.left + 1, rcCell.top + 1, rcCell.left + 1 + rcCell.Width() - 4,
                        rcCell.top + 1 + rcCell.Height() - 4);
    ::FrameRect(dc.Get(), &outline, ::GetSysColorBrush(COLOR_HIGHLIGHT));
}

void CPictCollectView::DrawItem(int index, IQVGraphics& graphics, const CRect& rcCell)
{
    CRect inner = rcCell;
    inner.DeflateRect(2, 2);
    if (IsSelected(index))
        DrawSelection(index, graphics, rcCell);
    CImItem* picture = GetImageItem(index);
    if (!picture)
        return;
    CImageManager& images = GetImageManager();
    if (picture->m_nImageId == 0)
        picture->m_nImageId = int(images.AddImageFile(picture->m_strPath.GetString()));
    const RasterImageRef shared = images.FindThumbnail(uint32_t(picture->m_nImageId));
    // The cell stays empty for now; OnThumbnailLoaded invalidates it once the picture is cached,
    // and this method runs again.
    if (!shared) {
        RequestThumbnail(uint32_t(picture->m_nImageId));
        return;
    }
    const RasterImage* thumbnail = shared.get();
    if (thumbnail->width < 1 || thumbnail->height < 1)
        return;
    // The pixels' fourth byte is not an alpha value, so the picture is
    // copied as it is rather than blended.
    HBITMAP bitmap = CreateDibFromPixels(thumbnail);
    if (!bitmap)
        return;
    const int spareX = inner.Width() - thumbnail->width;
    const int spareY = inner.Height() - thumbnail->height;
    // Centres the picture: 96 pixels of room and a width of 64 leave 32, so it starts 16 pixels
    // in. With at most one pixel to spare, or a picture larger than the room, it starts at the
    // edge.
    const int x = spareX > 1 ? inner.left + spareX / 2 : inner.left;
    const int y = spareY > 1 ? inner.top + spareY / 2 : inner.top;
    LentDC lent(graphics);
    if (HDC dc = lent.Get()) {
        HDC source = ::CreateCompatibleDC(dc);
        HGDIOBJ old = ::SelectObject(source, bitmap);
        ::BitBlt(dc, x, y, thumbnail->width, thumbnail->height, source, 0, 0, SRCCOPY);
        ::SelectObject(source, old);
        ::DeleteDC(source);
    }
    ::DeleteObject(bitmap);
}

UINT CPictCollectView::GetContextMenuId()
{
    return IDR_GALLERY_PICTURE_MENU;
}

bool CPictCollectView::OnLButtonDown(CPoint point)
{
    if (m_pOwnerBar && m_pOwnerBar->GetSafeHwnd())
        m_pOwnerBar->SetFocus();
    return CQVItemsPanel::OnLButtonDown(point);
}

bool CPictCollectView::OnLButtonDblClk(CPoint)
{
    if (CKavDocument* report = ActiveReport())
        report->OnCmdMsg(ID_ADD_IMAGES_TO_DOCUMENT, CN_COMMAND, nullptr, nullptr);
    return true;
}

bool CPictCollectView::OnRButtonDown(CPoint point)
{
    SelectItem(ItemFromPoint(point), KeyDown(VK_LCONTROL, VK_RCONTROL), KeyDown(VK_LSHIFT, VK_RSHIFT), true);
    return true;
}

bool CPictCollectView::OnKeyDown(const PanelKeyInfo& key)
{
    if (key.nKey == 'A' && key.bCtrl && key.bShift) {
        SelectAll();
        return true;
    }
    return false;
}

CImItem* CPictCollectView::GetImageItem(int index)
{
    return dynamic_cast<CImItem*>(GetItem(index));
}

// Loads may still be running when the view goes; their callbacks hold only the window handle and
// message number, so none of them refers to this object.
CPictCollectView::~CPictCollectView()
{
    CancelLoads();
}

// Forgets the requested ids as well; otherwise a picture shown again after a cancelled load would
// count as already asked for and its cell would stay empty.
void CPictCollectView::CancelLoads()
{
    for (const std::shared_ptr<ThumbnailBatch>& batch : m_loads)
        batch->Cancel();
    m_loads.clear();
    m_requested.clear();
    m_toRequest.clear();
}

// Ids still queued count as loading, since their batch is not made until the posted message is
// handled.
bool CPictCollectView::IsLoadingThumbnails()
{
    if (!m_toRequest.empty())
        return true;
    for (const std::shared_ptr<ThumbnailBatch>& batch : m_loads)
        if (!batch->IsSettled())
            return true;
    return false;
}

void CPictCollectView::RequestThumbnail(uint32_t id)
{
    if (!m_requested.insert(id).second)
        return;
    // Tested before the id is added, so only the first of a run posts: 12 missing thumbnails in
    // one paint give one message and one batch of 12.
    if (m_toRequest.empty() && m_hWnd)
        ::PostMessageW(m_hWnd, ThumbnailRequestsMessage(), 0, 0);
    m_toRequest.push_back(id);
}

void CPictCollectView::SubmitRequests()
{
    if (m_toRequest.empty() || !m_hWnd)
        return;
    // Batches that have passed everything on are let go.
    m_loads.erase(std::remove_if(m_loads.begin(), m_loads.end(),
                                 [](const std::shared_ptr<ThumbnailBatch>& batch) { return batch->IsSettled(); }),
                  m_loads.end());
    // The callback copies the handle and message number instead of holding this, and it only
    // posts, so the repaint is left to the window's own thread. Its bool is ignored because
    // OnThumbnailLoaded asks the cache itself.
    const HWND window = m_hWnd;
    const UINT loaded = ThumbnailLoadedMessage();
    auto batch = std::make_shared<ThumbnailBatch>(std::move(m_toRequest), [window, loaded](uint32_t id, bool) {
        ::PostMessageW(window, loaded, WPARAM(id), 0);
    });
    // A moved-from container has no promised content; it must be empty here, or the next
    // RequestThumbnail would not post its message.
    m_toRequest.clear();
    // The cells painted last are those the user has just scrolled to.
    (m_pPool ? *m_pPool : GetThumbnailPool()).Submit(batch);
    m_loads.push_back(std::move(batch));
}

void CPictCollectView::OnThumbnailLoaded(uint32_t id)
{
    // A picture with no thumbnail at all (not even the placeholder) stays
    // asked for, so that its cell does not ask again at every paint.
    if (!GetImageManager().IsThumbnailCached(id))
        return;
    // With the id erased, the picture can be asked for again should the cache later drop it.
    m_requested.erase(id);
    // All items are checked because one picture may fill more than one cell. A late message for a
    // folder no longer shown matches nothing, unless the same picture is shown here too.
    for (int i = 0; i < GetItemCount(); ++i) {
        const CImItem* picture = GetImageItem(i);
        if (picture && uint32_t(picture->m_nImageId) == id)
            InvalidateCell(i);
    }
}

BOOL CPictCollectView::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == ThumbnailRequestsMessage()) {
        SubmitRequests();
        *pResult = 0;
        return TRUE;
    }
    if (message == ThumbnailLoadedMessage()) {
        OnThumbnailLoaded(uint32_t(wParam));
        *pResult = 0;
        return TRUE;
    }
    return CQVItemsPanel::OnWndMsg(message, wParam, lParam, pResult);
}

// Null empties the view. The items are copies, so ids given to them while painting do not reach
// the folder's own pictures. The folder is only pointed to, so the view must be switched away
// before it is deleted.
void CPictCollectView::ShowFolder(CFlItem* folder)
{
    CancelLoads();
    DeleteAllItems();
    m_pFolder = folder;
    if (!folder)
        return;
    for (const CImItem& picture : folder->GetImages())
        AddItem(new CImItem(picture));
}

// GetNextSelected advances position itself, and the loop ends on a negative index. Items with an
// empty path are not counted, the same rule as in GetSelectedImagePaths.
int CPictCollectView::CountSelectedImages()
{
    int count = 0;
    int position = -1;
    for (int index = GetNextSelected(position); index >= 0; index = GetNextSelected(position)) {
        CImItem* picture = GetImageItem(index);
        if (picture && !picture->m_strPath.IsEmpty())
            ++count;
    }
    return count;
}

// Appends to paths without clearing it; the result tells whether this call added something, not
// whether paths holds anything.
bool CPictCollectView::GetSelectedImagePaths(std::vector<std::wstring>& paths)
{
    bool any = false;
    int position = -1;
    for (int index = GetNextSelected(position); index >= 0; index = GetNextSelected(position)) {
        CImItem* picture = GetImageItem(index);
        if (picture && !picture->m_strPath.IsEmpty()) {
            paths.emplace_back(picture->m_strPath.GetString());
            any = true;
        }
    }
    return any;
}

HBITMAP CPictCollectView::CreateDragImage()
{
    CImageManager& images = GetImageManager();
    std::vector<RasterImageRef> held;   // keeps each picture while the bitmap is made
    std::vector<const RasterImage*> thumbnails;
    int position = -1;
    for (int index = GetNextSelected(position); index >= 0; index = GetNextSelected(position)) {
        CImItem* picture = GetImageItem(index);
        if (!picture)
            continue;
        if (picture->m_nImageId == 0)
            picture->m_nImageId = int(images.AddImageFile(picture->m_strPath.GetString()));
        if (RasterImageRef thumbnail = images.GetThumbnailRef(uint32_t(picture->m_nImageId))) {
            // The raw pointer is taken before the move, after which thumbnail no longer refers to
            // the picture; the picture itself stays in place, owned through held.
            thumbnails.push_back(thumbnail.get());
            held.push_back(std::move(thumbnail));
        }
    }
    return CreateThumbnailBitmap(thumbnails);
}

// Gives null without an active report, a shown folder or a selected picture. These tests come
// before the bitmap is made, so nothing has to be freed on those returns.
CKavDragDropTask* CPictCollectView::CreatePictureDragTask()
{
    CKavDocument* report = ActiveReport();
    if (!report || !m_pFolder)
        return nullptr;
    int first = -1;
    CImItem* picture = dynamic_cast<CImItem*>(GetFirstSelectedItem(first));
    if (!picture)
        return nullptr;
    // Made first: it gives the pictures not yet painted their ids.
    HBITMAP image = CreateDragImage();
    CQVDragInfo info;
    auto* app = dynamic_cast<CQVAbstractApp*>(AfxGetApp());
    info.m_dwInstanceStamp = app ? app->GetInstanceStamp() : 0;
    info.m_nKind = 0;
    info.m_nSerialNumber = m_pFolder->GetSerialNumber();
    // The info describes only the first selected picture, while the task's data holds the paths of
    // the whole selection.
    info.m_dwImageId = DWORD(picture->m_nImageId);
    info.m_strName = picture->m_strPath;

    std::vector<std::wstring> paths;
    GetSelectedImagePaths(paths);
    auto* task = new CKavDragDropTask(report, std::make_unique<CKavFileNamesData>(&paths));  // the caller's
    task->PrepareData();
    if (image)
        task->SetDragBitmap(image);
    task->SetDragInfo(info);
    return task;
}

void CPictCollectView::BeginDrag(CPoint)
{
    std::unique_ptr<CKavDragDropTask> task(CreatePictureDragTask());
    if (!task)
        return;
    // The drag is measured from where the button went down, not from the argument. A press at
    // screen point 300, 200 gives a rectangle from 298, 198 to 302, 202.
    CPoint screen = GetPressPoint();
    ClientToScreen(&screen);
    const CRect start(screen.x - 2, screen.y - 2, screen.x + 2, screen.y + 2);
    task->DoDragDrop(this, &start, screen.x, screen.y, 0);
}
