#pragma once
// One rich text: a UTF-16 string, character-format runs, paragraph-format
// runs and the frame settings. When a run vector is not empty its lengths add
// up to the text length; an empty vector stands for one default run.
//
// Every change passes through a virtual hook called before it (a subclass
// records undo there) and the after hooks OnTextChanged, OnCharRunsChanged
// and OnParaRunsChanged (a laid-out text drops its cached layout there).

#include "base/text/QuickString.h"
#include "base/richtext/TextFormats.h"

#include <memory>
#include <vector>

class CQVBlockArchive;
class CQVIndexDecoder;
struct IndexEntry;

class CQVTextData {
public:
    CQVTextData() = default;
    virtual ~CQVTextData() = default;
    CQVTextData(const CQVTextData&) = delete;
    CQVTextData& operator=(const CQVTextData&) = delete;

    // Deep copy of text, runs and frame settings; calls no hook.
    virtual void Assign(const CQVTextData& other);
    virtual bool IsReadOnly() const { return readOnly_; }

    // Hooks called before a change; index is the run's. Their results are
    // ignored except for the two removals: true there means the hook has
    // taken the run (see TakeCharRun), which the model then does not free.
    virtual bool OnRemoveCharRun(int index);
    virtual bool OnRemoveParaRun(int index);
    virtual bool OnInsertCharRun(int index);
    virtual bool OnInsertParaRun(int index);
    virtual bool OnCharStyleChange(int index);
    virtual bool OnCharSizeChange(int index);
    virtual bool OnCharColorChange(int index);
    virtual bool OnCharFontChange(int index);
    virtual bool OnCharPositionChange(int index);
    virtual bool OnCharSpacingChange(int index);
    virtual bool OnCharRunLengthChange(int index);
    virtual bool OnParaAlignChange(int index);
    virtual bool OnParaLeftIndentChange(int index);
    virtual bool OnParaRightIndentChange(int index);
    virtual bool OnParaFirstLineChange(int index);
    virtual bool OnParaSpaceBeforeChange(int index);
    virtual bool OnParaSpaceAfterChange(int index);
    virtual bool OnParaLineSpacingChange(int index);
    virtual bool OnParaRunLengthChange(int index);
    // Owners call it before they change the frame's background colour.
    virtual bool OnFrameColorChange();
    // [start, end) is about to be replaced by newLength characters.
    virtual bool OnReplaceText(int start, int end, int newLength);

    // The owner's font table (not owned); null when there is none.
    virtual CQVIndexDecoder* GetFontTable();
    // Re-indexes every run's face from oldEntries into newTable (null: -1). No hooks.
    virtual void RemapFonts(CQVIndexDecoder* newTable, const std::vector<IndexEntry>& oldEntries);

    // Hooks called after a change.
    virtual void OnTextChanged();
    virtual void OnCharRunsChanged();
    virtual void OnParaRunsChanged();

    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }

    const CQVQuickString& GetText() const { return text_; }
    int GetLength() const { return text_.GetLength(); }
    int GetCharRunCount() const { return static_cast<int>(charRuns_.size()); }
    int GetParaRunCount() const { return static_cast<int>(paraRuns_.size()); }
    // Null for an index outside the vector.
    TextCharFormat* GetCharRun(int index) const;
    TextParaFormat* GetParaRun(int index) const;
    const TextFrameFormat& GetFrameFormat() const { return frame_; }
    TextFrameFormat& GetFrameFormat() { return frame_; }

    // ---- queries (positions are character indices; ends are exclusive) ----

    // Walks from run index, whose start the caller passes in end (0, 0 from
    // the beginning), to the first run whose end, cut to the text, is above
    // position; past the text, the last run and the text length.
    const TextCharFormat& GetCharFormatAt(int position, int& index, int& end) const;
    const TextParaFormat& GetParaFormatAt(int position, int& index, int& end) const;
    // The run whose accumulated end exceeds position, walking from
    // startIndex with end accumulated in accumulatedEnd; -1 with no runs.
    int FindCharRunIndex(int position, int startIndex, int& accumulatedEnd) const;
    int FindParaRunIndex(int position, int startIndex, int& accumulatedEnd) const;
    int GetCharRunIndexAt(int position) const;
    // The format at start and, in mask, the fields that are the same over
    // [start, end) (kCharMask... and kParaMask... bits).
    const TextCharFormat& GetCharFormatOfRange(int start, int end, uint32_t& mask) const;
    const TextParaFormat& GetParaFormatOfRange(int start, int end, uint32_t& mask) const;

    // ---- text changes ----

    // The whole text; count < 0 takes chars up to their terminator. Nothing
    // when read-only.
    void SetText(const wchar_t* chars, int count);
    // Replaces [start, end) and keeps the runs in step; end < 0 means the
    // text length, count < 0 the terminated length. Does not test read-only.
    void ReplaceRange(const wchar_t* chars, int count, int start, int end);
    // The string alone, between OnReplaceText and OnTextChanged.
    void ReplaceString(const wchar_t* chars, int count, int start, int end);
    // Keeps both run vectors in step with replacing [start, end) by newLength characters.
    void AdjustRuns(int start, int end, int newLength);

    // ---- single-run edits (an index outside the vector is ignored) ----

    void SetCharStyleAt(int index, uint8_t style);
    void SetCharSizeAt(int index, int size);
    void SetCharColorAt(int index, const QVColor& color);
    void SetCharFontAt(int index, int font);
    void SetParaAlignAt(int index, uint8_t alignment);
    void SetParaLeftIndentAt(int index, float value);
    void SetParaRightIndentAt(int index, float value);
    void SetParaFirstLineAt(int index, float value);
    bool SetCharRunLength(int index, int length);
    bool SetParaRunLength(int index, int length);
    // Inserts before the run at index (0 to the count).
    void InsertCharRun(int index, std::unique_ptr<TextCharFormat> run);
    void InsertParaRun(int index, std::unique_ptr<TextParaFormat> run);
    void RemoveCharRun(int index);
    void RemoveParaRun(int index);
    void AppendCharRun(std::unique_ptr<TextCharFormat> run);
    void AppendParaRun(std::unique_ptr<TextParaFormat> run);

    // ---- formatting ----

    void ApplyCharFormat(const TextCharFormatChange& change);
    void ApplyParaFormat(const TextParaFormatChange& change);
    // Splits the character runs at start and end; first and last are the
    // runs inside. An empty vector first gets one "Arial" run.
    void SplitCharRuns(int start, int end, int& first, int& last);
    void SplitParaRuns(int start, int end, int& first, int& last);
    // Widens [start, end) to whole paragraphs, each with its line feed.
    void ExtendToParagraphs(int& start, int& end) const;
    void EnsureCharRun();
    void EnsureParaRun();

    // ---- maintenance and storage ----

    // Drops empty runs, merges equal neighbours and fits both run vectors
    // to the text length. No hooks.
    void Normalize();
    // Both directions. Loading replaces everything only when the whole text
    // was read and its runs fit it; otherwise CQVArchiveException is raised
    // and the text stays as it was.
    bool Serialize(CQVBlockArchive& archive);

protected:
    // For a removal hook that keeps the run: takes it out of its slot.
    std::unique_ptr<TextCharFormat> TakeCharRun(int index);
    std::unique_ptr<TextParaFormat> TakeParaRun(int index);

private:
    void ClampRange(int& start, int& end) const;

    bool readOnly_ = false;
    CQVQuickString text_;
    std::vector<std::unique_ptr<TextCharFormat>> charRuns_;  // never null outside a removal hook
    std::vector<std::unique_ptr<TextParaFormat>> paraRuns_;
    TextFrameFormat frame_;
};
