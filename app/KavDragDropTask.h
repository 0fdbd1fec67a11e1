#pragma once
// The data source of the document window's drags and copies
// (CKavDragDropTask), the drag picture of pictures (CreateThumbnailBitmap)
// and the image id a thumbnail item carries (CKavImageViewData).

#include "framework/ImageViewData.h"
#include "framework/WinSrvrItem.h"

#include "base/images/RasterImage.h"

#include <cstdint>
#include <memory>
#include <vector>

class CQVSerialData;

// Extent of the task's content aspect, in the item's logical units.
inline constexpr int kDragTaskExtent = 3000;

class CKavDragDropTask : public CQVWinSrvrItem {
    DECLARE_DYNAMIC(CKavDragDropTask)
public:
    // Takes the payload (a section, pictures or file names payload; may be null).
    CKavDragDropTask(CQVDocument* document, std::unique_ptr<CQVSerialData> payload);
    ~CKavDragDropTask() override;

    // The name offered as text; the report view sets the dragged item's text.
    void SetName(const CString& name) { m_name = name; }
    const CString& GetName() const { return m_name; }
    CQVSerialData* GetPayload() const { return m_payload.get(); }

    // The stored payload under "QVQuillet Application Object", then the
    // name as CF_UNICODETEXT and CF_TEXT; nothing of an empty part.
    void FillObjectData(COleDataSource* pDataSource) override;
    // The item's own source offers CF_BITMAP, drawn on request.
    void OfferDelayedFormats() override;
    // Nothing of its own can be drawn into a bitmap: declined, so no empty
    // picture is offered.
    BOOL RenderBitmap(LPFORMATETC lpFormatEtc, LPSTGMEDIUM lpStgMedium) override;
    // The content aspect is kDragTaskExtent square; other aspects have none.
    BOOL OnGetExtent(DVASPECT nDrawAspect, CSize& rSize) override;
    // Sets the mapping of the task's extent and draws nothing.
    BOOL OnDraw(CDC* pDC, CSize& rSize) override;
    // Stores the whole document when this is its embedded item.
    void Serialize(CArchive& ar) override;

private:
    std::unique_ptr<CQVSerialData> m_payload;  // owned
    CString m_name;
};

// A drag picture of pictures (the caller owns it): the first image as it
// is when there is one, else on the card-stack bitmap 198 with the first
// image in its centre. Null for an empty list, a damaged first image or
// when a bitmap cannot be made.
HBITMAP CreateThumbnailBitmap(const std::vector<const RasterImage*>& images);

// The image id a thumbnail item carries.
class CKavImageViewData : public CQVImageViewData {
public:
    explicit CKavImageViewData(uint32_t imageId) : m_imageId(imageId) {}
    uint32_t GetImageId() const { return m_imageId; }

private:
    uint32_t m_imageId;
};
