#pragma once
// An image strip: equally sized button images side by side in one bitmap,
// loaded from bitmap resources or a .bmp file, drawn one image at a time in
// several states through two memory DCs that all strips share.

#include "classlib/DC.h"
#include "classlib/GdiObject.h"
#include "classlib/Map.h"
#include "classlib/Object.h"
#include "classlib/String.h"

#include <vector>

// What PrepareDraw selected into the shared DCs, for EndDraw to put back.
struct CZYSPDrawState {
    HGDIOBJ oldImageBitmap = nullptr;
    HGDIOBJ oldMaskBitmap = nullptr;
    HBITMAP maskBitmap = nullptr;   // owned between PrepareDraw and EndDraw
};

class CZYSPToolBarImages : public CObject {
public:
    // Raises the class library's resource exception when the shared DCs
    // cannot be made.
    CZYSPToolBarImages();
    ~CZYSPToolBarImages() override;
    CZYSPToolBarImages(const CZYSPToolBarImages&) = delete;
    CZYSPToolBarImages& operator=(const CZYSPToolBarImages&) = delete;

    // module null: the application's resource module.
    BOOL Load(UINT resourceId, HINSTANCE module = nullptr, BOOL append = FALSE);
    // A bare file name is looked up beside the executable.
    BOOL LoadFromFile(LPCWSTR path);
    BOOL Reload();
    // Appends every image of bitmap; the index of the last one, -1 on failure.
    int AddImage(HBITMAP bitmap);
    BOOL UpdateImage(int index, HBITMAP bitmap);
    BOOL CopyImageToClipboard(int index);
    void Clear();
    BOOL CopyTo(CZYSPToolBarImages& destination) const;
    // The destination becomes a read-only view of this strip's bitmaps.
    void ShareInto(CZYSPToolBarImages& destination) const;
    // path null: the file the strip came from.
    BOOL Save(LPCWSTR path = nullptr);

    BOOL PrepareDraw(CZYSPDrawState& state, int destWidth = 0, int destHeight = 0, BOOL faded = FALSE);
    void EndDraw(CZYSPDrawState& state);
    BOOL Draw(CDC* dc, int x, int y, int index, BOOL hot = FALSE, BOOL disabled = FALSE, BOOL indeterminate = FALSE,
              BOOL shadow = FALSE, BOOL faded = FALSE);

    // sourceColor -1: every standard grey becomes its system colour. With
    // useRgbQuad the colours are given in RGBQUAD byte order.
    BOOL ReplaceColor(BOOL useRgbQuad, COLORREF sourceColor, COLORREF destinationColor = static_cast<COLORREF>(-1));

    static COLORREF MapToSysColor(COLORREF color, BOOL useRgbQuad = FALSE);
    static COLORREF MapFromSysColor(COLORREF color, BOOL useRgbQuad = FALSE);
    // A packed DIB in global memory (caller frees), its colour table mapped
    // back to the standard greys; null on failure.
    static HANDLE DDBToDIB(HBITMAP bitmap, DWORD compression);
    static BOOL WriteDIB(LPCWSTR path, HANDLE dib);
    // destWidth -1: no stretching.
    static void DrawTransparent(CDC* dc, int x, int y, int width, int height, CDC* sourceDc, int sourceX, int sourceY,
                                COLORREF transparentColor, int destWidth = -1, int destHeight = -1);
    static void FillDitheredRect(CDC* dc, const RECT& rect);

    void SetImageSize(SIZE size) { m_imageSize = size; UpdateCount(); }
    CSize GetImageSize() const { return m_imageSize; }
    // The size images are drawn at: the destination size between PrepareDraw
    // and EndDraw, else the image size.
    CSize GetDrawSize() const { return m_destSize.cx > 0 && m_destSize.cy > 0 ? m_destSize : m_imageSize; }
    int GetCount() const { return m_count; }
    HBITMAP GetImageWell() const { return m_bitmap; }
    HBITMAP GetFadedImageWell() const { return m_fadedBitmap; }
    // Rebuilds the faded copy, which leaves pixels of this colour alone.
    COLORREF SetTransparentColor(COLORREF color);
    COLORREF GetTransparentColor() const { return m_transparentColor; }
    // The index of the first image a resource added, -1 when it was not.
    int GetResourceOffset(UINT resourceId) const;
    BOOL IsShared() const { return m_isShared; }
    BOOL IsReadOnly() const { return m_isReadOnly; }
    BOOL IsUserImages() const { return m_isUserImages; }
    BOOL IsModified() const { return m_isModified; }
    const CString& GetFilePath() const { return m_filePath; }
    int GetBitsPerPixel() const { return m_bitsPerPixel; }
    BOOL IsFadedSelected() const { return m_fadedSelected; }

private:
    CSize m_imageSize{16, 15};
    CSize m_destSize{0, 0};
    HBITMAP m_bitmap = nullptr;        // owned unless m_isShared
    HBITMAP m_fadedBitmap = nullptr;   // owned unless m_isShared
    HINSTANCE m_resourceModule = nullptr;
    BOOL m_isUserImages = FALSE;
    CString m_filePath;
    BOOL m_isModified = FALSE;
    int m_count = 0;
    std::vector<UINT> m_resourceIds;
    CMap<UINT, UINT, int, int> m_firstImageOfResource;
    CDC m_memoryDC;                     // for stretched or transparent drawing
    HBITMAP m_memoryBitmap = nullptr;   // m_keptBitmap, selected into m_memoryDC while drawing
    HGDIOBJ m_oldMemoryBitmap = nullptr;
    // Owned, kept from one drawing to the next: a bitmap of the screen's
    // format is a round trip to the window server under Wine.
    HBITMAP m_keptBitmap = nullptr;
    CSize m_keptSize;
    BOOL m_isStretched = FALSE;
    COLORREF m_transparentColor = static_cast<COLORREF>(-1);
    BOOL m_isReadOnly = FALSE;
    BOOL m_isShared = FALSE;
    COLORREF m_shadowColor = 0;
    BOOL m_fadedSelected = FALSE;
    int m_bitsPerPixel = 0;

    void UpdateCount();
    void CreateFadedImages();
    void ReleaseBitmaps();
    void CreateMask(int index, BOOL ignoreHighlight, BOOL shiftForDisabled);
    COLORREF BackgroundColor() const;
    BOOL LoadResourceBitmap(UINT resourceId, HINSTANCE module, BOOL append);
};
