// Writing everything of a document outside the section tree: properties,
// the font table, the text styles, the watermarks and the title-page
// template reference.

#include "document/files/XmlSerializer.h"

#include "document/commands/BaseDocument.h"
#include "document/model/DocProperties.h"
#include "document/xml/KavXmlWriter.h"
#include "document/files/PictureTable.h"
#include "document/model/Template.h"

namespace {

// Turns the properties of the document being saved into XML elements and attributes. The methods
// read target_ and send values to writer_, so both must be set first, and pictureTable_ too before
// a logo or watermark picture is written. An element's attributes go out before CloseStartTag and
// its child elements after it, which fixes the order of the steps in each method. Picture ids pass
// through the picture table, and a save that is not a copy-save puts the resulting id back into
// the document.
constexpr int32_t kUnitInches = 4;
constexpr int32_t kUnitMillimetres = 8;

} // namespace

// Gets the id from the running save's picture table and changes nothing in the document itself;
// the callers store the result when copySave_ is false. The table is used without a null check, so
// it must exist by then.
int32_t CKavXmlSerializer::ConvertImageIdForSave(int32_t imageId)
{
    return static_cast<int32_t>(pictureTable_->Refer(static_cast<uint32_t>(imageId), false));
}

// Adds attributes to a start tag that the caller has already opened and must close afterwards; no
// element is started here.
void CKavXmlSerializer::WriteRootAttributes()
{
    const CKavDocProperties& properties = target_->GetProperties();
    writer_->AttributeText("Version", L"1.0");
    writer_->AttributeText("Company", properties.GetCompany());
    writer_->AttributeText("Author", properties.GetAuthor());
    writer_->AttributeText("Subject", properties.GetSubject());
    writer_->AttributeText("Desc", properties.GetDescription());
    writer_->AttributeText("Title", properties.GetTitle());
}

// The predefined row and the custom width and height are written together whatever the page size
// kind is, so the values not in use survive a save as well.
void CKavXmlSerializer::WritePageSize()
{
    const CKavDocProperties& properties = target_->GetProperties();
    writer_->StartTag("PageSizeProperties");
    writer_->Attribute("Type", properties.GetPageSizeKind());
    writer_->Attribute("PredefSizeIdx", properties.GetPageSizeRow());
    // User text: escaped like every other text.
    writer_->AttributeText("PageCustSizeX", properties.GetCustomWidthText());
    writer_->AttributeText("PageCustSizeY", properties.GetCustomHeightText());
    writer_->Attribute("Orient", properties.GetOrientation());
    writer_->CloseStartTag();
    writer_->EndTag("PageSizeProperties");
    Step();
}

void CKavXmlSerializer::WritePrintProperties()
{
    const CKavDocProperties& properties = target_->GetProperties();
    writer_->StartTag("PrintProperties");
    writer_->Attribute("SizeX", properties.GetPrinterWidth());
    writer_->Attribute("SizeY", properties.GetPrinterHeight());
    writer_->Attribute("Orient", properties.GetPrintOrientation());
    writer_->CloseStartTag();
    writer_->EndTag("PrintProperties");
    Step();
}

// Writes each font name with its position in the table, counted from 0: three fonts give "Index"
// 0, 1 and 2. An empty table leaves out the whole element.
void CKavXmlSerializer::WriteFontArray()
{
    const CQVIndexDecoder& fonts = target_->GetProperties().GetFontTable();
    if (fonts.GetCount() > 0) {
        writer_->StartTag("FontArray");
        writer_->CloseStartTag();
        for (int i = 0; i < fonts.GetCount(); ++i) {
            writer_->StartTag("FontName");
            writer_->Attribute("Index", i);
            writer_->AttributeText("Name", fonts.GetName(i));
            writer_->CloseStartTag();
            writer_->EndTag("FontName");
        }
        writer_->EndTag("FontArray");
    }
    // Outside the test, so a document without fonts advances the progress by the same step as one
    // with them.
    Step();
}

// The logo id is converted and written even when "InsertLogo" is 0, so switching the logo off does
// not lose the picture chosen for it.
void CKavXmlSerializer::WriteTitlePageProperties()
{
    CKavDocProperties& properties = target_->GetProperties();
    const int32_t logoId = ConvertImageIdForSave(properties.GetLogoId());
    // A plain save makes the document use the id that the file holds. A copy-save must skip this,
    // since the document goes on with its own ids.
    if (!copySave_)
        properties.SetLogoId(logoId);
    writer_->StartTag("TitlePageProperties");
    writer_->Attribute("InsertLogo", properties.GetInsertLogo() ? 1 : 0);
    writer_->Attribute("InsertDate", properties.GetInsertDate() ? 1 : 0);
    writer_->Attribute("LogoID", logoId);
    writer_->Attribute("InsertWatermark", properties.GetInsertWatermark() ? 1 : 0);
    writer_->CloseStartTag();
    writer_->EndTag("TitlePageProperties");
    Step();
}

// Flags go out as 1 or 0. The text styles are child elements, so the start tag has to be closed
// before the loop begins.
void CKavXmlSerializer::WriteExportProperties()
{
    CKavDocProperties& properties = target_->GetProperties();
    writer_->StartTag("ExportProperties");
    writer_->Attribute("CurExType", properties.GetCurrentExportKind());
    writer_->Attribute("InsertTPage", properties.GetInsertTitlePage() ? 1 : 0);
    writer_->Attribute("InsertContent", properties.GetInsertContents() ? 1 : 0);
    writer_->Attribute("InsertNum", properties.GetNumberSections() ? 1 : 0);
    writer_->Attribute("GrayScale", properties.GetGrayscale() ? 1 : 0);
    writer_->Attribute("UseDesc", properties.GetUseDescriptions() ? 1 : 0);
    writer_->Attribute("UseTextStyles", properties.GetUseTextStyles() ? 1 : 0);
    writer_->CloseStartTag();
    // Kinds 1, 2, 3 ... up to the first kind without a style.
    for (int32_t kind = 1;; ++kind) {
        const KavTextStyle* style = properties.GetTextStyle(kind, false);
        if (!style)
            break;
        WriteStyleAttributes("CharMapItem", *style, kind);
    }
    writer_->EndTag("ExportProperties");
    Step();
}

// Serves both the document's text styles and a text watermark's style; the caller picks the
// element name. The element has no content, everything is in its attributes.
void CKavXmlSerializer::WriteStyleAttributes(const char* element, const KavTextStyle& style, int32_t kind)
{
    writer_->StartTag(element);
    if (kind != -1)
        writer_->Attribute("Type", kind);
    writer_->Attribute("Style", static_cast<int32_t>(style.style));
    writer_->Attribute("CharSet", static_cast<int32_t>(style.charset));
    writer_->Attribute("Size", static_cast<int32_t>(style.size));
    writer_->Attribute("Num", style.font);
    writer_->Attribute("Color", static_cast<int32_t>(style.color));
    writer_->Attribute("Pos", style.position);
    writer_->Attribute("Count", style.count);
    writer_->Attribute("Spacing", static_cast<double>(style.spacing));
    writer_->Attribute("Hyperlink", style.hyperlink);
    writer_->Attribute("Align", static_cast<int32_t>(style.alignment));
    writer_->CloseStartTag();
    writer_->EndTag(element);
}

// The element is written even when the list is empty, and the whole list counts as one progress
// step.
void CKavXmlSerializer::WriteWatermarks()
{
    const auto& watermarks = target_->GetProperties().GetWatermarks();
    writer_->StartTag("Watermarks");
    writer_->CloseStartTag();
    for (size_t i = 0; i < watermarks.size(); ++i)
        WriteWatermark(static_cast<int>(i));
    writer_->EndTag("Watermarks");
    Step();
}

void CKavXmlSerializer::WriteWatermark(int position)
{
    const auto& watermarks = target_->GetProperties().GetWatermarks();
    // A position outside the list writes nothing; the test comes before the cast to size_t, which
    // would turn a negative value into a huge index.
    if (position < 0 || position >= static_cast<int>(watermarks.size()))
        return;
    // The list is const but its elements are reached through pointers, so the watermark can still
    // be changed; the picture id is stored through this reference below.
    CKavWatermark& watermark = *watermarks[static_cast<size_t>(position)];
    const int32_t type = watermark.GetType();
    // A watermark of another type is left out before any tag is opened, so no half-written element
    // remains. The items after it move up: types text, unknown, picture give two items in the
    // file.
    if (type != kWatermarkText && type != kWatermarkPicture && type != kWatermarkPageNumber)
        return;
    writer_->StartTag("WatermarkItem");
    writer_->Attribute("Type", type);
    writer_->AttributeText("Name", watermark.GetName());
    writer_->Attribute("Place", watermark.GetPlacement());
    writer_->Attribute("SendToFront", watermark.GetSendToFront() ? 1 : 0);
    if (type == kWatermarkPageNumber)
        writer_->Attribute("Num1p", watermark.GetFirstPageNumber());
    if (type == kWatermarkPicture) {
        const int32_t pictureId = ConvertImageIdForSave(watermark.GetPictureId());
        // Same rule as for the logo: only a plain save moves the document's watermark to the saved
        // id.
        if (!copySave_)
            watermark.SetPictureId(pictureId);
        writer_->Attribute("PicID", pictureId);
        writer_->Attribute("Constrain", watermark.GetConstrainProportions() ? 1 : 0);
        // The file has its own unit codes: 4 becomes 0 and 8 becomes 1. For another unit the
        // attribute is left out, while width and height are still written unconverted.
        if (watermark.GetUnit() == kUnitInches)
            writer_->Attribute("Unit", 0);
        else if (watermark.GetUnit() == kUnitMillimetres)
            writer_->Attribute("Unit", 1);
        writer_->Attribute("Width", watermark.GetWidth());
        writer_->Attribute("Height", watermark.GetHeight());
    }
    if (type == kWatermarkText)
        writer_->AttributeText("Text", watermark.GetText());
    writer_->CloseStartTag();
    // The type is tested a second time because the style is a child element and can only follow
    // the closed start tag, whereas "Text" is an attribute and had to precede it. The -1 leaves
    // out the style's "Type".
    if (type == kWatermarkText)
        WriteStyleAttributes("WCharMapItem", watermark.GetStyle(), -1);
    writer_->EndTag("WatermarkItem");
}

// Writes nothing when the document has no title-page template. Otherwise the reference carries the
// file name and also the full template content, through the same WriteTemplateBody that template
// files use.
void CKavXmlSerializer::WriteTitleTemplateRef()
{
    CKavTitlePageTemplate* templ = target_->GetProperties().GetTitlePageTemplate();
    if (!templ)
        return;
    writer_->StartTag("TitleTemplate");
    writer_->AttributeText("FileName", templ->GetFileName());
    if (!templ->GetTitle().empty())
        writer_->AttributeText("Title", templ->GetTitle());
    writer_->CloseStartTag();
    WriteTemplateBody(templ, true);
    writer_->EndTag("TitleTemplate");
}
