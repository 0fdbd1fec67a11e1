#pragma once
// The split layout of a frame's panes: a binary tree whose leaves are pane
// windows and whose inner nodes are splitters, each placing its two children
// side by side or one above the other with a bar between them.

#include "classlib/Afx.h"

class CQVSplitterIFace;
class IQVGraphics;

// Thickness of every splitter bar, in pixels.
constexpr int kSplitBarThickness = 4;

// A node of the split tree. Mixed into pane windows; the defaults here are
// the leaf's behaviour over the node's window.
class CQVSplitItem {
public:
    CQVSplitItem() = default;
    CQVSplitItem(const CQVSplitItem&) = delete;
    CQVSplitItem& operator=(const CQVSplitItem&) = delete;
    // Unlinks the node from its splitter, which then lays out its other child alone.
    virtual ~CQVSplitItem();

    virtual bool CanSplit(int position, bool sideBySide);
    // Whether the node allows its splitter's bar to move by delta (positive
    // towards the splitter's second child); secondSide: the node lies after the bar.
    virtual bool CheckMinSize(int delta, bool sideBySide, bool secondSide);
    virtual bool IsCollapsible();
    virtual bool IsSplitter();
    virtual int Width();
    virtual int Height();
    virtual CPoint TopLeft();
    virtual CRect ClientRect();
    virtual CRect WindowRect();
    virtual void SetRect(const CRect& rect);
    // Sizes the node to width x height and moves it by (dx, dy).
    virtual void Layout(int width, int height, int dx, int dy);
    virtual int GetTotalWidth();
    virtual int GetTotalHeight();
    virtual void Hide();
    virtual void Show();
    virtual void HideAll();
    virtual void ShowAll();
    virtual CWnd* GetWindow();
    virtual const CWnd* GetWindow() const;
    virtual CWnd* GetWindowFor(int index);
    virtual const CWnd* GetWindowFor2(int index) const;
    virtual void ShiftResizeBy(int dx, int dy, int dw, int dh);
    // The node as a window; null when it is none.
    virtual CWnd* GetWindowObject();
    virtual const CWnd* GetWindowObject() const;
    // Moves by (dx, dy) and grows by (dw, dh) from the normal-position rectangle.
    virtual void MoveResize(int dx, int dy, int dw, int dh);
    virtual void RefreshWindows();
    // Along the axis of sideBySide: grows (or shrinks) by amount when resize,
    // moves by amount when move.
    virtual void ShiftResize(int amount, bool sideBySide, bool grow, bool move, bool resize);
    // Follows a bar that moved by amount; firstSide: the node lies before
    // the bar, so it grows at its far edge; else it moves and shrinks.
    virtual void AdjustToBarMove(int amount, bool sideBySide, bool firstSide);

    CQVSplitterIFace* GetSplitParent() const { return m_pSplitParent; }
    void SetSplitParent(CQVSplitterIFace* parent) { m_pSplitParent = parent; }
    void SetCollapsible(bool collapsible) { m_bCollapsible = collapsible; }
    int GetMinWidth() const { return m_nMinWidth; }
    int GetMinHeight() const { return m_nMinHeight; }
    void SetMinSize(int width, int height)
    {
        m_nMinWidth = width;
        m_nMinHeight = height;
    }

protected:
    // Sizes the node's window to width x height and moves it by (dx, dy)
    // from its normal position, with extra SetWindowPos flags.
    void PlaceBy(int width, int height, int dx, int dy, UINT extraFlags);

    CQVSplitterIFace* m_pSplitParent = nullptr;  // not owned
    bool m_bCollapsible = true;
    int m_nMinWidth = 0;
    int m_nMinHeight = 0;
};

// An inner node: two children on either side of a bar. Owns the children
// that are splitters; pane windows are only linked in.
class CQVSplitterIFace : public CQVSplitItem {
public:
    CQVSplitterIFace(bool sideBySide, int barLength);
    // Deletes the splitter descendants and unlinks the panes.
    ~CQVSplitterIFace() override;

    bool CheckMinSize(int delta, bool sideBySide, bool secondSide) override;
    bool IsCollapsible() override;
    bool IsSplitter() override;
    void Layout(int width, int height, int dx, int dy) override;
    int GetTotalWidth() override;
    int GetTotalHeight() override;
    void Hide() override;
    void Show() override;
    void HideAll() override;
    void ShowAll() override;
    void RefreshWindows() override;
    // A splitter moves only through AdjustToBarMove.
    void ShiftResize(int amount, bool sideBySide, bool grow, bool move, bool resize) override;
    void AdjustToBarMove(int amount, bool sideBySide, bool firstSide) override;

    // Moves the bar by delta along its axis; answers the second side's extent
    // afterwards (0 without children).
    virtual int MoveBar(int delta, bool sideBySide, bool firstSide);
    // Whether this splitter's own bar may move by delta: no child would get
    // smaller than its minimum.
    bool CanMoveBar(int delta);
    virtual bool IsSideBySide();
    virtual bool IsChildCollapsible(bool first);
    virtual void Collapse(bool towardFirst, CPoint point);
    virtual bool IsCollapsed();
    virtual void Restore();
    virtual void HideBar() = 0;
    virtual void ShowBar() = 0;
    // The range, in the parent window's coordinates, that the pointer may
    // drag the bar along.
    virtual void GetTrackLimits(int& low, int& high) = 0;
    // The nearest splitter up the tree with the given orientation, or null.
    virtual CQVSplitterIFace* FindAncestor(bool sideBySide);
    // Moves the bar by (dx, dy) and sizes it to width x height.
    virtual void PlaceBar(int dx, int dy, int width, int height) = 0;
    virtual BOOL CreateBarWindow(const CRect& rect, CWnd* parent, UINT id, bool visible) = 0;
    virtual void OnDraw(IQVGraphics& graphics) = 0;

    CQVSplitItem* GetFirst() const { return m_pFirst; }
    CQVSplitItem* GetSecond() const { return m_pSecond; }
    void SetChildren(CQVSplitItem* first, CQVSplitItem* second);
    // Puts now where old was linked; now may be null.
    void ReplaceChild(CQVSplitItem* old, CQVSplitItem* now);
    int GetBarLength() const { return m_nBarLength; }
    double GetRestoreRatio() const { return m_dRestoreRatio; }
    // The first child's share of both children's extent as last placed by a
    // split or a bar move: a resize shares the room by it, so a side that a
    // small window squeezed to nothing gets its part back as room returns.
    double GetLayoutShare() const { return m_dLayoutShare; }
    // Remembers the children's present extents as the layout share.
    void RememberLayoutShare();
    bool IsBarFirst() const { return m_bBarFirst; }
    void SetBarFirst(bool barFirst) { m_bBarFirst = barFirst; }

protected:
    // A node's extent along this splitter's axis, counting nested splitters whole.
    int AxisExtent(CQVSplitItem* node);

    CQVSplitItem* m_pFirst = nullptr;   // owned when a splitter
    CQVSplitItem* m_pSecond = nullptr;  // owned when a splitter
    bool m_bSideBySide;
    int m_nBarLength;
    double m_dRestoreRatio = 0.5;  // the first child's share, remembered on collapse
    double m_dLayoutShare = 0.5;   // the first child's share of the two, from the last placement
    bool m_bUserCollapsed = false; // the last placement was the user's collapse: shared by sizes
    CPoint m_ptRemembered;
    bool m_bBarFirst = false;
};

// Owns the root of one split tree and grows the tree by splitting its nodes.
class CQVSplitManager {
public:
    CQVSplitManager() = default;
    CQVSplitManager(const CQVSplitManager&) = delete;
    CQVSplitManager& operator=(const CQVSplitManager&) = delete;
    virtual ~CQVSplitManager();

    // Divides node into node and newNode with a visible bar at position
    // (pixels from node's left or top edge). Null, with nothing changed, when
    // a node is missing, node refuses, or the bar cannot be made.
    virtual CQVSplitterIFace* Split(CQVSplitItem* node, CQVSplitItem* newNode, bool nodeFirst, bool sideBySide,
                                    int position, CWnd* parent, UINT barId, bool barFirst);
    virtual CQVSplitterIFace* InsertSplitter(CQVSplitItem* node, CQVSplitItem* newNode, bool nodeFirst,
                                             bool sideBySide, int position, CWnd* parent, UINT barId, bool visible,
                                             bool barFirst);

    CQVSplitItem* GetRoot() const { return m_pRoot; }
    // The first pane of a new tree.
    void SetRoot(CQVSplitItem* root) { m_pRoot = root; }

protected:
    CQVSplitItem* m_pRoot = nullptr;  // owned when a splitter
};
