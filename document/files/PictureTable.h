#pragma once
// KavPictureTable: the pictures of one document save. Every reference
// (logo, picture watermark, section picture) is converted once into the id
// of the file that the saved document will use (see ConvertImageIdForSave),
// and the distinct ids are kept in the order of their first reference for
// the "Images" table. The caller decides whether the converted ids go back
// into the document: a copy-save leaves the open document as it was.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CImageManager;

class KavPictureTable {
public:
    // images is not owned. documentPath names the file being written; the
    // picture folder is derived from it.
    KavPictureTable(CImageManager& images, int32_t mode, const std::wstring& documentPath);

    int32_t GetMode() const { return mode_; }
    const std::wstring& GetPictureFolder() const { return pictureFolder_; }

    // The picture id to write for an image id. checkFile (section pictures):
    // a file that does not exist is listed in GetMissingFiles, and id 0 gets
    // an entry too; otherwise (logo, watermarks) 0 stays 0 and is not listed.
    uint32_t Refer(uint32_t imageId, bool checkFile);

    // Distinct picture ids in the order of their first reference.
    const std::vector<uint32_t>& GetIds() const { return ids_; }
    // Paths of referred picture files that did not exist, each once.
    const std::vector<std::wstring>& GetMissingFiles() const { return missing_; }
    // True when an existing picture could not be copied or moved for the
    // save (a full disk, a folder in the way): the saved file would lack it.
    bool HasFailed() const { return failed_; }

    // The file an entry stores (mode 0: its bytes; modes 1 and 2: its path).
    std::wstring GetEntryFile(uint32_t pictureId) const;
    // "FileFormat" of a mode-0 entry.
    std::wstring GetEntryFileFormat(uint32_t pictureId) const;
    // The element text of a mode-1 or mode-2 entry.
    std::wstring GetEntryText(uint32_t pictureId) const;

private:
    CImageManager& images_;   // not owned
    int32_t mode_;
    std::wstring pictureFolder_;
    std::map<uint32_t, uint32_t> converted_;
    std::vector<uint32_t> ids_;
    std::vector<std::wstring> missing_;
    bool failed_ = false;
};
