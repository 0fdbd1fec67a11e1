#pragma once
// KavPictureReader: gives the pictures read from a document file the image
// ids of this run. A picture takes its place in its section as soon as its
// "ImageListItem" ends, carrying the file's picture id; in mode 0 the first
// pass has already decoded every picture, in modes 1 and 2 its id arrives
// with its "Image" entry later. A picture whose id no entry names is
// removed when the reading ends, so every section keeps its own order.

#include "document/files/XmlPreprocessFile.h"
#include "document/model/RefCounter.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CImageManager;
class CKavPicture;
class CKavSection;

class KavPictureReader {
public:
    // images is not owned. pairs: the first pass's decoded pictures (mode 0).
    // documentPath: the file being read (mode 2 paths are relative to it).
    KavPictureReader(CImageManager& images, int32_t mode, const std::vector<KavImagePair>& pairs,
                     const std::wstring& documentPath);

    int32_t GetMode() const { return mode_; }

    // picture has been appended to section with the file's picture id as
    // its image id. In mode 0 it gets its new id now (a copy is added for
    // each further picture decoded under that id, as the reading before
    // did); in modes 1 and 2 it waits for its entry.
    void OnPictureRead(CKavSection* section, CQVRefPtr<CKavPicture> picture);
    // An "Image" entry of mode 1 or 2 with its text; answers the new id. A
    // file that does not exist is listed in GetMissingFiles; so is a mode-2
    // path that leads out of the picture folder, which answers 0.
    uint32_t OnImageEntry(uint32_t fileId, const std::wstring& text);
    // The new id of a file picture id (logo, watermarks); false when the
    // file has no such picture.
    bool FindNewId(uint32_t fileId, uint32_t& newId) const;
    // Removes the pictures whose id no entry named.
    void Finish();

    const std::vector<std::wstring>& GetMissingFiles() const { return missing_; }
    // The names (descriptions) of the pictures given an entry whose text
    // holds no picture that can be read, in the order they were read.
    const std::vector<std::wstring>& GetUnreadablePictures() const { return unreadable_; }

private:
    struct Waiting {
        CQVRefPtr<CKavSection> section;
        CQVRefPtr<CKavPicture> picture;
    };

    CImageManager& images_;   // not owned
    int32_t mode_;
    std::wstring documentPath_;
    std::multimap<uint32_t, KavImagePair> pairs_;      // file id -> its entry, mode 0
    std::map<uint32_t, uint32_t> entries_;             // file id -> new id, modes 1 and 2
    std::multimap<uint32_t, Waiting> waiting_;         // file id -> picture without its id yet
    std::vector<std::wstring> missing_;
    std::vector<std::wstring> unreadable_;
};
