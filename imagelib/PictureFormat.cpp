/*
 * Holds the constant table of picture formats and finds its rows by format value or by name. The
 * returned pointers lead into that static table, so callers must not free them. PackedDib has no
 * row: FindPictureFormat answers null for it, and only the name lookup knows it.
 */
#include "PictureFormat.h"

#include <wincodec.h>

#include <cctype>
#include <cstring>
#include <string>

namespace {

constexpr uint32_t FourCharacters(const char (&code)[5])
{
    // The casts to uint8_t keep a character above 127 from spreading its sign into the higher
    // bytes. "BMP " gives 0x424D5020.
    return (uint32_t(uint8_t(code[0])) << 24) | (uint32_t(uint8_t(code[1])) << 16) |
           (uint32_t(uint8_t(code[2])) << 8) | uint32_t(uint8_t(code[3]));
}

const PictureFormatInfo kFormats[] = {
    {PictureFormat::Bmp, "bmp", {"bmp", nullptr}, FourCharacters("BMP "), 1, L"Windows Bitmap",
     &GUID_ContainerFormatBmp},
    {PictureFormat::Jpeg, "jpg", {"jpg", "jpeg", "jpe", nullptr}, FourCharacters("JPEG"), 2, L"JPEG Picture",
     &GUID_ContainerFormatJpeg},
    {PictureFormat::Png, "png", {"png", nullptr}, FourCharacters("PNG "), 3, L"Portable Network Graphics",
     &GUID_ContainerFormatPng},
    {PictureFormat::Gif, "gif", {"gif", nullptr}, FourCharacters("GIF "), 4, L"Graphics Interchange Format",
     &GUID_ContainerFormatGif},
    {PictureFormat::Tiff, "tif", {"tif", "tiff", nullptr}, FourCharacters("TIFF"), 5, L"TIFF Picture",
     &GUID_ContainerFormatTiff},
};

} // namespace

const PictureFormatInfo* PictureFormatTable(int& count)
{
    count = static_cast<int>(sizeof kFormats / sizeof kFormats[0]);
    return kFormats;
}

const PictureFormatInfo* FindPictureFormat(PictureFormat format)
{
    for (const PictureFormatInfo& info : kFormats)
        if (info.format == format)
            return &info;
    return nullptr;
}

PictureFormat PictureFormatFromName(const char* name)
{
    if (!name)
        return PictureFormat::Unknown;
    std::string lower;
    for (const char* p = name; *p && lower.size() < 16; ++p)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    // Copying stops at 16 characters, so a name that long is refused instead of being compared in
    // cut form.
    if (lower.size() >= 16)
        return PictureFormat::Unknown;
    // One leading dot is dropped: ".JPG" finds the JPEG row, "..jpg" finds nothing.
    if (!lower.empty() && lower[0] == '.')
        lower.erase(0, 1);
    if (lower == "dib")
        return PictureFormat::PackedDib;
    for (const PictureFormatInfo& info : kFormats)
        for (const char* const* ext = info.extensions; *ext; ++ext)
            if (lower == *ext)
                return info.format;
    return PictureFormat::Unknown;
}
