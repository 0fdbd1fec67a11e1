#pragma once
// Statics of a dialog that show a resource picture through the drawing
// interface: the image control (the picture at 0, 0, or whatever its
// owner's callback draws) and the scrolled bitmap control (a tall picture
// that scrolls up and wraps around as its owner lowers the offset).
// Each wrapper owns its Windows implementation; no factory is involved.

#include "framework/controls/DrawnStatic.h"

class IQVGraphics;

// ---- Image control ----

class CQVImageControlImp : public CQVStaticImage {
public:
    // Draws in place of the picture; the result is OnDraw's.
    using DrawCallback = int (*)(IQVGraphics* graphics, CQVImageControlImp* imp, void* userData);

    virtual ~CQVImageControlImp() = default;
    virtual void Detach() = 0;
    virtual void GetClientRect(RECT* rect) const = 0;
    // The callback's result when there is one; else the picture at its own
    // size at 0, 0 (nothing without one) and 0.
    virtual int OnDraw(IQVGraphics& graphics);
    virtual void Redraw() = 0;
    virtual void SetDrawCallback(DrawCallback callback, void* userData);
    virtual SIZE GetClientSize() const = 0;
    // Keeps GetImageSize in the stored width and height.
    virtual void UpdateImageSize();
    SIZE GetStoredImageSize() const { return SIZE{m_imageWidth, m_imageHeight}; }

private:
    int m_imageWidth = 0;
    int m_imageHeight = 0;
    DrawCallback m_drawCallback = nullptr;  // null: the picture is drawn
    void* m_userData = nullptr;             // not owned
};

class CQVImageControlImpWin : public CQVDrawnStatic, public CQVImageControlImp {
public:
    ~CQVImageControlImpWin() override;
    void Detach() override { GiveWindowBack(); }
    void GetClientRect(RECT* rect) const override;
    void Redraw() override { RedrawNow(); }
    SIZE GetClientSize() const override { return CQVDrawnStatic::GetClientSize(); }
    // In the parent's client coordinates; the z-order stays.
    void SetWindowRect(const RECT& rect);

protected:
    void Draw(CQVGdiPlusDraw& graphics) override;
};

class CQVImageControl {
public:
    CQVImageControl();
    virtual ~CQVImageControl();
    CQVImageControl(const CQVImageControl&) = delete;
    CQVImageControl& operator=(const CQVImageControl&) = delete;

    virtual bool SubclassDlgItem(UINT id, CWnd* parent);
    virtual void Detach();
    virtual void UpdateImageSize();
    virtual void ReleaseImage();
    virtual bool LoadImage(UINT resourceId);
    virtual void SetDrawCallback(CQVImageControlImp::DrawCallback callback, void* userData);
    virtual void GetImageSize(SIZE* size) const;
    virtual void GetClientSize(SIZE* size) const;
    virtual void SetWindowRect(const RECT& rect);
    virtual void GetClientRect(RECT* rect) const;
    // The whole window, with erase.
    void Invalidate();

    CQVImageControlImpWin* GetImp() const { return m_imp.get(); }

private:
    std::unique_ptr<CQVImageControlImpWin> m_imp;  // owned; made by the constructor
};

// ---- Scrolled bitmap control ----

// Where the picture goes in a client of W by H for a picture of w by h at an
// offset, and the background bands (x, y, width, height) around it.
struct ScrolledBitmapLayout {
    int imageY = 0;
    int bandCount = 0;
    RECT bands[3] = {};  // left, top, width, height
};
ScrolledBitmapLayout LayoutScrolledBitmap(int clientWidth, int clientHeight, int imageWidth, int imageHeight,
                                          int offset);

class CQVScrolledBitmapControlImp : public CQVStaticImage {
public:
    virtual ~CQVScrolledBitmapControlImp() = default;
    virtual void Detach() = 0;
    virtual void GetClientRect(RECT* rect) const = 0;
    virtual int OnDraw(IQVGraphics& graphics);
    // Takes the offset and repaints at once.
    virtual void SetOffset(int offset);
    virtual void RedrawIf(bool redraw);
    virtual void Redraw() = 0;
    virtual SIZE GetClientSize() const = 0;
    // Keeps the client and picture sizes for drawing.
    virtual void UpdateSizes();
    void SetBackgroundColor(COLORREF color) { m_background = color; }
    int GetOffset() const { return m_offset; }
    int GetPreviousOffset() const { return m_previousOffset; }

private:
    int m_offset = 0;
    int m_previousOffset = 0;
    int m_clientWidth = 0;
    int m_clientHeight = 0;
    int m_imageWidth = 0;
    int m_imageHeight = 0;
    COLORREF m_background = RGB(255, 255, 255);
};

class CQVScrolledBitmapControlImpWin : public CQVDrawnStatic, public CQVScrolledBitmapControlImp {
public:
    ~CQVScrolledBitmapControlImpWin() override;
    void Detach() override { GiveWindowBack(); }
    void GetClientRect(RECT* rect) const override;
    void Redraw() override { RedrawNow(); }
    SIZE GetClientSize() const override { return CQVDrawnStatic::GetClientSize(); }

protected:
    void Draw(CQVGdiPlusDraw& graphics) override;
};

class CQVScrolledBitmapControl {
public:
    CQVScrolledBitmapControl();
    virtual ~CQVScrolledBitmapControl();
    CQVScrolledBitmapControl(const CQVScrolledBitmapControl&) = delete;
    CQVScrolledBitmapControl& operator=(const CQVScrolledBitmapControl&) = delete;

    // Subclasses the dialog item.
    virtual bool Create(UINT id, CWnd* parent);
    virtual void Detach();
    virtual void UpdateSizes();
    virtual void ReleaseImage();
    virtual bool LoadImage(UINT resourceId);
    virtual void GetClientSize(SIZE* size) const;
    virtual void GetImageSize(SIZE* size) const;
    virtual void SetOffset(int offset);
    // The bands around the picture.
    void SetBackgroundColor(COLORREF color);

    CQVScrolledBitmapControlImpWin* GetImp() const { return m_imp.get(); }

private:
    std::unique_ptr<CQVScrolledBitmapControlImpWin> m_imp;  // owned
};
