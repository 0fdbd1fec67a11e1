/*
 * Centres a picture in a client area, shrinking it when it is too large but never enlarging it.
 * DrawFittedBitmap reads the bitmap's size, gets the rectangle from FitPicture and copies or
 * shrinks the bitmap into it.
 */
#include "framework/controls/FittedPicture.h"

#include <algorithm>

CRect FitPicture(int clientWidth, int clientHeight, int width, int height)
{
    if (width <= 0 || height <= 0)
        return CRect();
    if (width <= clientWidth && height <= clientHeight) {
        int x = (clientWidth - width) / 2;
        int y = (clientHeight - height) / 2;
        return CRect(x, y, x + width, y + height);
    }
    // The smaller ratio fits both sides and keeps the proportions. A 400 by 100 picture in a 200
    // by 100 area gives 0.5, so it is drawn 200 by 50 at (0, 25, 200, 75).
    double factor = std::min(double(clientWidth) / width, double(clientHeight) / height);
    double drawnWidth = width * factor;
    double drawnHeight = height * factor;
    int x = clientWidth > drawnWidth ? int((clientWidth - drawnWidth) / 2) : 0;
    int y = clientHeight > drawnHeight ? int((clientHeight - drawnHeight) / 2) : 0;
    return CRect(x, y, x + int(drawnWidth), y + int(drawnHeight));
}

CRect DrawFittedBitmap(HDC hdc, const CRect& client, HBITMAP hBitmap)
{
    BITMAP info{};
    if (!hBitmap || !::GetObjectW(hBitmap, sizeof info, &info) || info.bmWidth <= 0 || info.bmHeight <= 0)
        return CRect();
    HDC hdcPicture = ::CreateCompatibleDC(hdc);
    if (!hdcPicture)
        return CRect();
    // A bitmap can be selected into only one context at a time, so hOld goes back in before the
    // context is deleted.
    HGDIOBJ hOld = ::SelectObject(hdcPicture, hBitmap);
    CRect place = FitPicture(client.Width(), client.Height(), info.bmWidth, info.bmHeight);
    if (place.Width() == info.bmWidth && place.Height() == info.bmHeight) {
        ::BitBlt(hdc, place.left, place.top, place.Width(), place.Height(), hdcPicture, 0, 0, SRCCOPY);
    } else {
        // COLORONCOLOR drops surplus rows and columns instead of merging them, which would distort
        // the colours.
        int oldMode = ::SetStretchBltMode(hdc, COLORONCOLOR);
        ::StretchBlt(hdc, place.left, place.top, place.Width(), place.Height(), hdcPicture, 0, 0, info.bmWidth,
                     info.bmHeight, SRCCOPY);
        ::SetStretchBltMode(hdc, oldMode);
    }
    ::SelectObject(hdcPicture, hOld);
    ::DeleteDC(hdcPicture);
    return place;
}
