/*
 * Builds the input files for the document tests and reads results back as raw bytes. The
 * constructor prepares the folders and the image manager that the picture helpers share.
 * MakePictureFile draws a bitmap, writes it out, registers it with the manager and stores the
 * encoded result, while ImageBytes goes the other way, from an image id to its file's bytes.
 */
#include "DocioFixtures.h"

#include "document/Base64.h"

#include "base/ImageExportRequest.h"

#include <cstdio>
#include <cstring>
#include <vector>

DocioTest::DocioTest()
{
    CreateDirectoryW(temp_.File(L"data").c_str(), nullptr);
    ImageManagerSetup setup;
    setup.cacheParentFolder = temp_.Path();
    setup.dataFolder = temp_.File(L"data");
    images_ = std::make_unique<CImageManager>(setup);
}

void DocioTest::WriteBytes(const std::wstring& path, const std::string& bytes)
{
    FILE* file = _wfopen(path.c_str(), L"wb");
    // A failed assertion leaves just this helper; the calling test goes on without the file.
    ASSERT_NE(nullptr, file);
    fwrite(bytes.data(), 1, bytes.size(), file);
    fclose(file);
}

std::string DocioTest::ReadBytes(const std::wstring& path)
{
    std::string bytes;
    FILE* file = _wfopen(path.c_str(), L"rb");
    // A file that cannot be opened reads the same as an empty one, so callers that care must check
    // Exists.
    if (!file)
        return bytes;
    char buffer[65536];
    size_t read;
    while ((read = fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, read);
    fclose(file);
    return bytes;
}

bool DocioTest::Exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string DocioTest::MakeBytes(uint32_t seed, size_t count)
{
    std::string bytes(count, '\0');
    // Unsigned arithmetic wraps, so any seed works; seed 0 starts from state 1.
    uint32_t state = seed * 2654435761u + 1;
    for (char& c : bytes) {
        state = state * 1664525u + 1013904223u;
        // The top byte is taken because the low bits of such a generator repeat after short
        // periods.
        c = static_cast<char>(state >> 24);
    }
    return bytes;
}

std::string DocioTest::Base64(const std::string& bytes)
{
    std::vector<char> text(CBase64::EncodedLength(static_cast<int>(bytes.size())) + 1);
    const int length = CBase64::Encode(reinterpret_cast<const unsigned char*>(bytes.data()),
                                       static_cast<int>(bytes.size()), text.data());
    // The length Encode returned sets the end, not a terminator in the buffer.
    return std::string(text.data(), static_cast<size_t>(length));
}

std::string DocioTest::ImageBytes(uint32_t id)
{
    const std::wstring path = images_->GetImagePath(id);
    return path.empty() ? std::string() : ReadBytes(path);
}

// A 24-bit bottom-up BMP whose pixel (x, y) is blue x*3, green y*5, red x+y.
std::string DocioTest::MakeBmp(int width, int height)
{
    // Rows are padded to a multiple of 4 bytes: width 10 needs 30, and (30 + 3) & ~3 gives 32.
    const int stride = (width * 3 + 3) & ~3;
    std::string file(54 + size_t(stride) * height, '\0');
    auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&file[at], &v, 4); };
    auto put16 = [&](size_t at, uint16_t v) { std::memcpy(&file[at], &v, 2); };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, uint32_t(file.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, uint32_t(width));
    put32(22, uint32_t(height));
    put16(26, 1);
    put16(28, 24);
    put32(34, uint32_t(stride * height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Row 0 is stored last: with height 30, y = 0 goes to stored row 29. Colour values
            // keep their low 8 bits, so blue starts over at x = 86, where 258 becomes 2.
            char* out = &file[54 + size_t(height - 1 - y) * stride + size_t(x) * 3];
            out[0] = char(x * 3);
            out[1] = char(y * 5);
            out[2] = char(x + y);
        }
    return file;
}


std::wstring DocioTest::MakePictureFile(const std::wstring& name, const wchar_t* format, int width, int height)
{
    const std::wstring bmp = temp_.File(name + L".source.bmp");
    WriteBytes(bmp, MakeBmp(width, height));
    ImageExportRequest request(0, 0, format, 0, false);
    if (!images_->EncodeImage(images_->AddImageFile(bmp), &request) || request.GetSize() <= 0)
        return std::wstring();
    const std::wstring path = temp_.File(name);
    WriteBytes(path, std::string(reinterpret_cast<const char*>(request.GetBytes()), size_t(request.GetSize())));
    return path;
}
