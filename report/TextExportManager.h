#pragma once
// Cuts a section's note into the pieces that fit successive text frames:
// first the text frames of the pages that carry the section's pictures, then
// the frames of text-only overflow pages placed around the template's title.

#include "base/graphics/Geometry.h"
#include "base/textlayout/TextFrameRuns.h"

#include <cstdint>
#include <vector>

class CQVTextObject;

// The part of the note that one frame takes.
struct TextFrameChunk {
    int32_t firstChar = 0;
    int32_t endChar = -1;  // the first character that did not fit; -1: the rest of the note
    DoubleRect rect;       // fractions of the page
    TextFrameRuns runs;    // tenths of a millimetre from the frame's top left
};

// The chunks of one page, in frame order; a flow gives one list per page.
using TextChunkList = std::vector<TextFrameChunk>;
using TextChunkPages = std::vector<TextChunkList>;

// What the flow reads of a page template (fractions of the page).
struct TextFlowFrames {
    std::vector<DoubleRect> textFrames;
    DoubleRect titleRect;  // the first title frame; all 0 without one
    bool hasPictureFrames = false;
};

class CQVTextExportManager {
public:
    virtual ~CQVTextExportManager() = default;
};

class CKavTextExportManager : public CQVTextExportManager {
public:
    // note: not owned, may be null. pictPageCount: the pages that carry
    // pictures; it becomes -1 without picture frames, and every page then
    // uses the text frames. Page size in tenths of a millimetre.
    CKavTextExportManager(CQVTextObject* note, TextFlowFrames frames, int32_t pictPageCount, double pageWidth,
                          double pageHeight);

    // Empties result, then fills it with one chunk list per page. The first
    // pictPageCount lists belong to the picture pages, the rest to overflow
    // pages. A frame that cannot hold even one line is passed over; when no
    // frame of a repeating page can, the rest of the note has no place and
    // the flow ends.
    void FlowText(TextChunkPages& result);
    // The next frame in tenths of a millimetre; appends its chunk (and a new
    // page list when the frame is a page's first).
    DoubleRect NextFrame(TextChunkPages& result);
    DoubleRect NextOverflowFrame(TextChunkPages& result);

    // Built on first use: above and below the title, as wide as the title.
    const std::vector<DoubleRect>& GetOverflowFrames();
    int32_t GetPictPageCount() const { return pictPageCount_; }

private:
    DoubleRect ToPage(const DoubleRect& fractions) const;
    // True when the frame just handed out was the last of a page whose
    // frames repeat on every following page (overflow pages, or every page
    // without picture frames).
    bool EndsRepeatingPage() const;

    CQVTextObject* note_;  // not owned
    int32_t pictPageCount_;
    double pageWidth_;
    double pageHeight_;
    TextFlowFrames frames_;
    int32_t pageIndex_ = 0;
    int32_t textFrameIndex_ = 0;
    int32_t overflowFrameIndex_ = 0;
    std::vector<DoubleRect> overflowFrames_;
    bool lastWasOverflow_ = false;
};
