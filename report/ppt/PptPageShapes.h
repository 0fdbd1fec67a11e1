#pragma once
// The report's laid-out pages as slide content: each page object becomes a
// linked picture frame or a text box with its text and style runs. The page
// objects are only read; other outputs may use the same pages afterwards.

#include "report/KavPageExport.h"
#include "report/PageBuilder.h"
#include "report/ReportBuildData.h"
#include "report/ppt/PPTWriter.h"

#include <cstdint>
#include <string>

struct KavTextStyle;

class PptPageShapes : public PptSlideContent {
public:
    // pages: not owned, outlive this.
    explicit PptPageShapes(const KavPageList& pages, PptImageSource images = {});

    size_t PageCount() const override { return pages_.size(); }
    bool WritePageShapes(PPTWriter& writer, size_t page) override;

    // A simple text as written: line breaks (LF, CR or CR LF) become the
    // line break inside a paragraph (U+000B).
    static std::wstring SimpleTextChars(const std::wstring& text);
    // The style runs of one text in one style (null: the default format);
    // placement -1 for none.
    static PptStyleRuns SingleStyleRuns(PPTWriter& writer, size_t length, const KavTextStyle* style,
                                        int32_t placement);
    // The box of a picture's description: below the frame, as high as the
    // frame (or, turned by a quarter, as its width), in page fractions.
    static DoubleRect DescriptionRect(const DoubleRect& frame, int32_t rotation);

private:
    void WritePicture(PPTWriter& writer, const KavObjExport& object);
    void WriteTextFrame(PPTWriter& writer, const KavObjExport& object);
    std::wstring ImagePath(uint32_t id) const;
    bool ImageSize(uint32_t id, int& width, int& height) const;

    const KavPageList& pages_;
    PptImageSource images_;
};
