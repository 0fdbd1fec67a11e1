#pragma once
// The picture formats the library knows: names, extensions, WIC containers.

#include <windows.h>

#include <cstdint>

enum class PictureFormat { Unknown, Bmp, Jpeg, Png, Gif, Tiff, PackedDib };

struct PictureFormatInfo {
    PictureFormat format;
    const char* shortName;      // "jpg": also the format list's name key
    const char* extensions[4];  // lower case, null-terminated list
    uint32_t typeCode;
    int32_t formatId;
    const wchar_t* displayName;
    const GUID* container;
};

// The five file formats, in the order of the format list.
const PictureFormatInfo* PictureFormatTable(int& count);
const PictureFormatInfo* FindPictureFormat(PictureFormat format);

// The format a caller names ("JPG", "jpeg", "DIB" ...); Unknown for any other.
PictureFormat PictureFormatFromName(const char* name);
