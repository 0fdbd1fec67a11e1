/*
 * Builds, saves and loads documents for tests and turns their models into text that can be
 * compared as strings. The dumps walk the model in its own order, so a difference in order shows
 * up like a difference in value. The sample document spans two places: the document itself and the
 * shared template manager, where the templates it names are registered. Its image ids are made-up
 * numbers until GivePicturesFiles swaps those of the section pictures for ids from the image
 * manager. Since such ids vary, NumberIdsInOrder renumbers them in a dump or a saved file before a
 * comparison.
 */
#include "DocFileFixtures.h"

#include "TestPictures.h"

#include "document/model/DocProperties.h"
#include "document/files/KavTags.h"
#include "document/model/Picture.h"
#include "document/model/Section.h"
#include "document/model/Template.h"
#include "document/model/TextNote.h"
#include "document/files/XmlSerializer.h"

#include <windows.h>

#include "base/images/ImageManager.h"

#include <cstdio>
#include <map>
#include <regex>
#include <sstream>

// Returns the bytes of the saved file, or an empty string when the save fails. The file stays at
// the path, so a test can load it again afterwards.
std::string SaveDocumentBytes(CKavBaseDocument& document, const std::wstring& path)
{
    CKavXmlSerializer serializer;
    if (!serializer.SaveDocument(&document, path.c_str(), nullptr))
        return {};
    return ReadFileBytes(path);
}

// Each call uses its own tag table and serializer, so nothing carries over from one load to the
// next except what the load puts into the document, the data folder and the template manager.
LoadOutcome LoadDocumentFile(const std::wstring& path, CKavBaseDocument& document, const std::wstring& dataFolder)
{
    CKavTags tags;
    LoadOutcome outcome;
    // Without the tag table nothing is loaded: the outcome keeps its initial values and the
    // document is left untouched.
    if (!tags.BuildTagTable())
        return outcome;
    CKavXmlSerializer serializer;
    // Has to be set before the load, which looks for templates in this folder and installs missing
    // ones there.
    serializer.SetDataFolder(dataFolder);
    outcome.ok = serializer.LoadDocument(path.c_str(), &document, &tags, nullptr);
    // Read after the load whether or not it worked, so a failed load still reports its code and
    // messages.
    outcome.partly = serializer.ReadPartly();
    outcome.code = serializer.GetLoadResult();
    outcome.errors = serializer.GetLoadErrors();
    outcome.warnings = serializer.GetLoadWarnings();
    return outcome;
}

namespace {

// Writes a section before its children, so the dump reads like an outline. Each level indents by
// two spaces: the root has none, a grandchild four. Texts are written raw, so a line feed in a
// title or note starts a new line in the dump, without indent.
void DumpSection(std::wostringstream& out, const CKavSection& section, int level)
{
    std::wstring indent(static_cast<size_t>(level) * 2, L' ');
    out << indent << L"Section '" << section.GetTitle() << L"' own=" << section.GetUseOwnTemplate() << L" template='"
        << section.GetTemplateName() << L"'\n";
    for (const auto& picture : section.GetPictures()) {
        out << indent << L"  Picture id=" << picture->GetImageId() << L" gray=" << picture->GetGrayscale()
            << L" desc='" << picture->GetDescription() << L"' angle=" << picture->GetAngle()
            << L" show=" << picture->GetShow() << L" usedesc=" << picture->GetUseDescription()
            << L" newpage=" << picture->GetNewPage() << L"\n";
    }
    const CKavTextNote* note = section.GetNote();
    out << indent << L"  Note '" << std::wstring(note->GetText().View()) << L"'\n";
    // Runs carry a length and no start, because they follow one another through the text. The note
    // 'First line\nsecond, sub' has 22 characters, covered by character runs of 6 and 16 and by
    // paragraph runs of 11 and 11.
    for (int i = 0; i < note->GetCharRunCount(); ++i) {
        const TextCharFormat* run = note->GetCharRun(i);
        out << indent << L"    Char " << run->length << L" style=" << int(run->style) << L" charset=" << int(run->charset)
            << L" size=" << run->size << L" font=" << run->font << L" color=" << int(run->color.kind) << L":"
            << run->color.GetValue() << L" spacing=" << run->spacing << L" pos=" << int(run->position)
            << L" flags=" << int(run->flags) << L"\n";
    }
    for (int i = 0; i < note->GetParaRunCount(); ++i) {
        const TextParaFormat* run = note->GetParaRun(i);
        out << indent << L"    Para " << run->length << L" left=" << run->leftIndent << L" right="
            << run->rightIndent << L" first=" << run->firstLineIndent << L" before=" << run->spaceBefore
            << L" after=" << run->spaceAfter << L" between=" << run->lineSpacing << L" align=" << int(run->alignment)
            << L"\n";
    }
    for (const auto& child : section.GetChildren())
        DumpSection(out, *child, level + 1);
}

// Passes the parent's present last child as the place to insert, or null for a parent without
// children, since back() must not be called on an empty list. The new section is returned so that
// the caller can nest more under it.
CQVRefPtr<CKavSection> AddSection(const CQVRefPtr<CKavSection>& parent, const wchar_t* title)
{
    CQVRefPtr<CKavSection> child(new CKavSection(parent, title));
    parent->InsertChild(child, parent->GetChildren().empty() ? nullptr : parent->GetChildren().back());
    return child;
}

// The id is stored as given and no image is loaded for it, so any number will do until real files
// are needed.
void AddPicture(const CQVRefPtr<CKavSection>& section, int32_t id, const wchar_t* description, int32_t grayscale,
                int32_t angle, bool show, int32_t useDescription, bool newPage)
{
    CQVRefPtr<CKavPicture> picture(new CKavPicture(section));
    picture->SetImageId(id);
    picture->SetDescription(description);
    picture->SetGrayscale(grayscale);
    picture->SetAngle(angle);
    picture->SetShow(show);
    picture->SetUseDescription(useDescription);
    picture->SetNewPage(newPage);
    section->AppendPictures({picture});
}

// Replaces the whole text, then appends copies of the runs. Nothing here checks that the run
// lengths add up to the text length, so the caller must see to that. Empty lists append no runs.
void SetNote(CKavSection& section, const wchar_t* text, std::initializer_list<TextCharFormat> chars,
             std::initializer_list<TextParaFormat> paras)
{
    CKavTextNote* note = section.GetNote();
    note->ReplaceString(text, static_cast<int>(wcslen(text)), 0, note->GetLength());
    // The note takes ownership through a unique_ptr, while the elements of an initializer_list are
    // const and short-lived, so each run is copied to the heap.
    for (const TextCharFormat& run : chars)
        note->AppendCharRun(std::make_unique<TextCharFormat>(run));
    for (const TextParaFormat& run : paras)
        note->AppendParaRun(std::make_unique<TextParaFormat>(run));
}

// Fields that are not parameters keep the defaults of TextCharFormat. A caller that needs
// position, spacing or flags sets them on the result.
TextCharFormat CharRun(int length, uint8_t style, uint16_t size, int font, QVColor color)
{
    TextCharFormat run;
    run.length = length;
    run.style = style;
    run.size = size;
    run.font = font;
    run.color = color;
    return run;
}

TextParaFormat ParaRun(int length, float left, float right, float first, uint8_t alignment)
{
    TextParaFormat run;
    run.length = length;
    run.leftIndent = left;
    run.rightIndent = right;
    run.firstLineIndent = first;
    run.alignment = alignment;
    return run;
}

} // namespace

// Writes no line end, because the style stands at the end of both a text style line and a
// watermark line, and the caller closes either.
void DumpStyle(std::wostringstream& out, const KavTextStyle& style)
{
    out << L"style=" << int(style.style) << L" charset=" << int(style.charset) << L" size=" << style.size
        << L" font=" << style.font << L" color=" << style.color << L" pos=" << style.position << L" count="
        << style.count << L" spacing=" << style.spacing << L" link=" << style.hyperlink << L" align="
        << int(style.alignment);
}

// The labels and their order are part of the expected strings in the tests, and WithoutLogoId
// searches for logoid=, so a change here has to be made there too.
std::wstring DumpProperties(const CKavDocProperties& p)
{
    std::wostringstream out;
    out << L"Title '" << p.GetTitle() << L"' subject '" << p.GetSubject() << L"' author '" << p.GetAuthor()
        << L"' company '" << p.GetCompany() << L"' desc '" << p.GetDescription() << L"'\n";
    out << L"Page kind=" << p.GetPageSizeKind() << L" row=" << p.GetPageSizeRow() << L" custom='"
        << p.GetCustomWidthText() << L"'x'" << p.GetCustomHeightText() << L"' orient=" << p.GetOrientation()
        << L" printer=" << p.GetPrinterWidth() << L"x" << p.GetPrinterHeight() << L" orient="
        << p.GetPrintOrientation() << L"\n";
    out << L"TitlePage logo=" << p.GetInsertLogo() << L" date=" << p.GetInsertDate() << L" logoid=" << p.GetLogoId()
        << L" watermark=" << p.GetInsertWatermark() << L" template='" << p.GetTitlePageTemplateName() << L"'\n";
    out << L"Export kind=" << p.GetCurrentExportKind() << L" tpage=" << p.GetInsertTitlePage() << L" contents="
        << p.GetInsertContents() << L" num=" << p.GetNumberSections() << L" gray=" << p.GetGrayscale()
        << L" desc=" << p.GetUseDescriptions() << L" styles=" << p.GetUseTextStyles() << L"\n";
    for (int i = 0; i < p.GetFontTable().GetCount(); ++i)
        out << L"Font " << i << L" '" << p.GetFontTable().GetName(i) << L"'\n";
    // Prints just the kinds present in the map. A kind that is missing from one document shows as
    // a missing line, not as default values.
    for (const auto& [kind, style] : p.GetTextStyles()) {
        out << L"Style " << kind << L" ";
        DumpStyle(out, *style);
        out << L"\n";
    }
    // Every field is printed whatever the watermark type, so a value that the type has no use for
    // is compared as well.
    for (const auto& w : p.GetWatermarks()) {
        out << L"Watermark type=" << w->GetType() << L" name='" << w->GetName() << L"' place=" << w->GetPlacement()
            << L" front=" << w->GetSendToFront() << L" num1=" << w->GetFirstPageNumber() << L" pic="
            << w->GetPictureId() << L" constrain=" << w->GetConstrainProportions() << L" unit=" << w->GetUnit()
            << L" size=" << w->GetWidth() << L"x" << w->GetHeight() << L" text='" << w->GetText() << L"' ";
        DumpStyle(out, w->GetStyle());
        out << L"\n";
    }
    return out.str();
}

// Covers the section tree alone; the properties, fonts, styles and watermarks need DumpProperties.
std::wstring DumpDocument(const CKavBaseDocument& document)
{
    std::wostringstream out;
    DumpSection(out, *document.GetRoot(), 0);
    return out.str();
}

// Fills the properties and hangs new sections under the root the document already has, so it
// expects a fresh document. It also changes the shared template manager, which outlives the
// document.
void BuildSampleDocument(CKavBaseDocument& document)
{
    auto classic = std::make_unique<CKavTitlePageTemplate>();
    classic->SetFileName(L"classic.kvt");
    classic->SetTitle(L"Classic");
    classic->AddRect(4, DoubleRect{0.1, 0.1, 0.9, 0.2});
    CKavTemplateManager::Instance().AddTitlePageTemplate(std::move(classic));

    CKavDocProperties& p = document.GetProperties();
    // Quotes, ampersand and angle brackets have a meaning in XML, so this title comes back
    // unchanged only if they are escaped on saving.
    p.SetTitle(L"Coast 'n' \"towns\" & <more> \u00e9");
    // XML parsers turn a raw tab or line feed in an attribute into a space, and a raw CR LF into
    // one line feed. Such characters last through a save and load only when written another way,
    // for instance as character references.
    p.SetSubject(L"Holidays\tand\nrain");
    p.SetAuthor(L"A. Writer");
    p.SetCompany(L"Quorvan");
    p.SetDescription(L"Two lines\r\nof text");
    p.SetPageSizeKind(3);
    p.SetPageSizeRow(2);
    // Written unescaped between single quotes, this text would end its attribute after 'in' and
    // start a second one named x.
    p.SetCustomWidthText(L"8.5 in' x='1");
    p.SetCustomHeightText(L"<11 in>");
    p.SetOrientation(0);
    p.SetPrinterWidth(2159);
    p.SetPrinterHeight(2794);
    p.SetPrintOrientation(0);
    p.SetInsertLogo(true);
    p.SetInsertDate(false);
    // No section picture has this id, nor 778 and 779 of the watermarks below. GivePicturesFiles
    // walks sections only and leaves all three as they are.
    p.SetLogoId(777);
    p.SetInsertWatermark(false);
    p.SetTitlePageTemplateName(L"classic.kvt");
    p.SetCurrentExportKind(3);
    p.SetInsertTitlePage(false);
    p.SetInsertContents(false);
    p.SetNumberSections(false);
    p.SetGrayscale(true);
    p.SetUseDescriptions(false);
    p.SetUseTextStyles(false);
    p.GetFontTable().AddName(L"Arial", false);
    p.GetFontTable().AddName(L"Times New Roman", false);
    // Derives the values from the kind so that the styles differ. Kind 4 gets size 12, font 0,
    // colour 0x4080C0, position 1, count 8, spacing 4, a hyperlink and alignment 1. The font index
    // is 0 or 1, matching the two names added above. Kind 0 is left as the document has it.
    for (int32_t kind = 1; kind <= 10; ++kind) {
        KavTextStyle* style = p.GetTextStyle(kind, true);
        style->style = static_cast<uint8_t>(kind);
        style->size = static_cast<uint16_t>(8 + kind);
        style->font = kind % 2;
        style->color = 0x00102030u * static_cast<uint32_t>(kind);
        style->position = kind % 3;
        style->count = kind * 2;
        style->spacing = static_cast<float>(kind);
        style->hyperlink = kind == 4;
        style->alignment = static_cast<uint8_t>(kind % 3);
    }
    auto text = std::make_unique<CKavWatermark>();
    text->SetType(kWatermarkText);
    text->SetName(L"Draft");
    text->SetText(L"DRAFT\ncopy");
    text->SetPlacement(4);
    text->GetStyle().size = 48;
    text->GetStyle().color = 0x808080;
    text->GetStyle().font = 1;
    auto picture = std::make_unique<CKavWatermark>();
    picture->SetType(kWatermarkPicture);
    picture->SetName(L"Logo");
    picture->SetPictureId(778);
    picture->SetConstrainProportions(false);
    picture->SetUnit(8);
    picture->SetWidth(25.5);
    picture->SetHeight(12.25);
    picture->SetSendToFront(true);
    picture->SetPlacement(8);
    auto inches = std::make_unique<CKavWatermark>();
    inches->SetType(kWatermarkPicture);
    inches->SetName(L"Inches");
    inches->SetPictureId(779);
    inches->SetUnit(4);
    inches->SetWidth(1.5);
    inches->SetHeight(2);
    auto number = std::make_unique<CKavWatermark>();
    number->SetType(kWatermarkPageNumber);
    number->SetName(L"Type");
    number->SetFirstPageNumber(5);
    number->SetPlacement(7);
    // The moves empty the local pointers, so all settings have to be made before this point.
    p.GetWatermarks().push_back(std::move(text));
    p.GetWatermarks().push_back(std::move(picture));
    p.GetWatermarks().push_back(std::move(inches));
    p.GetWatermarks().push_back(std::move(number));

    // Registered under the file name that the root and the 'Town' section refer to below.
    auto pages = std::make_unique<CKavPageTemplate>();
    pages->SetFileName(L"pages.kvl");
    pages->SetTitle(L"Two frames");
    pages->AddRect(1, DoubleRect{0.1, 0.05, 0.9, 0.1});
    pages->AddRect(3, DoubleRect{0.1, 0.2, 0.9, 0.6});
    CKavTemplateManager::Instance().AddPageTemplate(std::move(pages));

    CQVRefPtr<CKavSection> root = document.GetRoot();
    root->SetTitle(L"Trip to the coast");
    root->SetUseOwnTemplate(true);
    root->SetTemplateName(L"pages.kvl");
    // Together the runs cover the 18 characters of the root's note: 4 for 'Day ', 4 for 'one' and
    // its line feed, 10 for 'rain & sun'. The paragraph runs split the same text into 8 and 10.
    TextCharFormat raised = CharRun(4, 1, 12, 1, QVColor::FromRgb(200, 10, 20));
    raised.position = 1;
    raised.spacing = 1.5f;
    raised.flags = 3;
    TextParaFormat spaced = ParaRun(10, 5, 0, 2.5f, 1);
    spaced.spaceBefore = 3;
    spaced.spaceAfter = 1.25f;
    spaced.lineSpacing = -120;
    SetNote(*root, L"Day one\nrain & sun",
            {CharRun(4, 0, 10, 0, QVColor::FromRgb(0, 0, 0)), raised, CharRun(10, 2, 14, 0, QVColor::FromRgb(0, 0, 255))},
            {ParaRun(8, 0, 0, 0, 0), spaced});
    AddPicture(root, 501, L"Harbour", 0, 90, true, 1, true);

    CQVRefPtr<CKavSection> beach = AddSection(root, L"Beach");
    AddPicture(beach, 502, L"Sand 'n' \"waves\" <1>\tfirst", 2, 0, false, 2, false);
    AddPicture(beach, 503, L"", 1, 270, true, 0, true);
    SetNote(*beach, L"Warm", {CharRun(4, 0, 10, 0, QVColor::FromRgb(1, 2, 3))}, {ParaRun(4, 0, 0, 0, 2)});

    CQVRefPtr<CKavSection> town = AddSection(root, L"Town \u00e9 \u6771");
    // The tree goes four levels deep here, from the root through Town and Church to Tower, and
    // Port follows Church as a sibling after that deeper branch.
    town->SetUseOwnTemplate(true);
    town->SetTemplateName(L"pages.kvl");
    AddSection(town, L"Market");
    CQVRefPtr<CKavSection> church = AddSection(town, L"Church");
    AddSection(church, L"Tower");
    CQVRefPtr<CKavSection> port = AddSection(town, L"Port");
    SetNote(*port, L"Boats\tand\nnets", {}, {});
    // Uses id 501 a second time, so the sample has two pictures with one image. Both must still
    // share an id after a load.
    AddPicture(port, 501, L"Harbour again", 0, 0, true, 1, true);
}

// Puts a carriage return before each line feed: 'a\nb' becomes 'a\r\nb'. The input must have bare
// line feeds, since an existing CR LF would end up with two carriage returns.
std::string WithCrLf(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

namespace {

// The map leads from the made-up id to the image manager's id and is shared by the whole
// recursion, so an id used in several sections gets one file and one new id.
void GiveSectionPicturesFiles(CKavSection& section, const TempFolder& folder, std::map<int32_t, int32_t>& ids)
{
    for (const auto& picture : section.GetPictures()) {
        auto known = ids.find(picture->GetImageId());
        if (known == ids.end()) {
            // A picture the image manager reads, of a colour of its own.
            const std::wstring path = folder.File(L"picture" + std::to_wstring(picture->GetImageId()) + L".jpg");
            // The cast keeps the product modulo 256: 501 * 37 = 18537 gives 105, 502 gives 142 and
            // 503 gives 179. As 37 is odd, two ids share a shade only when they differ by a
            // multiple of 256.
            const auto shade = static_cast<uint8_t>(picture->GetImageId() * 37);
            WriteFileBytes(path, MakeSolidBmp(4, 3, {shade, static_cast<uint8_t>(255 - shade), 128}));
            known = ids.emplace(picture->GetImageId(), int32_t(GetImageManager().AddImageFile(path))).first;
        }
        // The lookup above used the old id, and each picture is visited once, so a new id that
        // happens to equal an old one causes no mix-up.
        picture->SetImageId(known->second);
    }
    for (const auto& child : section.GetChildren())
        GiveSectionPicturesFiles(*child, folder, ids);
}

// Replaces each id by its rank of first appearance: ids 812, 7, 812 become 1, 2, 1. This keeps
// which places share an id and drops the actual values. The pattern must have the text before the
// id as group 1 and the id as group 2.
template <typename Text>
Text NumberIds(const Text& text, const std::basic_regex<typename Text::value_type>& pattern)
{
    std::map<Text, int> numbers;
    Text out;
    auto last = text.begin();
    for (std::regex_iterator<typename Text::const_iterator> it(text.begin(), text.end(), pattern), end; it != end;
         ++it) {
        const auto& match = *it;
        // Copies everything from the last replaced id up to this one, which includes the prefix in
        // group 1.
        out.append(last, match[2].first);
        const Text id = match[2].str();
        // The size is read before the insertion, so the first id gets 1. For a known id emplace
        // changes nothing and returns the existing entry with its old number.
        const int number = numbers.emplace(id, int(numbers.size()) + 1).first->second;
        const std::string digits = std::to_string(number);
        // Building from iterators widens the plain digits when Text is a wide string.
        out.append(Text(digits.begin(), digits.end()));
        last = match[2].second;
    }
    // Adds the rest after the last id. Without a match, last is still the beginning and the text
    // comes back unchanged.
    out.append(last, text.end());
    return out;
}

} // namespace

// Every call starts with an empty map, so images are not shared between two documents or two
// calls.
void GivePicturesFiles(CKavBaseDocument& document, const TempFolder& folder)
{
    std::map<int32_t, int32_t> ids;
    GiveSectionPicturesFiles(*document.GetRoot(), folder, ids);
}

// For the bytes of a saved file. Picture, picture table, logo and watermark ids share one
// numbering, so a logo that names a section's picture keeps the same number as that picture.
std::string NumberIdsInOrder(const std::string& text)
{
    // The inner groups do not capture, which leaves the id as group 2.
    static const std::regex pattern("((?:<Image(?:ListItem)? ID|LogoID|PicID)=')([0-9]+)");
    return NumberIds(text, pattern);
}

// For the text from DumpDocument. Logo and watermark ids in a DumpProperties text do not match
// this pattern and stay as they are.
std::wstring NumberIdsInOrder(const std::wstring& text)
{
    static const std::wregex pattern(L"(Picture id=)([0-9]+)");
    return NumberIds(text, pattern);
}
