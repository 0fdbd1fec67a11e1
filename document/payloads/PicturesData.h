#pragma once
// The clipboard and drag payload of a list of pictures, with the list of
// positions that the sender gives them (each operation says what they mean).

#include "base/io/SerialData.h"
#include "document/model/RefCounter.h"

#include <cstdint>
#include <vector>

class CKavPicture;

class CKavPicturesData : public CQVSerialData {
public:
    using PictureList = std::vector<CQVRefPtr<CKavPicture>>;
    using PositionList = std::vector<int32_t>;

    static constexpr uint8_t kPicturesBlock = 2;
    static constexpr uint8_t kPositionsBlock = 4;

    // Copies both lists (null for none). With ownsPictures the destructor
    // detaches every picture before releasing it.
    explicit CKavPicturesData(const PictureList* pictures = nullptr, bool ownsPictures = false,
                              const PositionList* positions = nullptr);
    ~CKavPicturesData() override;
    CKavPicturesData(const CKavPicturesData&) = delete;
    CKavPicturesData& operator=(const CKavPicturesData&) = delete;

    // Loading replaces both lists only once the whole blob has been read;
    // the loaded pictures have no parent.
    bool Serialize(CQVBlockArchive& archive) override;

    const PictureList& GetPictures() const { return pictures_; }
    const PositionList& GetPositions() const { return positions_; }
    bool OwnsPictures() const { return ownsPictures_; }

private:
    bool Store(CQVBlockArchive& archive);
    bool Load(CQVBlockArchive& archive);
    void DetachOwned();

    PictureList pictures_;
    PositionList positions_;
    bool ownsPictures_;
};
