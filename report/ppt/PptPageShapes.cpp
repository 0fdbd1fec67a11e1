/*
 * Turns laid-out page objects into text boxes and picture shapes on slides. WritePageShapes walks
 * one page and picks a writer by object kind, while the helpers convert text and styles into runs
 * whose counts must match the characters written. Object rectangles are fractions of the page and
 * are scaled by the slide's width and height. Export lays the pages out first, and ExportPages
 * then wraps the list in a PptPageShapes and hands it to Write as the slide content.
 */
#include "report/ppt/PptPageShapes.h"

#include "base/images/ImageManager.h"
#include "base/richtext/TextData.h"
#include "base/richtext/TextFormats.h"
#include "document/model/TextNote.h"
#include "document/model/TextStyle.h"

#include <algorithm>

namespace {
constexpr wchar_t kLineBreak = 0x000B;

bool IsQuarterTurn(int32_t rotation)
{
    // A half turn leaves the footprint's width and height as they are, so 180 is not listed.
    // Angles such as 45 are treated as unturned as well.
    return rotation == 90 || rotation == -90 || rotation == 270 || rotation == -270;
}

// The mask keeps the three colour bytes of the COLORREF and clears the top byte.
uint32_t ColorRefOf(const QVColor& color)
{
    // Plain values carry no colour of their own; they are written black.
    if (color.kind == kColorRgb || color.kind == kColorArgb || color.kind == kColorCmyk)
        return color.ToColorRef() & 0xFFFFFF;
    return 0;
}

PptCharacterRun CharacterRunOf(PPTWriter& writer, uint32_t count, const TextCharFormat& format)
{
    PptCharacterRun run;
    run.count = count;
    run.style = format.style;
    run.fontRef = writer.FontReference(format.font);
    run.size = format.size;
    run.color = ColorRefOf(format.color);
    return run;
}

// Watermark text: 0 top, 1 middle, 2 bottom by the placement's row.
int TextAnchorOf(int32_t placement)
{
    // Placements count row by row, three to a row, so 7 lies in the bottom row. Values outside 0
    // to 8 end up in the middle, like 3 to 5.
    if (placement >= 0 && placement <= 2)
        return 0;
    if (placement >= 6 && placement <= 8)
        return 2;
    return 1;
}
}

PptPageShapes::PptPageShapes(const KavPageList& pages, PptImageSource images)
    : pages_(pages), images_(std::move(images))
{
}

std::wstring PptPageShapes::ImagePath(uint32_t id) const
{
    // A lookup supplied by the caller takes precedence over the global image manager; ImageSize
    // makes the same choice on its own, so a caller may supply just one of the two.
    return images_.path ? images_.path(id) : GetImageManager().GetImagePath(id);
}

bool PptPageShapes::ImageSize(uint32_t id, int& width, int& height) const
{
    return images_.size ? images_.size(id, width, height) : GetImageManager().GetImageSize(id, width, height);
}

std::wstring PptPageShapes::SimpleTextChars(const std::wstring& text)
{
    std::wstring chars;
    chars.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // The CR of a CR LF pair is dropped and the LF then gives the break, so the pair yields
        // one character: a, CR, LF, b becomes three characters.
        if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n')
            continue;
        chars += text[i] == L'\n' || text[i] == L'\r' ? kLineBreak : text[i];
    }
    return chars;
}

PptStyleRuns PptPageShapes::SingleStyleRuns(PPTWriter& writer, size_t length, const KavTextStyle* style,
                                            int32_t placement)
{
    // The runs cover one character more than the text, for the paragraph end that closes it: a
    // text of 5 characters gets a count of 6.
    const uint32_t count = static_cast<uint32_t>(length + 1);
    PptParagraphRun paragraph{count};
    uint16_t alignment = style ? style->alignment : 0;
    // A placement overrides the style's alignment with its column: 3 gives left (0), 4 gives
    // centre (1) and 5 gives right (2).
    if (placement >= 0 && placement <= 8)
        alignment = placement % 3 == 1 ? 1 : placement % 3 == 2 ? 2 : 0;
    // With a placement even left alignment is stated explicitly; without one, alignment 0 is left
    // to the default.
    paragraph.hasAlignment = alignment != 0 || placement >= 0;
    paragraph.alignment = alignment;

    PptStyleRuns runs;
    runs.paragraphs.push_back(paragraph);
    if (style) {
        TextCharFormat format;
        format.style = style->style;
        format.charset = style->charset;
        format.size = style->size;
        format.font = style->font;
        format.color = QVColor::FromColorRef(style->color);
        format.spacing = style->spacing;
        format.position = static_cast<uint8_t>(style->position);
        runs.characters.push_back(CharacterRunOf(writer, count, format));
    } else {
        runs.characters.push_back(CharacterRunOf(writer, count, TextCharFormat::Default()));
    }
    return runs;
}

DoubleRect PptPageShapes::DescriptionRect(const DoubleRect& frame, int32_t rotation)
{
    DoubleRect footprint = frame;
    if (IsQuarterTurn(rotation)) {
        // The turned picture's footprint: width and height exchanged about the centre.
        const double cx = (frame.left + frame.right) / 2;
        // In page fractions, a frame from (0.2, 0.2) to (0.6, 0.4) has its centre at (0.4, 0.3),
        // and the exchange gives a footprint from (0.3, 0.1) to (0.5, 0.5).
        const double cy = (frame.top + frame.bottom) / 2;
        const double halfWidth = (frame.bottom - frame.top) / 2;
        const double halfHeight = (frame.right - frame.left) / 2;
        footprint = {cx - halfWidth, cy - halfHeight, cx + halfWidth, cy + halfHeight};
    }
    const double height = footprint.bottom - footprint.top;
    // The box begins at the footprint's lower edge and repeats its height, so a footprint from 0.2
    // to 0.5 gets a box from 0.5 to 0.8.
    return {footprint.left, footprint.bottom, footprint.right, footprint.bottom + height};
}

bool PptPageShapes::WritePageShapes(PPTWriter& writer, size_t page)
{
    if (page >= pages_.size())
        return false;
    const double w = writer.SlideWidth();
    const double h = writer.SlideHeight();
    for (const auto& object : pages_[page]->GetObjects()) {
        ExportObjectData* data = object->GetData();
        // The kind decides which data type the static casts below assume, so a new case must cast
        // to the type that objects of its kind really hold.
        switch (object->GetKind()) {
        case kExportTextFrame:
            WriteTextFrame(writer, *object);
            break;
        case kExportSimpleText: {
            auto* text = static_cast<ExportSimpleTextData*>(data);
            // The run length is taken from the converted characters, not from the source text,
            // since a CR LF pair shrinks to one character. A text that comes out empty gets no
            // box.
            const std::wstring chars = SimpleTextChars(text->GetText());
            if (!chars.empty())
                writer.WriteTextShape(PageRectAnchor(text->GetRect(), w, h), chars,
                                      SingleStyleRuns(writer, chars.size(), text->GetStyle(), -1));
            break;
        }
        case kExportWatermarkText: {
            auto* text = static_cast<ExportWatermarkTextData*>(data);
            const std::wstring chars = SimpleTextChars(text->GetText());
            // One option steers both directions: 8 gives right alignment through SingleStyleRuns
            // and a bottom anchor through TextAnchorOf.
            const int32_t placement = text->GetOption();
            if (!chars.empty())
                writer.WriteTextShape(PageRectAnchor(text->GetRect(), w, h), chars,
                                      SingleStyleRuns(writer, chars.size(), text->GetStyle(), placement),
                                      TextAnchorOf(placement));
            break;
        }
        case kExportReportPicture:
        case kExportImage:
        case kExportWatermarkPicture:
            WritePicture(writer, *object);
            break;
        default:
            break;
        }
    }
    // The shape calls above are not checked one by one; a failure shows in the writer's state,
    // which is read here after the whole page.
    return writer.Escher().Ok();
}

void PptPageShapes::WritePicture(PPTWriter& writer, const KavObjExport& object)
{
    ExportImageData* image = object.GetImageObject();
    const double w = writer.SlideWidth();
    const double h = writer.SlideHeight();
    const DoubleRect rect = image->GetRect();
    // This anchor, the plain frame, is final for kExportImage only; the two branches below replace
    // it for the other kinds.
    PptAnchor anchor = PageRectAnchor(rect, w, h);
    int32_t rotation = 0;
    if (object.GetKind() == kExportWatermarkPicture) {
        double inchesWide = 0, inchesHigh = 0;
        image->GetSize(inchesWide, inchesHigh);
        // The size in inches is scaled to slide units at 576 to the inch, so a picture 2 inches
        // wide becomes 1152 units. Only its size and option count here, not its rectangle.
        anchor = PlaceAnchor(inchesWide * 576, inchesHigh * 576, image->GetOption(), w, h);
    } else if (object.GetKind() == kExportReportPicture) {
        int pixelsWide = 0, pixelsHigh = 0;
        ImageSize(image->GetImageId(), pixelsWide, pixelsHigh);
        // The picture is fitted into the unturned frame first, and only the fitted anchor is
        // turned. In the other order the fit would work on a frame with its sides exchanged.
        anchor = FitPictureAnchor({rect.left * w, rect.top * h, rect.right * w, rect.bottom * h}, pixelsWide,
                                  pixelsHigh);
        rotation = image->GetRotation();
        anchor = TurnAnchor(anchor, rotation);
    }
    // The rotation is still 0 for all but report pictures, whatever angle the image data holds.
    writer.WritePictureShape(anchor, ImagePath(image->GetImageId()), image->IsGrayscale(), rotation);

    // Other kinds get an empty description and so leave before the text box is written.
    const std::wstring description = object.GetKind() == kExportReportPicture ? image->GetDescription() : L"";
    const std::wstring chars = SimpleTextChars(description);
    if (chars.empty())
        return;
    // The box goes below the frame; the picture object keeps its own frame.
    const DoubleRect box = DescriptionRect(rect, image->GetRotation());
    writer.WriteTextShape(PageRectAnchor(box, w, h), chars,
                          SingleStyleRuns(writer, chars.size(), image->GetDescriptionStyle(), -1));
}

// Cuts the note's runs down to the range from start to end, paragraph runs first and character
// runs after them, by the same walk. With three runs of 10 characters, start 5 and end 25, the
// counts are 5, 10 and 5, and the last becomes 6 for the closing paragraph end.
PptStyleRuns PPTWriter::WriteNoteStyleRuns(const CKavTextNote& note, int start, int end)
{
    PptStyleRuns runs;
    int runEnd = 0;
    int index = note.FindParaRunIndex(start, 0, runEnd);
    for (int at = start; at < end;) {
        const TextParaFormat* format = index >= 0 ? note.GetParaRun(index) : nullptr;
        // The last run, or a missing one, is stretched to the end, so the counts reach it even
        // when the run lengths stop short.
        const bool last = !format || index + 1 >= note.GetParaRunCount();
        const int stop = last ? end : std::min(runEnd, end);
        PptParagraphRun run{static_cast<uint32_t>(std::max(stop - at, 0))};
        const uint8_t alignment = format ? format->alignment : 0;
        run.hasAlignment = alignment != 0;
        run.alignment = alignment;
        runs.paragraphs.push_back(run);
        // Moving on by at least one character guarantees that the loop ends, even on a run of
        // length 0.
        at = std::max(stop, at + 1);
        // runEnd is a position in the note, not in the range, so each following run adds its
        // length to it. An index of -1 makes the next pass use the default format.
        if (format && ++index < note.GetParaRunCount())
            runEnd += note.GetParaRun(index)->length;
        else
            index = -1;
    }
    runEnd = 0;
    index = note.FindCharRunIndex(start, 0, runEnd);
    for (int at = start; at < end;) {
        const TextCharFormat* format = index >= 0 ? note.GetCharRun(index) : nullptr;
        const bool last = !format || index + 1 >= note.GetCharRunCount();
        const int stop = last ? end : std::min(runEnd, end);
        runs.characters.push_back(CharacterRunOf(*this, static_cast<uint32_t>(std::max(stop - at, 0)),
                                                 format ? *format : TextCharFormat::Default()));
        at = std::max(stop, at + 1);
        if (format && ++index < note.GetCharRunCount())
            runEnd += note.GetCharRun(index)->length;
        else
            index = -1;
    }
    // back() needs at least one run in each list, which holds only when start is below end;
    // WriteTextFrame returns early otherwise.
    ++runs.paragraphs.back().count;
    ++runs.characters.back().count;
    return runs;
}

void PptPageShapes::WriteTextFrame(PPTWriter& writer, const KavObjExport& object)
{
    auto* frame = static_cast<ExportTextData*>(object.GetData());
    const CKavTextNote* note = frame->note;
    if (!note || note->GetLength() == 0)
        return;
    const int length = note->GetLength();
    const int start = std::clamp(frame->firstChar, 0, length);
    // A negative endChar means the rest of the note. Using start as the lower bound keeps the
    // length from going negative: with firstChar 40 and endChar 20 both become 40, and nothing is
    // written.
    const int end = frame->endChar < 0 ? length : std::clamp(frame->endChar, start, length);
    if (end <= start)
        return;
    // The characters are copied without conversion, because the style runs count positions in the
    // note and the two lengths have to agree.
    const std::wstring text(note->GetText().GetString() + start, static_cast<size_t>(end - start));

    const PptStyleRuns runs = writer.WriteNoteStyleRuns(*note, start, end);
    const double w = writer.SlideWidth();
    const double h = writer.SlideHeight();
    writer.WriteTextShape(PageRectAnchor(frame->GetRect(), w, h), text, runs);
}

bool PPTWriter::Export(const ReportBuildData& data, const std::wstring& path, KavPageList& pages,
                       const PageBuildServices& services, PptImageSource images)
{
    // The caller's page list is filled here and stays filled after the export. If the layout
    // fails, Write is not reached.
    int32_t startPage = 0;
    if (!BuildReportPages(data, false, pages, startPage, services))
        return false;
    return ExportPages(data, path, pages, std::move(images));
}

bool PPTWriter::ExportPages(const ReportBuildData& data, const std::wstring& path, const KavPageList& pages,
                            PptImageSource images)
{
    double width = 0, height = 0;
    GetLayoutPageSize(data, false, nullptr, width, height);
    // Holds only a reference to the page list, which therefore has to stay alive until Write
    // returns.
    PptPageShapes slides(pages, std::move(images));
    return Write(path, width, height, data.fontTable, slides);
}
