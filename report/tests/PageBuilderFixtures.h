#pragma once
// Shared pieces of the whole-report layout tests: fixed contents metrics and
// the document's text styles.

#include "document/model/TextStyle.h"
#include "report/ContentsMeasurer.h"
#include "report/ReportBuildData.h"

#include <array>
#include <string>

// Metrics that do not depend on the machine's fonts: every character is
// charWidth pixels wide and a line is lineFactor times the font's pixel size.
class FakeContentsMeasurer : public IContentsMeasurer {
public:
    int GetDpi() override { return dpi; }
    bool SetFont(const std::wstring& face, double size, int style) override
    {
        faceName = face;
        pixelSize = size;
        fontStyle = style;
        return true;
    }
    double GetLineHeight() override { return pixelSize * lineFactor; }
    double MeasureWidth(const std::wstring& text) override
    {
        return charWidth * static_cast<double>(text.size() < 256 ? text.size() : 256);
    }

    int dpi = 96;
    double lineFactor = 1;
    double charWidth = 10;
    // The font last set.
    std::wstring faceName;
    double pixelSize = 0;
    int fontStyle = -1;
};

// The document's ten text styles; kind k is styles[k], of size 10 + k so
// that page dumps tell them apart.
struct DocumentStyles {
    DocumentStyles();
    // Installs the styles as the data's and turns UseTextStyles on.
    void UseIn(ReportBuildData& data);

    std::array<KavTextStyle, kLastTextStyleKind + 1> styles{};
};
