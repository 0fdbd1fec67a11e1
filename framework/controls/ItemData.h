#pragma once
// The data object a tree or list item carries in its user value. The window
// that holds the item owns the object and deletes it with the item.

class CQVItemData {
public:
    CQVItemData() = default;
    virtual ~CQVItemData() = default;
    CQVItemData(const CQVItemData&) = delete;
    CQVItemData& operator=(const CQVItemData&) = delete;
};
