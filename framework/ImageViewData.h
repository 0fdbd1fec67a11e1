#pragma once
// CQVImageViewData: the base of the data attached to an item of an image
// list view; the list owns it and deletes it with the item.

#include "framework/controls/ItemData.h"

class CQVImageViewData : public CQVDBItemUserData {
public:
    CQVImageViewData() = default;
};
