#pragma once
// A page layout: frame rectangles by frame kind (fractions of the page),
// a background and a preview image, a file name by which sections and
// documents refer to it, and a title shown to the user.

#include "base/graphics/Geometry.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Frame kinds of page templates (1 to 3) and title-page templates (4 to 10).
enum KavFrameKind : int32_t {
    kFrameSectionTitle = 1,
    kFrameNoteText = 2,
    kFramePicture = 3,
    kFrameDocumentTitle = 4,
    kFrameSubject = 5,
    kFrameAuthor = 6,
    kFrameCompany = 7,
    kFrameDescription = 8,
    kFrameLogo = 9,
    kFrameDate = 10,
};

class CKavTemplate {
public:
    CKavTemplate() = default;
    virtual ~CKavTemplate() = default;
    CKavTemplate(const CKavTemplate&) = delete;
    CKavTemplate& operator=(const CKavTemplate&) = delete;

    virtual std::wstring GetFileName() const { return fileName_; }
    virtual std::wstring GetTitle() const { return title_; }
    virtual int32_t GetBackgroundImageId() const { return backgroundImageId_; }
    virtual int32_t GetPreviewImageId() const { return previewImageId_; }
    virtual void SetFileName(const std::wstring& text) { fileName_ = text; }
    virtual void SetTitle(const std::wstring& text) { title_ = text; }
    virtual void SetBackgroundImageId(int32_t id) { backgroundImageId_ = id; }
    virtual void SetPreviewImageId(int32_t id) { previewImageId_ = id; }
    // Appends to the kind's list, creating it with the first rectangle.
    virtual void AddRect(int32_t kind, const DoubleRect& rect);
    // The template's own list (not owned by the caller); null for a kind without rectangles.
    virtual const std::vector<DoubleRect>* GetRects(int32_t kind) const;

private:
    std::map<int32_t, std::vector<DoubleRect>> frames_;
    std::wstring fileName_;
    std::wstring title_;
    int32_t backgroundImageId_ = 0;
    int32_t previewImageId_ = 0;
};

// Lays out the pages of a section (file root "LeafTemplate").
class CKavPageTemplate : public CKavTemplate {};

// Lays out the title page (file root "TitleTemplate").
class CKavTitlePageTemplate : public CKavTemplate {};
