#pragma once
// CQVImageViewData: the base of the data attached to an item of an image
// list view; the list owns it and deletes it with the item.

class CQVImageViewData {
public:
    CQVImageViewData() = default;
    virtual ~CQVImageViewData() = default;
    CQVImageViewData(const CQVImageViewData&) = delete;
    CQVImageViewData& operator=(const CQVImageViewData&) = delete;
};
