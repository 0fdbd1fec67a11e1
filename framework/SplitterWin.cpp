/*
 * Gives a splitter node a child window for its bar, paints it and turns mouse input into bar
 * moves. A press captures the mouse and opens a screen DC in XOR mode; while dragging, only a
 * track line moves, and letting go calls MoveBar once with the last accepted delta. A double-click
 * collapses or restores instead. EndTracking takes a null m_hTrackDC to mean that no drag is on,
 * so button-up, lost capture and destruction can each call it without harm.
 */
#include "framework/SplitterWin.h"

#include "base/graphics/GdiPlusDraw.h"
#include "classlib/AfxRes.h"
#include "classlib/Module.h"

#include <algorithm>

namespace {

const COLORREF kTrackLineColor = RGB(112, 96, 96);

// The bar classes name the class library's split cursors; without them the
// system's sizing arrows stand in.
void RegisterBarClasses()
{
    // Set only when both classes registered, so after a failure the next bar tries again.
    static bool registered = false;
    if (registered)
        return;
    const HINSTANCE module = AfxGetInstanceHandle();
    struct BarClass {
        const wchar_t* name;
        UINT cursorId;
        const wchar_t* fallbackCursor;
    };
    const BarClass classes[] = {
        {CQVSplitterWin::kStackedClass, AFX_IDC_VSPLITBAR, IDC_SIZENS},
        {CQVSplitterWin::kSideBySideClass, AFX_IDC_HSPLITBAR, IDC_SIZEWE},
    };
    bool all = true;
    for (const BarClass& bar : classes) {
        WNDCLASSW wc{};
        // CS_DBLCLKS is needed for double-clicks to arrive at all; the redraw styles repaint the
        // whole bar on a resize, which the centred grip needs.
        wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
        wc.lpfnWndProc = ::DefWindowProcW;
        wc.hInstance = module;
        wc.hCursor = ::LoadCursorW(module, MAKEINTRESOURCEW(bar.cursorId));
        if (!wc.hCursor)
            wc.hCursor = ::LoadCursorW(nullptr, bar.fallbackCursor);
        wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = bar.name;
        // The call stands before all, so a failure of the first class does not skip the second.
        all = AfxRegisterClass(&wc) && all;
    }
    registered = all;
}

}  // namespace

IMPLEMENT_DYNAMIC(CQVSplitterWin, CWnd)

BEGIN_MESSAGE_MAP(CQVSplitterWin, CWnd)
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_CAPTURECHANGED()
    ON_WM_PAINT()
END_MESSAGE_MAP()

CQVSplitterWin::CQVSplitterWin(bool sideBySide, int barLength) : CQVSplitterIFace(sideBySide, barLength) {}

CQVSplitterWin::~CQVSplitterWin()
{
    // Must precede DestroyWindow: erasing the track line reads the bar's window rectangle.
    EndTracking();
    if (m_hWnd)
        DestroyWindow();
}

BOOL CQVSplitterWin::CreateBarWindow(const CRect& rect, CWnd* parent, UINT id, bool visible)
{
    RegisterBarClasses();
    const DWORD style = WS_CHILD | WS_CLIPSIBLINGS | (visible ? WS_VISIBLE : 0);
    return CreateEx(0, m_bSideBySide ? kSideBySideClass : kStackedClass, L"", style, rect, parent, id);
}

void CQVSplitterWin::ShowBar(bool show)
{
    if (m_hWnd)
        ::ShowWindow(m_hWnd, show ? SW_SHOW : SW_HIDE);
}

void CQVSplitterWin::HideBar()
{
    ShowBar(false);
}

void CQVSplitterWin::ShowBar()
{
    ShowBar(true);
}

void CQVSplitterWin::MoveAlongAxis(int delta)
{
    MoveResize(m_bSideBySide ? delta : 0, m_bSideBySide ? 0 : delta, 0, 0);
}

// dx and dy are shifts from the bar's present position; the size is absolute.
void CQVSplitterWin::PlaceBar(int dx, int dy, int width, int height)
{
    PlaceBy(width, height, dx, dy, SWP_FRAMECHANGED);
}

void CQVSplitterWin::GetTrackLimits(int& low, int& high)
{
    CRect client;
    const HWND parent = ::GetParent(m_hWnd);
    if (parent)
        ::GetClientRect(parent, &client);
    const int border = ::GetSystemMetrics(m_bSideBySide ? SM_CXBORDER : SM_CYBORDER);
    low = (m_bSideBySide ? client.left : client.top) + border;
    high = (m_bSideBySide ? client.right : client.bottom) - border;

    // Only a bar of the same orientation can be in the way. Without one, the parent's client area
    // less a border is the whole range.
    CQVSplitterIFace* ancestor = FindAncestor(m_bSideBySide);
    const CWnd* ancestorBar = ancestor ? ancestor->GetWindow() : nullptr;
    if (!ancestorBar || !ancestorBar->m_hWnd || !parent)
        return;
    CRect mine;
    CRect theirs;
    ::GetClientRect(m_hWnd, &mine);
    ::MapWindowPoints(m_hWnd, parent, reinterpret_cast<POINT*>(&mine), 2);
    ::GetClientRect(ancestorBar->m_hWnd, &theirs);
    ::MapWindowPoints(ancestorBar->m_hWnd, parent, reinterpret_cast<POINT*>(&theirs), 2);
    const int theirNear = m_bSideBySide ? theirs.left : theirs.top;
    const int theirFar = m_bSideBySide ? theirs.right : theirs.bottom;
    const int myNear = m_bSideBySide ? mine.left : mine.top;
    if (theirNear < 0 || theirFar > high)
        return;
    // With an ancestor bar at 200 to 204, a bar at 400 gets a low limit of 204, while a bar at 100
    // gets a high limit of 196, leaving room for its own thickness.
    if (theirNear < myNear)
        low = theirFar;
    else
        high = theirNear - kSplitBarThickness;
}

void CQVSplitterWin::OnDraw(IQVGraphics& graphics)
{
    const CRect client = ClientRect();
    const int w = client.Width();
    const int h = client.Height();
    const int halfGrip = kSplitGripLength / 2;
    CQVBrush band;
    band.foreground = QVColor::FromRgb(160, 168, 168);
    CQVBrush grip;
    grip.foreground = QVColor::FromRgb(176, 200, 216);
    auto fill = [&graphics](int x, int y, int width, int height, const CQVBrush& brush) {
        graphics.BeginPath();
        graphics.AddRectangle(x, y, width, height);
        graphics.FillPath(brush);
    };

    // Without smoothing the rectangles keep hard pixel edges.
    graphics.SetAntiAlias(false);
    graphics.PushClipRect(0, 0, w, h);
    if (m_bSideBySide) {
        fill(0, 0, w, h / 2 - halfGrip, band);
        fill(0, h / 2 + halfGrip, w, h / 2 - halfGrip, band);
        fill(0, h / 2 - halfGrip, kSplitBarThickness, kSplitGripLength, grip);
    } else {
        fill(0, 0, w / 2 - halfGrip, h, band);
        fill(w / 2 + halfGrip, 0, w / 2 - halfGrip, h, band);
        fill(w / 2 - halfGrip, 0, kSplitGripLength, kSplitBarThickness, grip);
    }
    graphics.PopClip();
}

// In XOR mode a second draw at the same delta restores the screen. Each line must therefore be
// erased with the delta it was drawn with, and before the bar itself moves.
void CQVSplitterWin::DrawTrackLine(int delta)
{
    CRect bar;
    ::GetWindowRect(m_hWnd, &bar);
    const int middle = kSplitBarThickness / 2;
    if (m_bSideBySide) {
        ::MoveToEx(m_hTrackDC, bar.left + middle + delta, bar.top, nullptr);
        ::LineTo(m_hTrackDC, bar.left + middle + delta, bar.bottom);
    } else {
        ::MoveToEx(m_hTrackDC, bar.left, bar.top + middle + delta, nullptr);
        ::LineTo(m_hTrackDC, bar.right, bar.top + middle + delta);
    }
}

void CQVSplitterWin::EndTracking()
{
    if (!m_hTrackDC)
        return;
    // Erases the line still on screen. After that the old pen goes back in before the track pen is
    // deleted, as a pen selected into a DC must not be.
    DrawTrackLine(m_nTrackDelta);
    ::SelectObject(m_hTrackDC, m_hOldPen);
    ::SetROP2(m_hTrackDC, m_nOldRop);
    ::ReleaseDC(nullptr, m_hTrackDC);
    ::DeleteObject(m_hTrackPen);
    m_hTrackDC = nullptr;
    m_hTrackPen = nullptr;
    m_hOldPen = nullptr;
}

void CQVSplitterWin::OnLButtonDown(UINT, CPoint point)
{
    // A press during a drag is ignored; it would overwrite the open DC and pen.
    if (IsTracking() || ::GetCapture() == m_hWnd)
        return;
    HDC screen = ::GetDC(nullptr);
    if (!screen)
        return;
    m_ptPress = point;
    m_hTrackDC = screen;
    m_hTrackPen = ::CreatePen(PS_SOLID, kSplitBarThickness, kTrackLineColor);
    m_hOldPen = ::SelectObject(m_hTrackDC, m_hTrackPen);
    m_nOldRop = ::SetROP2(m_hTrackDC, R2_XORPEN);
    m_nTrackDelta = 0;
    ::SetCapture(m_hWnd);
    // The first move begins by erasing at delta 0, so a line has to be there already.
    DrawTrackLine(0);
}

void CQVSplitterWin::OnMouseMove(UINT, CPoint point)
{
    if (!IsTracking())
        return;
    const HWND parent = ::GetParent(m_hWnd);
    // Both points go into the parent's coordinates, the ones GetTrackLimits answers in.
    CPoint current = point;
    CPoint press = m_ptPress;
    ::MapWindowPoints(m_hWnd, parent, &current, 1);
    ::MapWindowPoints(m_hWnd, parent, &press, 1);
    int low = 0;
    int high = 0;
    GetTrackLimits(low, high);
    // std::clamp needs low <= high, which the limits may not meet in a cramped window. For a press
    // at 300, a pointer at 650 and a high limit of 599, the delta is 299.
    const int along = std::clamp(int(m_bSideBySide ? current.x : current.y), low, std::max(low, high));
    const int delta = along - (m_bSideBySide ? press.x : press.y);
    // Back at the press point the line returns there too, so that letting go
    // moves nothing.
    if (delta == m_nTrackDelta || !CanMoveBar(delta))
        return;
    // Reached only for an accepted delta; at a refused one the line stays at the last good place.
    DrawTrackLine(m_nTrackDelta);
    DrawTrackLine(delta);
    m_nTrackDelta = delta;
}

void CQVSplitterWin::OnLButtonUp(UINT, CPoint)
{
    if (!IsTracking())
        return;
    const int delta = m_nTrackDelta;
    // Comes before ReleaseCapture, which sends WM_CAPTURECHANGED at once; OnCaptureChanged then
    // finds the drag already over.
    EndTracking();
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    const HWND parent = ::GetParent(m_hWnd);
    if (!parent || delta == 0)
        return;
    HDWP batch = ::BeginDeferWindowPos(1);
    if (batch)
        batch = ::DeferWindowPos(batch, parent, nullptr, 0, 0, 0, 0,
                                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    MoveBar(delta, m_bSideBySide, true);
    if (batch)
        ::EndDeferWindowPos(batch);
    Invalidate();
}

void CQVSplitterWin::OnLButtonDblClk(UINT flags, CPoint point)
{
    EndTracking();
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    // Shift prefers closing the first side, a plain double-click the second; Collapse falls back
    // to the other side if need be.
    if (IsCollapsed())
        Restore();
    else
        Collapse((flags & MK_SHIFT) != 0, point);
    RefreshWindows();
}

void CQVSplitterWin::OnCaptureChanged(CWnd*)
{
    // Capture taken away mid-drag (a menu, another window): the drag ends
    // without moving anything.
    EndTracking();
    Default();
}

void CQVSplitterWin::OnPaint()
{
    PAINTSTRUCT paint;
    HDC dc = ::BeginPaint(m_hWnd, &paint);
    if (!dc)
        return;
    CRect update(paint.rcPaint);
    // An empty update rectangle would clip everything away, so the whole client area is painted
    // instead.
    if (update.IsRectEmpty())
        ::GetClientRect(m_hWnd, &update);
    ::IntersectClipRect(dc, update.left, update.top, update.right, update.bottom);
    {
        // The inner block destroys the drawing object before EndPaint gives the DC back.
        CQVGdiPlusDraw graphics;
        if (graphics.ConstructOnPaintDC(dc) == 0)
            OnDraw(graphics);
    }
    ::EndPaint(m_hWnd, &paint);
}
