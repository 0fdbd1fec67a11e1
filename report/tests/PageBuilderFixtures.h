#pragma once
// Shared pieces of the layout tests: fixed contents metrics, the document's
// text styles, and a plain-text dump of a page list to compare with
// expected pages.

#include "document/Section.h"
#include "document/TextStyle.h"
#include "report/ContentsMeasurer.h"
#include "report/KavPageExport.h"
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

// The document's ten text styles; kind k is styles[k].
struct DocumentStyles {
    DocumentStyles();
    // Installs the styles as the data's and turns UseTextStyles on.
    void UseIn(ReportBuildData& data);

    std::array<KavTextStyle, kLastTextStyleKind + 1> styles{};
};

// One line per page ("page KIND "NAME"") and one per object beneath it,
// with its payload; rectangles as "%g". Style pointers are named by their
// kind in styles (or "none").
std::wstring DumpPages(const KavPageList& pages, const DocumentStyles* styles);
