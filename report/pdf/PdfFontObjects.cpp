// The eight objects of each embedded font.
#include "PdfFileWriter.h"

#include "PdfFontData.h"
#include "base/win/ProgressInterface.h"

// Writes a Type0 font, its CIDFontType2 descendant, the descriptor, the code-to-glyph map and the
// font program for each font in use. They refer to each other by fixed distances from first, so
// the numbers passed to Reference must match those passed to BeginObject and BeginStream. The
// cidToGid buffer is shared by all passes and holds the current font's map.
void PdfFileWriter::WriteFonts(PdfFontTable& fonts, CQVProgressInterface* progress)
{
    std::vector<uint16_t> cidToGid;
    for (uint32_t j = 0; j < fonts.Size(); ++j) {
        PdfFontRecord& record = fonts[j];
        // A font without used characters writes nothing: its numbers stay free entries.
        if (!record.usedCharacters.empty()) {
            // Has to run before the objects are written: the /W array, the map stream and the font
            // program below read the widths, map and subset it fills in.
            PrepareFontRecord(record, cidToGid);
            const uint32_t first = FontNumber(j);
            const std::string baseFont = PdfBaseFontName(record);

            BeginObject(first);
            WriteLine("<<");
            WriteLine("/Type /Font");
            WriteLine("/Subtype /Type0");
            WriteLine("/BaseFont /" + baseFont);
            WriteLine("/DescendantFonts [" + Reference(first + 1) + "]");
            // Identity-H takes each two-byte code of the page text as the CID itself, so UTF-16
            // code units serve as CIDs and /CIDToGIDMap leads from them to glyphs.
            WriteLine("/Encoding /Identity-H");
            WriteLine(">>");
            EndObject();

            BeginObject(first + 1);
            WriteLine("<<");
            WriteLine("/Type /Font");
            WriteLine("/Subtype /CIDFontType2");
            WriteLine("/BaseFont /" + baseFont);
            WriteLine("/CIDToGIDMap " + Reference(first + 3));
            WriteLine("/CIDSystemInfo");
            WriteLine("<<");
            WriteLine("/Registry (Adobe)");
            WriteLine("/Ordering (Identity)");
            WriteLine("/Supplement 0");
            WriteLine(">>");
            WriteLine("/FontDescriptor " + Reference(first + 2));
            WriteLine("/DW 1000");
            WriteLine("/W [");
            // widths[i] belongs to usedCharacters[i], so both lists must keep the same order.
            // Character 65 with width 667 gives "65 [667]"; codes not listed fall back to the /DW
            // value of 1000.
            for (size_t i = 0; i < record.usedCharacters.size(); ++i)
                WriteFormat("%u [%ld]\r\n", unsigned(record.usedCharacters[i]), long(record.widths[i]));
            WriteLine("]");
            WriteLine(">>");
            EndObject();

            BeginObject(first + 2);
            WriteLine("<<");
            WriteLine("/Type /FontDescriptor");
            WriteLine("/Ascent 720");
            WriteLine("/CapHeight 660");
            WriteLine("/Descent -270");
            WriteLine("/Flags 48");
            WriteLine("/FontBBox [0 0 1000 1000]");
            WriteLine("/FontName /" + baseFont);
            WriteLine("/ItalicAngle 0");
            WriteLine("/StemV 105");
            WriteLine("/FontFile2 " + Reference(first + 5));
            WriteLine(">>");
            EndObject();

            // The map is an array of two-byte glyph numbers, high byte first, indexed by code:
            // code 65 lies at bytes 130 and 131, and 65536 codes make 131072 bytes before
            // compression.
            BeginStream(first + 3, kPdfFilterFlate);
            uint8_t bigEndian[2];
            std::vector<uint8_t> map(cidToGid.size() * 2);
            for (size_t code = 0; code < cidToGid.size(); ++code) {
                WriteU16(bigEndian, cidToGid[code]);
                map[2 * code] = bigEndian[0];
                map[2 * code + 1] = bigEndian[1];
            }
            WriteBytes(map.data(), map.size());
            EndStream();

            // /Length1 is the size of the font program before compression, which the stream's own
            // length does not tell.
            BeginStream(first + 5, kPdfFilterFlate, {"/Length1 " + std::to_string(record.subset.size())}, "/Length  ");
            WriteBytes(record.subset.data(), record.subset.size());
            EndStream();
        }
        // Skipped fonts count as a step too, so the steps add up to fonts.Size().
        if (progress)
            progress->StepIt();
    }
}
