/*
 * Gives picture tests an image manager whose cache and data folders lie inside the test's own
 * temporary folder, and makes the data they feed it. The data folder is created before the manager
 * is built. Real pictures are encoded by that same manager from a generated bitmap, while plain
 * bytes come from a small generator and need no encoder.
 */
#include "DocioFixtures.h"

#include "document/xml/Base64.h"

#include "base/images/ImageExportRequest.h"

#include <vector>

DocioTest::DocioTest()
{
    CreateDirectoryW(temp_.File(L"data").c_str(), nullptr);
    ImageManagerSetup setup;
    setup.cacheParentFolder = temp_.Path();
    setup.dataFolder = temp_.File(L"data");
    images_ = std::make_unique<CImageManager>(setup);
}

bool DocioTest::Exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string DocioTest::MakeBytes(uint32_t seed, size_t count)
{
    std::string bytes(count, '\0');
    uint32_t state = seed * 2654435761u + 1;
    for (char& c : bytes) {
        // Unsigned arithmetic wraps, so one seed gives the same bytes on every run. The top byte
        // is taken because the low bits of such a generator repeat after a few steps.
        state = state * 1664525u + 1013904223u;
        c = static_cast<char>(state >> 24);
    }
    return bytes;
}

std::string DocioTest::Base64(const std::string& bytes)
{
    std::vector<char> text(CBase64::EncodedLength(static_cast<int>(bytes.size())) + 1);
    const int length = CBase64::Encode(reinterpret_cast<const unsigned char*>(bytes.data()),
                                       static_cast<int>(bytes.size()), text.data());
    return std::string(text.data(), static_cast<size_t>(length));
}

std::string DocioTest::ImageBytes(uint32_t id)
{
    const std::wstring path = images_->GetImagePath(id);
    return path.empty() ? std::string() : ReadFileBytes(path);
}

std::wstring DocioTest::MakePictureFile(const std::wstring& name, const wchar_t* format, int width, int height)
{
    const std::wstring bmp = temp_.File(name + L".source.bmp");
    EXPECT_TRUE(WriteFileBytes(bmp, MakePatternBmp(width, height)));
    ImageExportRequest request(0, 0, format, 0, false);
    // The caller learns from an empty path that the format could not be encoded.
    if (!images_->EncodeImage(images_->AddImageFile(bmp), &request) || request.GetSize() <= 0)
        return std::wstring();
    const std::wstring path = temp_.File(name);
    EXPECT_TRUE(WriteFileBytes(path, std::string(reinterpret_cast<const char*>(request.GetBytes()), size_t(request.GetSize()))));
    return path;
}
