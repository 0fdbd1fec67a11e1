// The pictures pane's drags and drops: drags of the selected pictures, and
// drops of the program's pictures and picture files, of files and folders
// from the shell and of pictures from other programs, each inserted at the
// list's insertion position as one undo step. A timer scrolls the list
// while a drag rests near its top or bottom.

#include "app/KavControlsWnd.h"

#include "app/KavApplication.h"
#include "app/KavDocFrame.h"
#include "app/KavDragDropTask.h"
#include "app/KavFileFormats.h"
#include "resources/PicturesPane.h"

#include "base/images/ImageDecoding.h"
#include "base/images/ImageManager.h"
#include "base/io/DataSerializer.h"
#include "base/io/FormatInfo.h"
#include "base/text/PathUtils.h"
#include "base/win/ShellHelpers.h"
#include "document/model/Picture.h"
#include "document/model/Section.h"
#include "document/payloads/FileNamesData.h"
#include "document/payloads/PicturesData.h"
#include "reportdoc/KavDocument.h"
#include "framework/AbstractApp.h"
#include "framework/DragInfo.h"

#include "classlib/WinApp.h"

#include <algorithm>
#include <climits>
#include <cwctype>

namespace {

// A picture from another program enters the cache as a BMP at full quality.
constexpr int kCacheBmp = 0;
// Passed with the BMP format to SaveImageToCache when DropPictureBytes stores a decoded picture.
constexpr int kCacheQuality = 100;
// Half the side of the square repainted around a drop point.
constexpr int kDropMarkHalf = 64;
// Replaces the smaller half once a drop carries two or more items: the square is then 160 by 160
// pixels instead of 128 by 128.
constexpr int kDropMarkHalfMany = 80;

// Works on its own copy, so the caller's text stays as it was. DropFileNames compares extensions
// in this form: "KVD" becomes "kvd".
std::wstring Lower(std::wstring text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](wchar_t c) { return wchar_t(std::towlower(c)); });
    return text;
}

// Null when the running application is not a CQVAbstractApp; the callers here test for that and go
// on without it.
CQVAbstractApp* AbstractApp()
{
    return dynamic_cast<CQVAbstractApp*>(AfxGetApp());
}

}  // namespace

// GetKeyState sets the high bit of its SHORT while a key is down, which makes the value negative.
// Either of the two keys is enough.
bool CKavControlsWnd::KeyHeld(int left, int right) const
{
    return ::GetKeyState(left) < 0 || ::GetKeyState(right) < 0;
}

// The index is written whether or not an item is found. The drop handlers ignore the result and
// hand a negative index on to the document as it is.
bool CKavControlsWnd::InsertionIndex(CPoint point, int32_t& index)
{
    index = m_list.ItemFromPoint(point, false);
    return index >= 0;
}

void CKavControlsWnd::ShowDragImage(bool show)
{
    ::ImageList_DragShowNolock(show);
}

// ---- Dragging the selected pictures ----

CKavDragDropTask* CKavControlsWnd::MakePicturesDataSource()
{
    // Null comes back when there is no document, section, selection or picture to carry, and the
    // drag is then not started. Otherwise the caller owns the new task.
    CKavDocument* document = Document();
    CQVRefPtr<CKavSection> section = document ? document->GetCurrentSection() : nullptr;
    std::vector<int32_t> indices;
    if (!section || !GetSelectedPictureIndices(indices))
        return nullptr;
    PictureList pictures;
    section->GetPicturesAt(indices, pictures);
    if (pictures.empty())
        return nullptr;
    // The payload holds the pictures and their positions together, because the kind of drop is not
    // known yet: DataDropped reorders by position within the same document and inserts the
    // pictures everywhere else.
    return new CKavDragDropTask(document, std::make_unique<CKavPicturesData>(&pictures, false, &indices));
}

HBITMAP CKavControlsWnd::CreateDragImage()
{
    std::vector<int32_t> indices;
    if (!GetSelectedPictureIndices(indices))
        return nullptr;
    CImageManager& images = GetImageManager();
    // These are bare pointers. What they point to must outlive the CreateThumbnailBitmap call, so
    // the owners are declared outside the loop.
    std::vector<const RasterImage*> thumbnails;
    std::vector<RasterImageRef> held;   // keeps each picture while the bitmap is made
    RasterImagePtr adjusted;
    for (const int32_t index : indices) {
        const auto* data = dynamic_cast<const CKavImageViewData*>(m_list.GetItemData(index));
        RasterImageRef shared = data ? images.GetThumbnailRef(data->GetImageId()) : nullptr;
        const RasterImage* thumbnail = shared.get();
        // A selected picture with no thumbnail is left out of the bitmap and does not stop the
        // drag.
        if (!thumbnail)
            continue;
        held.push_back(std::move(shared));
        // Only the first thumbnail found is shown with its picture's adjustments. As the list is
        // never empty again after that, "adjusted" is not reassigned and the pointer stored from
        // it stays valid.
        if (thumbnails.empty()) {
            if (CQVRefPtr<CKavPicture> picture = PictureAt(index))
                adjusted = MakeAdjustedImage(thumbnail, *picture);
            if (adjusted)
                thumbnail = adjusted.get();
        }
        thumbnails.push_back(thumbnail);
    }
    return CreateThumbnailBitmap(thumbnails);
}

void CKavControlsWnd::SetDragImage(CQVWinSrvrItem* pTask, CWnd*)
{
    if (!pTask)
        return;
    if (HBITMAP bitmap = CreateDragImage())
        pTask->SetDragBitmap(bitmap);
}

void CKavControlsWnd::StartPicturesDrag(CPoint point)
{
    CKavDocument* document = Document();
    CQVAbstractApp* app = AbstractApp();
    HWND list = GetControlHandle(IDC_PICTURE_LIST);
    if (!document || !list)
        return;
    CQVDragInfo info;
    // Without a CQVAbstractApp the stamp is 0. The drop side accepts a drag as its own only when
    // it has such an application, so this 0 cannot turn a drop into a move.
    info.m_dwInstanceStamp = app ? app->GetInstanceStamp() : 0;
    // The number tells DataDropped how to read the payload: 2 is loaded as CKavPicturesData, 0 as
    // CKavFileNamesData.
    info.m_nKind = 2;
    info.m_nSerialNumber = document->GetSerialNumber();
    int position = -1;
    // The drag info describes only the first selected picture, while the payload made below
    // carries the whole selection. If that first item has no image data, no drag starts.
    const int first = m_list.GetNextSelected(position);
    const auto* data = first >= 0 ? dynamic_cast<const CKavImageViewData*>(m_list.GetItemData(first)) : nullptr;
    if (!data)
        return;
    info.m_dwImageId = data->GetImageId();
    info.m_strName = GetImageManager().GetImagePath(data->GetImageId()).c_str();
    std::unique_ptr<CKavDragDropTask> task(MakePicturesDataSource());
    if (!task)
        return;
    task->PrepareData();
    if (HBITMAP bitmap = CreateDragImage())
        task->SetDragBitmap(bitmap);
    task->SetDragInfo(info);
    CPoint screen = point;
    ::ClientToScreen(list, &screen);
    // The point arrives in the list's client coordinates and must be turned into screen
    // coordinates first. A press at screen point (300, 200) gives a start rectangle from (298,
    // 198) to (302, 202).
    const CRect start(screen.x - 2, screen.y - 2, screen.x + 2, screen.y + 2);
    task->DoDragDrop(CWnd::FromHandle(list), &start, screen.x, screen.y, 0);
}

// ---- The drag timer ----

void CKavControlsWnd::OnTimer(UINT)
{
    // The timer number is not used: whatever arrives here is sent on as WM_TIMER with
    // kDragTimerEvent.
    if (HWND window = m_hWnd)
        ::SendMessageW(window, WM_TIMER, kDragTimerEvent, 0);
}

void CKavControlsWnd::StartDragTimer()
{
    // A running timer is kept, so several "entered" calls during one drag do not start a second
    // one.
    if (!m_dragTimerId)
        m_dragTimerId = StartTimer(kDragTimerPeriod);
}

void CKavControlsWnd::StopDragTimer()
{
    // The member is cleared along with the stop, so the next StartDragTimer makes a new timer.
    // With none running, StopTimer is given 0.
    const UINT id = m_dragTimerId;
    m_dragTimerId = 0;
    StopTimer(id);
}

void CKavControlsWnd::DragTimerTick(CPoint cursor, DWORD now)
{
    // Any movement restarts the rest period, so a cursor passing through the edge band does not
    // scroll the list.
    if (cursor != m_lastCursor) {
        m_lastCursor = cursor;
        m_lastMoveTime = now;
        return;
    }
    // The move time is not renewed after a scroll. Once the cursor has rested long enough, each
    // further tick scrolls one more step until it moves.
    if (now - m_lastMoveTime < kDragRestTime)
        return;
    HWND list = GetControlHandle(IDC_PICTURE_LIST);
    if (!list || !::IsWindowVisible(list))
        return;
    CPoint point = cursor;
    ::ScreenToClient(list, &point);
    RECT client{};
    ::GetClientRect(list, &client);
    if (point.x < client.left || point.x >= client.right)
        return;
    SCROLLINFO scroll{};
    scroll.cbSize = sizeof scroll;
    scroll.fMask = SIF_ALL;
    if (!::GetScrollInfo(list, SB_VERT, &scroll))
        return;
    const int page = int(scroll.nPage);
    int target = scroll.nPos;
    // The top band is tested first, so in a list lower than two bands it wins unless the list is
    // already at position 0. The step is cut off at 0.
    if (point.y >= client.top && point.y < client.top + kScrollBand && scroll.nPos > 0)
        target = std::max(scroll.nPos - kScrollStep, 0);
    else if (point.y >= client.bottom - kScrollBand && point.y < client.bottom && scroll.nPos + page <= scroll.nMax)
        target = std::min(scroll.nPos + kScrollStep, scroll.nMax - std::max(page, 1) + 1);
    // Still needed after the tests above: with a page of 0 and the position at nMax, the bottom
    // branch is taken but its limit is the current position. In the usual case, nMax 999 and page
    // 300 make 700 the last position, and a step beyond it ends there.
    if (target == scroll.nPos)
        return;
    // The drag image is drawn straight on the screen, so it is hidden while the list moves;
    // otherwise the scroll would carry its pixels along. UpdateWindow repaints the list at once,
    // before the image returns.
    ShowDragImage(false);
    // The icon view scrolls by pixels.
    ::SendMessageW(list, LVM_SCROLL, 0, target - scroll.nPos);
    ::UpdateWindow(list);
    ShowDragImage(true);
}

// ---- The program's own drags ----

BOOL CKavControlsWnd::DataEntered(CPoint point, const CQVDragInfo* pInfo, const CQVDragPayload*, DWORD)
{
    StartDragTimer();
    // Run on entry too, so that the copy flag is right before the first move.
    DataOver(pInfo, point);
    return TRUE;
}

void CKavControlsWnd::DataOver(const CQVDragInfo* pInfo, CPoint)
{
    CKavDocument* document = Document();
    CQVAbstractApp* app = AbstractApp();
    if (!pInfo)
        return;
    // Both values must match. A drag from another report in the same program has the same stamp
    // but another serial number, and so counts as a copy.
    const bool ours = app && document && pInfo->m_dwInstanceStamp == app->GetInstanceStamp()
                      && pInfo->m_nSerialNumber == document->GetSerialNumber();
    // Only pictures of this document may move; the record is the drop
    // target's own copy, handed over as const.
    if (pInfo->m_nKind == 0 || !ours)
        const_cast<CQVDragInfo*>(pInfo)->m_dwFlags |= CQVDragInfo::kFlagCopy;
}

void CKavControlsWnd::DragLeft()
{
    StopDragTimer();
}

void CKavControlsWnd::DataDropped(CPoint point, const CQVDragInfo* pInfo, const CQVDragPayload* pPayload, DWORD)
{
    ShowDragImage(false);
    StopDragTimer();
    ShowDragImage(true);
    CKavDocument* document = Document();
    if (!document || !pInfo || !pPayload)
        return;
    // Stays negative when the list finds no item at the point; the drop goes ahead all the same.
    int32_t index = -1;
    InsertionIndex(point, index);
    // Read at the moment of the drop, so Ctrl can be pressed or let go at any time before it.
    const bool copy = KeyHeld(VK_LCONTROL, VK_RCONTROL) || ::GetKeyState(VK_CONTROL) < 0;
    CQVAbstractApp* app = AbstractApp();
    const bool ours = app && pInfo->m_dwInstanceStamp == app->GetInstanceStamp()
                      && pInfo->m_nSerialNumber == document->GetSerialNumber();
    CQVDataSerializer serializer;
    // The length is passed as an int; without the limit a larger size could turn negative in the
    // cast.
    serializer.FromBlob(pPayload->pBytes, int(std::min<SIZE_T>(pPayload->nSize, INT_MAX)));
    size_t carried = 0;
    if (pInfo->m_nKind == 2) {
        CKavPicturesData data;
        if (!serializer.Load(data))
            return;
        // Counts only towards the size of the repainted square below.
        carried = std::max(data.GetPictures().size(), data.GetPositions().size());
        // Pictures 2 and 5 dragged within their own document are moved by those positions. With
        // Ctrl held, or from another document, the carried pictures are inserted and the source
        // keeps its own.
        if (ours && !copy)
            document->ReorderPictures(data.GetPositions(), index);
        else
            document->InsertPictures(data.GetPictures(), index, nullptr, true);
    } else if (pInfo->m_nKind == 0) {
        CKavFileNamesData data;
        if (!serializer.Load(data) || data.GetPaths().empty())
            return;
        carried = data.GetPaths().size();
        document->InsertImageFiles(data.GetPaths(), index, nullptr, true, true);
    } else {
        // Any other kind is ignored, and nothing is repainted.
        return;
    }
    // One picture dropped at (200, 150) repaints from (136, 86) to (264, 214); three repaint from
    // (120, 70) to (280, 230).
    const int half = carried >= 2 ? kDropMarkHalfMany : kDropMarkHalf;
    m_list.InvalidateRect(RECT{point.x - half, point.y - half, point.x + half, point.y + half});
}

// ---- Files and folders from the shell ----

BOOL CKavControlsWnd::FilesEntered(CPoint, const CStringArray&)
{
    StartDragTimer();
    return TRUE;
}

BOOL CKavControlsWnd::FilesEnteredNotice(const CStringArray&)
{
    // If FilesEntered runs for the same drag as well, the later call finds the timer running and
    // changes nothing.
    StartDragTimer();
    return TRUE;
}

BOOL CKavControlsWnd::FilesDropped(CPoint point, const CStringArray& names)
{
    StopDragTimer();
    std::vector<std::wstring> paths;
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        paths.push_back(names[i].GetString());
    // Shift held at the drop makes dropped folders be searched with their subfolders.
    DropFileNames(point, paths, KeyHeld(VK_LSHIFT, VK_RSHIFT) || ::GetKeyState(VK_SHIFT) < 0);
    return TRUE;
}

// Sorts the names into pictures and documents before acting on either. Folders give pictures only:
// a report inside a dropped folder is not opened, one dropped by itself is.
void CKavControlsWnd::DropFileNames(CPoint point, const std::vector<std::wstring>& names, bool subfolders)
{
    CKavDocument* document = Document();
    CQVAbstractApp* app = AbstractApp();
    if (!document)
        return;
    int32_t index = -1;
    InsertionIndex(point, index);
    const CZYFormatInfo* formats = app ? app->GetFormatInfo() : nullptr;
    std::vector<std::wstring> pictures;
    std::vector<std::wstring> documents;
    for (const std::wstring& name : names) {
        const DWORD attributes = ::GetFileAttributesW(name.c_str());
        // Names that do not exist are skipped without stopping the rest. An empty name fails here
        // as well, which folder.back() below relies on.
        if (attributes == INVALID_FILE_ATTRIBUTES)
            continue;
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
            std::wstring folder = name;
            if (folder.back() != L'\\')
                folder += L'\\';
            // Adds to the same list as single files, so the pictures keep the order in which the
            // names were dropped.
            CollectFilesOfKind(formats, CZYFormatInfo::kPicture, folder, pictures, subfolders);
            continue;
        }
        // Pictures are tested first, then the two document extensions; a file that is neither is
        // passed over in silence.
        const std::wstring extension = Lower(GetPathExtension(name));
        if (!extension.empty() && IsExtensionOfKind(formats, CZYFormatInfo::kPicture, extension))
            pictures.push_back(name);
        else if (extension == L"kvd" || extension == L"kvn")
            documents.push_back(name);
    }
    if (!pictures.empty())
        document->InsertImageFiles(pictures, index, nullptr, true, true);
    // Documents are opened one by one, after the pictures have gone into the document fetched at
    // the start.
    for (const std::wstring& path : documents) {
        if (CKavApplication* application = GetApplication())
            application->OpenFile(path.c_str());
        else
            AfxGetApp()->OpenDocumentFile(path.c_str());
    }
}

// ---- Pictures from other programs ----

DROPEFFECT CKavControlsWnd::ImageEntered(COleDataObject*, CLIPFORMAT, CPoint)
{
    StartDragTimer();
    // Copy is offered for any format, which leaves the source program's data alone. Whether the
    // format can be used is decided in ImageDropped.
    return DROPEFFECT_COPY;
}

DROPEFFECT CKavControlsWnd::ImageOver(COleDataObject*, CLIPFORMAT, CPoint)
{
    return DROPEFFECT_COPY;
}

BOOL CKavControlsWnd::ImageDropped(COleDataObject* pDataObject, CLIPFORMAT cfFormat, CPoint point)
{
    StopDragTimer();
    std::string typeName;
    if (!pDataObject || !GetClipboardImageTypeName(cfFormat, typeName))
        return FALSE;
    const std::vector<BYTE> bytes = DroppedPictureBytes(pDataObject, cfFormat);
    if (bytes.empty())
        return FALSE;
    // CF_BITMAP stands for a bitmap handle, not for bytes, so the bytes fetched for it are decoded
    // under the DIB type name.
    if (cfFormat == CF_BITMAP)
        typeName = "DIB";
    DropPictureBytes(bytes, typeName.c_str(), point);
    return TRUE;
}

bool CKavControlsWnd::DropPictureBytes(const std::vector<BYTE>& bytes, const char* typeName, CPoint point)
{
    CKavDocument* document = Document();
    if (!document || bytes.empty())
        return false;
    // Outside thumbnail mode the point is ignored and the picture goes in at the current index. In
    // thumbnail mode the point decides, even if it gives a negative index.
    int32_t index = m_current;
    if (m_thumbnailMode)
        InsertionIndex(point, index);
    CImageManager& images = GetImageManager();
    RasterImagePtr image;
    if (!ReadImageFromMemory(images.GetLibrary(), bytes.data(), int(bytes.size()), image, typeName) || !image)
        return false;
    // InsertImageFiles takes paths, so the decoded picture must first become a cache file. An id
    // of 0 gives an empty path and ends the drop without inserting.
    const uint32_t id = images.SaveImageToCache(image.get(), kCacheBmp, kCacheQuality);
    const std::wstring path = id ? images.GetImagePath(id) : std::wstring();
    if (path.empty())
        return false;
    // Described as "Picture-<id>": the cache file's name means nothing to the user.
    document->InsertImageFiles({path}, index, nullptr, true, false);
    return true;
}
