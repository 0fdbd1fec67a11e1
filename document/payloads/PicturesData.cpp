/*
 * Moves a list of pictures and a list of positions through an archive as two blocks, pictures
 * first, each with its count in front. Serialize picks Store or Load by the archive's direction,
 * and both must keep the same order. Load fills local lists and swaps them in at the end, so an
 * exception leaves the payload as it was.
 */
#include "document/payloads/PicturesData.h"

#include "base/io/BlockArchive.h"
#include "document/payloads/PayloadBlocks.h"
#include "document/model/Picture.h"

namespace {

// The smallest stored picture: description length, use-description, show,
// grayscale, new page, angle and path length.
constexpr int kMinPictureBytes = 4 + 4 + 1 + 4 + 1 + 4 + 4;

}  // namespace

CKavPicturesData::CKavPicturesData(const PictureList* pictures, bool ownsPictures, const PositionList* positions)
    : ownsPictures_(ownsPictures)
{
    if (pictures)
        pictures_ = *pictures;
    if (positions)
        positions_ = *positions;
}

CKavPicturesData::~CKavPicturesData()
{
    DetachOwned();
}

void CKavPicturesData::DetachOwned()
{
    // Without ownership the pictures belong to someone else, and detaching them would disturb
    // their owner.
    if (!ownsPictures_)
        return;
    for (auto& picture : pictures_) {
        if (picture)
            picture->Detach();
    }
}

bool CKavPicturesData::Serialize(CQVBlockArchive& archive)
{
    return archive.IsLoading() ? Load(archive) : Store(archive);
}

bool CKavPicturesData::Store(CQVBlockArchive& archive)
{
    archive.BeginBlock(kPicturesBlock);
    archive.WriteInt(static_cast<int32_t>(pictures_.size()));
    for (auto& picture : pictures_)
        picture->Serialize(archive);
    archive.EndBlock();

    archive.BeginBlock(kPositionsBlock);
    archive.WriteInt(static_cast<int32_t>(positions_.size()));
    for (int32_t position : positions_)
        archive.WriteInt(position);
    archive.EndBlock();
    return true;
}

bool CKavPicturesData::Load(CQVBlockArchive& archive)
{
    PictureList pictures;
    PositionList positions;

    EnterPayloadBlock(archive, kPicturesBlock);
    // The minimum adds up to 22 bytes for a picture; the count read here sizes the reserve below.
    const int32_t pictureCount = archive.ReadCount(kMinPictureBytes);
    pictures.reserve(static_cast<size_t>(pictureCount));
    for (int32_t i = 0; i < pictureCount; ++i) {
        CQVRefPtr<CKavPicture> picture(new CKavPicture());
        picture->Serialize(archive);
        pictures.push_back(picture);
    }
    archive.EndBlock();

    EnterPayloadBlock(archive, kPositionsBlock);
    const int32_t positionCount = archive.ReadCount(sizeof(int32_t));
    positions.reserve(static_cast<size_t>(positionCount));
    for (int32_t i = 0; i < positionCount; ++i)
        positions.push_back(archive.ReadInt());
    archive.EndBlock();

    // The old pictures must be detached before the assignment drops them. ownsPictures_ keeps its
    // value, so it now applies to the loaded pictures.
    DetachOwned();
    pictures_ = std::move(pictures);
    positions_ = std::move(positions);
    return true;
}
