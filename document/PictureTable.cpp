/*
 * Collects the pictures a document refers to while it is saved and supplies the file, format and
 * stored path for each. Refer maps an image id to the id it is saved under, converting each image
 * once, and gathers the distinct results in order of first use. Along the way it notes missing
 * files and failed conversions. A separate helper streams a file as Base64 text to a callback.
 */
#include "document/PictureTable.h"

#include "base/FileHelpers.h"
#include "base/ImageManager.h"
#include "document/Base64.h"
#include "document/PictureSaveMode.h"

#include <windows.h>

#include <algorithm>
#include <memory>

KavPictureTable::KavPictureTable(CImageManager& images, int32_t mode, const std::wstring& documentPath)
    : images_(images), mode_(mode), pictureFolder_(GetPictureFolderPath(documentPath))
{
}

uint32_t KavPictureTable::Refer(uint32_t imageId, bool checkFile)
{
    // Id 0 means no image. It gets a single entry, and only when files are checked.
    if (imageId == 0) {
        // A section picture without an image keeps its place through a load.
        if (checkFile && std::find(ids_.begin(), ids_.end(), 0u) == ids_.end())
            ids_.push_back(0);
        return 0;
    }
    const std::wstring path = images_.GetImagePath(imageId);
    const bool exists = IsExistingFile(path);
    // Each missing path is listed once, however many pictures use it.
    if (checkFile && !exists && !path.empty() && std::find(missing_.begin(), missing_.end(), path) == missing_.end())
        missing_.push_back(path);
    auto known = converted_.find(imageId);
    uint32_t pictureId = 0;
    if (known != converted_.end()) {
        pictureId = known->second;
    } else {
        // A failed conversion counts as a failure only if the source file exists; an absent file
        // is reported through the missing list instead.
        if (!ConvertImageIdForSave(images_, mode_, imageId, pictureFolder_, pictureId) && exists)
            failed_ = true;
        converted_[imageId] = pictureId;
        // The result also maps to itself, so passing in an already converted id returns it without
        // a second conversion. If 7 became 12, both 7 and 12 now give 12.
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

// Returns false if the file can't be opened or read, or if the sink refuses a piece. An empty file
// succeeds without the sink being called.
bool EncodeFileAsBase64(const std::wstring& path, const std::function<bool(const char*, size_t)>& sink)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    // A multiple of three, so that only the last piece carries padding.
    constexpr int kPiece = 3 * 65536;
    // One piece of 196608 bytes encodes to 262144 characters, so memory use stays the same for a
    // file of any size.
    auto bytes = std::make_unique<unsigned char[]>(kPiece);
    auto text = std::make_unique<char[]>(CBase64::EncodedLength(kPiece) + 1);
    bool good = true;
    for (;;) {
        DWORD filled = 0;
        // Fill the piece whole, so that padding can only come at the file's end.
        while (filled < DWORD(kPiece)) {
            DWORD read = 0;
            if (!ReadFile(file, bytes.get() + filled, DWORD(kPiece) - filled, &read, nullptr)) {
                good = false;
                break;
            }
            // A successful read of zero bytes is the end of the file.
            if (read == 0)
                break;
            filled += read;
        }
        if (!good || filled == 0)
            break;
        const int length = CBase64::Encode(bytes.get(), int(filled), text.get());
        if (!sink(text.get(), size_t(length))) {
            good = false;
            break;
        }
        // A short piece was the last one. A file whose size is an exact multiple of the piece goes
        // round once more and leaves at the zero check above.
        if (filled < DWORD(kPiece))
            break;
    }
    CloseHandle(file);
    return good;
}
