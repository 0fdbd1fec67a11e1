#pragma once
// An image manager over the fake raster library, with its cache folder and
// data folder in a temporary folder and its run clock at 09:05:07.

#include "FakeRasterControl.h"
#include "TempFolder.h"
#include "TestFiles.h"

#include "base/images/ImageManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class ImageManagerFixture : public ::testing::Test {
protected:
    ImageManagerFixture();

    ImageManagerSetup MakeSetup() const;
    // Replaces the manager (the old one shuts down first).
    void Restart(const ImageManagerSetup& setup);

    // A fake picture file ("FAKEPIC w h") in the temporary folder.
    std::wstring WritePicture(const std::wstring& name, int width, int height);
    static bool Exists(const std::wstring& path);

    TempFolder temp_;
    std::unique_ptr<CImageManager> manager_;
    std::unique_ptr<FakeRasterControl> fake_;
};
