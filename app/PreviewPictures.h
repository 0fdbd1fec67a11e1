#pragma once
// The pictures of a print preview's pages, decoded at the size the screen
// shows them (a camera photo of 4000 x 3000 pixels is some 200 pixels wide on
// a page that fits the window) and kept while the preview runs: a page drawn
// again at the same zoom decodes, turns and scales nothing.

#include "base/graphics/BitmapHolder.h"
#include "base/images/RasterImage.h"

#include <cstdint>
#include <list>
#include <memory>

class CImageManager;

class CKavPreviewPictures {
public:
    explicit CKavPreviewPictures(CImageManager& manager) : manager_(manager) {}

    // The picture turned clockwise by degrees, in grey when asked, scaled to
    // width x height pixels; kept by this object until Clear or until it is
    // the least recently used of too many. Null when the picture's size
    // cannot be read (the caller draws it the plain way: a placeholder).
    const CQVBitmapHolder* Get(uint32_t id, int32_t degrees, bool grayscale, int width, int height);
    void Clear() { kept_.clear(); }
    size_t GetKeptCount() const { return kept_.size(); }

    // The size of the picture turned by degrees (the box around it for an
    // angle that is not a quarter turn); false when its size cannot be read.
    bool TurnedSize(uint32_t id, int32_t degrees, double& width, double& height);

private:
    struct Kept {
        uint32_t id = 0;
        int32_t degrees = 0;
        bool grayscale = false;
        int width = 0;
        int height = 0;
        RasterImagePtr pixels;                      // read in place by the bitmap
        std::unique_ptr<CQVBitmapHolder> bitmap;
    };

    CImageManager& manager_;   // not owned
    std::list<Kept> kept_;     // the most recently used first
};
