/*
 * Builds small rich texts for tests and reads them back in a form that is easy to compare.
 * FillText lays down characters and then runs, stamping the runs with numbers derived from their
 * index; the vector helpers return run lengths or those stamps, so an edit can be checked against
 * a plain list of ints. RecordingText replaces the model's hooks with ones that append a line to
 * one shared list, which keeps the order in which different hooks fired.
 */
#pragma once
// Small rich texts for the model's tests: texts built from run lengths, the
// run lengths read back, and a subclass that records every hook it sees.

#include "base/richtext/IndexDecoder.h"
#include "base/richtext/TextData.h"

#include <memory>
#include <string>
#include <vector>

// Character run i gets size 20 + i and paragraph run i left indent 100 + i,
// so that a test can tell which run survived an edit.
inline void FillText(CQVTextData& text, const std::wstring& chars, const std::vector<int>& charLengths,
                     const std::vector<int>& paraLengths)
{
    // The text goes in before the runs. The lengths are not checked against the number of
    // characters, so the caller must pass lists that add up to what the test needs.
    text.SetText(chars.c_str(), static_cast<int>(chars.size()));
    // Lengths {3, 2} give a run of 3 characters with size 20 and a run of 2 with size 21.
    for (size_t i = 0; i < charLengths.size(); ++i) {
        auto run = std::make_unique<TextCharFormat>();
        run->length = charLengths[i];
        run->size = static_cast<uint16_t>(20 + i);
        text.AppendCharRun(std::move(run));
    }
    for (size_t i = 0; i < paraLengths.size(); ++i) {
        auto run = std::make_unique<TextParaFormat>();
        run->length = paraLengths[i];
        run->leftIndent = static_cast<float>(100 + i);
        text.AppendParaRun(std::move(run));
    }
}

// Returns the lengths in run order, so a split or merge shows up as a longer or shorter list.
inline std::vector<int> CharLengths(const CQVTextData& text)
{
    std::vector<int> lengths;
    for (int i = 0; i < text.GetCharRunCount(); ++i)
        lengths.push_back(text.GetCharRun(i)->length);
    return lengths;
}

inline std::vector<int> ParaLengths(const CQVTextData& text)
{
    std::vector<int> lengths;
    for (int i = 0; i < text.GetParaRunCount(); ++i)
        lengths.push_back(text.GetParaRun(i)->length);
    return lengths;
}

// The sizes that mark each character run (20 + its original index).
inline std::vector<int> CharSizes(const CQVTextData& text)
{
    std::vector<int> sizes;
    for (int i = 0; i < text.GetCharRunCount(); ++i)
        sizes.push_back(text.GetCharRun(i)->size);
    return sizes;
}

// Reads back the left indents that FillText stamped. The stamps are small whole numbers, which a
// float holds exactly, so the cast to int loses nothing.
inline std::vector<int> ParaMarks(const CQVTextData& text)
{
    std::vector<int> marks;
    for (int i = 0; i < text.GetParaRunCount(); ++i)
        marks.push_back(static_cast<int>(text.GetParaRun(i)->leftIndent));
    return marks;
}

// Every hook call as a short line ("style 2", "chars changed" ...), and a
// font table of its own. With keepRemoved set, removal hooks take the run.
class RecordingText : public CQVTextData {
public:
    // Hook lines in call order, with the run index at the end where the hook has one, as in
    // "insert char 1".
    std::vector<std::string> calls;
    // Read at each removal, so a test can switch it between two edits.
    bool keepRemoved = false;
    // Runs taken out of the text are owned here and stay readable after the edit.
    std::vector<std::unique_ptr<TextCharFormat>> keptCharRuns;
    std::vector<std::unique_ptr<TextParaFormat>> keptParaRuns;
    CQVIndexDecoder fonts;
    bool hasFonts = true;

    bool OnRemoveCharRun(int i) override
    {
        // Logged before the branch, so the call is recorded whether or not the run is taken.
        Log("remove char", i);
        if (!keepRemoved)
            return false;
        // TakeCharRun hands over ownership, and true is returned only on this path, where the run
        // has really been taken.
        keptCharRuns.push_back(TakeCharRun(i));
        return true;
    }
    bool OnRemoveParaRun(int i) override
    {
        Log("remove para", i);
        if (!keepRemoved)
            return false;
        keptParaRuns.push_back(TakeParaRun(i));
        return true;
    }
    // This and the other one-line hooks return the false that Log gives, so they record the call
    // without claiming to have handled it.
    bool OnInsertCharRun(int i) override { return Log("insert char", i); }
    bool OnInsertParaRun(int i) override { return Log("insert para", i); }
    bool OnCharStyleChange(int i) override { return Log("style", i); }
    bool OnCharSizeChange(int i) override { return Log("size", i); }
    bool OnCharColorChange(int i) override { return Log("color", i); }
    bool OnCharFontChange(int i) override { return Log("font", i); }
    bool OnCharPositionChange(int i) override { return Log("position", i); }
    bool OnCharSpacingChange(int i) override { return Log("spacing", i); }
    bool OnCharRunLengthChange(int i) override { return Log("char length", i); }
    bool OnParaAlignChange(int i) override { return Log("align", i); }
    bool OnParaLeftIndentChange(int i) override { return Log("left", i); }
    bool OnParaRightIndentChange(int i) override { return Log("right", i); }
    bool OnParaFirstLineChange(int i) override { return Log("first line", i); }
    bool OnParaSpaceBeforeChange(int i) override { return Log("before", i); }
    bool OnParaSpaceAfterChange(int i) override { return Log("after", i); }
    bool OnParaLineSpacingChange(int i) override { return Log("line spacing", i); }
    bool OnParaRunLengthChange(int i) override { return Log("para length", i); }
    // The line holds the text as it stands during the call, for example "replace 1 3 2 of 'abcd'".
    bool OnReplaceText(int start, int end, int count) override
    {
        calls.push_back("replace " + std::to_string(start) + " " + std::to_string(end) + " " + std::to_string(count) +
                        " of '" + Narrow(GetText().View()) + "'");
        return false;
    }
    void OnTextChanged() override { calls.push_back("text changed to '" + Narrow(GetText().View()) + "'"); }
    void OnCharRunsChanged() override { calls.push_back("chars changed"); }
    void OnParaRunsChanged() override { calls.push_back("paras changed"); }
    // Clearing hasFonts lets a test run the model without a font table. The decoder stays owned by
    // this object.
    CQVIndexDecoder* GetFontTable() override { return hasFonts ? &fonts : nullptr; }

private:
    bool Log(const char* what, int index)
    {
        calls.push_back(std::string(what) + " " + std::to_string(index));
        return false;
    }
    // Makes text fit on one log line: "ab", a line break and "cd" become "ab|cd". Other characters
    // are cut to a char, so only ASCII text reads back faithfully.
    static std::string Narrow(std::wstring_view text)
    {
        std::string out;
        for (wchar_t c : text)
            out += c == L'\n' ? '|' : static_cast<char>(c);
        return out;
    }
};
