/*
 * Collects the pictures of one save as they are referred to, then answers what to write for each.
 * Refer does the file work and remembers its results; the entry methods only look paths up, and
 * expect the ids that Refer returned.
 */
#include "document/files/PictureTable.h"

#include "base/io/FileHelpers.h"
#include "base/images/ImageManager.h"
#include "document/files/PictureSaveMode.h"

#include <windows.h>

#include <algorithm>

KavPictureTable::KavPictureTable(CImageManager& images, int32_t mode, const std::wstring& documentPath)
    : images_(images), mode_(mode), pictureFolder_(GetPictureFolderPath(documentPath))
{
}

uint32_t KavPictureTable::Refer(uint32_t imageId, bool checkFile)
{
    if (imageId == 0) {
        // A section picture without an image keeps its place through a load.
        if (checkFile && std::find(ids_.begin(), ids_.end(), 0u) == ids_.end())
            ids_.push_back(0);
        return 0;
    }
    // Looked up before the conversion, which in mode 1 can move the file away from this path.
    const std::wstring path = images_.GetImagePath(imageId);
    const bool exists = IsExistingFile(path);
    if (checkFile && !exists && !path.empty() && std::find(missing_.begin(), missing_.end(), path) == missing_.end())
        missing_.push_back(path);
    auto known = converted_.find(imageId);
    uint32_t pictureId = 0;
    if (known != converted_.end()) {
        pictureId = known->second;
    } else {
        // A file that was absent from the start does not count as a failed copy.
        if (!ConvertImageIdForSave(images_, mode_, imageId, pictureFolder_, pictureId) && exists)
            failed_ = true;
        converted_[imageId] = pictureId;
        // The new id also maps to itself: once 5 has become 9, a reference to 9 is not converted
        // again.
        converted_[pictureId] = pictureId;
    }
    if (std::find(ids_.begin(), ids_.end(), pictureId) == ids_.end())
        ids_.push_back(pictureId);
    return pictureId;
}

std::wstring KavPictureTable::GetEntryFile(uint32_t pictureId) const
{
    return images_.GetImagePath(pictureId);
}

std::wstring KavPictureTable::GetEntryFileFormat(uint32_t pictureId) const
{
    return GetStoredFileFormat(GetEntryFile(pictureId));
}

std::wstring KavPictureTable::GetEntryText(uint32_t pictureId) const
{
    return MakeStoredPicturePath(mode_, GetEntryFile(pictureId), pictureFolder_);
}
