/*
 * Turns a finished page list into text. DumpPages writes a line for each page, and DumpObject then
 * adds the objects of that page in their stored order, with further lines for the runs of a text
 * frame. The helpers return pieces of a line and share no state. Texts from the document go
 * through Quote and are joined with +, while Format is kept for numbers and short pieces.
 */
#include "report/PageDump.h"

#include "base/text/TextEncoding.h"
#include "document/model/Section.h"
#include "document/model/TextNote.h"
#include "document/model/TextStyle.h"

#include <cstdarg>
#include <cstdio>

namespace {

// The attribute lets the compiler check the arguments against the format: parameter 1 is the
// format and the values start at parameter 2.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The result holds at most 511 bytes, because vsnprintf cuts what does not fit the buffer. Append
// a text of unknown length to the result instead of passing it as an argument.
std::string Format(const char* format, ...)
{
    char buffer[512];
    va_list args;
    va_start(args, format);
    vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

// Quoted, with line ends, tabs, quotes and backslashes escaped.
std::string Quote(const std::wstring& text)
{
    std::wstring escaped;
    // Escaping keeps a text of several lines on the single line of its page or object.
    for (wchar_t c : text) {
        switch (c) {
        case L'\n': escaped += L"\\n"; break;
        case L'\r': escaped += L"\\r"; break;
        case L'\t': escaped += L"\\t"; break;
        case L'"': escaped += L"\\\""; break;
        case L'\\': escaped += L"\\\\"; break;
        default: escaped += c; break;
        }
    }
    return "\"" + WideToUtf8(escaped.c_str(), static_cast<int>(escaped.size())) + "\"";
}

std::string Rect(const DoubleRect& r)
{
    return Format("(%.5f %.5f %.5f %.5f)", r.left, r.top, r.right, r.bottom);
}

std::string Style(const KavTextStyle* style)
{
    if (!style)
        return "style none";
    // The casts give each argument the type that its conversion reads, since a variadic call does
    // not convert to it.
    return Format("style size %u bits %u align %u font %d color %06x", unsigned(style->size),
                  unsigned(style->style), unsigned(style->alignment), int(style->font), unsigned(style->color));
}

std::string DumpObject(const KavObjExport& object)
{
    const ExportObjectData* data = object.GetData();
    std::string line = Format("  kind %d rect %s", data->GetKind(), Rect(data->GetRect()).c_str());
    // The kind tells which class stands behind the base pointer, so a case may cast only to the
    // class of its own kind.
    switch (data->GetKind()) {
    case kExportTextFrame: {
        const auto* text = static_cast<const ExportTextData*>(data);
        // An end of -1 stands for the rest of the note, so the quoted text runs to the note's
        // length while the line still prints the stored -1. A chunk from 40 in a note of 100
        // prints "chars 40 to -1" and quotes 40 to 100.
        const int end = text->endChar == -1 && text->note ? text->note->GetLength() : text->endChar;
        line += Format(" chars %d to %d", text->firstChar, text->endChar);
        line += " text " + (text->note ? Quote(text->note->GetTextRange(text->firstChar, end)) : std::string("none"));
        line += Format(" runs %u\n", static_cast<unsigned>(text->runs.runs.size()));
        for (const TextRunBox& box : text->runs.runs)
            line += Format("    run %d to %d (%.1f %.1f %.1f %.1f)\n", box.start, box.end, box.Left(), box.Top(),
                           box.Right(), box.Bottom());
        // Returns early because the lines so far already end with a line feed; the shared return
        // below would add an empty line.
        return line;
    }
    case kExportReportPicture:
    case kExportImage:
    case kExportWatermarkPicture: {
        const ExportImageData* image = object.GetImageObject();
        double width = 0, height = 0;
        image->GetSize(width, height);
        line += Format(" image %u rotation %d gray %d option %d size %.5f %.5f", image->GetImageId(),
                       image->GetRotation(), image->IsGrayscale() ? 1 : 0, image->GetOption(), width, height);
        line += " description " + Quote(image->GetDescription()) + " " + Style(image->GetDescriptionStyle());
        break;
    }
    case kExportSimpleText: {
        const auto* text = static_cast<const ExportSimpleTextData*>(data);
        line += " text " + Quote(text->GetText()) + " " + Style(text->GetStyle());
        break;
    }
    case kExportWatermarkText: {
        const auto* text = static_cast<const ExportWatermarkTextData*>(data);
        line += Format(" option %d", text->GetOption()) + " text " + Quote(text->GetText()) + " " +
                Style(text->GetStyle());
        break;
    }
    default:
        break;
    }
    return line + "\n";
}

}  // namespace

std::string DumpPages(const KavPageList& pages)
{
    std::string out;
    int number = 0;
    for (const auto& page : pages) {
        out += Format("page %d kind %d name ", ++number, page->GetKind()) + Quote(page->GetName()) + " section " +
               (page->GetSection() ? Quote(page->GetSection()->GetTitle()) : std::string("none")) + "\n";
        for (const auto& object : page->GetObjects())
            out += DumpObject(*object);
    }
    return out;
}
