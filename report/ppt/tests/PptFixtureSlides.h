#pragma once
// Fixture pages for the writer's tests: each page a list of text boxes and
// pictures placed by page fractions, written through the writer's shape
// operations as the report's page objects are.

#include "TestFiles.h"
#include "TestPictures.h"
#include "report/ppt/PPTWriter.h"

#include <string>
#include <vector>

struct FixtureShape {
    enum Kind { kText, kPicture } kind = kText;
    DoubleRect rect;               // fractions of the page
    std::wstring text;             // text boxes
    PptStyleRuns runs;             // text boxes; empty: one plain run
    std::vector<int32_t> fonts;    // document font index of each character run
    std::wstring picturePath;      // pictures
    int pictureWidth = 0;          // pixels
    int pictureHeight = 0;
};

class FixtureSlides : public PptSlideContent {
public:
    std::vector<std::vector<FixtureShape>> pages;
    std::vector<std::vector<uint32_t>> shapeIds;  // filled while writing

    size_t PageCount() const override { return pages.size(); }
    bool WritePageShapes(PPTWriter& writer, size_t page) override;
};
