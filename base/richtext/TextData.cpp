/*
 * Holds a text together with two lists of runs, one for character and one for paragraph formats. A
 * run stores just its length, so its position is the sum of the lengths before it, and a list with
 * a single run covers the whole text. A text change first calls AdjustRuns, which fits the lengths
 * to the coming change, and then ReplaceString, which changes the characters. Edits call a hook
 * before the change, while the old state can still be read, and a changed notification afterwards.
 * Run lengths set by hand must keep adding up to the text.
 */
#include "base/richtext/TextData.h"

#include "base/richtext/IndexDecoder.h"

#include <algorithm>
#include <cwchar>

namespace {

// Does no range check; callers pass an index inside the list.
template <typename Run>
int RunLength(const std::vector<std::unique_ptr<Run>>& runs, int index)
{
    return runs[static_cast<size_t>(index)]->length;
}

// Walks from index (whose start is end) to the first run whose end, cut to
// limit when clamp is set, is above position. False past the last run.
template <typename Run>
bool WalkRuns(const std::vector<std::unique_ptr<Run>>& runs, int position, int textLength, bool clamp, int& index,
              int& end)
{
    const int count = static_cast<int>(runs.size());
    // An index outside the list restarts the walk at run 0. To go on from an earlier answer, a
    // caller passes index + 1 with the end it got back.
    if (index < 0 || index >= count) {
        index = 0;
        end = 0;
    }
    int start = end;
    for (int i = index; i < count; ++i) {
        int runEnd = start + RunLength(runs, i);
        if (clamp)
            runEnd = std::min(runEnd, textLength);
        // The strict comparison gives a boundary to the run that starts there: with lengths 3 and
        // 4, position 3 finds run 1 with end 7. Empty runs are passed over.
        if (runEnd > position) {
            index = i;
            end = runEnd;
            return true;
        }
        // Adds the uncut length, as the cut applies to the reported end and not to the walk.
        start += RunLength(runs, i);
    }
    // index and end are left as they were; the callers below then choose the last run.
    return false;
}

template <typename Run>
int FindRunIndex(const std::vector<std::unique_ptr<Run>>& runs, int position, int startIndex, int textLength,
                 int& accumulatedEnd)
{
    const int count = static_cast<int>(runs.size());
    // A single run is the answer for any position, and a length of 0 in it stands for the whole
    // text.
    if (count == 1) {
        accumulatedEnd = runs[0]->length != 0 ? runs[0]->length : textLength;
        return 0;
    }
    for (int i = std::max(startIndex, 0); i < count; ++i) {
        // Adds to the value passed in, so the caller must supply the sum of the lengths before
        // startIndex, 0 when starting at the first run.
        accumulatedEnd += RunLength(runs, i);
        if (accumulatedEnd > position)
            return i;
    }
    // Past the last run the last one is the answer; an empty list gives -1.
    accumulatedEnd = textLength;
    return count - 1;
}

}  // namespace

void CQVTextData::Assign(const CQVTextData& other)
{
    if (&other == this)
        return;
    text_ = other.text_;
    // The runs are copied one by one, so the two objects share none. No hook or notification is
    // called here.
    charRuns_.clear();
    for (const auto& run : other.charRuns_)
        charRuns_.push_back(std::make_unique<TextCharFormat>(*run));
    paraRuns_.clear();
    for (const auto& run : other.paraRuns_)
        paraRuns_.push_back(std::make_unique<TextParaFormat>(*run));
    frame_ = other.frame_;
}

// Default hooks that do nothing. For the two removal hooks, true means the hook has taken
// ownership of the run; the methods below don't look at what the other hooks return.
bool CQVTextData::OnRemoveCharRun(int) { return false; }
bool CQVTextData::OnRemoveParaRun(int) { return false; }
bool CQVTextData::OnInsertCharRun(int) { return false; }
bool CQVTextData::OnInsertParaRun(int) { return false; }
bool CQVTextData::OnCharStyleChange(int) { return false; }
bool CQVTextData::OnCharSizeChange(int) { return false; }
bool CQVTextData::OnCharColorChange(int) { return false; }
bool CQVTextData::OnCharFontChange(int) { return false; }
bool CQVTextData::OnCharPositionChange(int) { return false; }
bool CQVTextData::OnCharSpacingChange(int) { return false; }
bool CQVTextData::OnCharRunLengthChange(int) { return false; }
bool CQVTextData::OnParaAlignChange(int) { return false; }
bool CQVTextData::OnParaLeftIndentChange(int) { return false; }
bool CQVTextData::OnParaRightIndentChange(int) { return false; }
bool CQVTextData::OnParaFirstLineChange(int) { return false; }
bool CQVTextData::OnParaSpaceBeforeChange(int) { return false; }
bool CQVTextData::OnParaSpaceAfterChange(int) { return false; }
bool CQVTextData::OnParaLineSpacingChange(int) { return false; }
bool CQVTextData::OnParaRunLengthChange(int) { return false; }
bool CQVTextData::OnFrameColorChange() { return false; }
bool CQVTextData::OnReplaceText(int, int, int) { return false; }
CQVIndexDecoder* CQVTextData::GetFontTable() { return nullptr; }
void CQVTextData::OnTextChanged() {}
void CQVTextData::OnCharRunsChanged() {}
void CQVTextData::OnParaRunsChanged() {}

TextCharFormat* CQVTextData::GetCharRun(int index) const
{
    return index >= 0 && index < GetCharRunCount() ? charRuns_[static_cast<size_t>(index)].get() : nullptr;
}

TextParaFormat* CQVTextData::GetParaRun(int index) const
{
    return index >= 0 && index < GetParaRunCount() ? paraRuns_[static_cast<size_t>(index)].get() : nullptr;
}

// ---- queries ---------------------------------------------------------------

const TextCharFormat& CQVTextData::GetCharFormatAt(int position, int& index, int& end) const
{
    const int count = GetCharRunCount();
    // With no run the shared default format answers, and with one run that run does. A single run
    // of length 0 reports the text length as its end.
    if (count < 2) {
        index = 0;
        end = count == 1 && charRuns_[0]->length != 0 ? charRuns_[0]->length : GetLength();
        return count == 1 ? *charRuns_[0] : TextCharFormat::Default();
    }
    // A position at or past the end takes the last run, so text added at the end finds a format.
    if (!WalkRuns(charRuns_, position, GetLength(), true, index, end)) {
        index = count - 1;
        end = GetLength();
    }
    return *charRuns_[static_cast<size_t>(index)];
}

const TextParaFormat& CQVTextData::GetParaFormatAt(int position, int& index, int& end) const
{
    static const TextParaFormat defaultFormat;
    const int count = GetParaRunCount();
    if (count < 2) {
        index = 0;
        end = count == 1 && paraRuns_[0]->length != 0 ? paraRuns_[0]->length : GetLength();
        return count == 1 ? *paraRuns_[0] : defaultFormat;
    }
    // Unlike character runs, paragraph ends are not cut here, so end can lie beyond the text
    // length.
    if (!WalkRuns(paraRuns_, position, GetLength(), false, index, end)) {
        index = count - 1;
        end = GetLength();
    }
    return *paraRuns_[static_cast<size_t>(index)];
}

int CQVTextData::FindCharRunIndex(int position, int startIndex, int& accumulatedEnd) const
{
    return FindRunIndex(charRuns_, position, startIndex, GetLength(), accumulatedEnd);
}

int CQVTextData::FindParaRunIndex(int position, int startIndex, int& accumulatedEnd) const
{
    return FindRunIndex(paraRuns_, position, startIndex, GetLength(), accumulatedEnd);
}

int CQVTextData::GetCharRunIndexAt(int position) const
{
    if (GetCharRunCount() < 2)
        return 0;
    // Starting at index 0 with end 0 makes the walk begin at the first run.
    int index = 0, end = 0;
    GetCharFormatAt(position, index, end);
    return index;
}

const TextCharFormat& CQVTextData::GetCharFormatOfRange(int start, int end, uint32_t& mask) const
{
    // Starts with all fields marked as common to the range; each difference found below clears its
    // bit.
    mask = kCharMaskAllFields;
    const int count = GetCharRunCount();
    if (count < 2)
        return count == 1 ? *charRuns_[0] : TextCharFormat::Default();

    int i = 0;
    int runEnd = RunLength(charRuns_, 0);
    // Stops at the run whose end reaches start, so a caret on a boundary gets the run before it:
    // with lengths 3 and 4, a caret at 3 reports run 0.
    while (runEnd < start && i < count - 1)
        runEnd += RunLength(charRuns_, ++i);
    if (start == end)
        return *charRuns_[static_cast<size_t>(i)];
    // A range that isn't empty holds no character of a run ending at its start, so it begins with
    // the next one: 3 to 5 reports run 1.
    if (start == runEnd && i < count - 1)
        runEnd += RunLength(charRuns_, ++i);

    const TextCharFormat& answer = *charRuns_[static_cast<size_t>(i)];
    // Once the mask is empty, further runs can't change the result.
    while (runEnd < end && mask != 0 && i < count - 1) {
        const TextCharFormat& next = *charRuns_[static_cast<size_t>(++i)];
        // The low eight mask bits stand for the style bits. Styles 1 and 3 differ in bit 2, so
        // that bit alone is cleared. Comparing with the first run of the range is enough, since
        // equality with it means equality throughout.
        mask &= ~static_cast<uint32_t>(static_cast<uint8_t>(next.style ^ answer.style));
        if (next.font != answer.font)
            mask &= ~kCharMaskFont;
        if (next.charset != answer.charset)
            mask &= ~kCharMaskCharset;
        if (next.size != answer.size)
            mask &= ~kCharMaskSize;
        if (!TextColorsEqual(next.color, answer.color))
            mask &= ~kCharMaskColor;
        if (next.position != answer.position)
            mask &= ~kCharMaskPosition;
        if (next.spacing != answer.spacing)
            mask &= ~kCharMaskSpacing;
        runEnd += next.length;
    }
    return answer;
}

const TextParaFormat& CQVTextData::GetParaFormatOfRange(int start, int end, uint32_t& mask) const
{
    static const TextParaFormat defaultFormat;
    mask = kParaMaskAllFields;
    const int count = GetParaRunCount();
    if (count == 0)
        return defaultFormat;

    int i = 0;
    int runEnd = RunLength(paraRuns_, 0);
    // Uses <= where the character version uses <, so a boundary belongs to the paragraph that
    // starts there, even for a caret.
    while (runEnd <= start && i < count - 1)
        runEnd += RunLength(paraRuns_, ++i);
    const TextParaFormat& answer = *paraRuns_[static_cast<size_t>(i)];
    if (start == end)
        return answer;
    // Only the alignment is compared; the indents report the first paragraph's.
    while (runEnd < end && i < count - 1) {
        const TextParaFormat& next = *paraRuns_[static_cast<size_t>(++i)];
        if (next.alignment != answer.alignment)
            mask &= ~kParaMaskAlign;
        runEnd += next.length;
    }
    return answer;
}

// ---- text changes ----------------------------------------------------------

void CQVTextData::SetText(const wchar_t* chars, int count)
{
    // A read-only text is left alone before any hook is called.
    if (IsReadOnly())
        return;
    // A negative count means the text ends with a zero character.
    if (count < 0)
        count = chars ? static_cast<int>(std::wcslen(chars)) : 0;
    if (!chars)
        count = 0;
    const int oldLength = GetLength();
    if (oldLength == 0 && count == 0)
        return;
    // Must come before ReplaceString, because the run lookup inside still relies on the old text
    // length.
    AdjustRuns(0, oldLength, count);
    ReplaceString(chars, count, 0, oldLength);
}

void CQVTextData::ReplaceRange(const wchar_t* chars, int count, int start, int end)
{
    if (count < 0)
        count = chars ? static_cast<int>(std::wcslen(chars)) : 0;
    if (!chars)
        count = 0;
    ClampRange(start, end);
    // Nothing to remove and nothing to insert, so no hook or notification is called.
    if (start == end && count == 0)
        return;
    AdjustRuns(start, end, count);
    ReplaceString(chars, count, start, end);
}

void CQVTextData::ReplaceString(const wchar_t* chars, int count, int start, int end)
{
    const int length = GetLength();
    // The end is limited first and the start then to the end, so the range can't turn negative: in
    // a text of 10, the range 12 to 15 becomes 10 to 10.
    end = std::clamp(end, 0, length);
    start = std::clamp(start, 0, end);
    if (!chars || count < 0)
        count = 0;
    // Called while the old characters are still in place, with the limited range and the new
    // count.
    OnReplaceText(start, end, count);
    text_.ReplaceAt(start, chars, count, end - start);
    OnTextChanged();
}

// Changes the run lengths by newLength minus the removed count. With lengths 3, 4 and 5, replacing
// 2 to 8 by one character takes 1 from the first run, drops the second and cuts the third to 4.
// The first gets the new character and is 3 again, and the total goes from 12 to 7.
void CQVTextData::AdjustRuns(int start, int end, int newLength)
{
    const int removed = end - start;

    if (!charRuns_.empty()) {
        int f = 0, runEnd = 0;
        GetCharFormatAt(start, f, runEnd);
        // Characters from start to the end of run f. When this equals the full length of f, start
        // lies on the boundary before it.
        const int g = runEnd - start;
        int taken = 0;
        if (removed > 0) {
            // The part of the removal that falls in run f; the loop takes the rest from the runs
            // after it.
            taken = std::min(removed, g);
            int left = removed - taken;
            while (left > 0 && f + 1 < GetCharRunCount()) {
                // Looks at f + 1 each time, because removing a run moves the next one into its
                // place.
                const int next = RunLength(charRuns_, f + 1);
                if (next > left) {
                    SetCharRunLength(f + 1, next - left);
                    left = 0;
                } else {
                    // RemoveCharRun sends its own change notification, so an override of
                    // OnCharRunsChanged can run here while the lengths don't yet match the text.
                    RemoveCharRun(f + 1);
                    left -= next;
                }
            }
        } else if (f > 0 && g == RunLength(charRuns_, f)) {
            // Inserted text takes the format of the character before it.
            --f;
        }
        // New text goes to run f, so a replacement takes the format of the first character it
        // replaces.
        SetCharRunLength(f, RunLength(charRuns_, f) + newLength - taken);
        // Drops a run emptied by a pure deletion, but keeps the last one left so the text still
        // has a format.
        if (newLength == 0 && GetCharRunCount() >= 2 && RunLength(charRuns_, f) < 1)
            RemoveCharRun(f);
        OnCharRunsChanged();
    }

    if (!paraRuns_.empty()) {
        int f = 0, runEnd = 0;
        // Follows the same steps as for characters, without the step back on insertion: text
        // inserted on a boundary joins the paragraph that starts there. With lengths 3 and 4, two
        // characters inserted at 3 give 3 and 6.
        GetParaFormatAt(start, f, runEnd);
        const int g = runEnd - start;
        int taken = 0;
        if (removed > 0) {
            taken = std::min(removed, g);
            int left = removed - taken;
            while (left > 0 && f + 1 < GetParaRunCount()) {
                const int next = RunLength(paraRuns_, f + 1);
                if (next > left) {
                    SetParaRunLength(f + 1, next - left);
                    left = 0;
                } else {
                    RemoveParaRun(f + 1);
                    left -= next;
                }
            }
        }
        SetParaRunLength(f, RunLength(paraRuns_, f) + newLength - taken);
        if (newLength == 0 && GetParaRunCount() >= 2 && RunLength(paraRuns_, f) < 1)
            RemoveParaRun(f);
        OnParaRunsChanged();
    }
}

// ---- single-run edits ------------------------------------------------------

void CQVTextData::SetCharStyleAt(int index, uint8_t style)
{
    // An index outside the list is ignored without a hook. The hook comes before the assignment so
    // that it can still read the old value; the setters below keep the same order.
    if (TextCharFormat* run = GetCharRun(index)) {
        OnCharStyleChange(index);
        run->style = style;
        OnCharRunsChanged();
    }
}

void CQVTextData::SetCharSizeAt(int index, int size)
{
    if (TextCharFormat* run = GetCharRun(index)) {
        OnCharSizeChange(index);
        // The size is stored in 16 bits, so values must lie between 0 and 65535.
        run->size = static_cast<uint16_t>(size);
        OnCharRunsChanged();
    }
}

void CQVTextData::SetCharColorAt(int index, const QVColor& color)
{
    if (TextCharFormat* run = GetCharRun(index)) {
        OnCharColorChange(index);
        run->color = color;
        OnCharRunsChanged();
    }
}

void CQVTextData::SetCharFontAt(int index, int font)
{
    if (TextCharFormat* run = GetCharRun(index)) {
        OnCharFontChange(index);
        // An index into the font table, stored as given with no range check.
        run->font = font;
        OnCharRunsChanged();
    }
}

void CQVTextData::SetParaAlignAt(int index, uint8_t alignment)
{
    if (TextParaFormat* run = GetParaRun(index)) {
        OnParaAlignChange(index);
        run->alignment = alignment;
        OnParaRunsChanged();
    }
}

void CQVTextData::SetParaLeftIndentAt(int index, float value)
{
    if (TextParaFormat* run = GetParaRun(index)) {
        OnParaLeftIndentChange(index);
        run->leftIndent = value;
        OnParaRunsChanged();
    }
}

void CQVTextData::SetParaRightIndentAt(int index, float value)
{
    if (TextParaFormat* run = GetParaRun(index)) {
        OnParaRightIndentChange(index);
        run->rightIndent = value;
        OnParaRunsChanged();
    }
}

void CQVTextData::SetParaFirstLineAt(int index, float value)
{
    if (TextParaFormat* run = GetParaRun(index)) {
        OnParaFirstLineChange(index);
        run->firstLineIndent = value;
        OnParaRunsChanged();
    }
}

// Changes one run and leaves its neighbours alone, so the caller has to keep the total right. It
// sends no OnCharRunsChanged; AdjustRuns does that once its changes are complete.
bool CQVTextData::SetCharRunLength(int index, int length)
{
    TextCharFormat* run = GetCharRun(index);
    if (!run)
        return false;
    OnCharRunLengthChange(index);
    run->length = length;
    return true;
}

// Like SetCharRunLength, leaves the total and the notification to the caller.
bool CQVTextData::SetParaRunLength(int index, int length)
{
    TextParaFormat* run = GetParaRun(index);
    if (!run)
        return false;
    OnParaRunLengthChange(index);
    run->length = length;
    return true;
}

void CQVTextData::InsertCharRun(int index, std::unique_ptr<TextCharFormat> run)
{
    // An index equal to the count appends. A refused run is destroyed here, because the parameter
    // owns it.
    if (!run || index < 0 || index > GetCharRunCount())
        return;
    OnInsertCharRun(index);
    // The runs from index onward move up by one; their lengths stay, so the caller makes room for
    // the new run.
    charRuns_.insert(charRuns_.begin() + index, std::move(run));
    OnCharRunsChanged();
}

void CQVTextData::InsertParaRun(int index, std::unique_ptr<TextParaFormat> run)
{
    if (!run || index < 0 || index > GetParaRunCount())
        return;
    OnInsertParaRun(index);
    paraRuns_.insert(paraRuns_.begin() + index, std::move(run));
    OnParaRunsChanged();
}

void CQVTextData::AppendCharRun(std::unique_ptr<TextCharFormat> run)
{
    InsertCharRun(GetCharRunCount(), std::move(run));
}

void CQVTextData::AppendParaRun(std::unique_ptr<TextParaFormat> run)
{
    InsertParaRun(GetParaRunCount(), std::move(run));
}

void CQVTextData::RemoveCharRun(int index)
{
    if (!GetCharRun(index))
        return;
    // Asked while the run is still in the list, so the hook can fetch it through GetCharRun and
    // keep the pointer if it answers true.
    const bool taken = OnRemoveCharRun(index);
    // Moved out first so that erase doesn't destroy the run. If the hook didn't take it, it lives
    // until this method returns, after the notification.
    std::unique_ptr<TextCharFormat> run = std::move(charRuns_[static_cast<size_t>(index)]);
    charRuns_.erase(charRuns_.begin() + index);
    if (taken)
        (void)run.release();  // the hook owns it now
    OnCharRunsChanged();
}

void CQVTextData::RemoveParaRun(int index)
{
    if (!GetParaRun(index))
        return;
    // The ownership rule is the same as in RemoveCharRun: on true the run is released and not
    // deleted.
    const bool taken = OnRemoveParaRun(index);
    std::unique_ptr<TextParaFormat> run = std::move(paraRuns_[static_cast<size_t>(index)]);
    paraRuns_.erase(paraRuns_.begin() + index);
    if (taken)
        (void)run.release();  // the hook owns it now
    OnParaRunsChanged();
}

// Hands the run to the caller but leaves an empty slot, so the count stays the same and no hook is
// called. The length walks read each run without a null check, so they must not be used on the
// list while it has such a slot.
std::unique_ptr<TextCharFormat> CQVTextData::TakeCharRun(int index)
{
    if (index < 0 || index >= GetCharRunCount())
        return nullptr;
    return std::move(charRuns_[static_cast<size_t>(index)]);
}

std::unique_ptr<TextParaFormat> CQVTextData::TakeParaRun(int index)
{
    if (index < 0 || index >= GetParaRunCount())
        return nullptr;
    // Leaves an empty slot just as TakeCharRun does, with the same limits on using the list
    // afterwards.
    return std::move(paraRuns_[static_cast<size_t>(index)]);
}
