/*
 * Flows a note through frames until the text or the usable frames run out. FlowText asks NextFrame
 * for a frame, lets the note find the break in it and lays out that range into the chunk that
 * NextFrame appended. NextFrame serves the template's text frames first and then hands over to
 * NextOverflowFrame. The frame indexes are members that FlowText does not reset, so one manager
 * serves one flow.
 */
#include "report/TextExportManager.h"

#include "base/textlayout/TextObject.h"

#include <utility>

namespace {

constexpr double kPageMargin = 200;   // 20 mm from the page edge
constexpr double kTitleGap = 100;     // 10 mm from the title
constexpr double kRoomAroundTitle = 500;

}  // namespace

CKavTextExportManager::CKavTextExportManager(CQVTextObject* note, TextFlowFrames frames, int32_t pictPageCount,
                                             double pageWidth, double pageHeight)
    : note_(note),
      pictPageCount_(frames.hasPictureFrames ? pictPageCount : -1),
      pageWidth_(pageWidth),
      pageHeight_(pageHeight),
      frames_(std::move(frames))
{
}

DoubleRect CKavTextExportManager::ToPage(const DoubleRect& f) const
{
    return {f.left * pageWidth_, f.top * pageHeight_, f.right * pageWidth_, f.bottom * pageHeight_};
}

// Frames are worked out in tenths of a millimetre and stored as page fractions. On a page 2970
// high, a title from 0.05 to 0.1 lies at 148.5 to 297: too near the top for a frame above it,
// while the frame below runs from 397 to 2770.
const std::vector<DoubleRect>& CKavTextExportManager::GetOverflowFrames()
{
    if (!overflowFrames_.empty())
        return overflowFrames_;
    const double w = pageWidth_;
    const double h = pageHeight_;
    const DoubleRect& t = frames_.titleRect;
    const DoubleRect fullPage{kPageMargin / w, kPageMargin / h, (w - kPageMargin) / w, (h - kPageMargin) / h};
    if (t.left == t.right || t.top == t.bottom) {
        overflowFrames_.push_back(fullPage);
        return overflowFrames_;
    }
    // The limit of 500 leaves at least 200 for text after the margin of 200 and the gap of 100.
    if (t.top * h >= kRoomAroundTitle)
        overflowFrames_.push_back({t.left, kPageMargin / h, t.right, (t.top * h - kTitleGap) / h});
    if (t.bottom * h <= h - kRoomAroundTitle)
        overflowFrames_.push_back({t.left, (t.bottom * h + kTitleGap) / h, t.right, (h - kPageMargin) / h});
    // With no room on either side, the frame takes the title's width over the full height between
    // the margins, across the title itself.
    if (overflowFrames_.empty())
        overflowFrames_.push_back({t.left, kPageMargin / h, t.right, (h - kPageMargin) / h});
    return overflowFrames_;
}

DoubleRect CKavTextExportManager::NextFrame(TextChunkPages& result)
{
    const int32_t frameCount = static_cast<int32_t>(frames_.textFrames.size());
    if ((pictPageCount_ == -1 || pageIndex_ < pictPageCount_) && frameCount > 0) {
        bool pictPagesUsedUp = false;
        if (textFrameIndex_ >= frameCount) {
            textFrameIndex_ = 0;
            ++pageIndex_;
            // On reaching the count, the call falls through to the overflow frames. pageIndex_
            // then no longer passes the test above, so later calls go there directly.
            pictPagesUsedUp = pictPageCount_ != -1 && pageIndex_ == pictPageCount_;
        }
        if (!pictPagesUsedUp) {
            if (textFrameIndex_ == 0)
                result.emplace_back();
            const DoubleRect& frame = frames_.textFrames[static_cast<size_t>(textFrameIndex_)];
            TextFrameChunk chunk;
            chunk.rect = frame;
            result.back().push_back(std::move(chunk));
            ++textFrameIndex_;
            lastWasOverflow_ = false;
            return ToPage(frame);
        }
    }
    return NextOverflowFrame(result);
}

DoubleRect CKavTextExportManager::NextOverflowFrame(TextChunkPages& result)
{
    const std::vector<DoubleRect>& frames = GetOverflowFrames();
    if (overflowFrameIndex_ >= static_cast<int32_t>(frames.size())) {
        overflowFrameIndex_ = 0;
        ++pageIndex_;
    }
    if (overflowFrameIndex_ == 0)
        result.emplace_back();
    const DoubleRect& frame = frames[static_cast<size_t>(overflowFrameIndex_)];
    TextFrameChunk chunk;
    chunk.rect = frame;
    result.back().push_back(std::move(chunk));
    ++overflowFrameIndex_;
    lastWasOverflow_ = true;
    return ToPage(frame);
}

bool CKavTextExportManager::EndsRepeatingPage() const
{
    // A picture page never counts as repeating: the frames that follow it may be larger and still
    // take the line.
    if (lastWasOverflow_)
        return overflowFrameIndex_ >= static_cast<int32_t>(overflowFrames_.size());
    return pictPageCount_ == -1 && textFrameIndex_ >= static_cast<int32_t>(frames_.textFrames.size());
}

void CKavTextExportManager::FlowText(TextChunkPages& result)
{
    result.clear();
    if (!note_ || note_->GetLength() == 0 || frames_.textFrames.empty())
        return;
    // Overflow frames are fractions of the page: without a page there is nowhere to put them.
    if (!(pageWidth_ > 0) || !(pageHeight_ > 0))
        return;
    int32_t start = 0;
    for (;;) {
        const DoubleRect frame = NextFrame(result);
        // Taken after NextFrame, which may add a list and so move the existing ones in memory.
        TextChunkList& page = result.back();
        const int32_t end = note_->FindBreakPosition(frame, start);
        if (end == CQVTextObject::kBreakNothingFits) {
            // The frame stays empty and the text goes on in the next one. A
            // repeating page that took nothing shows that no later page can
            // take the next line either: the flow ends there.
            page.pop_back();
            // The page is empty only if none of its frames took text. An empty list of a picture
            // page is kept, so that later lists still match their pages.
            if (page.empty() && EndsRepeatingPage()) {
                result.pop_back();
                return;
            }
            continue;
        }
        TextFrameChunk& chunk = page.back();
        note_->LayoutRange(chunk.runs, frame, start);
        chunk.firstChar = start;
        chunk.endChar = end;
        // A break that does not move forward would never end.
        if (end == CQVTextObject::kBreakRestFits || end <= start)
            return;
        start = end;
    }
}
