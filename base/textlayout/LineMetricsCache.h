#pragma once
// The process-wide cache of font line metrics used by text layout. Entries are
// keyed by the resolved face name, the size in points and the run's style
// byte: a document's font index would name different faces in different
// documents. Entries live until the process ends, so pointers to them stay valid.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// All metric values are in tenths of a millimetre.
struct FontLineMetrics {
    int32_t size = 0;       // points
    int32_t pixelSize = 0;  // size x dots per inch / 72, truncated
    float naturalHeight = 0;  // ascent + descent + external leading
    float ascent = 0;
    float externalLeading = 0;
    float underlineOffset = 0;
    float underlineThickness = 0;
    float strikeOutOffset = 0;
    float strikeOutThickness = 0;
    const wchar_t* face = nullptr;  // interned face name (CQVFontFaceStorage); not owned
    int32_t style = 0;              // the run's style byte
};

class FontMetricsCache {
public:
    using Maker = std::function<bool(FontLineMetrics& metrics)>;

    static FontMetricsCache& Instance();

    // The entry for (face, size, style) or null. Faces compare by name.
    const FontLineMetrics* Find(const wchar_t* face, int size, int style) const;
    // The entry for (face, size, style); on a miss make fills a new one (key
    // fields already set), which is kept when make succeeds. Null otherwise.
    const FontLineMetrics* Get(const wchar_t* face, int size, int style, const Maker& make);
    int GetCount() const { return static_cast<int>(entries_.size()); }

private:
    std::vector<std::unique_ptr<FontLineMetrics>> entries_;  // owned, sorted by size
};
