#pragma once
// What the print loop and print preview tell a view about a job: the
// printer (through the print dialog's data), the page range, the page being
// drawn and whether to go on.

#include "classlib/CommonDialogs.h"
#include "classlib/Geometry.h"
#include "classlib/String.h"

class CFrameWnd;
class CView;

struct CPrintInfo {
    CPrintInfo();
    ~CPrintInfo();   // deletes the dialog, and the printer DC it made
    CPrintInfo(const CPrintInfo&) = delete;
    CPrintInfo& operator=(const CPrintInfo&) = delete;

    CPrintDialog* m_pPD;              // owned
    BOOL m_bDocObject = FALSE;
    BOOL m_bDirect = FALSE;           // no print dialog: the printer defaults
    BOOL m_bPreview = FALSE;
    BOOL m_bContinuePrinting = TRUE;  // a view clears it past its last page
    UINT m_nCurPage = 1;
    UINT m_nNumPreviewPages = 1;      // 1 or 2 pages shown side by side
    CString m_strPageDesc;            // "Page %u\nPages %u-%u\n"
    LPVOID m_lpUserData = nullptr;    // not owned
    CRect m_rectDraw;                 // the page's printable area, logical units
    int m_nJobNumber = -1;
    UINT m_nOffsetPage = 0;
    DWORD m_dwFlags = 0;

    void SetMinPage(UINT nMinPage) { m_pPD->m_pd.nMinPage = (WORD)nMinPage; }
    void SetMaxPage(UINT nMaxPage) { m_pPD->m_pd.nMaxPage = (WORD)nMaxPage; }
    UINT GetMinPage() const { return m_pPD->m_pd.nMinPage; }
    // 0xFFFF: no known last page.
    UINT GetMaxPage() const { return m_pPD->m_pd.nMaxPage; }
    UINT GetFromPage() const { return m_pPD->m_pd.nFromPage; }
    UINT GetToPage() const { return m_pPD->m_pd.nToPage; }
    UINT GetOffsetPage() const { return m_nOffsetPage; }
};

// What the frame puts aside while print preview shows, to restore after it.
struct CPrintPreviewState {
    UINT nIDMainPane = AFX_IDW_PANE_FIRST;
    HMENU hMenu = nullptr;            // not owned: the frame's menu
    DWORD dwStates = 0;               // visibility of bars 0xE800-0xE81F, one bit each
    CView* pViewActiveOld = nullptr;  // not owned
    void (*lpfnCloseProc)(CFrameWnd* pFrameWnd) = nullptr;
    HACCEL hAccelTable = nullptr;     // not owned
};
