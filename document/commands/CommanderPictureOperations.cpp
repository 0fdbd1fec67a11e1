// The picture operations of the commander: each builds one command,
// applies it inside its own undo group and commits the group by name.

#include "document/commands/BaseDocument.h"
#include "document/commands/Commander.h"
#include "document/model/Commands.h"
#include "document/model/Picture.h"
#include "document/model/Section.h"
#include "document/model/UndoHistory.h"

#include <algorithm>

namespace {

// Turns picture edits asked for by position into commands, which ApplyCommand passes to the
// appliers that change the section. Positions are zero-based indexes into the picture list as it
// stands when the call begins. ApplyAsStep opens the undo group, runs the command and commits;
// RotatePictures leaves the group to its callers, and an insertion that is not undoable bypasses
// commands altogether. Removal and moving refuse a list with one bad position, while the property
// setters and rotation let such positions drop out.
bool AllWithin(const CKavSection& section, const CKavCommander::PositionList& positions)
{
    const auto count = static_cast<int32_t>(section.GetPictures().size());
    // True for an empty list as well, so callers that need a position test for that separately.
    return std::all_of(positions.begin(), positions.end(), [count](int32_t p) { return p >= 0 && p < count; });
}

// The picture after which the first moved picture goes so that the moved
// ones end up directly before the picture that stood at insertPosition:
// the nearest picture in front of it that is not moved itself, null for the front.
CQVRefPtr<CKavPicture> FirstAnchor(const CKavSection& source, const KavPictureList& moved, int32_t insertPosition)
{
    const auto& pictures = source.GetPictures();
    // Clamping lets a position past the end mean the end. With pictures A B C D, moving B and C to
    // position 3 starts at index 2, passes over C and B because they are moved themselves, and
    // returns A. Position 0 starts at -1, skips the loop and yields null.
    int32_t candidate = std::min<int32_t>(insertPosition, static_cast<int32_t>(pictures.size())) - 1;
    for (; candidate >= 0; --candidate) {
        const CQVRefPtr<CKavPicture>& picture = pictures[static_cast<size_t>(candidate)];
        if (std::find(moved.begin(), moved.end(), picture) == moved.end())
            return picture;
    }
    return nullptr;
}

}  // namespace

// The group is opened first so that the inverse recorded by the applier falls into it. What
// ApplyCommand returns is not examined: a command the applier turns down still ends in a committed
// group and a refresh, so callers check their arguments beforehand.
void CKavCommander::ApplyAsStep(CKavCommand& command, int32_t name)
{
    History().BeginGroup();
    ApplyCommand(command);
    // An insertion's pictures now belong to the section; the command lets go of them.
    command.Disown();
    History().CommitGroup(name, nullptr);
    document_->OnRefreshViews();
}

bool CKavCommander::InsertPictures(CQVRefPtr<CKavSection> section, const PictureList& pictures, int32_t position,
                                   bool undoable)
{
    if (!section)
        return false;
    // Without undo the pictures go straight to AppendPictures, even an empty list; position is
    // ignored and no views are refreshed here.
    if (!undoable)
        return section->AppendPictures(pictures);
    if (pictures.empty())
        return false;
    PositionList positions;
    // -1 asks for no particular place and leaves the list empty. Otherwise the pictures take
    // consecutive indexes: three pictures at position 4 get 4, 5 and 6.
    if (position != -1) {
        for (size_t k = 0; k < pictures.size(); ++k)
            positions.push_back(position + static_cast<int32_t>(k));
    }
    CCmdInsertPictures command(KavCommandKind::InsertPictures, section, pictures, positions);
    ApplyAsStep(command, kIdsAddImages);
    return true;
}

bool CKavCommander::RemovePictures(CQVRefPtr<CKavSection> section, const PositionList& positions)
{
    if (!section || positions.empty() || !AllWithin(*section, positions))
        return false;
    // The count of -1 tells ApplyRemovePictures to go by the positions; another value would make
    // it take that many pictures from the end.
    CCmdRemovePictures command(KavCommandKind::RemovePictures, section, positions, -1);
    ApplyAsStep(command, kIdsRemoveImages);
    return true;
}

bool CKavCommander::MovePictures(CQVRefPtr<CKavSection> destination, CQVRefPtr<CKavSection> source,
                                 const PositionList& positions, int32_t insertPosition)
{
    if (!destination || !source || positions.empty() || !AllWithin(*source, positions))
        return false;
    KavPictureList moved;
    // The pictures themselves are collected, not their indexes, because indexes shift once the
    // first picture leaves the list.
    source->GetPicturesAt(positions, moved);
    KavPictureList anchors;
    // With -1 the anchors stay empty, and ApplyMovePictures, seeing that their number differs from
    // that of the pictures, appends at the end. Otherwise there must be one anchor per picture:
    // moving B and C behind A gives the anchors A and B.
    if (insertPosition != -1) {
        anchors.push_back(FirstAnchor(*source, moved, insertPosition));
        // Each further picture follows the one before it, so they stay together.
        for (size_t k = 1; k < moved.size(); ++k)
            anchors.push_back(moved[k - 1]);
    }
    CCmdMovePictures command(KavCommandKind::MovePictures, destination, source, moved, anchors);
    ApplyAsStep(command, kIdsMoveImages);
    return true;
}

// Opens no undo group, so a caller has to do that around it. Positions are not checked here, since
// the applier passes over those outside the list.
bool CKavCommander::RotatePictures(CQVRefPtr<CKavSection> section, const PositionList& positions, int32_t angle)
{
    if (!section)
        return false;
    CCmdRotatePictures command(KavCommandKind::RotatePictures, section, positions, angle);
    ApplyCommand(command);
    return true;
}

bool CKavCommander::RotatePicturesLeft(CQVRefPtr<CKavSection> section, const PositionList& positions)
{
    History().BeginGroup();
    const bool rotated = RotatePictures(section, positions, -90);
    History().CommitGroup(kIdsRotateImagesLeft, nullptr);
    document_->OnRefreshViews();
    return rotated;
}

bool CKavCommander::RotatePicturesRight(CQVRefPtr<CKavSection> section, const PositionList& positions)
{
    History().BeginGroup();
    const bool rotated = RotatePictures(section, positions, 90);
    History().CommitGroup(kIdsRotateImagesRight, nullptr);
    document_->OnRefreshViews();
    return rotated;
}

// The kind must be one whose applier leads to ApplyPictureProperty. That applier pairs positions
// and values by index, so the value list is made as long as the positions.
bool CKavCommander::SetPicturesFlag(KavCommandKind kind, int32_t name, CQVRefPtr<CKavSection> section,
                                    const PositionList& positions, bool flag)
{
    if (!section)
        return false;
    CCmdPropPictures command(kind, section, positions, std::vector<int32_t>(positions.size(), flag ? 1 : 0));
    ApplyAsStep(command, name);
    return true;
}

bool CKavCommander::SetPicturesShowInReport(CQVRefPtr<CKavSection> section, const PositionList& positions, bool show)
{
    return SetPicturesFlag(KavCommandKind::SetPicturesShow, kIdsShowImagesInReport, std::move(section), positions,
                           show);
}

bool CKavCommander::SetPicturesUseDescription(CQVRefPtr<CKavSection> section, const PositionList& positions,
                                              bool use)
{
    return SetPicturesFlag(KavCommandKind::SetPicturesUseDescription, kIdsInsertImageDescriptions,
                           std::move(section), positions, use);
}

bool CKavCommander::SetPicturesGrayscale(CQVRefPtr<CKavSection> section, const PositionList& positions,
                                         bool grayscale)
{
    return SetPicturesFlag(KavCommandKind::SetPicturesGrayscale, kIdsConvertImagesToGrayscale, std::move(section),
                           positions, grayscale);
}

bool CKavCommander::SetPicturesNewPage(CQVRefPtr<CKavSection> section, const PositionList& positions, bool newPage)
{
    return SetPicturesFlag(KavCommandKind::SetPicturesNewPage, kIdsTurnImagesToNewPage, std::move(section),
                           positions, newPage);
}

// Links pictures to the document's option or frees them from it. Linking writes kFollowDocument
// throughout. Freeing keeps a picture's own 0 or 1 and gives the others the document's present
// value, so their setting stays the same in effect. With the option on, the current values 1,
// following and 0 become 1, 1 and 0.
bool CKavCommander::SetPicturesFollowDocument(KavCommandKind kind, int32_t name, CQVRefPtr<CKavSection> section,
                                              const PositionList& positions, bool followDocument,
                                              bool documentOption)
{
    if (!section)
        return false;
    PositionList kept;
    std::vector<int32_t> values;
    const auto& pictures = section->GetPictures();
    for (int32_t position : positions) {
        if (position < 0 || position >= static_cast<int32_t>(pictures.size()))
            continue;
        const CKavPicture& picture = *pictures[static_cast<size_t>(position)];
        // A kind other than grayscale reads the description setting, so the method suits just
        // these two kinds.
        const int32_t current = kind == KavCommandKind::SetPicturesGrayscale ? picture.GetGrayscale()
                                                                             : picture.GetUseDescription();
        int32_t value = CKavPicture::kFollowDocument;
        if (!followDocument)
            value = current == 0 || current == 1 ? current : (documentOption ? 1 : 0);
        kept.push_back(position);
        values.push_back(value);
    }
    CCmdPropPictures command(kind, section, kept, values);
    ApplyAsStep(command, name);
    return true;
}

bool CKavCommander::SetPicturesUseDescriptionDefault(CQVRefPtr<CKavSection> section, const PositionList& positions,
                                                     bool followDocument)
{
    return SetPicturesFollowDocument(KavCommandKind::SetPicturesUseDescription, kIdsInsertImageDescriptions,
                                     std::move(section), positions, followDocument,
                                     document_->GetProperties().GetUseDescriptions());
}

bool CKavCommander::SetPicturesGrayscaleDefault(CQVRefPtr<CKavSection> section, const PositionList& positions,
                                                bool followDocument)
{
    return SetPicturesFollowDocument(KavCommandKind::SetPicturesGrayscale, kIdsConvertImagesToGrayscale,
                                     std::move(section), positions, followDocument,
                                     document_->GetProperties().GetGrayscale());
}

bool CKavCommander::EditPictureTitle(CQVRefPtr<CKavSection> section, int32_t position,
                                     const std::wstring& description)
{
    if (!section || position < 0 || position >= static_cast<int32_t>(section->GetPictures().size()))
        return false;
    CQVRefPtr<CKavPicture> picture = section->GetPictures()[static_cast<size_t>(position)];
    if (picture->GetDescription() == description)
        return false;
    // The final false is handed on to OnPictureDescriptionChanged; the inverse that the applier
    // records carries true, so undo notifies differently from this first edit.
    CCmdEditPictureTitle command(KavCommandKind::SetPictureDescription, section, picture, description, false);
    ApplyAsStep(command, kIdsEditImageDescription);
    return true;
}
