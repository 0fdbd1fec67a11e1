#pragma once
// Thumbnails made ready for the pictures list on the loading threads: the
// cached thumbnail placed on a white square of the list's thumbnail size,
// so that the interface thread only hands the pixels to the image list.
// Shared between the pane and the loads under way, which may end after the
// pane has gone.

#include "base/images/RasterImage.h"

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <vector>

class CImageManager;

class CKavReadyThumbnails {
public:
    CKavReadyThumbnails(CImageManager& images, int side) : m_images(images), m_side(side) {}

    // On a loading thread, once the id's thumbnail is in the cache. Nothing
    // is kept while too many wait (a pane whose messages stopped coming).
    void Prepare(uint32_t id);
    // The square made for the id, which the caller then owns; null when none
    // is ready.
    RasterImagePtr Take(uint32_t id);
    // Whether a square waits for the id.
    bool Has(uint32_t id);
    // The ids with a square waiting now.
    std::vector<uint32_t> ReadyIds();
    // Drops every square not taken.
    void Clear();

    static constexpr size_t kMaxWaiting = 1024;

private:
    CImageManager& m_images;
    const int m_side;
    std::mutex m_mutex;
    std::unordered_map<uint32_t, RasterImagePtr> m_ready;
};
