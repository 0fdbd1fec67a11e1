/*
 * Opens a picture window when a click lands inside a small circle. The click handler tests the
 * distance and runs a modal dialog, which decodes a JPEG from the program's resources, sizes
 * itself to it and stretches it over the client area when painting. The decoded image must outlive
 * the bitmap that draws from its pixels, so the two are released in a fixed order.
 */
#include "app/KavEggs.h"

#include "resources/ShellDialogs.h"

#include "base/graphics/GdiPlusDraw.h"
#include "base/images/ImageDecoding.h"
#include "base/images/ImageManager.h"

#include "classlib/DC.h"

bool CKavEggs::IsOnSpot(int x, int y)
{
    const int dx = kSpot.x - x;
    const int dy = kSpot.y - y;
    // Comparing squares avoids a root, and the edge counts as a hit: (242, 227) gives 81 <= 81,
    // while (240, 233) gives 49 + 36 = 85 and misses.
    return dx * dx + dy * dy <= kRadius * kRadius;
}

void CKavEggs::OnClick(int, int x, int y)
{
    if (IsOnSpot(x, y))
        ShowTeamPicture();
}

void CKavEggs::ShowTeamPicture()
{
    CEggsDlg dialog;
    dialog.DoModal();
}

BEGIN_MESSAGE_MAP(CEggsDlg, CQVDialog)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CEggsDlg::CEggsDlg(CWnd* parent) : CQVDialog(IDD_TEAM_PICTURE, parent)
{
}

CEggsDlg::~CEggsDlg()
{
    // The bitmap goes first because it still refers to the pixels the image owns.
    m_bitmap.reset();
    m_image.reset();
}

bool CEggsDlg::GetPictureData(const void*& bytes, int& length)
{
    HMODULE module = AfxGetResourceHandle();
    HRSRC found = ::FindResourceW(module, MAKEINTRESOURCEW(IDR_TEAM_PICTURE), MAKEINTRESOURCEW(10));
    HGLOBAL loaded = found ? ::LoadResource(module, found) : nullptr;
    // The bytes belong to the loaded module, so callers must not free them. When the resource is
    // not found, the result is null with length 0.
    bytes = loaded ? ::LockResource(loaded) : nullptr;
    length = bytes ? static_cast<int>(::SizeofResource(module, found)) : 0;
    return bytes != nullptr && length > 0;
}

SIZE CEggsDlg::GetPictureSize() const
{
    return m_image ? SIZE{m_image->width, m_image->height} : SIZE{0, 0};
}

BOOL CEggsDlg::OnInitDialog()
{
    m_bitmap.reset();
    m_image.reset();
    const void* bytes = nullptr;
    int length = 0;
    if (GetPictureData(bytes, length))
        m_image = DecodeImageData(GetImageManager().GetLibrary(), bytes, length, "jpg");
    if (m_image && m_image->width > 0 && m_image->height > 0) {
        // The library leaves the fourth byte of each pixel 0: drawn as alpha
        // the picture would be invisible, so the pixels are taken as opaque.
        m_bitmap = std::make_unique<CQVBitmapHolder>();
        // The row length is in bytes, four to a pixel: 100 pixels make 400. The holder draws from
        // m_image's memory, which must therefore stay in place.
        m_bitmap->CreateFromPixels(m_image->width, m_image->height, 4 * m_image->width, PixelFormat32bppRGB,
                                  RasterImagePixels(m_image.get()));
        SetWindowPos(nullptr, 0, 0, m_image->width, m_image->height,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOOWNERZORDER);
    }
    // Centred after the resize, as the position depends on the final size.
    CenterWindow();
    return CQVDialog::OnInitDialog();
}

void CEggsDlg::OnPaint()
{
    // Constructed even when there is no picture: beginning the paint validates the window, and
    // without it Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    if (!HasPicture())
        return;
    CRect client;
    GetClientRect(&client);
    CQVGdiPlusDraw graphics;
    if (graphics.ConstructOnPaintDC(dc.m_hDC) == 0)
        graphics.DrawImageRect(0, 0, client.Width(), client.Height(), *m_bitmap);
}

BOOL CEggsDlg::OnLButtonDownHook(UINT, CPoint)
{
    EndDialog(IDOK);
    return TRUE;
}
