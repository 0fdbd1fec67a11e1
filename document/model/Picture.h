#pragma once
// One picture of a section: an image of the image store by id, with its
// description, rotation and report options. The three-valued settings are
// 0 off, 1 on, 2 follow the document's report option.

#include "document/model/KavObject.h"

#include <cstdint>
#include <string>

class CKavPicture : public CKavObject {
public:
    static constexpr int32_t kFollowDocument = 2;

    explicit CKavPicture(CQVRefPtr<CKavObject> parent = nullptr);

    // The archive form stores the image's path; loading registers it.
    bool Serialize(CQVBlockArchive& archive) override;

    bool IsDescriptionUsed(bool documentDefault) const { return Resolve(useDescription_, documentDefault); }
    bool IsGrayscale(bool documentDefault) const { return Resolve(grayscale_, documentDefault); }

    int32_t GetImageId() const { return imageId_; }
    void SetImageId(int32_t id) { imageId_ = id; }
    const std::wstring& GetDescription() const { return description_; }
    void SetDescription(const std::wstring& text) { description_ = text; }
    int32_t GetUseDescription() const { return useDescription_; }
    void SetUseDescription(int32_t value) { useDescription_ = value; }
    bool GetShow() const { return show_; }
    void SetShow(bool show) { show_ = show; }
    int32_t GetGrayscale() const { return grayscale_; }
    void SetGrayscale(int32_t value) { grayscale_ = value; }
    bool GetNewPage() const { return newPage_; }
    void SetNewPage(bool newPage) { newPage_ = newPage; }
    int32_t GetAngle() const { return angle_; }
    void SetAngle(int32_t angle) { angle_ = angle; }

private:
    static bool Resolve(int32_t setting, bool documentDefault)
    {
        return setting == 0 || setting == 1 ? setting == 1 : documentDefault;
    }

    int32_t imageId_ = 0;
    std::wstring description_;
    int32_t useDescription_ = kFollowDocument;
    bool show_ = true;
    int32_t grayscale_ = kFollowDocument;
    bool newPage_ = false;
    int32_t angle_ = 0;
};
