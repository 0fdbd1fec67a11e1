#pragma once
// The toolkit test application: an application object, a toolkit MDI main
// frame with a docked toolbar, one document template whose toolkit document
// frames dock a toolbar of their own, a menu with a Window popup, and
// accelerators. Tests of the toolkit's frames and of what builds on them run
// in it, and it runs as a program of its own.

#include "TestAppResource.h"

#include "toolkit/commandbars/ZYSPToolBar.h"
#include "toolkit/frames/ZYSPMDIChildWnd.h"
#include "toolkit/frames/ZYSPMDIFrameWnd.h"

#include "classlib/DocTemplate.h"
#include "classlib/Document.h"
#include "classlib/View.h"
#include "classlib/WinApp.h"

#include <vector>

class CTkAppDoc : public CDocument {
    DECLARE_DYNCREATE(CTkAppDoc)
};

class CTkAppView : public CView {
    DECLARE_DYNCREATE(CTkAppView)
public:
    void OnDraw(CDC* dc) override;
};

class CTkAppChildFrame : public CZYSPMDIChildWnd {
    DECLARE_DYNCREATE(CTkAppChildFrame)
public:
    static constexpr UINT kToolBarId = 0xE820;
    CZYSPToolBar m_wndToolBar;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    DECLARE_MESSAGE_MAP()
};

class CTkAppMainFrame : public CZYSPMDIFrameWnd {
    DECLARE_DYNCREATE(CTkAppMainFrame)
public:
    static constexpr UINT kFormatBarId = 59954;
    CZYSPToolBar m_wndToolBar;
    CZYSPToolBar m_wndFormatBar;   // made by CreateFormatBar

    // The application's text-format toolbar, docked at the top: its resource
    // buttons of the font name, the font size and the text colour replaced
    // by the application's combos and colour button ("More Color...", a
    // click anywhere opens its popup). Docked at the left or right side it
    // carries the font menu buttons instead of the combos.
    BOOL CreateFormatBar();
    int m_countCommands = 0;   // ID_TKAPP_COUNT runs
    int m_layouts = 0;         // RecalcLayout calls, not counting nested ones
    BOOL m_refusePopups = FALSE;   // the application's say before a popup shows

    BOOL OnShowPopupMenu(CWnd* popup) override
    {
        if (popup && m_refusePopups)
            return FALSE;
        return CZYSPMDIFrameWnd::OnShowPopupMenu(popup);
    }

    void RecalcLayout(BOOL notify = TRUE) override
    {
        if (!m_bInRecalcLayout)
            ++m_layouts;
        CZYSPMDIFrameWnd::RecalcLayout(notify);
    }

protected:
    // A toolbar that changed its side: the format bar swaps its font combos
    // and font menu buttons.
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnCount() { ++m_countCommands; }
    DECLARE_MESSAGE_MAP()
};

class CTkTestApp : public CWinApp {
public:
    CTkTestApp() : CWinApp(L"ToolkitTestApp") { m_pszExeName = _wcsdup(L"ToolkitTestApp"); }

    CMultiDocTemplate* m_template = nullptr;   // owned by the document manager

    // The template and the main frame, loaded but not shown.
    BOOL CreateMainWindow();
    // A new document's frame, or null.
    CTkAppChildFrame* NewDocument();

    // While m_recordPrompts, message boxes are not shown: their texts and
    // types are kept and each answers IDOK.
    bool m_recordPrompts = false;
    std::vector<CString> m_prompts;
    std::vector<UINT> m_promptTypes;

    int DoMessageBox(LPCWSTR prompt, UINT type, UINT helpId) override;
};
