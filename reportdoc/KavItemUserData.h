#pragma once
// The data object of a sections-tree item: one counted reference to the
// model object the item stands for. The tree that holds the item owns and
// deletes it, which releases the reference.

#include "document/model/KavObject.h"
#include "framework/controls/ItemData.h"

class CKavSection;

class CKavItemUserData : public CQVDBItemUserData {
public:
    explicit CKavItemUserData(CQVRefPtr<CKavObject> object) : object_(std::move(object)) {}

    CQVRefPtr<CKavObject> GetObject() const { return object_; }
    // The object when it is a section, else null.
    CKavSection* GetSection() const;

private:
    CQVRefPtr<CKavObject> object_;
};
