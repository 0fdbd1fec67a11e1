#pragma once
// CKavHTMLExp writes a laid-out report as a small web site: the chosen file
// becomes a frameset, a folder beside it named after it plus "_data" holds one
// HTML file per page, a contents page, one file per picture variant and the
// navigation images.

#include "base/graphics/Color.h"
#include "report/KavPageExport.h"
#include "report/PageBuilder.h"
#include "report/ReportWriteError.h"
#include "document/model/RefCounter.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

class CImageManager;
class CKavDocProperties;
class CKavSection;
class CQVIndexDecoder;
class CQVProgressInterface;
struct KavTextStyle;
struct TextCharFormat;
struct TextParaFormat;

// One picture variant written into the data folder.
struct CExpImgItem {
    bool grayscale = false;
    int32_t rotation = 0;
    int width = 0;
    int height = 0;
    std::wstring fileName;  // as used in the pages: spaces written as "%20"

    // The same picture variant: size and file do not count.
    bool IsEqual(const CExpImgItem& other) const
    {
        return rotation == other.rotation && grayscale == other.grayscale;
    }
};

// The HTML writer's record of a page.
class ExportHTMLData : public ExportCustomData {
public:
    std::wstring path;       // the page file
    std::wstring title;      // file title, followed by the number from page 2 on
    std::wstring previous;   // file name of the previous page; empty on the first
    std::wstring next;       // file name of the next page; empty on the last
};

class CKavHTMLExp {
public:
    static constexpr int kBackImageId = 223;
    static constexpr int kNextImageId = 224;
    static constexpr int kBlankImageId = 225;

    // images: the picture store of the run (not owned); null: the program's.
    explicit CKavHTMLExp(CImageManager* images = nullptr);
    virtual ~CKavHTMLExp();
    CKavHTMLExp(const CKavHTMLExp&) = delete;
    CKavHTMLExp& operator=(const CKavHTMLExp&) = delete;

    // Lays the document out with buildPages (with the contents option off, so
    // that the report gets this writer's contents page instead of laid-out
    // ones) and writes the file set. False when no page came out or a file or
    // folder could not be written (GetWriteError tells which and why; the run
    // ends there); the frameset is opened only on success.
    bool Export(CKavDocProperties& properties, const std::function<void(KavPageList&)>& buildPages,
                KavPageList& pages, const std::wstring& path, CQVProgressInterface* progress = nullptr);
    // The document's own layout (export mode, its page size) into pages and
    // startPage, then the file set.
    bool ExportDocument(CKavDocProperties& properties, CQVRefPtr<CKavSection> currentSection, KavPageList& pages,
                        int32_t& startPage, const std::wstring& path, const PageBuildServices& services,
                        CQVProgressInterface* progress = nullptr);
    // Writes the file set of pages already laid out. The progress steps once
    // per written file: 2n + 4 times for n pages, once more with contents.
    bool ExportPages(CKavDocProperties& properties, KavPageList& pages, const std::wstring& path,
                     CQVProgressInterface* progress = nullptr);

    // The file of the object's picture variant, written on first use; width
    // and height of the written picture in pixels when asked.
    std::wstring GetImageFile(const ExportImageData& object, double* width = nullptr, double* height = nullptr);

    // The page text; empty for a page without its ExportHTMLData.
    std::wstring BuildPageHtml(const KavPageExport& page);
    bool WritePageFile(const KavPageExport& page);
    bool WritePages(const KavPageList& pages, CQVProgressInterface* progress);

    std::wstring TextFrameLayer(const KavObjExport& object, int layer);
    std::wstring PictureLayer(const KavObjExport& object, int layer);
    std::wstring ImageLayer(const KavObjExport& object, int layer);
    std::wstring SimpleTextLayer(const KavObjExport& object, int layer);
    std::wstring WatermarkTextLayer(const KavObjExport& object, int layer);
    std::wstring WatermarkImageLayer(const KavObjExport& object, int layer);
    // The opening FONT tag of a character run (one space before "font-family").
    static std::wstring CharFormatFontTag(const TextCharFormat& format, const CQVIndexDecoder* fontTable);
    static std::wstring FontCloseTag() { return L"</FONT>"; }
    // The opening P tag of a paragraph run; indents in whole millimetres.
    static std::wstring ParagraphTag(const TextParaFormat& format);
    static std::wstring ParagraphCloseTag() { return L"</P>\n"; }
    std::wstring WrapInLayerTable(int left, int top, int right, int bottom, const std::wstring& content,
                                  const std::wstring& cellAttribute) const;

    // The file or folder that failed the last run, and the system's reason.
    const ReportWriteError& GetWriteError() const { return writeError_; }

    // Test hooks: a fixed resolution instead of the screen's, and no shell.
    void SetScreenDpi(double x, double y) { fixedDpiX_ = x, fixedDpiY_ = y; }
    void SetOpenWithShell(bool open) { openWithShell_ = open; }
    // The module that holds the navigation images; null: the program.
    void SetResourceModule(HMODULE module) { resourceModule_ = module; }

private:
    std::wstring LayerHead(int layer) const;
    std::wstring StyledText(const std::wstring& text, const KavTextStyle* style, std::wstring* cellAttribute) const;
    std::wstring BuildFrameset(bool withContents) const;
    std::wstring BuildContentsPage(const CKavDocProperties& properties, const KavPageList& pages) const;
    void AppendSectionList(std::wstring& out, const CKavSection* section, int indent, const KavPageList& pages,
                           size_t& cursor, const KavTextStyle* style) const;
    // Each write that fails records its file and reason (Fail) and answers false.
    void Fail(const std::wstring& path, uint32_t code);
    bool WriteTextFile(const std::wstring& path, const std::wstring& text);
    bool WriteNavigationImage(int resourceId, const std::wstring& name);
    bool WriteBytes(const std::wstring& path, const void* bytes, size_t size);

    const CQVIndexDecoder* fontTable_ = nullptr;  // the document's during a run; not owned
    QVColor pageColor_ = QVColor::FromRgb(255, 255, 255);
    std::wstring backImage_ = L"back.png";
    std::wstring nextImage_ = L"next.png";
    std::wstring blankImage_ = L"blank.gif";
    double pageWidth_ = 0;   // pixels
    double pageHeight_ = 0;
    double pixelsPerTenthX_ = 0.4;
    double pixelsPerTenthY_ = 0.4;
    double dpiX_ = 96;
    double dpiY_ = 96;
    std::wstring folder_;     // the data folder with a trailing backslash during a run
    std::wstring fileTitle_;
    std::wstring extension_;
    int32_t nextImageNumber_ = 1;
    std::multimap<uint32_t, CExpImgItem> images_;  // by image id
    CImageManager* imageManager_;  // not owned
    HMODULE resourceModule_ = nullptr;
    double fixedDpiX_ = 0;
    double fixedDpiY_ = 0;
    bool openWithShell_ = true;
    ReportWriteError writeError_;  // the first file or folder of the run that could not be written
};
