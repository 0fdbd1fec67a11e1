#pragma once
// The keeper of one container tree: the root node, the panes it lays out in
// layout order and the sliders made inside the tree. A default slider owns
// it for a frame side's group of panes.

#include "classlib/Geometry.h"
#include "classlib/List.h"
#include "classlib/Object.h"

#include <windows.h>

class CArchive;
class CWnd;
class CZYSPBarContainer;
class CZYSPBaseControlBar;
class CZYSPDockingControlBar;
class CZYSPSlider;

class CZYSPBarContainerManager : public CObject {
    DECLARE_DYNCREATE(CZYSPBarContainerManager)
public:
    CZYSPBarContainerManager();
    // While it owns the tree: its sliders forget it and the root goes.
    ~CZYSPBarContainerManager() override;
    CZYSPBarContainerManager(const CZYSPBarContainerManager&) = delete;
    CZYSPBarContainerManager& operator=(const CZYSPBarContainerManager&) = delete;

    // ---- Virtual operations, in their order ----
    virtual BOOL Create(CWnd* dockSite, CZYSPSlider* defaultSlider, CRuntimeClass* containerClass = nullptr);
    virtual BOOL AddContainerManagerBeside(CZYSPDockingControlBar* target, DWORD alignment,
                                           CZYSPBarContainerManager& other, BOOL copy);
    // Takes over other's visible panes into this empty tree.
    virtual BOOL AddContainerManager(CZYSPBarContainerManager& other, BOOL outerEdge);
    virtual BOOL AddContainerManagerToTab(CZYSPDockingControlBar* target, CZYSPBarContainerManager& other);
    // The first pane of the tree.
    virtual void AddControlBar(CZYSPDockingControlBar* bar);
    // Null when recentNode is no longer in the tree.
    virtual CZYSPBaseControlBar* AddControlBarToRecentPlace(CZYSPDockingControlBar* bar, CZYSPBarContainer* recentNode);
    // FALSE, the tree unchanged, when target is not listed, alignment is no
    // side or no slider can be made.
    virtual BOOL InsertControlBar(CZYSPDockingControlBar* bar, CZYSPDockingControlBar* target, DWORD alignment,
                                  LPCRECT rect = nullptr);
    virtual int OnMoveSlider(CZYSPSlider* slider, CSize offset, HDWP& hdwp);
    // The root's visible parts, on screen.
    virtual void GetWindowRect(CRect& rect) const;
    virtual void GetAvailableSpace(CRect& rect) const;
    virtual BOOL RemoveControlBar(CZYSPDockingControlBar* bar);
    // rect in the dock site's client coordinates.
    virtual void ResizeContainers(CRect rect, HDWP& hdwp);
    virtual int StretchContainer(int dockingMethod, BOOL grow, int amount, HDWP& hdwp);
    virtual BOOL ReplaceControlBar(CZYSPDockingControlBar* oldBar, CZYSPDockingControlBar* newBar);
    virtual void GetMinMaxOffsets(CZYSPSlider* slider, int& minimum, int& maximum, int& step);
    virtual BOOL CheckAndUpdateVisibility();
    virtual BOOL IsRootVisible() const;
    virtual void GetMinSize(CSize& size) const;
    virtual int GetVisibleBarCount() const;
    virtual void EnableGrippers(BOOL enable);
    virtual void HideAll();
    virtual BOOL CanAnyBarFloat() const;
    virtual BOOL CanAnyBarAllowInsertBefore() const;
    virtual CZYSPDockingControlBar* BarFromPoint(CPoint point, int sensitivity, BOOL exact, BOOL& onTabArea,
                                                 BOOL& onCaption);
    virtual BOOL CheckForMiniFrameCaption(CPoint point, CZYSPDockingControlBar*& bar);
    virtual CZYSPDockingControlBar* GetFirstBar() const;
    virtual CWnd* GetDockSite() const { return m_pDockSite; }
    virtual CZYSPDockingControlBar* GetFirstVisibleBar() const;
    virtual void SetResizingBySlider(BOOL resizing);
    virtual void RemoveSlider(CZYSPSlider* slider);
    virtual void StoreRecentDockInfo(CZYSPDockingControlBar* bar);
    virtual CZYSPBarContainer* FindContainer(CZYSPDockingControlBar* bar, BOOL& firstPart) const;
    void Serialize(CArchive& ar) override;

    // ---- Non-virtual ----
    // A bar of barSize docked on alignment's side of a target (screen): the
    // bar takes the smaller of half the target and its own size, then comes
    // the slider and the rest of the target. FALSE when alignment is no side.
    static BOOL CalcDockedRects(const CRect& target, CSize barSize, DWORD alignment, CRect& bar, CRect& slider,
                                CRect& rest);
    // id -1 takes the next free id; null when the window cannot be made.
    CZYSPSlider* CreateSlider(CRect rect, DWORD style, int id = -1);
    // Splits `target` (screen) for a part of `size`, at least `minSize`, on
    // `side`: the part and the rest in the dock site's client coordinates, and
    // the new slider between them (null when it cannot be made).
    CZYSPSlider* SplitBeside(const CRect& target, CSize size, CSize minSize, DWORD side, CRect& part, CRect& rest);
    BOOL InsertContainerBeside(CZYSPDockingControlBar* bar, CZYSPBarContainer* tree, DWORD alignment);
    void AddVisibleBarsAndSliders(CObList& bars, CObList& sliders) const;
    void RemoveVisibleBarsAndSliders();
    int GetNodeCount() const;
    BOOL IsEmpty() const { return m_lstControlBars.IsEmpty(); }
    int GetTotalRefCount() const;
    void NotifyEmpty();
    void RemoveInvalidBars();

    CZYSPBarContainer* GetRoot() const { return m_pRootContainer; }
    CZYSPSlider* GetDefaultSlider() const { return m_pDefaultSlider; }
    const CObList& GetBars() const { return m_lstControlBars; }
    const CObList& GetSliders() const { return m_lstSliders; }
    // A new node of the node class.
    CZYSPBarContainer* NewContainer(CZYSPDockingControlBar* first = nullptr, CZYSPDockingControlBar* second = nullptr,
                                    CZYSPSlider* slider = nullptr);

    // The thickness of a slider made by a split.
    static const int m_nSliderWidth = 4;
    // Kept between the default slider's drag and the client area's edge.
    static const int m_nAvailableSpaceInset = 4;
    // Shared by every manager.
    static int m_nNextSliderID;

protected:
    CObList m_lstControlBars;   // not owned, in layout order
    CObList m_lstSliders;       // windows owned through the nodes
    CZYSPBarContainer* m_pRootContainer = nullptr;   // owned while m_bDestroyRootContainer
    CRuntimeClass* m_pContainerRTC = nullptr;
    CZYSPSlider* m_pDefaultSlider = nullptr;          // owns this manager
    BOOL m_bDestroyRootContainer = TRUE;
    CWnd* m_pDockSite = nullptr;                      // not owned

    friend class CZYSPBarContainer;
};
