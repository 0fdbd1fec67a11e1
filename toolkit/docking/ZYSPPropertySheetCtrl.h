#pragma once
// A property sheet that lives as a child control inside another dialog and
// keeps its tab control and pages filling its own window when it is resized
// or another page is chosen.

#include "classlib/PropertySheet.h"

class CPropertySheetCtrl : public CPropertySheet {
    DECLARE_DYNAMIC(CPropertySheetCtrl)
public:
    explicit CPropertySheetCtrl(LPCWSTR caption = L"", CWnd* parent = nullptr, UINT selectPage = 0);

    // The tab control fills the client area; every page that has a window
    // keeps its top-left corner and reaches to the edges.
    void ResizePages();

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;

    // Consulted before the sheet's own keys; null for none. Not owned.
    HACCEL m_hAccel = nullptr;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    // A sheet created modeless (as a child window) deletes itself: create it
    // with new and leave it to its window, even when Create fails.
    void PostNcDestroy() override;
    afx_msg void OnSize(UINT type, int cx, int cy);

    DECLARE_MESSAGE_MAP()
};
