#pragma once
// The MDI client of a toolkit MDI frame, subclassed when the frame creates it:
// it goes where the docked bars leave room, keeps minimized document windows
// at its bottom edge when it changes height, and lets the frame's hooks erase
// its background and take the MDI menus for the menu bar. Once the frame
// switches them on, a tab window beside it shows one tab per document window.

#include "toolkit/controls/ZYSPTabWnd.h"

#include "classlib/ImageList.h"
#include "classlib/Wnd.h"

#include <unordered_map>

class CZYSPMDIFrameWnd;

class CZYSPMainClientAreaWnd : public CWnd {
    DECLARE_DYNAMIC(CZYSPMainClientAreaWnd)
public:
    CZYSPMainClientAreaWnd() = default;

    // rect: the room the docked bars leave, in the frame's client coordinates.
    void CalcWindowRect(LPRECT rect, UINT adjustType = adjustBorder) override;
    void PreSubclassWindow() override;

    // Brings the tabs in step with the document windows: labels, icons,
    // hidden and new windows.
    void UpdateTabs();
    // The child's tab becomes the active one.
    void SetActiveTab(HWND child);

    // The frame's switch for the tabs; the frame lays itself out again.
    void EnableMDITabs(BOOL enable);
    BOOL AreMDITabsEnabled() const { return m_bTabIsEnabled; }
    // Print preview hides the tabs while it runs.
    void HideTabsForPreview(BOOL preview);
    BOOL AreTabsShown() const { return m_bTabIsVisible; }
    CZYSPTabWnd& GetTabWnd() { return m_wndTab; }
    const CImageList& GetTabImages() const { return m_TabIcons; }

    // The message that makes the client update its tabs; it answers 0.
    static constexpr UINT WM_UPDATE_TABS = WM_USER + 101;

protected:
    // The toolkit MDI frame that holds the client; null for any other.
    CZYSPMDIFrameWnd* GetToolkitFrame() const;
    // The image of a document window's icon in the tab images, -1 for none.
    int TabImageOf(HWND child);

    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg LRESULT OnMDISetMenu(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMDIRefreshMenu(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMDIDestroy(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnUpdateTabsMessage(WPARAM wParam, LPARAM lParam);

    CZYSPTabWnd m_wndTab;
    int m_nTabLocation = CZYSPBaseTabWnd::LOCATION_BOTTOM;
    BOOL m_bTabIsVisible = FALSE;
    BOOL m_bTabIsEnabled = FALSE;
    BOOL m_bHiddenForPreview = FALSE;
    CImageList m_TabIcons;
    BOOL m_bShowTabIcons = TRUE;
    BOOL m_bTabCloseButton = FALSE;
    std::unordered_map<HICON, int> m_mapTabIcons;   // image of each icon already in m_TabIcons

    DECLARE_MESSAGE_MAP()
};
