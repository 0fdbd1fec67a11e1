/*
 * Prepares folders, an image manager and encoded pictures for the writer's tests, and finds
 * objects in a finished PDF by searching its text.
 */
#include "PictureFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>

std::wstring SampleFolder(const wchar_t* variable, const TempFolder& temp)
{
    const wchar_t* folder = _wgetenv(variable);
    if (!folder)
        return temp.Path();
    // The result is ignored because the folder may already exist.
    CreateDirectoryW(folder, nullptr);
    return folder;
}

std::unique_ptr<CImageManager> MakeImageManager(const TempFolder& temp)
{
    CreateDirectoryW(temp.File(L"data").c_str(), nullptr);
    ImageManagerSetup setup;
    setup.cacheParentFolder = temp.Path();
    setup.dataFolder = temp.File(L"data");
    return std::make_unique<CImageManager>(setup);
}

void EncodePicture(CImageManager& manager, const std::wstring& source, const std::wstring& target,
                   const wchar_t* format, bool gray)
{
    ImageExportRequest request(0, 0, format, 0, gray);
    // ASSERT leaves this function only, so callers go on after a failure.
    ASSERT_TRUE(manager.EncodeImage(manager.AddImageFile(source), &request));
    ASSERT_TRUE(WriteFileBytes(target, std::string(reinterpret_cast<const char*>(request.GetBytes()), request.GetSize())));
}

bool FindObject(const std::string& pdf, uint32_t number, std::string& dictionary, std::string& data)
{
    // The line break in front keeps object 1 from matching inside "11 0 obj".
    const std::string head = "\n" + std::to_string(number) + " 0 obj\r\n";
    const size_t at = pdf.find(head);
    if (at == std::string::npos)
        return false;
    const size_t streamAt = pdf.find(">>\r\nstream\r\n", at);
    const size_t endAt = pdf.find("endobj", at);
    // A stream that starts after this object's end belongs to a later one.
    if (streamAt == std::string::npos || streamAt > endAt) {
        dictionary = pdf.substr(at, endAt - at);
        data.clear();
        return true;
    }
    dictionary = pdf.substr(at, streamAt - at);
    std::smatch length;
    // The stream's length is stored as a separate object, numbered one higher.
    const std::string lengthRef = std::to_string(number + 1) + " 0 obj\r\n(\\d+)";
    if (!std::regex_search(pdf, length, std::regex(lengthRef)))
        return false;
    // Skips the 12 characters of ">>\r\nstream\r\n".
    data = pdf.substr(streamAt + 12, std::stoul(length[1]));
    return true;
}

