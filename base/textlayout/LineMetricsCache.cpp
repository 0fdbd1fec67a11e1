/*
 * Keeps one record of line metrics for each combination of face, size and style. A lookup scans a
 * list sorted by size. On a miss the caller's function fills a new record, which joins the list
 * only if that succeeds, so a failed key is tried again next time.
 */
#include "base/textlayout/LineMetricsCache.h"

#include "base/graphics/FontFaces.h"

#include <algorithm>
#include <cwchar>

namespace {

bool SameFace(const wchar_t* a, const wchar_t* b)
{
    if (a == b)
        return true;
    return a && b && std::wcscmp(a, b) == 0;
}

}  // namespace

FontMetricsCache& FontMetricsCache::Instance()
{
    static FontMetricsCache cache;
    return cache;
}

const FontLineMetrics* FontMetricsCache::Find(const wchar_t* face, int size, int style) const
{
    // Ascending size order lets the scan stop early: a search for 10 ends at the first 12.
    for (const auto& entry : entries_) {
        if (entry->size > size)
            break;
        if (entry->size == size && entry->style == style && SameFace(entry->face, face))
            return entry.get();
    }
    return nullptr;
}

const FontLineMetrics* FontMetricsCache::Get(const wchar_t* face, int size, int style, const Maker& make)
{
    if (const FontLineMetrics* found = Find(face, size, style))
        return found;
    auto entry = std::make_unique<FontLineMetrics>();
    entry->size = size;
    entry->style = style;
    entry->face = CQVFontFaceStorage::Instance().Intern(face);
    if (!make || !make(*entry))
        return nullptr;
    // The maker may not change the key.
    entry->size = size;
    entry->style = style;
    entry->face = CQVFontFaceStorage::Instance().Intern(face);
    // Going after entries of equal size keeps the order that Find relies on.
    const auto at = std::upper_bound(entries_.begin(), entries_.end(), size,
                                     [](int value, const auto& e) { return value < e->size; });
    return entries_.insert(at, std::move(entry))->get();
}
