#pragma once
// Shared helpers of the document file tests: an image manager whose cache
// lives in the test's temporary folder, and byte-level file helpers.

#include "TempFolder.h"

#include "base/ImageManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

class DocioTest : public ::testing::Test {
protected:
    DocioTest();

    static void WriteBytes(const std::wstring& path, const std::string& bytes);
    static std::string ReadBytes(const std::wstring& path);
    static bool Exists(const std::wstring& path);
    // Pseudo-random bytes, the same for the same seed.
    static std::string MakeBytes(uint32_t seed, size_t count);
    static std::string Base64(const std::string& bytes);
    // A 24-bit bottom-up BMP whose pixel (x, y) is blue x*3, green y*5, red x+y.
    static std::string MakeBmp(int width, int height);
    // A picture file of that format ("jpg", "png") made by the raster library;
    // the path, or empty when the library could not encode it.
    std::wstring MakePictureFile(const std::wstring& name, const wchar_t* format, int width, int height);
    // The bytes of the file an image id names; empty for an unknown id.
    std::string ImageBytes(uint32_t id);

    TempFolder temp_;
    std::unique_ptr<CImageManager> images_;
};
