/*
 * Draws a static's window text as one line in a face, size, style and colour of its own.
 * CQVTextLabel forwards its calls to an implementation that exists from a successful Create until
 * DestroyLabel; setters called at other times have no effect, and a new implementation starts from
 * the default look. Draw hands the window text to OnDraw, which builds the font and brush afresh
 * from the stored values.
 */
#include "framework/controls/TextLabel.h"

#include "base/graphics/FontData.h"
#include "base/graphics/GdiPlusDraw.h"

void CQVTextLabelImp::SetFontName(const wchar_t* faceName)
{
    m_faceName = faceName ? faceName : L"";
    InvalidateWithErase();
}

int CQVTextLabelImp::OnDraw(IQVGraphics& graphics, const wchar_t* text)
{
    CQVFont font;
    if (!font.CreateWithFallback(m_faceName, m_fontSize, m_fontStyle))
        return -1;
    CQVBrush brush;
    brush.foreground = QVColor::FromRgb(GetRValue(m_color), GetGValue(m_color), GetBValue(m_color));
    return graphics.DrawText(0, 0, text, -1, font, &brush, nullptr);
}

CQVTextLabelImpWin::~CQVTextLabelImpWin()
{
    GiveWindowBack();
}

void CQVTextLabelImpWin::SetText(const wchar_t* text)
{
    if (!m_hWnd)
        return;
    SetWindowText(text ? text : L"");
    InvalidateWithErase();
}

CString CQVTextLabelImpWin::GetText() const
{
    CString text;
    if (m_hWnd)
        GetWindowText(text);
    return text;
}

void CQVTextLabelImpWin::GetClientRect(RECT* rect) const
{
    *rect = RECT{};
    if (m_hWnd)
        ::GetClientRect(m_hWnd, rect);
}

void CQVTextLabelImpWin::PaintBackground(HDC dc, const RECT& client)
{
    if (!(GetExStyle() & WS_EX_TRANSPARENT))
        ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_BTNFACE));
}

void CQVTextLabelImpWin::Draw(CQVGdiPlusDraw& graphics)
{
    // GetText returns a temporary string that lives until OnDraw has returned, so the text pointer
    // stays valid throughout the drawing.
    OnDraw(graphics, GetText());
}

void CQVTextLabelImpWin::InvalidateWithErase()
{
    if (m_hWnd)
        Invalidate(TRUE);
}

CQVTextLabel::~CQVTextLabel()
{
    DestroyLabel();
}

bool CQVTextLabel::Create(HWND hWnd)
{
    // The old label goes first, before the new handle is checked, so a Create that fails leaves no
    // implementation at all.
    DestroyLabel();
    if (!hWnd || !::IsWindow(hWnd) || CWnd::FromHandlePermanent(hWnd))
        return false;
    auto imp = std::make_unique<CQVTextLabelImpWin>();
    if (!imp->SubclassWindow(hWnd))
        return false;
    // Stored only once subclassing has worked, so the other methods need to test nothing but
    // m_imp.
    m_imp = std::move(imp);
    return true;
}

void CQVTextLabel::DestroyLabel()
{
    if (m_imp)
        m_imp->Detach();
    m_imp.reset();
}

void CQVTextLabel::SetText(const wchar_t* text)
{
    if (m_imp)
        m_imp->SetText(text);
}

CString CQVTextLabel::GetText() const
{
    return m_imp ? m_imp->GetText() : CString();
}

void CQVTextLabel::SetColor(COLORREF color)
{
    if (m_imp)
        m_imp->SetColor(color);
}

void CQVTextLabel::SetFontStyle(int style)
{
    if (m_imp)
        m_imp->SetFontStyle(style);
}

void CQVTextLabel::SetFontName(const wchar_t* faceName)
{
    if (m_imp)
        m_imp->SetFontName(faceName);
}

void CQVTextLabel::SetFontSize(double size)
{
    if (m_imp)
        m_imp->SetFontSize(size);
}
