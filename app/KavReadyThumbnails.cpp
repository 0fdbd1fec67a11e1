/*
 * Keeps finished squares in a map by image id, guarded by one mutex: Prepare adds them on loading
 * threads, Take hands them over and removes them. The lock is not held while a square is drawn, so
 * loads can draw side by side.
 */
#include "app/KavReadyThumbnails.h"

#include "base/images/ImageManager.h"
#include "framework/controls/ThumbnailBitmap.h"

#include <windows.h>

void CKavReadyThumbnails::Prepare(uint32_t id)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Since the lock is released before drawing, several threads may pass this test together
        // and take the map slightly above the limit.
        if (m_ready.size() >= kMaxWaiting)
            return;
    }
    const RasterImageRef thumbnail = m_images.FindThumbnail(id);
    if (!thumbnail)
        return;
    RasterImage header = {m_side, m_side, m_side * 4};
    RasterImagePtr square = AllocateRasterImage(RasterImageByteSize(&header));
    if (!square)
        return;
    *square = header;
    if (!DrawThumbnailInto(thumbnail.get(), m_side, m_side, RGB(255, 255, 255), RasterImagePixels(square.get())))
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    // A square already waiting for the same id is replaced.
    m_ready[id] = std::move(square);
}

RasterImagePtr CKavReadyThumbnails::Take(uint32_t id)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_ready.find(id);
    if (found == m_ready.end())
        return nullptr;
    RasterImagePtr square = std::move(found->second);
    m_ready.erase(found);
    return square;
}

bool CKavReadyThumbnails::Has(uint32_t id)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_ready.count(id) != 0;
}

std::vector<uint32_t> CKavReadyThumbnails::ReadyIds()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<uint32_t> ids;
    ids.reserve(m_ready.size());
    for (const auto& entry : m_ready)
        ids.push_back(entry.first);
    return ids;
}

void CKavReadyThumbnails::Clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_ready.clear();
}
