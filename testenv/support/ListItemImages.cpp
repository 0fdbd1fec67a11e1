/*
 * Looks up the item's image index, draws that image into an off-screen bitmap of one icon's size
 * and reads the middle pixel back, so the list need not have painted itself.
 */
#include "ListItemImages.h"

#include <commctrl.h>

COLORREF ListItemImageCentre(HWND list, int index)
{
    LVITEMW item{};
    item.mask = LVIF_IMAGE;
    item.iItem = index;
    if (!ListView_GetItem(list, &item))
        return CLR_INVALID;
    HIMAGELIST images = ListView_GetImageList(list, LVSIL_NORMAL);
    int width = 0;
    int height = 0;
    ImageList_GetIconSize(images, &width, &height);
    HDC screen = ::GetDC(nullptr);
    HDC memory = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, width, height);
    // The previous bitmap is kept to be selected again before the delete, because GDI won't delete
    // a selected one.
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    ImageList_Draw(images, item.iImage, memory, 0, 0, ILD_NORMAL);
    const COLORREF pixel = ::GetPixel(memory, width / 2, height / 2);
    ::SelectObject(memory, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);
    return pixel;
}
