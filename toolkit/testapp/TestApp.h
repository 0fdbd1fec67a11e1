#pragma once
// The toolkit test application: an application object, a toolkit MDI main
// frame with a docked toolbar, one document template whose toolkit document
// frames dock a toolbar of their own, a menu with a Window popup, and
// accelerators. Tests of the toolkit's frames and of what builds on them run
// in it, and it runs as a program of its own.

#include "TestAppResource.h"

#include "toolkit/commandbars/ZYSPToolBar.h"
#include "toolkit/docking/ZYSPStackBar.h"
#include "toolkit/frames/ZYSPMDIChildWnd.h"
#include "toolkit/frames/ZYSPFrameWnd.h"
#include "toolkit/frames/ZYSPMDIFrameWnd.h"
#include "toolkit/frames/ZYSPMenuBar.h"
#include "toolkit/frames/ZYSPWorkspace.h"

#include "classlib/DocTemplate.h"
#include "classlib/Document.h"
#include "classlib/View.h"
#include "classlib/WinApp.h"

#include <functional>
#include <vector>

class CTkAppDoc : public CDocument {
    DECLARE_DYNCREATE(CTkAppDoc)
};

class CTkAppView : public CView {
    DECLARE_DYNCREATE(CTkAppView)
public:
    void OnDraw(CDC* dc) override;
    // Three pages to print and preview.
    BOOL OnPreparePrinting(CPrintInfo* info) override;

protected:
    // The preview in the toolkit's look.
    afx_msg void OnToolkitPrintPreview();
    DECLARE_MESSAGE_MAP()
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
    CZYSPMenuBar m_wndMenuBar;
    CZYSPToolBar m_wndToolBar;
    CZYSPToolBar m_wndFormatBar;   // made by CreateFormatBar
    static constexpr UINT kStackBarId = 59955;
    CZYSPStackBar m_wndStackBar;   // made by CreateStackBar
    std::vector<WPARAM> m_menuResets;   // "ZYSTOOLBAR_RESETMENU" arrivals

    // The application's text-format toolbar, docked at the top: its resource
    // buttons of the font name, the font size and the text colour replaced
    // by the application's combos and colour button ("More Color...", a
    // click anywhere opens its popup). Docked at the left or right side it
    // carries the font menu buttons instead of the combos.
    BOOL CreateFormatBar();
    // A stack bar docked at the left that cannot float, its custom pages
    // restored from the workspace; FALSE when its window cannot be made.
    BOOL CreateStackBar();
    int m_countCommands = 0;   // ID_TKAPP_COUNT runs
    int m_layouts = 0;         // RecalcLayout calls, not counting nested ones
    BOOL m_refusePopups = FALSE;   // the application's say before a popup shows

    BOOL OnShowPopupMenu(CWnd* popup) override
    {
        if (popup && m_refusePopups)
            return FALSE;
        return CZYSPMDIFrameWnd::OnShowPopupMenu(popup);
    }
    // Draws the image of a menu row that has none; unset, the frame draws none.
    std::function<BOOL(CDC*, const CObject*, const CRect&)> m_drawMenuImage;
    BOOL OnDrawMenuImage(CDC* dc, const CObject* menuButton, const CRect& imageRect) override
    {
        return m_drawMenuImage ? m_drawMenuImage(dc, menuButton, imageRect) : FALSE;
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
    // Switches between the theme look and the base look.
    afx_msg void OnThemeLook();
    afx_msg LRESULT OnResetMenu(WPARAM resourceId, LPARAM)
    {
        m_menuResets.push_back(resourceId);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

// A single-document frame hosting the same bars as the main frame: a menu
// bar and the test toolbar docked at the top, the view below them.
class CTkAppSdiFrame : public CZYSPFrameWnd {
    DECLARE_DYNCREATE(CTkAppSdiFrame)
public:
    CZYSPMenuBar m_wndMenuBar;
    CZYSPToolBar m_wndToolBar;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    DECLARE_MESSAGE_MAP()
};

// The application object is the toolkit's workspace: the main frame loads
// the toolkit state when it is made and saves it when it closes.
class CTkTestApp : public CWinApp, public CZYSPWorkspace {
public:
    CTkTestApp() : CWinApp(L"ToolkitTestApp")
    {
        m_pszExeName = _wcsdup(L"ToolkitTestApp");
        SetRegistryBase(L"Quorvan\\ToolkitTestApp\\Settings");
    }

    // The main frame carries the menu bar; without it the Win32 menu stays.
    bool m_withMenuBar = true;
    CMultiDocTemplate* m_template = nullptr;       // owned by the document manager
    CMultiDocTemplate* m_noteTemplate = nullptr;   // owned by the document manager

    // The template and the main frame, loaded but not shown.
    BOOL CreateMainWindow();
    // A single-document frame with its view on a new document, loaded from
    // the main frame's resources and shown; null when it cannot be made. It
    // deletes itself with its window.
    CTkAppSdiFrame* CreateSdiFrame();
    // A new document's frame, or null; of the second type with note.
    CTkAppChildFrame* NewDocument(bool note = false);

    // While m_recordPrompts, message boxes are not shown: their texts and
    // types are kept and each answers IDOK.
    bool m_recordPrompts = false;
    std::vector<CString> m_prompts;
    std::vector<UINT> m_promptTypes;

    int DoMessageBox(LPCWSTR prompt, UINT type, UINT helpId) override;
};
