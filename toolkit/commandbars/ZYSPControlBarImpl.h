#pragma once
// The non-client frame of a toolbar: borders, margins and gripper around the
// client area where the buttons live. The bar embeds one and forwards
// WM_NCCALCSIZE and WM_NCPAINT to it.

#include "classlib/Geometry.h"

#include <windows.h>

class CDC;
class CZYSPControlBar;

class CZYSPControlBarImpl {
public:
    explicit CZYSPControlBarImpl(CZYSPControlBar* bar) : m_pBar(bar) {}
    virtual ~CZYSPControlBarImpl() = default;
    CZYSPControlBarImpl(const CZYSPControlBarImpl&) = delete;
    CZYSPControlBarImpl& operator=(const CZYSPControlBarImpl&) = delete;

    // Shrinks the first rectangle by the bar's inside insets.
    void CalcNonClientSize(NCCALCSIZE_PARAMS& params) const;
    // The window area before the client area along the bar: in client
    // coordinates when inClient, else from the window's top left corner.
    void GetGripperRect(CRect& rect, BOOL inClient) const;
    // Paints borders, background and gripper; the update region is taken
    // from the WM_NCPAINT being handled.
    void DrawNonClient();
    void DrawParentBackground(CDC* dc);

private:
    CZYSPControlBar* m_pBar;   // not owned
};
