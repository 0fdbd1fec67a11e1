// The main master, the slides and the shapes on them.
#include "report/ppt/PPTWriter.h"

#include "report/ppt/EscherPropertyList.h"
#include "report/ppt/PptRecordHeader.h"

namespace {
enum SlideRecord : uint16_t {
    kSlide = 1006,
    kSlideAtom = 1007,
    kMainMaster = 1016,
    kDrawing = 1036,
    kColorSchemeAtom = 2032,
    kTextMasterStyleAtom = 4003,
};
constexpr uint16_t kShapeTypeRectangle = 1;
constexpr uint16_t kShapeTypePictureFrame = 75;
constexpr uint16_t kShapeTypeTextBox = 202;
constexpr uint32_t kShapeHasType = 0x0800;
constexpr uint32_t kShapeBackground = 0x0400;
constexpr uint32_t kShapeHasAnchor = 0x0200;
// With the box at its initial 2800 by 2100 the products are 4445000 and 3333750, both whole, so
// the casts to integer lose nothing.
constexpr double kFillBoxScale = 1587.5;

// The master carries all seven rows as instance 6 records. Row 0 is also the instance 1 record
// near the end of the master and of each slide, so a change to it reaches the slides too.
const uint32_t kMasterSchemes[7][8] = {
    {0xFFFFFF, 0x000000, 0x808080, 0x000000, 0x99CC00, 0xCC3333, 0xFFCCCC, 0xB2B2B2},
    {0xFF0000, 0xFFFFFF, 0x000000, 0x00FFFF, 0x0099FF, 0xFFFF00, 0x0000FF, 0x969696},
    {0xCCFFFF, 0x000000, 0x336666, 0x008080, 0x339933, 0x000080, 0xCC3300, 0x66CCFF},
    {0xFFFFFF, 0x000000, 0x333333, 0x000000, 0xDDDDDD, 0x808080, 0x4D4D4D, 0xEAEAEA},
    {0xFFFFFF, 0x000000, 0x808080, 0x000000, 0x66CCFF, 0xFF0000, 0xCC00CC, 0xC0C0C0},
    {0xFFFFFF, 0x000000, 0x808080, 0x000000, 0xC0C0C0, 0xFF6600, 0x0000FF, 0x009900},
    {0xFFFFFF, 0x000000, 0x808080, 0x000000, 0xFF9933, 0xCCFF99, 0xCC00CC, 0xB2B2B2},
};

void WriteScheme(PptStreamWriter& w, uint16_t instance, const uint32_t (&colors)[8])
{
    // The length 32 is eight colours of four bytes; the parameter type accepts rows of exactly
    // eight, which keeps length and body in step.
    WriteRecordHeader(w, 0, instance, kColorSchemeAtom, 32);
    for (uint32_t color : colors)
        w.WriteU32(color);
}
}

void PPTWriter::WriteColorScheme()
{
    WriteScheme(file_.DocumentStream(), 1, kMasterSchemes[0]);
}

bool PPTWriter::WriteMainMaster()
{
    PptStreamWriter& w = file_.DocumentStream();
    // The position is taken before the container opens, so the key refers to the container's own
    // header.
    escher_->PutPosition(kPptMasterKey, static_cast<uint32_t>(w.Tell()));
    escher_->OpenContainer(kMainMaster);
    // The length 24 must equal the fields written below: 4 + 1 + 1 + 6 + 4 + 4 + 2 + 2.
    WriteRecordHeader(w, 2, 0, kSlideAtom, 24);
    w.WriteU32(1).WriteU8(1).WriteU8(2);
    for (int i = 0; i < 6; ++i)
        w.WriteU8(0);
    w.WriteU32(0).WriteU32(0).WriteU16(0).WriteU16(0);
    for (const auto& scheme : kMasterSchemes)
        WriteScheme(w, 6, scheme);
    WriteTextMasterStyles();

    escher_->OpenContainer(kDrawing);
    escher_->OpenContainer(kEscherDrawingContainer);
    escher_->EnterGroup();
    escher_->LeaveGroup();
    WriteBackgroundShape(true);
    escher_->CloseContainer();
    escher_->CloseContainer();
    WriteColorScheme();
    escher_->CloseContainer();
    // WriteBackgroundShape reads these two for slides only, so they must be set before the first
    // slide, not before the master's own background.
    slideFill_ = 0xFFFFFF;
    slideBackColor_ = 0;
    return escher_->Ok();
}

bool PPTWriter::WriteSlide(size_t page)
{
    PptStreamWriter& w = file_.DocumentStream();
    // Pages count from 0 and each has its own key: page 2 is recorded under 0x80400002, and its
    // atom below carries 256 + 2 = 258.
    escher_->PutPosition(kPptSlideKey + static_cast<uint32_t>(page), static_cast<uint32_t>(w.Tell()));
    escher_->OpenContainer(kSlide);
    WriteRecordHeader(w, 2, 0, kSlideAtom, 24);
    w.WriteU32(16);
    for (int i = 0; i < 8; ++i)
        w.WriteU8(0);
    w.WriteU32(0x80000000).WriteU32(256 + static_cast<uint32_t>(page)).WriteU16(7).WriteU16(0);

    escher_->OpenContainer(kDrawing);
    escher_->OpenContainer(kEscherDrawingContainer);
    escher_->EnterGroup();
    // A failure is kept rather than returned at once: the group and the three open containers must
    // still be closed to keep the nesting balanced.
    const bool shapesWritten = WritePageShapes(page);
    escher_->LeaveGroup();
    WriteBackgroundShape(false);
    escher_->CloseContainer();
    escher_->CloseContainer();
    WriteColorScheme();
    escher_->CloseContainer();
    return shapesWritten && escher_->Ok();
}

bool PPTWriter::WritePageShapes(size_t page)
{
    // Without slide content the page gets its background only, and that counts as success.
    return !slides_ || slides_->WritePageShapes(*this, page);
}

// The record length varies with the type, so the header goes out with length 0 and is patched once
// the levels are written. For types 0 to 4 the first level takes 60 bytes and each further one 50;
// from type 5 on, each level takes 44. Two bytes of level count come on top.
void PPTWriter::WriteTextMasterStyles()
{
    PptStreamWriter& writer = file_.DocumentStream();
    for (int t = 0; t < PptTextStyles::kTypeCount; ++t) {
        if (!PptTextStyles::HasType(t))
            continue;
        const int64_t start = writer.Tell();
        WriteRecordHeader(writer, 0, static_cast<uint16_t>(t), kTextMasterStyleAtom, 0);
        writer.WriteU16(PptTextStyles::kLevelCount);
        for (int i = 0; i < PptTextStyles::kLevelCount; ++i) {
            // From type 5 on, each level is preceded by its own index; the lower types rely on
            // order alone.
            if (t >= 5)
                writer.WriteU16(static_cast<uint16_t>(i));
            const PptParagraphLevel& p = textStyles_.Paragraph(t, i);
            // The mask tells a reader which fields follow, so the long mask and the five extra
            // values below must be chosen by the same condition.
            const bool longMask = i == 0 && t <= 4;
            writer.WriteU32(longMask ? 0x003FFDFF : 0x00007DFF)
                .WriteU16(p.bulleted ? 15 : 14)
                .WriteU16(p.bulletChar)
                .WriteU16(p.bulletFont)
                .WriteU16(p.bulletSize)
                .WriteU32(p.bulletColor)
                .WriteU16(p.alignment)
                .WriteU16(p.lineSpacing)
                .WriteU16(p.spaceBefore)
                .WriteU16(p.spaceAfter)
                .WriteU16(p.leftMargin)
                .WriteU16(p.indent);
            if (longMask)
                writer.WriteU16(p.defaultTab).WriteU16(0).WriteU16(0).WriteU16(2).WriteU16(0);

            const PptCharacterLevel& c = textStyles_.Character(t, i);
            // The two masks go with different field lists: the higher types have no otherFonts and
            // no position. A field added to either branch needs its mask changed as well.
            if (t >= 5) {
                writer.WriteU32(0x0007FFFF).WriteU16(c.style).WriteU16(c.font).WriteU16(c.size).WriteU32(c.color);
            } else {
                writer.WriteU32(0x00EFFFFF)
                    .WriteU16(c.style)
                    .WriteU16(c.font)
                    .WriteU16(c.otherFonts[0])
                    .WriteU16(c.otherFonts[1])
                    .WriteU16(c.otherFonts[2])
                    .WriteU16(c.size)
                    .WriteU32(c.color)
                    .WriteU16(c.position);
            }
        }
        const int64_t end = writer.Tell();
        // The length field lies 4 bytes into the header and does not count the header itself.
        // Seeking back to the end matters, as the next record would otherwise overwrite this one.
        writer.Seek(start + 4).WriteU32(static_cast<uint32_t>(end - start - kPptRecordHeaderSize)).Seek(end);
    }
}

void PPTWriter::WriteBackgroundShape(bool master)
{
    escher_->OpenContainer(kEscherShapeContainer);
    // The flags claim no anchor, and accordingly no anchor record is written for this shape.
    escher_->AddShape(kShapeTypeRectangle, kShapeHasType | kShapeBackground);
    EscherPropertyList properties;
    if (master)
        properties.Add(0x0180, 0);
    properties.Add(0x0181, master ? 0x00FFFFFF : slideFill_);
    properties.Add(0x0183, master ? 0 : slideBackColor_);
    // The fill box is the same whatever the page size.
    properties.Add(0x0193, static_cast<uint32_t>(fillBoxWidth_ * kFillBoxScale));
    properties.Add(0x0194, static_cast<uint32_t>(fillBoxHeight_ * kFillBoxScale));
    properties.Add(0x01BF, 0x00120012);
    properties.Add(0x01FF, 0x00080000);
    properties.Add(0x0304, 9);
    properties.Add(0x033F, 0x00010001);
    properties.Write(file_.DocumentStream(), 3);
    escher_->CloseContainer();
}

void PPTWriter::ShapeAnchor(const PptAnchor& anchor)
{
    escher_->AddChildAnchor(anchor.left, anchor.top, anchor.right, anchor.bottom);
}

// Must come after the shape's own properties: the list is written here, so anything added later
// would not reach the stream.
void PPTWriter::ShapeProperties(EscherPropertyList& properties)
{
    properties.Add(0x01FF, 0x00090000);
    properties.Write(file_.DocumentStream(), 3);
}

void PPTWriter::LinkPictureFile(EscherPropertyList& properties, const std::wstring& sourcePath, bool grayscale)
{
    const std::wstring link = sourcePath.empty() ? std::wstring() : pictureLinks_.Link(sourcePath);
    // A picture that gives no link still leaves a valid call: the shape is written without the
    // picture properties, grayscale included.
    if (link.empty())
        return;
    // The size is in bytes and includes the terminating null: with the two-byte wchar_t of
    // Windows, a link of 5 characters gives (5 + 1) * 2 = 12.
    const uint32_t bytes = static_cast<uint32_t>((link.size() + 1) * sizeof(wchar_t));
    properties.Add(0x0105, bytes, true, link.c_str(), bytes);
    properties.Add(0x0106, 13);
    if (grayscale)
        properties.Add(0x013F, 0x00060004);
}

uint32_t PPTWriter::WritePictureShape(const PptAnchor& anchor, const std::wstring& sourcePath, bool grayscale,
                                      int32_t rotationDegrees)
{
    escher_->OpenContainer(kEscherShapeContainer);
    const uint32_t id = escher_->NewShapeId();
    escher_->AddShape(kShapeTypePictureFrame, kShapeHasType | kShapeHasAnchor, id);
    EscherPropertyList properties;
    LinkPictureFile(properties, sourcePath, grayscale);
    // The angle is passed in hundredths of a degree, so 90 becomes 9000.
    properties.SetRotation(rotationDegrees * 100);
    ShapeProperties(properties);
    ShapeAnchor(anchor);
    escher_->CloseContainer();
    return id;
}

uint32_t PPTWriter::WriteTextShape(const PptAnchor& anchor, const std::wstring& text, const PptStyleRuns& runs,
                                   int textAnchor)
{
    escher_->OpenContainer(kEscherShapeContainer);
    const uint32_t id = escher_->NewShapeId();
    escher_->AddShape(kShapeTypeTextBox, kShapeHasType | kShapeHasAnchor, id);
    // Stepped before use, so LastTextId gives the id of the latest text shape. Counting from
    // kPptFirstTextId, the first shape gets 8007524 + 96 = 8007620.
    textId_ += kPptTextIdStep;
    EscherPropertyList properties;
    properties.Add(0x0080, textId_);
    // 0 is a real anchor (top) and is written; only a negative value leaves the property out.
    if (textAnchor >= 0)
        properties.Add(0x0087, static_cast<uint32_t>(textAnchor));
    properties.Add(0x01BF, 0x00100000);
    ShapeProperties(properties);
    ShapeAnchor(anchor);
    // WriteTextBox writes nothing for an empty text, so the container is left out too instead of
    // standing empty; the shape keeps its text id.
    if (!text.empty()) {
        escher_->OpenContainer(kEscherClientTextBox);
        WriteTextBox(file_.DocumentStream(), text, runs);
        escher_->CloseContainer();
    }
    escher_->CloseContainer();
    return id;
}
