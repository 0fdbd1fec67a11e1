#pragma once
// The bar layout of a frame as the class library stores it through the
// application's profile functions:
//   "<name>-Summary": "Bars" (entries written), "ScreenCX", "ScreenCY"
//   "<name>-Bar<i>":  "BarID", and only values that differ from the
//                     defaults ("Visible", "Horz", "Floating", "XPos",
//                     "YPos", "MRUWidth", "Bars" with "Bar#<j>").
// Loaded and saved here; a frame may apply it (CFrameWnd::SetDockState).

#include "classlib/Geometry.h"
#include "classlib/Object.h"

#include <vector>

class CControlBarInfo {
public:
    UINT m_nBarID = 0;
    BOOL m_bVisible = TRUE;
    BOOL m_bFloating = FALSE;
    BOOL m_bHorz = TRUE;
    BOOL m_bDockBar = FALSE;
    CPoint m_pointPos{-1, -1};   // floating position, -1 when none
    int m_nMRUWidth = 32767;
    std::vector<UINT> m_arrBarID;   // a dock bar's bars; 0 separates rows

    // FALSE when the entry has nothing worth storing (it is not written).
    BOOL SaveState(LPCWSTR lpszProfileName, int nIndex) const;
    // FALSE when the profile holds no entry nIndex.
    BOOL LoadState(LPCWSTR lpszProfileName, int nIndex);
};

class CDockState : public CObject {
    DECLARE_SERIAL(CDockState)
public:
    std::vector<CControlBarInfo> m_arrBarInfo;

    void SaveState(LPCWSTR lpszProfileName) const;
    // Reads the entries that exist, never more than "Bars" says: a damaged
    // count costs nothing.
    void LoadState(LPCWSTR lpszProfileName);
    void Clear() { m_arrBarInfo.clear(); m_sizeScreen = CSize(0, 0); }
    CSize GetScreenSize() const;   // the stored screen, else the current one
    void SetScreenSize(CSize size) { m_sizeScreen = size; }

private:
    CSize m_sizeScreen{0, 0};
};
