#pragma once
// Picture files and PDF objects for the writer's tests.

#include "base/ImageManager.h"

#include <cstdint>
#include <string>

struct Rgb {
    uint8_t red, green, blue;
};

std::string ReadFile(const std::wstring& path);
void WriteFile(const std::wstring& path, const std::string& bytes);
// A 24-bit bottom-up BMP of one colour.
void WriteSolidBmp(const std::wstring& path, int width, int height, Rgb colour);
// The picture source encoded by the manager in the format, written to target.
void EncodePicture(CImageManager& manager, const std::wstring& source, const std::wstring& target,
                   const wchar_t* format, bool gray);
// The dictionary and stream data of object number in the file.
bool FindObject(const std::string& pdf, uint32_t number, std::string& dictionary, std::string& data);
