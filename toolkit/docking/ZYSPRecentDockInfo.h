#pragma once
// Where a bar was last docked and where it last floated, so that a double
// click, a pane shown again or a tab closed can put it back.

#include "classlib/Geometry.h"
#include "classlib/List.h"
#include "classlib/Object.h"

class CWnd;
class CZYSPBarContainer;
class CZYSPBaseControlBar;
class CZYSPControlBar;
class CZYSPDockBar;
class CZYSPDockBarRow;
class CZYSPSlider;

// One place in a container tree: the node that held the pane (or, for a
// tab, the node that held its tabbed bar), with the pane's rectangle, share
// and neighbours there. The nodes are counted references, not owned.
class CZYSPRecentContainerInfo : public CObject {
public:
    CZYSPRecentContainerInfo() = default;
    // Releases no node reference: the tree may be gone by the time the bar
    // that holds this place is destroyed.
    ~CZYSPRecentContainerInfo() override = default;
    CZYSPRecentContainerInfo(const CZYSPRecentContainerInfo&) = delete;
    CZYSPRecentContainerInfo& operator=(const CZYSPRecentContainerInfo&) = delete;

    // The information is never archived as a whole.
    void Serialize(CArchive&) override {}
    // The subject is tabbedBar when given, else bar; percent is the
    // subject's layout percentage. The new node is referenced before the old
    // ones are released, so storing the same node again keeps its count.
    virtual void StoreDockInfo(CZYSPBarContainer* node, CZYSPBaseControlBar* bar, CZYSPBaseControlBar* tabbedBar,
                               int percent);
    // Keeps this part's first-part flag.
    virtual void CopyFrom(const CZYSPRecentContainerInfo& other);

    CZYSPBarContainer* m_pRecentBarContainer = nullptr;   // counted reference
    CRect m_rectDockedRect{0, 0, 30, 30};
    int m_nRecentPercent = 50;
    BOOL m_bIsRecentLeftBar = TRUE;                     // the subject was the node's first pane
    CList<HWND, HWND> m_lstRecentListOfBars{10};
    CZYSPBarContainer* m_pRecentContaiterOfTabWnd = nullptr;   // counted reference

private:
    // Drops one reference; an unreferenced node lets its tree tidy up.
    static void ReleaseNode(CZYSPBarContainer*& node);
};

class CZYSPRecentDockInfo : public CObject {
public:
    explicit CZYSPRecentDockInfo(CZYSPControlBar* owner) : m_pBar(owner) {}
    ~CZYSPRecentDockInfo() override = default;
    CZYSPRecentDockInfo(const CZYSPRecentDockInfo&) = delete;
    CZYSPRecentDockInfo& operator=(const CZYSPRecentDockInfo&) = delete;

    void Serialize(CArchive&) override {}
    // dockedPart TRUE: frame alignment, default slider and the docked part;
    // FALSE: floating rectangle, mini frame and the floating part.
    virtual void CopyFrom(const CZYSPRecentDockInfo& other, BOOL dockedPart);

    CZYSPRecentContainerInfo& Part(BOOL dockedPart) { return dockedPart ? m_recentSliderInfo : m_recentMiniFrameInfo; }
    const CZYSPRecentContainerInfo& Part(BOOL dockedPart) const
    { return dockedPart ? m_recentSliderInfo : m_recentMiniFrameInfo; }
    CZYSPBarContainer* GetRecentContainer(BOOL dockedPart) const { return Part(dockedPart).m_pRecentBarContainer; }
    CZYSPBarContainer* GetRecentTabContainer(BOOL dockedPart) const
    { return Part(dockedPart).m_pRecentContaiterOfTabWnd; }
    CRect& GetRecentRect(BOOL dockedPart) { return Part(dockedPart).m_rectDockedRect; }
    int GetRecentPercent(BOOL dockedPart) const { return Part(dockedPart).m_nRecentPercent; }
    BOOL IsRecentFirstPart(BOOL dockedPart) const { return Part(dockedPart).m_bIsRecentLeftBar; }
    CList<HWND, HWND>& GetRecentSiblingList(BOOL dockedPart) { return Part(dockedPart).m_lstRecentListOfBars; }
    void SetRecentSiblingList(const CList<HWND, HWND>& list, BOOL dockedPart);
    // The docked part's rectangle, in the dock bar's client coordinates.
    CRect& GetRecentDockedRect() { return m_recentSliderInfo.m_rectDockedRect; }
    // The slider the pane was last docked beside, while its window is still
    // a slider of this program; null otherwise.
    CZYSPSlider* GetRecentDefaultSlider() const;

    CRect m_rectRecentFloatingRect{10, 10, 110, 110};   // screen
    DWORD m_dwRecentAlignmentToFrame = 0x1000;          // CBRS_ALIGN_LEFT
    int m_nRecentRowIndex = 0;
    CZYSPDockBar* m_pRecentDockBar = nullptr;           // not owned
    CZYSPDockBarRow* m_pRecentDockBarRow = nullptr;     // not owned
    HWND m_hRecentDefaultSlider = nullptr;
    HWND m_hRecentMiniFrame = nullptr;
    CZYSPRecentContainerInfo m_recentSliderInfo;        // docked part
    CZYSPRecentContainerInfo m_recentMiniFrameInfo;     // floating part
    CZYSPControlBar* m_pBar = nullptr;                  // not owned
};
