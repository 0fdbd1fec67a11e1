/*
 * Wraps a Windows device context in CDC, which keeps two handles: m_hDC for output and m_hAttribDC
 * for queries. Attach makes them equal; where they differ, selecting objects and setting
 * attributes, origins or extents acts on both, and the attribute DC's old value is returned.
 * FromHandle, Attach and Detach share the thread state's handle map, which leads from a handle
 * back to its object. A CDC that still has its handle when destroyed deletes the DC, so temporary
 * wrappers and the window DC classes give it up first.
 */
#include "classlib/DC.h"

#include "classlib/Exceptions.h"
#include "classlib/ThreadState.h"
#include "classlib/Wnd.h"

#include <memory>

// Only CDC can be created through its run-time class; the others need a window for their
// constructors.
IMPLEMENT_DYNCREATE(CDC, CObject)
IMPLEMENT_DYNAMIC(CPaintDC, CDC)
IMPLEMENT_DYNAMIC(CClientDC, CDC)
IMPLEMENT_DYNAMIC(CWindowDC, CDC)

namespace {
// The handle is borrowed, so both members are cleared before the delete; otherwise the destructor
// would delete a DC that belongs to someone else.
void DeleteTempDC(void* object)
{
    CDC* pDC = static_cast<CDC*>(object);
    pDC->m_hDC = nullptr;
    pDC->m_hAttribDC = nullptr;
    delete pDC;
}
}  // namespace

CDC::~CDC()
{
    // Covers DCs that this object owns, such as an attached memory DC. Detach also takes the
    // object out of the handle map before it goes away.
    if (m_hDC)
        ::DeleteDC(Detach());
}

CDC* PASCAL CDC::FromHandle(HDC hDC)
{
    if (!hDC)
        return nullptr;
    // An attached object is preferred, then an existing temporary one, so repeated calls for one
    // handle give the same object until the temporary map is emptied.
    CHandleMap& map = AfxGetThreadState()->m_dcMap;
    if (void* p = map.LookupPermanent(hDC))
        return static_cast<CDC*>(p);
    if (void* p = map.LookupTemporary(hDC, 0))
        return static_cast<CDC*>(p);
    // The unique_ptr frees the wrapper if adding it to the map throws.
    auto temp = std::make_unique<CDC>();
    temp->m_hDC = temp->m_hAttribDC = hDC;
    map.AddTemporary(hDC, 0, temp.get(), &DeleteTempDC);
    return temp.release();  // owned by the temporary map
}

void PASCAL CDC::DeleteTempMap()
{
    // Pointers that FromHandle made for unattached handles are invalid after this.
    AfxGetThreadState()->m_dcMap.DeleteTemp();
}

BOOL CDC::Attach(HDC hDC)
{
    // An object that already has a DC refuses a second one, so the first handle is not lost.
    if (!hDC || m_hDC)
        return FALSE;
    m_hDC = m_hAttribDC = hDC;
    AfxGetThreadState()->m_dcMap.SetPermanent(hDC, this);
    return TRUE;
}

HDC CDC::Detach()
{
    HDC hDC = m_hDC;
    if (hDC) {
        CHandleMap& map = AfxGetThreadState()->m_dcMap;
        // The entry is removed only if it names this object, so another object's entry for the
        // same handle survives.
        if (map.LookupPermanent(hDC) == this)
            map.RemovePermanent(hDC);
    }
    m_hDC = m_hAttribDC = nullptr;
    // The caller now has to delete or release the handle.
    return hDC;
}

BOOL CDC::DeleteDC()
{
    if (!m_hDC)
        return FALSE;
    // Detach runs first, so the map no longer holds the handle when the DC is deleted.
    return ::DeleteDC(Detach());
}

CWnd* CDC::GetWindow() const
{
    // A memory DC belongs to no window, so WindowFromDC gives null for it.
    return CWnd::FromHandle(::WindowFromDC(m_hDC));
}

// ---- Objects ----

HGDIOBJ CDC::SelectObject(HGDIOBJ hObject)
{
    // Output and attribute DCs both take the object.
    HGDIOBJ hOld = nullptr;
    // With equal handles this is skipped and the object is selected just once. A second selection
    // into the same DC would return the new object as the old one.
    if (m_hDC && m_hDC != m_hAttribDC)
        hOld = ::SelectObject(m_hDC, hObject);
    if (m_hAttribDC)
        hOld = ::SelectObject(m_hAttribDC, hObject);
    return hOld;
}

CPen* CDC::SelectObject(CPen* pPen) { return CPen::FromHandle((HPEN)SelectObject(pPen->GetSafeHandle())); }
CBrush* CDC::SelectObject(CBrush* pBrush) { return CBrush::FromHandle((HBRUSH)SelectObject(pBrush->GetSafeHandle())); }
CFont* CDC::SelectObject(CFont* pFont) { return CFont::FromHandle((HFONT)SelectObject(pFont->GetSafeHandle())); }
CBitmap* CDC::SelectObject(CBitmap* pBitmap) { return CBitmap::FromHandle((HBITMAP)SelectObject(pBitmap->GetSafeHandle())); }
// For a region the result is a number that tells its complexity, or an error, and not an earlier
// object.
int CDC::SelectObject(CRgn* pRgn) { return (int)(INT_PTR)SelectObject(pRgn->GetSafeHandle()); }
CGdiObject* CDC::SelectObject(CGdiObject* pObject) { return CGdiObject::FromHandle(SelectObject(pObject->GetSafeHandle())); }

CGdiObject* CDC::SelectStockObject(int nIndex)
{
    return CGdiObject::FromHandle(SelectObject(::GetStockObject(nIndex)));
}

CPalette* CDC::SelectPalette(CPalette* pPalette, BOOL bForceBackground)
{
    // Acts on the output DC alone, unlike SelectObject.
    return CPalette::FromHandle(::SelectPalette(m_hDC, (HPALETTE)pPalette->GetSafeHandle(), bForceBackground));
}

CBrush* PASCAL CDC::GetHalftoneBrush()
{
    // Made once, on the first call, and shared by all later callers, who must not delete it.
    static HBRUSH s_hBrush = [] {
        WORD pattern[8];
        // Even rows are 0x5555 and odd rows 0x5555 << 1 = 0xAAAA, so neighbouring pixels alternate
        // like a chessboard. Each row is a WORD because CreateBitmap wants rows aligned to 16
        // bits.
        for (int i = 0; i < 8; ++i)
            pattern[i] = (WORD)(0x5555 << (i & 1));
        HBITMAP hBitmap = ::CreateBitmap(8, 8, 1, 1, pattern);
        HBRUSH hBrush = hBitmap ? ::CreatePatternBrush(hBitmap) : nullptr;
        // The brush has its own copy of the pattern, so the bitmap can go.
        if (hBitmap)
            ::DeleteObject(hBitmap);
        return hBrush;
    }();
    return CBrush::FromHandle(s_hBrush);
}

// ---- Attributes: set on both DCs, the attribute DC's old value returned ----

#define AFX_SET_BOTH(call, type)                  \
    type old{};                                   \
    if (m_hDC && m_hDC != m_hAttribDC)            \
        old = ::call(m_hDC, value);               \
    if (m_hAttribDC)                              \
        old = ::call(m_hAttribDC, value);         \
    return old;

// The parameter must be called value, as the macro uses that name, and the macro supplies the
// return. With no DC at all the result is zero.
COLORREF CDC::SetTextColor(COLORREF value) { AFX_SET_BOTH(SetTextColor, COLORREF) }
COLORREF CDC::SetBkColor(COLORREF value) { AFX_SET_BOTH(SetBkColor, COLORREF) }
int CDC::SetBkMode(int value) { AFX_SET_BOTH(SetBkMode, int) }
int CDC::SetROP2(int value) { AFX_SET_BOTH(SetROP2, int) }
int CDC::SetStretchBltMode(int value) { AFX_SET_BOTH(SetStretchBltMode, int) }
UINT CDC::SetTextAlign(UINT value) { AFX_SET_BOTH(SetTextAlign, UINT) }
int CDC::SetMapMode(int value) { AFX_SET_BOTH(SetMapMode, int) }

#undef AFX_SET_BOTH

CPoint CDC::SetViewportOrg(int x, int y)
{
    // Both calls write to old, so the attribute DC's origin, written last, is the one returned.
    // Without a DC it stays 0, 0.
    POINT old{0, 0};
    if (m_hDC && m_hDC != m_hAttribDC)
        ::SetViewportOrgEx(m_hDC, x, y, &old);
    if (m_hAttribDC)
        ::SetViewportOrgEx(m_hAttribDC, x, y, &old);
    return CPoint(old.x, old.y);
}

CPoint CDC::OffsetViewportOrg(int nWidth, int nHeight)
{
    POINT old{0, 0};
    if (m_hDC && m_hDC != m_hAttribDC)
        ::OffsetViewportOrgEx(m_hDC, nWidth, nHeight, &old);
    if (m_hAttribDC)
        ::OffsetViewportOrgEx(m_hAttribDC, nWidth, nHeight, &old);
    return CPoint(old.x, old.y);
}

CPoint CDC::GetViewportOrg() const
{
    POINT point{0, 0};
    ::GetViewportOrgEx(m_hAttribDC, &point);
    return CPoint(point.x, point.y);
}

// Extents count only in the MM_ISOTROPIC and MM_ANISOTROPIC modes, so call SetMapMode first; for
// MM_ISOTROPIC set the window extent before this one.
CSize CDC::SetViewportExt(int cx, int cy)
{
    SIZE old{0, 0};
    if (m_hDC && m_hDC != m_hAttribDC)
        ::SetViewportExtEx(m_hDC, cx, cy, &old);
    if (m_hAttribDC)
        ::SetViewportExtEx(m_hAttribDC, cx, cy, &old);
    return CSize(old.cx, old.cy);
}

CPoint CDC::SetWindowOrg(int x, int y)
{
    POINT old{0, 0};
    if (m_hDC && m_hDC != m_hAttribDC)
        ::SetWindowOrgEx(m_hDC, x, y, &old);
    if (m_hAttribDC)
        ::SetWindowOrgEx(m_hAttribDC, x, y, &old);
    return CPoint(old.x, old.y);
}

CPoint CDC::GetWindowOrg() const
{
    POINT point{0, 0};
    ::GetWindowOrgEx(m_hAttribDC, &point);
    return CPoint(point.x, point.y);
}

CSize CDC::SetWindowExt(int cx, int cy)
{
    SIZE old{0, 0};
    if (m_hDC && m_hDC != m_hAttribDC)
        ::SetWindowExtEx(m_hDC, cx, cy, &old);
    if (m_hAttribDC)
        ::SetWindowExtEx(m_hAttribDC, cx, cy, &old);
    return CSize(old.cx, old.cy);
}

// ---- Lines and text ----

CPoint CDC::MoveTo(int x, int y)
{
    POINT old{0, 0};
    // Each DC has its own current position, so both are moved to keep them in step.
    if (m_hDC && m_hDC != m_hAttribDC)
        ::MoveToEx(m_hDC, x, y, &old);
    if (m_hAttribDC)
        ::MoveToEx(m_hAttribDC, x, y, &old);
    return CPoint(old.x, old.y);
}

CPoint CDC::GetCurrentPosition() const
{
    POINT point{0, 0};
    ::GetCurrentPositionEx(m_hAttribDC, &point);
    return CPoint(point.x, point.y);
}

// Measures with the font of the attribute DC. GetOutputTextExtent asks the output DC instead, so
// the two can differ only when the handles do.
CSize CDC::GetTextExtent(LPCWSTR lpszString, int nCount) const
{
    SIZE size{0, 0};
    ::GetTextExtentPoint32W(m_hAttribDC, lpszString, nCount, &size);
    return CSize(size.cx, size.cy);
}

CSize CDC::GetOutputTextExtent(LPCWSTR lpszString, int nCount) const
{
    SIZE size{0, 0};
    ::GetTextExtentPoint32W(m_hDC, lpszString, nCount, &size);
    return CSize(size.cx, size.cy);
}

// ---- The class library's drawing helpers ----

void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr)
{
    ::SetBkColor(m_hDC, clr);
    ::ExtTextOutW(m_hDC, 0, 0, ETO_OPAQUE, lpRect, nullptr, 0, nullptr);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr)
{
    // Turns a width and height into right and bottom edges: 10, 20, 30, 5 becomes 10, 20, 40, 25.
    // The other overload fills by drawing an opaque background without text, which leaves clr as
    // the output DC's background colour.
    RECT rect{x, y, x + cx, y + cy};
    FillSolidRect(&rect, clr);
}

void CDC::Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight)
{
    Draw3dRect(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, clrTopLeft,
               clrBottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight)
{
    // The top-right and bottom-left corners belong to the bottom-right colour.
    FillSolidRect(x, y, cx - 1, 1, clrTopLeft);
    // For a 10 by 5 rectangle at 0, 0 the top line covers columns 0 to 8 and this one rows 0 to 3.
    // The right and bottom lines below have their full length.
    FillSolidRect(x, y, 1, cy - 1, clrTopLeft);
    FillSolidRect(x + cx - 1, y, 1, cy, clrBottomRight);
    FillSolidRect(x, y + cy - 1, cx, 1, clrBottomRight);
}

namespace {

// The frame of lpRect with the given thickness, as a region.
HRGN FrameRegion(LPCRECT lpRect, SIZE size)
{
    // The inner rectangle is cut to the outer one, so a negative size cannot make it stick out. If
    // the size is too large the inner one becomes empty, and the frame is the whole rectangle.
    RECT inner = *lpRect;
    ::InflateRect(&inner, -size.cx, -size.cy);
    ::IntersectRect(&inner, &inner, lpRect);
    HRGN hOuter = ::CreateRectRgnIndirect(lpRect);
    HRGN hInner = ::CreateRectRgnIndirect(&inner);
    ::CombineRgn(hOuter, hOuter, hInner, RGN_XOR);
    ::DeleteObject(hInner);
    // The caller must delete this region. For 0, 0, 100, 50 and a size of 2, 2 it is that
    // rectangle without 2, 2, 98, 48.
    return hOuter;
}

// PATINVERT combines the brush with the pixels by XOR, so a second pass with the same region and
// brush restores them. The region stays selected as the clip region.
void InvertRegion(HDC hDC, HRGN hRgn, HBRUSH hBrush)
{
    ::SelectClipRgn(hDC, hRgn);
    RECT box;
    ::GetClipBox(hDC, &box);
    HGDIOBJ hOld = ::SelectObject(hDC, hBrush);
    ::PatBlt(hDC, box.left, box.top, box.right - box.left, box.bottom - box.top, PATINVERT);
    ::SelectObject(hDC, hOld);
}

}  // namespace

void CDC::DrawDragRect(LPCRECT lpRect, SIZE size, LPCRECT lpRectLast, SIZE sizeLast, CBrush* pBrush,
                       CBrush* pBrushLast)
{
    // Without a brush the halftone one is used, and the last rectangle's brush defaults to the new
    // one's. Pass the brush used last time, or the old outline will not be erased.
    HBRUSH hBrush = (HBRUSH)(pBrush ? pBrush : GetHalftoneBrush())->GetSafeHandle();
    HBRUSH hBrushLast = pBrushLast ? (HBRUSH)pBrushLast->GetSafeHandle() : hBrush;
    HRGN hNew = FrameRegion(lpRect, size);
    if (lpRectLast) {
        HRGN hLast = FrameRegion(lpRectLast, sizeLast);
        if (hBrushLast == hBrush) {
            // One XOR pass over the difference moves the outline without flicker.
            ::CombineRgn(hNew, hNew, hLast, RGN_XOR);
        } else {
            // With different brushes one pass cannot do both, so the old outline is erased first
            // and the new one drawn after it.
            InvertRegion(m_hDC, hLast, hBrushLast);
        }
        ::DeleteObject(hLast);
    }
    // In the one-brush case, parts covered by both outlines are no longer in hNew and stay as they
    // are. Afterwards the DC has no clip region, not even one set by the caller.
    InvertRegion(m_hDC, hNew, hBrush);
    ::SelectClipRgn(m_hDC, nullptr);
    ::DeleteObject(hNew);
}

BOOL CDC::DrawState(CPoint pt, CSize size, HBITMAP hBitmap, UINT nFlags, HBRUSH hBrush)
{
    // The image type is added here, so nFlags should hold only the state flags; the same goes for
    // the other overloads.
    return ::DrawStateW(m_hDC, hBrush, nullptr, (LPARAM)hBitmap, 0, pt.x, pt.y, size.cx, size.cy,
                        nFlags | DST_BITMAP);
}

BOOL CDC::DrawState(CPoint pt, CSize size, CBitmap* pBitmap, UINT nFlags, CBrush* pBrush)
{
    // The conditional has the type HBRUSH, so this picks the handle overload and does not call
    // itself.
    return DrawState(pt, size, (HBITMAP)pBitmap->GetSafeHandle(), nFlags,
                     pBrush ? (HBRUSH)pBrush->GetSafeHandle() : nullptr);
}

BOOL CDC::DrawState(CPoint pt, CSize size, HICON hIcon, UINT nFlags, HBRUSH hBrush)
{
    return ::DrawStateW(m_hDC, hBrush, nullptr, (LPARAM)hIcon, 0, pt.x, pt.y, size.cx, size.cy, nFlags | DST_ICON);
}

BOOL CDC::DrawState(CPoint pt, CSize size, HICON hIcon, UINT nFlags, CBrush* pBrush)
{
    return DrawState(pt, size, hIcon, nFlags, pBrush ? (HBRUSH)pBrush->GetSafeHandle() : nullptr);
}

BOOL CDC::DrawState(CPoint pt, CSize size, LPCWSTR lpszText, UINT nFlags, BOOL bPrefixText, int nTextLen,
                    HBRUSH hBrush)
{
    // A length of 0 tells DrawState that the string is null-terminated. With bPrefixText an
    // ampersand underlines the next character instead of being shown.
    return ::DrawStateW(m_hDC, hBrush, nullptr, (LPARAM)lpszText, (WPARAM)nTextLen, pt.x, pt.y, size.cx, size.cy,
                        nFlags | (bPrefixText ? DST_PREFIXTEXT : DST_TEXT));
}

BOOL CDC::DrawState(CPoint pt, CSize size, LPCWSTR lpszText, UINT nFlags, BOOL bPrefixText, int nTextLen,
                    CBrush* pBrush)
{
    return DrawState(pt, size, lpszText, nFlags, bPrefixText, nTextLen,
                     pBrush ? (HBRUSH)pBrush->GetSafeHandle() : (HBRUSH) nullptr);
}

BOOL CDC::DrawState(CPoint pt, CSize size, DRAWSTATEPROC lpDrawProc, LPARAM lData, UINT nFlags, HBRUSH hBrush)
{
    // The drawing procedure gets lData and does the drawing. The system cannot measure such an
    // image, so size must be given.
    return ::DrawStateW(m_hDC, hBrush, lpDrawProc, lData, 0, pt.x, pt.y, size.cx, size.cy, nFlags | DST_COMPLEX);
}

// ---- Window DCs ----

CPaintDC::CPaintDC(CWnd* pWnd) : m_hWnd(pWnd->m_hWnd)
{
    // BeginPaint also validates the update region, so construct this only while handling WM_PAINT.
    // If it fails, the exception leaves the constructor and the destructor below does not run.
    if (!Attach(::BeginPaint(m_hWnd, &m_ps)))
        AfxThrowResourceException();
}

CPaintDC::~CPaintDC()
{
    ::EndPaint(m_hWnd, &m_ps);
    // EndPaint has already given the DC back, so the handle is dropped to stop the base destructor
    // from deleting it.
    Detach();
}

CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(pWnd->GetSafeHwnd())
{
    // GetSafeHwnd is used here, and a null window makes GetDC return the screen's DC.
    if (!Attach(::GetDC(m_hWnd)))
        AfxThrowResourceException();
}

CClientDC::~CClientDC()
{
    ::ReleaseDC(m_hWnd, Detach());
}

CWindowDC::CWindowDC(CWnd* pWnd) : m_hWnd(pWnd->GetSafeHwnd())
{
    // Covers the whole window, with its title bar and borders, and has its origin at the window's
    // corner.
    if (!Attach(::GetWindowDC(m_hWnd)))
        AfxThrowResourceException();
}

CWindowDC::~CWindowDC()
{
    ::ReleaseDC(m_hWnd, Detach());
}
