#pragma once
// Picture files and PDF objects for the writer's tests.

#include "TempFolder.h"
#include "TestFiles.h"
#include "TestPictures.h"
#include "base/images/ImageManager.h"

#include <cstdint>
#include <memory>
#include <string>

// The folder the environment variable names (made when missing), where the
// outside-tool check looks for the sample; else the test's temporary folder.
std::wstring SampleFolder(const wchar_t* variable, const TempFolder& temp);
// An image manager whose cache and data folder live in the temporary folder.
std::unique_ptr<CImageManager> MakeImageManager(const TempFolder& temp);
// The picture source encoded by the manager in the format, written to target.
void EncodePicture(CImageManager& manager, const std::wstring& source, const std::wstring& target,
                   const wchar_t* format, bool gray);
// The dictionary and stream data of object number in the file.
bool FindObject(const std::string& pdf, uint32_t number, std::string& dictionary, std::string& data);
