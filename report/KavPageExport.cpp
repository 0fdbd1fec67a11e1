/*
 * Creates the placed objects, ties their lifetime to their page and answers questions about a
 * finished page list. The public constructors all pass a payload of the fitting class to the
 * private one and then fill it in, so the kind stored in the payload tells its class. That kind is
 * what later lets the picture check find images among the objects and take out those that cannot
 * be read.
 */
#include "report/KavPageExport.h"

#include "base/images/ImageManager.h"
#include "document/model/Section.h"

#include <windows.h>

#include <map>

#include <atomic>

namespace {

// Numbers rise across layouts for the whole run and never repeat.
std::atomic<int32_t> g_lastObjectNumber{0};

}  // namespace

// The atomic increment gives each object its own number even when layouts run on several threads;
// the first gets 1.
KavObjExport::KavObjExport(std::unique_ptr<ExportObjectData> data)
    : data_(std::move(data)), number_(++g_lastObjectNumber)
{
}

KavObjExport::KavObjExport(uint32_t imageId) : KavObjExport(std::make_unique<ExportImageData>(imageId)) {}

KavObjExport::KavObjExport(uint32_t imageId, const DoubleRect& rect, int32_t rotation, bool grayscale)
    : KavObjExport(std::make_unique<ExportCommonImageData>(imageId))
{
    // The cast holds because the delegated constructor has just made an ExportCommonImageData. Its
    // setters are virtual and replace the empty ones of ExportImageData.
    auto* image = static_cast<ExportImageData*>(data_.get());
    image->SetRect(rect);
    image->SetRotation(rotation);
    image->SetGrayscale(grayscale);
}

KavObjExport::KavObjExport(const std::wstring& text, const DoubleRect& rect, const KavTextStyle* style)
    : KavObjExport(std::make_unique<ExportSimpleTextData>())
{
    auto* data = static_cast<ExportSimpleTextData*>(data_.get());
    data->SetText(text);
    data->SetRect(rect);
    data->SetStyle(style);
}

KavObjExport::KavObjExport(const std::wstring& text, int32_t placement, const KavTextStyle* style)
    : KavObjExport(std::make_unique<ExportWatermarkTextData>())
{
    auto* data = static_cast<ExportWatermarkTextData*>(data_.get());
    data->SetText(text);
    data->SetOption(placement);
    data->SetStyle(style);
}

KavObjExport::KavObjExport(uint32_t imageId, double width, double height, int32_t placement)
    : KavObjExport(std::make_unique<ExportWmImageData>(imageId))
{
    data_->SetOption(placement);
    static_cast<ExportImageData*>(data_.get())->SetSize(width, height);
}

KavObjExport::KavObjExport(CKavTextNote* note, int32_t firstChar, int32_t endChar, const DoubleRect& rect,
                           const TextFrameRuns& runs)
    : KavObjExport(std::make_unique<ExportTextData>())
{
    auto* data = static_cast<ExportTextData*>(data_.get());
    data->note = note;
    data->firstChar = firstChar;
    data->endChar = endChar;
    data->SetRect(rect);
    data->runs = runs;
}

ExportImageData* KavObjExport::GetImageObject() const
{
    // The kind stands in for a type check before the cast. A new image kind must be listed here,
    // or TakeOutUnreadablePictures will pass over it.
    switch (data_->GetKind()) {
    case kExportReportPicture:
    case kExportImage:
    case kExportWatermarkPicture:
        return static_cast<ExportImageData*>(data_.get());
    default:
        return nullptr;
    }
}

KavPageExport::KavPageExport(int32_t kind, const std::wstring& name, CQVRefPtr<CKavSection> section)
    : name_(name), kind_(kind), section_(std::move(section))
{
}

// Objects go before the section: text frames point into its note.
KavPageExport::~KavPageExport()
{
    // Left to themselves, members go in reverse order of declaration, which would release the
    // section first.
    objects_.clear();
    generatorData_.reset();
    section_.Release();
}

KavObjExport& KavPageExport::AddObject(std::unique_ptr<KavObjExport> object)
{
    // The list holds pointers, so the returned reference stays valid when the list grows, until
    // the object is removed.
    objects_.push_back(std::move(object));
    return *objects_.back();
}

void KavPageExport::RemoveObjects(const std::function<bool(const KavObjExport&)>& drop)
{
    // The remaining objects keep their order, and with it the drawing order.
    std::erase_if(objects_, [&drop](const std::unique_ptr<KavObjExport>& object) { return drop(*object); });
}

std::vector<KavUnreadablePicture> TakeOutUnreadablePictures(KavPageList& pages, CImageManager& images)
{
    std::vector<KavUnreadablePicture> unreadable;
    std::map<uint32_t, bool> readable;  // by image id, once looked at
    // Remembers the answer for each id, so a picture used on ten pages is checked and reported
    // once.
    auto isReadable = [&](uint32_t id) {
        const auto known = readable.find(id);
        if (known != readable.end())
            return known->second;
        // Id 0 is no picture at all, which nothing draws.
        int width = 0;
        int height = 0;
        // Id 0 counts as readable, so its object stays on the page and no file is reported for it.
        const bool ok = id == 0 || (images.GetImageSize(id, width, height) && width > 0 && height > 0);
        readable[id] = ok;
        if (!ok) {
            const std::wstring path = images.GetImagePath(id);
            const DWORD attributes = ::GetFileAttributesW(path.c_str());
            // A folder at the path counts as missing too; false is left for a file that exists but
            // gave no usable size.
            unreadable.push_back({path, attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)});
        }
        return ok;
    };
    for (const auto& page : pages) {
        page->RemoveObjects([&](const KavObjExport& object) {
            const ExportImageData* image = object.GetImageObject();
            // Objects without an image payload give false here and stay.
            return image && !isReadable(image->GetImageId());
        });
    }
    return unreadable;
}

KavPageExport* GetPageByNumber(const KavPageList& pages, int n)
{
    // Tested before the cast, since 0 - 1 would wrap to a huge index. Page 1 is pages[0].
    if (n <= 0 || static_cast<size_t>(n) > pages.size())
        return nullptr;
    return pages[static_cast<size_t>(n) - 1].get();
}

int CountNumberedPages(const KavPageList& pages)
{
    int count = 0;
    // Contents pages count: a title, one contents page and three section pages give 4.
    for (const auto& page : pages)
        if (page->GetKind() != kPageTitle)
            ++count;
    return count;
}

bool GetFileExtension(const std::wstring& path, std::wstring& extension)
{
    // "a.tar.gz" gives "gz"; "report." and a path without a dot give false and an empty extension.
    const size_t dot = path.rfind(L'.');
    if (dot == std::wstring::npos || dot + 1 == path.size()) {
        extension.clear();
        return false;
    }
    extension = path.substr(dot + 1);
    return true;
}
