#pragma once
// Pins the colours and brushes of the global data that the looks read to
// distinct values, so that every pixel a look paints tells which colour it
// took; the real ones come back afterwards. The system colours, shared by
// every test in the Wine prefix, are left alone.

#include "toolkit/commandbars/ZYSPToolBarImages.h"
#include "toolkit/docking/ZYSPGlobalData.h"
#include "toolkit/tests/MemoryCanvas.h"

#include <gtest/gtest.h>

constexpr COLORREF kFace = RGB(200, 190, 180);
constexpr COLORREF kShadow = RGB(100, 90, 80);
constexpr COLORREF kHighlight = RGB(250, 245, 240);
constexpr COLORREF kDarkShadow = RGB(20, 30, 40);
constexpr COLORREF kLight = RGB(225, 220, 215);
constexpr COLORREF kText = RGB(5, 6, 7);
constexpr COLORREF kGrayText = RGB(140, 141, 142);
constexpr COLORREF kSelection = RGB(10, 36, 106);
constexpr COLORREF kSelectionText = RGB(254, 253, 252);
constexpr COLORREF kDither = RGB(111, 112, 113);
constexpr COLORREF kGround = RGB(1, 2, 3);   // canvas before painting
constexpr COLORREF kMarker = RGB(255, 0, 0);

class PinnedLookColors : public testing::Test {
protected:
    void SetUp() override
    {
        CZYSPGlobalData& g = zyspGlobalData;
        m_saved = Saved{g.buttonFaceColor, g.buttonShadowColor, g.highlight3dColor, g.darkShadow3dColor,
                        g.light3dColor, g.buttonTextColor, g.grayTextColor, g.selectionColor,
                        g.selectionTextColor, g.screenBitsPerPixel, g.highlight3dBrushHandle, g.shadowBrushHandle,
                        g.faceBrush.Detach(), g.selectionBrush.Detach(), g.ditherBrush.Detach(),
                        g.darkShadowBrush.Detach()};
        g.buttonFaceColor = kFace;
        g.buttonShadowColor = kShadow;
        g.highlight3dColor = kHighlight;
        g.darkShadow3dColor = kDarkShadow;
        g.light3dColor = kLight;
        g.buttonTextColor = kText;
        g.grayTextColor = kGrayText;
        g.selectionColor = kSelection;
        g.selectionTextColor = kSelectionText;
        g.screenBitsPerPixel = 32;
        m_highlightBrush = CreateSolidBrush(kHighlight);
        m_shadowBrush = CreateSolidBrush(kShadow);
        g.highlight3dBrushHandle = m_highlightBrush;
        g.shadowBrushHandle = m_shadowBrush;
        g.faceBrush.Attach(CreateSolidBrush(kFace));
        g.selectionBrush.Attach(CreateSolidBrush(kSelection));
        g.ditherBrush.Attach(CreateSolidBrush(kDither));
        g.darkShadowBrush.Attach(CreateSolidBrush(kDarkShadow));
    }

    void TearDown() override
    {
        CZYSPGlobalData& g = zyspGlobalData;
        g.faceBrush.DeleteObject();
        g.selectionBrush.DeleteObject();
        g.ditherBrush.DeleteObject();
        g.darkShadowBrush.DeleteObject();
        DeleteObject(m_highlightBrush);
        DeleteObject(m_shadowBrush);
        g.buttonFaceColor = m_saved.face;
        g.buttonShadowColor = m_saved.shadow;
        g.highlight3dColor = m_saved.highlight;
        g.darkShadow3dColor = m_saved.darkShadow;
        g.light3dColor = m_saved.light;
        g.buttonTextColor = m_saved.text;
        g.grayTextColor = m_saved.grayText;
        g.selectionColor = m_saved.selection;
        g.selectionTextColor = m_saved.selectionText;
        g.screenBitsPerPixel = m_saved.bits;
        g.highlight3dBrushHandle = m_saved.highlightBrush;
        g.shadowBrushHandle = m_saved.shadowBrush;
        g.faceBrush.Attach(m_saved.faceBrush);
        g.selectionBrush.Attach(m_saved.selectionBrush);
        g.ditherBrush.Attach(m_saved.ditherBrush);
        g.darkShadowBrush.Attach(m_saved.darkShadowBrush);
    }

    // A 16 x 16 strip of one face-coloured image with a marker square in its
    // lower right corner, so that pixels tell where and how it was drawn.
    // Made after the colours are pinned: its shadow colour is kShadow.
    static void AddMarkedImage(CZYSPToolBarImages& strip)
    {
        strip.SetImageSize(CSize(16, 16));
        MemoryCanvas image(16, 16, kFace);
        for (int y = 12; y < 16; ++y)
            for (int x = 12; x < 16; ++x)
                image.Set(x, y, kMarker);
        HBITMAP bitmap = static_cast<HBITMAP>(CopyImage(image.Bitmap(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
        ASSERT_EQ(0, strip.AddImage(bitmap));
        DeleteObject(bitmap);
    }

private:
    struct Saved {
        COLORREF face, shadow, highlight, darkShadow, light, text, grayText, selection, selectionText;
        int bits;
        HBRUSH highlightBrush, shadowBrush;
        HGDIOBJ faceBrush, selectionBrush, ditherBrush, darkShadowBrush;
    } m_saved = {};
    HBRUSH m_highlightBrush = nullptr;
    HBRUSH m_shadowBrush = nullptr;
};
