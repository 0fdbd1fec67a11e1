#include "DocioFixtures.h"

#include "document/Base64.h"

#include <cstdio>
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
    ASSERT_NE(nullptr, file);
    fwrite(bytes.data(), 1, bytes.size(), file);
    fclose(file);
}

std::string DocioTest::ReadBytes(const std::wstring& path)
{
    std::string bytes;
    FILE* file = _wfopen(path.c_str(), L"rb");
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
    uint32_t state = seed * 2654435761u + 1;
    for (char& c : bytes) {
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
    return path.empty() ? std::string() : ReadBytes(path);
}
