/*
 * Produces a whole presentation file in one pass of Write: Prepare creates the storage and the
 * drawing writer, Generate fills the streams, and a file that did not finish is deleted. Document,
 * master and slides come first, with zeros or remembered positions where later facts are needed.
 * WriteEnvironment then goes back and inserts the fonts, drawing group, master list and view
 * settings into the Document container, once their sizes are known. WritePersistDirectory comes
 * last, since it records final stream positions and fills in the persist ids. The keys in the
 * drawing writer's persist table connect these steps.
 */
#include "report/ppt/PPTWriter.h"

#include "base/richtext/IndexDecoder.h"
#include "base/win/ProgressInterface.h"
#include "report/ppt/EscherPropertyList.h"
#include "report/ppt/PptPropertyStorage.h"
#include "report/ppt/PptRecordHeader.h"

#include <cmath>

namespace {
constexpr double kMasterUnitsPerTenthMm = 2.267716535;  // 576 / 254

enum PptRecord : uint16_t {
    kDocument = 1000,
    kDocumentAtom = 1001,
    kEndDocument = 1002,
    kSlidePersistAtom = 1011,
    kEnvironment = 1010,
    kVbaInfo = 1023,
    kVbaInfoAtom = 1024,
    kSlideShowDocInfoAtom = 1025,
    kSlideViewInfo = 1018,
    kGuideAtom = 1019,
    kViewInfoAtom = 1021,
    kSlideViewInfoAtom = 1022,
    kOutlineViewInfo = 1031,
    kList = 2000,
    kFontCollection = 2005,
    kFontEntityAtom = 4023,
    kTextSpecialInfoDefaultAtom = 4009,
    kTextMasterStyleAtom = 4003,
    kKinsoku = 4040,
    kKinsokuAtom = 4050,
    kSlideListWithText = 4080,
    kUserEditAtom = 4085,
    kCurrentUserAtom = 4086,
    kPersistDirectoryAtom = 6002,
};

// The fixed style of the text types that the style sheet leaves out.
const uint8_t kFixedTextMasterStyle[110] = {
    0x05, 0x00, 0xFF, 0xFD, 0x3F, 0x00, 0x00, 0x00, 0x22, 0x20, 0x00, 0x00, 0x64, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x64, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x02, 0x00, 0x00, 0x00, 0x00,
    0x02, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xEF, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0x18, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x20, 0x01, 0x20, 0x01, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x40, 0x02, 0x40, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00,
    0x60, 0x03, 0x60, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x80, 0x04, 0x80, 0x04, 0x00, 0x00,
    0x00, 0x00,
};

// The fixed part is the container's own header of 8, then 20 for the kinsoku container, 8 for the
// font collection header, 18 for the special info atom and 118 for the master style atom. These
// sizes decide how large a gap WriteEnvironment opens, so they must change together with the
// writes.
constexpr uint32_t kEnvironmentFixedBytes = 8 + 164;
// An 8-byte header, 32 UTF-16 units and 4 single bytes: 8 + 64 + 4 = 76.
constexpr uint32_t kFontEntryBytes = 76;
constexpr uint32_t kSlidePersistBytes = 28;
// Own header 8, slide view atom 8 + 3, view info atom 8 + 52, and two guide atoms of 16 each: 111
// bytes.
constexpr uint32_t kSlideViewInfoBytes = 8 + 11 + 60 + 32;
constexpr uint32_t kOutlineViewInfoBytes = 8 + 60;
// List header 8, VBA info 28, two slide views of 111 and the outline view of 68: 326 bytes.
constexpr uint32_t kViewListBytes = 8 + 28 + 2 * kSlideViewInfoBytes + kOutlineViewInfoBytes;

uint32_t PositionOf(int64_t told)
{
    return told < 0 ? 0 : static_cast<uint32_t>(told);
}
}

int32_t TenthsMmToMasterUnits(double tenths)
{
    // The cast drops the fraction: 1000 tenths of a millimetre give 2267.7 and so 2267.
    return static_cast<int32_t>(tenths * kMasterUnitsPerTenthMm);
}

uint16_t SlideSizeType(double width, double height)
{
    // Both sides must match within 0.01 in this orientation, so 1905 by 2540 falls through to 6.
    auto is = [&](double w, double h) { return std::fabs(width - w) < 0.01 && std::fabs(height - h) < 0.01; };
    if (is(2540, 1905))
        return 0;
    if (is(2032, 254))
        return 5;
    if (is(2857.5, 1905))
        return 3;
    if (is(2751.666, 1905))
        return 2;
    return 6;
}

PPTWriter::PPTWriter() = default;

PPTWriter::~PPTWriter()
{
    CloseStorage();
}

double PPTWriter::SlideWidth() const
{
    return pageWidth_ * kMasterUnitsPerTenthMm;
}

double PPTWriter::SlideHeight() const
{
    return pageHeight_ * kMasterUnitsPerTenthMm;
}

bool PPTWriter::Write(const std::wstring& path, double pageWidth, double pageHeight, const CQVIndexDecoder* fonts,
                      PptSlideContent& slides)
{
    done_ = false;
    writeError_.Clear();
    path_ = path;
    pageWidth_ = pageWidth;
    pageHeight_ = pageHeight;
    fontTable_ = fonts;
    slides_ = &slides;
    // Returns before the storage is touched, so a file already at the path stays as it is.
    if (slides.PageCount() == 0)
        return false;
    const bool prepared = Prepare();
    // Read before Close, because it decides below whether there is a file of this run to delete.
    const bool created = file_.IsOpen();
    const bool written = prepared && Generate();
    // Taken before Close, so a failed write is reported ahead of a failed close; E_FAIL stands in
    // when neither call left a failure code.
    const HRESULT writeResult = file_.LastResult();
    const bool closed = file_.Close();
    if (!written || !closed) {
        const HRESULT closeResult = file_.LastResult();
        const HRESULT reason = FAILED(writeResult) ? writeResult : FAILED(closeResult) ? closeResult : E_FAIL;
        writeError_.Set(path_, static_cast<uint32_t>(reason));
    }
    const ReportWriteError& pictures = pictureLinks_.Error();
    // A failed picture link also fails the whole presentation, even when the streams were written
    // and closed.
    if (pictures.Failed())
        writeError_.Set(pictures.path, pictures.code);
    done_ = written && closed && !writeError_.Failed();
    // A presentation that stopped half way is no report to open.
    if (created && !done_)
        DeleteFileW(path_.c_str());
    return done_;
}

bool PPTWriter::Prepare()
{
    // Entry 0 is always present, so reference 0 is valid before any font has been asked for.
    fonts_.assign(1, 0);
    pageCount_ = slides_ ? slides_->PageCount() : 0;
    pictureLinks_.Reset(path_);
    if (!CreateStorage())
        return false;
    // The storage must exist first, as the drawing writer keeps a reference to its document
    // stream. The extra drawing beside the pages is the main master's.
    escher_ = std::make_unique<PptEscherEx>(file_.DocumentStream(), static_cast<uint32_t>(pageCount_ + 1));
    return true;
}

bool PPTWriter::CreateStorage()
{
    CloseStorage();
    return file_.Create(path_);
}

void PPTWriter::CloseStorage()
{
    // The drawing writer refers to the document stream, so it goes before the file closes.
    escher_.reset();
    file_.Close();
}

// The progress display is optional. A full run takes pageCount_ + 2 steps: one after the master,
// one per slide and one after the persist directory.
void PPTWriter::StepProgress()
{
    if (progress_)
        progress_->StepIt();
}

bool PPTWriter::Generate()
{
    if (!escher_ || !WriteCurrentUser() || !WriteDocument() || !WriteMainMaster())
        return false;
    StepProgress();
    for (size_t i = 0; i < pageCount_; ++i) {
        if (!WriteSlide(i))
            return false;
        StepProgress();
    }
    // The drawing writer's closing pass has nothing to do: no drawing group
    // container is ever opened through it.
    if (!WriteEnvironment() || !WritePersistDirectory())
        return false;
    StepProgress();
    return WriteSummaryInformation();
}

bool PPTWriter::WriteCurrentUser()
{
    PptStreamWriter& w = file_.CurrentUserStream();
    WriteRecordHeader(w, 0, 0, kCurrentUserAtom, 36);
    w.WriteU32(20).WriteU32(0xE391C05F).WriteU32(0).WriteU16(12).WriteU16(1012).WriteU8(3).WriteU8(0).WriteU16(0);
    w.WriteBytes("Current User", 12).WriteU32(8);
    // The field is the third word after the header, at 8 + 8 = 16. The stream is left standing
    // there and WritePersistDirectory writes without seeking, so nothing in between may move it.
    w.Seek(kPptRecordHeaderSize + 8);  // the current-edit field, patched last
    return w.Ok();
}

bool PPTWriter::WriteDocument()
{
    PptStreamWriter& w = file_.DocumentStream();
    const uint32_t width = static_cast<uint32_t>(TenthsMmToMasterUnits(pageWidth_));
    const uint32_t height = static_cast<uint32_t>(TenthsMmToMasterUnits(pageHeight_));
    escher_->OpenContainer(kDocument);
    WriteRecordHeader(w, 1, 0, kDocumentAtom, 40);
    w.WriteU32(width).WriteU32(height).WriteU32(width).WriteU32(height);
    w.WriteU32(1).WriteU32(2).WriteU32(0).WriteU32(0);
    w.WriteU16(1).WriteU16(SlideSizeType(pageWidth_, pageHeight_));
    w.WriteU8(0).WriteU8(0).WriteU8(0).WriteU8(1);
    // Marks the end of the document atom, where WriteEnvironment later opens its gap.
    escher_->PutPosition(kPptEnvironmentKey, PositionOf(w.Tell()));

    escher_->OpenContainer(kSlideListWithText, 0);
    for (size_t i = 0; i < pageCount_; ++i) {
        WriteRecordHeader(w, 0, 0, kSlidePersistAtom, 20);
        // Points at the first of the zero words, which WritePersistDirectory replaces with the
        // slide's persist id.
        escher_->PutPosition(kPptSlidePersistIdKey + static_cast<uint32_t>(i), PositionOf(w.Tell()));
        w.WriteU32(0).WriteU32(0).WriteU32(0).WriteU32(256 + static_cast<uint32_t>(i)).WriteU32(0);
    }
    escher_->CloseContainer();
    if (!WriteSlideShowDocInfo())
        return false;
    // The end record belongs inside the Document container, so it comes before the closing call.
    WriteRecordHeader(w, 0, 0, kEndDocument, 0);
    escher_->CloseContainer();
    return escher_->Ok();
}

bool PPTWriter::WriteSlideShowDocInfo()
{
    PptStreamWriter& w = file_.DocumentStream();
    // The 80 bytes are 12 for the first four fields, 64 for the 32 empty units and 4 for the last
    // word.
    WriteRecordHeader(w, 1, 0, kSlideShowDocInfoAtom, 80);
    w.WriteU32(0x01000000).WriteU32(0x7FFFFFFF).WriteU16(0).WriteU16(0);
    for (int i = 0; i < 32; ++i)
        w.WriteU16(0);
    w.WriteU32(0);
    return w.Ok();
}

std::wstring PPTWriter::FontName(int32_t documentFontIndex) const
{
    // A missing font table and an empty name both lead to Arial.
    std::wstring name = fontTable_ ? fontTable_->GetName(documentFontIndex) : std::wstring();
    return name.empty() ? std::wstring(L"Arial") : name;
}

// Returns the font's index in the collection and adds the font on first use: with fonts_ holding
// 0, 5 and 9, font 9 gives 2 and font 12 is appended as 3. Indices already handed out must stay
// valid, so entries are not reordered or removed. A font added after WriteEnvironment has run
// would get no entry in the collection.
uint16_t PPTWriter::FontReference(int32_t documentFontIndex)
{
    if (documentFontIndex <= 0)
        return 0;
    for (size_t i = 0; i < fonts_.size(); ++i)
        if (fonts_[i] == documentFontIndex)
            return static_cast<uint16_t>(i);
    fonts_.push_back(documentFontIndex);
    return static_cast<uint16_t>(fonts_.size() - 1);
}

bool PPTWriter::WriteEnvironment()
{
    PptStreamWriter& w = file_.DocumentStream();
    if (!escher_->HasKey(kPptEnvironmentKey))
        return false;
    w.Seek(-1);
    // Stored before the insertion so that the shift of positions carries it along to the new end
    // of the stream.
    escher_->PutPosition(kPptStreamEndKey, PositionOf(w.Tell()));
    // The insertion moves this key behind the gap as well, so the seek has to come before it.
    if (!escher_->SeekToKey(kPptEnvironmentKey))
        return false;

    const uint32_t fontCount = static_cast<uint32_t>(fonts_.size());
    const uint32_t environmentBytes = kEnvironmentFixedBytes + kFontEntryBytes * fontCount;
    const uint32_t masterListBytes = 8 + kSlidePersistBytes * masterCount_;
    // The writes below must fill exactly this many bytes: fewer would leave old bytes between the
    // records, more would overwrite the slide list.
    const uint32_t total = environmentBytes + escher_->DrawingGroupSize() + masterListBytes + kViewListBytes;
    // Between the document atom and the slide list: siblings, so only records ending after the point grow.
    if (!escher_->InsertAtCurrentPos(total, true))
        return false;

    WriteRecordHeader(w, kPptContainerVersion, 0, kEnvironment, environmentBytes - 8);
    WriteRecordHeader(w, kPptContainerVersion, 2, kKinsoku, 12);
    WriteRecordHeader(w, 0, 3, kKinsokuAtom, 4).WriteU32(0);
    WriteRecordHeader(w, kPptContainerVersion, 0, kFontCollection, kFontEntryBytes * fontCount);
    for (uint32_t i = 0; i < fontCount; ++i) {
        // The instance is the font's index in the collection, by which runs name it.
        WriteRecordHeader(w, 0, static_cast<uint16_t>(i), kFontEntityAtom, 68);
        // Cutting to 31 characters leaves at least one zero among the 32 units written.
        std::wstring name = FontName(fonts_[i]).substr(0, 31);
        name.resize(32, L'\0');
        for (wchar_t c : name)
            w.WriteU16(static_cast<uint16_t>(c));
        w.WriteU8(0).WriteU8(0).WriteU8(6).WriteU8(16);
    }
    WriteRecordHeader(w, 0, 0, kTextSpecialInfoDefaultAtom, 10);
    w.WriteU32(7).WriteU16(2).WriteU16(0x0809).WriteU16(0);
    WriteRecordHeader(w, 0, 4, kTextMasterStyleAtom, sizeof kFixedTextMasterStyle);
    w.WriteBytes(kFixedTextMasterStyle, sizeof kFixedTextMasterStyle);

    if (!escher_->WriteDrawingGroup())
        return false;

    WriteRecordHeader(w, kPptContainerVersion, 1, kSlideListWithText, masterListBytes - 8);
    for (uint32_t i = 0; i < masterCount_; ++i) {
        WriteRecordHeader(w, 0, 0, kSlidePersistAtom, 20);
        // Set after the insertion, so this position is already final when WritePersistDirectory
        // patches it.
        escher_->PutPosition(kPptMasterPersistIdKey + i, PositionOf(w.Tell()));
        w.WriteU32(0).WriteU32(0).WriteU32(0).WriteU32(0x80000000 + i).WriteU32(0);
    }

    const int64_t listStart = w.Tell();
    WriteRecordHeader(w, kPptContainerVersion, 0, kList, 0);
    WriteRecordHeader(w, kPptContainerVersion, 1, kVbaInfo, 20);
    WriteRecordHeader(w, 2, 0, kVbaInfoAtom, 12);
    escher_->PutPosition(kPptVbaPersistIdKey, PositionOf(w.Tell()));
    w.WriteU32(0).WriteU32(0).WriteU32(1);
    WriteViewInfo(kSlideViewInfo, 0);
    WriteViewInfo(kOutlineViewInfo, 0);
    WriteViewInfo(kSlideViewInfo, 1);
    const int64_t listEnd = w.Tell();
    // The list header went out with length 0; the content is everything after its 8 bytes, here
    // 326 - 8 = 318.
    w.Seek(listStart + 4).WriteU32(static_cast<uint32_t>(listEnd - listStart - 8));

    // The patch left the pointer inside the list, so it goes back to the stream's end.
    if (!escher_->SeekToKey(kPptStreamEndKey))
        return false;
    return escher_->Ok();
}

// Writes one view record, with the slide and outline kinds differing in scale, origin and guides.
// The length comes from the same constants that sized the gap in WriteEnvironment, so a field
// added here has to be added there too. Negative coordinates go out as two's complement words.
void PPTWriter::WriteViewInfo(uint16_t type, uint16_t instance)
{
    PptStreamWriter& w = file_.DocumentStream();
    const bool slideView = type == kSlideViewInfo;
    WriteRecordHeader(w, kPptContainerVersion, instance, type,
                      (slideView ? kSlideViewInfoBytes : kOutlineViewInfoBytes) - 8);
    if (slideView)
        WriteRecordHeader(w, 0, 0, kSlideViewInfoAtom, 3).WriteU8(instance != 0).WriteU8(1).WriteU8(0);
    const uint32_t scale = !slideView ? 170 : instance == 0 ? 85 : 59;
    const uint32_t denominator = slideView ? 100 : 200;
    WriteRecordHeader(w, 0, 0, kViewInfoAtom, 52);
    for (int i = 0; i < 4; ++i)
        w.WriteU32(scale).WriteU32(denominator);
    w.WriteU32(6060).WriteU32(slideView && instance == 1 ? 3852 : 3546);
    if (slideView && instance == 1)
        w.WriteU32(static_cast<uint32_t>(-1752)).WriteU32(static_cast<uint32_t>(-72));
    else
        w.WriteU32(static_cast<uint32_t>(-780)).WriteU32(static_cast<uint32_t>(-84));
    w.WriteU8(1).WriteU8(0).WriteU16(0);
    if (slideView) {
        // The two guides swap their positions between instance 0 and instance 1.
        WriteRecordHeader(w, 0, 0, kGuideAtom, 8).WriteU32(0).WriteU32(instance == 0 ? 2160 : 2880);
        WriteRecordHeader(w, 0, 0, kGuideAtom, 8).WriteU32(1).WriteU32(instance == 0 ? 2880 : 2160);
    }
}

// Persist ids follow the order of the directory: 1 for the Document, 2 for the main master and 3
// onwards for the slides. The offsets are appended first, then the ids are patched into the slide
// lists, and the directory header and the user edit atom are written last.
bool PPTWriter::WritePersistDirectory()
{
    PptStreamWriter& w = file_.DocumentStream();
    const uint32_t persistCount = static_cast<uint32_t>(pageCount_ + 2);
    w.Seek(-1);
    const int64_t directory = w.Tell();
    // Room for the 8-byte record header and the word with count and first id, which are filled in
    // below.
    w.WriteU32(0).WriteU32(0).WriteU32(0);
    w.WriteU32(0);  // persist id 1: the Document container starts the stream
    w.WriteU32(escher_->GetPosition(kPptMasterKey));
    for (size_t i = 0; i < pageCount_; ++i)
        w.WriteU32(escher_->GetPosition(kPptSlideKey + static_cast<uint32_t>(i)));
    const int64_t userEdit = w.Tell();

    bool patched = escher_->SeekToKey(kPptMasterPersistIdKey);
    w.WriteU32(2);
    for (size_t i = 0; patched && i < pageCount_; ++i) {
        // A key that is not found ends the loop and fails the method.
        patched = escher_->SeekToKey(kPptSlidePersistIdKey + static_cast<uint32_t>(i));
        w.WriteU32(3 + static_cast<uint32_t>(i));
    }
    if (!patched)
        return false;
    w.Seek(directory);
    WriteRecordHeader(w, 0, 0, kPersistDirectoryAtom, 4 + 4 * persistCount);
    // The count sits in the top 12 bits and the first id, 1, in the low 20. Three slides make 5
    // objects, a record length of 4 + 4 * 5 = 24 and the word 0x00500001.
    w.WriteU32(persistCount << 20 | 1);

    file_.CurrentUserStream().WriteU32(static_cast<uint32_t>(userEdit));

    // The header was patched at the directory's start, so the pointer has to return behind the
    // offsets before the last record is written.
    w.Seek(userEdit);
    WriteRecordHeader(w, 0, 0, kUserEditAtom, 28);
    w.WriteU32(256).WriteU16(0x0DBC).WriteU8(0).WriteU8(3);
    w.WriteU32(0).WriteU32(static_cast<uint32_t>(directory)).WriteU32(1).WriteU32(persistCount);
    w.WriteU16(1).WriteU16(18);
    return w.Ok() && file_.CurrentUserStream().Ok();
}

bool PPTWriter::WriteSummaryInformation()
{
    return WritePptSummaryInformation(file_.SummaryStream()) && file_.SummaryStream().Ok();
}
