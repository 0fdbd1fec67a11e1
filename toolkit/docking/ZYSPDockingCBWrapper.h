#pragma once
// A docking pane that holds one window that is not a pane, so that the
// window can be a detachable tab of a tabbed pane. It keeps the window's
// bar settings and stores its title beside the pane's own values.

#include "toolkit/docking/ZYSPDockingControlBar.h"

class CZYSPDockingCBWrapper : public CZYSPDockingControlBar {
    DECLARE_SERIAL(CZYSPDockingCBWrapper)
public:
    CZYSPDockingCBWrapper();

    // ---- Overrides ----
    // "BarName" under "%sZYSPDockingCBWrapper-%d", then the pane's values;
    // id -1: the wrapper's own control id.
    BOOL SaveState(LPCTSTR profileName = nullptr, int id = -1, int index = -1) override;
    // FALSE, nothing read, when the wrapper's key is missing.
    BOOL LoadState(LPCTSTR profileName = nullptr, int id = -1, int index = -1) override;

    // ---- Virtual operations, in their order ----
    // Re-parents window into the wrapper; a bar hands over its settings.
    virtual BOOL SetWrappedWnd(CWnd* window);
    virtual CWnd* GetWrappedWnd() const { return m_pWnd; }

    // Made by a tab window: the object goes with its window.
    void SetAutoDelete(BOOL autoDelete) { m_bAutoDelete = autoDelete; }

    CRect m_rectWrapperDefault{30, 30, 180, 180};
    DWORD m_dwWrapperAlignment = CBRS_ALIGN_ANY;

protected:
    CString KeyFor(LPCTSTR profileName, int id, int index) const;
    void PostNcDestroy() override;

    afx_msg void OnSize(UINT type, int cx, int cy);

    CWnd* m_pWnd = nullptr;   // not owned
    BOOL m_bAutoDelete = FALSE;

    DECLARE_MESSAGE_MAP()
};
