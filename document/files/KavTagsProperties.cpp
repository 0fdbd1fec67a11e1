// Reading everything of a document outside the section tree: properties,
// the font table, text styles, watermarks and the title-page template
// reference; and what happens when the root ends.

#include "document/files/KavTags.h"

#include "document/commands/BaseDocument.h"
#include "document/model/DocProperties.h"
#include "document/xml/NewXmlArch.h"
#include "document/files/PictureReader.h"
#include "document/model/Template.h"
#include "document/model/TemplateManager.h"
#include "document/files/XmlSerializer.h"
#include "document/xml/XmlValues.h"

#include <windows.h>

namespace {

// SetUnit takes these numbers, not the ones a file stores: OnWatermarkItemEnd turns a "Unit" of 0
// into the first and 1 into the second.
constexpr int32_t kUnitInches = 4;
constexpr int32_t kUnitMillimetres = 8;

// A style starts from the defaults of a new one for every attribute the element lacks.
KavTextStyle ReadStyle(const CNewParamCell* cell)
{
    KavTextStyle style;
    style.style = static_cast<uint8_t>(ReadXmlInt(cell, L"Style", style.style));
    style.charset = static_cast<uint8_t>(ReadXmlInt(cell, L"CharSet", style.charset));
    style.size = static_cast<uint16_t>(ReadXmlInt(cell, L"Size", style.size));
    // Still the file's own font index; both callers pass it through MapFontIndex before they store
    // the style.
    style.font = ReadXmlInt(cell, L"Num", style.font);
    // The colour passes through int32_t and back with its bits unchanged: a default of 0xFFFFFFFF
    // goes in as -1 and comes out the same.
    style.color = static_cast<uint32_t>(ReadXmlInt(cell, L"Color", static_cast<int32_t>(style.color)));
    style.position = ReadXmlInt(cell, L"Pos", style.position);
    style.count = ReadXmlInt(cell, L"Count", style.count);
    // Stored as a number with a fraction, taken as a whole number.
    style.spacing = static_cast<float>(ReadXmlInt(cell, L"Spacing", static_cast<int32_t>(style.spacing)));
    style.hyperlink = ReadXmlInt(cell, L"Hyperlink", style.hyperlink);
    style.alignment = static_cast<uint8_t>(ReadXmlInt(cell, L"Align", style.alignment));
    return style;
}

bool FileExists(const std::wstring& path)
{
    // A path that cannot be queried gives INVALID_FILE_ATTRIBUTES, and a folder that bears the
    // name does not count as a file.
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace

CKavDocProperties* CKavTags::Properties() const
{
    CKavBaseDocument* document = serializer_ ? serializer_->GetTargetDocument() : nullptr;
    return document ? &document->GetProperties() : nullptr;
}

// An index without an entry comes back unchanged, as happens for a style read before
// OnFontArrayEnd has filled the map. With an entry from 2 to 5, a stored 2 gives 5 while a stored
// 7 stays 7.
int32_t CKavTags::MapFontIndex(int32_t stored) const
{
    auto found = fontIndexMap_.find(stored);
    return found == fontIndexMap_.end() ? stored : found->second;
}

// The document's present value is the fallback for each attribute, so an element that carries just
// "Orient" changes the orientation and leaves the size settings as they were. The printer, title
// page and export handlers work the same way.
void CKavTags::OnPageSizeEnd(const wchar_t* name)
{
    CKavDocProperties* properties = Properties();
    if (!properties)
        return;
    CNewParamCell* cell = Params(name);
    properties->SetPageSizeKind(ReadXmlInt(cell, L"Type", properties->GetPageSizeKind()));
    properties->SetPageSizeRow(ReadXmlInt(cell, L"PredefSizeIdx", properties->GetPageSizeRow()));
    properties->SetCustomWidthText(ReadXmlText(cell, L"PageCustSizeX", properties->GetCustomWidthText()));
    properties->SetCustomHeightText(ReadXmlText(cell, L"PageCustSizeY", properties->GetCustomHeightText()));
    properties->SetOrientation(ReadXmlInt(cell, L"Orient", properties->GetOrientation()));
}

void CKavTags::OnPrintPropertiesEnd(const wchar_t* name)
{
    CKavDocProperties* properties = Properties();
    if (!properties)
        return;
    CNewParamCell* cell = Params(name);
    properties->SetPrinterWidth(ReadXmlInt(cell, L"SizeX", properties->GetPrinterWidth()));
    properties->SetPrinterHeight(ReadXmlInt(cell, L"SizeY", properties->GetPrinterHeight()));
    // Shares its attribute name with the page size element, but sets the print orientation, which
    // is kept apart from the page's.
    properties->SetPrintOrientation(ReadXmlInt(cell, L"Orient", properties->GetPrintOrientation()));
}

// Collects faces without touching the document; OnFontArrayEnd merges them later. Index="3"
// followed by Name="Arial" puts "Arial" under 3, and a later element with index 3 replaces it.
void CKavTags::OnFontNameEnd(const wchar_t* name)
{
    CNewParamCell* cell = Params(name);
    if (!cell)
        return;
    // "Name" counts only after the "Index" it goes under.
    bool haveIndex = false;
    int32_t index = 0;
    for (int i = 0; i < cell->GetAttributeCount(); ++i) {
        if (cell->GetAttributeName(i) == L"Index") {
            index = ParseXmlInt(cell->GetAttributeValue(i));
            haveIndex = true;
        } else if (cell->GetAttributeName(i) == L"Name" && haveIndex) {
            storedFonts_[index] = cell->GetAttributeValue(i);
        }
    }
}

void CKavTags::OnFontArrayEnd(const wchar_t*)
{
    CKavDocProperties* properties = Properties();
    if (!properties)
        return;
    CQVIndexDecoder& fonts = properties->GetFontTable();
    // The merge has to come before the lookups below, which search the document's table for the
    // file's faces.
    fonts.MergeLoaded(storedFonts_, &fonts.CreateRemap());
    // Runs and styles read later name their faces by the file's indices.
    for (const auto& [stored, face] : storedFonts_) {
        // Matching goes by name, so two stored indices with the same face lead to one document
        // index. A face that is not found gets no entry, and MapFontIndex then hands back the
        // stored number.
        int index = fonts.FindName(face.c_str());
        if (index >= 0)
            fontIndexMap_[stored] = index;
    }
}

void CKavTags::OnTitlePagePropertiesEnd(const wchar_t* name)
{
    CKavDocProperties* properties = Properties();
    if (!properties)
        return;
    CNewParamCell* cell = Params(name);
    properties->SetInsertLogo(ReadXmlInt(cell, L"InsertLogo", properties->GetInsertLogo()) != 0);
    properties->SetInsertDate(ReadXmlInt(cell, L"InsertDate", properties->GetInsertDate()) != 0);
    properties->SetInsertWatermark(ReadXmlInt(cell, L"InsertWatermark", properties->GetInsertWatermark()) != 0);
    // The id is the file's own and is just noted here; ResolveReadContent exchanges it for the new
    // one when the read ends.
    if (FindXmlAttribute(cell, L"LogoID"))
        pendingLogoId_ = ReadXmlInt(cell, L"LogoID", 0);
}

void CKavTags::OnExportPropertiesEnd(const wchar_t* name)
{
    CKavDocProperties* properties = Properties();
    if (!properties)
        return;
    CNewParamCell* cell = Params(name);
    properties->SetCurrentExportKind(ReadXmlInt(cell, L"CurExType", properties->GetCurrentExportKind()));
    properties->SetInsertTitlePage(ReadXmlInt(cell, L"InsertTPage", properties->GetInsertTitlePage()) != 0);
    properties->SetInsertContents(ReadXmlInt(cell, L"InsertContent", properties->GetInsertContents()) != 0);
    properties->SetNumberSections(ReadXmlInt(cell, L"InsertNum", properties->GetNumberSections()) != 0);
    properties->SetGrayscale(ReadXmlInt(cell, L"GrayScale", properties->GetGrayscale()) != 0);
    properties->SetUseDescriptions(ReadXmlInt(cell, L"UseDesc", properties->GetUseDescriptions()) != 0);
    properties->SetUseTextStyles(ReadXmlInt(cell, L"UseTextStyles", properties->GetUseTextStyles()) != 0);
}

void CKavTags::OnCharMapItemEnd(const wchar_t* name)
{
    CKavDocProperties* properties = Properties();
    CNewParamCell* cell = Params(name);
    if (!properties || !cell || cell->GetAttributeCount() == 0)
        return;
    // The kind is the first attribute, whatever its name.
    int32_t kind = ParseXmlInt(cell->GetAttributeValue(0));
    auto style = std::make_unique<KavTextStyle>(ReadStyle(cell));
    style->font = MapFontIndex(style->font);
    properties->SetTextStyle(kind, std::move(style));
}

void CKavTags::OnWatermarkItemEnd(const wchar_t* name)
{
    CKavDocProperties* properties = Properties();
    if (!properties)
        return;
    CNewParamCell* cell = Params(name);
    auto watermark = std::make_unique<CKavWatermark>();
    watermark->SetType(ReadXmlInt(cell, L"Type", watermark->GetType()));
    watermark->SetName(ReadXmlText(cell, L"Name", watermark->GetName()));
    watermark->SetPlacement(ReadXmlInt(cell, L"Place", watermark->GetPlacement()));
    watermark->SetSendToFront(ReadXmlInt(cell, L"SendToFront", watermark->GetSendToFront()) != 0);
    // The type, read above, decides which further attributes count: a "PicID" on a text watermark
    // is ignored. A type without a case still joins the list, with the common settings alone.
    switch (watermark->GetType()) {
    case kWatermarkPageNumber:
        watermark->SetFirstPageNumber(ReadXmlInt(cell, L"Num1p", watermark->GetFirstPageNumber()));
        break;
    case kWatermarkPicture:
        // The raw pointer stays valid when the unique_ptr moves into the properties' list below,
        // because the object itself does not move. The watermark must stay in that list until
        // ResolveReadContent has set its picture id.
        if (FindXmlAttribute(cell, L"PicID"))
            pictureWatermarks_.emplace_back(watermark.get(), ReadXmlInt(cell, L"PicID", 0));
        watermark->SetConstrainProportions(
            ReadXmlInt(cell, L"Constrain", watermark->GetConstrainProportions()) != 0);
        if (FindXmlAttribute(cell, L"Unit")) {
            // A value other than 0 or 1 leaves the unit a new watermark starts with.
            int32_t unit = ReadXmlInt(cell, L"Unit", 0);
            if (unit == 0)
                watermark->SetUnit(kUnitInches);
            else if (unit == 1)
                watermark->SetUnit(kUnitMillimetres);
        }
        watermark->SetWidth(ReadXmlDouble(cell, L"Width", watermark->GetWidth()));
        watermark->SetHeight(ReadXmlDouble(cell, L"Height", watermark->GetHeight()));
        break;
    case kWatermarkText:
        watermark->SetText(ReadXmlText(cell, L"Text", watermark->GetText()));
        // The style of the "WCharMapItem" read last; defaults when none was.
        if (CNewParamCell* styleCell = Params(L"WCharMapItem")) {
            KavTextStyle style = ReadStyle(styleCell);
            style.font = MapFontIndex(style.font);
            watermark->SetStyle(style);
        }
        break;
    default:
        break;
    }
    properties->GetWatermarks().push_back(std::move(watermark));
}

// A reference ends in one of four ways: a bad name is ignored, a template the manager knows is
// used, a file in the data folder is marked for loading, or the document's own copy becomes a new
// template. The first three skip the element's content; the last alone leaves titleTemplate_ set,
// so that the rectangles that follow are taken.
void CKavTags::OnTitleTemplateRef(const wchar_t* name)
{
    titleTemplate_ = nullptr;
    CKavDocProperties* properties = Properties();
    CNewParamCell* cell = Params(name);
    std::wstring written = ReadXmlText(cell, L"FileName");
    std::wstring fileName = CleanTemplateFileName(written, L".kvt");
    if (!properties || fileName.empty()) {
        Warn(L"Template reference \"" + written + L"\" is not a template file name and is ignored.");
        SkipImageElement(name);
        return;
    }
    CKavTemplateManager& manager = CKavTemplateManager::Instance();
    // Set before the lookup, so the document names the template whichever of the remaining ways is
    // taken.
    properties->SetTitlePageTemplateName(fileName);
    // An installed template, or one whose file is in the template folder,
    // wins over the document's copy.
    if (manager.FindTitlePageTemplate(fileName)) {
        SkipImageElement(name);
        return;
    }
    auto templ = std::make_unique<CKavTitlePageTemplate>();
    templ->SetFileName(fileName);
    templ->SetTitle(ReadXmlText(cell, L"Title"));
    // The move below empties templ, so the object is reached through this pointer from then on.
    CKavTitlePageTemplate* added = templ.get();
    manager.AddTitlePageTemplate(std::move(templ));
    // Folder and name are joined as they are, so the folder's path has to end with a separator.
    if (serializer_ && FileExists(serializer_->GetDataFolder() + fileName)) {
        serializer_->SetTitleTemplateToLoad(added);
        SkipImageElement(name);
        return;
    }
    if (serializer_) {
        // The first pass decoded the document's copy of its images.
        added->SetPreviewImageId(static_cast<int32_t>(serializer_->GetImagePrepass().titlePreviewId));
        added->SetBackgroundImageId(static_cast<int32_t>(serializer_->GetImagePrepass().titleBackgroundId));
        serializer_->SetTitleTemplateToInstall(added);
    }
    titleTemplate_ = added;
}

void CKavTags::OnTitleRectItemEnd(const wchar_t* name)
{
    // Null unless OnTitleTemplateRef took the document's copy; rectangles of a reference settled
    // otherwise are dropped.
    if (!titleTemplate_)
        return;
    CNewParamCell* cell = Params(name);
    // The kind stands on the enclosing array, not on the item, so the items of one array share it;
    // without "Type" it is 0.
    int32_t kind = ReadXmlInt(Params(L"TitleRectArray"), L"Type", 0);
    DoubleRect rect{ReadXmlDouble(cell, L"Left", 0), ReadXmlDouble(cell, L"Top", 0),
                    ReadXmlDouble(cell, L"Right", 0), ReadXmlDouble(cell, L"Bottom", 0)};
    titleTemplate_->AddRect(kind, rect);
}

void CKavTags::OnRootEnd(const wchar_t*)
{
    ResolveReadContent();
}

void CKavTags::FinishCutRead()
{
    if (!rootBegun_)
        return;
    // "Tree" may have ended before the cut. LinkSections starts with fresh marks, so a second run
    // would insert the sections under their parents again.
    if (!treeLinked_)
        LinkSections();
    ResolveReadContent();
}

// Reached from the root's end and from FinishCutRead. Pending ids are cleared once used, so a
// repeated call finds no logo or watermark left to resolve.
void CKavTags::ResolveReadContent()
{
    CKavDocProperties* properties = Properties();
    if (!properties)
        return;
    MatchTemplateReferences();
    // The logo and the picture watermarks name pictures of the picture
    // table; a name the table lacks gives no picture.
    KavPictureReader* reader = serializer_ ? serializer_->GetPictureReader() : nullptr;
    // Exchanges a file's picture id for the new one. An id of 0, a missing reader or an unknown id
    // gives 0; if the table maps 12 to 40, a stored 12 gives 40.
    auto resolve = [reader](int32_t fileId) {
        uint32_t newId = 0;
        if (fileId == 0 || !reader || !reader->FindNewId(static_cast<uint32_t>(fileId), newId))
            return 0;
        return static_cast<int32_t>(newId);
    };
    // Here -1 means no "LogoID" is waiting and the document's logo stays as it is, whereas a
    // stored 0 passes the test and sets the logo id to 0.
    if (pendingLogoId_ != -1)
        properties->SetLogoId(resolve(pendingLogoId_));
    pendingLogoId_ = -1;
    for (const auto& [watermark, fileId] : pictureWatermarks_)
        watermark->SetPictureId(resolve(fileId));
    pictureWatermarks_.clear();
    CKavTemplateManager& manager = CKavTemplateManager::Instance();
    // A document left without a title-page template takes the manager's first one; if the manager
    // has none either, the name is not touched.
    if (!properties->GetTitlePageTemplate() && manager.GetFirstTitlePageTemplate())
        properties->SetTitlePageTemplateName(manager.GetFirstTitlePageTemplate()->GetFileName());
    titleTemplate_ = nullptr;
}
