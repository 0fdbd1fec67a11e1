/*
 * Gives each test a manager of its own on the fake library, with folders that vanish with the
 * test. The constructor goes through Restart, so a test that restarts with a changed setup gets
 * the same sequence.
 */
#include "ImageManagerFixture.h"

#include <cstdio>

ImageManagerFixture::ImageManagerFixture()
{
    Restart(MakeSetup());
}

ImageManagerSetup ImageManagerFixture::MakeSetup() const
{
    ImageManagerSetup setup;
    setup.libraryPath = RasterLibraryPathInProgramFolder(kFakeRasterFileName);
    setup.cacheParentFolder = temp_.Path();
    setup.dataFolder = temp_.File(L"data");
    SYSTEMTIME start = {};
    start.wYear = 2026;
    start.wMonth = 12;
    start.wDay = 14;
    start.wHour = 9;
    start.wMinute = 5;
    start.wSecond = 7;
    setup.startTime = start;
    return setup;
}

void ImageManagerFixture::Restart(const ImageManagerSetup& setup)
{
    // The control goes before the manager and is made again after it, so it exists only beside a
    // live manager. The old manager is gone before its successor opens the same folders.
    fake_.reset();
    manager_.reset();
    CreateDirectoryW(setup.dataFolder.c_str(), nullptr);
    manager_ = std::make_unique<CImageManager>(setup);
    fake_ = std::make_unique<FakeRasterControl>();
    fake_->Reset();
}

std::wstring ImageManagerFixture::WritePicture(const std::wstring& name, int width, int height)
{
    std::wstring path = temp_.File(name);
    EXPECT_TRUE(WriteFileBytes(path, "FAKEPIC " + std::to_string(width) + " " + std::to_string(height) + "\n"));
    return path;
}

bool ImageManagerFixture::Exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}
