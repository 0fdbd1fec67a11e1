#pragma once
// The report program's file formats: the list every open and save dialog is
// built from (its own nine formats, then the raster library's picture
// formats) and the folder scans that find files of one kind by extension.

#include "base/io/FormatInfo.h"

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A four-character type code such as 'kvd ', most significant byte first.
constexpr uint32_t KavTypeCode(const char (&text)[5])
{
    return (uint32_t(uint8_t(text[0])) << 24) | (uint32_t(uint8_t(text[1])) << 16) |
           (uint32_t(uint8_t(text[2])) << 8) | uint32_t(uint8_t(text[3]));
}

// The program's nine formats in dialog order, followed by copies of the
// formats the raster library's "CreateFormatList" reports (handed back
// through "DisposeFormatList"). Without the library, or without either
// entry, the nine alone.
std::unique_ptr<CZYFormatInfo> BuildKavFormatList(HMODULE rasterLibrary);

// Whether the lower-cased extension (without its dot) is one of a format of exactly kind.
bool IsExtensionOfKind(const CZYFormatInfo* formats, int32_t kind, const std::wstring& extension);

// Appends the paths of the files of folder whose lower-cased extension is
// one of the extensions of a format of exactly kind, in the order the file
// system lists them; with recurse, then those of every subfolder, depth
// first. Folders and files without an extension are passed over.
void CollectFilesOfKind(const CZYFormatInfo* formats, int32_t kind, const std::wstring& folder,
                        std::vector<std::wstring>& files, bool recurse);

// The picture files of folder (kind 1024) by the running application's
// format list; none without an application or a raster library.
void CollectImageFiles(const std::wstring& folder, std::vector<std::wstring>& files, bool recurse);
