/*
 * Turns image ids and paths into what a document stores for its pictures, and stored text back
 * into paths. For a save, ConvertImageIdForSave first puts the file where the mode wants it, and
 * MakeStoredPicturePath then forms the text; a load passes that text to ResolveStoredPicturePath.
 * The picture folder's name links the two directions: it is written as the first part of the
 * stored path and compared on loading with the name derived from the document's own path.
 */
#include "document/files/PictureSaveMode.h"

#include "base/io/FileHelpers.h"
#include "base/images/ImageManager.h"
#include "base/text/PathUtils.h"

#include <cwctype>

namespace {

// The colon counts as a separator as well, so in "C:a.xml" the name starts at 2.
size_t FileNameStart(const std::wstring& path)
{
    const size_t separator = path.find_last_of(L"\\/:");
    return separator == std::wstring::npos ? 0 : separator + 1;
}

// Creates the folder and any missing parents; true when it exists afterwards.
bool EnsureFolder(const std::wstring& folder)
{
    std::wstring path = folder;
    while (!path.empty() && (path.back() == L'\\' || path.back() == L'/'))
        path.pop_back();
    if (path.empty())
        return false;
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // A plain file of that name has attributes too, but lacks the directory bit and so counts as
    // failure.
    if (attributes != INVALID_FILE_ATTRIBUTES)
        return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    return MakeFolder(path) == 0;
}

std::wstring Trim(const std::wstring& text)
{
    size_t first = 0, last = text.size();
    while (first < last && std::iswspace(text[first]))
        ++first;
    while (last > first && std::iswspace(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

} // namespace

std::wstring GetPictureFolderPath(const std::wstring& documentPath)
{
    const size_t nameStart = FileNameStart(documentPath);
    const size_t dot = documentPath.rfind(L'.');
    // "D:\a.b\plan.xml" gives "D:\a.b\plan Images". In "D:\a.b\plan" the dot at 4 lies before the
    // name's start at 7, so nothing is cut off.
    const size_t cut = dot != std::wstring::npos && dot >= nameStart ? dot : documentPath.size();
    return documentPath.substr(0, cut) + L" Images";
}

bool ConvertImageIdForSave(CImageManager& images, int32_t mode, uint32_t id, const std::wstring& pictureFolder,
                           uint32_t& converted)
{
    // Set first, so that each early return below leaves the caller with the id it passed in.
    converted = id;
    std::wstring path;
    switch (mode) {
    case kSavePicturesEmbedded:
        path = images.CopyImageIntoCache(id);
        break;
    case kSavePicturesByPath:
        // Only cache files move; a picture elsewhere keeps its path and needs no folder.
        if (images.GetImagePath(id).compare(0, images.GetCacheFolder().size(), images.GetCacheFolder()) == 0 &&
            !images.GetCacheFolder().empty() && !EnsureFolder(pictureFolder))
            return false;
        path = images.MoveCachedImageTo(id, pictureFolder + L"\\");
        break;
    case kSavePicturesInFolder:
        if (!EnsureFolder(pictureFolder))
            return false;
        path = images.CopyImageFile(id, pictureFolder + L"\\");
        break;
    default:
        return true;
    }
    if (path.empty())
        return false;
    converted = images.AddImageFile(path);
    return true;
}

std::wstring MakeStoredPicturePath(int32_t mode, const std::wstring& path, const std::wstring& pictureFolder)
{
    if (mode != kSavePicturesInFolder || path.empty())
        return path;
    // Also for a picture whose copy could not be made: the reader looks nowhere else.
    return GetPathFileName(pictureFolder, true) + L"\\" + GetPathFileName(path, true);
}

bool ResolveStoredPicturePath(int32_t mode, const std::wstring& text, const std::wstring& documentPath,
                              std::wstring& path)
{
    const std::wstring stored = Trim(text);
    if (mode != kSavePicturesInFolder) {
        path = stored;
        return true;
    }
    const std::wstring pictureFolder = GetPictureFolderPath(documentPath);
    const std::wstring folderName = GetPathFileName(pictureFolder, true);
    // For "plan.xml" the text "plan Images\a.png" has its separator at 11; those 11 characters
    // must equal the folder's name, case ignored, and "a.png" must then stay inside the folder. A
    // text without a separator fails.
    const size_t separator = stored.find_first_of(L"\\/");
    if (separator != std::wstring::npos &&
        CompareStringOrdinal(stored.c_str(), static_cast<int>(separator), folderName.c_str(),
                             static_cast<int>(folderName.size()), TRUE) == CSTR_EQUAL &&
        ConfinePathToFolder(pictureFolder, std::wstring_view(stored).substr(separator + 1), path))
        return true;
    // Reported as the file the text names; never opened.
    path = documentPath.substr(0, FileNameStart(documentPath)) + stored;
    return false;
}

int32_t SaveModeAfterLoad(uint8_t firstPassMode)
{
    // Read as a signed byte, 255 becomes -1, which is neither of the two path modes and so ends as
    // mode 0.
    const int32_t mode = static_cast<int8_t>(firstPassMode);
    return mode == kSavePicturesByPath || mode == kSavePicturesInFolder ? mode : kSavePicturesEmbedded;
}

std::wstring GetStoredFileFormat(const std::wstring& path)
{
    const size_t nameStart = FileNameStart(path);
    const size_t dot = path.rfind(L'.');
    if (dot == std::wstring::npos || dot < nameStart)
        return std::wstring();
    return path.substr(dot + 1);
}
