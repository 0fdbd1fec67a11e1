/*
 * Builds a GDI+ font together with its family, working on local objects that become members only
 * when both are usable, with a second attempt on another face for callers that need some font.
 */
#include "base/graphics/FontData.h"

using namespace Gdiplus;

Status CQVFontData::Create(const wchar_t* faceName, double size, int style, Unit unit)
{
    // The font goes before the family it was made from; a failed call leaves the holder empty.
    font_.reset();
    family_.reset();
    auto family = std::make_unique<FontFamily>(faceName ? faceName : L"");
    // GetLastStatus clears the status it reports: read it once.
    if (const Status status = family->GetLastStatus(); status != Ok)
        return status;
    // The mask keeps the four QVFontStyle bits: 0x13 becomes 3, bold italic.
    auto font = std::make_unique<Font>(family.get(), REAL(size), style & 0xF, unit);
    if (const Status status = font->GetLastStatus(); status != Ok)
        return status;
    family_ = std::move(family);
    font_ = std::move(font);
    return Ok;
}

bool CQVFontData::CreateWithFallback(const wchar_t* faceName, double size, int style)
{
    if (Create(faceName, size, style, UnitPixel) != Ok)
        Create(L"Arial", size, style, UnitPixel);
    return IsValid();
}

bool CQVFontData::GetLogFont(LOGFONTW* logFont) const
{
    if (!font_ || !logFont)
        return false;
    HDC screen = GetDC(nullptr);
    Status status = GenericError;
    {
        Graphics graphics(screen);
        status = font_->GetLogFontW(&graphics, logFont);
    }
    // The inner block has destroyed the Graphics by now; it must not outlive the device context it
    // draws on.
    ReleaseDC(nullptr, screen);
    return status == Ok;
}
