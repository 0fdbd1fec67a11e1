#pragma once
// One elementary, undoable change of a report document: a kind (the index
// of its applier in the commander's table) and the section it changes.
// Commands are not counted: each belongs to one undo group or to the
// commander operation that applies it, and holds its targets counted.

#include "document/model/KavObject.h"

#include <cstdint>

class CKavSection;

enum class KavCommandKind : int32_t {
    AddSection = 0,
    RemoveSection = 1,
    MoveSection = 2,
    SetSectionTitle = 3,
    SetSectionExpanded = 4,
    SetSectionTemplateName = 5,
    SetSectionUseTemplate = 6,
    InsertPictures = 7,
    RemovePictures = 8,
    MovePictures = 9,
    SetPictureDescription = 10,
    SetPicturesUseDescription = 11,
    SetPicturesShow = 12,
    SetPicturesGrayscale = 13,
    SetPicturesNewPage = 14,
    RotatePictures = 15,
    SetCharStyle = 16,
    Reserved = 17,  // also 19, 23, 29 to 34, 36, 41 to 47 and 49: never made, applied as nothing
    SetCharFont = 18,
    SetCharSize = 20,
    SetCharColor = 21,
    SetCharRunLength = 22,
    SetParaAlign = 24,
    SetParaFirstLine = 25,
    SetParaLeftIndent = 26,
    SetParaRightIndent = 27,
    SetParaRunLength = 28,
    SetFrameColor = 35,
    InsertCharRun = 37,
    InsertParaRun = 38,
    RemoveCharRun = 39,
    RemoveParaRun = 40,
    ReplaceText = 48,
    TextSelection = 50,
};

constexpr int32_t kKavCommandKindCount = 51;

class CKavCommand {
public:
    CKavCommand(KavCommandKind kind, CQVRefPtr<CKavObject> target);
    virtual ~CKavCommand() = default;
    CKavCommand(const CKavCommand&) = delete;
    CKavCommand& operator=(const CKavCommand&) = delete;

    // Called on an applied command about to be discarded: lets go of what it
    // handed to the document without tearing it down.
    virtual void Disown() {}

    KavCommandKind GetKind() const { return kind_; }
    int32_t GetKindIndex() const { return static_cast<int32_t>(kind_); }
    const CQVRefPtr<CKavObject>& GetTarget() const { return target_; }
    // The target as a section; null when it is none.
    CKavSection* GetSection() const;

protected:
    CQVRefPtr<CKavObject> target_;

private:
    KavCommandKind kind_;
};
