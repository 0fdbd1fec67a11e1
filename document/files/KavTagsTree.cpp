// Reading the section tree: sections in file order, each made when the
// "CurLeafTemplate" of its "Leaf" begins, linked under their parents when
// "Tree" ends; pictures and notes go to the section made last.

#include "document/files/KavTags.h"

#include "document/commands/BaseDocument.h"
#include "document/xml/NewXmlArch.h"
#include "document/model/Picture.h"
#include "document/model/Section.h"
#include "document/model/TextNote.h"
#include "document/files/XmlSerializer.h"
#include "document/xml/XmlValues.h"

#include <string>

namespace {

QVColor ColorFromNumber(int32_t number)
{
    QVColor color;
    color.kind = kColorRgb;
    color.value[0] = 0;
    color.value[1] = static_cast<uint8_t>(number & 0xFF);
    color.value[2] = static_cast<uint8_t>((number >> 8) & 0xFF);
    color.value[3] = static_cast<uint8_t>((number >> 16) & 0xFF);
    return color;
}

void DetachSections(const CKavSection::SectionList& sections)
{
    for (const auto& section : sections)
        section->Detach();
}

} // namespace

void CKavTags::DropCurrentLeaf(const std::wstring& why)
{
    Warn(why);
    // A stand-in outside the tree takes what the dropped "Leaf" holds.
    current_ = new CKavSection();
    dropped_.push_back(current_);
}

void CKavTags::OnSectionBegin(const wchar_t*)
{
    CKavBaseDocument* document = serializer_ ? serializer_->GetTargetDocument() : nullptr;
    CNewParamCell* leaf = Params(L"Leaf");
    if (!document || !leaf) {
        current_.Release();
        return;
    }
    int32_t key = ReadXmlInt(leaf, L"ID", 0);
    int32_t parentKey = ReadXmlInt(leaf, L"IDParentLeaf", 0);
    std::wstring keyText = std::to_wstring(key);
    if (sectionByKey_.count(key)) {
        DropCurrentLeaf(L"Section " + keyText + L" appears twice; the second one is ignored.");
        return;
    }
    if (treeLinked_) {
        DropCurrentLeaf(L"Section " + keyText + L" stands after the section tree and is ignored.");
        return;
    }
    SectionEntry entry;
    entry.key = key;
    entry.parentKey = parentKey;
    if (sections_.empty()) {
        if (parentKey != 0) {
            DropCurrentLeaf(L"Section " + keyText + L" comes before the first section and is ignored.");
            return;
        }
        // The root keeps its object; what it held before goes for good.
        CQVRefPtr<CKavSection> root = document->GetRoot();
        DetachSections(root->GetChildren());
        for (const auto& picture : root->GetPictures())
            picture->Detach();
        root->ClearLists();
        entry.section = root;
    } else if (parentKey == 0) {
        DropCurrentLeaf(L"Section " + keyText + L" is a second root section and is ignored.");
        return;
    } else {
        auto parent = sectionByKey_.find(parentKey);
        if (parent == sectionByKey_.end())
            Warn(L"The parent of section " + keyText + L" is missing; the section is ignored.");
        // A section whose parent is missing hangs on the root but stays out of the tree.
        entry.parentIndex = parent == sectionByKey_.end() ? 0 : parent->second;
        entry.section = new CKavSection(CQVRefPtr<CKavObject>(sections_[entry.parentIndex].section.Get()));
        if (parent == sectionByKey_.end())
            entry.parentIndex = SIZE_MAX;
    }
    entry.section->SetTitle(TrimXmlText(leaf->GetText()));
    sectionByKey_[key] = sections_.size();
    current_ = entry.section;
    sections_.push_back(std::move(entry));
}

void CKavTags::OnCurLeafTemplateEnd(const wchar_t* name)
{
    if (sections_.empty() || current_ != sections_.back().section)
        return;
    sections_.back().templateKey = ReadXmlInt(Params(name), L"ID", -1);
}

void CKavTags::OnImageListItemEnd(const wchar_t* name)
{
    CKavSection* section = CurrentSection();
    if (!section)
        return;
    CNewParamCell* cell = Params(name);
    CQVRefPtr<CKavPicture> picture(new CKavPicture(CQVRefPtr<CKavObject>(section)));
    picture->SetImageId(ReadXmlInt(cell, L"ID", 0));
    picture->SetGrayscale(ReadXmlInt(cell, L"GrayScale", 0));
    if (const std::wstring* description = FindXmlAttribute(cell, L"Desc"))
        picture->SetDescription(*description);
    picture->SetAngle(ReadXmlInt(cell, L"Angle", 0));
    picture->SetShow(ReadXmlInt(cell, L"Show", 1) != 0);
    picture->SetUseDescription(ReadXmlInt(cell, L"UseDesc", 1));
    picture->SetNewPage(ReadXmlInt(cell, L"NewPage", 1) != 0);
    // Appended alone: a list of one for AppendPictures is one more allocation a picture.
    section->GetPictureList().push_back(picture);
    if (serializer_)
        serializer_->OnPictureRead(section, picture);
}

void CKavTags::OnCharacterItemEnd(const wchar_t* name)
{
    CKavSection* section = CurrentSection();
    if (!section)
        return;
    CNewParamCell* cell = Params(name);
    auto run = std::make_unique<TextCharFormat>();
    run->Reset();
    run->length = ReadXmlInt(cell, L"CharCount", 0);
    run->style = static_cast<uint8_t>(ReadXmlInt(cell, L"Style", run->style));
    run->charset = static_cast<uint8_t>(ReadXmlInt(cell, L"CharSet", run->charset));
    run->size = static_cast<uint16_t>(ReadXmlInt(cell, L"Size", run->size));
    run->font = MapFontIndex(ReadXmlInt(cell, L"Num", run->font));
    run->color = ColorFromNumber(ReadXmlInt(cell, L"Color", 0));
    // Superscript, subscript and spacing survive a save and a load.
    run->spacing = static_cast<float>(ReadXmlDouble(cell, L"Spacing", run->spacing));
    run->position = static_cast<uint8_t>(ReadXmlInt(cell, L"Pos", run->position));
    run->flags = static_cast<uint8_t>(ReadXmlInt(cell, L"Flags", run->flags));
    section->GetNote()->AppendCharRun(std::move(run));
}

void CKavTags::OnParagraphItemEnd(const wchar_t* name)
{
    CKavSection* section = CurrentSection();
    if (!section)
        return;
    CNewParamCell* cell = Params(name);
    auto run = std::make_unique<TextParaFormat>();
    run->Reset();
    run->length = ReadXmlInt(cell, L"CharCount", 0);
    run->leftIndent = static_cast<float>(ReadXmlDouble(cell, L"LeftIndent", 0));
    run->rightIndent = static_cast<float>(ReadXmlDouble(cell, L"RightIndent", 0));
    run->firstLineIndent = static_cast<float>(ReadXmlDouble(cell, L"FirstLine", 0));
    run->spaceBefore = static_cast<float>(ReadXmlDouble(cell, L"BeforeIndent", 0));
    run->spaceAfter = static_cast<float>(ReadXmlDouble(cell, L"AfterIndent", 0));
    run->lineSpacing = static_cast<float>(ReadXmlDouble(cell, L"BetweenIndent", 0));
    run->alignment = static_cast<uint8_t>(ReadXmlInt(cell, L"HAlign", run->alignment));
    section->GetNote()->AppendParaRun(std::move(run));
}

void CKavTags::OnTextNoteEnd(const wchar_t* name)
{
    CKavSection* section = CurrentSection();
    CNewParamCell* cell = Params(name);
    if (!section || !cell)
        return;
    // Taken in place from the cell's text, which is not copied.
    const std::wstring& text = cell->GetText();
    // The writer puts a line feed after the start tag; a hand-written note
    // that starts on the tag's line keeps its first character.
    const size_t first = !text.empty() && text[0] == L'\n' ? 1 : 0;
    size_t end = text.size();
    while (end > first && iswspace(text[end - 1]))
        --end;
    CKavTextNote* note = section->GetNote();
    note->ReplaceString(text.c_str() + first, static_cast<int>(end - first), 0, note->GetLength());
    note->Normalize();
}

void CKavTags::OnTreeEnd(const wchar_t*)
{
    if (!treeLinked_)
        LinkSections();
}

void CKavTags::LinkSections()
{
    treeLinked_ = true;
    if (sections_.empty())
        return;
    // Every parent stands before its children, so one pass in file order
    // links each section under a parent already in the tree; the children
    // of a parent keep their file order. No recursion: a crafted deep tree
    // costs no stack.
    linked_.assign(sections_.size(), false);
    linked_[0] = true;
    for (size_t i = 1; i < sections_.size(); ++i) {
        size_t parent = sections_[i].parentIndex;
        if (parent >= i || !linked_[parent])
            continue;
        CKavSection* parentSection = sections_[parent].section.Get();
        parentSection->InsertChild(sections_[i].section,
                                   parentSection->GetChildren().empty() ? nullptr
                                                                        : parentSection->GetChildren().back());
        linked_[i] = true;
    }
    current_.Release();
}

void CKavTags::ReleaseUnlinkedSections()
{
    // Sections outside the tree hold their notes and pictures, which hold
    // them back; detaching breaks those links.
    for (size_t i = 1; i < sections_.size(); ++i) {
        if (i >= linked_.size() || !linked_[i])
            sections_[i].section->Detach();
    }
    for (const auto& section : dropped_)
        section->Detach();
    dropped_.clear();
    sections_.clear();
    sectionByKey_.clear();
    linked_.clear();
    current_.Release();
}
