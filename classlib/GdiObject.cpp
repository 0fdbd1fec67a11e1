/*
 * Ties GDI handles to C++ wrappers through a handle map kept in the thread state. Attach records
 * an object as the permanent owner of its handle; FromHandle looks for that owner first, then for
 * a temporary wrapper, and makes a new one when neither fits. Owners delete their handle when
 * destroyed, while temporary wrappers are stripped of it first. The creation functions hand the
 * new GDI handle to Attach, so a null handle from GDI comes back as FALSE.
 */
#include "classlib/GdiObject.h"

#include "classlib/DC.h"
#include "classlib/Exceptions.h"
#include "classlib/Module.h"
#include "classlib/ThreadState.h"

#include <commctrl.h>

#include <memory>

IMPLEMENT_DYNCREATE(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CRgn, CGdiObject)
IMPLEMENT_DYNAMIC(CPalette, CGdiObject)

namespace {

// Keeps the temporary wrappers of one handle apart by class. FromHandleAs casts what the map
// returns without a check, so a class must have its own value and pass the same one every time.
enum TempKind { kindGdi, kindPen, kindBrush, kindFont, kindBitmap, kindRgn, kindPalette };

template <class T>
void DeleteTempGdi(void* object)
{
    T* p = static_cast<T*>(object);
    // Without this the destructor would delete a handle that the wrapper only borrowed.
    p->m_hObject = nullptr;
    delete p;
}

}  // namespace

// The template body is here and not in the header, so only code in this source can instantiate it.
template <class T>
T* CGdiObject::FromHandleAs(HGDIOBJ hObject, int kind)
{
    if (!hObject)
        return nullptr;
    CHandleMap& map = AfxGetThreadState()->m_gdiMap;
    // A permanent wrapper of another class is passed over: for a pen attached to a plain
    // CGdiObject, CPen::FromHandle goes on to a temporary CPen, while CGdiObject::FromHandle
    // returns the owner itself.
    if (void* p = map.LookupPermanent(hObject)) {
        if (T* typed = dynamic_cast<T*>(static_cast<CGdiObject*>(p)))
            return typed;
    }
    if (void* p = map.LookupTemporary(hObject, kind))
        return static_cast<T*>(p);
    auto temp = std::make_unique<T>();
    // Set directly, not through Attach, which would enter the wrapper as the handle's permanent
    // owner.
    temp->m_hObject = hObject;
    map.AddTemporary(hObject, kind, temp.get(), &DeleteTempGdi<T>);
    return temp.release();  // owned by the temporary map
}

CGdiObject::~CGdiObject()
{
    DeleteObject();
}

CGdiObject* PASCAL CGdiObject::FromHandle(HGDIOBJ hObject)
{
    return FromHandleAs<CGdiObject>(hObject, kindGdi);
}

void PASCAL CGdiObject::DeleteTempMap()
{
    AfxGetThreadState()->m_gdiMap.DeleteTemp();
}

BOOL CGdiObject::Attach(HGDIOBJ hObject)
{
    if (!hObject || m_hObject)
        return FALSE;
    m_hObject = hObject;
    AfxGetThreadState()->m_gdiMap.SetPermanent(hObject, this);
    return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ h = m_hObject;
    if (h) {
        CHandleMap& map = AfxGetThreadState()->m_gdiMap;
        // Another object may be the recorded owner, for example when this one is a temporary
        // wrapper; that entry has to stay.
        if (map.LookupPermanent(h) == this)
            map.RemovePermanent(h);
        m_hObject = nullptr;
    }
    return h;
}

BOOL CGdiObject::DeleteObject()
{
    if (!m_hObject)
        return FALSE;
    // Detach runs first, so the map has dropped this object's entry before GDI frees the handle
    // and can reuse its value. The object is left empty even if GDI refuses the deletion.
    return ::DeleteObject(Detach());
}

CPen* PASCAL CPen::FromHandle(HPEN hPen) { return FromHandleAs<CPen>(hPen, kindPen); }
CBrush* PASCAL CBrush::FromHandle(HBRUSH hBrush) { return FromHandleAs<CBrush>(hBrush, kindBrush); }
CFont* PASCAL CFont::FromHandle(HFONT hFont) { return FromHandleAs<CFont>(hFont, kindFont); }
CBitmap* PASCAL CBitmap::FromHandle(HBITMAP hBitmap) { return FromHandleAs<CBitmap>(hBitmap, kindBitmap); }
CRgn* PASCAL CRgn::FromHandle(HRGN hRgn) { return FromHandleAs<CRgn>(hRgn, kindRgn); }
CPalette* PASCAL CPalette::FromHandle(HPALETTE hPalette) { return FromHandleAs<CPalette>(hPalette, kindPalette); }

// ---- CPen, CBrush ----

CPen::CPen(int nPenStyle, int nWidth, COLORREF crColor)
{
    if (!CreatePen(nPenStyle, nWidth, crColor))
        AfxThrowResourceException();
}

CBrush::CBrush(COLORREF crColor)
{
    if (!CreateSolidBrush(crColor))
        AfxThrowResourceException();
}

CBrush::CBrush(int nIndex, COLORREF crColor)
{
    if (!CreateHatchBrush(nIndex, crColor))
        AfxThrowResourceException();
}

CBrush::CBrush(CBitmap* pBitmap)
{
    if (!CreatePatternBrush(pBitmap))
        AfxThrowResourceException();
}

BOOL CBrush::CreatePatternBrush(CBitmap* pBitmap)
{
    return Attach(::CreatePatternBrush((HBITMAP)pBitmap->GetSafeHandle()));
}

// ---- CFont ----

BOOL CFont::CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                       BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                       BYTE nQuality, BYTE nPitchAndFamily, LPCWSTR lpszFacename)
{
    return Attach(::CreateFontW(nHeight, nWidth, nEscapement, nOrientation, nWeight, bItalic, bUnderline,
                                cStrikeOut, nCharSet, nOutPrecision, nClipPrecision, nQuality, nPitchAndFamily,
                                lpszFacename));
}

BOOL CFont::CreatePointFont(int nPointSize, LPCWSTR lpszFaceName, CDC* pDC)
{
    LOGFONTW logFont{};
    logFont.lfCharSet = DEFAULT_CHARSET;
    // Still in tenths of a point here: 90 asks for 9 points. CreatePointFontIndirect does the
    // conversion.
    logFont.lfHeight = nPointSize;
    // LF_FACESIZE counts the terminating null, so a longer name is cut to fit.
    lstrcpynW(logFont.lfFaceName, lpszFaceName ? lpszFaceName : L"", LF_FACESIZE);
    return CreatePointFontIndirect(&logFont, pDC);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONTW* lpLogFont, CDC* pDC)
{
    // lfHeight is in tenths of a point: convert it to logical units of the DC.
    HDC hDC = pDC ? pDC->m_hAttribDC : ::GetDC(nullptr);
    // Works on a copy, so the caller's structure keeps its height in tenths of a point.
    LOGFONTW logFont = *lpLogFont;
    // 720 is 72 points per inch times ten. At 96 dpi a height of 100 (10 points) gives 96 * 100 /
    // 720, rounded to 13 device pixels.
    POINT pt{0, ::MulDiv(::GetDeviceCaps(hDC, LOGPIXELSY), logFont.lfHeight, 720)};
    ::DPtoLP(hDC, &pt, 1);
    // Converting the origin as well and subtracting it removes any window or viewport offset,
    // which would otherwise be added to the height.
    POINT ptOrg{0, 0};
    ::DPtoLP(hDC, &ptOrg, 1);
    // abs covers mapping modes whose y axis points up. The minus sign asks GDI for character
    // height rather than cell height, so the 13 pixels above become -13 in MM_TEXT.
    logFont.lfHeight = -abs(pt.y - ptOrg.y);
    if (!pDC)
        ::ReleaseDC(nullptr, hDC);
    return CreateFontIndirect(&logFont);
}

// ---- CBitmap ----

BOOL CBitmap::LoadBitmap(LPCWSTR lpszResourceName)
{
    return Attach(::LoadBitmapW(AfxGetResourceHandle(), lpszResourceName));
}

BOOL CBitmap::LoadMappedBitmap(UINT nIDBitmap, UINT nFlags, LPCOLORMAP lpColorMap, int nMapSize)
{
    return Attach(::CreateMappedBitmap(AfxGetResourceHandle(), nIDBitmap, nFlags, lpColorMap, nMapSize));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight)
{
    return Attach(::CreateCompatibleBitmap(pDC->m_hDC, nWidth, nHeight));
}

CSize CBitmap::GetBitmapDimension() const
{
    // Preset so that a failed call returns 0 by 0.
    SIZE size{0, 0};
    ::GetBitmapDimensionEx((HBITMAP)m_hObject, &size);
    return CSize(size.cx, size.cy);
}

CSize CBitmap::SetBitmapDimension(int nWidth, int nHeight)
{
    // Receives the previous dimension, which is what the caller gets back.
    SIZE size{0, 0};
    ::SetBitmapDimensionEx((HBITMAP)m_hObject, nWidth, nHeight, &size);
    return CSize(size.cx, size.cy);
}

// ---- CPalette ----

BOOL CPalette::CreateHalftonePalette(CDC* pDC)
{
    return Attach(::CreateHalftonePalette(pDC->GetSafeHdc()));
}

int CPalette::GetEntryCount() const
{
    // For a palette GetObject writes only a WORD, the number of entries; the zero stays when the
    // call fails.
    WORD nEntries = 0;
    ::GetObjectW(m_hObject, sizeof(WORD), &nEntries);
    return nEntries;
}
