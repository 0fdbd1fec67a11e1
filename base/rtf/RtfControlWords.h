#pragma once
// The control words and control symbols the RTF reader knows, each with its
// major class and minor number. Words not in the table are read and ignored.

#include <cstdint>

enum RtfMajor : int {
    kRtfVersion = 0,
    kRtfDefaultFont = 1,
    kRtfCharSet = 2,
    kRtfDestination = 3,
    kRtfFontFamily = 4,
    kRtfColorName = 5,
    kRtfSpecialChar = 6,
    kRtfStyleAttr = 7,
    kRtfDocAttr = 8,
    kRtfSectAttr = 9,
    kRtfTblAttr = 10,
    kRtfParAttr = 11,
    kRtfCharAttr = 12,
    kRtfPictAttr = 13,
    kRtfNeXTGrAttr = 14,
    kRtfFieldAttr = 15,
    kRtfTOCAttr = 16,
    kRtfPosAttr = 17,
};

// Minors of the destinations the reader acts on.
enum RtfDestination : int {
    kRtfPict = 0,
    kRtfInfo = 14,
    kRtfStyleSheet = 15,
    kRtfFontTbl = 16,
    kRtfColorTbl = 17,  // \annotation shares it
};

enum RtfColorComponent : int { kRtfRed = 0, kRtfGreen = 1, kRtfBlue = 2 };

enum RtfSpecial : int {
    kRtfNoBrkSpace = 6,  // \~
    kRtfPage = 9,
    kRtfLine = 10,
    kRtfPar = 11,
    kRtfSect = 12,
    kRtfTab = 13,
    kRtfOptDest = 23,  // \*
    kRtfUnicodeSkip = 39,
    kRtfUnicode = 40,
    kRtfRQuote = 41,
    kRtfRDblQuote = 42,
    kRtfLQuote = 43,
    kRtfLDblQuote = 44,
};

enum RtfCharAttr : int {
    kRtfPlain = 0,
    kRtfBold = 1,
    kRtfItalic = 2,
    kRtfStrikeThru = 3,
    kRtfOutline = 4,
    kRtfShadow = 5,
    kRtfSmallCaps = 6,
    kRtfAllCaps = 7,
    kRtfInvisible = 8,
    kRtfFontNum = 9,
    kRtfFontSize = 10,
    kRtfExpand = 11,
    kRtfUnderline = 12,
    kRtfWUnderline = 13,
    kRtfDUnderline = 14,
    kRtfDbUnderline = 15,
    kRtfNoUnderline = 16,
    kRtfSuperScript = 17,  // \up
    kRtfSubScript = 18,    // \dn
    kRtfSuperScrShrink = 19,
    kRtfSubScrShrink = 20,
    kRtfNoSuperSub = 21,
    kRtfRevised = 22,
    kRtfForeColor = 23,
    kRtfBackColor = 24,
    kRtfGray = 25,
};

enum RtfFontAttr : int { kRtfFontCharSet = 0 };

// The attribute flags of a run, shared by the writer and the reader.
enum RtfAttribute : uint32_t {
    kRtfAttrBold = 0x1,
    kRtfAttrItalic = 0x2,
    kRtfAttrStrikeOut = 0x4,
    kRtfAttrOutline = 0x8,
    kRtfAttrShadow = 0x10,
    kRtfAttrSmallCaps = 0x20,
    kRtfAttrAllCaps = 0x40,
    kRtfAttrHidden = 0x80,
    kRtfAttrUnderline = 0x100,
    kRtfAttrWordUnderline = 0x200,
    kRtfAttrSuperscript = 0x400,
    kRtfAttrSubscript = 0x800,
};

// The words of the font families, by family number; the writer writes \fnil.
extern const char* const kRtfFamilyNames[8];

struct RtfControlWord {
    int major;
    int minor;
    const char* keyword;
};

// The row of a control word (letters only) or of a control symbol (one
// character), or null when the table does not hold it.
const RtfControlWord* FindRtfControlWord(const char* word, int length);
// All rows, for the tests.
int GetRtfControlWordCount();
const RtfControlWord& GetRtfControlWord(int index);
