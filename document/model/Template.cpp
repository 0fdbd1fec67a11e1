/*
 * Adding goes through operator[] and lookup through find, so asking for an unused kind leaves no
 * empty list behind.
 */
#include "document/model/Template.h"

void CKavTemplate::AddRect(int32_t kind, const DoubleRect& rect)
{
    frames_[kind].push_back(rect);
}

const std::vector<DoubleRect>* CKavTemplate::GetRects(int32_t kind) const
{
    auto found = frames_.find(kind);
    return found == frames_.end() ? nullptr : &found->second;
}
