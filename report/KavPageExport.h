#pragma once
// A laid-out report: a list of pages, each an ordered list of placed
// objects. Every output (PDF, HTML, PowerPoint, printing) reads this list and
// nothing else of the layout.

#include "base/graphics/Geometry.h"
#include "base/textlayout/TextFrameRuns.h"
#include "document/model/RefCounter.h"
#include "report/ExportObjectData.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CImageManager;
class CKavSection;

enum KavPageKind : int32_t {
    kPageTitle = 0,
    kPageContents = 1,
    kPageSection = 2,
};

// A generator's own record of a page; deleted with the page.
class ExportCustomData {
public:
    virtual ~ExportCustomData() = default;
};

// One placed object with its running number, unique within the run.
class KavObjExport {
public:
    // A plain image (kind 3).
    explicit KavObjExport(uint32_t imageId);
    // A report picture (kind 2); the builder sets the description afterwards.
    KavObjExport(uint32_t imageId, const DoubleRect& rect, int32_t rotation, bool grayscale);
    // A simple text (kind 4).
    KavObjExport(const std::wstring& text, const DoubleRect& rect, const KavTextStyle* style);
    // A text watermark (kind 5).
    KavObjExport(const std::wstring& text, int32_t placement, const KavTextStyle* style);
    // A picture watermark (kind 6); size in inches.
    KavObjExport(uint32_t imageId, double width, double height, int32_t placement);
    // A note's text in one frame (kind 1); the runs are copied.
    KavObjExport(CKavTextNote* note, int32_t firstChar, int32_t endChar, const DoubleRect& rect,
                 const TextFrameRuns& runs);
    virtual ~KavObjExport() = default;
    KavObjExport(const KavObjExport&) = delete;
    KavObjExport& operator=(const KavObjExport&) = delete;

    ExportObjectData* GetData() const { return data_.get(); }
    int32_t GetKind() const { return data_->GetKind(); }
    int32_t GetNumber() const { return number_; }
    // The payload of the image kinds 2, 3 and 6; null for the others.
    ExportImageData* GetImageObject() const;

private:
    explicit KavObjExport(std::unique_ptr<ExportObjectData> data);

    std::unique_ptr<ExportObjectData> data_;
    int32_t number_;
};

class KavPageExport {
public:
    KavPageExport(int32_t kind, const std::wstring& name = {}, CQVRefPtr<CKavSection> section = nullptr);
    virtual ~KavPageExport();
    KavPageExport(const KavPageExport&) = delete;
    KavPageExport& operator=(const KavPageExport&) = delete;

    KavObjExport& AddObject(std::unique_ptr<KavObjExport> object);
    // Removes the objects for which drop answers true.
    void RemoveObjects(const std::function<bool(const KavObjExport&)>& drop);

    int32_t GetKind() const { return kind_; }
    const std::wstring& GetName() const { return name_; }
    // Null on title and contents pages.
    CKavSection* GetSection() const { return section_.Get(); }
    // In drawing order: the first is drawn first.
    const std::vector<std::unique_ptr<KavObjExport>>& GetObjects() const { return objects_; }
    ExportCustomData* GetGeneratorData() const { return generatorData_.get(); }
    void SetGeneratorData(std::unique_ptr<ExportCustomData> data) { generatorData_ = std::move(data); }

private:
    std::wstring name_;
    std::vector<std::unique_ptr<KavObjExport>> objects_;
    std::unique_ptr<ExportCustomData> generatorData_;
    int32_t kind_;
    // Keeps the section, and through it its note and pictures, alive with the page.
    CQVRefPtr<CKavSection> section_;
};

// The document's page list; the document owns the pages until the next layout.
using KavPageList = std::vector<std::unique_ptr<KavPageExport>>;

// Page n, 1-based; null for 0 or past the end.
KavPageExport* GetPageByNumber(const KavPageList& pages, int n);
// The pages that count for page numbers: every page but the title page.
int CountNumberedPages(const KavPageList& pages);
// A picture of the report whose file cannot be read: missing, or there but
// not a picture the image manager can decode.
struct KavUnreadablePicture {
    std::wstring path;
    bool missing = false;
};

// Takes every picture whose file cannot be read out of the pages (report
// pictures, picture watermarks and template images alike), so that no
// report claims it is there; answers each such file once, in page order.
std::vector<KavUnreadablePicture> TakeOutUnreadablePictures(KavPageList& pages, CImageManager& images);

// The text after the last "." when that is not the path's last character.
bool GetFileExtension(const std::wstring& path, std::wstring& extension);
