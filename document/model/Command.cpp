/*
 * Builds the commands whose constructors take more than simple values, and tears down those that
 * insert sections or pictures. Constructors only store what they are given, moving the counted
 * references in; nothing in the document changes here. An insert command that is destroyed
 * detaches whatever it still holds, so one that has been applied must get Disown() first, or its
 * destructor would detach objects the document is using.
 */
#include "document/model/Command.h"

#include "document/model/Commands.h"
#include "document/model/Picture.h"
#include "document/model/Section.h"

CKavCommand::CKavCommand(KavCommandKind kind, CQVRefPtr<CKavObject> target) : target_(std::move(target)), kind_(kind)
{
}

CKavSection* CKavCommand::GetSection() const
{
    // The result is borrowed: target_ keeps the count. A null target also casts to null.
    return dynamic_cast<CKavSection*>(target_.Get());
}

CCmdAddSection::CCmdAddSection(KavCommandKind kind, CQVRefPtr<CKavObject> target, CQVRefPtr<CKavSection> parent,
                               CQVRefPtr<CKavSection> afterSibling, bool select)
    : CKavCommand(kind, std::move(target)), parent_(std::move(parent)), afterSibling_(std::move(afterSibling)),
      select_(select)
{
}

CCmdAddSection::~CCmdAddSection()
{
    // Runs before the base class drops target_, so the section is still referenced while it
    // detaches.
    if (target_)
        target_->Detach();
}

CCmdMoveSection::CCmdMoveSection(KavCommandKind kind, CQVRefPtr<CKavObject> target, CQVRefPtr<CKavSection> newParent,
                                 CQVRefPtr<CKavSection> afterSibling)
    : CKavCommand(kind, std::move(target)), newParent_(std::move(newParent)), afterSibling_(std::move(afterSibling))
{
}

CCmdInsertPictures::CCmdInsertPictures(KavCommandKind kind, CQVRefPtr<CKavObject> target, KavPictureList pictures,
                                       KavPositionList positions)
    : CKavCommand(kind, std::move(target)), pictures_(std::move(pictures)), positions_(std::move(positions))
{
}

CCmdInsertPictures::~CCmdInsertPictures()
{
    // After Disown() the list is empty and nothing is detached.
    for (auto& picture : pictures_) {
        // The list may contain null entries.
        if (picture)
            picture->Detach();
    }
}

CCmdMovePictures::CCmdMovePictures(KavCommandKind kind, CQVRefPtr<CKavObject> target, CQVRefPtr<CKavSection> source,
                                   KavPictureList pictures, KavPictureList anchors)
    : CKavCommand(kind, std::move(target)), source_(std::move(source)), pictures_(std::move(pictures)),
      anchors_(std::move(anchors))
{
}

CCmdEditPictureTitle::CCmdEditPictureTitle(KavCommandKind kind, CQVRefPtr<CKavObject> target,
                                           CQVRefPtr<CKavPicture> picture, std::wstring description, bool flag)
    : CKavCommand(kind, std::move(target)), picture_(std::move(picture)), description_(std::move(description)),
      flag_(flag)
{
}
