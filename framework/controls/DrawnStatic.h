#pragma once
// What the framework's self-drawn statics share: a static of a dialog that
// paints through the drawing interface on WM_PAINT and repaints at once
// without erasing, and a picture loaded from the application's resources.

#include "base/graphics/BitmapHolder.h"
#include "classlib/Controls.h"

#include <memory>

class CQVGdiPlusDraw;

class CQVDrawnStatic : public CStatic {
public:
    // Gives the window back (un-subclasses it) when it still exists.
    void GiveWindowBack();
    // Invalidates without erasing and paints at once.
    void RedrawNow();
    SIZE GetClientSize() const;

protected:
    // Before the drawing interface is made: the background, when the kind paints one.
    virtual void PaintBackground(HDC /*dc*/, const RECT& /*client*/) {}
    virtual void Draw(CQVGdiPlusDraw& graphics) = 0;

    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};

// A picture loaded from a bitmap resource, owned; none until loaded.
class CQVStaticImage {
public:
    // Replaces the picture; a resource that cannot be loaded leaves none.
    bool LoadImage(UINT resourceId);
    void ReleaseImage() { m_image.reset(); }
    // 0 by 0 without a picture.
    SIZE GetImageSize() const;
    CQVBitmapHolder* GetImage() const { return m_image.get(); }

private:
    std::unique_ptr<CQVBitmapHolder> m_image;  // owned; null when none
};
