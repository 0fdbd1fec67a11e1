#pragma once
// The data object a tree or list item carries in its user value. The window
// that holds the item owns the object and deletes it with the item.

class CQVDBItemUserData {
public:
    CQVDBItemUserData() = default;
    virtual ~CQVDBItemUserData() = default;
    CQVDBItemUserData(const CQVDBItemUserData&) = delete;
    CQVDBItemUserData& operator=(const CQVDBItemUserData&) = delete;
};
