#pragma once
// CMetaFileDC: drawing recorded into a Windows metafile or an enhanced
// metafile. A metafile DC answers no queries: give it an attribute DC (the
// screen, a printer) with SetAttribDC when the drawing measures text or asks
// for device capabilities.

#include "classlib/DC.h"

class CMetaFileDC : public CDC {
    DECLARE_DYNAMIC(CMetaFileDC)
public:
    CMetaFileDC() = default;
    ~CMetaFileDC() override;    // a metafile never closed is deleted

    // lpszFilename null: the metafile is kept in memory.
    BOOL Create(LPCWSTR lpszFilename = nullptr);
    // pDCRef null: the screen is the reference device. lpBounds in HIMETRIC
    // units of the reference device, or null to fit the drawing.
    BOOL CreateEnhanced(CDC* pDCRef, LPCWSTR lpszFileName, LPCRECT lpBoundsRect, LPCWSTR lpszDescription);
    // The finished metafile, owned by the caller (DeleteMetaFile /
    // DeleteEnhMetaFile); the DC is gone afterwards. Null when it fails.
    HMETAFILE Close();
    HENHMETAFILE CloseEnhanced();

    void SetAttribDC(HDC hDC) override;

private:
    BOOL m_bEnhanced = FALSE;
};
