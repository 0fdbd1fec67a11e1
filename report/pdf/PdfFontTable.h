#pragma once
// The fonts of a PDF report: one record per distinct (face name, bold,
// italic), in order of first use, each with the characters the pages show
// in it. This is all the writer needs to know of the pages' text.

#include "TrueTypeFont.h"

#include <cstdint>
#include <string>
#include <vector>

enum PdfFontStyle : uint8_t {
    kPdfFontBold = 1,
    kPdfFontItalic = 2,
};

struct PdfFontRecord {
    uint32_t identifier = 0;
    std::string narrowName;              // face name in the ANSI code page
    std::wstring faceName;
    uint8_t styleBits = 0;               // PdfFontStyle bits
    FontBytes subset;                    // made when the font is written
    std::vector<uint16_t> usedCharacters; // UTF-16 code units, each once, in order of first use
    std::vector<int32_t> widths;         // one per used character, thousandths of the em
};

// XOR of the face name's code units taken in pairs (first unit in the high
// half; an odd last unit is left out), plus the style bits. Not unique:
// resources are named by table index instead (PdfFontTable::ResourceName).
uint32_t PdfFontIdentifier(const std::wstring& faceName, uint8_t styleBits);

// The PDF name of the font: the narrow face name, escaped as a PDF name
// (a space becomes "#20"), plus ",Bold", ",Italic" or ",BoldItalic".
std::string PdfBaseFontName(const PdfFontRecord& record);

class PdfFontTable {
public:
    // The index of the font's record, appended when new; an empty face is "Arial".
    size_t Register(const std::wstring& faceName, uint8_t styleBits);
    // Adds each code unit of text to the font's used characters unless it is there.
    void AddUsedCharacters(size_t index, const std::wstring& text);

    size_t Size() const { return records_.size(); }
    PdfFontRecord& operator[](size_t index) { return records_[index]; }
    const PdfFontRecord& operator[](size_t index) const { return records_[index]; }

    // The resource name of a font ("F" plus its index), the same in the page
    // resources and in the content streams; unique within the report.
    static std::string ResourceName(size_t index);

private:
    std::vector<PdfFontRecord> records_;
};
