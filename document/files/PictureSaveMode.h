#pragma once
// How a document file stores its pictures, by picture save mode: 0 the
// file's bytes as base64 inside the document, 1 absolute paths (pictures
// that live only in the image cache are moved into the picture folder
// first), 2 copies in the picture folder referred to by relative paths.

#include <cstdint>
#include <string>

class CImageManager;

enum KavPictureSaveMode : int32_t {
    kSavePicturesEmbedded = 0,
    kSavePicturesByPath = 1,
    kSavePicturesInFolder = 2,
};

// The document's path up to the last "." of its file name (dots in folder
// names do not count), followed by " Images"; no trailing backslash.
std::wstring GetPictureFolderPath(const std::wstring& documentPath);

// Makes the file that a picture will be stored from under the mode and
// answers the id of that file: mode 0 a copy in the image cache for a file
// outside it, mode 1 a cache file moved into pictureFolder, mode 2 a copy in
// pictureFolder (modes 1 and 2 create the folder when missing). Any other
// mode answers the id unchanged. On failure the id is answered unchanged
// and false returned, so that a failed copy never loses the picture.
bool ConvertImageIdForSave(CImageManager& images, int32_t mode, uint32_t id, const std::wstring& pictureFolder,
                           uint32_t& converted);

// The text of an "Image" element in modes 1 and 2: the absolute path, or
// the picture folder's own name, a backslash and the path's file name.
std::wstring MakeStoredPicturePath(int32_t mode, const std::wstring& path, const std::wstring& pictureFolder);
// The path that an "Image" text names, white space at both ends removed. In
// mode 2 the text is relative to the document's folder and must name a file
// inside the document's picture folder: otherwise false, and path is the file
// the text names, for the report of missing pictures only.
bool ResolveStoredPicturePath(int32_t mode, const std::wstring& text, const std::wstring& documentPath,
                              std::wstring& path);

// The save mode of a loaded document from the first pass's "SavePicType":
// a file without a picture table (255) or with an unknown mode loads as
// mode 0, so that its next save writes a complete file.
int32_t SaveModeAfterLoad(uint8_t firstPassMode);

// The picture's extension as "FileFormat" stores it: the text after the
// last "." of the file name, empty when it has none (never a folder).
std::wstring GetStoredFileFormat(const std::wstring& path);
