#pragma once
// One two-part node of the container tree that lays out the docking panes of
// a frame side: the first (left or top) and the second part each hold a pane
// or a child node, with a slider between them. The node remembers the share
// of its first part and keeps itself, while recent dock places reference it,
// for a pane that comes back.

#include "classlib/Geometry.h"
#include "classlib/List.h"
#include "classlib/Object.h"

#include <windows.h>

class CArchive;
class CWnd;
class CZYSPBarContainerManager;
class CZYSPBaseControlBar;
class CZYSPDockingControlBar;
class CZYSPSlider;

class CZYSPBarContainer : public CObject {
    DECLARE_DYNAMIC(CZYSPBarContainer)
public:
    explicit CZYSPBarContainer(CZYSPBarContainerManager* manager = nullptr, CZYSPDockingControlBar* firstBar = nullptr,
                               CZYSPDockingControlBar* secondBar = nullptr, CZYSPSlider* slider = nullptr);
    // Deletes the child nodes and destroys the slider unless it is a
    // default slider.
    ~CZYSPBarContainer() override;
    CZYSPBarContainer(const CZYSPBarContainer&) = delete;
    CZYSPBarContainer& operator=(const CZYSPBarContainer&) = delete;

    // What Find looks for.
    enum Kind { firstBarKind, secondBarKind, sliderKind, containerKind };

    // ---- Virtual operations, in their order ----
    // Union on screen of the parts that count (visible, includeHidden, or
    // the tree of an auto-hide slider).
    virtual void GetWindowRect(CRect& rect, BOOL includeHidden = FALSE) const;
    virtual void GetMinSize(CSize& size) const;
    virtual void GetMinSizeFirst(CSize& size) const;
    virtual void GetMinSizeSecond(CSize& size) const;
    virtual int GetResizeStep() const;
    // On hiding, the other part takes the node's whole rectangle.
    virtual void OnShowBar(CZYSPDockingControlBar* bar, BOOL show);
    virtual BOOL RemoveBar(CZYSPDockingControlBar* bar);
    virtual void DeleteBar(CZYSPDockingControlBar* bar, BOOL firstPart);
    virtual void StoreRecentDockInfo(CZYSPDockingControlBar* bar);
    // Lays the parts out one after the other from (left, top), dock-site
    // client coordinates, keeping their sizes.
    virtual void Move(CPoint topLeft);
    void Serialize(CArchive& ar) override;

    // ---- Layout ----
    // rect in the dock site's client coordinates.
    void ResizeContainer(CRect rect, HDWP& hdwp, BOOL redraw = FALSE);
    void CalcRecentBarPercent();
    // Grows (delta > 0) or shrinks the node along one axis at one edge;
    // answers the change made. horizontal: along x; secondEdge: the right or
    // bottom edge moves, else the left or top.
    int StretchContainer(int delta, BOOL horizontal, BOOL secondEdge, BOOL moveSlider, HDWP& hdwp);
    // The inner slider moved by offset: the first part grows, the second
    // shrinks, neither below its minimum.
    int OnMoveInternalSlider(int offset, HDWP& hdwp);
    // One part's far (first) or near (second) edge moves by offset.
    void ResizePartOfContainer(int offset, BOOL firstPart, HDWP& hdwp);
    // Puts bar back into this node from its recent place; answers bar.
    CZYSPBaseControlBar* AddRecentBar(CZYSPDockingControlBar* bar);
    // A copy for a moving group: visible panes and a visible slider go to
    // the copy, hidden ones stay here.
    CZYSPBarContainer* Copy(CZYSPBarContainer* newParent);

    // ---- The tree ----
    // Pre-order, first part before second.
    CZYSPBarContainer* Find(const CObject* object, Kind kind);
    void AddSubContainer(CZYSPBarContainer* node, BOOL firstPart) { SetContainer(node, firstPart); }
    void SetBar(CZYSPDockingControlBar* bar, BOOL firstPart);
    // Takes ownership of child and makes this node its parent.
    void SetContainer(CZYSPBarContainer* child, BOOL firstPart);
    void SetSlider(CZYSPSlider* slider) { m_pSlider = slider; }
    void SetParentContainer(CZYSPBarContainer* parent) { m_pParent = parent; }
    void SetManager(CZYSPBarContainerManager* manager) { m_pManager = manager; }
    CZYSPDockingControlBar* GetBar(BOOL firstPart) const { return firstPart ? m_pFirstBar : m_pSecondBar; }
    CZYSPBarContainer* GetContainer(BOOL firstPart) const { return firstPart ? m_pFirstChild : m_pSecondChild; }
    CZYSPBarContainer* GetParentContainer() const { return m_pParent; }
    CZYSPSlider* GetSlider() const { return m_pSlider; }
    CZYSPBarContainerManager* GetManager() const { return m_pManager; }
    CZYSPBarContainer* GetRoot();
    // No pane anywhere below.
    BOOL IsEmpty() const;
    BOOL HasVisibleBar() const;
    BOOL IsFirstPartEmpty(BOOL checkVisibility) const { return IsPartEmpty(TRUE, checkVisibility); }
    BOOL IsSecondPartEmpty(BOOL checkVisibility) const { return IsPartEmpty(FALSE, checkVisibility); }
    // Children first: a slider shows exactly when both parts show something.
    void UpdateSliderVisibility();
    // TRUE when bar is the node's first (left or top) pane.
    BOOL IsFirstPane(const CZYSPBaseControlBar* bar) const;
    // A horizontal slider stacks the parts; without a slider the saved
    // orientation tells.
    BOOL IsSliderHorz() const;
    int GetPercent() const { return m_nPercent; }
    void SetPercent(int percent) { m_nPercent = percent; }

    // ---- Emptied nodes ----
    void AddRef() { ++m_nRefCount; }
    // Drops a reference; at 1 or less before the drop the node is released
    // when it is empty.
    void Release();
    // Drops a reference without releasing anything; answers the new count.
    int RemoveRef() { return --m_nRefCount; }
    int GetRefCount() const { return m_nRefCount; }
    // Children first, then this node; the manager's default slider is told
    // at the end when a node could not go for lack of a parent below the root.
    virtual void ReleaseEmptyNodes();
    enum ReleaseResult { kept, deleted, notifyManager };
    // A node holding at most one item and no reference hands that item to
    // its parent and is deleted, unless its parent is the root or its slider
    // the default one: then the manager is to be told.
    ReleaseResult ReleaseEmptyNode();
    int GetNodeCount() const;
    int GetTotalRefCount() const;
    void DeleteChildren();

    // ---- Loading ----
    // A pane read by id finds its slot.
    BOOL SetBarByID(int id, CZYSPDockingControlBar* bar);
    // Panes whose ids matched no bar are forgotten.
    void RemoveInvalidBars();
    // The ids read from a stored layout.
    int GetSavedBarID(BOOL firstPart) const { return firstPart ? m_nSavedLeftBarID : m_nSavedRightBarID; }
    // The tabbed pane read with a tab of that id, in this node or below.
    CZYSPDockingControlBar* FindTabbedBarByTabID(UINT tabID) const;
    // The tab ids read with a part's tabbed pane.
    const CList<UINT, UINT>& GetSavedTabIDs(BOOL firstPart) const;

protected:
    // How the parts share the node now: its extent, the first part's extent
    // (adjusted for a part that has just reappeared), the stored percentage
    // to use when the size does not change (-1: none) and the ratio.
    struct Share {
        int current = 0;
        int first = 0;
        int stored = -1;
        double ratio = 50.0;
    };
    Share CurrentShare() const;
    // A part's rectangle on screen: its pane's (an empty one counts with the
    // pane's minimum size) united with its child's.
    CRect PartRect(BOOL firstPart) const;
    BOOL IsPartPresent(BOOL firstPart) const { return !IsPartEmpty(firstPart, FALSE); }
    BOOL IsPartEmpty(BOOL firstPart, BOOL checkVisibility) const;
    BOOL IsPartVisible(BOOL firstPart) const;
    // Visible, or laid out as if visible in an auto-hide slider's tree.
    BOOL Counts(const CWnd* window) const;
    BOOL IsAutoHideTree() const;
    // The stored percentage of a part, 0 and 100 read as 50.
    int StoredPercent(BOOL firstPart) const;
    // Moves a part's pane and child to rect (dock-site client coordinates).
    void PlacePart(BOOL firstPart, CRect rect, int percent, HDWP& hdwp, BOOL redraw);
    CWnd* DockSite() const;
    // TRUE when the manager is to be told.
    BOOL ReleaseEmptyNodesWalk();
    // A part's pane: its id, or the tabbed-pane block for a tabbed pane
    // without an id; 0 for none.
    void StorePart(CArchive& ar, CZYSPDockingControlBar* bar);
    // The part's stored id; a tabbed-pane block makes the tabbed pane again
    // and takes it into the part (answering -1).
    int LoadPart(CArchive& ar, BOOL firstPart);
    // A slider made from the saved style and size, when one is missing.
    void RestoreSlider();

    CZYSPDockingControlBar* m_pFirstBar = nullptr;    // not owned
    CZYSPDockingControlBar* m_pSecondBar = nullptr;   // not owned
    CZYSPSlider* m_pSlider = nullptr;                 // window owned unless default
    CZYSPBarContainer* m_pFirstChild = nullptr;       // owned
    CZYSPBarContainer* m_pSecondChild = nullptr;      // owned
    CZYSPBarContainer* m_pParent = nullptr;           // not owned; null for the root
    CZYSPBarContainerManager* m_pManager = nullptr;   // not owned
    int m_nPercent = 50;
    BOOL m_bSavedSliderHorz = FALSE;
    int m_nRefCount = 0;
    DWORD m_dwSavedSliderStyle = 0;
    CRect m_rectSavedSliderRect;
    int m_nSavedLeftBarID = -1;
    int m_nSavedRightBarID = -1;
    int m_nSavedSliderID = -1;
    CList<UINT, UINT> m_lstFirstTabIDs;
    CList<UINT, UINT> m_lstSecondTabIDs;

    friend class CZYSPBarContainerManager;
};
