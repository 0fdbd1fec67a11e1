#pragma once
// Operations over the raster library's entries. Paths are wide here and
// reach the library as UTF-8, which it reads for any existing file, so names
// outside the ANSI code page work. Every result block belongs to the caller.
// A missing entry behaves as a failed call.

#include "base/images/RasterLibrary.h"

#include <cstdint>
#include <memory>
#include <string>

// The file decoded at full size (both maxima 0) or reduced to fit them; the
// placeholder copy when the path is empty or the read fails (null when there
// is no placeholder). Shows the wait cursor on the active child frame.
RasterImagePtr ReadImageFile(const RasterLibrary& library, const std::wstring& path,
                             int maxWidth, int maxHeight);

// Decoded encoded bytes ("bmp", "jpg" ...), or null.
RasterImagePtr DecodeImageData(const RasterLibrary& library, const void* bytes, int length,
                               const char* formatName);
// The same; answers the block's byte size and hands it over, 0 on failure.
int ReadImageFromMemory(const RasterLibrary& library, const void* bytes, int length,
                        RasterImagePtr& image, const char* formatName);

// Turned by the angle truncated to whole degrees, or null.
RasterImagePtr RotateImage(const RasterLibrary& library, const RasterImage* image, double degrees);
// Resampled to exactly newWidth x newHeight, or null.
RasterImagePtr ResizeImage(const RasterLibrary& library, const RasterImage* image,
                           int newWidth, int newHeight);
// A new copy of the placeholder, or null.
RasterImagePtr CreatePlaceholderImage(const RasterLibrary& library);

// The picture's pixel size; false (and 0 x 0) without the size entry.
bool ReadImageFileSize(const RasterLibrary& library, const std::wstring& path,
                       int& width, int& height);

// Writes the picture as a file of that format ("jpg" or "bmp"); true when
// the library reports it written.
bool SaveImageFile(const RasterLibrary& library, const std::wstring& path, const RasterImage* image,
                   int option, const char* formatName);

// The picture encoded in a format; null (and size 0) on failure.
std::unique_ptr<uint8_t[]> EncodeImageData(const RasterLibrary& library, const RasterImage* image,
                                           const char* formatName, int& size);

// The flag byte of the library's type query (0 without the entry);
// formatName (when given) receives the name the library recognised.
uint8_t QueryEncodedImageType(const RasterLibrary& library, const void* bytes, int length,
                              std::string* formatName);

// Calls the initialisation entry with the path of "configure.rcf"; false
// when the entry is missing.
bool InitializeRasterLibrary(const RasterLibrary& library, const std::wstring& configurePath);
