#pragma once
// What the contents pages measure: the resolution of the screen and, in the
// contents font, the line height and the width of a title. The program
// measures on the screen; tests inject fixed metrics.

#include <memory>
#include <string>

class IContentsMeasurer {
public:
    virtual ~IContentsMeasurer() = default;
    // Dots per inch of the measuring surface.
    virtual int GetDpi() = 0;
    // Selects the font; size in pixels of the surface. False when no font
    // could be made (lines then measure 0).
    virtual bool SetFont(const std::wstring& faceName, double pixelSize, int style) = 0;
    // Ascent + descent + external leading, in pixels.
    virtual double GetLineHeight() = 0;
    // The advances of the text's first 256 characters added up, in pixels.
    virtual double MeasureWidth(const std::wstring& text) = 0;
};

// Measures with GDI+ on the screen's device context; lives for one layout.
std::unique_ptr<IContentsMeasurer> MakeScreenContentsMeasurer();
