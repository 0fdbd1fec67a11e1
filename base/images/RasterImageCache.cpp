/*
 * Keeps shared references in a vector whose order decides what stays: new pictures enter at the
 * front and hits climb by one swap. Find, Load and Insert answer plain pointers, which last only
 * as long as some reference to the picture does. A caller that may outlast an eviction needs
 * FindRef or InsertRef.
 */
#include "base/images/RasterImageCache.h"

#include "base/images/ImageDecoding.h"

#include <algorithm>
#include <utility>

RasterImageCache::RasterImageCache(int maxWidth, int maxHeight, uint32_t capacity)
    : capacity_(std::max<uint32_t>(capacity, 1)), maxWidth_(maxWidth), maxHeight_(maxHeight)
{
}

const RasterImage* RasterImageCache::Find(uint32_t id)
{
    return FindRef(id).get();
}

RasterImageRef RasterImageCache::FindRef(uint32_t id)
{
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].id != id)
            continue;
        if (i == 0)
            return entries_[0].image;
        // From A, B, C a hit on C gives A, C, B, and a second hit gives C, A, B.
        std::swap(entries_[i], entries_[i - 1]);
        return entries_[i - 1].image;
    }
    return nullptr;
}

bool RasterImageCache::Contains(uint32_t id) const
{
    return std::any_of(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
}

const RasterImage* RasterImageCache::Load(const RasterLibrary& library, const std::wstring& path, uint32_t id)
{
    return Insert(id, ReadImageFile(library, path, maxWidth_, maxHeight_));
}

const RasterImage* RasterImageCache::Insert(uint32_t id, RasterImagePtr image)
{
    return InsertRef(id, RasterImageRef(std::move(image))).get();
}

RasterImageRef RasterImageCache::InsertRef(uint32_t id, RasterImageRef image)
{
    // Tested before the eviction, so a failed read costs no cached picture.
    if (!image)
        return nullptr;
    // The capacity is at least 1, so the subtraction cannot wrap. At capacity 3, A, B, C shrink to
    // A, B before the new entry goes in front.
    if (entries_.size() >= capacity_)
        entries_.resize(capacity_ - 1);
    entries_.insert(entries_.begin(), Entry{id, std::move(image)});
    return entries_.front().image;
}

void RasterImageCache::SetCapacity(uint32_t capacity)
{
    capacity = std::max<uint32_t>(capacity, 1);
    if (capacity < entries_.size())
        entries_.resize(capacity);
    capacity_ = capacity;
}

std::vector<uint32_t> RasterImageCache::GetIds() const
{
    std::vector<uint32_t> ids;
    ids.reserve(entries_.size());
    for (const Entry& e : entries_)
        ids.push_back(e.id);
    return ids;
}
