#pragma once
// The least rebar the toolkit needs: a window of the platform's rebar control
// that holds bands, each with a child window. The workspace stores the order
// and sizes of its bands (ZYSPRebarState).

#include "classlib/Wnd.h"

#include <commctrl.h>

class CZYSPReBar : public CWnd {
    DECLARE_DYNAMIC(CZYSPReBar)
public:
    CZYSPReBar() = default;
    ~CZYSPReBar() override = default;

    BOOL Create(CWnd* parent, UINT id,
                DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | RBS_VARHEIGHT |
                              RBS_BANDBORDERS | CCS_NODIVIDER | CCS_TOP);
    // Appends a band holding child, width pixels wide (0: the child's width).
    BOOL AddBar(CWnd* child, LPCWSTR text = nullptr, DWORD bandStyle = RBBS_GRIPPERALWAYS | RBBS_CHILDEDGE,
                int width = 0);

    int GetBandCount() const;
    // info.fMask says what to read; cbSize is set here.
    BOOL GetBandInfo(int band, REBARBANDINFOW& info) const;
    BOOL SetBandInfo(int band, REBARBANDINFOW& info);
    BOOL MoveBand(int from, int to);
    // The control id of the band's child window, 0 without one.
    int GetBandChildId(int band) const;
};
