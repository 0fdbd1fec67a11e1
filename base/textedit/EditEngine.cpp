// The selection, caret moves, mouse selection, scrolling and painting of
// CQVEditEngine.

#include "base/textedit/EditEngine.h"

#include "base/graphics/DrawStyles.h"
#include "base/graphics/Graphics.h"
#include "base/text/TextScan.h"
#include "base/textlayout/TextObject.h"

#include <algorithm>
#include <cmath>

namespace {

// Pixels per text unit, with 254 units to the inch: at 96 dpi the scale is about 0.378. The value
// 96 stands in when there is no screen context or the reported resolution is not positive.
double ScreenScale()
{
    HDC screen = ::GetDC(nullptr);
    const int dpi = screen ? ::GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen)
        ::ReleaseDC(nullptr, screen);
    return (dpi > 0 ? dpi : 96) / 254.0;
}

}  // namespace

CQVEditEngine::CQVEditEngine()
{
    mapping_.scale = ScreenScale();
    typingFormat_.Reset();
}

// ---- editing mode and text ----

void CQVEditEngine::BeginEdit(CQVTextObject* text)
{
    // Starting on the text already attached keeps its selection and formats, which AttachText
    // would reset.
    if (text != text_)
        AttachText(text);
    editing_ = true;
}

// Leaving edit mode also drops the text, so calls such as MoveLeft return at their null test. A
// later BeginEdit with the same text attaches it afresh and the selection starts over.
void CQVEditEngine::EndEdit()
{
    editing_ = false;
    text_ = nullptr;
}

void CQVEditEngine::AttachText(CQVTextObject* text)
{
    // This has to come before the assignment below, because EndEdit sets text_ to null.
    if (editing_)
        EndEdit();
    text_ = text;
    ResetState();
    if (!text_)
        return;
    FitFrameToWindow(0, true);
    UpdateScrollRanges(nullptr);
}

void CQVEditEngine::ResetState()
{
    start_ = end_ = prevStart_ = prevEnd_ = anchor_ = TextCaretPos();
    caretHidden_ = false;
    caretSuspended_ = false;
    mouseSelecting_ = false;
    linesValid_ = true;
    typingMask_ = 0;
    charMask_ = kCharMaskAllFields;
    paraMask_ = kParaMaskAllFields;
    // The formats come from position 0, to match the selection reset above. Without a text or a
    // run the defaults stand in, and the results are marked as known so that they count as up to
    // date.
    const TextCharFormat* run = text_ ? text_->GetCharRun(0) : nullptr;
    const TextParaFormat* para = text_ ? text_->GetParaRun(0) : nullptr;
    charFormat_ = run ? *run : TextCharFormat::Default();
    paraFormat_ = para ? *para : TextParaFormat();
    charFormatState_ = kFormatQueried;
    paraFormatValid_ = true;
}

bool CQVEditEngine::IsReadOnly() const
{
    // With no text attached there is nothing to change, so that case answers true as well.
    return !text_ || text_->IsReadOnly();
}

int CQVEditEngine::TextLength() const
{
    return text_ ? text_->GetLength() : 0;
}

// A position at a line break belongs to two lines, as the end of one and the start of the next.
// Passing false picks the later line, which suits a caret or a selection's start. Passing true
// picks the line that closes there, which suits a selection's end.
TextCaretPos CQVEditEngine::PosWithLine(int pos, bool inclusive) const
{
    return {pos, text_ ? text_->GetLines().LineOfPos(pos, inclusive) : 0};
}

// ---- selection ----

void CQVEditEngine::SetSelection(int start, int end, bool show)
{
    if (!text_)
        return;
    const int length = TextLength();
    // Values out of range widen the selection: a bad start becomes 0, a bad end the length, so (0,
    // -1) selects the whole text. The checks run before the swap, on the values as given: with
    // length 10, (8, 3) becomes 3 to 8, but (12, 4) becomes 0 to 4.
    if (start < 0 || start > length)
        start = 0;
    if (end < 0 || end > length)
        end = length;
    if (end < start)
        std::swap(start, end);
    const TextCaretPos from = PosWithLine(start, false);
    // An empty selection copies the line too. An inclusive lookup could put its end on the line
    // before, and DrawCaret draws nothing when the two lines differ.
    const TextCaretPos to = start == end ? from : PosWithLine(end, true);
    // The start is the fixed end, so that extending moves the end.
    anchor_ = from;
    SetSelectionRaw(from, to, show);
}

void CQVEditEngine::SelectAll()
{
    if (!text_)
        return;
    const int length = TextLength();
    // An empty text also ends here, since its length is 0.
    if (start_.pos == 0 && end_.pos == length)
        return;
    text_->EnsureLayout();
    anchor_ = {0, 0};
    // Passing false for the scroll leaves the view where it is instead of following the selection
    // to the text's end.
    SetSelectionRaw({0, 0}, {length, std::max(0, text_->GetLines().GetCount() - 1)}, false);
    InvalidateAll();
    UpdateWindow();
}

// Expects from not to lie after to. For a range the caller sets anchor_ first, as SetSelection
// does; only an empty selection gets its anchor here.
void CQVEditEngine::SetSelectionRaw(const TextCaretPos& from, const TextCaretPos& to, bool scroll)
{
    prevStart_ = start_;
    prevEnd_ = end_;
    start_ = from;
    end_ = to;
    if (from.pos == to.pos)
        anchor_ = from;
    const TextCaretPos oldFrom = prevStart_, oldTo = prevEnd_;
    UpdateSelection(&oldFrom, &oldTo, true, scroll);
}

void CQVEditEngine::UpdateSelection(const TextCaretPos* oldFrom, const TextCaretPos* oldTo, bool repaintCurrent,
                                    bool scroll)
{
    // Outside edit mode nothing is scrolled or repainted. The new range is already stored by then,
    // so only the formats have to be marked as stale.
    if (!editing_ || !text_) {
        // Not tracked while only shown: the formats are asked for again.
        charFormatState_ = kFormatUnknown;
        paraFormatValid_ = false;
        return;
    }
    // The line numbers come first, because the scrolling and the rectangles below are worked out
    // from them.
    if (!linesValid_) {
        start_.line = text_->GetLines().LineOfPos(start_.pos, false);
        end_.line = start_.pos == end_.pos ? start_.line : text_->GetLines().LineOfPos(end_.pos, true, start_.line);
        linesValid_ = true;
    }
    QueryFormats();
    // Scrolling goes before the repaint requests, since the rectangles are computed with the
    // current scroll offset.
    if (scroll)
        EnsureCaretVisible();
    if (repaintCurrent)
        InvalidateSelection();
    // The former range is invalidated as well, so that its highlight or caret disappears.
    if (oldFrom && oldTo) {
        std::vector<RECT> rects;
        GetSelectionRects(rects, *oldFrom, *oldTo);
        InvalidateRects(rects);
    }
    // A caret that has just moved shows at once and does not wait for the next blink.
    caretHidden_ = false;
}

// Moves the active end to point while anchor_ stays fixed, and sorts the two so that start_ does
// not lie after end_. With the anchor at 5 and the end at 8, a move to 2 selects 2 to 5.
void CQVEditEngine::ExtendTo(const TextCaretPos& point, bool scroll)
{
    if (!text_)
        return;
    const TextCaretPos active = GetActiveEnd();
    if (active == point)
        return;
    const bool wasEmpty = IsSelectionEmpty();
    const TextCaretPos oldCaret = start_;
    prevStart_ = start_;
    prevEnd_ = end_;
    if (anchor_.pos <= point.pos) {
        start_ = anchor_;
        end_ = point;
    } else {
        start_ = point;
        end_ = anchor_;
    }
    // When the range closes up, both ends take the point with its line. The anchor may carry the
    // other line of a line break, and the caret needs both ends on the same one.
    if (start_.pos == end_.pos)
        start_ = end_ = point;
    // The point and the anchor brought their lines with them, so UpdateSelection need not look
    // them up again.
    linesValid_ = true;
    QueryFormats();
    if (scroll)
        EnsureCaretVisible();
    std::vector<RECT> rects;
    // Growing from a caret repaints the old caret and the whole new range. Otherwise only the
    // stretch between the old and the new active end changes: with the anchor at 2 and the end
    // going from 5 to 9, that is 5 to 9. A move across the anchor is covered too, as the stretch
    // then spans both sides.
    if (wasEmpty) {
        GetSelectionRects(rects, oldCaret, oldCaret);
        InvalidateRects(rects);
        InvalidateSelection();
    } else {
        const bool forward = active.pos <= point.pos;
        GetSelectionRects(rects, forward ? active : point, forward ? point : active);
        InvalidateRects(rects);
    }
    caretHidden_ = false;
    UpdateWindow();
}

void CQVEditEngine::CollapseTo(const TextCaretPos& p)
{
    SetSelectionRaw(p, p, true);
}

// Brings the three positions back inside the text after its length or lines have changed, then
// looks up their lines. It asks for no repaint and no scroll, which stays with the caller.
void CQVEditEngine::RefitSelection()
{
    if (!text_)
        return;
    const int length = TextLength();
    start_.pos = std::clamp(start_.pos, 0, length);
    // Using the clamped start as lower bound keeps the order of the ends. With length 4, a range
    // from 6 to 9 becomes a caret at 4.
    end_.pos = std::clamp(end_.pos, start_.pos, length);
    anchor_.pos = std::clamp(anchor_.pos, 0, length);
    const TextLines& lines = text_->GetLines();
    start_.line = lines.LineOfPos(start_.pos, false);
    end_.line = start_.pos == end_.pos ? start_.line : lines.LineOfPos(end_.pos, true, start_.line);
    // The anchor takes over the line of the end it coincides with. A lookup of its own could pick
    // the other line at a line break, and the two would no longer agree.
    anchor_.line = anchor_.pos == start_.pos ? start_.line : anchor_.pos == end_.pos ? end_.line
                                                                                   : lines.LineOfPos(anchor_.pos, false);
    linesValid_ = true;
}

std::pair<int, int> CQVEditEngine::PositionFromPoint(double x, double y, bool afterMark) const
{
    int line = 0;
    const int pos = text_->GetLines().HitTest(x, y, text_->GetWidths(), afterMark, &line);
    return {pos, line};
}

// Takes frame coordinates, which FromFrame turns into text coordinates in the local copies;
// PositionFromPoint expects them already converted. Both need an attached text, so callers test
// text_ first.
TextCaretPos CQVEditEngine::HitTest(double x, double y, bool afterMark) const
{
    text_->FromFrame(x, y);
    const auto [pos, line] = PositionFromPoint(x, y, afterMark);
    return {pos, line};
}

// ---- caret moves ----

int CQVEditEngine::PrevWordStartOf(int pos) const
{
    // The scan answers the index before the word, -1 at the text's start.
    return PrevWordStart(text_->GetText().GetString(), TextLength(), pos) + 1;
}

int CQVEditEngine::NextWordEndOf(int pos) const
{
    // The scan answers -1 for an index it does not accept, and the text's end then takes its
    // place.
    const int end = NextWordEnd(text_->GetText().GetString(), TextLength(), pos);
    return end < 0 ? TextLength() : end;
}

void CQVEditEngine::MoveLeft(bool extend)
{
    if (!text_)
        return;
    if (extend) {
        // The side of the anchor decides the line lookup. Beyond the anchor the moving point is
        // the selection's end and stays on the line it closes; at or before it, it is the start.
        // With the anchor at 3, a step from 6 to 5 is looked up inclusively.
        const TextCaretPos active = GetActiveEnd();
        if (active.pos > 0)
            ExtendTo(PosWithLine(active.pos - 1, active.pos - 1 > anchor_.pos), true);
    } else if (!IsSelectionEmpty()) {
        // Without extending, a range only collapses to its edge; the caret does not go one
        // character further.
        CollapseTo(start_);
    } else if (start_.pos > 0) {
        CollapseTo(PosWithLine(start_.pos - 1, false));
    }
}

void CQVEditEngine::MoveRight(bool extend)
{
    if (!text_)
        return;
    const int length = TextLength();
    if (extend) {
        const TextCaretPos active = GetActiveEnd();
        if (active.pos < length)
            ExtendTo(PosWithLine(active.pos + 1, active.pos + 1 > anchor_.pos), true);
    } else if (!IsSelectionEmpty()) {
        // At its line's end the caret goes to the start of the next line.
        CollapseTo(PosWithLine(end_.pos, false));
    } else if (end_.pos < length) {
        CollapseTo(PosWithLine(end_.pos + 1, false));
    }
}

void CQVEditEngine::MoveUp(bool extend)
{
    if (!text_)
        return;
    if (!extend && start_.pos == 0 && end_.pos == 0)
        return;
    // A plain move up leaves from the first end of a range, while MoveDown leaves from the last.
    const TextCaretPos from = extend ? GetActiveEnd() : start_;
    const TextLines& lines = text_->GetLines();
    TextCaretPos target;
    // The x of the caret is measured on its line and looked up in the line above. It is not kept
    // between calls, so the column follows the position where the last move landed.
    if (from.line > 0 && from.line < lines.GetCount()) {
        double x = 0, y = 0;
        lines.CaretPoint(from.pos, from.line, text_->GetWidths(), &x, &y);
        target.line = from.line - 1;
        target.pos = lines.PosInLine(target.line, x, text_->GetWidths(), false);
    }
    if (extend)
        ExtendTo(target, true);
    else
        CollapseTo(target);
}

void CQVEditEngine::MoveDown(bool extend)
{
    if (!text_)
        return;
    const int length = TextLength();
    if (!extend && start_.pos == length && end_.pos == length)
        return;
    const TextCaretPos from = extend ? GetActiveEnd() : end_;
    const TextLines& lines = text_->GetLines();
    const int last = std::max(0, lines.GetCount() - 1);
    // On the last line this target stays as it is, so moving down there goes to the end of the
    // text.
    TextCaretPos target{length, last};
    if (from.line >= 0 && from.line < last) {
        double x = 0, y = 0;
        lines.CaretPoint(from.pos, from.line, text_->GetWidths(), &x, &y);
        target.line = from.line + 1;
        target.pos = lines.PosInLine(target.line, x, text_->GetWidths(), false);
    }
    if (extend)
        ExtendTo(target, true);
    else
        CollapseTo(target);
}

void CQVEditEngine::MoveLineStart(bool extend)
{
    if (!text_)
        return;
    const TextLines& lines = text_->GetLines();
    if (extend) {
        const TextCaretPos active = GetActiveEnd();
        ExtendTo({lines.LineStart(active.line), active.line}, true);
        return;
    }
    const TextCaretPos target{lines.LineStart(start_.line), start_.line};
    // A caret already in place returns here, which saves a scroll check and a repaint.
    if (IsSelectionEmpty() && start_ == target)
        return;
    CollapseTo(target);
}

void CQVEditEngine::MoveLineEnd(bool extend)
{
    // The line records are indexed directly below, which needs at least one line.
    if (!text_ || text_->GetLines().IsEmpty())
        return;
    const TextLines& lines = text_->GetLines();
    if (extend) {
        // Through the closing line feed.
        const TextCaretPos active = GetActiveEnd();
        ExtendTo({lines[active.line].end, active.line}, true);
        return;
    }
    // The caret stops in front of a closing line feed, whereas the extending branch above takes
    // the line feed into the selection.
    const TextCaretPos target{lines[end_.line].LastCaretPos(), end_.line};
    if (IsSelectionEmpty() && start_ == target)
        return;
    CollapseTo(target);
}

void CQVEditEngine::MoveTextStart(bool extend)
{
    if (!text_)
        return;
    const TextCaretPos target{0, 0};
    if (extend)
        ExtendTo(target, true);
    else if (!(IsSelectionEmpty() && start_ == target))
        CollapseTo(target);
}

void CQVEditEngine::MoveTextEnd(bool extend)
{
    if (!text_)
        return;
    // The lower bound keeps the line number at 0 when the layout has no lines.
    const TextCaretPos target{TextLength(), std::max(0, text_->GetLines().GetCount() - 1)};
    if (extend)
        ExtendTo(target, true);
    else if (!(IsSelectionEmpty() && start_ == target))
        CollapseTo(target);
}

void CQVEditEngine::MoveWordLeft(bool extend)
{
    if (!text_)
        return;
    if (extend) {
        const int pos = PrevWordStartOf(GetActiveEnd().pos);
        ExtendTo(PosWithLine(pos, pos > anchor_.pos), true);
    } else if (!IsSelectionEmpty()) {
        CollapseTo(start_);
    } else if (start_.pos > 0) {
        // In "Hello, world" with the caret at 12, the scan answers 6 and the caret lands at 7, in
        // front of the w.
        CollapseTo(PosWithLine(PrevWordStartOf(start_.pos), false));
    }
}

void CQVEditEngine::MoveWordRight(bool extend)
{
    if (!text_)
        return;
    if (extend) {
        const int pos = NextWordEndOf(GetActiveEnd().pos);
        ExtendTo(PosWithLine(pos, pos > anchor_.pos), true);
    } else if (!IsSelectionEmpty()) {
        CollapseTo(PosWithLine(end_.pos, false));
    } else if (end_.pos < TextLength()) {
        // In the same text a caret at 5 passes the comma and the space and stops at 12, behind the
        // word.
        CollapseTo(PosWithLine(NextWordEndOf(end_.pos), false));
    }
}

// ---- mouse ----

void CQVEditEngine::OnMouseDown(double x, double y)
{
    if (!text_)
        return;
    mouseSelecting_ = true;
    CaptureMouse();
    const TextCaretPos hit = HitTest(x, y, false);
    // The empty selection also sets the anchor, from which OnMouseMove extends while the button is
    // down.
    SetSelectionRaw(hit, hit, true);
}

void CQVEditEngine::OnMouseMove(double x, double y)
{
    // The hook gets the moves outside a drag and without a text too, so it has to run before the
    // test.
    OnMouseMoveHook(x, y);
    if (!mouseSelecting_ || !text_)
        return;
    // Dragging asks for no scroll; OnMouseUp brings the active end into view afterwards.
    ExtendTo(HitTest(x, y, false), false);
}

void CQVEditEngine::OnMouseUp()
{
    mouseSelecting_ = false;
    // The drag has already repainted its changes, so no old range is passed and no repaint asked
    // for. What is left is to query the formats and scroll.
    UpdateSelection(nullptr, nullptr, false, true);
    ReleaseMouse();
}

// Both scans start from start_.pos. In "Hello, world" a caret at 8 gives 7 and 12, which selects
// world. In a text without words the scans can meet, and then the caret's line serves for both
// ends.
void CQVEditEngine::SelectWordAtCaret()
{
    if (!text_)
        return;
    const int from = PrevWordStartOf(start_.pos);
    const int to = NextWordEndOf(start_.pos);
    const TextCaretPos first = PosWithLine(from, false);
    anchor_ = first;
    SetSelectionRaw(first, from == to ? first : PosWithLine(to, true), true);
}

// ---- scrolling ----

void CQVEditEngine::ScrollTo(double x, double y, bool update)
{
    // A setter is called only when its offset changes, but the view is invalidated either way.
    if (x != GetScrollX())
        SetScrollX(x);
    if (y != GetScrollY())
        SetScrollY(y);
    InvalidateAll();
    if (update)
        UpdateWindow();
}

void CQVEditEngine::UpdateScrollRanges(const DoubleRect* content)
{
    if (!text_)
        return;
    // A caller that already has the content's bounds passes them in; with null the text is asked
    // for its own.
    const DoubleRect bounds = content ? *content : text_->GetContentBounds();
    const DoubleRect& frame = text_->GetFrameRect();
    auto device = [&](double length) { return TextViewMapping::Round(length * mapping_.scale); };
    SetScrollRanges({device(frame.right - frame.left), device(frame.bottom - frame.top)},
                    {device(bounds.right - bounds.left), device(bounds.bottom - bounds.top)});
}

void CQVEditEngine::EnsureCaretVisible()
{
    if (!text_ || text_->GetLines().IsEmpty())
        return;
    bool horizontal = false, vertical = false;
    GetScrollBars(horizontal, vertical);
    // Only vertical scrolling is handled here, so without a vertical bar there is nothing to do.
    if (!vertical)
        return;
    const TextLines& lines = text_->GetLines();
    const TextCaretPos caret = GetActiveEnd();
    // The clamp keeps the lookup valid when the caret's line number does not fit the current
    // lines.
    const TextLineRecord& line = lines[std::clamp(caret.line, 0, lines.GetCount() - 1)];
    const double scroll = GetScrollY();
    const DoubleRect& frame = text_->GetFrameRect();
    const double height = frame.bottom - frame.top;
    // Compared in whole pixels, as the bar keeps its position: in text
    // units a line a fraction of a pixel past the bottom asked for a scroll
    // at every keystroke, and each set the bar (and redrew it) in vain.
    auto device = [&](double y) { return TextViewMapping::Round(y * mapping_.scale); };
    // For example, with a scale of 0.5, a frame height of 100 and no scroll, a line from 90 to 110
    // has its top at pixel 45, which is fine. Its bottom gives 10, or 5 pixels, which is more than
    // 0, so the view scrolls to 10 and the line ends at the lower edge of the frame.
    const int position = device(scroll);
    if (device(line.y) < position)
        ScrollTo(0, line.y, true);
    else if (device(line.Bottom() - height) > position)
        ScrollTo(0, line.Bottom() - height, true);
}

// ---- selection rectangles and painting ----

RECT CQVEditEngine::CaretRect(const TextCaretPos& p, double scrollY) const
{
    RECT rect{};
    const TextLines& lines = text_->GetLines();
    // A line outside the layout gives an empty rectangle, which DrawCaret takes as nothing to
    // draw.
    if (p.line < 0 || p.line >= lines.GetCount())
        return rect;
    double x = 0, y = 0;
    lines.CaretPoint(p.pos, p.line, text_->GetWidths(), &x, &y);
    double top = y - scrollY, bottom = y + lines[p.line].height - scrollY;
    text_->ToFrame(x, top);
    // ToFrame converts a pair of coordinates and x has been converted already, so the bottom goes
    // through with a throwaway x.
    double unused = 0;
    text_->ToFrame(unused, bottom);
    rect.left = mapping_.ToDeviceX(x);
    // The width is one device pixel whatever the scale.
    rect.right = rect.left + 1;
    rect.top = mapping_.ToDeviceY(top);
    rect.bottom = mapping_.ToDeviceY(bottom);
    return rect;
}

// Appends one rectangle for each line touched, or the caret's rectangle when both ends are equal.
// Entries already in rects stay.
void CQVEditEngine::GetSelectionRects(std::vector<RECT>& rects, const TextCaretPos& from, const TextCaretPos& to)
{
    if (!text_ || text_->GetLines().IsEmpty())
        return;
    const double scroll = GetScrollY();
    if (from == to) {
        rects.push_back(CaretRect(from, scroll));
        return;
    }
    const TextLines& lines = text_->GetLines();
    const double* widths = text_->GetWidths();
    for (int line = std::max(0, from.line); line < lines.GetCount(); ++line) {
        const TextLineRecord& record = lines[line];
        double left = lines.XOfPos(std::max(from.pos, lines.LineStart(line)), line, widths);
        // A line the selection runs past reaches its right edge, paragraph mark included.
        double right = lines.XOfPos(std::min(to.pos, record.end), line, widths);
        if (to.pos >= record.end && line != to.line)
            right = record.RightEdge();
        double top = record.y - scroll, bottom = record.Bottom() - scroll;
        text_->ToFrame(left, top);
        text_->ToFrame(right, bottom);
        RECT rect{mapping_.ToDeviceX(left), mapping_.ToDeviceY(top), mapping_.ToDeviceX(right),
                  mapping_.ToDeviceY(bottom)};
        rects.push_back(rect);
        // The line number ends the walk too, so no rectangle is added below the line that the
        // selection's end was assigned to.
        if (record.end >= to.pos || line >= to.line)
            break;
    }
}

void CQVEditEngine::InvalidateSelection()
{
    std::vector<RECT> rects;
    GetSelectionRects(rects);
    InvalidateRects(rects);
}

void CQVEditEngine::InvalidateRects(const std::vector<RECT>& rects)
{
    for (const RECT& rect : rects)
        InvalidateDeviceRect(rect);
}

QVColor CQVEditEngine::GetBackColor()
{
    return QVColor::FromRgb(255, 255, 255);
}

void CQVEditEngine::SuspendCaret()
{
    // This only stops the blinking in OnBlinkTick. Paint does not look at the flag, so the caret
    // stays shown or hidden as it was.
    caretSuspended_ = true;
}

void CQVEditEngine::ResumeCaret()
{
    caretSuspended_ = false;
}

void CQVEditEngine::Paint(const TextViewMapping& mapping, const DoubleRect* clip)
{
    if (!text_ || !mapping.graphics)
        return;
    text_->Draw(mapping, clip);
    // DrawCaret returns by itself when a range is selected; the highlight is drawn through
    // PaintSelectionOrCaret.
    if (!caretHidden_ && !caretAway_)
        DrawCaret(*mapping.graphics);
}

void CQVEditEngine::SetCaretAway(bool away)
{
    if (caretAway_ == away)
        return;
    caretAway_ = away;
    // A caret that comes back starts in its visible phase.
    caretHidden_ = false;
    if (editing_ && text_)
        InvalidateSelection();
}

// The two positions choose between caret and highlight. The caret itself is drawn at start_, and
// the blink phase is not considered here, only caretAway_.
void CQVEditEngine::PaintSelectionOrCaret(const TextCaretPos& from, const TextCaretPos& to, IQVGraphics& graphics)
{
    if (from == to) {
        if (!caretAway_)
            DrawCaret(graphics);
        return;
    }
    std::vector<RECT> rects;
    GetSelectionRects(rects, from, to);
    DrawSelection(rects, graphics);
}

void CQVEditEngine::DrawSelection(const std::vector<RECT>& rects, IQVGraphics& graphics)
{
    if (rects.empty())
        return;
    // The rectangles are gathered into one path, so a selection over many lines takes a single
    // fill.
    graphics.BeginPath();
    for (const RECT& rect : rects)
        graphics.AddRectangle(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    graphics.ClosePath();
    CQVBrush brush;
    brush.foreground = SelectionColor();
    graphics.FillPath(brush);
}

void CQVEditEngine::DrawCaret(IQVGraphics& graphics)
{
    if (!text_ || !IsSelectionEmpty() || start_.line != end_.line)
        return;
    const RECT rect = CaretRect(start_, 0);
    if (rect.bottom <= rect.top)
        return;
    graphics.BeginPath();
    graphics.AddRectangle(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    graphics.ClosePath();
    CQVBrush brush;
    brush.foreground = CaretColor();
    graphics.FillPath(brush);
}

void CQVEditEngine::OnBlinkTick()
{
    // Blinking needs a caret, so it rests while a range is selected, and also during a mouse drag.
    if (!editing_ || !text_ || !IsSelectionEmpty() || caretSuspended_ || mouseSelecting_ || caretAway_)
        return;
    // The tick only flips the flag and asks for a repaint; Paint then draws the caret or leaves it
    // out.
    caretHidden_ = !caretHidden_;
    InvalidateSelection();
    UpdateWindow();
}
