/*
 * Records drawing into a Windows metafile or an enhanced one. A create call attaches the recording
 * DC and notes its kind in m_bEnhanced; the close call of that kind detaches the DC and hands over
 * the finished metafile. The destructor picks the close by the same flag.
 */
#include "classlib/MetaFileDC.h"

IMPLEMENT_DYNAMIC(CMetaFileDC, CDC)

CMetaFileDC::~CMetaFileDC()
{
    if (!m_hDC)
        return;
    if (m_bEnhanced) {
        if (HENHMETAFILE h = CloseEnhanced())
            ::DeleteEnhMetaFile(h);
    } else if (HMETAFILE h = Close()) {
        ::DeleteMetaFile(h);
    }
}

BOOL CMetaFileDC::Create(LPCWSTR lpszFilename)
{
    if (!Attach(::CreateMetaFileW(lpszFilename)))
        return FALSE;
    m_bEnhanced = FALSE;
    m_hAttribDC = nullptr;
    return TRUE;
}

BOOL CMetaFileDC::CreateEnhanced(CDC* pDCRef, LPCWSTR lpszFileName, LPCRECT lpBoundsRect, LPCWSTR lpszDescription)
{
    if (!Attach(::CreateEnhMetaFileW(pDCRef->GetSafeHdc(), lpszFileName, lpBoundsRect, lpszDescription)))
        return FALSE;
    m_bEnhanced = TRUE;
    // An enhanced metafile DC answers for its reference device itself.
    return TRUE;
}

void CMetaFileDC::SetAttribDC(HDC hDC)
{
    // A metafile DC cannot answer for itself: never make it its own
    // attribute DC.
    m_hAttribDC = hDC != m_hDC ? hDC : nullptr;
}

HMETAFILE CMetaFileDC::Close()
{
    // Closing with the call for the other kind returns null and leaves the recording open, so the
    // matching call still works.
    if (!m_hDC || m_bEnhanced)
        return nullptr;
    m_hAttribDC = nullptr;
    return ::CloseMetaFile(Detach());
}

HENHMETAFILE CMetaFileDC::CloseEnhanced()
{
    if (!m_hDC || !m_bEnhanced)
        return nullptr;
    m_hAttribDC = nullptr;
    return ::CloseEnhMetaFile(Detach());
}
