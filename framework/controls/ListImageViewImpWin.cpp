#include "framework/controls/ListImageViewImpWin.h"

#include "framework/controls/ItemData.h"
#include "framework/controls/ReadingOrder.h"
#include "framework/controls/ThumbnailBitmap.h"
#include "framework/controls/WindowBinding.h"
#include "framework/res/FrameworkResource.h"

#include "base/graphics/BitmapHolder.h"
#include "base/graphics/Geometry.h"

#include <cstdlib>
#include <vector>

namespace {

const COLORREF kThumbnailFill = RGB(255, 255, 255);

// Deletes a bitmap the list owns, if any, and forgets it.
void FreeBitmap(HBITMAP& bitmap)
{
    if (bitmap)
        ::DeleteObject(bitmap);
    bitmap = nullptr;
}

// Copies a top-down 32-bit picture of the image list's image size into the
// image list's own bitmap at the slot, when that bitmap is a 24-bit device
// independent one without a mask: a replacement through the system makes,
// selects and deletes a device context and converts through a blit for
// each thumbnail. False, with nothing written, when the list is of another
// kind.
bool WriteIntoImageList(HIMAGELIST images, int slot, const uint8_t* bits, SIZE size)
{
    IMAGEINFO info = {};
    DIBSECTION dib = {};
    if (!ImageList_GetImageInfo(images, slot, &info) || info.hbmMask
        || ::GetObjectW(info.hbmImage, sizeof dib, &dib) != sizeof dib || !dib.dsBm.bmBits
        || dib.dsBmih.biBitCount != 24 || dib.dsBmih.biCompression != BI_RGB
        || info.rcImage.right - info.rcImage.left != size.cx || info.rcImage.bottom - info.rcImage.top != size.cy
        || info.rcImage.left < 0 || info.rcImage.top < 0 || info.rcImage.right > dib.dsBmih.biWidth
        || info.rcImage.bottom > std::abs(dib.dsBmih.biHeight))
        return false;
    const size_t stride = (size_t(dib.dsBmih.biWidth) * 24 + 31) / 32 * 4;
    const bool bottomUp = dib.dsBmih.biHeight > 0;
    auto* base = static_cast<uint8_t*>(dib.dsBm.bmBits);
    // Drawing still batched from the image list's bitmap ends first.
    ::GdiFlush();
    for (int y = 0; y < size.cy; ++y) {
        const int row = info.rcImage.top + y;
        uint8_t* to = base + size_t(bottomUp ? std::abs(dib.dsBmih.biHeight) - 1 - row : row) * stride
                      + size_t(info.rcImage.left) * 3;
        const uint8_t* from = bits + size_t(y) * size_t(size.cx) * 4;
        for (int x = 0; x < size.cx; ++x, to += 3, from += 4) {
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
        }
    }
    return true;
}

// The bitmap drawn on a fill-coloured bitmap of the thumbnail size, at its
// own size and centred, or shrunk into it with its proportions kept.
HBITMAP FitBitmapToThumbnail(HBITMAP source, SIZE thumbnail, COLORREF fill)
{
    BITMAP info = {};
    if (!::GetObjectW(source, sizeof info, &info))
        return nullptr;
    uint8_t* bits = nullptr;
    HBITMAP fitted = CreateTopDownDib(thumbnail.cx, thumbnail.cy, &bits);
    if (!fitted)
        return nullptr;
    HDC screen = ::GetDC(nullptr);
    HDC target = ::CreateCompatibleDC(screen);
    HDC from = ::CreateCompatibleDC(screen);
    ::ReleaseDC(nullptr, screen);
    HGDIOBJ oldTarget = ::SelectObject(target, fitted);
    HGDIOBJ oldFrom = ::SelectObject(from, source);
    const RECT whole = {0, 0, thumbnail.cx, thumbnail.cy};
    HBRUSH brush = ::CreateSolidBrush(fill);
    ::FillRect(target, &whole, brush);
    ::DeleteObject(brush);
    RECT place = {(thumbnail.cx - info.bmWidth) / 2, (thumbnail.cy - info.bmHeight) / 2, 0, 0};
    place.right = place.left + info.bmWidth;
    place.bottom = place.top + info.bmHeight;
    if (info.bmWidth > thumbnail.cx || info.bmHeight > thumbnail.cy)
        place = FitRectProportional(RECT{0, 0, info.bmWidth, info.bmHeight}, whole);
    ::SetStretchBltMode(target, HALFTONE);
    ::StretchBlt(target, place.left, place.top, place.right - place.left, place.bottom - place.top, from, 0, 0,
                 info.bmWidth, info.bmHeight, SRCCOPY);
    ::SelectObject(from, oldFrom);
    ::SelectObject(target, oldTarget);
    ::DeleteDC(from);
    ::DeleteDC(target);
    return fitted;
}

}  // namespace

CQVListImageViewImpWin::CQVListImageViewImpWin(HWND hWnd)
{
    SubclassUnbound(m_list, hWnd);
}

CQVListImageViewImpWin::~CQVListImageViewImpWin()
{
    if (m_list.m_hWnd && m_madeWindow) {
        m_list.DestroyWindow();
    } else if (m_list.m_hWnd) {
        // Once given back, the window would hold objects no one deletes and an image list that is gone.
        m_list.DeleteAllItemData();
        ListView_SetImageList(m_list.m_hWnd, nullptr, LVSIL_NORMAL);
        GiveBack(m_list);
    }
    if (m_imageList)
        ImageList_Destroy(m_imageList);
    FreeBitmap(m_placeholder);
    FreeBitmap(m_fittedPlaceholder);
    FreeBitmap(m_scratch);
}

bool CQVListImageViewImpWin::Create(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    if (m_list.m_hWnd)
        return false;
    m_madeWindow = m_list.CreateEx(exStyle, WC_LISTVIEWW, L"", style, rect, parent, id) != FALSE;
    return m_madeWindow;
}

void CQVListImageViewImpWin::SetScrollPos(bool vertical, int position)
{
    if (!m_list.m_hWnd)
        return;
    const int difference = position - m_list.GetScrollPos(vertical ? SB_VERT : SB_HORZ);
    m_list.Scroll(vertical ? CSize(0, difference) : CSize(difference, 0));
}

namespace {

constexpr int kImageListGrowth = 128;

}  // namespace

void CQVListImageViewImpWin::SetThumbnailSize(int width, int height, int, int, int)
{
    m_thumbnailSize = SIZE{width, height};
    FreeBitmap(m_fittedPlaceholder);
    FreeBitmap(m_scratch);
    m_scratchBits = nullptr;
    // The image list grows by many thumbnails at once: growing by a few
    // copies every thumbnail again each time, which turns a section of
    // hundreds of pictures into seconds of filling.
    HIMAGELIST images = ImageList_Create(width, height, ILC_COLOR24, 4, kImageListGrowth);
    if (m_list.m_hWnd)
        ListView_SetImageList(m_list.m_hWnd, images, LVSIL_NORMAL);
    if (m_imageList)
        ImageList_Destroy(m_imageList);
    m_imageList = images;
}

void CQVListImageViewImpWin::ReserveItems(int count, int position)
{
    if (!m_list.m_hWnd || count < 0)
        return;
    m_reservedCount = count;
    m_filledCount = 0;
    // A list view that draws redraws its scroll bars and items on every
    // insert and caption: hundreds of places took seconds, during which the
    // list showed nothing of them. It draws again when the places are
    // filled. A hidden list draws nothing anyway, and turning drawing back
    // on would show it.
    if (count > 0 && !m_redrawHeld && (m_list.GetStyle() & WS_VISIBLE)) {
        m_list.SendMessage(WM_SETREDRAW, FALSE);
        m_redrawHeld = true;
    }
    const int before = GetItemCount();
    m_list.SetItemCount(before + count);
    for (int i = 0; i < count; ++i)
        m_list.InsertItem(before + i, L"", 0);
    m_reserveStart = before;
    if (position < 0 || position >= before)
        return;
    m_reserveStart = position;
    for (int i = before - 1; i >= position; --i) {
        wchar_t caption[512] = L"";
        LVITEMW item = {};
        item.mask = LVIF_TEXT | LVIF_IMAGE;
        item.iItem = i;
        item.pszText = caption;
        item.cchTextMax = 512;
        m_list.GetItem(&item);
        item.iItem = i + count;
        m_list.SetItem(&item);
        m_list.SetItemData(i + count, m_list.GetItemData(i), false);

        LVITEMW place = {};
        place.mask = LVIF_TEXT | LVIF_IMAGE;
        place.iItem = i;
        place.pszText = const_cast<wchar_t*>(L"");
        place.iImage = 0;
        m_list.SetItem(&place);
        // The object moved down with its item: cleared here, not deleted.
        m_list.SetItemData(i, nullptr, false);
    }
}

void CQVListImageViewImpWin::ResumeRedraw()
{
    if (!m_redrawHeld)
        return;
    m_redrawHeld = false;
    if (!m_list.m_hWnd)
        return;
    m_list.SendMessage(WM_SETREDRAW, TRUE);
    m_list.Invalidate(TRUE);
}

void CQVListImageViewImpWin::EndReserve(int)
{
    ResumeRedraw();
    if (m_list.m_hWnd && m_reservedCount > 0 && m_reservedCount == GetItemCount())
        m_list.Invalidate(TRUE);
    m_reservedCount = 0;
}

int CQVListImageViewImpWin::PutThumbnail(const RasterImage* picture, int slot)
{
    if (!m_imageList)
        return -1;
    bool owned = false;
    HBITMAP thumbnail = nullptr;
    if (picture && !m_scratch)
        m_scratch = CreateTopDownDib(m_thumbnailSize.cx, m_thumbnailSize.cy, &m_scratchBits);
    // Drawing earlier thumbnails into the scratch bitmap is done before its pixels change.
    if (picture && m_scratch && (::GdiFlush(), true)
        && DrawThumbnailInto(picture, m_thumbnailSize.cx, m_thumbnailSize.cy, kThumbnailFill, m_scratchBits))
        thumbnail = m_scratch;
    else
        thumbnail = MakeThumbnailBitmap(picture, owned, kThumbnailFill);
    if (!thumbnail)
        return -1;
    if (slot >= 0 && slot < ImageList_GetImageCount(m_imageList)) {
        if (!(thumbnail == m_scratch && WriteIntoImageList(m_imageList, slot, m_scratchBits, m_thumbnailSize))
            && !ImageList_Replace(m_imageList, slot, thumbnail, nullptr))
            slot = -1;
    } else {
        slot = ImageList_Add(m_imageList, thumbnail, nullptr);
    }
    if (owned)
        ::DeleteObject(thumbnail);
    return slot;
}

int CQVListImageViewImpWin::FillPlace(int target, const wchar_t* caption, const RasterImage* picture,
                                      CQVDBItemUserData* data)
{
    if (!m_list.m_hWnd || !IsIndex(target))
        return -1;
    const int slot = PutThumbnail(picture, NextImageSlot());
    LVITEMW item = {};
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    item.iItem = target;
    item.pszText = const_cast<wchar_t*>(caption ? caption : L"");
    item.iImage = slot < 0 ? 0 : slot;
    m_list.SetItem(&item);
    m_list.SetItemData(target, data, false);
    if (++m_filledCount >= m_reservedCount)
        ResumeRedraw();
    return target;
}

int CQVListImageViewImpWin::FillNextReserved(const wchar_t* caption, const RasterImage* picture, CQVDBItemUserData* data)
{
    return FillPlace(NextPlace(), caption, picture, data);
}

int CQVListImageViewImpWin::FillReservedAt(int index, const wchar_t* caption, const RasterImage* picture,
                                           CQVDBItemUserData* data)
{
    return FillPlace(IsIndex(index) ? index : NextPlace(), caption, picture, data);
}

bool CQVListImageViewImpWin::UpdateItemImage(int index, const RasterImage* picture)
{
    if (!IsIndex(index) || !picture)
        return false;
    LVITEMW item = {};
    item.mask = LVIF_IMAGE;
    item.iItem = index;
    if (!m_list.GetItem(&item))
        return false;
    return PutThumbnail(picture, item.iImage) == item.iImage;
}


void CQVListImageViewImpWin::UpdateItemImages(const std::vector<ThumbnailUpdate>& updates, std::vector<bool>& done)
{
    done.assign(updates.size(), false);
    // The items in view are repainted through one region, and none when no
    // item is in view: each invalidation is a trip to the window system,
    // and an item out of view is drawn from the image list when it comes in.
    RECT client{};
    ::GetClientRect(m_list.m_hWnd, &client);
    HRGN repaint = nullptr;
    for (size_t i = 0; i < updates.size(); ++i) {
        const ThumbnailUpdate& update = updates[i];
        if (!IsIndex(update.index) || (update.data && m_list.GetItemData(update.index) != update.data)
            || !CQVListImageViewImpWin::UpdateItemImage(update.index, update.picture))
            continue;
        done[i] = true;
        RECT item = {LVIR_BOUNDS, 0, 0, 0};
        RECT shown{};
        if (!m_list.SendMessage(LVM_GETITEMRECT, WPARAM(update.index), LPARAM(&item))
            || !::IntersectRect(&shown, &item, &client))
            continue;
        HRGN one = ::CreateRectRgnIndirect(&shown);
        if (!repaint)
            repaint = one;
        else if (one) {
            ::CombineRgn(repaint, repaint, one, RGN_OR);
            ::DeleteObject(one);
        }
    }
    if (repaint) {
        ::InvalidateRgn(m_list.m_hWnd, repaint, TRUE);
        ::DeleteObject(repaint);
    }
}

int CQVListImageViewImpWin::GetItemCount() const
{
    return m_list.m_hWnd ? m_list.GetItemCount() : 0;
}

void CQVListImageViewImpWin::DeleteAllItems()
{
    if (m_list.m_hWnd)
        m_list.DeleteAllItems();
    if (m_imageList)
        ImageList_RemoveAll(m_imageList);
}

int CQVListImageViewImpWin::InsertSelectedItem(int index, const wchar_t* caption, const RasterImage* picture,
                                               CQVDBItemUserData* data)
{
    if (index == -1)
        index = m_imageList ? ImageList_GetImageCount(m_imageList) : 0;
    const int inserted = InsertItem(index, caption, picture, data);
    if (inserted >= 0)
        m_list.SetItemState(inserted, LVIS_SELECTED, LVIS_SELECTED);
    return inserted;
}

int CQVListImageViewImpWin::InsertItem(int index, const wchar_t* caption, const RasterImage* picture,
                                       CQVDBItemUserData* data)
{
    if (!picture || !m_list.m_hWnd)
        return -1;
    const int slot = PutThumbnail(picture, -1);
    if (slot < 0)
        return -1;
    const int inserted = m_list.InsertItem(index, caption ? caption : L"", slot);
    if (inserted >= 0)
        m_list.SetItemData(inserted, data, false);
    return inserted;
}

CQVDBItemUserData* CQVListImageViewImpWin::GetItemData(int index) const
{
    return m_list.m_hWnd ? m_list.GetItemData(index) : nullptr;
}

std::vector<CQVDBItemUserData*> CQVListImageViewImpWin::GetAllItemData() const
{
    std::vector<CQVDBItemUserData*> data;
    const int count = GetItemCount();
    data.reserve(size_t(count));
    for (int index = 0; index < count; ++index)
        data.push_back(m_list.GetItemData(index));
    return data;
}

bool CQVListImageViewImpWin::SetItemData(int index, CQVDBItemUserData* data, bool deletePrevious)
{
    return m_list.m_hWnd && m_list.SetItemData(index, data, deletePrevious);
}

void CQVListImageViewImpWin::SelectItem(int index)
{
    if (!m_list.m_hWnd)
        return;
    m_list.SetItemState(index, LVIS_SELECTED, LVIS_SELECTED);
    m_list.SetHotItem(index);
}

void CQVListImageViewImpWin::ClearSelection()
{
    for (int i = GetItemCount() - 1; i >= 0; --i)
        m_list.SetItemState(i, 0, LVIS_SELECTED);
}

void CQVListImageViewImpWin::SelectAll()
{
    if (!IsMultiSelect())
        return;
    for (int i = GetItemCount() - 1; i >= 0; --i)
        m_list.SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
}

bool CQVListImageViewImpWin::EnsureVisible(int index, bool partialOk)
{
    return m_list.m_hWnd && m_list.EnsureVisible(index, partialOk);
}

int CQVListImageViewImpWin::GetHotItem() const
{
    const int hot = m_list.m_hWnd ? m_list.GetHotItem() : -1;
    return IsIndex(hot) ? hot : -1;
}

int CQVListImageViewImpWin::GetFirstSelected() const
{
    return m_list.m_hWnd ? m_list.GetNextItem(-1, LVNI_SELECTED) : -1;
}

int CQVListImageViewImpWin::GetNextSelected(int& position) const
{
    position = m_list.m_hWnd ? m_list.GetNextItem(position, LVNI_SELECTED) : -1;
    return position;
}

void CQVListImageViewImpWin::SetMultiSelect(bool multiSelect)
{
    if (m_list.m_hWnd)
        m_list.SetMultiSelect(multiSelect);
}

bool CQVListImageViewImpWin::IsMultiSelect() const
{
    return m_list.m_hWnd && m_list.IsMultiSelect();
}

bool CQVListImageViewImpWin::SetItemText(int index, const wchar_t* caption)
{
    return m_list.m_hWnd && m_list.SetItemText(index, 0, caption ? caption : L"");
}

CString CQVListImageViewImpWin::GetItemText(int index) const
{
    return m_list.m_hWnd ? m_list.GetItemText(index, 0) : CString();
}

HWND CQVListImageViewImpWin::EditLabel(int index)
{
    if (!m_list.m_hWnd)
        return nullptr;
    m_list.SetFocus();
    return ListView_EditLabel(m_list.m_hWnd, index);
}

bool CQVListImageViewImpWin::IsEditing() const
{
    return m_list.m_hWnd && m_list.IsEditing();
}

bool CQVListImageViewImpWin::IsEditModified() const
{
    return m_list.m_hWnd && m_list.IsEditModified();
}

void CQVListImageViewImpWin::EndEditLabel(bool cancel)
{
    if (m_list.m_hWnd)
        m_list.EndEditLabel(cancel);
}

void CQVListImageViewImpWin::SetLabelsReadOnly(bool readOnly)
{
    if (m_list.m_hWnd)
        m_list.SetLabelsReadOnly(readOnly);
}

void CQVListImageViewImpWin::EnableDrag(bool enable)
{
    m_list.EnableDrag(enable);
}

void CQVListImageViewImpWin::SetDragHandler(CQVDragDropPane* handler)
{
    m_list.SetDragHandler(handler);
}

void CQVListImageViewImpWin::SetDropHandler(CQVDragDropPane* handler)
{
    m_list.SetDropDelegate(handler);
}

void CQVListImageViewImpWin::EnableDropTarget(bool enable)
{
    m_list.EnableDropTarget(&m_list, enable);
}

int CQVListImageViewImpWin::ItemFromPoint(POINT point, bool exactOnly) const
{
    if (!m_list.m_hWnd)
        return -1;
    const int hit = m_list.HitTest(CPoint(point));
    if (hit >= 0 || exactOnly)
        return hit;
    std::vector<RECT> items(GetItemCount());
    for (int i = 0; i < int(items.size()); ++i)
        items[i] = VisibleItemRect(i);
    return ItemInReadingOrder(items, point);
}

RECT CQVListImageViewImpWin::VisibleItemRect(int index) const
{
    RECT icon = {}, label = {}, visible = {};
    m_list.GetItemRect(index, &icon, LVIR_ICON);
    m_list.GetItemRect(index, &label, LVIR_LABEL);
    ::UnionRect(&visible, &icon, &label);
    return visible;
}

bool CQVListImageViewImpWin::GetItemRect(int index, RECT* rect) const
{
    return m_list.m_hWnd && m_list.GetItemRect(index, rect, LVIR_BOUNDS);
}

bool CQVListImageViewImpWin::Cut()
{
    return m_list.m_hWnd && m_list.Cut();
}

bool CQVListImageViewImpWin::Clear()
{
    return m_list.m_hWnd && m_list.Clear();
}

bool CQVListImageViewImpWin::Copy()
{
    return m_list.m_hWnd && m_list.Copy();
}

bool CQVListImageViewImpWin::Paste()
{
    return m_list.m_hWnd && m_list.Paste();
}

bool CQVListImageViewImpWin::CanCut() const
{
    return m_list.m_hWnd && m_list.CanCut();
}

bool CQVListImageViewImpWin::CanClear() const
{
    return m_list.m_hWnd && m_list.CanClear();
}

bool CQVListImageViewImpWin::CanCopy() const
{
    return m_list.m_hWnd && m_list.CanCopy();
}

bool CQVListImageViewImpWin::CanPaste() const
{
    return m_list.m_hWnd && m_list.CanPaste();
}

bool CQVListImageViewImpWin::LoadPlaceholderBitmap(UINT bitmapId)
{
    HBITMAP loaded = (HBITMAP)::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(bitmapId), IMAGE_BITMAP, 0, 0,
                                           LR_CREATEDIBSECTION);
    if (!loaded)
        return false;
    FreeBitmap(m_placeholder);
    m_placeholder = loaded;
    FreeBitmap(m_fittedPlaceholder);
    return true;
}

bool CQVListImageViewImpWin::LoadBackgroundBitmap(UINT bitmapId)
{
    return m_list.LoadBackgroundBitmap(bitmapId);
}

HBITMAP CQVListImageViewImpWin::MakeThumbnailBitmap(const RasterImage* picture, bool& owned, COLORREF fill)
{
    owned = false;
    if (picture) {
        owned = true;
        return ::MakeThumbnailBitmap(picture, m_thumbnailSize.cx, m_thumbnailSize.cy, fill);
    }
    if (!m_placeholder)
        LoadPlaceholderBitmap(IDB_THUMBNAIL_PLACEHOLDER);
    if (!m_placeholder)
        return nullptr;
    BITMAP info = {};
    ::GetObjectW(m_placeholder, sizeof info, &info);
    if (info.bmWidth == m_thumbnailSize.cx && info.bmHeight == m_thumbnailSize.cy)
        return m_placeholder;
    // The image list takes only bitmaps of its cell size.
    if (fill != kThumbnailFill) {
        owned = true;
        return FitBitmapToThumbnail(m_placeholder, m_thumbnailSize, fill);
    }
    if (!m_fittedPlaceholder)
        m_fittedPlaceholder = FitBitmapToThumbnail(m_placeholder, m_thumbnailSize, fill);
    return m_fittedPlaceholder;
}
