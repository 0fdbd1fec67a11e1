#pragma once
// Picture files and PDF objects for the writer's tests.

#include "TestFiles.h"
#include "TestPictures.h"
#include "base/ImageManager.h"

#include <cstdint>
#include <string>

// The picture source encoded by the manager in the format, written to target.
void EncodePicture(CImageManager& manager, const std::wstring& source, const std::wstring& target,
                   const wchar_t* format, bool gray);
// The dictionary and stream data of object number in the file.
bool FindObject(const std::string& pdf, uint32_t number, std::string& dictionary, std::string& data);
