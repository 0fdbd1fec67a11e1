#pragma once
// A bounded list of reduced pictures by image id, front first. A hit moves
// one place toward the front; a full cache evicts from the back. Not locked:
// the image manager's lock guards it.

#include "base/images/RasterImage.h"

#include <cstdint>
#include <string>
#include <vector>

class RasterLibrary;

class RasterImageCache {
public:
    RasterImageCache(int maxWidth, int maxHeight, uint32_t capacity);
    RasterImageCache(const RasterImageCache&) = delete;
    RasterImageCache& operator=(const RasterImageCache&) = delete;

    // The cached picture (owned by the cache), or null on a miss.
    const RasterImage* Find(uint32_t id);
    // The same as a shared reference, which keeps the picture alive after
    // the cache has evicted it.
    RasterImageRef FindRef(uint32_t id);
    // Reads the file reduced to the cache's limits and puts it in front,
    // evicting the last entry when full; null (nothing changed) when the
    // read gives no picture. A failed decode gives the placeholder copy,
    // which is cached like any picture.
    const RasterImage* Load(const RasterLibrary& library, const std::wstring& path, uint32_t id);
    // Puts a picture in front as Load does; null for no picture.
    const RasterImage* Insert(uint32_t id, RasterImagePtr image);
    RasterImageRef InsertRef(uint32_t id, RasterImageRef image);
    bool Contains(uint32_t id) const;

    // Drops entries from the back when the new capacity is below the count;
    // a capacity of at least 1 is kept so that a load always has room.
    void SetCapacity(uint32_t capacity);
    uint32_t GetCapacity() const { return capacity_; }
    size_t GetCount() const { return entries_.size(); }
    int GetMaxWidth() const { return maxWidth_; }
    int GetMaxHeight() const { return maxHeight_; }
    // The ids front first.
    std::vector<uint32_t> GetIds() const;
    void Clear() { entries_.clear(); }

private:
    struct Entry {
        uint32_t id;
        RasterImageRef image;
    };

    std::vector<Entry> entries_;    // front first; each owns its picture
    uint32_t capacity_;
    int maxWidth_;
    int maxHeight_;
};
