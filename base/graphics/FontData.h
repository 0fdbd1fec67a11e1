#pragma once
// A GDI+ font with the family it was made from, and the font object that the
// drawing interface takes.

#include "base/graphics/GdiPlus.h"

#include <memory>

enum QVFontStyle : int {
    kFontBold = 1,
    kFontItalic = 2,
    kFontUnderline = 4,
    kFontStrikeOut = 8,
};

class CQVFontData {
public:
    CQVFontData() = default;
    virtual ~CQVFontData() = default;
    CQVFontData(const CQVFontData&) = delete;
    CQVFontData& operator=(const CQVFontData&) = delete;

    // Replaces font and family; the GDI+ status of the step that failed, or Ok.
    Gdiplus::Status Create(const wchar_t* faceName, double size, int style, Gdiplus::Unit unit);
    // In pixels; a face that cannot be made falls back to "Arial". True when a font exists.
    bool CreateWithFallback(const wchar_t* faceName, double size, int style);
    // The logical font as seen on the screen.
    bool GetLogFont(LOGFONTW* logFont) const;

    Gdiplus::Font* GetFont() const { return font_.get(); }
    Gdiplus::FontFamily* GetFamily() const { return family_.get(); }
    bool IsValid() const { return font_ != nullptr; }

private:
    std::unique_ptr<Gdiplus::FontFamily> family_;  // owned
    std::unique_ptr<Gdiplus::Font> font_;          // owned; made from family_
};

// The font the drawing interface takes: made for one drawing or measuring
// step and released with it.
class CQVFont : public CQVFontData {
public:
    CQVFont() = default;
};
