// Appliers of the picture kinds 7 to 15.

#include "document/commands/BaseDocument.h"
#include "document/commands/Commander.h"
#include "document/model/Commands.h"
#include "document/model/Picture.h"
#include "document/model/Section.h"

#include <algorithm>

namespace {

// Changes a section's picture list and the pictures in it on behalf of the commands. An applier
// casts the command to the class it expects, gives up with null if that or the section is lacking,
// makes the change, records a command that reverses it and notifies the document. The inverses run
// through the same appliers, so they must hold enough to restore the old state: insertion and
// removal reverse each other, the others reverse themselves with old values, neighbours or a
// negated angle.
CQVRefPtr<CKavSection> TargetSection(const CKavCommand& command)
{
    return CQVRefPtr<CKavSection>(command.GetSection());
}

bool IsValidPosition(const CKavSection& section, int32_t position)
{
    return position >= 0 && position < static_cast<int32_t>(section.GetPictures().size());
}

}  // namespace

CQVRefPtr<CKavObject> CKavCommander::ApplyInsertPictures(CKavCommand& command)
{
    auto* insert = dynamic_cast<CCmdInsertPictures*>(&command);
    CQVRefPtr<CKavSection> section = TargetSection(command);
    if (!insert || !section)
        return nullptr;
    document_->OnPicturesChanging(section);
    std::vector<int32_t> placed;
    // A result of -1 means the pictures went to given positions, listed in placed; otherwise it is
    // the number appended. The inverse has to wait for this result. Three appended pictures record
    // a removal without positions and with count 3, which takes the last three again.
    const int count = section->InsertPictures(insert->GetPictures(), insert->GetPositions(), placed);
    const bool byPosition = count == -1;
    Record(std::make_unique<CCmdRemovePictures>(KavCommandKind::RemovePictures, section,
                                                byPosition ? placed : std::vector<int32_t>(), count));
    document_->OnPicturesInserted(section, byPosition ? &placed : nullptr, count);
    return section;
}

CQVRefPtr<CKavObject> CKavCommander::ApplyRemovePictures(CKavCommand& command)
{
    auto* remove = dynamic_cast<CCmdRemovePictures*>(&command);
    CQVRefPtr<CKavSection> section = TargetSection(command);
    if (!remove || !section)
        return nullptr;
    document_->OnPicturesChanging(section);
    const int count = remove->GetCount();
    std::vector<int32_t> positions;
    KavPictureList going;
    if (count == -1) {
        // Only positions within the list take part, so the inverse puts back exactly what went.
        for (int32_t position : remove->GetPositions()) {
            if (IsValidPosition(*section, position))
                positions.push_back(position);
        }
        section->GetPicturesAt(positions, going);
    } else {
        const auto& pictures = section->GetPictures();
        // A negative count becomes 0 before the cast, which would otherwise turn it into a huge
        // number, and a count above the size takes the whole list: 5 from 3 pictures takes 3.
        const size_t taken = std::min(pictures.size(), static_cast<size_t>(std::max(count, 0)));
        going.assign(pictures.end() - static_cast<std::ptrdiff_t>(taken), pictures.end());
    }
    // Positions were given but none lies in the list, so nothing is recorded or removed.
    if (going.empty() && count == -1 && !remove->GetPositions().empty())
        return section;
    // Recorded before the removal, while going holds on to the pictures. For a removal by count
    // the positions are empty, so undo appends the pictures at the end, where they stood.
    Record(std::make_unique<CCmdInsertPictures>(KavCommandKind::InsertPictures, section, going, positions));
    std::vector<int32_t> selected;
    section->RemovePictures(positions, count == -1 ? -1 : static_cast<int>(going.size()), selected);
    document_->OnPicturesRemoved(section, selected);
    return section;
}

CQVRefPtr<CKavObject> CKavCommander::ApplyMovePictures(CKavCommand& command)
{
    auto* move = dynamic_cast<CCmdMovePictures*>(&command);
    CQVRefPtr<CKavSection> target = TargetSection(command);
    if (!move || !target)
        return nullptr;
    document_->OnPicturesChanging(target);
    CQVRefPtr<CKavSection> source = move->GetSource();
    if (!source)
        return nullptr;
    const KavPictureList& moved = move->GetPictures();
    if (moved.empty())
        return target;
    // The left neighbours in the source, null for the first place, serve as anchors of the
    // inverse. Taking B and C out of A B C D notes A and B; undo puts B behind A and then C behind
    // B.
    KavPictureList before;
    for (const auto& picture : moved) {
        const int j = source->IndexOfPicture(picture.Get());
        // A picture missing from the source abandons the move before the lists are touched or an
        // inverse is recorded.
        if (j < 0)
            return nullptr;
        before.push_back(j > 0 ? source->GetPictures()[static_cast<size_t>(j - 1)] : nullptr);
    }
    Record(std::make_unique<CCmdMovePictures>(KavCommandKind::MovePictures, source, target, moved, before));
    auto& sourceList = source->GetPictureList();
    // The moved pictures leave the source before the first is inserted. Within one section both
    // lists are the same, and a picture still in place would stand in it twice. The references in
    // moved keep the pictures alive meanwhile.
    for (auto p = moved.rbegin(); p != moved.rend(); ++p) {
        auto found = std::find(sourceList.begin(), sourceList.end(), *p);
        if (found != sourceList.end())
            sourceList.erase(found);
    }
    auto& targetList = target->GetPictureList();
    const KavPictureList& anchors = move->GetAnchors();
    const bool anchored = anchors.size() == moved.size();
    std::vector<int32_t> placed;
    for (size_t k = 0; k < moved.size(); ++k) {
        if (!anchored) {
            targetList.push_back(moved[k]);
        } else if (!anchors[k]) {
            targetList.insert(targetList.begin(), moved[k]);
        } else {
            auto found = std::find(targetList.begin(), targetList.end(), anchors[k]);
            // An anchor not found in the target sends the picture to the end. With A D in the
            // target and anchors A and B, B goes in behind A and C then finds B, giving A B C D.
            targetList.insert(found == targetList.end() ? targetList.end() : found + 1, moved[k]);
        }
        moved[k]->SetParent(CQVRefPtr<CKavObject>(target.Get()));
        placed.push_back(target->IndexOfPicture(moved[k].Get()));
    }
    document_->OnPicturesRemoved(target, placed);
    return target;
}

CQVRefPtr<CKavObject> CKavCommander::ApplySetPictureDescription(CKavCommand& command)
{
    auto* edit = dynamic_cast<CCmdEditPictureTitle*>(&command);
    CQVRefPtr<CKavSection> section = TargetSection(command);
    if (!edit || !section || !edit->GetPicture())
        return nullptr;
    CQVRefPtr<CKavPicture> picture = edit->GetPicture();
    // Takes the old text before it is overwritten. Its flag is true, so undo and redo notify with
    // true, where EditPictureTitle passes false.
    Record(std::make_unique<CCmdEditPictureTitle>(KavCommandKind::SetPictureDescription, section, picture,
                                                  picture->GetDescription(), true));
    picture->SetDescription(edit->GetDescription());
    document_->OnPictureDescriptionChanged(section, picture, edit->GetFlag());
    return section;
}

CQVRefPtr<CKavObject> CKavCommander::ApplySetPicturesUseDescription(CKavCommand& command)
{
    return ApplyPictureProperty(command);
}

CQVRefPtr<CKavObject> CKavCommander::ApplySetPicturesShow(CKavCommand& command)
{
    return ApplyPictureProperty(command);
}

CQVRefPtr<CKavObject> CKavCommander::ApplySetPicturesGrayscale(CKavCommand& command)
{
    return ApplyPictureProperty(command);
}

CQVRefPtr<CKavObject> CKavCommander::ApplySetPicturesNewPage(CKavCommand& command)
{
    return ApplyPictureProperty(command);
}

// Kinds 11 to 14 differ only in the field they set and the notification they fire.
CQVRefPtr<CKavObject> CKavCommander::ApplyPictureProperty(CKavCommand& command)
{
    auto* props = dynamic_cast<CCmdPropPictures*>(&command);
    CQVRefPtr<CKavSection> section = TargetSection(command);
    if (!props || !section)
        return nullptr;
    const KavCommandKind kind = command.GetKind();
    const auto& positions = props->GetPositions();
    const auto& values = props->GetValues();
    if (positions.empty())
        return section;
    std::vector<int32_t> oldPositions;
    std::vector<int32_t> oldValues;
    for (size_t k = 0; k < positions.size() && k < values.size(); ++k) {
        // Skipped positions are left out of the inverse too, so undo touches just the pictures
        // changed here.
        if (!IsValidPosition(*section, positions[k]))
            continue;
        CKavPicture& picture = *section->GetPictures()[static_cast<size_t>(positions[k])];
        const int32_t value = values[k];
        int32_t old = 0;
        // Description use and grayscale keep the whole number, since it may be kFollowDocument.
        // Show and new page are on or off and go by the low byte alone, so 256 would count as off.
        switch (kind) {
        case KavCommandKind::SetPicturesUseDescription:
            old = picture.GetUseDescription();
            picture.SetUseDescription(value);
            break;
        case KavCommandKind::SetPicturesShow:
            old = picture.GetShow() ? 1 : 0;
            picture.SetShow(static_cast<uint8_t>(value) != 0);
            break;
        case KavCommandKind::SetPicturesGrayscale:
            old = picture.GetGrayscale();
            picture.SetGrayscale(value);
            break;
        // Stands for the new-page kind; another kind arriving here would be handled as that one.
        default:
            old = picture.GetNewPage() ? 1 : 0;
            picture.SetNewPage(static_cast<uint8_t>(value) != 0);
            break;
        }
        oldPositions.push_back(positions[k]);
        oldValues.push_back(old);
    }
    Record(std::make_unique<CCmdPropPictures>(kind, section, oldPositions, oldValues));
    if (kind == KavCommandKind::SetPicturesGrayscale)
        document_->OnPicturesGrayscaleChanged(section, positions);
    else
        document_->OnPictureOptionsChanged(section, positions);
    return section;
}

CQVRefPtr<CKavObject> CKavCommander::ApplyRotatePictures(CKavCommand& command)
{
    auto* rotate = dynamic_cast<CCmdRotatePictures*>(&command);
    CQVRefPtr<CKavSection> section = TargetSection(command);
    if (!rotate || !section)
        return nullptr;
    for (int32_t position : rotate->GetPositions()) {
        if (!IsValidPosition(*section, position))
            continue;
        CKavPicture& picture = *section->GetPictures()[static_cast<size_t>(position)];
        // One correction is enough for a stored angle of 0 to 359 and a turn of at most 360 either
        // way: 270 + 90 = 360 becomes 0, and 0 - 90 = -90 becomes 270.
        int32_t angle = picture.GetAngle() + rotate->GetAngle();
        if (angle > 359)
            angle -= 360;
        if (angle < 0)
            angle += 360;
        picture.SetAngle(angle);
    }
    // Turning back by the negated angle restores the pictures without storing their old angles.
    Record(std::make_unique<CCmdRotatePictures>(KavCommandKind::RotatePictures, section, rotate->GetPositions(),
                                                -rotate->GetAngle()));
    document_->OnPicturesRotated(section, rotate->GetPositions());
    return section;
}
