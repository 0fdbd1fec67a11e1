#pragma once
// Request and answer of one picture encoding (CImageManager::EncodeImage).

#include <cstdint>
#include <memory>
#include <string>

class ImageExportRequest {
public:
    // Maxima of 0 ask for the full size.
    ImageExportRequest(int maxWidth, int maxHeight, const std::wstring& formatName, int rotation,
                       bool grayscale);
    ImageExportRequest(const ImageExportRequest&) = delete;
    ImageExportRequest& operator=(const ImageExportRequest&) = delete;

    const uint8_t* GetBytes() const { return encoded_.get(); }
    int GetSize() const { return encodedSize_; }

    std::unique_ptr<uint8_t[]> encoded_;   // out: the encoded file bytes
    int32_t encodedSize_ = 0;              // out
    std::wstring formatName_;              // in: the wanted format or empty; out: the format used
    int32_t maxWidth_;                     // in; out: the encoded picture's width
    int32_t maxHeight_;                    // in; out: the encoded picture's height
    int32_t rotation_;                     // degrees
    uint8_t reserved_ = 1;
    uint8_t grayscale_;
    uint8_t typeFlag_ = 0;                 // out: the library's type query flag of the bytes
};
