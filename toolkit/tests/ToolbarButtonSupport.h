#pragma once
// What the toolbar button tests share: a button class with a field of its
// own, a look with an extra button size, a font selected for the test's
// lifetime, and a fixture that leaves the command manager and the look as it
// found them.

#include "toolkit/commandbars/ZYSPCommandManager.h"
#include "toolkit/commandbars/ZYSPToolbarButton.h"
#include "toolkit/commandbars/ZYSPVisualManager.h"

#include "classlib/Archive.h"
#include "classlib/GdiObject.h"

#include <gtest/gtest.h>

constexpr COLORREF kWhiteCanvas = RGB(255, 255, 255);

// A derived button whose record appends one colour.
class CColorTestButton : public CZYSPToolbarButton {
    DECLARE_SERIAL(CColorTestButton)
public:
    void Serialize(CArchive& ar) override
    {
        CZYSPToolbarButton::Serialize(ar);
        if (ar.IsStoring())
            ar << static_cast<DWORD>(m_color);
        else
            ar >> m_color;
    }
    DWORD m_color = 0;
};

// The base look with an extra size for buttons on bars that allow it.
class CExtraSizeLook : public CZYSPVisualManager {
    DECLARE_DYNCREATE(CExtraSizeLook)
public:
    CSize GetButtonExtraSize() const override { return CSize(4, 6); }
};

// Makes a look of the class active for the scope; the base look comes back.
class ScopedLook {
public:
    explicit ScopedLook(CRuntimeClass* lookClass) { CZYSPVisualManager::SetDefaultManager(lookClass); }
    ~ScopedLook() { CZYSPVisualManager::SetDefaultManager(nullptr); }
    ScopedLook(const ScopedLook&) = delete;
    ScopedLook& operator=(const ScopedLook&) = delete;
    CZYSPVisualManager* Look() const { return CZYSPVisualManager::GetInstance(); }
};

// A fixed font in the DC for the scope; escapement in tenths of a degree.
class TestFont {
public:
    explicit TestFont(CDC& dc, int escapement = 0) : m_dc(dc)
    {
        LOGFONTW font = {};
        font.lfHeight = -11;
        font.lfWeight = FW_NORMAL;
        font.lfEscapement = escapement;
        font.lfOrientation = escapement;
        font.lfQuality = NONANTIALIASED_QUALITY;
        wcscpy_s(font.lfFaceName, L"Tahoma");
        m_font.CreateFontIndirect(&font);
        m_old = ::SelectObject(dc.GetSafeHdc(), m_font.GetSafeHandle());
    }
    ~TestFont() { ::SelectObject(m_dc.GetSafeHdc(), m_old); }
    TestFont(const TestFont&) = delete;
    TestFont& operator=(const TestFont&) = delete;

private:
    CDC& m_dc;
    CFont m_font;
    HGDIOBJ m_old = nullptr;
};

class ToolbarButtonTest : public testing::Test {
protected:
    void SetUp() override
    {
        GetCommandManager()->ClearAllImages();
        CZYSPVisualManager::SetDefaultManager(nullptr);
    }
    void TearDown() override
    {
        GetCommandManager()->ClearAllImages();
        CZYSPToolbarButton::EnableStandardImageRegistration(TRUE);
        CZYSPVisualManager::SetDefaultManager(nullptr);
    }
};
