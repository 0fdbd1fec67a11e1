// Writing the section tree: one "Leaf" per section in depth-first order,
// each closed before its children; "Leafs" around the children of a
// section with two or more of them.

#include "document/files/XmlSerializer.h"

#include "base/win/ProgressInterface.h"
#include "document/commands/BaseDocument.h"
#include "document/xml/KavXmlWriter.h"
#include "document/model/Picture.h"
#include "document/files/PictureTable.h"
#include "document/model/Section.h"
#include "document/model/Template.h"
#include "document/model/TextNote.h"

namespace {

// red + 256 green + 65536 blue; 0 for colours without those.
int32_t ColorNumber(const QVColor& color)
{
    uint32_t rgb = 0;
    switch (color.kind) {
    case kColorRgb:
    case kColorArgb:
        // The colour sits in the upper three bytes of the value, so the shift drops the low byte:
        // 0x11223300 becomes 0x112233.
        rgb = color.GetValue() >> 8;
        break;
    case kColorCmyk:
        // The converted value has the same layout as the kinds above, hence the same shift.
        rgb = CmykToRgb(color.GetValue()) >> 8;
        break;
    default:
        break;
    }
    // With only 24 bits kept, the number cannot turn negative in the signed result.
    return static_cast<int32_t>(rgb & 0xFFFFFF);
}

} // namespace

// Counts the pictures of the given section and of everything below it, plus one for each section
// below; the given section itself is not counted. A root with 2 pictures and two childless
// subsections of 1 picture each gives 2 + (1 + 1) + (1 + 1) = 6.
int CKavXmlSerializer::CountTreeItems(const CKavSection* section)
{
    // Iterative: a crafted file can make a tree deeper than the stack.
    int count = 0;
    // The last child is visited first, which does not matter for a sum.
    std::vector<const CKavSection*> pending{section};
    while (!pending.empty()) {
        const CKavSection* next = pending.back();
        pending.pop_back();
        // Also covers a null argument, which then counts as 0.
        if (!next)
            continue;
        count += static_cast<int>(next->GetPictures().size());
        if (next != section)
            ++count;
        for (const auto& child : next->GetChildren())
            pending.push_back(child.Get());
    }
    return count;
}

// Writes a "Tree" element in any case: with no target or no root it stays empty.
void CKavXmlSerializer::WriteTree()
{
    // Keys start again at 1 for each tree, which leaves 0 free as the parent key that marks the
    // root.
    leafCounter_ = 0;
    writer_->StartTag("Tree");
    writer_->CloseStartTag();
    if (target_ && target_->GetRoot())
        WriteSectionList(target_->GetRoot().Get(), 0);
    writer_->EndTag("Tree");
}

// Keys follow the order of writing. For R with children A and B, and C under A, the sections R, A,
// C, B get the keys 1, 2, 3, 4 and the parent keys 0, 1, 2, 1.
void CKavXmlSerializer::WriteSectionList(CKavSection* section, uint32_t parentKey)
{
    // A walk of its own rather than recursion, so that any depth of tree is
    // written. One frame per open section list: the section, the next child
    // to write, its key and whether a "Leafs" is open around its children.
    struct Frame {
        CKavSection* section;
        size_t nextChild;
        uint32_t key;
        bool grouped;
    };
    std::vector<Frame> stack;
    // Writes the section's whole "Leaf", then leaves a frame behind from which the loop below
    // takes its children one at a time.
    auto open = [&](CKavSection* opened, uint32_t openedParentKey) {
        Step();
        WriteSection(opened, openedParentKey);
        bool grouped = opened->GetChildren().size() >= 2;
        if (grouped) {
            writer_->StartTag("Leafs");
            writer_->CloseStartTag();
        }
        // leafCounter_ still holds the key WriteSection has just given to this section; once a
        // child is opened it has moved on, so the frame keeps a copy for the children's parent
        // key.
        stack.push_back({opened, 0, leafCounter_, grouped});
    };
    open(section, parentKey);
    while (!stack.empty()) {
        // This reference points into the vector, and open may move the vector's storage when it
        // adds a frame. So nextChild is advanced before the call, and the loop starts over after
        // it without touching top again.
        Frame& top = stack.back();
        if (top.nextChild < top.section->GetChildren().size()) {
            CKavSection* child = top.section->GetChildren()[top.nextChild++].Get();
            open(child, top.key);
            continue;
        }
        // Reached only when the last child and all below it are written, so the end tag matches
        // the "Leafs" opened for this same section.
        if (top.grouped)
            writer_->EndTag("Leafs");
        stack.pop_back();
    }
}

void CKavXmlSerializer::WriteSection(CKavSection* section, uint32_t parentKey)
{
    uint32_t key = ++leafCounter_;
    writer_->StartTag("Leaf");
    writer_->AttributeUnsigned("ID", key);
    writer_->Attribute("IDParentLeaf", static_cast<int32_t>(parentKey));
    writer_->CloseStartTag();
    writer_->Text(section->GetTitle());
    // Must follow the title: a reader that meets "CurLeafTemplate" makes the section there, and
    // one cut off before it yields no section.
    WriteSectionTemplate(section, key);
    WriteImageList(section);
    WriteTextNote(section);
    writer_->EndTag("Leaf");
}

// Writes which template the section uses: -1 when it has none of its own, else the key under which
// WriteLeafTemplateRef later writes that template.
void CKavXmlSerializer::WriteSectionTemplate(CKavSection* section, uint32_t key)
{
    writer_->StartTag("CurLeafTemplate");
    if (!section->GetUseOwnTemplate()) {
        writer_->AttributeText("ID", L"-1");
    } else {
        // Sections with the same template share the key of the first of them.
        uint32_t templateKey = key;
        CKavPageTemplate* effective = section->GetEffectiveTemplate();
        for (const auto& [other, otherKey] : templateKeys_) {
            // Templates are compared by address, not by content or name. If sections 2 and 5 share
            // one, section 5 finds the entry of section 2 and writes ID 2 as well.
            if (other->GetEffectiveTemplate() == effective) {
                templateKey = otherKey;
                break;
            }
        }
        // Entered even when the key was taken from an earlier section, so the list can hold one
        // template several times; WriteLeafTemplateRef drops the repeats.
        templateKeys_.emplace_back(CQVRefPtr<CKavSection>(section), templateKey);
        writer_->AttributeUnsigned("ID", templateKey);
    }
    writer_->CloseStartTag();
    writer_->EndTag("CurLeafTemplate");
}

void CKavXmlSerializer::WriteImageList(CKavSection* section)
{
    if (section->GetPictures().empty())
        return;
    writer_->StartTag("ImageList");
    writer_->CloseStartTag();
    for (const auto& picture : section->GetPictures()) {
        // Refer turns the picture's own id into the id written to the file, which the "ID"
        // attribute below must use.
        const uint32_t id = pictureTable_->Refer(static_cast<uint32_t>(picture->GetImageId()), true);
        // An ordinary save changes the model here: the picture takes the file's id. A copy save
        // leaves the open document's ids as they were.
        if (!copySave_)
            picture->SetImageId(static_cast<int32_t>(id));
        writer_->StartTag("ImageListItem");
        writer_->Attribute("ID", static_cast<int32_t>(id));
        writer_->Attribute("GrayScale", picture->GetGrayscale());
        writer_->AttributeText("Desc", picture->GetDescription());
        writer_->Attribute("Angle", picture->GetAngle());
        writer_->Attribute("Show", picture->GetShow() ? 1 : 0);
        writer_->Attribute("UseDesc", picture->GetUseDescription());
        writer_->Attribute("NewPage", picture->GetNewPage() ? 1 : 0);
        writer_->CloseStartTag();
        writer_->EndTag("ImageListItem");
    }
    writer_->EndTag("ImageList");
}

void CKavXmlSerializer::WriteTextNote(CKavSection* section)
{
    CKavTextNote* note = section->GetNote();
    writer_->StartTag("TextNote");
    writer_->CloseStartTag();
    // A section without a note still gets an empty "TextNote", unlike the picture list, which is
    // left out when empty.
    if (!note) {
        writer_->EndTag("TextNote");
        return;
    }
    const CQVQuickString& text = note->GetText();
    // Length and pointer are passed together, so a null character inside the text does not end it.
    writer_->Text(std::wstring(text.GetString() ? text.GetString() : L"", static_cast<size_t>(text.GetLength())));
    WriteCharacterItem(note);
    WriteParagraphItem(note);
    writer_->EndTag("TextNote");
}

// A run is written with its length and no start, so the order of the items places them: lengths 3
// and 4 cover characters 0 to 2 and 3 to 6.
void CKavXmlSerializer::WriteCharacterItem(CKavTextNote* note)
{
    for (int i = 0; i < note->GetCharRunCount(); ++i) {
        const TextCharFormat* run = note->GetCharRun(i);
        writer_->StartTag("CharacterItem");
        writer_->Attribute("CharCount", run->length);
        writer_->Attribute("Style", static_cast<int32_t>(run->style));
        writer_->Attribute("CharSet", static_cast<int32_t>(run->charset));
        // The low 16 bits are taken as signed, so 0xFFF6 is written as -10 and not as 65526.
        writer_->Attribute("Size", static_cast<int32_t>(static_cast<int16_t>(run->size)));
        writer_->Attribute("Num", run->font);
        writer_->Attribute("Color", ColorNumber(run->color));
        writer_->Attribute("Spacing", static_cast<double>(run->spacing));
        writer_->Attribute("Pos", static_cast<int32_t>(run->position));
        writer_->Attribute("Flags", static_cast<int32_t>(run->flags));
        writer_->CloseStartTag();
        writer_->EndTag("CharacterItem");
    }
}

// Like the character runs, these carry only a length and have to be written in order.
void CKavXmlSerializer::WriteParagraphItem(CKavTextNote* note)
{
    for (int i = 0; i < note->GetParaRunCount(); ++i) {
        const TextParaFormat* run = note->GetParaRun(i);
        writer_->StartTag("ParagrafItem");
        writer_->Attribute("CharCount", run->length);
        writer_->Attribute("LeftIndent", static_cast<double>(run->leftIndent));
        writer_->Attribute("RightIndent", static_cast<double>(run->rightIndent));
        writer_->Attribute("FirstLine", static_cast<double>(run->firstLineIndent));
        writer_->Attribute("BeforeIndent", static_cast<double>(run->spaceBefore));
        writer_->Attribute("AfterIndent", static_cast<double>(run->spaceAfter));
        writer_->Attribute("BetweenIndent", static_cast<double>(run->lineSpacing));
        writer_->Attribute("HAlign", static_cast<int32_t>(run->alignment));
        writer_->CloseStartTag();
        writer_->EndTag("ParagrafItem");
    }
}

// Writes each template the sections use once. It needs templateKeys_ as WriteSectionTemplate fills
// it, so the tree has to be written first. Entries of sections 2, 5 and 7 with keys 2, 2 and 7
// give two elements, with ID 2 and ID 7.
void CKavXmlSerializer::WriteLeafTemplateRef()
{
    std::vector<CKavPageTemplate*> written;
    for (const auto& [section, key] : templateKeys_) {
        CKavPageTemplate* templ = section->GetEffectiveTemplate();
        if (!templ || std::find(written.begin(), written.end(), templ) != written.end())
            continue;
        written.push_back(templ);
        writer_->StartTag("LeafTemplate");
        writer_->AttributeUnsigned("ID", key);
        // The file name comes from the section, while title and body come from the template.
        writer_->AttributeText("FileName", section->GetTemplateName());
        if (!templ->GetTitle().empty())
            writer_->AttributeText("Title", templ->GetTitle());
        writer_->CloseStartTag();
        WriteTemplateBody(templ, false);
        writer_->EndTag("LeafTemplate");
    }
}
