/*
 * Turns a dialog's static into a clickable link in three layers. CQVHLinkStaticImp holds text,
 * target, colours and hover state and draws them; CQVHLinkStaticImpWin feeds it mouse messages
 * from the subclassed window; CQVHLinkStatic owns that window object and forwards to it. Mouse
 * moves and leaves change the hover flag, and a change repaints through Redraw, which leads back
 * to OnDraw. Create has to come before the wrapper's setters, which do nothing without a window
 * object.
 */
#include "framework/controls/HLinkStatic.h"

#include "base/graphics/FontData.h"
#include "base/graphics/GdiPlusDraw.h"
#include "framework/BaseApplication.h"
#include "framework/res/FrameworkResource.h"

namespace {

const UINT kLinkCursorResource = IDC_LINK_HAND;

}  // namespace

HCURSOR GetLinkCursor()
{
    // Loaded once, at the first call; later calls return the same handle.
    static const HCURSOR cursor = [] {
        HCURSOR own = ::LoadCursorW(AfxGetResourceHandle(), MAKEINTRESOURCEW(kLinkCursorResource));
        return own ? own : ::LoadCursorW(nullptr, IDC_HAND);
    }();
    return cursor;
}

// ---- Portable part ----

void CQVHLinkStaticImp::SetHoverColor(COLORREF color, bool redraw)
{
    m_hoverColor = QVColor::FromColorRef(color);
    if (redraw)
        Redraw();
}

void CQVHLinkStaticImp::SetLinkColor(COLORREF color)
{
    m_linkColor = QVColor::FromColorRef(color);
}

void CQVHLinkStaticImp::SetText(const wchar_t* text, const wchar_t* target)
{
    // A null pointer is stored as an empty string. Nothing is repainted here, so new text shows at
    // the next draw.
    m_text = text ? text : L"";
    m_target = target ? target : L"";
}

bool CQVHLinkStaticImp::SetHovering(bool hovering)
{
    // Reporting only real changes keeps a stream of mouse moves from repainting the link each
    // time.
    if (m_hovering == hovering)
        return false;
    m_hovering = hovering;
    return true;
}

int CQVHLinkStaticImp::OnDraw(IQVGraphics& graphics)
{
    if (!m_hoverColor)
        m_hoverColor = QVColor();
    if (!m_linkColor)
        m_linkColor = QVColor();
    CQVBrush brush;
    brush.foreground = m_hovering ? *m_hoverColor : *m_linkColor;
    CQVFont font;
    // Without a usable font nothing is drawn and the caller gets -1.
    if (!font.CreateWithFallback(L"Arial", 12.0, 0))
        return -1;
    return graphics.DrawText(0, 0, m_text, m_text.GetLength(), font, &brush, nullptr);
}

void CQVHLinkStaticImp::OnClick(POINT)
{
    if (m_target.IsEmpty())
        return;
    if (CQVBaseApplication* app = GetQVApplication())
        app->OpenUrl(m_target.GetString());
}

// ---- Window ----

BEGIN_MESSAGE_MAP(CQVHLinkStaticImpWin, CQVDrawnStatic)
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()

CQVHLinkStaticImpWin::~CQVHLinkStaticImpWin()
{
    // Called in this body, while the object is still a complete CQVHLinkStaticImpWin, before the
    // base destructors run.
    GiveWindowBack();
}

void CQVHLinkStaticImpWin::PreSubclassWindow()
{
    CQVDrawnStatic::PreSubclassWindow();
    ModifyStyle(0, SS_NOTIFY);
}

void CQVHLinkStaticImpWin::Draw(CQVGdiPlusDraw& graphics)
{
    OnDraw(graphics);
}

void CQVHLinkStaticImpWin::OnMouseMove(UINT flags, CPoint point)
{
    // Windows sends one leave message per request, so a request is made when none is pending. If
    // it fails, the flag stays false and the next move tries again.
    if (!m_tracking) {
        TRACKMOUSEEVENT track = {sizeof track, TME_LEAVE, m_hWnd, HOVER_DEFAULT};
        m_tracking = ::TrackMouseEvent(&track) != FALSE;
    }
    if (SetHovering(true))
        Redraw();
    CQVDrawnStatic::OnMouseMove(flags, point);
}

void CQVHLinkStaticImpWin::OnMouseLeave()
{
    // The request is used up by this message; without the reset, the next visit would get no leave
    // message and the link would stay in its hover colour.
    m_tracking = false;
    if (SetHovering(false))
        Redraw();
    CQVDrawnStatic::OnMouseLeave();
}

void CQVHLinkStaticImpWin::OnLButtonDown(UINT flags, CPoint point)
{
    OnClick(point);
    CQVDrawnStatic::OnLButtonDown(flags, point);
}

BOOL CQVHLinkStaticImpWin::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message)
{
    // Over this link only: the window class, shared by every static, keeps its cursor.
    if (hitTest == HTCLIENT) {
        ::SetCursor(GetLinkCursor());
        // TRUE ends the cursor processing, so the default handling does not replace the hand.
        return TRUE;
    }
    return CQVDrawnStatic::OnSetCursor(wnd, hitTest, message);
}

// ---- Wrapper ----

CQVHLinkStatic::~CQVHLinkStatic()
{
    Detach();
}

bool CQVHLinkStatic::Create(UINT id, CWnd* parent, COLORREF hoverColor, COLORREF linkColor)
{
    Detach();
    // The previous object, with its text and target, is destroyed here, so SetText is needed again
    // after each Create.
    m_imp = std::make_unique<CQVHLinkStaticImpWin>();
    // The object is kept even when subclassing fails, so later setters still store their values.
    const bool subclassed = parent && m_imp->SubclassDlgItem(id, parent);
    m_imp->SetHoverColor(hoverColor, true);
    m_imp->SetLinkColor(linkColor);
    return subclassed;
}

void CQVHLinkStatic::Detach()
{
    // The object itself stays, so GetImp remains non-null after a detach.
    if (m_imp)
        m_imp->Detach();
}

void CQVHLinkStatic::SetHoverColor(COLORREF color)
{
    if (m_imp)
        m_imp->SetHoverColor(color, true);
}

void CQVHLinkStatic::SetLinkColor(COLORREF color)
{
    if (m_imp)
        m_imp->SetLinkColor(color);
}

void CQVHLinkStatic::SetText(const wchar_t* text, const wchar_t* target)
{
    if (m_imp)
        m_imp->SetText(text, target);
}
