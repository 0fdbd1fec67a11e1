// Formatting, maintenance and storage of CQVTextData.
#include "base/richtext/TextData.h"

#include "base/io/BlockArchive.h"
#include "base/richtext/FontSizes.h"
#include "base/richtext/IndexDecoder.h"

#include <algorithm>
#include <functional>

namespace {

// A line feed belongs to the paragraph it ends, so a paragraph's range runs up to and including
// it.
constexpr wchar_t kLineFeed = L'\n';
constexpr wchar_t kDefaultFace[] = L"Arial";

// Smallest stored runs, so that a count can be checked against the data left:
// a character run with a colour of a kind that stores no value, a paragraph run.
constexpr int kMinCharRunBytes = 4 + 2 + 1 + 1 + 1 + 4 + 4 + 1 + 6;
constexpr int kParaRunBytes = 29;

// The hooks and writes that split one kind of run vector.
template <typename Run>
struct RunSplitter {
    std::vector<std::unique_ptr<Run>>& runs;
    // Split takes this as the end of a lone run instead of the run's stored length.
    int textLength;
    std::function<void(int, int)> setLength;  // through the length hook
    std::function<void(int)> onInsert;
    std::function<void()> onChanged;

    int Length(int i) const { return runs[static_cast<size_t>(i)]->length; }

    // Inserts a copy of run i after it covering [at, c) and cuts run i to [b, at).
    void SplitAt(int i, int b, int c, int at, bool writeDirectly)
    {
        // The copy is taken whole before run i is cut, so both halves carry the same format and
        // their lengths still add up to c - b.
        auto copy = std::make_unique<Run>(*runs[static_cast<size_t>(i)]);
        copy->length = c - at;
        if (writeDirectly)
            runs[static_cast<size_t>(i)]->length = at - b;
        else
            setLength(i, at - b);
        // The hook runs before the insertion, so i + 1 may equal the run count at that moment.
        onInsert(i + 1);
        runs.insert(runs.begin() + i + 1, std::move(copy));
        onChanged();
    }

    // Walks with [b, c) as the bounds of run i and cuts at most twice. Runs of 5 and 5 with s = 3,
    // e = 7 become 3, 2, 2, 3, and first = 1, last = 2. With s == e inside a run, the run between
    // the cuts is empty: one run of 5 split at 3 and 3 gives 3, 0, 2 with first = last = 1, so a
    // format can be set at a bare position.
    void Split(int s, int e, int& first, int& last)
    {
        const int count = static_cast<int>(runs.size());
        int i = 0, b = 0, c = textLength;
        if (count >= 2) {
            c = Length(0);
            // The test is c <= s, so a start on a boundary selects the run behind it and needs no
            // cut. The last run is never passed; with s at the text's end it is cut there and an
            // empty run follows it.
            while (c <= s && i < count - 1) {
                b = c;
                c += Length(++i);
            }
        }
        bool splitAtStart = false;
        if (s > b) {
            SplitAt(i, b, c, s, false);
            // Run i is now the new copy covering [s, c), so c stays valid and only b moves.
            ++i;
            b = s;
            splitAtStart = true;
        }
        first = i;
        while (c < e && i + 1 < static_cast<int>(runs.size())) {
            b = c;
            c += Length(++i);
            // Run i is no longer the one inserted at the start, so a cut at e must go through the
            // length hook again.
            splitAtStart = false;
        }
        // When both cuts fall in one original run, the second shortens the run just inserted by
        // the first; its length is then written directly, without a length hook.
        if (c > e)
            SplitAt(i, b, c, e, splitAtStart);
        last = i;
    }
};

}  // namespace

// Clamps a change's range: a negative end means the text's end.
void CQVTextData::ClampRange(int& start, int& end) const
{
    const int length = GetLength();
    if (end < 0 || end > length)
        end = length;
    // The end is settled first because it is the upper bound here: start 8 with end 5 gives the
    // empty range [5, 5), and a negative start becomes 0.
    start = std::clamp(start, 0, end);
}

// Turns the implied default run into a real one covering the whole text, because the split and
// format loops need an object to write to. Does nothing once there is a run.
void CQVTextData::EnsureCharRun()
{
    if (!charRuns_.empty())
        return;
    auto run = std::make_unique<TextCharFormat>();
    run->length = GetLength();
    run->SetFontByName(kDefaultFace, GetFontTable());
    OnInsertCharRun(0);
    charRuns_.push_back(std::move(run));
    OnCharRunsChanged();
}

void CQVTextData::EnsureParaRun()
{
    if (!paraRuns_.empty())
        return;
    auto run = std::make_unique<TextParaFormat>();
    run->length = GetLength();
    OnInsertParaRun(0);
    paraRuns_.push_back(std::move(run));
    OnParaRunsChanged();
}

void CQVTextData::SplitCharRuns(int start, int end, int& first, int& last)
{
    ClampRange(start, end);
    // Must come before the split, which reads run 0 without testing for an empty vector.
    EnsureCharRun();
    RunSplitter<TextCharFormat> splitter{
        charRuns_, GetLength(), [this](int i, int length) { SetCharRunLength(i, length); },
        [this](int i) { OnInsertCharRun(i); }, [this] { OnCharRunsChanged(); }};
    splitter.Split(start, end, first, last);
}

void CQVTextData::SplitParaRuns(int start, int end, int& first, int& last)
{
    // Needed before the widening: ExtendToParagraphs would turn a negative end into 0, while here
    // it means the text's end.
    ClampRange(start, end);
    ExtendToParagraphs(start, end);
    EnsureParaRun();
    RunSplitter<TextParaFormat> splitter{
        paraRuns_, GetLength(), [this](int i, int length) { SetParaRunLength(i, length); },
        [this](int i) { OnInsertParaRun(i); }, [this] { OnParaRunsChanged(); }};
    splitter.Split(start, end, first, last);
}

// In "ab\ncd\nef", the range [4, 6) becomes [3, 6), and the empty range [4, 4) also becomes [3,
// 6). The result is empty only where there is no paragraph text to take, such as behind a final
// line feed.
void CQVTextData::ExtendToParagraphs(int& start, int& end) const
{
    const int length = GetLength();
    end = std::clamp(end, 0, length);
    start = std::clamp(start, 0, end);
    while (start > 0 && text_.GetAt(start - 1) != kLineFeed)
        --start;
    // Steps back onto the last character inside the range, so that an end just behind a line feed
    // does not pull in the next paragraph. An empty range at a paragraph's start must not step
    // back, or it would land on the previous line feed and stay empty.
    if (end > 0 && end != start)
        --end;
    if (end < length && text_.GetAt(end) == kLineFeed) {
        ++end;
        return;
    }
    while (end < length && text_.GetAt(end) != kLineFeed)
        ++end;
    if (end < length)
        ++end;
}

// With a negative start and an end of 0 or less, the change goes to every run and nothing is
// split. Otherwise the runs are split first, and that happens even if no value turns out to
// differ; the splits then make their own hook calls.
void CQVTextData::ApplyCharFormat(const TextCharFormatChange& change)
{
    if (change.mask == 0 || IsReadOnly())
        return;
    int first = 0, last = -1;
    if (change.start >= 0 || change.end > 0) {
        SplitCharRuns(change.start, change.end, first, last);
    } else {
        EnsureCharRun();
        last = GetCharRunCount() - 1;
    }

    bool changed = false;
    // One mask group over every run concerned, then the next group.
    auto apply = [&](auto differs, auto hook, auto write) {
        // Runs that already have the value are skipped, so they cause no hook call. The hook comes
        // before the write and still sees the old value; it must not remove the run, because the
        // reference is used afterwards.
        for (int i = first; i <= last; ++i) {
            TextCharFormat& run = *charRuns_[static_cast<size_t>(i)];
            if (!differs(run))
                continue;
            (this->*hook)(i);
            write(run);
            changed = true;
        }
    };
    const uint32_t mask = change.mask;
    if (mask & kCharMaskWholeStyle)
        apply([&](const TextCharFormat& r) { return r.style != change.style; }, &CQVTextData::OnCharStyleChange,
              [&](TextCharFormat& r) { r.style = change.style; });
    if (const uint8_t bits = static_cast<uint8_t>(mask & kCharMaskStyleBits)) {
        // Replaces only the masked bits: style 0101 with bits 0011 and a new style of 0010 gives
        // 0110.
        auto styled = [&](const TextCharFormat& r) { return static_cast<uint8_t>((r.style & ~bits) | (change.style & bits)); };
        apply([&](const TextCharFormat& r) { return styled(r) != r.style; }, &CQVTextData::OnCharStyleChange,
              [&](TextCharFormat& r) { r.style = styled(r); });
    }
    // Compares against the 16-bit value that will be stored, so repeating the same change finds no
    // difference.
    if (mask & kCharMaskSize)
        apply([&](const TextCharFormat& r) { return r.size != static_cast<uint16_t>(change.size); },
              &CQVTextData::OnCharSizeChange, [&](TextCharFormat& r) { r.size = static_cast<uint16_t>(change.size); });
    if (mask & kCharMaskStepSize) {
        // Each run steps from its own size, so a range of mixed sizes is not levelled. If the mask
        // also sets a size, that was written above and the step starts from it.
        auto stepped = [&](const TextCharFormat& r) {
            return static_cast<uint16_t>(change.grow ? GetNextFontSize(r.size) : GetPrevFontSize(r.size));
        };
        apply([&](const TextCharFormat& r) { return stepped(r) != r.size; }, &CQVTextData::OnCharSizeChange,
              [&](TextCharFormat& r) { r.size = stepped(r); });
    }
    if (mask & kCharMaskColor)
        apply([&](const TextCharFormat& r) { return !TextColorsEqual(r.color, change.color); },
              &CQVTextData::OnCharColorChange, [&](TextCharFormat& r) { r.color = change.color; });
    if (mask & kCharMaskFont)
        apply([&](const TextCharFormat& r) { return r.font != change.font; }, &CQVTextData::OnCharFontChange,
              [&](TextCharFormat& r) { r.font = change.font; });
    if (mask & kCharMaskPosition)
        apply([&](const TextCharFormat& r) { return r.position != change.position; },
              &CQVTextData::OnCharPositionChange, [&](TextCharFormat& r) { r.position = change.position; });
    if (mask & kCharMaskSpacing)
        apply([&](const TextCharFormat& r) { return r.spacing != change.spacing; },
              &CQVTextData::OnCharSpacingChange, [&](TextCharFormat& r) { r.spacing = change.spacing; });
    if (changed)
        OnCharRunsChanged();
}

// Works like ApplyCharFormat, but the split widens the range to whole paragraphs: start = end = 4
// in "ab\ncd" formats [3, 5).
void CQVTextData::ApplyParaFormat(const TextParaFormatChange& change)
{
    if (change.mask == 0 || IsReadOnly())
        return;
    int first = 0, last = -1;
    if (change.start >= 0 || change.end >= 1) {
        SplitParaRuns(change.start, change.end, first, last);
    } else {
        EnsureParaRun();
        last = GetParaRunCount() - 1;
    }

    bool changed = false;
    // The member pointer selects the field, so one loop serves all the paragraph values; the hook
    // passed with it must be the one for that same field.
    auto apply = [&](uint32_t bit, auto field, auto value, bool (CQVTextData::*hook)(int)) {
        if (!(change.mask & bit))
            return;
        for (int i = first; i <= last; ++i) {
            TextParaFormat& run = *paraRuns_[static_cast<size_t>(i)];
            if (run.*field == value)
                continue;
            (this->*hook)(i);
            run.*field = value;
            changed = true;
        }
    };
    apply(kParaMaskAlign, &TextParaFormat::alignment, change.alignment, &CQVTextData::OnParaAlignChange);
    apply(kParaMaskLeftIndent, &TextParaFormat::leftIndent, change.leftIndent, &CQVTextData::OnParaLeftIndentChange);
    apply(kParaMaskRightIndent, &TextParaFormat::rightIndent, change.rightIndent, &CQVTextData::OnParaRightIndentChange);
    apply(kParaMaskFirstLine, &TextParaFormat::firstLineIndent, change.firstLineIndent, &CQVTextData::OnParaFirstLineChange);
    apply(kParaMaskSpaceBefore, &TextParaFormat::spaceBefore, change.spaceBefore, &CQVTextData::OnParaSpaceBeforeChange);
    apply(kParaMaskSpaceAfter, &TextParaFormat::spaceAfter, change.spaceAfter, &CQVTextData::OnParaSpaceAfterChange);
    apply(kParaMaskLineSpacing, &TextParaFormat::lineSpacing, change.lineSpacing, &CQVTextData::OnParaLineSpacingChange);
    if (changed)
        OnParaRunsChanged();
}

// ---- maintenance -----------------------------------------------------------

namespace {

// Fits the run lengths to textLength: a shortfall goes to the last run, an
// excess is cut where the text ends and the runs behind are dropped.
template <typename Run>
void FitRunsToLength(std::vector<std::unique_ptr<Run>>& runs, int textLength)
{
    if (runs.empty())
        return;
    // Summed in 64 bits, since the lengths together may exceed an int. Both callers have removed
    // negative lengths by now.
    int64_t total = 0;
    for (const auto& run : runs)
        total += run->length;
    if (total < textLength) {
        runs.back()->length += static_cast<int>(textLength - total);
        return;
    }
    if (total == textLength)
        return;
    int start = 0;
    for (size_t i = 0; i < runs.size(); ++i) {
        // Lengths 4 and 3 for a text of 5 become 4 and 1. The first run always survives, with
        // length 0 when the text is empty, so its format is kept.
        if (start + int64_t(runs[i]->length) >= textLength) {
            runs[i]->length = textLength - start;
            runs.resize(i + 1);
            return;
        }
        start += runs[i]->length;
    }
}

}  // namespace

void CQVTextData::Normalize()
{
    if (charRuns_.size() >= 2) {
        std::vector<std::unique_ptr<TextCharFormat>> kept;
        for (auto& run : charRuns_) {
            // Lengths below zero come only from damaged files; they go like empty runs.
            if (run->length <= 0)
                continue;
            // Compares with the last run kept, not the direct neighbour, so equal runs parted only
            // by an empty one also merge: 3, 0, 2 becomes 5.
            if (!kept.empty() && kept.back()->Equals(*run)) {
                kept.back()->length += run->length;
                continue;
            }
            kept.push_back(std::move(run));
        }
        // All runs were empty. None has been moved out yet, so the first is still valid and saves
        // its format.
        if (kept.empty())
            kept.push_back(std::move(charRuns_.front()));
        charRuns_ = std::move(kept);
    }
    // Covers a lone run, which skips the loop above, and the run rescued from an all-empty vector.
    for (auto& run : charRuns_)
        run->length = std::max(run->length, 0);
    FitRunsToLength(charRuns_, GetLength());

    // Paragraph runs are not merged, and those of length 0 stay: formatting the empty paragraph
    // behind a final line feed creates one.
    std::erase_if(paraRuns_, [](const auto& run) { return run->length < 0; });
    FitRunsToLength(paraRuns_, GetLength());
}

// The runs' indices refer to oldEntries until they are rewritten here. An index outside it, or an
// entry without a name, falls back to the default face.
void CQVTextData::RemapFonts(CQVIndexDecoder* newTable, const std::vector<IndexEntry>& oldEntries)
{
    for (auto& run : charRuns_) {
        const wchar_t* name = kDefaultFace;
        if (run->font >= 0 && run->font < static_cast<int>(oldEntries.size()) &&
            oldEntries[static_cast<size_t>(run->font)].name)
            name = oldEntries[static_cast<size_t>(run->font)].name;
        run->font = newTable ? newTable->AddName(name, false) : -1;
    }
}

// ---- storage ---------------------------------------------------------------

namespace {

template <typename Run>
bool RunsFitText(const std::vector<std::unique_ptr<Run>>& runs, int textLength)
{
    if (runs.empty())
        return true;
    int64_t total = 0;
    for (const auto& run : runs) {
        // The sum alone would not catch this: 7 and -2 add up to a text length of 5.
        if (run->length < 0)
            return false;
        total += run->length;
    }
    return total == textLength;
}

}  // namespace

// Saving and loading must keep the same order: character runs, paragraph runs, frame, text. Runs
// are saved as they stand, without a call to Normalize.
bool CQVTextData::Serialize(CQVBlockArchive& archive)
{
    if (!archive.IsLoading()) {
        archive.WriteInt(GetCharRunCount());
        for (const auto& run : charRuns_)
            run->Serialize(archive);
        archive.WriteInt(GetParaRunCount());
        for (const auto& run : paraRuns_)
            run->Serialize(archive);
        frame_.Serialize(archive);
        archive.WriteText(text_.View());
        return true;
    }

    // Everything is read into locals, because the text comes last and the runs can only be checked
    // against it then. An exception on the way leaves the members untouched.
    std::vector<std::unique_ptr<TextCharFormat>> charRuns(static_cast<size_t>(archive.ReadCount(kMinCharRunBytes)));
    for (auto& run : charRuns) {
        run = std::make_unique<TextCharFormat>();
        run->Serialize(archive);
    }
    std::vector<std::unique_ptr<TextParaFormat>> paraRuns(static_cast<size_t>(archive.ReadCount(kParaRunBytes)));
    for (auto& run : paraRuns) {
        run = std::make_unique<TextParaFormat>();
        run->Serialize(archive);
    }
    TextFrameFormat frame = frame_;
    frame.Serialize(archive);
    const std::wstring text = archive.ReadText();
    // Runs that do not cover the text exactly would break every later edit.
    const int length = static_cast<int>(text.size());
    if (!RunsFitText(charRuns, length) || !RunsFitText(paraRuns, length))
        throw CQVArchiveException(0);

    // All members are replaced before the first hook runs, so a hook never sees new text with old
    // runs. The hooks called before a change are not used here.
    charRuns_ = std::move(charRuns);
    paraRuns_ = std::move(paraRuns);
    frame_ = frame;
    text_.SetString(text.data(), length);
    OnTextChanged();
    OnCharRunsChanged();
    OnParaRunsChanged();
    return true;
}
