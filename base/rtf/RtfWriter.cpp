/*
 * Serialises text and its character runs as RTF bytes. AddRun replaces a run's font and colour by
 * numbers, adding table entries on first sight, so the tables are complete before Write starts and
 * can go out ahead of the text. Write then walks the runs with a position in text_, sending the
 * control words that differ from the previous run and then the run's slice of characters. A short
 * write throws out of the nested helpers, and Write turns it into false.
 */
#include "base/rtf/RtfWriter.h"

#include "base/io/QVFile.h"
#include "base/rtf/RtfControlWords.h"
#include "base/text/TextEncoding.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace {

struct RtfWriteError : std::runtime_error {
    RtfWriteError() : std::runtime_error("RTF output failed") {}
};

void Put(CQVFile& output, const char* bytes, size_t size)
{
    if (size && output.WriteBytes(bytes, int(size)) != int(size))
        throw RtfWriteError();
}

void Put(CQVFile& output, const char* text)
{
    Put(output, text, std::strlen(text));
}

// The byte of c in the code page when the code page has exactly one byte
// for it and reads it back as c; best-fit and default characters do not count.
bool SingleByteForm(wchar_t c, unsigned codePage, unsigned char& byte)
{
    char bytes[8];
    const int n = WideCharToMultiByte(codePage, 0, &c, 1, bytes, sizeof bytes, nullptr, nullptr);
    if (n != 1)
        return false;
    // Flags of 0 let the conversion substitute a lookalike or '?', so the byte is read back:
    // U+4E2D in code page 1252 comes out as '?', which reads as U+003F and is refused.
    wchar_t back[2] = {};
    if (MultiByteToWideChar(codePage, 0, bytes, 1, back, 2) != 1 || back[0] != c)
        return false;
    byte = static_cast<unsigned char>(bytes[0]);
    return true;
}

// Backslashes and braces in a face name would end the entry early.
std::string EscapedName(const std::string& name, size_t room)
{
    std::string out;
    for (char c : name) {
        const bool escape = c == '\\' || c == '{' || c == '}';
        // room counts output bytes. Stopping before a pair that does not fit keeps a lone
        // backslash from ending the name and escaping what follows: with room 3, "ab{" becomes
        // "ab".
        if (out.size() + (escape ? 2 : 1) > room)
            break;
        if (escape)
            out += '\\';
        out += c;
    }
    return out;
}

}  // namespace

void RtfWriter::Reset()
{
    text_.clear();
    fonts_.clear();
    colors_.clear();
    runs_.clear();
}

void RtfWriter::SetText(const wchar_t* chars, int count)
{
    // A null pointer or a count of zero or less stores empty text.
    text_.assign(chars ? chars : L"", chars && count > 0 ? size_t(count) : 0);
}

// Entries are only appended until Reset, so a font's number equals its index in fonts_; Write
// relies on that when it looks up the code page. The same face under another charset gets a number
// of its own.
int RtfWriter::FindOrAddFont(const std::string& faceName, uint8_t charset, uint8_t family)
{
    for (const RtfFontEntry& font : fonts_) {
        if (font.charset == charset && font.family == family && font.name == faceName)
            return font.number;
    }
    RtfFontEntry font;
    font.name = faceName;
    font.charset = charset;
    const int codePage = CharsetToCodePage(charset);
    font.codePage = codePage > 0 ? codePage : 0;
    font.family = family;
    font.number = int(fonts_.size());
    fonts_.push_back(font);
    return font.number;
}

int RtfWriter::FindOrAddColor(COLORREF color)
{
    for (const RtfColorEntry& entry : colors_) {
        if (entry.value == color)
            return entry.index;
    }
    colors_.push_back({int(colors_.size()), color});
    return colors_.back().index;
}

void RtfWriter::AddRun(int length, int size, uint32_t flags, const std::string& faceName, uint8_t charset,
                       uint8_t family, COLORREF color)
{
    RtfRunRecord run;
    run.length = length;
    run.size = size;
    run.flags = flags;
    run.font = FindOrAddFont(faceName, charset, family);
    run.color = FindOrAddColor(color);
    runs_.push_back(run);
}

bool RtfWriter::Write(CQVFile& output)
{
    try {
        Put(output, "{\\rtf1\\ansi ");
        WriteFontTable(output);
        WriteColorTable(output);
        size_t position = 0;
        const RtfRunRecord* previous = nullptr;
        for (const RtfRunRecord& run : runs_) {
            WriteRunWords(output, run, previous);
            previous = &run;
            // Run lengths are not checked when added, so they are cut here: a negative one counts
            // as 0 and a long one stops at the end of the text. With 5 characters, runs of 3 and 4
            // write 3 and 2. position thus stays within text_ and the subtraction cannot wrap.
            const size_t count = std::min(size_t(run.length > 0 ? run.length : 0), text_.size() - position);
            WriteText(output, text_.data() + position, int(count), unsigned(fonts_[size_t(run.font)].codePage));
            position += count;
        }
        // Characters past the last run follow without new control words and so keep its
        // formatting.
        WriteText(output, text_.data() + position, int(text_.size() - position), 0);
        Put(output, "}");
        return true;
    } catch (...) {
        return false;
    }
}

void RtfWriter::WriteFontTable(CQVFile& output)
{
    if (fonts_.empty())
        return;
    Put(output, "{\\fonttbl");
    char scratch[kScratchSize];
    for (const RtfFontEntry& font : fonts_) {
        int n = std::snprintf(scratch, sizeof scratch, "{\\f%d\\%s\\%s%d ", font.number,
                              kRtfFamilyNames[0], "fcharset", font.charset);
        // n is the length of the entry's head; the 3 bytes held back are for ";}" and the
        // terminating zero. The next snprintf therefore fits, and n stays the true byte count.
        const std::string name = EscapedName(font.name, sizeof scratch - size_t(n) - 3);
        n += std::snprintf(scratch + n, sizeof scratch - size_t(n), "%s;}", name.c_str());
        Put(output, scratch, size_t(n));
    }
    Put(output, "}\n");
}

void RtfWriter::WriteColorTable(CQVFile& output)
{
    if (colors_.empty())
        return;
    Put(output, "{\\colortbl");
    char scratch[kScratchSize];
    int largest = 0;
    for (const RtfColorEntry& entry : colors_)
        largest = std::max(largest, entry.index);
    // A colour's place in the table is its index, so entries go out in index order; an index
    // without an entry would still get a bare ';' to hold its place.
    for (int index = 0; index <= largest; ++index) {
        int n = 0;
        for (const RtfColorEntry& entry : colors_) {
            if (entry.index == index) {
                n = std::snprintf(scratch, sizeof scratch, "\\%s%d\\%s%d\\%s%d", "red", GetRValue(entry.value),
                                  "green", GetGValue(entry.value), "blue", GetBValue(entry.value));
                break;
            }
        }
        scratch[n++] = ';';
        Put(output, scratch, size_t(n));
    }
    Put(output, "}\n");
}

void RtfWriter::WriteRunWords(CQVFile& output, const RtfRunRecord& run, const RtfRunRecord* previous)
{
    std::string words;
    char scratch[64];
    // With no previous run the font, size and colour are written in full, and the flags are
    // compared with none set.
    if (!previous || previous->font != run.font) {
        std::snprintf(scratch, sizeof scratch, "\\f%d", run.font);
        words += scratch;
    }
    if (!previous || previous->size != run.size) {
        // \fs counts half points: 12 points give \fs24.
        std::snprintf(scratch, sizeof scratch, "\\fs%d", 2 * run.size);
        words += scratch;
    }
    if (!previous || previous->color != run.color) {
        std::snprintf(scratch, sizeof scratch, "\\cf%d", run.color);
        words += scratch;
    }
    const uint32_t before = previous ? previous->flags : 0;
    // Bits that differ: from bold to bold and italic only \i is written, and back again only \i0.
    const uint32_t changed = before ^ run.flags;
    if (changed) {
        struct Toggle {
            uint32_t flag;
            const char* word;
            const char* offWord;
        };
        static const Toggle kToggles[] = {
            {kRtfAttrBold, "\\b", "\\b0"},
            {kRtfAttrItalic, "\\i", "\\i0"},
            {kRtfAttrStrikeOut, "\\strike", "\\strike0"},
            {kRtfAttrOutline, "\\outl", "\\outl0"},
            {kRtfAttrShadow, "\\shad", "\\shad0"},
            {kRtfAttrUnderline, "\\ul", "\\ulnone"},
        };
        for (const Toggle& toggle : kToggles) {
            if (changed & toggle.flag)
                words += (run.flags & toggle.flag) ? toggle.word : toggle.offWord;
        }
        const uint32_t position = kRtfAttrSuperscript | kRtfAttrSubscript;
        // The two bits describe one position, so they are decided together: from superscript to
        // subscript only \sub is written. Superscript wins if both are set.
        if (changed & position) {
            if (run.flags & kRtfAttrSuperscript)
                words += "\\super";
            else if (run.flags & kRtfAttrSubscript)
                words += "\\sub";
            else
                words += "\\nosupersub";
        }
    }
    if (!words.empty()) {
        // The space ends the last word and belongs to it; without it, text "5" after \fs24 would
        // read as \fs245.
        words += ' ';
        Put(output, words.data(), words.size());
    }
}

void RtfWriter::WriteText(CQVFile& output, const wchar_t* chars, int count, unsigned codePage)
{
    if (codePage == 0)
        codePage = GetACP();
    std::string out;
    char scratch[32];
    for (int i = 0; i < count; ++i) {
        const wchar_t c = chars[i];
        if (c > 127) {
            // RTF numbers are signed 16-bit; every \u gets one fallback
            // character, since readers skip one after it.
            std::snprintf(scratch, sizeof scratch, "\\u%d", int(static_cast<int16_t>(c)));
            out += scratch;
            unsigned char byte = 0;
            if (SingleByteForm(c, codePage, byte)) {
                std::snprintf(scratch, sizeof scratch, "\\'%02x", byte);
                out += scratch;
            } else {
                // "?" escaped: some readers skip a whole word of literal text after \u.
                out += "\\'3f";
            }
        } else if (c == L'\t') {
            out += "\\tab ";
        } else if (c == L'\r' && i + 1 < count && chars[i + 1] == L'\n') {
            // The line feed that follows writes the \par, so the pair makes one paragraph break.
            continue;
        } else if (c == L'\r' || c == L'\n') {
            out += "\\par\r\n";
        } else if (c == L'\\' || c == L'{' || c == L'}') {
            out += '\\';
            out += char(c);
        } else {
            out += char(c);
        }
        if (out.size() >= 4096) {
            Put(output, out.data(), out.size());
            out.clear();
        }
    }
    Put(output, out.data(), out.size());
}
