#include "PictureFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <regex>

std::string ReadFile(const std::wstring& path)
{
    std::string bytes;
    if (FILE* file = _wfopen(path.c_str(), L"rb")) {
        char chunk[65536];
        size_t got;
        while ((got = fread(chunk, 1, sizeof chunk, file)) > 0)
            bytes.append(chunk, got);
        fclose(file);
    }
    return bytes;
}

void WriteFile(const std::wstring& path, const std::string& bytes)
{
    FILE* file = _wfopen(path.c_str(), L"wb");
    ASSERT_NE(nullptr, file);
    fwrite(bytes.data(), 1, bytes.size(), file);
    fclose(file);
}

void WriteSolidBmp(const std::wstring& path, int width, int height, Rgb colour)
{
    const int stride = (width * 3 + 3) & ~3;
    std::string file(54 + size_t(stride) * height, '\0');
    auto put32 = [&](size_t at, uint32_t v) { memcpy(&file[at], &v, 4); };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, uint32_t(file.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, uint32_t(width));
    put32(22, uint32_t(height));
    file[26] = 1;
    file[28] = 24;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            char* p = &file[54 + size_t(y) * stride + size_t(x) * 3];
            p[0] = char(colour.blue);
            p[1] = char(colour.green);
            p[2] = char(colour.red);
        }
    WriteFile(path, file);
}

void EncodePicture(CImageManager& manager, const std::wstring& source, const std::wstring& target,
                   const wchar_t* format, bool gray)
{
    ImageExportRequest request(0, 0, format, 0, gray);
    ASSERT_TRUE(manager.EncodeImage(manager.AddImageFile(source), &request));
    WriteFile(target, std::string(reinterpret_cast<const char*>(request.GetBytes()), request.GetSize()));
}

bool FindObject(const std::string& pdf, uint32_t number, std::string& dictionary, std::string& data)
{
    const std::string head = "\n" + std::to_string(number) + " 0 obj\r\n";
    const size_t at = pdf.find(head);
    if (at == std::string::npos)
        return false;
    const size_t streamAt = pdf.find(">>\r\nstream\r\n", at);
    const size_t endAt = pdf.find("endobj", at);
    if (streamAt == std::string::npos || streamAt > endAt) {
        dictionary = pdf.substr(at, endAt - at);
        data.clear();
        return true;
    }
    dictionary = pdf.substr(at, streamAt - at);
    std::smatch length;
    const std::string lengthRef = std::to_string(number + 1) + " 0 obj\r\n(\\d+)";
    if (!std::regex_search(pdf, length, std::regex(lengthRef)))
        return false;
    data = pdf.substr(streamAt + 12, std::stoul(length[1]));
    return true;
}

