/*
 * Runs the image editor around one bitmap. OnInitDialog gives the bitmap to the drawing area, then
 * places the tool bar, the colour grid and the preview over the rectangles of controls in the
 * dialog template. Tool and colour commands just set state in the drawing area, which does the
 * drawing, while paste and clear write to the bitmap here and then call ImageChanged to repaint
 * both views. GDI lets a bitmap be selected into one device context at a time, so the code here
 * selects it through a short-lived BitmapDC and lets go of it before the drawing area needs it.
 */
#include "toolkit/customize/ZYSPImageEditDlg.h"

#include "toolkit/commandbars/ZYSPToolBarImages.h"
#include "toolkit/commandbars/ZYSPToolbarButton.h"
#include "toolkit/res/ToolkitResource.h"

#include "classlib/OleDataObject.h"
#include "classlib/WinApp.h"

#include <algorithm>

namespace {

constexpr int kPaletteColumns = 4;
constexpr int kButtonsPerRow = 3;

// The tool of a tool command, by the order of the commands.
constexpr CImagePaintArea::Tool kToolOfCommand[] = {
    CImagePaintArea::IMAGE_EDIT_MODE_FILL,    // ID_ZYSP_IMAGE_FILL
    CImagePaintArea::IMAGE_EDIT_MODE_PEN,     // ID_ZYSP_IMAGE_PENCIL
    CImagePaintArea::IMAGE_EDIT_MODE_COLOR,   // ID_ZYSP_IMAGE_PICK_COLOR
    CImagePaintArea::IMAGE_EDIT_MODE_LINE,    // ID_ZYSP_IMAGE_LINE
    CImagePaintArea::IMAGE_EDIT_MODE_RECT,    // ID_ZYSP_IMAGE_RECTANGLE
    CImagePaintArea::IMAGE_EDIT_MODE_ELLIPSE, // ID_ZYSP_IMAGE_ELLIPSE
};

// A missing control gives an empty rectangle instead of a failure.
CRect ControlRect(CWnd& dialog, UINT id)
{
    CWnd* control = dialog.GetDlgItem(id);
    return control ? CRect(AfxGetRectInParent(control->m_hWnd)) : CRect();
}

// A 16-colour palette of the stock palette's fixed entries (0 to 7, 12 to 19).
BOOL CreateSixteenColorPalette(CPalette& palette)
{
    PALETTEENTRY stock[20] = {};
    // A partial read is refused, because the entries not read would stay black from the
    // initialiser and end up in the palette as colours.
    if (::GetPaletteEntries(static_cast<HPALETTE>(::GetStockObject(DEFAULT_PALETTE)), 0, 20, stock) != 20)
        return FALSE;
    ZYSPColorList colors;
    for (int i = 0; i < 20; ++i) {
        if (i < 8 || i >= 12)
            colors.push_back(RGB(stock[i].peRed, stock[i].peGreen, stock[i].peBlue));
    }
    return ZYSPCreateColorPalette(palette, colors, colors.size());
}

// The bitmap selected into a memory DC of its own for one operation.
class BitmapDC {
public:
    explicit BitmapDC(HBITMAP bitmap) : m_dc(::CreateCompatibleDC(nullptr))
    {
        // SelectObject fails when the bitmap is still selected into another DC. m_old then stays
        // null and Dc() answers null, so callers test Dc() instead of the handle.
        if (m_dc && bitmap)
            m_old = ::SelectObject(m_dc, bitmap);
    }
    ~BitmapDC()
    {
        // The original bitmap goes back first, which frees the image for other DCs, and then the
        // DC can be deleted.
        if (m_old)
            ::SelectObject(m_dc, m_old);
        if (m_dc)
            ::DeleteDC(m_dc);
    }
    // A copy would restore and delete the same DC a second time.
    BitmapDC(const BitmapDC&) = delete;
    BitmapDC& operator=(const BitmapDC&) = delete;
    HDC Dc() const { return m_old ? m_dc : nullptr; }

private:
    HDC m_dc = nullptr;
    HGDIOBJ m_old = nullptr;
};

} // namespace

// ---- The tool bar ----

void CImageEditorPaletteBar::OnUpdateCmdUI(CFrameWnd*, BOOL)
{
    // The dialog, not a frame, answers for the tools.
    for (int index = 0; index < GetCount(); ++index)
        UpdateButton(index);
}

// ---- The dialog ----

BEGIN_MESSAGE_MAP(CZYSPImageEditDlg, CDialog)
    ON_WM_PAINT()
    ON_COMMAND(IDC_ZYSP_EDITOR_COLORS, OnColors)
    ON_COMMAND_RANGE(ID_ZYSP_IMAGE_FILL, ID_ZYSP_IMAGE_ELLIPSE, OnTool)
    ON_UPDATE_COMMAND_UI_RANGE(ID_ZYSP_IMAGE_FILL, ID_ZYSP_IMAGE_ELLIPSE, OnUpdateTool)
    ON_COMMAND(ID_ZYSP_IMAGE_COPY, OnCopy)
    ON_COMMAND(ID_ZYSP_IMAGE_PASTE, OnPaste)
    ON_UPDATE_COMMAND_UI(ID_ZYSP_IMAGE_PASTE, OnUpdatePaste)
    ON_COMMAND(ID_ZYSP_IMAGE_CLEAR, OnClear)
    ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

CZYSPImageEditDlg::CZYSPImageEditDlg(CBitmap* bitmap, CWnd* parent, int bitsPerPixel)
    : CDialog(IDD_ZYSP_IMAGE_EDITOR, parent), m_pBitmap(bitmap), m_nBitsPixel(bitsPerPixel)
{
    // If the bitmap cannot be read, the size stays 0 by 0 and the depth stays as passed. Otherwise
    // a depth of -1 is replaced by bits times planes, so 1 bit in 4 planes counts as 4.
    BITMAP info = {};
    if (bitmap && bitmap->GetSafeHandle() && ::GetObjectW(bitmap->GetSafeHandle(), sizeof info, &info)) {
        m_sizeImage = CSize(info.bmWidth, info.bmHeight);
        if (m_nBitsPixel == -1)
            m_nBitsPixel = info.bmBitsPixel * info.bmPlanes;
    }
}

BOOL CZYSPImageEditDlg::OnInitDialog()
{
    CDialog::OnInitDialog();

    // Subclassing comes before SetBitmap, which measures the client area to work out the cell size
    // and so needs the window.
    m_wndLargeDrawArea.SubclassDlgItem(IDC_ZYSP_EDITOR_DRAW_AREA, this);
    m_wndLargeDrawArea.SetBitmap(m_pBitmap);

    CRect toolsRect = ControlRect(*this, IDC_ZYSP_EDITOR_TOOLS);
    toolsRect.DeflateRect(2, 2);
    if (m_wndPaletteBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_HIDE_INPLACE, 0xE800)
        && m_wndPaletteBar.LoadToolBar(IDR_ZYSP_IMAGE_EDITOR_TOOLS, 0, 0, TRUE)) {
        m_wndPaletteBar.SetBarStyle((m_wndPaletteBar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY)
                                    & ~(CBRS_BORDER_ANY | CBRS_GRIPPER));
        m_wndPaletteBar.SetBorders(10, 5, 10, 5);
        // The handlers for the tools are in this dialog's message map, so commands are kept away
        // from the frame and the dialog becomes the owner.
        m_wndPaletteBar.SetRouteCommandsViaFrame(FALSE);
        m_wndPaletteBar.SetOwner(this);
        // With 3 buttons to a row, the buttons at index 2, 5, 8 and so on end their row. The flags
        // are set before AdjustLocations lays the buttons out.
        for (int index = 0; index < m_wndPaletteBar.GetCount(); ++index)
            m_wndPaletteBar.GetButton(index)->m_bWrap = (index % kButtonsPerRow) == kButtonsPerRow - 1;
        m_wndPaletteBar.MoveWindow(&toolsRect);
        m_wndPaletteBar.AdjustLocations();
    }

    CRect colorsRect = ControlRect(*this, IDC_ZYSP_EDITOR_COLORS);
    colorsRect.DeflateRect(2, 2);
    // An image of 4 or 8 bits gets the sixteen colours. One of 24 bits, or of unknown depth,
    // passes a null palette to the grid, as does a failure to create the palette.
    CPalette* palette = nullptr;
    if (m_nBitsPixel > 0 && m_nBitsPixel <= 8 && CreateSixteenColorPalette(m_palColorBar))
        palette = &m_palColorBar;
    m_wndColorBar.CreateControl(this, colorsRect, IDC_ZYSP_EDITOR_COLORS, kPaletteColumns, palette);
    // Grid and drawing area start with the same colour, so the selection shown is the one drawn
    // with.
    m_wndColorBar.SetColor(RGB(0, 0, 0));
    m_wndLargeDrawArea.SetColor(RGB(0, 0, 0));

    const CRect previewPlace = ControlRect(*this, IDC_ZYSP_EDITOR_PREVIEW);
    // Centres the image in its place: with the place at left 20 and 100 wide, an image 16 wide
    // starts at 20 + 84 / 2 = 62, and the frame 4 pixels further out at 58. An image larger than
    // the place sticks out on both sides.
    const CPoint topLeft(previewPlace.left + (previewPlace.Width() - m_sizeImage.cx) / 2,
                         previewPlace.top + (previewPlace.Height() - m_sizeImage.cy) / 2);
    m_rectPreviewImage = CRect(topLeft, m_sizeImage);
    m_rectPreviewFrame = m_rectPreviewImage;
    m_rectPreviewFrame.InflateRect(4, 4);
    // The drawing area invalidates this part of the dialog when it changes a pixel, which keeps
    // the preview current.
    m_wndLargeDrawArea.SetPreviewRect(m_rectPreviewFrame);
    m_wndLargeDrawArea.ModifyStyle(WS_TABSTOP, 0);
    return TRUE;
}

void CZYSPImageEditDlg::OnPaint()
{
    CPaintDC dc(this);
    HDC hdc = dc.GetSafeHdc();
    ::DrawEdge(hdc, &m_rectPreviewFrame, BDR_RAISEDINNER, BF_RECT);
    if (!m_pBitmap || !m_pBitmap->GetSafeHandle())
        return;
    BitmapDC image(static_cast<HBITMAP>(m_pBitmap->GetSafeHandle()));
    if (image.Dc())
        ::BitBlt(hdc, m_rectPreviewImage.left, m_rectPreviewImage.top, m_sizeImage.cx, m_sizeImage.cy, image.Dc(), 0,
                 0, SRCCOPY);
}

void CZYSPImageEditDlg::OnColorPicked(COLORREF color)
{
    m_wndLargeDrawArea.SetColor(color);
    if (m_wndColorBar.GetSafeHwnd())
        m_wndColorBar.SetColor(color);
    m_wndLargeDrawArea.m_mode = CImagePaintArea::IMAGE_EDIT_MODE_PEN;
}

void CZYSPImageEditDlg::OnColors()
{
    const COLORREF color = m_wndColorBar.GetColor();
    // The automatic entry is not a colour to draw with, so choosing it leaves the drawing colour
    // as it was.
    if (color != kZYSPAutomaticColor)
        m_wndLargeDrawArea.SetColor(color);
}

// The table is indexed by the distance from the first tool command, so the command IDs have to
// stay consecutive and in the table's order. ID_ZYSP_IMAGE_FILL + 1 gives index 1, the pencil. The
// ranges in the message map keep the index inside the table.
void CZYSPImageEditDlg::OnTool(UINT id)
{
    m_wndLargeDrawArea.m_mode = kToolOfCommand[id - ID_ZYSP_IMAGE_FILL];
}

void CZYSPImageEditDlg::OnUpdateTool(CCmdUI* cmdUI)
{
    cmdUI->SetCheck(m_wndLargeDrawArea.m_mode == kToolOfCommand[cmdUI->m_nID - ID_ZYSP_IMAGE_FILL]);
}

// The modal loop sends this message when it is idle. The update makes the checked button follow a
// change of tool made elsewhere, such as the return to the pencil after a colour is picked.
LRESULT CZYSPImageEditDlg::OnKickIdle(WPARAM, LPARAM)
{
    if (m_wndPaletteBar.GetSafeHwnd())
        m_wndPaletteBar.OnUpdateCmdUI(nullptr, FALSE);
    return 0;
}

// ---- Clipboard and clearing ----

BOOL CZYSPImageEditDlg::CopyToClipboard()
{
    if (!m_pBitmap || !m_pBitmap->GetSafeHandle())
        return FALSE;
    HDC screen = ::GetDC(nullptr);
    // The copy is made compatible with the screen, because a new memory DC holds a monochrome
    // bitmap and would yield a copy without colours.
    HBITMAP copy = ::CreateCompatibleBitmap(screen, m_sizeImage.cx, m_sizeImage.cy);
    ::ReleaseDC(nullptr, screen);
    if (!copy)
        return FALSE;
    BOOL copied = FALSE;
    {
        // Both selections end with this block, since a bitmap must not be selected into a DC when
        // it is handed to the clipboard.
        BitmapDC to(copy);
        BitmapDC from(static_cast<HBITMAP>(m_pBitmap->GetSafeHandle()));
        copied = to.Dc() && from.Dc()
                 && ::BitBlt(to.Dc(), 0, 0, m_sizeImage.cx, m_sizeImage.cy, from.Dc(), 0, 0, SRCCOPY);
    }
    if (copied && OpenClipboard()) {
        // Once SetClipboardData succeeds the system owns the handle and it must not be deleted
        // here. The failing paths fall through to DeleteObject.
        copied = ::EmptyClipboard() && ::SetClipboardData(CF_BITMAP, copy) != nullptr;
        ::CloseClipboard();
        if (copied)
            return TRUE;   // the clipboard owns the copy
    } else {
        copied = FALSE;
    }
    ::DeleteObject(copy);
    return copied;
}

void CZYSPImageEditDlg::OnCopy()
{
    try {
        if (!CopyToClipboard())
            AfxMessageBox(IDS_ZYSP_CANT_COPY_IMAGE);
    } catch (...) {
        AfxMessageBox(IDS_ZYSP_INTERNAL_ERROR);
    }
}

BOOL CZYSPImageEditDlg::PasteFromClipboard()
{
    if (!m_pBitmap || !m_pBitmap->GetSafeHandle())
        return FALSE;
    COleDataObject data;
    if (!data.AttachClipboard())
        return FALSE;
    FORMATETC format = {CF_BITMAP, nullptr, DVASPECT_CONTENT, -1, TYMED_GDI};
    STGMEDIUM medium = {};
    if (!data.GetData(CF_BITMAP, &medium, &format))
        return FALSE;
    BOOL pasted = FALSE;
    BITMAP info = {};
    if (medium.tymed == TYMED_GDI && medium.hBitmap && ::GetObjectW(medium.hBitmap, sizeof info, &info)) {
        // These selections end before ReleaseStgMedium, which may delete the bitmap that came from
        // the clipboard.
        BitmapDC to(static_cast<HBITMAP>(m_pBitmap->GetSafeHandle()));
        BitmapDC from(medium.hBitmap);
        if (to.Dc() && from.Dc()) {
            const CRect all(CPoint(0, 0), m_sizeImage);
            ::FillRect(to.Dc(), &all, ::GetSysColorBrush(COLOR_BTNFACE));
            // Centred where it is smaller, its top-left part where larger.
            const int width = std::min<int>(info.bmWidth, m_sizeImage.cx);
            const int height = std::min<int>(info.bmHeight, m_sizeImage.cy);
            // In an image 16 wide, a picture 10 wide starts at (16 - 10) / 2 = 3. One 32 wide
            // would give -8, which becomes 0, and its width is cut to 16.
            const int x = std::max<int>(0, (m_sizeImage.cx - info.bmWidth) / 2);
            const int y = std::max<int>(0, (m_sizeImage.cy - info.bmHeight) / 2);
            pasted = ::BitBlt(to.Dc(), x, y, width, height, from.Dc(), 0, 0, SRCCOPY);
        }
    }
    ::ReleaseStgMedium(&medium);
    return pasted;
}

void CZYSPImageEditDlg::OnPaste()
{
    try {
        if (!PasteFromClipboard())
            AfxMessageBox(IDS_ZYSP_CANT_PASTE_IMAGE);
    } catch (...) {
        AfxMessageBox(IDS_ZYSP_CANT_PASTE_IMAGE);
    }
    // The views are repainted after a failed paste too, as the bitmap may already have been filled
    // with the face colour.
    ImageChanged();
}

void CZYSPImageEditDlg::OnUpdatePaste(CCmdUI* cmdUI)
{
    // Windows also reports CF_BITMAP when it can make one from a device-independent bitmap on the
    // clipboard.
    cmdUI->Enable(::IsClipboardFormatAvailable(CF_BITMAP));
}

void CZYSPImageEditDlg::FillWithFace()
{
    if (!m_pBitmap || !m_pBitmap->GetSafeHandle())
        return;
    BitmapDC image(static_cast<HBITMAP>(m_pBitmap->GetSafeHandle()));
    const CRect all(CPoint(0, 0), m_sizeImage);
    if (image.Dc())
        ::FillRect(image.Dc(), &all, ::GetSysColorBrush(COLOR_BTNFACE));
}

void CZYSPImageEditDlg::OnClear()
{
    FillWithFace();
    ImageChanged();
}

void CZYSPImageEditDlg::ImageChanged()
{
    InvalidateRect(&m_rectPreviewFrame);
    m_wndLargeDrawArea.Invalidate();
}
