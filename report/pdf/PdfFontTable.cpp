/*
 * Collects the fonts of a report with the characters shown in each, and derives their PDF names.
 * Register hands out the index that AddUsedCharacters and ResourceName work with, so it is called
 * first. Records are only appended here, which keeps an index valid for the life of the table.
 */
#include "PdfFontTable.h"

#include "base/text/TextEncoding.h"

#include <algorithm>
#include <windows.h>

uint32_t PdfFontIdentifier(const std::wstring& faceName, uint8_t styleBits)
{
    uint32_t identifier = 0;
    // "AB" gives 0x00410042, and "ABC" gives the same because C has no partner.
    for (size_t i = 0; i + 1 < faceName.size(); i += 2)
        identifier ^= (uint32_t(uint16_t(faceName[i])) << 16) | uint16_t(faceName[i + 1]);
    return identifier + (styleBits & 3);
}

std::string PdfBaseFontName(const PdfFontRecord& record)
{
    static const char kDelimiters[] = "()<>[]{}/%#";
    std::string name;
    for (unsigned char c : record.narrowName) {
        // The number sign is escaped too, since it introduces an escape itself. A byte 0xE9
        // becomes "#E9"; reading the bytes as unsigned keeps those above 0x7F out of the first
        // comparison.
        if (c < 0x21 || c > 0x7E || std::find(kDelimiters, kDelimiters + 11, char(c)) != kDelimiters + 11) {
            char escaped[4];
            snprintf(escaped, sizeof escaped, "#%02X", c);
            name += escaped;
        } else {
            name += char(c);
        }
    }
    static const char* const kSuffixes[] = {"", ",Bold", ",Italic", ",BoldItalic"};
    return name + kSuffixes[record.styleBits & 3];
}

size_t PdfFontTable::Register(const std::wstring& faceName, uint8_t styleBits)
{
    std::wstring face = faceName.empty() ? L"Arial" : faceName;
    // Masked before the search, so stray higher bits cannot create a second record for the same
    // font.
    styleBits &= 3;
    for (size_t i = 0; i < records_.size(); ++i)
        if (records_[i].faceName == face && records_[i].styleBits == styleBits)
            return i;
    PdfFontRecord record;
    record.identifier = PdfFontIdentifier(face, styleBits);
    WideToAnsi(record.narrowName, face.c_str(), int(face.size()), CP_ACP);
    record.faceName = face;
    record.styleBits = styleBits;
    // Appending may move the records, so a reference taken through operator[] must not be kept
    // across Register.
    records_.push_back(std::move(record));
    return records_.size() - 1;
}

void PdfFontTable::AddUsedCharacters(size_t index, const std::wstring& text)
{
    std::vector<uint16_t>& used = records_[index].usedCharacters;
    for (wchar_t c : text)
        if (std::find(used.begin(), used.end(), uint16_t(c)) == used.end())
            used.push_back(uint16_t(c));
}

std::string PdfFontTable::ResourceName(size_t index)
{
    return "F" + std::to_string(index);
}
