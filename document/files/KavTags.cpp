// The grammar of document files and the handlers outside the section tree.

#include "document/files/KavTags.h"

#include "document/commands/BaseDocument.h"
#include "document/model/DocProperties.h"
#include "document/xml/NewXmlArch.h"
#include "document/files/PictureReader.h"
#include "document/files/PictureSaveMode.h"
#include "document/model/Template.h"
#include "document/model/TemplateManager.h"
#include "document/files/XmlSerializer.h"
#include "document/xml/XmlValues.h"

#include <windows.h>

namespace {

// One permitted place of an element in the file. A null parent marks the document element, and a
// null handler means that nothing is done at that end of the element. The member pointers are
// bound to the object when the table is built.
struct TagRow {
    const char* name;
    const char* parent;
    void (CKavTags::*begin)(const wchar_t*);
    void (CKavTags::*end)(const wchar_t*);
};

// The name must be longer than the extension, so ".kvl" alone fails. The length test also keeps
// the subtraction from wrapping round. Case matters here, so the caller lowers the name first.
bool HasExtension(const std::wstring& name, const wchar_t* extension)
{
    size_t length = wcslen(extension);
    return name.size() > length && name.compare(name.size() - length, length, extension) == 0;
}

} // namespace

// Returns the name in lower case, or an empty string as the refusal. "First.KVL" becomes
// "first.kvl", while "sub\a.kvl", "c:a.kvl" and "a..b.kvl" are refused, because callers append the
// result to a folder. The extension has to be passed in lower case.
std::wstring CleanTemplateFileName(const std::wstring& name, const wchar_t* extension)
{
    std::wstring lower = name;
    if (!lower.empty())
        CharLowerBuffW(lower.data(), static_cast<DWORD>(lower.size()));
    if (lower.find_first_of(L"\\/:") != std::wstring::npos || lower.find(L"..") != std::wstring::npos ||
        !HasExtension(lower, extension))
        return {};
    return lower;
}

// The serializer is not known yet at this point, so the base starts without an owner until
// SetSerializer is called.
CKavTags::CKavTags() : CTagTable(nullptr, nullptr)
{
}

CKavTags::~CKavTags()
{
    ReleaseUnlinkedSections();
}

// Stored twice: the handlers here use the typed pointer, the base class its owner. Both must be
// set together, and the handlers test for null.
void CKavTags::SetSerializer(CKavXmlSerializer* serializer)
{
    serializer_ = serializer;
    SetOwner(serializer);
}

bool CKavTags::Ask()
{
    return serializer_ && serializer_->GetTargetDocument();
}

// Registers the grammar row by row. Leaf may hold Leafs and Leafs may hold Leaf again, which lets
// sections nest to any depth. Leaf itself has no handler: a section begins with its
// CurLeafTemplate.
bool CKavTags::BuildTagTable()
{
    // A name registered again gains one more allowed parent.
    static const TagRow rows[] = {
        {"QuilletDocument", nullptr, &CKavTags::OnRootBegin, &CKavTags::OnRootEnd},
        {"PageSizeProperties", "QuilletDocument", nullptr, &CKavTags::OnPageSizeEnd},
        {"PrintProperties", "QuilletDocument", nullptr, &CKavTags::OnPrintPropertiesEnd},
        {"FontArray", "QuilletDocument", nullptr, &CKavTags::OnFontArrayEnd},
        {"TitlePageProperties", "QuilletDocument", nullptr, &CKavTags::OnTitlePagePropertiesEnd},
        {"ExportProperties", "QuilletDocument", nullptr, &CKavTags::OnExportPropertiesEnd},
        {"Watermarks", "QuilletDocument", nullptr, nullptr},
        // Template references are taken up when they begin, so that one
        // without a preview (or with nothing but a background) is still
        // taken up.
        {"TitleTemplate", "QuilletDocument", &CKavTags::OnTitleTemplateRef, nullptr},
        {"LeafTemplate", "QuilletDocument", &CKavTags::OnLeafTemplateRef, nullptr},
        {"Tree", "QuilletDocument", nullptr, &CKavTags::OnTreeEnd},
        {"Images", "QuilletDocument", nullptr, nullptr},
        {"WatermarkItem", "Watermarks", nullptr, &CKavTags::OnWatermarkItemEnd},
        {"WCharMapItem", "WatermarkItem", nullptr, nullptr},
        {"CharMapItem", "ExportProperties", nullptr, &CKavTags::OnCharMapItemEnd},
        {"FontName", "FontArray", nullptr, &CKavTags::OnFontNameEnd},
        {"Leafs", "Tree", nullptr, nullptr},
        {"Leaf", "Tree", nullptr, nullptr},
        {"Image", "Images", &CKavTags::OnImageBegin, &CKavTags::OnImageEnd},
        {"Leafs", "Leaf", nullptr, nullptr},
        {"Leafs", "Leafs", nullptr, nullptr},
        {"Leaf", "Leafs", nullptr, nullptr},
        {"CurLeafTemplate", "Leaf", &CKavTags::OnSectionBegin, &CKavTags::OnCurLeafTemplateEnd},
        {"ImageList", "Leaf", nullptr, nullptr},
        {"ImageListItem", "ImageList", nullptr, &CKavTags::OnImageListItemEnd},
        {"TextNote", "Leaf", nullptr, &CKavTags::OnTextNoteEnd},
        {"CharacterItem", "TextNote", nullptr, &CKavTags::OnCharacterItemEnd},
        {"ParagrafItem", "TextNote", nullptr, &CKavTags::OnParagraphItemEnd},
        {"TitlePreview", "TitleTemplate", &CKavTags::SkipImageElement, nullptr},
        {"TitleBgImage", "TitleTemplate", &CKavTags::SkipImageElement, nullptr},
        {"TitleRectArray", "TitleTemplate", nullptr, nullptr},
        {"TitleRectArrayItem", "TitleRectArray", nullptr, &CKavTags::OnTitleRectItemEnd},
        {"LeafPreview", "LeafTemplate", &CKavTags::SkipImageElement, nullptr},
        {"LeafBgImage", "LeafTemplate", &CKavTags::SkipImageElement, nullptr},
        {"LeafRectArray", "LeafTemplate", nullptr, nullptr},
        {"LeafRectArrayItem", "LeafRectArray", nullptr, &CKavTags::OnLeafRectItemEnd},
    };
    // The handlers read attributes and text from the kept cell, many of them only when the element
    // ends, so both have to be stored for every tag.
    constexpr unsigned kKeep = CNewParamCell::kKeepAttributes | CNewParamCell::kKeepText;
    bool ok = true;
    // AddTag stands before the && so that it runs even after a failed row. The other way round,
    // the first failure would leave all later tags unregistered.
    for (const TagRow& row : rows)
        ok = AddTag(row.name, row.parent, MakeTagDelegate(this, row.begin, row.end), kKeep, nullptr, nullptr, 0) && ok;
    return ok;
}

// Null without an archive. The name need not be that of the element being handled:
// OnLeafRectItemEnd asks for the enclosing LeafRectArray in this way.
CNewParamCell* CKavTags::Params(const wchar_t* name)
{
    return GetArchive() ? GetArchive()->GetTagParams(name) : nullptr;
}

// Without an archive the text is dropped, so a warning cannot stop a read.
void CKavTags::Warn(const std::wstring& text)
{
    if (GetArchive())
        GetArchive()->AddWarningLine(text.c_str());
}

void CKavTags::SkipImageElement(const wchar_t* name)
{
    if (GetArchive())
        GetArchive()->SkipElement(name);
}

// With no reader, or in a mode that does not store paths, the element is passed over instead of
// its content being kept as text.
void CKavTags::OnImageBegin(const wchar_t* name)
{
    // Embedded pictures were decoded by the first pass over the file; the
    // paths of modes 1 and 2 are read here.
    KavPictureReader* reader = serializer_ ? serializer_->GetPictureReader() : nullptr;
    if (!reader || (reader->GetMode() != kSavePicturesByPath && reader->GetMode() != kSavePicturesInFolder))
        SkipImageElement(name);
}

// Read at the end of the element, because its text, the picture's path, is complete only then. A
// missing ID counts as 0.
void CKavTags::OnImageEnd(const wchar_t* name)
{
    KavPictureReader* reader = serializer_ ? serializer_->GetPictureReader() : nullptr;
    CNewParamCell* cell = Params(name);
    if (!reader || !cell)
        return;
    reader->OnImageEntry(static_cast<uint32_t>(ReadXmlInt(cell, L"ID", 0)), cell->GetText());
}

void CKavTags::OnRootBegin(const wchar_t* name)
{
    rootBegun_ = true;
    // The read fills a new document, so that one cut short holds what was
    // read and nothing of what the document held before.
    if (CKavDocProperties* properties = Properties()) {
        // Reset comes before the reads, since each of them falls back to the current value. An
        // attribute missing from the file then leaves the default and not the previous document's
        // text.
        properties->Reset();
        CNewParamCell* cell = Params(name);
        properties->SetCompany(ReadXmlText(cell, L"Company", properties->GetCompany()));
        properties->SetAuthor(ReadXmlText(cell, L"Author", properties->GetAuthor()));
        properties->SetSubject(ReadXmlText(cell, L"Subject", properties->GetSubject()));
        properties->SetDescription(ReadXmlText(cell, L"Desc", properties->GetDescription()));
        properties->SetTitle(ReadXmlText(cell, L"Title", properties->GetTitle()));
    }
    // What an earlier read through this object collected is dropped, or its logo, watermarks and
    // fonts would mix with those of the new file.
    pendingLogoId_ = -1;
    pictureWatermarks_.clear();
    titleTemplate_ = nullptr;
    storedFonts_.clear();
    fontIndexMap_.clear();
}

// Opens a reference that the rectangles inside the element are added to, and keeps it until
// MatchTemplateReferences connects it with the sections that carry its key.
void CKavTags::OnLeafTemplateRef(const wchar_t* name)
{
    // Cleared before anything can fail. If this name is refused, a rectangle that follows finds no
    // open reference and is dropped, instead of ending up in the template before it.
    currentReference_ = -1;
    CNewParamCell* cell = Params(name);
    std::wstring written = ReadXmlText(cell, L"FileName");
    std::wstring fileName = CleanTemplateFileName(written, L".kvl");
    if (fileName.empty()) {
        Warn(L"Template reference \"" + written + L"\" is not a template file name and is ignored.");
        SkipImageElement(name);
        return;
    }
    TemplateReference reference;
    // A missing ID becomes -1, the key that MatchTemplateReferences leaves out.
    reference.key = ReadXmlInt(cell, L"ID", -1);
    reference.templ = std::make_unique<CKavPageTemplate>();
    reference.templ->SetFileName(fileName);
    reference.templ->SetTitle(ReadXmlText(cell, L"Title"));
    if (serializer_) {
        // The first pass decoded the reference's images; the last record of its key wins.
        for (const KavLeafImageRecord& record : serializer_->GetImagePrepass().leafRecords) {
            if (record.key != reference.key)
                continue;
            reference.templ->SetPreviewImageId(static_cast<int32_t>(record.previewId));
            reference.templ->SetBackgroundImageId(static_cast<int32_t>(record.backgroundId));
        }
    }
    references_.push_back(std::move(reference));
    // An index is kept and not a pointer, because the vector may move its elements when the next
    // reference is added.
    currentReference_ = static_cast<int>(references_.size()) - 1;
}

// Adds one frame to the reference opened last. Without an open one it does nothing.
void CKavTags::OnLeafRectItemEnd(const wchar_t* name)
{
    if (currentReference_ < 0)
        return;
    CNewParamCell* cell = Params(name);
    // The type is written once on the surrounding array and holds for all of its items. Without
    // the attribute it is 0.
    int32_t kind = ReadXmlInt(Params(L"LeafRectArray"), L"Type", 0);
    DoubleRect rect{ReadXmlDouble(cell, L"Left", 0), ReadXmlDouble(cell, L"Top", 0),
                    ReadXmlDouble(cell, L"Right", 0), ReadXmlDouble(cell, L"Bottom", 0)};
    references_[static_cast<size_t>(currentReference_)].templ->AddRect(kind, rect);
}

// Needs both lists complete, so it must run after the sections and references have been read. A
// reference with ID 3 gives its file name to every section whose key is 3. Templates that are used
// but not yet known are then queued with the serializer, and the references are dropped.
void CKavTags::MatchTemplateReferences()
{
    CKavTemplateManager& manager = CKavTemplateManager::Instance();
    for (TemplateReference& reference : references_) {
        bool used = false;
        for (const SectionEntry& entry : sections_) {
            // -1 stands for no key. Without the second test, a section without a key would match a
            // reference without an ID.
            if (entry.templateKey != reference.key || reference.key == -1)
                continue;
            entry.section->SetTemplateName(reference.templ->GetFileName());
            entry.section->SetUseOwnTemplate(true);
            used = true;
        }
        // A template that no section uses is not brought in, and one the manager already has is
        // not queued again. The sections matched above have their names by now either way.
        if (!used || !serializer_ || manager.FindPageTemplate(reference.templ->GetFileName()))
            continue;
        // The two parts are joined as they are, so the data folder has to end with its separator.
        std::wstring dataFile = serializer_->GetDataFolder() + reference.templ->GetFileName();
        if (GetFileAttributesW(dataFile.c_str()) != INVALID_FILE_ATTRIBUTES) {
            // The folder's file is the template; the document's copy of its frames is not added to it.
            auto fromFile = std::make_unique<CKavPageTemplate>();
            // Only name and title are carried over, as the rest is to come from the file in the
            // folder.
            fromFile->SetFileName(reference.templ->GetFileName());
            fromFile->SetTitle(reference.templ->GetTitle());
            serializer_->AddPageTemplateToLoad(std::move(fromFile));
        } else
            serializer_->AddPageTemplateToInstall(std::move(reference.templ));
    }
    // The templates queued for installation were moved out, which leaves null pointers in their
    // references, so the list must not be used again. The index is reset with it.
    references_.clear();
    currentReference_ = -1;
}
