#pragma once
// Writes laid-out report pages as a PowerPoint 97 presentation: the compound
// file with its three streams, the Document container, one main master and
// one slide per page, the persist directory and the user edit atom. What each
// slide shows comes from a PptSlideContent; the shapes are written through
// the shape operations below.

#include "report/KavPageExport.h"
#include "report/ppt/PptBulletProvider.h"
#include "report/ppt/PptCompoundFile.h"
#include "report/ppt/PptEscherEx.h"
#include "report/ppt/PptPictureLinks.h"
#include "report/ppt/PptShapeAnchor.h"
#include "report/ppt/PptTextBox.h"
#include "report/ppt/PptTextStyles.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CKavTextNote;
class CQVIndexDecoder;
class CQVProgressInterface;
class EscherPropertyList;
class PPTWriter;
struct PageBuildServices;
struct ReportBuildData;

// The pages to write: how many, and the shapes of each.
class PptSlideContent {
public:
    virtual ~PptSlideContent() = default;
    virtual size_t PageCount() const = 0;
    // Called inside the slide's patriarch group; false stops the run.
    virtual bool WritePageShapes(PPTWriter& writer, size_t page) = 0;
};

// Where pictures are found: their source file and size in pixels. Unset
// members ask the program's image manager.
struct PptImageSource {
    std::function<std::wstring(uint32_t imageId)> path;
    std::function<bool(uint32_t imageId, int& width, int& height)> size;
};

// Persist keys of the presentation-level records.
constexpr uint32_t kPptEnvironmentKey = 0x80080000;
constexpr uint32_t kPptStreamEndKey = 0x81000000;
constexpr uint32_t kPptMasterKey = 0x80100000;
constexpr uint32_t kPptSlideKey = 0x80400000;
constexpr uint32_t kPptSlidePersistIdKey = 0x80030000;
constexpr uint32_t kPptMasterPersistIdKey = 0x80010000;
constexpr uint32_t kPptVbaPersistIdKey = 0x84000000;

constexpr uint32_t kPptFirstTextId = 8007524;
constexpr uint32_t kPptTextIdStep = 96;

// Tenths of a millimetre to master units, truncated.
int32_t TenthsMmToMasterUnits(double tenths);
// 0 for 2540 x 1905, 5 for 2032 x 254, 3 for 2857.5 x 1905, 2 for 2751.666 x 1905, else 6.
uint16_t SlideSizeType(double widthTenths, double heightTenths);

class PPTWriter : public PptBulletProvider {
public:
    PPTWriter();
    virtual ~PPTWriter();
    PPTWriter(const PPTWriter&) = delete;
    PPTWriter& operator=(const PPTWriter&) = delete;

    // The report of a document as a presentation: lays it out for export into
    // pages (which the caller keeps, as the document keeps its page list) and
    // writes them. False, after the page builder's warning, when there is no
    // page; nothing is created then.
    bool Export(const ReportBuildData& data, const std::wstring& path, KavPageList& pages,
                const PageBuildServices& services, PptImageSource images = {});
    // Writes pages already laid out with data (in export mode).
    bool ExportPages(const ReportBuildData& data, const std::wstring& path, const KavPageList& pages,
                     PptImageSource images = {});
    // Writes the presentation at path (a wide Windows path). Page size in
    // tenths of a millimetre; fonts: the document's font-name table (may be
    // null: every face is "Arial"); slides: not owned. False when there is no
    // page or a step failed; a presentation that could not be written whole
    // is removed.
    bool Write(const std::wstring& path, double pageWidth, double pageHeight, const CQVIndexDecoder* fonts,
               PptSlideContent& slides);

    // The steps, in the order Generate runs them after Prepare.
    bool Prepare();
    bool CreateStorage();
    bool Generate();
    bool WriteCurrentUser();
    bool WriteDocument();
    bool WriteMainMaster();
    bool WriteSlide(size_t page);
    // The shapes of the page's objects, inside the slide's patriarch group.
    bool WritePageShapes(size_t page);
    bool WriteEnvironment();
    bool WritePersistDirectory();
    bool WriteSummaryInformation();
    virtual bool WriteSlideShowDocInfo();
    void CloseStorage();

    // For the slide content: the drawing writer, the slide in master units,
    // a font's reference in the font collection, the picture links.
    PptEscherEx& Escher() { return *escher_; }
    double SlideWidth() const;
    double SlideHeight() const;
    // The place of a document font index in the font list; a new index above
    // 0 is appended. Index 0 (and anything below) gives 0.
    uint16_t FontReference(int32_t documentFontIndex);
    const std::vector<int32_t>& FontList() const { return fonts_; }
    PptPictureLinks& PictureLinks() { return pictureLinks_; }

    // A linked picture frame (shape type 75); sourcePath empty or not
    // linkable gives a frame without picture properties. Returns the shape id.
    uint32_t WritePictureShape(const PptAnchor& anchor, const std::wstring& sourcePath, bool grayscale,
                               int32_t rotationDegrees);
    // A text box (shape type 202) with its text and runs; textAnchor -1 for
    // none, else the text's vertical anchor (0 top, 1 middle, 2 bottom).
    uint32_t WriteTextShape(const PptAnchor& anchor, const std::wstring& text, const PptStyleRuns& runs,
                            int textAnchor = -1);
    uint32_t LastTextId() const { return textId_; }
    // TextHeaderAtom (type 4), TextCharsAtom with every line feed as a carriage
    // return, and the style runs. Nothing for an empty text.
    static void WriteTextBox(PptStreamWriter& writer, const std::wstring& text, const PptStyleRuns& runs);
    // The style runs that a note's characters [start, end) are written
    // with, end above start: its paragraph and character runs cut to the range.
    PptStyleRuns WriteNoteStyleRuns(const CKavTextNote& note, int start, int end);
    // StyleTextPropAtom: the paragraph runs, then the character runs.
    static void WriteStyleRuns(PptStreamWriter& writer, const PptStyleRuns& runs);

    // Stepped after the master, each slide and the persist directory (n + 2
    // steps); not owned, may be null.
    void SetProgress(CQVProgressInterface* progress) { progress_ = progress; }

    bool Done() const { return done_; }
    const std::wstring& Path() const { return path_; }
    // What the last run could not write (the presentation, or the folder or
    // a copy of its pictures) and why.
    const ReportWriteError& GetWriteError() const { return writeError_; }

private:
    void StepProgress();
    // One TextMasterStyleAtom (4003) for each text type with a table, in type order.
    void WriteTextMasterStyles();
    // The shape's client anchor record.
    void ShapeAnchor(const PptAnchor& anchor);
    // The properties every page shape ends with, then the list itself.
    void ShapeProperties(EscherPropertyList& properties);
    // Copies the picture beside the presentation and adds the properties that
    // link it; nothing when it cannot be linked.
    void LinkPictureFile(EscherPropertyList& properties, const std::wstring& sourcePath, bool grayscale);
    void WriteBackgroundShape(bool master);
    void WriteColorScheme();
    void WriteViewInfo(uint16_t type, uint16_t instance);
    std::wstring FontName(int32_t documentFontIndex) const;

    std::wstring path_;
    const CQVIndexDecoder* fontTable_ = nullptr;  // not owned
    PptSlideContent* slides_ = nullptr;           // not owned
    CQVProgressInterface* progress_ = nullptr;    // not owned
    std::vector<int32_t> fonts_{0};
    int32_t fillBoxWidth_ = 2800;
    int32_t fillBoxHeight_ = 2100;
    PptCompoundFile file_;
    std::unique_ptr<PptEscherEx> escher_;
    PptTextStyles textStyles_;
    PptPictureLinks pictureLinks_;
    ReportWriteError writeError_;
    size_t pageCount_ = 0;
    uint32_t masterCount_ = 1;
    uint32_t textId_ = kPptFirstTextId;
    uint32_t slideFill_ = 0xFFFFFF;
    uint32_t slideBackColor_ = 0;
    double pageWidth_ = 0;
    double pageHeight_ = 0;
    bool done_ = false;
};
