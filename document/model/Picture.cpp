/*
 * Stores a picture's settings and image path in an archive and restores them in exactly the same
 * field order, replacing the members after the last read has succeeded.
 */
#include "document/model/Picture.h"

#include "base/io/BlockArchive.h"
#include "document/model/ImagePaths.h"

CKavPicture::CKavPicture(CQVRefPtr<CKavObject> parent) : CKavObject(std::move(parent)) {}

bool CKavPicture::Serialize(CQVBlockArchive& archive)
{
    IKavImagePaths& paths = KavGetImagePaths();
    if (!archive.IsLoading()) {
        archive.WriteString(description_);
        archive.WriteInt(useDescription_);
        archive.WriteByte(show_ ? 1 : 0);
        archive.WriteInt(grayscale_);
        archive.WriteByte(newPage_ ? 1 : 0);
        archive.WriteInt(angle_);
        archive.WriteString(paths.GetImagePath(imageId_));
        return true;
    }
    // Read everything before replacing anything, so a damaged archive leaves the picture as it was.
    std::wstring description = archive.ReadString();
    int32_t useDescription = archive.ReadInt();
    // Each single-byte read is preceded by a check that the byte is there.
    archive.CheckRead(1);
    bool show = archive.ReadByte() != 0;
    int32_t grayscale = archive.ReadInt();
    archive.CheckRead(1);
    bool newPage = archive.ReadByte() != 0;
    int32_t angle = archive.ReadInt();
    std::wstring path = archive.ReadString();
    description_ = std::move(description);
    useDescription_ = useDescription;
    show_ = show;
    grayscale_ = grayscale;
    newPage_ = newPage;
    angle_ = angle;
    // Registration changes the shared image store, so it waits until all reads are done. An empty
    // path means no image and becomes id 0 without being registered.
    imageId_ = path.empty() ? 0 : paths.AddImageFile(path);
    return true;
}
