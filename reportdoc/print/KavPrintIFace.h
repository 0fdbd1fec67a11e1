#pragma once
// The report document's print interface: the framework's print and preview
// steps lay the document out for the printer's paper, take the device's
// metrics and the scale between the drawing context and device pixels; the
// report view reads the scale, the resolution, the start page and the page
// rectangle when it draws a page.

#include "framework/PrintIFace.h"

#include <windows.h>

#include <cstdint>

class CKavDocument;

class CKavPrintIFace : public CQVPrintIFace {
public:
    explicit CKavPrintIFace(CKavDocument& document) : document_(document) {}

    // The first page of the current section at the last BeginPrinting; 1
    // before it, and when the layout did not reach that section.
    int GetStartPage() override { return startPage_; }
    // Lays the document out for the printer, sets the job's page range to 1
    // through the page count and takes the start page.
    void BeginPrinting(CPrintInfo* pInfo) override;
    // Reads the device's resolution and printable size in pixels.
    void PrepareDevice(CDC* pDC, CPrintInfo* pInfo) override;
    // In preview 1 by 1; when printing, 100 / dpi: the view draws in device
    // pixels, and GDI+ measures a printer page in hundredths of an inch.
    bool UpdateScale(CDC* pDC, CPrintInfo* pInfo) override;

    RECT GetPageRect() const { return {0, 0, devicePageWidth_, devicePageHeight_}; }
    double GetScaleX() const { return scaleX_; }
    double GetScaleY() const { return scaleY_; }
    double GetPageWidth() const { return pageWidth_; }
    double GetPageHeight() const { return pageHeight_; }
    int32_t GetResolutionX() const { return resolutionX_; }
    int32_t GetResolutionY() const { return resolutionY_; }

private:
    CKavDocument& document_;  // not owned: the document owns this interface
    double scaleX_ = 1.0;
    double scaleY_ = 1.0;
    double pageWidth_ = 210.0;
    double pageHeight_ = 297.0;
    int32_t devicePageWidth_ = 2000;
    int32_t devicePageHeight_ = 3000;
    int32_t resolutionX_ = 0;
    int32_t resolutionY_ = 0;
    int32_t startPage_ = 1;
};
