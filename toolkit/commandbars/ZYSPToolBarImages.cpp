/*
 * Keeps a row of equally sized images side by side in one bitmap, loads it from resources or a
 * file, maps its greys to the system colours, and draws single images from it in normal, hot,
 * disabled, shadowed or stretched form. A draw is a bracket: PrepareDraw selects the strip and a
 * fresh mask into two memory DCs common to all strips, Draw renders images by index, and EndDraw
 * puts the DCs back. Transparent or stretched images are first composed in a private memory bitmap
 * and then pass through DrawTransparent. Changes to the strip's pixels are followed by
 * CreateFadedImages, so that the highlighted copy matches them. A strip filled by ShareInto
 * borrows its bitmaps and refuses to load, edit or save.
 */
#include "ZYSPToolBarImages.h"

#include "classlib/Exceptions.h"
#include "classlib/Module.h"
#include "classlib/WinApp.h"
#include "classlib/WinThread.h"
#include "classlib/Wnd.h"
#include "toolkit/commandbars/ZYSPDrawManager.h"
#include "toolkit/commandbars/ZYSPVisualManager.h"
#include "toolkit/docking/ZYSPGlobalData.h"
#include "toolkit/res/ToolkitResource.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// RGB() leaves the top byte zero, so this value can't collide with a real colour. It stands for no
// transparent colour being set, and in ReplaceColor it asks for the system colour mapping.
constexpr COLORREF kNoColor = static_cast<COLORREF>(-1);
// Pattern where the source is black, destination where it is white.
constexpr DWORD kRopPatternThroughMask = 0x00B8074A;
// Pattern where the source is white, destination where it is black.
constexpr DWORD kRopPatternOutsideMask = 0x00E20746;
// Destination AND NOT source.
constexpr DWORD kRopClearUnderMask = 0x00220326;

// The memory DCs that every strip draws through, made by the first strip.
HDC sharedImageDC = nullptr;
// Both DCs hold one strip's bitmaps from PrepareDraw to EndDraw. Brackets of different strips must
// therefore close in reverse order of opening, or a DC gets the wrong bitmap back.
HDC sharedMaskDC = nullptr;

struct StandardColor {
    COLORREF standard;
    int sysColor;
};
// The four greys of 16-colour button bitmaps and the system colours they stand for.
constexpr StandardColor kStandardColors[] = {
    {RGB(0x00, 0x00, 0x00), COLOR_BTNTEXT},
    {RGB(0x80, 0x80, 0x80), COLOR_BTNSHADOW},
    {RGB(0xC0, 0xC0, 0xC0), COLOR_BTNFACE},
    {RGB(0xFF, 0xFF, 0xFF), COLOR_BTNHIGHLIGHT},
};

// A COLORREF is 0x00BBGGRR while an RGBQUAD read as a number is 0x00RRGGBB: 0x00302010 becomes
// 0x00102030. Applying it twice gives the first value again.
COLORREF SwapRedBlue(COLORREF color)
{
    return RGB(GetBValue(color), GetGValue(color), GetRValue(color));
}

// GetVersion sets the high bit on the Windows 9x line and leaves it clear on NT, so the plain
// comparison tests that one bit.
bool IsNTFamily()
{
    return GetVersion() < 0x80000000;
}

// A memory DC with one bitmap selected for its lifetime.
class SelectedBitmap {
public:
    // The bitmap stays the caller's. SelectObject returns null for a null bitmap or one already
    // selected in another DC; m_old then stays null and IsValid reports it.
    explicit SelectedBitmap(HBITMAP bitmap) : m_dc(CreateCompatibleDC(nullptr))
    {
        if (m_dc)
            m_old = SelectObject(m_dc, bitmap);
    }
    // The bitmap is deselected before the DC goes, so once this object is out of scope the caller
    // may delete the bitmap or select it elsewhere.
    ~SelectedBitmap()
    {
        if (m_dc) {
            if (m_old)
                SelectObject(m_dc, m_old);
            DeleteDC(m_dc);
        }
    }
    // Two copies would both delete the same DC.
    SelectedBitmap(const SelectedBitmap&) = delete;
    SelectedBitmap& operator=(const SelectedBitmap&) = delete;
    // Puts the first bitmap back, then selects bitmap (none when null).
    void Select(HBITMAP bitmap)
    {
        if (!m_dc)
            return;
        if (m_old)
            SelectObject(m_dc, m_old);
        m_old = bitmap ? SelectObject(m_dc, bitmap) : nullptr;
    }
    // A DC alone is not enough: after Select(nullptr) or a failed selection this is false though
    // the DC still exists.
    bool IsValid() const { return m_dc && m_old; }
    HDC Dc() const { return m_dc; }

private:
    HDC m_dc;
    // The bitmap that the selection displaced; null means that none of ours is selected.
    HGDIOBJ m_old = nullptr;
};

// The positive height makes the rows run bottom-up, and at 32 bits a row has no padding, so the
// pixels can be walked as one array. The pixels belong to the bitmap and go with it. Returns null
// on failure.
HBITMAP CreateTrueColorDib(int width, int height, DWORD** bits = nullptr)
{
    BITMAPINFO info = {};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* pixels = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
    if (bits)
        *bits = static_cast<DWORD*>(pixels);
    return bitmap;
}

// The mask and the masked image of a transparent draw, kept between draws:
// a toolbar draws every image through them, and making them anew for each
// image cost most of a toolbar's painting. They only grow.
struct TransparentScratch {
    // Stays at zero when either bitmap could not be made, so the next call of Scratch tries again.
    CSize size{0, 0};
    HBITMAP maskBitmap = nullptr;
    HBITMAP imageBitmap = nullptr;
    SelectedBitmap mask{nullptr};
    SelectedBitmap image{nullptr};

    // The members' own destructors run only after this body, so both bitmaps must be deselected by
    // hand first: GDI does not delete a bitmap that is selected in a DC.
    ~TransparentScratch()
    {
        mask.Select(nullptr);
        image.Select(nullptr);
        if (maskBitmap)
            DeleteObject(maskBitmap);
        if (imageBitmap)
            DeleteObject(imageBitmap);
    }
    bool IsValid() const { return mask.IsValid() && image.IsValid(); }
};

// Returns the one scratch pair, at least width by height, with both bitmaps selected. Callers must
// check IsValid, and must overwrite the area they use, because it still holds the last draw.
TransparentScratch& Scratch(int width, int height)
{
    static TransparentScratch scratch;
    if (scratch.IsValid() && scratch.size.cx >= width && scratch.size.cy >= height)
        return scratch;
    // Each side grows on its own: holding 16 x 32 and asked for 24 x 16, the new size is 24 x 32,
    // so alternating requests do not cause new bitmaps again and again.
    const CSize size(std::max<LONG>(scratch.size.cx, width), std::max<LONG>(scratch.size.cy, height));
    scratch.mask.Select(nullptr);
    scratch.image.Select(nullptr);
    if (scratch.maskBitmap)
        DeleteObject(scratch.maskBitmap);
    if (scratch.imageBitmap)
        DeleteObject(scratch.imageBitmap);
    // One bit per pixel on purpose: a colour blit into it makes pixels of the source's background
    // colour white and the others black, which is how the mask arises.
    scratch.maskBitmap = CreateBitmap(size.cx, size.cy, 1, 1, nullptr);
    scratch.imageBitmap = CreateTrueColorDib(size.cx, size.cy);
    scratch.size = scratch.maskBitmap && scratch.imageBitmap ? size : CSize(0, 0);
    scratch.mask.Select(scratch.maskBitmap);
    scratch.image.Select(scratch.imageBitmap);
    return scratch;
}

// An indexed DIB section with the colour table of model.
HBITMAP CreateIndexedDib(int width, int height, int bitsPerPixel, HBITMAP model)
{
    // BITMAPINFO declares room for a single colour; this has room for 256, the most that 8 bits
    // can index.
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colors[256];
    } info = {};
    info.header = {sizeof(BITMAPINFOHEADER), width, height, 1, static_cast<WORD>(bitsPerPixel), BI_RGB, 0, 0, 0, 0, 0};
    // GetDIBColorTable reads from a DC, so model must not be selected in another one. It is
    // released again on return, and AddImage then selects it itself.
    SelectedBitmap source(model);
    if (!source.IsValid())
        return nullptr;
    // Asks for as many entries as the depth can index, 16 for 4 bits, and records the number
    // really read.
    const UINT entries = GetDIBColorTable(source.Dc(), 0, 1u << bitsPerPixel, info.colors);
    info.header.biClrUsed = entries;
    void* pixels = nullptr;
    return CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &pixels, nullptr, 0);
}

// GetObjectW fills a whole DIBSECTION only for a DIB section; for a device-dependent bitmap it
// returns the smaller BITMAP size, so the size check tells them apart.
bool IsDibSection(HBITMAP bitmap, DIBSECTION& section)
{
    return GetObjectW(bitmap, sizeof section, &section) == sizeof section && section.dsBm.bmBits;
}

// Multiplies by the planes because a planar bitmap spreads a pixel's bits over them. Returns 0 if
// the bitmap can't be read.
int BitsPerPixelOf(HBITMAP bitmap)
{
    BITMAP info = {};
    if (!GetObjectW(bitmap, sizeof info, &info))
        return 0;
    return info.bmBitsPixel * info.bmPlanes;
}

// Rewrites the bitmap's pixels through convert (COLORREF in and out): the
// colour table of an indexed DIB section, the pixels of any other bitmap,
// which becomes a 32-bit DIB section for it.
template <class Convert>
bool RecolorBitmap(HBITMAP& bitmap, Convert convert)
{
    // May replace the handle passed in and delete the old one, so callers must hold no other copy
    // of it. The bitmap must not be selected in a DC.
    DIBSECTION section = {};
    // Changing one table entry recolours each pixel that uses it, so the pixels are left alone and
    // the bitmap keeps its depth.
    if (IsDibSection(bitmap, section) && section.dsBm.bmBitsPixel <= 8) {
        SelectedBitmap selected(bitmap);
        if (!selected.IsValid())
            return false;
        RGBQUAD colors[256];
        const UINT count = GetDIBColorTable(selected.Dc(), 0, 256, colors);
        for (UINT i = 0; i < count; ++i) {
            const COLORREF changed = convert(RGB(colors[i].rgbRed, colors[i].rgbGreen, colors[i].rgbBlue));
            // RGBQUAD lists blue, green, red, hence the reversed order.
            colors[i] = {GetBValue(changed), GetGValue(changed), GetRValue(changed), 0};
        }
        return SetDIBColorTable(selected.Dc(), 0, count, colors) == count;
    }
    if (!IsDibSection(bitmap, section) || section.dsBm.bmBitsPixel != 32) {
        BITMAP info = {};
        GetObjectW(bitmap, sizeof info, &info);
        HBITMAP trueColor = CreateTrueColorDib(info.bmWidth, info.bmHeight);
        if (!trueColor)
            return false;
        {
            SelectedBitmap from(bitmap);
            SelectedBitmap to(trueColor);
            if (!from.IsValid() || !to.IsValid()
                || !BitBlt(to.Dc(), 0, 0, info.bmWidth, info.bmHeight, from.Dc(), 0, 0, SRCCOPY)) {
                DeleteObject(trueColor);
                return false;
            }
        }
        // The block above has ended, so neither bitmap is selected any more and the old one can be
        // deleted.
        DeleteObject(bitmap);
        bitmap = trueColor;
        GetObjectW(bitmap, sizeof section, &section);
    }
    // GDI may still have the blit queued; it must be finished before the pixels are touched
    // directly.
    GdiFlush();
    auto* pixels = static_cast<DWORD*>(section.dsBm.bmBits);
    // Works as a flat count because 32-bit rows have no padding.
    const size_t count = static_cast<size_t>(section.dsBm.bmWidth) * section.dsBm.bmHeight;
    for (size_t i = 0; i < count; ++i) {
        // The top byte is no part of the colour and would spoil the comparison with convert's
        // result. A pixel of 0x00FF8000 reads as red 0xFF, green 0x80, blue 0.
        const DWORD value = pixels[i] & 0xFFFFFF;
        const COLORREF color = RGB(value >> 16 & 0xFF, value >> 8 & 0xFF, value & 0xFF);
        const COLORREF changed = convert(color);
        if (changed != color)
            pixels[i] = GetRValue(changed) << 16 | GetGValue(changed) << 8 | GetBValue(changed);
    }
    return true;
}

CString ExecutableFolderPath(LPCWSTR fileName)
{
    wchar_t module[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, module, MAX_PATH);
    CString folder(module);
    const int slash = folder.ReverseFind(L'\\');
    return folder.Left(slash + 1) + fileName;
}

// Deeper bitmaps store colours in the pixels and have no table, hence 0. DDBToDIB and WriteDIB
// both size the table with this, so the two must agree on it.
int PaletteEntries(int bitCount)
{
    switch (bitCount) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
    }
}

} // namespace

CZYSPToolBarImages::CZYSPToolBarImages()
{
    // Later strips find the DCs made. Without both of them no strip could draw, so the constructor
    // throws.
    if (!sharedImageDC)
        sharedImageDC = CreateCompatibleDC(nullptr);
    if (!sharedMaskDC)
        sharedMaskDC = CreateCompatibleDC(nullptr);
    if (!sharedImageDC || !sharedMaskDC)
        AfxThrowResourceException();
    // With no file and no resource ids there is nothing to load; Reload then just refreshes the
    // count, the faded copy and the shadow colour.
    Reload();
}

CZYSPToolBarImages::~CZYSPToolBarImages()
{
    ReleaseBitmaps();
    // Set only while a PrepareDraw is still open. It is the same bitmap as m_keptBitmap, which has
    // to leave the DC before it can be deleted below.
    if (m_memoryBitmap)
        SelectObject(m_memoryDC.GetSafeHdc(), m_oldMemoryBitmap);
    if (m_keptBitmap)
        DeleteObject(m_keptBitmap);
}

// A shared strip only forgets its handles, as they belong to the strip it was filled from. The
// count is not touched, so callers must reset or recompute it.
void CZYSPToolBarImages::ReleaseBitmaps()
{
    if (!m_isShared) {
        if (m_bitmap)
            DeleteObject(m_bitmap);
        if (m_fadedBitmap)
            DeleteObject(m_fadedBitmap);
    }
    m_bitmap = nullptr;
    m_fadedBitmap = nullptr;
}

// A remainder is ignored: a strip 100 pixels wide with images of 16 holds 6, and the last 4
// columns are never drawn. The width test also guards the division.
void CZYSPToolBarImages::UpdateCount()
{
    BITMAP info = {};
    if (!m_bitmap || m_imageSize.cx <= 0 || !GetObjectW(m_bitmap, sizeof info, &info))
        m_count = 0;
    else
        m_count = info.bmWidth / m_imageSize.cx;
}

// The colour that masks and the faded copy treat as background. If no transparent colour is set,
// that is the button face colour.
COLORREF CZYSPToolBarImages::BackgroundColor() const
{
    return m_transparentColor == kNoColor ? zyspGlobalData.buttonFaceColor : m_transparentColor;
}

// The faded copy is made with the background colour left out of account, so it has to be rebuilt
// here. The old value is returned so that a caller can restore it.
COLORREF CZYSPToolBarImages::SetTransparentColor(COLORREF color)
{
    const COLORREF old = m_transparentColor;
    m_transparentColor = color;
    CreateFadedImages();
    return old;
}

// The index of the first image that the resource added, or -1 for an id not in the map. A resource
// appended to a strip of 5 images has offset 5.
int CZYSPToolBarImages::GetResourceOffset(UINT resourceId) const
{
    int first = -1;
    return m_firstImageOfResource.Lookup(resourceId, first) ? first : -1;
}

// Without append the strip is emptied first, so a failed load leaves it empty. With append an id
// already listed counts as success and adds nothing, which keeps the ids unique and their offsets
// stable.
BOOL CZYSPToolBarImages::Load(UINT resourceId, HINSTANCE module, BOOL append)
{
    if (m_isShared)
        return FALSE;
    if (!module)
        module = AfxGetResourceHandle();
    if (!append) {
        ReleaseBitmaps();
        m_resourceIds.clear();
        m_firstImageOfResource.RemoveAll();
        m_count = 0;
    } else if (std::find(m_resourceIds.begin(), m_resourceIds.end(), resourceId) != m_resourceIds.end()) {
        return TRUE;
    }
    // LR_CREATEDIBSECTION keeps the bitmap's own depth and colour table. LR_LOADMAP3DCOLORS is
    // meant for up to 8 bits per pixel, so deeper bitmaps are mapped by hand below.
    HBITMAP loaded = static_cast<HBITMAP>(LoadImageW(module, MAKEINTRESOURCEW(resourceId), IMAGE_BITMAP, 0, 0,
                                                     LR_CREATEDIBSECTION | LR_LOADMAP3DCOLORS));
    if (!loaded)
        return FALSE;
    m_resourceModule = module;
    // Read before recolouring, which may turn the bitmap into a 32-bit one. PrepareDraw needs the
    // depth that the images came with.
    m_bitsPerPixel = BitsPerPixelOf(loaded);
    // Mapped before joining the strip, so that images already in it are not mapped twice.
    if (m_bitsPerPixel > 8)
        RecolorBitmap(loaded, [](COLORREF color) { return MapToSysColor(color); });
    if (append) {
        // Recorded before AddImage, while m_count is still the index of the first new image; a
        // failure takes the entry out again.
        m_firstImageOfResource.SetAt(resourceId, m_count);
        const int last = AddImage(loaded);
        // AddImage copies the pixels, so the loaded bitmap is still owned here.
        DeleteObject(loaded);
        if (last < 0) {
            m_firstImageOfResource.RemoveKey(resourceId);
            return FALSE;
        }
        m_resourceIds.push_back(resourceId);
        return TRUE;
    }
    m_bitmap = loaded;
    UpdateCount();
    CreateFadedImages();
    return TRUE;
}

// The strip is cleared before the file is tried, so after a failure it is empty and no longer
// counts as user images.
BOOL CZYSPToolBarImages::LoadFromFile(LPCWSTR path)
{
    if (m_isShared)
        return FALSE;
    Clear();
    CString fullPath(path);
    // A bare name such as icons.bmp is looked for beside the executable; a path with a separator
    // or drive colon is used as given.
    if (fullPath.FindOneOf(L"\\/:") < 0)
        fullPath = ExecutableFolderPath(path);
    HBITMAP loaded = static_cast<HBITMAP>(LoadImageW(nullptr, fullPath.GetString(), IMAGE_BITMAP, 0, 0,
                                                     LR_LOADFROMFILE | LR_CREATEDIBSECTION | LR_LOADMAP3DCOLORS));
    if (!loaded)
        return FALSE;
    m_bitmap = loaded;
    m_isUserImages = TRUE;
    m_filePath = fullPath;
    const DWORD attributes = GetFileAttributesW(fullPath.GetString());
    // Save refuses while this is set. If the attributes can't be read, the file counts as
    // writable.
    m_isReadOnly = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    m_bitsPerPixel = BitsPerPixelOf(m_bitmap);
    if (m_bitsPerPixel > 8)
        RecolorBitmap(m_bitmap, [](COLORREF color) { return MapToSysColor(color); });
    UpdateCount();
    CreateFadedImages();
    return TRUE;
}

// Run again to take up changed system colours: the bitmaps are loaded afresh, since the standard
// greys can't be told apart once mapped. The result only says whether the strip may be reloaded,
// not whether each load worked.
BOOL CZYSPToolBarImages::Reload()
{
    if (m_isShared)
        return FALSE;
    if (m_isUserImages) {
        // A copy is needed because LoadFromFile clears m_filePath before it reads its argument.
        const CString path = m_filePath;
        LoadFromFile(path.GetString());
    } else if (!m_resourceIds.empty()) {
        // The list is emptied first: an id still listed would be taken as loaded.
        const std::vector<UINT> ids = m_resourceIds;
        const HINSTANCE module = m_resourceModule;
        ReleaseBitmaps();
        m_resourceIds.clear();
        m_firstImageOfResource.RemoveAll();
        m_count = 0;
        // Appending in the listed order gives the resources the same sequence of images as before.
        for (const UINT id : ids)
            Load(id, module, TRUE);
        // AddImage marks the strip as modified, but a reload is no edit.
        m_isModified = FALSE;
    }
    UpdateCount();
    CreateFadedImages();
    m_shadowColor = zyspGlobalData.buttonShadowColor;
    return TRUE;
}

// Joins a whole bitmap, which may hold several images, to the right end and returns the index of
// the last image, or -1. With images 16 wide, adding 32 pixels to a strip of 80 gives 112 pixels,
// 7 images and a result of 6. The caller keeps its bitmap.
int CZYSPToolBarImages::AddImage(HBITMAP bitmap)
{
    if (m_isShared || !bitmap)
        return -1;
    BITMAP added = {};
    if (!GetObjectW(bitmap, sizeof added, &added))
        return -1;
    HBITMAP combined = nullptr;
    if (!m_bitmap) {
        combined = static_cast<HBITMAP>(CopyImage(bitmap, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
        if (!combined)
            return -1;
    } else {
        BITMAP strip = {};
        GetObjectW(m_bitmap, sizeof strip, &strip);
        const int width = strip.bmWidth + added.bmWidth;
        const int height = std::max(strip.bmHeight, added.bmHeight);
        const int stripBits = strip.bmBitsPixel * strip.bmPlanes;
        const int addedBits = added.bmBitsPixel * added.bmPlanes;
        DIBSECTION section = {};
        // Two indexed bitmaps of equal depth stay indexed and use the strip's colour table, to
        // which GDI fits the added colours. Any other mix becomes 32-bit so that no colours are
        // lost.
        combined = stripBits <= 8 && stripBits == addedBits && IsDibSection(m_bitmap, section)
            ? CreateIndexedDib(width, height, stripBits, m_bitmap)
            : CreateTrueColorDib(width, height);
        if (!combined)
            return -1;
        SelectedBitmap to(combined);
        SelectedBitmap fromStrip(m_bitmap);
        SelectedBitmap fromAdded(bitmap);
        // The white fill comes first because the shorter of the two bitmaps leaves rows that
        // neither copy covers.
        if (!to.IsValid() || !fromStrip.IsValid() || !fromAdded.IsValid()
            || !PatBlt(to.Dc(), 0, 0, width, height, WHITENESS)
            || !BitBlt(to.Dc(), 0, 0, strip.bmWidth, strip.bmHeight, fromStrip.Dc(), 0, 0, SRCCOPY)
            || !BitBlt(to.Dc(), strip.bmWidth, 0, added.bmWidth, added.bmHeight, fromAdded.Dc(), 0, 0, SRCCOPY)) {
            DeleteObject(combined);
            return -1;
        }
    }
    // The new strip is complete and the old one is out of its DC, so it can go now; before this
    // point a failure leaves the strip as it was.
    if (m_bitmap)
        DeleteObject(m_bitmap);
    m_bitmap = combined;
    m_isModified = TRUE;
    UpdateCount();
    CreateFadedImages();
    return m_count - 1;
}

// Overwrites one image in place from the top left of bitmap; image 3 of width 16 starts at x = 48.
// Only strips loaded from a file can be edited.
BOOL CZYSPToolBarImages::UpdateImage(int index, HBITMAP bitmap)
{
    if (!m_isUserImages || m_isShared || !m_bitmap || !bitmap || index < 0 || index >= m_count)
        return FALSE;
    {
        // This block ends before CreateFadedImages runs, because that selects m_bitmap into a DC
        // of its own and a bitmap can be in only one at a time.
        SelectedBitmap to(m_bitmap);
        SelectedBitmap from(bitmap);
        if (!to.IsValid() || !from.IsValid()
            || !BitBlt(to.Dc(), index * m_imageSize.cx, 0, m_imageSize.cx, m_imageSize.cy, from.Dc(), 0, 0, SRCCOPY))
            return FALSE;
    }
    m_isModified = TRUE;
    CreateFadedImages();
    return TRUE;
}

// Draws the image on the button face brush into a new bitmap and hands that over. Any exception
// ends here in a message and FALSE.
BOOL CZYSPToolBarImages::CopyImageToClipboard(int index)
{
    try {
        HBITMAP image = nullptr;
        bool drawn = false;
        if (index >= 0 && index < m_count) {
            HDC screen = GetDC(nullptr);
            // Must be compatible with the screen: a new memory DC holds a monochrome bitmap, and
            // one compatible with it would lose the colours.
            image = CreateCompatibleBitmap(screen, m_imageSize.cx, m_imageSize.cy);
            ReleaseDC(nullptr, screen);
        }
        if (image) {
            CDC memory;
            memory.CreateCompatibleDC(nullptr);
            HGDIOBJ old = SelectObject(memory.GetSafeHdc(), image);
            RECT all = {0, 0, m_imageSize.cx, m_imageSize.cy};
            FillRect(memory.GetSafeHdc(), &all, static_cast<HBRUSH>(zyspGlobalData.faceBrush.GetSafeHandle()));
            CZYSPDrawState state;
            if (PrepareDraw(state)) {
                drawn = Draw(&memory, 0, 0, index) != FALSE;
                EndDraw(state);
            }
            // The bitmap has to be out of the DC before the clipboard can take it.
            SelectObject(memory.GetSafeHdc(), old);
        }
        CWnd* owner = AfxGetMainWnd();
        bool placed = false;
        if (drawn && OpenClipboard(owner ? owner->GetSafeHwnd() : nullptr)) {
            placed = EmptyClipboard() && SetClipboardData(CF_BITMAP, image);
            CloseClipboard();
        }
        // Ownership passes only when SetClipboardData succeeds; otherwise the bitmap is still ours
        // to delete.
        if (!placed) {
            if (image)
                DeleteObject(image);
            AfxMessageBox(IDS_ZYSP_CANT_COPY_IMAGE);
            return FALSE;
        }
        return TRUE;   // the clipboard owns the bitmap now
    } catch (...) {
        AfxMessageBox(IDS_ZYSP_INTERNAL_ERROR);
        return FALSE;
    }
}

// Forgets the images and where they came from, but keeps the image size and the transparent
// colour. A shared strip is left as it is.
void CZYSPToolBarImages::Clear()
{
    if (m_isShared)
        return;
    ReleaseBitmaps();
    m_resourceIds.clear();
    m_firstImageOfResource.RemoveAll();
    m_filePath.Empty();
    m_isUserImages = FALSE;
    m_count = 0;
    m_isModified = FALSE;
}

// Makes an independent strip: the bitmap is duplicated and the faded copy is built anew, so either
// strip can change or go without the other.
BOOL CZYSPToolBarImages::CopyTo(CZYSPToolBarImages& destination) const
{
    if (destination.m_isShared)
        return FALSE;
    if (destination.m_bitmap)
        destination.Clear();
    destination.m_imageSize = m_imageSize;
    destination.m_destSize = m_destSize;
    destination.m_resourceModule = m_resourceModule;
    destination.m_isUserImages = m_isUserImages;
    destination.m_filePath = m_filePath;
    destination.m_isModified = m_isModified;
    destination.m_count = m_count;
    destination.m_transparentColor = m_transparentColor;
    destination.m_isReadOnly = m_isReadOnly;
    // The depth decides whether the copy draws from its faded images.
    destination.m_bitsPerPixel = m_bitsPerPixel;
    if (m_bitmap)
        destination.m_bitmap = static_cast<HBITMAP>(CopyImage(m_bitmap, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    destination.m_resourceIds = m_resourceIds;
    destination.m_firstImageOfResource.RemoveAll();
    POSITION position = m_firstImageOfResource.GetStartPosition();
    while (position) {
        UINT id = 0;
        int first = 0;
        m_firstImageOfResource.GetNextAssoc(position, id, first);
        destination.m_firstImageOfResource.SetAt(id, first);
    }
    destination.CreateFadedImages();
    return TRUE;
}

// The destination borrows both bitmaps, so this strip must outlive it and must not be reloaded,
// extended or recoloured meanwhile, as that can delete the handles in use.
void CZYSPToolBarImages::ShareInto(CZYSPToolBarImages& destination) const
{
    destination.Clear();
    // Clear does nothing to a destination that is already shared; this call drops the handles it
    // had borrowed.
    destination.ReleaseBitmaps();
    destination.m_imageSize = m_imageSize;
    destination.m_destSize = m_destSize;
    destination.m_bitmap = m_bitmap;
    destination.m_fadedBitmap = m_fadedBitmap;
    destination.m_count = m_count;
    destination.m_isUserImages = m_isUserImages;
    destination.m_bitsPerPixel = m_bitsPerPixel;
    destination.m_transparentColor = m_transparentColor;
    // Set only after the destination's own bitmaps were deleted, since ReleaseBitmaps skips
    // deletion once the flag is on.
    destination.m_isShared = TRUE;
    destination.m_isReadOnly = TRUE;
}

// Writes the strip as a bitmap file; a null path means the file it was loaded from. Strips from
// resources, read-only files and shared strips are refused.
BOOL CZYSPToolBarImages::Save(LPCWSTR path)
{
    if (!m_isUserImages || !m_bitmap || m_isReadOnly || m_isShared)
        return FALSE;
    const CString target = path ? CString(path) : m_filePath;
    // Nothing to do when the file already has these images. Another path is written even if
    // nothing changed.
    if (!m_isModified && target.CompareNoCase(m_filePath.GetString()) == 0)
        return TRUE;
    HANDLE dib = DDBToDIB(m_bitmap, BI_RGB);
    if (!dib)
        return FALSE;
    const BOOL written = WriteDIB(target.GetString(), dib);
    GlobalFree(dib);
    if (!written)
        return FALSE;
    m_isModified = FALSE;
    return TRUE;
}

// Rebuilds the highlighted copy of the whole strip. If it can't be made, m_fadedBitmap stays null
// and PrepareDraw falls back to the normal strip.
void CZYSPToolBarImages::CreateFadedImages()
{
    if (m_fadedBitmap && !m_isShared)
        DeleteObject(m_fadedBitmap);
    // A shared strip just lets go of the borrowed copy here and, by the next test, gets no new
    // one.
    m_fadedBitmap = nullptr;
    if (!m_bitmap || m_isShared || zyspGlobalData.screenBitsPerPixel <= 8 || !IsNTFamily())
        return;
    BITMAP strip = {};
    if (!GetObjectW(m_bitmap, sizeof strip, &strip))
        return;
    HBITMAP faded = CreateTrueColorDib(strip.bmWidth, strip.bmHeight);
    if (!faded)
        return;
    bool made = false;
    {
        SelectedBitmap to(faded);
        SelectedBitmap from(m_bitmap);
        if (to.IsValid() && from.IsValid()
            && BitBlt(to.Dc(), 0, 0, strip.bmWidth, strip.bmHeight, from.Dc(), 0, 0, SRCCOPY)) {
            CDC dc;
            dc.Attach(to.Dc());
            CZYSPDrawManager draw(dc);
            made = draw.HighlightRect(CRect(0, 0, strip.bmWidth, strip.bmHeight), 130, BackgroundColor());
            // The DC belongs to the SelectedBitmap, which deletes it; detaching keeps the wrapper
            // from doing so too.
            dc.Detach();
        }
    }
    if (made)
        m_fadedBitmap = faded;
    else
        DeleteObject(faded);
}

// With kNoColor as source, the standard greys are turned into system colours; otherwise exact
// matches of one colour are replaced and close shades stay. useRgbQuad says that both arguments
// have red and blue swapped.
BOOL CZYSPToolBarImages::ReplaceColor(BOOL useRgbQuad, COLORREF sourceColor, COLORREF destinationColor)
{
    if (!m_bitmap || m_isShared)
        return FALSE;
    bool recolored = false;
    if (sourceColor == kNoColor) {
        recolored = RecolorBitmap(m_bitmap, [](COLORREF color) { return MapToSysColor(color); });
    } else {
        if (destinationColor == kNoColor)
            return FALSE;
        const COLORREF from = useRgbQuad ? SwapRedBlue(sourceColor) : sourceColor;
        const COLORREF to = useRgbQuad ? SwapRedBlue(destinationColor) : destinationColor;
        recolored = RecolorBitmap(m_bitmap, [from, to](COLORREF color) { return color == from ? to : color; });
    }
    // The faded copy follows the strip's new colours.
    if (recolored)
        CreateFadedImages();
    return recolored;
}

// Colours outside the table pass through unchanged. The system colours are read at each call, so
// the result follows the current scheme.
COLORREF CZYSPToolBarImages::MapToSysColor(COLORREF color, BOOL useRgbQuad)
{
    // The standard greys read the same in either byte order.
    for (const StandardColor& entry : kStandardColors) {
        if (entry.standard == color) {
            const COLORREF system = GetSysColor(entry.sysColor);
            return useRgbQuad ? SwapRedBlue(system) : system;
        }
    }
    return color;
}

// Undoes MapToSysColor. When two system colours are equal the first entry wins: if face and
// highlight are both white, white gives 0xC0C0C0. A colour without a match comes back in the byte
// order it had.
COLORREF CZYSPToolBarImages::MapFromSysColor(COLORREF color, BOOL useRgbQuad)
{
    const COLORREF asColorRef = useRgbQuad ? SwapRedBlue(color) : color;
    for (const StandardColor& entry : kStandardColors) {
        if (GetSysColor(entry.sysColor) == asColorRef)
            return entry.standard;
    }
    return color;
}

// Returns a global memory block with header, colour table and pixels in a row, which the caller
// must free, or null. The bitmap must not be selected in a DC, as GetDIBits requires, so this
// can't run inside a draw bracket.
HANDLE CZYSPToolBarImages::DDBToDIB(HBITMAP bitmap, DWORD compression)
{
    // BI_BITFIELDS would need colour masks after the header, for which no room is reserved.
    if (!bitmap || compression == BI_BITFIELDS)
        return nullptr;
    BITMAP info = {};
    if (!GetObjectW(bitmap, sizeof info, &info))
        return nullptr;
    const int bitCount = info.bmPlanes * info.bmBitsPixel;
    const int entries = PaletteEntries(bitCount);
    BITMAPINFOHEADER header = {sizeof(BITMAPINFOHEADER), info.bmWidth, info.bmHeight, 1,
                               static_cast<WORD>(bitCount), compression, 0, 0, 0, 0, 0};

    HDC screen = GetDC(nullptr);
    HPALETTE oldPalette = SelectPalette(screen, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    RealizePalette(screen);
    HANDLE result = nullptr;
    const size_t headerBytes = sizeof(BITMAPINFOHEADER) + entries * sizeof(RGBQUAD);
    std::vector<BYTE> probe(headerBytes);
    std::memcpy(probe.data(), &header, sizeof header);
    auto* probeInfo = reinterpret_cast<BITMAPINFO*>(probe.data());
    // The first call passes no pixel buffer, so GetDIBits only fills in the header, including the
    // image size.
    if (GetDIBits(screen, bitmap, 0, info.bmHeight, nullptr, probeInfo, DIB_RGB_COLORS)) {
        DWORD imageBytes = probeInfo->bmiHeader.biSizeImage;
        // Rows are padded to 4 bytes: 18 pixels of 24 bits are 432 bits, (432 + 31) / 32 = 14 and
        // 14 * 4 = 56 bytes.
        if (imageBytes == 0)
            imageBytes = ((info.bmWidth * bitCount + 31) / 32 * 4) * info.bmHeight;
        HGLOBAL memory = GlobalAlloc(GHND, headerBytes + imageBytes);
        if (memory) {
            auto* dib = static_cast<BYTE*>(GlobalLock(memory));
            auto* dibInfo = reinterpret_cast<BITMAPINFO*>(dib);
            std::memcpy(dib, &header, sizeof header);
            if (GetDIBits(screen, bitmap, 0, info.bmHeight, dib + headerBytes, dibInfo, DIB_RGB_COLORS)) {
                dibInfo->bmiHeader.biSizeImage = imageBytes;
                // Zero means a full table for the depth, which is what headerBytes has reserved
                // and what WriteDIB assumes.
                dibInfo->bmiHeader.biClrUsed = 0;
                // The table goes back to the standard greys, so that a saved file does not carry
                // the current colour scheme and maps properly when loaded under another.
                for (int i = 0; i < entries; ++i) {
                    RGBQUAD& entry = dibInfo->bmiColors[i];
                    const COLORREF standard =
                        MapFromSysColor(RGB(entry.rgbRed, entry.rgbGreen, entry.rgbBlue));
                    entry = {GetBValue(standard), GetGValue(standard), GetRValue(standard), 0};
                }
                GlobalUnlock(memory);
                result = memory;
            } else {
                GlobalUnlock(memory);
                GlobalFree(memory);
            }
        }
    }
    SelectPalette(screen, oldPalette, FALSE);
    ReleaseDC(nullptr, screen);
    return result;
}

// Writes a block laid out as by DDBToDIB. The caller still owns the block afterwards.
BOOL CZYSPToolBarImages::WriteDIB(LPCWSTR path, HANDLE dib)
{
    if (!dib || !path)
        return FALSE;
    const auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(dib));
    if (!header)
        return FALSE;
    const DWORD paletteBytes = PaletteEntries(header->biBitCount) * sizeof(RGBQUAD);
    DWORD imageBytes = header->biSizeImage;
    // The height may be negative, which marks a top-down bitmap, so its absolute value is used.
    if (imageBytes == 0)
        imageBytes = ((header->biWidth * header->biBitCount + 31) / 32 * 4) * std::abs(header->biHeight);
    const DWORD dibBytes = header->biSize + paletteBytes + imageBytes;

    // Built byte by byte, low byte first, so that the 14 bytes do not depend on how a compiler
    // pads a struct. Fields not set below stay zero.
    BYTE fileHeader[14] = {};
    auto putWord = [&](int at, WORD value) {
        fileHeader[at] = static_cast<BYTE>(value);
        fileHeader[at + 1] = static_cast<BYTE>(value >> 8);
    };
    auto putDword = [&](int at, DWORD value) {
        putWord(at, static_cast<WORD>(value));
        putWord(at + 2, static_cast<WORD>(value >> 16));
    };
    // Comes out in the file as the letters BM, the mark of a bitmap file.
    putWord(0, 0x4D42);
    putDword(2, dibBytes + 14);
    // Where the pixels start: with a 40-byte header and 16 table entries, 14 + 40 + 64 = 118.
    putDword(10, 14 + header->biSize + paletteBytes);

    BOOL ok = FALSE;
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        DWORD written = 0, writtenDib = 0;
        // A short write counts as a failure too. Header, table and pixels lie together, so one
        // call writes them.
        ok = WriteFile(file, fileHeader, sizeof fileHeader, &written, nullptr) && written == sizeof fileHeader
            && WriteFile(file, header, dibBytes, &writtenDib, nullptr) && writtenDib == dibBytes;
        // CloseHandle stands first so that it runs even when writing has failed.
        ok = CloseHandle(file) && ok;
        // Leaves no half-written file behind.
        if (!ok)
            DeleteFileW(path);
    }
    GlobalUnlock(dib);
    return ok;
}

// Leaves image pixels black and background white in sharedMaskDC. The strip and the mask must be
// selected already, so it is only valid between PrepareDraw and EndDraw.
void CZYSPToolBarImages::CreateMask(int index, BOOL ignoreHighlight, BOOL shiftForDisabled)
{
    const int width = m_imageSize.cx;
    const int height = m_imageSize.cy;
    // The mask is 2 pixels larger than the image both ways; the extra edge stays white, that is
    // background, unless the shift below reaches it.
    PatBlt(sharedMaskDC, 0, 0, width + 2, height + 2, WHITENESS);
    // Colour to mono: pixels of the source's background colour turn white.
    const COLORREF oldBackground = SetBkColor(sharedImageDC, BackgroundColor());
    BitBlt(sharedMaskDC, 0, 0, width, height, sharedImageDC, index * width, 0, SRCCOPY);
    // SRCPAINT ORs a second mask in, so pixels of the highlight colour turn white as well and
    // count as background.
    if (ignoreHighlight) {
        SetBkColor(sharedImageDC, zyspGlobalData.highlight3dColor);
        BitBlt(sharedMaskDC, 0, 0, width, height, sharedImageDC, index * width, 0, SRCPAINT);
    }
    SetBkColor(sharedImageDC, oldBackground);
    // Black wins in an AND, so the mask then covers the image and its copy one pixel down and
    // right, where Draw puts the embossed highlight.
    if (shiftForDisabled)
        BitBlt(sharedMaskDC, 1, 1, width + 1, height + 1, sharedMaskDC, 0, 0, SRCAND);
}

// Opens the draw bracket. A size of zero or less means the image's own size. On failure everything
// selected so far is put back and state is empty, so EndDraw is not needed.
BOOL CZYSPToolBarImages::PrepareDraw(CZYSPDrawState& state, int destWidth, int destHeight, BOOL faded)
{
    m_isStretched = FALSE;
    state = {};
    if (!m_bitmap)
        return FALSE;
    // The faded strip is used only for images that came with 4 bits per pixel or fewer; deeper
    // ones draw from the normal strip even when faded is asked for.
    m_fadedSelected = m_fadedBitmap && faded && m_bitsPerPixel >= 1 && m_bitsPerPixel <= 4;
    state.oldImageBitmap = SelectObject(sharedImageDC, m_fadedSelected ? m_fadedBitmap : m_bitmap);
    if (!state.oldImageBitmap) {
        m_fadedSelected = FALSE;
        return FALSE;
    }
    state.maskBitmap = CreateBitmap(m_imageSize.cx + 2, m_imageSize.cy + 2, 1, 1, nullptr);
    state.oldMaskBitmap = state.maskBitmap ? SelectObject(sharedMaskDC, state.maskBitmap) : nullptr;
    if (!state.oldMaskBitmap) {
        if (state.maskBitmap)
            DeleteObject(state.maskBitmap);
        SelectObject(sharedImageDC, state.oldImageBitmap);
        state = {};
        m_fadedSelected = FALSE;
        return FALSE;
    }
    m_destSize = CSize(destWidth > 0 ? destWidth : m_imageSize.cx, destHeight > 0 ? destHeight : m_imageSize.cy);
    // Stretching and transparency both need the image composed off screen first. Draw recognises
    // this case by m_memoryBitmap being set.
    if (m_destSize != m_imageSize || m_transparentColor != kNoColor) {
        m_isStretched = m_destSize != m_imageSize;
        if (!m_memoryDC.GetSafeHdc())
            m_memoryDC.CreateCompatibleDC(nullptr);
        const CSize size(m_imageSize.cx + 2, m_imageSize.cy + 2);
        // Kept from draw to draw and remade only when the image size changes. EndDraw has
        // deselected it, so it can be deleted here.
        if (m_keptBitmap && m_keptSize != size) {
            DeleteObject(m_keptBitmap);
            m_keptBitmap = nullptr;
        }
        if (!m_keptBitmap) {
            HDC screen = GetDC(nullptr);
            m_keptBitmap = CreateCompatibleBitmap(screen, size.cx, size.cy);
            ReleaseDC(nullptr, screen);
            m_keptSize = size;
        }
        m_memoryBitmap = m_keptBitmap;
        m_oldMemoryBitmap = m_memoryBitmap ? SelectObject(m_memoryDC.GetSafeHdc(), m_memoryBitmap) : nullptr;
        if (!m_oldMemoryBitmap) {
            m_memoryBitmap = nullptr;
            // Undoes the selections made above, including the mask bitmap.
            EndDraw(state);
            return FALSE;
        }
    }
    return TRUE;
}

// Closes the bracket; the old bitmaps return first, as the mask can't be deleted while selected.
// m_keptBitmap stays for the next draw.
void CZYSPToolBarImages::EndDraw(CZYSPDrawState& state)
{
    if (state.oldImageBitmap)
        SelectObject(sharedImageDC, state.oldImageBitmap);
    if (state.oldMaskBitmap)
        SelectObject(sharedMaskDC, state.oldMaskBitmap);
    if (state.maskBitmap)
        DeleteObject(state.maskBitmap);
    state = {};
    m_destSize = CSize(0, 0);
    if (m_memoryBitmap) {
        SelectObject(m_memoryDC.GetSafeHdc(), m_oldMemoryBitmap);
        m_memoryBitmap = nullptr;
        m_oldMemoryBitmap = nullptr;
    }
    m_isStretched = FALSE;
    m_fadedSelected = FALSE;
}

// Draws one image and needs an open PrepareDraw. An index out of range gives FALSE; a shadow on a
// screen of 8 bits or fewer is skipped but counts as success.
BOOL CZYSPToolBarImages::Draw(CDC* dc, int x, int y, int index, BOOL hot, BOOL disabled, BOOL indeterminate,
                              BOOL shadow, BOOL faded)
{
    if (index < 0 || index >= m_count)
        return FALSE;
    if (shadow && zyspGlobalData.screenBitsPerPixel < 9)
        return TRUE;
    // The faded strip may be selected while this image is wanted plain; the normal strip then
    // takes its place for this call only.
    HGDIOBJ fadedInPlace = nullptr;
    if (m_fadedSelected && !faded)
        fadedInPlace = SelectObject(sharedImageDC, m_bitmap);

    const int width = m_imageSize.cx;
    const int height = m_imageSize.cy;
    const bool throughMemory = m_memoryBitmap != nullptr;
    HDC target = throughMemory ? m_memoryDC.GetSafeHdc() : dc->GetSafeHdc();
    const int left = throughMemory ? 0 : x;
    const int top = throughMemory ? 0 : y;
    if (throughMemory) {
        // Filled with the colour that DrawTransparent later leaves out, so whatever the image does
        // not cover stays see-through.
        RECT all = {0, 0, width + 2, height + 2};
        const COLORREF face = zyspGlobalData.buttonFaceColor;
        if (m_transparentColor != kNoColor && m_transparentColor != face) {
            HBRUSH brush = CreateSolidBrush(m_transparentColor);
            FillRect(target, &all, brush);
            DeleteObject(brush);
        } else {
            FillRect(target, &all, static_cast<HBRUSH>(zyspGlobalData.faceBrush.GetSafeHandle()));
        }
    }

    if (disabled || shadow || (hot && !m_isStretched)) {
        const COLORREF oldText = GetTextColor(target);
        const COLORREF oldBack = GetBkColor(target);
        HGDIOBJ oldBrush = GetCurrentObject(target, OBJ_BRUSH);
        if (disabled || shadow || (indeterminate && !m_isStretched)) {
            CreateMask(index, TRUE, FALSE);
            SetTextColor(target, shadow ? m_shadowColor : RGB(0, 0, 0));
            // White mask bits must become all ones and black ones zeros for the pattern raster
            // operations to pick cleanly between brush and destination.
            SetBkColor(target, RGB(255, 255, 255));
            CZYSPVisualManager* look = CZYSPVisualManager::GetInstance();
            if (disabled && look && look->embossDisabledImages) {
                // The highlight goes down first, one pixel right and down; the shadow brush then
                // covers most of it, and the remaining edge looks embossed.
                SelectObject(target, zyspGlobalData.highlight3dBrushHandle);
                BitBlt(target, left + 1, top + 1, width + 2, height + 2, sharedMaskDC, 0, 0, kRopPatternThroughMask);
            }
            SelectObject(target, zyspGlobalData.shadowBrushHandle);
            BitBlt(target, left, top, width + 2, height + 2, sharedMaskDC, 0, 0, kRopPatternThroughMask);
        }
        if ((hot || indeterminate) && !m_isStretched) {
            // Dithers the background only. For a disabled image the mask is shifted as well, so
            // the dither does not paint over the embossed edge.
            CreateMask(index, !indeterminate, disabled);
            SetTextColor(target, RGB(0, 0, 0));
            SetBkColor(target, RGB(255, 255, 255));
            SelectObject(target, zyspGlobalData.ditherBrush.GetSafeHandle());
            BitBlt(target, left, top, width, height, sharedMaskDC, 0, 0, kRopPatternOutsideMask);
        }
        // The brushes are shared global objects and must not stay selected in the caller's DC.
        SelectObject(target, oldBrush);
        SetTextColor(target, oldText);
        SetBkColor(target, oldBack);
    } else {
        BitBlt(target, left, top, width, height, sharedImageDC, index * width, 0, SRCCOPY);
    }

    // Composed at the image's own size and scaled only here: a 16 x 16 image for a 32 x 32 target
    // is masked at 16 x 16 and then enlarged.
    if (m_isStretched)
        DrawTransparent(dc, x, y, width, height, &m_memoryDC, 0, 0, BackgroundColor(), m_destSize.cx, m_destSize.cy);
    else if (m_transparentColor != kNoColor)
        DrawTransparent(dc, x, y, width, height, &m_memoryDC, 0, 0, m_transparentColor);

    if (fadedInPlace)
        SelectObject(sharedImageDC, fadedInPlace);
    return TRUE;
}

// Copies a rectangle without the pixels of transparentColor, scaled if a destination size is
// given; -1 keeps the source size. If the scratch bitmaps can't be made, nothing is drawn.
void CZYSPToolBarImages::DrawTransparent(CDC* dc, int x, int y, int width, int height, CDC* sourceDc, int sourceX,
                                         int sourceY, COLORREF transparentColor, int destWidth, int destHeight)
{
    if (width <= 0 || height <= 0)
        return;
    const int outWidth = destWidth == -1 ? width : destWidth;
    const int outHeight = destHeight == -1 ? height : destHeight;
    HDC target = dc->GetSafeHdc();
    HDC source = sourceDc->GetSafeHdc();

    TransparentScratch& scratch = Scratch(width, height);
    if (!scratch.IsValid())
        return;
    HDC maskDC = scratch.mask.Dc();
    HDC imageDC = scratch.image.Dc();
    // Transparent pixels white in the mask, black in the image.
    const COLORREF oldSourceBack = SetBkColor(source, transparentColor);
    BitBlt(maskDC, 0, 0, width, height, source, sourceX, sourceY, SRCCOPY);
    SetBkColor(source, oldSourceBack);
    BitBlt(imageDC, 0, 0, width, height, source, sourceX, sourceY, SRCCOPY);
    SetTextColor(imageDC, RGB(0, 0, 0));
    SetBkColor(imageDC, RGB(255, 255, 255));
    BitBlt(imageDC, 0, 0, width, height, maskDC, 0, 0, kRopClearUnderMask);

    const COLORREF oldText = SetTextColor(target, RGB(0, 0, 0));
    const COLORREF oldBack = SetBkColor(target, RGB(255, 255, 255));
    // This mode drops or repeats pixels without blending them. Mask and image thus scale alike and
    // their edges still meet.
    const int oldMode = SetStretchBltMode(target, COLORONCOLOR);
    // The AND keeps the target where the mask is white and blackens it under the image; the OR
    // then fills in the image, whose transparent pixels are black and change nothing. The order
    // can't be swapped.
    StretchBlt(target, x, y, outWidth, outHeight, maskDC, 0, 0, width, height, SRCAND);
    StretchBlt(target, x, y, outWidth, outHeight, imageDC, 0, 0, width, height, SRCPAINT);
    SetStretchBltMode(target, oldMode);
    SetTextColor(target, oldText);
    SetBkColor(target, oldBack);
}

// Uses the same brush that Draw puts behind hot and indeterminate images, so a filled area matches
// them.
void CZYSPToolBarImages::FillDitheredRect(CDC* dc, const RECT& rect)
{
    FillRect(dc->GetSafeHdc(), &rect, static_cast<HBRUSH>(zyspGlobalData.ditherBrush.GetSafeHandle()));
}
