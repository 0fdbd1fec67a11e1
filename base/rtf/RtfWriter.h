#pragma once
// Writes a range of rich text as the small RTF subset the clipboard carries:
// a font table, a colour table and character formatting, no paragraph
// formatting. One writer per copy: add the runs in text order, then Write.

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

class CQVFile;

struct RtfFontEntry {
    std::string name;   // bytes in the thread's ANSI code page
    uint8_t charset = 0;
    int codePage = 0;   // of the charset; 0 (the ANSI code page) when it has none
    uint8_t family = 0;
    int number = 0;
};

struct RtfColorEntry {
    int index = 0;
    COLORREF value = 0;
};

struct RtfRunRecord {
    int length = 0;  // characters
    int size = 0;    // points
    int font = 0;    // font number
    int color = 0;   // colour index
    uint32_t flags = 0;  // RtfAttribute bits
};

class RtfWriter {
public:
    RtfWriter() = default;
    RtfWriter(const RtfWriter&) = delete;
    RtfWriter& operator=(const RtfWriter&) = delete;

    // Forgets the text, the tables and the runs.
    void Reset();
    void SetText(const wchar_t* chars, int count);
    // Finds or adds the font (by name, charset and family) and the colour
    // (by value) and appends a run of length characters.
    void AddRun(int length, int size, uint32_t flags, const std::string& faceName, uint8_t charset, uint8_t family,
                COLORREF color);
    // False when writing fails; what was written by then stays in output.
    bool Write(CQVFile& output);

    const std::vector<RtfFontEntry>& GetFonts() const { return fonts_; }
    const std::vector<RtfColorEntry>& GetColors() const { return colors_; }
    const std::vector<RtfRunRecord>& GetRuns() const { return runs_; }

    // The scratch size that bounds one table entry or one run's control words.
    static constexpr int kScratchSize = 2088;

private:
    int FindOrAddFont(const std::string& faceName, uint8_t charset, uint8_t family);
    int FindOrAddColor(COLORREF color);
    void WriteFontTable(CQVFile& output);
    void WriteColorTable(CQVFile& output);
    void WriteRunWords(CQVFile& output, const RtfRunRecord& run, const RtfRunRecord* previous);
    void WriteText(CQVFile& output, const wchar_t* chars, int count, unsigned codePage);

    std::wstring text_;
    std::vector<RtfFontEntry> fonts_;    // by number
    std::vector<RtfColorEntry> colors_;  // by index
    std::vector<RtfRunRecord> runs_;     // in text order
};
