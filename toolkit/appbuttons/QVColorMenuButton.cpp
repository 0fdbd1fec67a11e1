/*
 * Keeps a colour record in each button and a process-wide map from command id to the last picked
 * record. A pick goes through SetColor, which updates both; SetAppColor changes only the button,
 * so showing a selection's colour does not count as a pick. Buttons with the same command id share
 * one map entry.
 */
#include "QVColorMenuButton.h"

#include "base/win/ColorChooser.h"

#include <algorithm>
#include <map>

IMPLEMENT_SERIAL(CColorMenuButton, CZYSPColorMenuButton, VERSIONABLE_SCHEMA | 1)

namespace {

std::map<UINT, QVColor>& AppColors()
{
    static std::map<UINT, QVColor> colors;
    return colors;
}

} // namespace

CColorMenuButton::CColorMenuButton()
{
    InitAppColor();
}

CColorMenuButton::CColorMenuButton(UINT id, LPCWSTR label, CPalette* palette)
    : CZYSPColorMenuButton(id, label, palette)
{
    InitAppColor();
}

void CColorMenuButton::InitAppColor()
{
    // Starts from a blank record, so an automatic colour carries nothing but the mark.
    m_appColor = QVColor();
    if (GetColor() == kZYSPAutomaticColor)
        m_appColor.flag = kQVAutomaticColorMark;
    else
        m_appColor = QVColor::FromColorRef(GetColor());
}

void CColorMenuButton::CopyFrom(const CZYSPToolbarButton& source)
{
    CZYSPColorMenuButton::CopyFrom(source);
    // Any other kind of toolbar button has no record to copy, and this one keeps its own.
    if (const auto* button = dynamic_cast<const CColorMenuButton*>(&source))
        m_appColor = button->m_appColor;
}

BOOL CColorMenuButton::IsPaletteColor(COLORREF color) const
{
    const ZYSPColorList& colors = GetColors();
    return std::find(colors.begin(), colors.end(), color) != colors.end();
}

void CColorMenuButton::SetColor(COLORREF color, BOOL notifyOthers)
{
    AppColors().erase(m_nID);
    if (color == kZYSPAutomaticColor)
        m_appColor.flag = kQVAutomaticColorMark;
    else if (IsPaletteColor(color))
        m_appColor = QVColor::FromColorRef(color);
    // A colour outside the palette came from the dialog, which set it.
    AppColors()[m_nID] = m_appColor;
    // The map is already up to date here, so a command sent from the base class finds the new
    // colour.
    if (color != kZYSPAutomaticColor)
        CZYSPColorMenuButton::SetColor(color, notifyOthers);
}

BOOL CColorMenuButton::OpenColorPickerDialog(COLORREF initial, COLORREF& chosen)
{
    // Remembered before the dialog takes the focus; the window may be gone when it closes, hence
    // the IsWindow test.
    const HWND focus = ::GetFocus();
    ColorChooser chooser;
    chooser.SetInitialColor(initial);
    const BOOL picked = chooser.Run();
    if (picked) {
        chosen = chooser.GetColor();
        // Must be set before SetColor gets the same colour: for one outside the palette, SetColor
        // stores m_appColor as it finds it.
        m_appColor = QVColor::FromColorRef(chosen);
    }
    if (focus && ::IsWindow(focus))
        ::SetFocus(focus);
    return picked;
}

void CColorMenuButton::SetAppColor(const QVColor& color)
{
    m_appColor = color;
    // Written directly, not through SetColor, which would change the command's map entry. Red,
    // green and blue are value[1] to value[3].
    m_Color = RGB(color.value[1], color.value[2], color.value[3]);
    if (m_pWndParent && m_pWndParent->GetSafeHwnd()) {
        m_pWndParent->InvalidateRect(&m_rect);
        m_pWndParent->UpdateWindow();
    }
}

void CColorMenuButton::ResetAppColors()
{
    AppColors().clear();
}

void LookupCommandColor(UINT id, QVColor& color)
{
    const auto found = AppColors().find(id);
    if (found != AppColors().end())
        color = found->second;
}
