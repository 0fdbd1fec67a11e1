/*
 * Fills the serializer's load target from a template file. BuildTagTable ties element names to
 * handlers, which run as the archive meets those elements and fetch their attributes from it.
 * Rectangles are added one by one as their items end, and the title follows when the root ends.
 * Both template kinds share this path and differ just in their element names. The serializer and
 * its load target must be set before a read, which Ask checks.
 */
#include "document/files/KavTemplateTags.h"

#include "document/xml/NewXmlArch.h"
#include "document/model/Template.h"
#include "document/files/XmlSerializer.h"
#include "document/xml/XmlValues.h"

namespace {

// One element of the grammar: a null parent marks a root, and a null begin or end means that
// nothing is called at that point.
struct TagRow {
    const char* name;
    const char* parent;
    void (CKavTemplateTags::*begin)(const wchar_t*);
    void (CKavTemplateTags::*end)(const wchar_t*);
};

} // namespace

CKavTemplateTags::CKavTemplateTags() : CTagTable(nullptr, nullptr)
{
}

void CKavTemplateTags::SetSerializer(CKavXmlSerializer* serializer)
{
    serializer_ = serializer;
    SetOwner(serializer);
}

bool CKavTemplateTags::Ask()
{
    return serializer_ && serializer_->GetLoadTarget();
}

bool CKavTemplateTags::BuildTagTable()
{
    static const TagRow rows[] = {
        {"TitleTemplate", nullptr, nullptr, &CKavTemplateTags::OnTemplateRootEnd},
        {"LeafTemplate", nullptr, nullptr, &CKavTemplateTags::OnTemplateRootEnd},
        {"TitlePreview", "TitleTemplate", &CKavTemplateTags::SkipImageElement, nullptr},
        {"TitleBgImage", "TitleTemplate", &CKavTemplateTags::SkipImageElement, nullptr},
        {"TitleRectArray", "TitleTemplate", nullptr, nullptr},
        {"TitleRectArrayItem", "TitleRectArray", nullptr, &CKavTemplateTags::OnTitleRectItemEnd},
        {"LeafPreview", "LeafTemplate", &CKavTemplateTags::SkipImageElement, nullptr},
        {"LeafBgImage", "LeafTemplate", &CKavTemplateTags::SkipImageElement, nullptr},
        {"LeafRectArray", "LeafTemplate", nullptr, nullptr},
        {"LeafRectArrayItem", "LeafRectArray", nullptr, &CKavTemplateTags::OnLeafRectItemEnd},
    };
    constexpr unsigned kKeep = CNewParamCell::kKeepAttributes | CNewParamCell::kKeepText;
    bool ok = true;
    // AddTag stands before "&& ok" so that it runs for each row even after one has failed; the
    // other way round, the first failure would leave the later rows unregistered.
    for (const TagRow& row : rows)
        ok = AddTag(row.name, row.parent, MakeTagDelegate(this, row.begin, row.end), kKeep, nullptr, nullptr, 0) && ok;
    return ok;
}

void CKavTemplateTags::SkipImageElement(const wchar_t* name)
{
    // The images are read by the first pass over the file.
    if (GetArchive())
        GetArchive()->SkipElement(name);
}

// Takes the sides from the item and the kind from the array around it, whose attributes are still
// at hand when the item ends. Absent sides count as 0.
void CKavTemplateTags::AddRect(const wchar_t* item, const wchar_t* array)
{
    CKavTemplate* target = serializer_ ? serializer_->GetLoadTarget() : nullptr;
    if (!target || !GetArchive())
        return;
    CNewParamCell* cell = GetArchive()->GetTagParams(item);
    int32_t kind = ReadXmlInt(GetArchive()->GetTagParams(array), L"Type", 0);
    DoubleRect rect{ReadXmlDouble(cell, L"Left", 0), ReadXmlDouble(cell, L"Top", 0),
                    ReadXmlDouble(cell, L"Right", 0), ReadXmlDouble(cell, L"Bottom", 0)};
    target->AddRect(kind, rect);
}

void CKavTemplateTags::OnTitleRectItemEnd(const wchar_t* name)
{
    AddRect(name, L"TitleRectArray");
}

void CKavTemplateTags::OnLeafRectItemEnd(const wchar_t* name)
{
    AddRect(name, L"LeafRectArray");
}

void CKavTemplateTags::OnTemplateRootEnd(const wchar_t* name)
{
    CKavTemplate* target = serializer_ ? serializer_->GetLoadTarget() : nullptr;
    if (!target || !GetArchive())
        return;
    // Without a "Title" attribute the target keeps the title it has; an empty one replaces it.
    if (const std::wstring* title = FindXmlAttribute(GetArchive()->GetTagParams(name), L"Title"))
        target->SetTitle(*title);
}
