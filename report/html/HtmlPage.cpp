// The markup of one report page: a centred table with the navigation rows and
// one cell of the page's size holding one positioned layer per object.

#include "report/html/HtmlText.h"
#include "report/html/KavHTMLExp.h"

#include "base/win/ProgressInterface.h"
#include "base/io/QVFile.h"
#include "base/richtext/TextFormats.h"
#include "document/model/TextNote.h"
#include "document/model/TextStyle.h"

#include <algorithm>

namespace {

const wchar_t kGenerator[] = L"Tessaform Quillet";

// The run holding position, walking from run 0; past the last run the index
// is the run count (the default format) and the end the text's.
template <typename Run>
void FindRun(const std::vector<const Run*>& runs, int position, int textLength, int& index, int& end)
{
    // Run lengths are added up until a run ends beyond position. With runs of 5 and 3 characters,
    // position 5 is not below the first end, 5, so run 1 is chosen with end 8. A run of length 0
    // is passed over.
    int start = 0;
    for (size_t i = 0; i < runs.size(); ++i) {
        const int runEnd = start + runs[i]->length;
        if (runEnd > position) {
            index = static_cast<int>(i);
            end = runEnd;
            return;
        }
        start = runEnd;
    }
    index = static_cast<int>(runs.size());
    // The end is kept above position even when runs and text stop short of it, so a caller that
    // looks up again at end keeps moving forward.
    end = std::max(textLength, position + 1);
}

struct PixelRect {
    int left, top, right, bottom;
};

// The rectangle holds fractions of the page, so 0.25 on a page 800 pixels wide gives 200. Each
// edge is cut toward zero on its own, and sizes are later taken as differences of the cut edges.
PixelRect ToPixels(const DoubleRect& rect, double width, double height)
{
    return {static_cast<int>(rect.left * width), static_cast<int>(rect.top * height),
            static_cast<int>(rect.right * width), static_cast<int>(rect.bottom * height)};
}

// Placement numbers a 3 by 3 grid row by row from the top left: 5 gives column 5 % 3 = 2, right,
// and row 5 / 3 = 1, middle. A value outside 0 to 8 becomes 4, the centre.
void PlacementNames(int placement, const wchar_t*& horizontal, const wchar_t*& vertical)
{
    static const wchar_t* const columns[] = {L"left", L"center", L"right"};
    static const wchar_t* const rows[] = {L"top", L"middle", L"bottom"};
    if (placement < 0 || placement > 8)
        placement = 4;
    horizontal = columns[placement % 3];
    vertical = rows[placement / 3];
}

}  // namespace

// The layer is as large as the page and has no left or top, so it begins at the corner of the cell
// and the table inside sets the object's position. The div is left open; the caller must close it.
std::wstring CKavHTMLExp::LayerHead(int layer) const
{
    return FormatHtml(L"\t\t\t<div id=\"Layer%d\" style=\"position:absolute; visibility:inherit; width:%dpx; "
                      L"height:%dpx\">\n",
                      layer, static_cast<int>(pageWidth_), static_cast<int>(pageHeight_));
}

// Pushes content into place with spacer images stretched to the left and top offsets. An offset of
// 0 gets no spacer, hence the four forms. The spacer's file name goes into src without quotes, so
// it must hold no spaces; content must already be escaped.
std::wstring CKavHTMLExp::WrapInLayerTable(int left, int top, int right, int bottom, const std::wstring& content,
                                           const std::wstring& cellAttribute) const
{
    const std::wstring attribute = cellAttribute.empty() ? std::wstring() : cellAttribute + L" ";
    const wchar_t* spacer = blankImage_.c_str();
    if (left != 0 && top != 0)
        return FormatHtml(L"\t\t\t\t<TABLE border=\"0\">\n\t\t\t\t<TR><TD><IMG style=\"WIDTH: 1px; HEIGHT: 1px\" "
                          L"alt=\"\" src=%ls></TD>\n\t\t\t\t<TD><IMG style=\"WIDTH: 1px; HEIGHT: %dpx\" alt=\"\" "
                          L"src=%ls></TD></TR>\n\t\t\t\t<TR><TD><IMG style=\"WIDTH: %dpx; HEIGHT: 1px\" alt=\"\" "
                          L"src=%ls></TD>\n\t\t\t\t<TD %lswidth = %dpx height = %dpx>%ls</TD></TR></TABLE>\n",
                          spacer, top, spacer, left, spacer, attribute.c_str(), right - left, bottom - top,
                          content.c_str());
    if (left != 0)
        return FormatHtml(L"\t\t\t\t<TABLE border=\"0\">\n\t\t\t\t<TR><TD><IMG style=\"WIDTH: %dpx; HEIGHT: 1px\" "
                          L"alt=\"\" src=%ls></TD>\n\t\t\t\t<TD %lswidth = %dpx height = %dpx>%ls</TD></TR></TABLE>\n",
                          left, spacer, attribute.c_str(), right - left, bottom, content.c_str());
    if (top != 0)
        return FormatHtml(L"\t\t\t\t<TABLE border=\"0\">\n\t\t\t\t<TR><TD><IMG style=\"WIDTH: 1px; HEIGHT: %dpx\" "
                          L"alt=\"\" src=%ls></TD></TR>\n\t\t\t\t<TR><TD %lswidth = %dpx height = %dpx>%ls</TD></TR>"
                          L"</TABLE>\n",
                          top, spacer, attribute.c_str(), right, bottom - top, content.c_str());
    return FormatHtml(L"\t\t\t\t<TABLE border=\"0\">\n\t\t\t\t<TR><TD %lswidth = %dpx height = %dpx>%ls</TD></TR>"
                      L"</TABLE>\n",
                      attribute.c_str(), right, bottom, content.c_str());
}

// A null style gives bare escaped text and an empty attribute. Otherwise the alignment goes to the
// table cell through cellAttribute, as the FONT tag does not carry it; pass null when the caller
// aligns the cell itself, as WatermarkTextLayer does.
std::wstring CKavHTMLExp::StyledText(const std::wstring& text, const KavTextStyle* style,
                                     std::wstring* cellAttribute) const
{
    if (!style) {
        if (cellAttribute)
            cellAttribute->clear();
        return EscapeHtmlText(text);
    }
    if (cellAttribute)
        *cellAttribute = L"align = " + HtmlAlignName(style->alignment);
    return StyleFontTag(*style, fontTable_) + EscapeHtmlText(text) + FontCloseTag();
}

// Walks the text once with character and paragraph runs side by side, and writes a whole segment
// wherever either run ends. The note must not be null; BuildPageHtml checks that before the call.
std::wstring CKavHTMLExp::TextFrameLayer(const KavObjExport& object, int layer)
{
    const auto& data = static_cast<const ExportTextData&>(*object.GetData());
    const CKavTextNote* note = data.note;
    const std::wstring_view text = note->GetText().View();
    const int length = static_cast<int>(text.size());
    // The frame shows the text from firstChar up to, but not including, endChar; a negative
    // endChar means the end of the text. Both are held within the text, so substr stays in bounds.
    const int end = data.endChar < 0 ? length : std::min(data.endChar, length);
    int i = std::clamp(data.firstChar, 0, length);

    std::vector<const TextCharFormat*> charRuns;
    for (int k = 0; k < note->GetCharRunCount(); ++k)
        charRuns.push_back(note->GetCharRun(k));
    std::vector<const TextParaFormat*> paraRuns;
    for (int k = 0; k < note->GetParaRunCount(); ++k)
        paraRuns.push_back(note->GetParaRun(k));
    static const TextParaFormat defaultPara;
    // An index equal to the run count is FindRun's answer for text past the last run, and selects
    // the default format.
    auto charFormat = [&](int index) -> const TextCharFormat& {
        return index < static_cast<int>(charRuns.size()) ? *charRuns[static_cast<size_t>(index)]
                                                          : TextCharFormat::Default();
    };
    auto paraFormat = [&](int index) -> const TextParaFormat& {
        return index < static_cast<int>(paraRuns.size()) ? *paraRuns[static_cast<size_t>(index)] : defaultPara;
    };

    int segmentStart = i, paragraphStart = i;
    int charIndex, charEnd, paraIndex, paraEnd;
    FindRun(charRuns, i, length, charIndex, charEnd);
    FindRun(paraRuns, i, length, paraIndex, paraEnd);
    // The tags in force at the first character are opened up front, since the loop writes tags
    // only where a run ends. FONT sits inside P, which fixes the order of closing and opening
    // below.
    std::wstring content = ParagraphTag(paraFormat(paraIndex)) + CharFormatFontTag(charFormat(charIndex), fontTable_);
    auto segment = [&](int from, int to) { return EscapeHtmlText(text.substr(static_cast<size_t>(from), to - from)); };
    for (; i < end; ++i) {
        bool broken = false;
        // At the end of a character run the text so far is written and its FONT closed. The new
        // FONT waits until after the paragraph check, as a new P may have to come first.
        if (i >= charEnd) {
            content += segment(segmentStart, i) + FontCloseTag();
            FindRun(charRuns, i, length, charIndex, charEnd);
            broken = true;
        }
        // When both runs end at the same character, the branch above has already written the text
        // and closed FONT, and broken prevents doing it twice. When only the paragraph ends, the
        // same character format is opened again in the new P.
        if (i >= paraEnd) {
            if (!broken)
                content += segment(segmentStart, i) + FontCloseTag();
            broken = true;
            content += ParagraphCloseTag();
            FindRun(paraRuns, i, length, paraIndex, paraEnd);
            content += ParagraphTag(paraFormat(paraIndex));
            paragraphStart = i;
        }
        if (broken) {
            segmentStart = i;
            content += CharFormatFontTag(charFormat(charIndex), fontTable_);
        }
    }
    if (segmentStart < end)
        content += segment(segmentStart, end) + FontCloseTag();
    if (paragraphStart < end)
        content += ParagraphCloseTag();

    const PixelRect r = ToPixels(data.GetRect(), pageWidth_, pageHeight_);
    return LayerHead(layer) + WrapInLayerTable(r.left, r.top, r.right, r.bottom, content, L"valign = top") +
           L"\t\t\t</div>\n";
}

// Puts the description under the picture as a caption and into alt. GetImageFile also writes the
// picture file, so a failure while building this markup shows in writeError_, not in the returned
// text.
std::wstring CKavHTMLExp::PictureLayer(const KavObjExport& object, int layer)
{
    const auto& data = static_cast<const ExportImageData&>(*object.GetData());
    double width = 0, height = 0;
    const std::wstring file = GetImageFile(data, &width, &height);

    const DoubleRect rect = data.GetRect();
    const double frameWidth = (rect.right - rect.left) * pageWidth_;
    const double frameHeight = (rect.bottom - rect.top) * pageHeight_;
    int fittedWidth = 0, fittedHeight = 0;
    if (width > 0 && height > 0 && frameWidth > 0 && frameHeight > 0) {
        // The larger ratio decides, so the whole picture fits and keeps its proportions: 400 by
        // 200 in a frame of 200 by 200 gives ratios 2 and 1, a scale of 0.5 and a size of 200 by
        // 100. The test above avoids dividing by zero and otherwise leaves the size 0 by 0.
        const double scale = 1.0 / std::max(width / frameWidth, height / frameHeight);
        fittedWidth = static_cast<int>(width * scale);
        fittedHeight = static_cast<int>(height * scale);
    }

    std::wstring attribute;
    const std::wstring description = data.GetDescription();
    const std::wstring caption = StyledText(description, data.GetDescriptionStyle(), &attribute);
    const std::wstring content =
        FormatHtml(L"<CENTER><IMG style=\"WIDTH: %dpx; HEIGHT: %dpx\" alt=\"%ls\" src=\"%ls\"></CENTER>%ls",
                   fittedWidth, fittedHeight, EscapeHtmlAttribute(description).c_str(),
                   EscapeHtmlAttribute(file).c_str(), caption.c_str());
    const PixelRect r = ToPixels(rect, pageWidth_, pageHeight_);
    return LayerHead(layer) + WrapInLayerTable(r.left, r.top, r.right, r.bottom, content, attribute) +
           L"\t\t\t</div>\n";
}

std::wstring CKavHTMLExp::ImageLayer(const KavObjExport& object, int layer)
{
    const auto& data = static_cast<const ExportImageData&>(*object.GetData());
    const std::wstring file = GetImageFile(data);
    const int width = static_cast<int>(pageWidth_), height = static_cast<int>(pageHeight_);
    return FormatHtml(L"\t\t\t<div id=\"Layer%d\" style=\"position:absolute; visibility:inherit; width:%dpx; "
                      L"height:%dpx\">\n\t\t\t\t<IMG style=\"WIDTH: %dpx; HEIGHT: %dpx\" alt=\"%ls\" src=\"%ls\">"
                      L"</div>\n",
                      layer, width, height, width, height, EscapeHtmlAttribute(data.GetDescription()).c_str(),
                      EscapeHtmlAttribute(file).c_str());
}

std::wstring CKavHTMLExp::SimpleTextLayer(const KavObjExport& object, int layer)
{
    const auto& data = static_cast<const ExportSimpleTextData&>(*object.GetData());
    std::wstring attribute;
    const std::wstring content = StyledText(data.GetText(), data.GetStyle(), &attribute);
    const PixelRect r = ToPixels(data.GetRect(), pageWidth_, pageHeight_);
    return LayerHead(layer) + WrapInLayerTable(r.left, r.top, r.right, r.bottom, content, attribute) +
           L"\t\t\t</div>\n";
}

// The table cell is as large as the page, so align and valign alone move the text to its place.
std::wstring CKavHTMLExp::WatermarkTextLayer(const KavObjExport& object, int layer)
{
    const auto& data = static_cast<const ExportWatermarkTextData&>(*object.GetData());
    const std::wstring content = StyledText(data.GetText(), data.GetStyle(), nullptr);
    const wchar_t* horizontal;
    const wchar_t* vertical;
    PlacementNames(data.GetOption(), horizontal, vertical);
    return LayerHead(layer) +
           FormatHtml(L"\t\t\t\t<TABLE border=\"0\">\n\t\t\t\t<TR><TD align = %ls valign = %ls width = %dpx "
                      L"height = %dpx>%ls</TD></TR></TABLE>\n",
                      horizontal, vertical, static_cast<int>(pageWidth_), static_cast<int>(pageHeight_),
                      content.c_str()) +
           L"\t\t\t</div>\n";
}

std::wstring CKavHTMLExp::WatermarkImageLayer(const KavObjExport& object, int layer)
{
    const auto& data = static_cast<const ExportImageData&>(*object.GetData());
    double inchesWide = 0, inchesHigh = 0;
    data.GetSize(inchesWide, inchesHigh);
    const double width = inchesWide * dpiX_, height = inchesHigh * dpiY_;
    double left = 0, top = 0;
    const int placement = data.GetOption();
    if (placement >= 0 && placement <= 8) {
        // Column 0, 1 or 2 takes none, half or all of the free width, and rows do the same with
        // the height. For placement 5, a page of 800 by 1000 and a picture of 200 by 100, left is
        // 600 * 2 / 2 = 600 and top is 900 * 1 / 2 = 450.
        left = (pageWidth_ - width) * (placement % 3) / 2.0;
        top = (pageHeight_ - height) * (placement / 3) / 2.0;
    }
    const std::wstring file = GetImageFile(data);
    const PixelRect r = {static_cast<int>(left), static_cast<int>(top), static_cast<int>(left + width),
                         static_cast<int>(top + height)};
    const std::wstring content = FormatHtml(L"<IMG style=\"WIDTH: %dpx; HEIGHT: %dpx\" src=\"%ls\"><br>",
                                            r.right - r.left, r.bottom - r.top, EscapeHtmlAttribute(file).c_str());
    return LayerHead(layer) + WrapInLayerTable(r.left, r.top, r.right, r.bottom, content, {}) + L"\t\t\t</div>\n";
}

// Needs the record that ExportPages attaches to the page; without one the result is empty. Layers
// follow the order of the page's objects, so a later object lies over an earlier one.
std::wstring CKavHTMLExp::BuildPageHtml(const KavPageExport& page)
{
    const auto* record = dynamic_cast<const ExportHTMLData*>(page.GetGeneratorData());
    if (!record)
        return {};
    const std::wstring name = EscapeHtmlAttribute(page.GetName());
    uint8_t red, green, blue;
    RunColorBytes(pageColor_, red, green, blue);
    std::wstring out = FormatHtml(
        L"<HTML>\n\t<HEAD>\n\t\t<TITLE>%ls</TITLE>\n\t\t<META http-equiv=\"Content-Type\" content=\"text/html; "
        L"charset=utf-8\">\n\t\t<META name=\"GENERATOR\" content=\"%ls\">\n\t\t<META name=\"Keywords\" "
        L"content=\"%ls\">\n\t</HEAD>\n\t<BODY bgcolor=\"#%02x%02x%02x\" leftmargin=0 topmargin=0>\n",
        name.c_str(), kGenerator, name.c_str(), red, green, blue);
    out += L"\t\t<TABLE border=\"0\" align=center>\n";

    // Built once and written both above and below the page. The first page has no previous name
    // and the last no next one, so a report of a single page gets no navigation rows.
    std::wstring navigation;
    if (!record->previous.empty())
        navigation += L"\t\t\t\t<A href=\"" + EscapeHtmlAttribute(record->previous) + L"\"><IMG src=\"" + backImage_ +
                      L"\" alt=\"[Back]\" border=\"0\"></A>\n";
    if (!record->next.empty())
        navigation += L"\t\t\t\t<A href=\"" + EscapeHtmlAttribute(record->next) + L"\"><IMG src=\"" + nextImage_ +
                      L"\" alt=\"[Next]\" border=\"0\"></A>\n";
    if (!navigation.empty())
        out += L"\t\t\t<TR><TD valign=top><CENTER>\n" + navigation + L"\t\t\t</CENTER><HR></TD></TR>\n";

    out += FormatHtml(L"\t\t\t<TR><TD WIDTH=%d HEIGHT=%d valign=top>\n", static_cast<int>(pageWidth_),
                      static_cast<int>(pageHeight_));
    // The number goes up only when a layer is written, so skipped objects leave no gap in the
    // layer ids.
    int layer = 1;
    for (const auto& object : page.GetObjects()) {
        const ExportObjectData* data = object->GetData();
        // The layer functions cast the object's data on the strength of its kind alone, so a new
        // kind must be paired here with the function for its data type. Kinds not listed are left
        // out of the page.
        switch (object->GetKind()) {
        case kExportTextFrame:
            if (static_cast<const ExportTextData*>(data)->note)
                out += TextFrameLayer(*object, layer++);
            break;
        case kExportReportPicture: out += PictureLayer(*object, layer++); break;
        case kExportImage: out += ImageLayer(*object, layer++); break;
        case kExportSimpleText:
            if (!static_cast<const ExportSimpleTextData*>(data)->GetText().empty())
                out += SimpleTextLayer(*object, layer++);
            break;
        case kExportWatermarkText:
            if (!static_cast<const ExportWatermarkTextData*>(data)->GetText().empty())
                out += WatermarkTextLayer(*object, layer++);
            break;
        case kExportWatermarkPicture: out += WatermarkImageLayer(*object, layer++); break;
        default: break;
        }
    }
    out += L"\t\t\t</TD></TR>\n";
    if (!navigation.empty())
        out += L"\t\t\t<TR><TD valign=bottom><HR><CENTER>\n" + navigation + L"\t\t\t</CENTER></TD></TR>\n";
    out += L"\t\t</TABLE>\n\t</BODY>\n</HTML>";
    return out;
}

// The record is checked here as well, because BuildPageHtml answers a missing one with empty text,
// which would be written as an empty file.
bool CKavHTMLExp::WritePageFile(const KavPageExport& page)
{
    const auto* record = dynamic_cast<const ExportHTMLData*>(page.GetGeneratorData());
    if (!record)
        return false;
    return WriteTextFile(record->path, BuildPageHtml(page));
}

bool CKavHTMLExp::WritePages(const KavPageList& pages, CQVProgressInterface* progress)
{
    for (const auto& page : pages) {
        // Building a page writes its pictures: either may fail the run.
        if (!WritePageFile(*page) || writeError_.Failed())
            return false;
        if (progress)
            progress->StepIt();
    }
    return true;
}
