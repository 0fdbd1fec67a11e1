#pragma once
// One two-part node of a container tree of docking panes. Here: its panes,
// children and parent, and the reference count by which recent dock places
// keep an emptied node alive until they let it go.

#include "classlib/Object.h"

class CZYSPBaseControlBar;

class CZYSPBarContainer : public CObject {
    DECLARE_DYNAMIC(CZYSPBarContainer)
public:
    explicit CZYSPBarContainer(CZYSPBarContainer* parent = nullptr);
    // Deletes the child nodes.
    ~CZYSPBarContainer() override;

    void AddRef() { ++m_nRefCount; }
    // Drops a reference; at 1 or less before the drop the node is released
    // when it is empty.
    void Release();
    // Drops a reference without releasing anything; answers the new count.
    int RemoveRef() { return --m_nRefCount; }
    int GetRefCount() const { return m_nRefCount; }

    // TRUE when bar is the node's first (left or top) pane.
    BOOL IsFirstPane(const CZYSPBaseControlBar* bar) const { return bar && bar == m_pFirstBar; }

    // Children first, then this node: a node that holds at most one item and
    // no reference hands that item to its parent and is deleted; the root
    // and the root's direct children stay.
    virtual void ReleaseEmptyNodes();
    CZYSPBarContainer* GetRoot();

    void SetBar(CZYSPBaseControlBar* bar, BOOL firstPart);
    // Takes ownership of child and makes this node its parent.
    void SetContainer(CZYSPBarContainer* child, BOOL firstPart);
    CZYSPBaseControlBar* GetBar(BOOL firstPart) const { return firstPart ? m_pFirstBar : m_pSecondBar; }
    CZYSPBarContainer* GetContainer(BOOL firstPart) const { return firstPart ? m_pFirstChild : m_pSecondChild; }
    CZYSPBarContainer* GetParentContainer() const { return m_pParent; }

protected:
    // Returns TRUE when the node was deleted.
    BOOL ReleaseEmptyNode();

    CZYSPBaseControlBar* m_pFirstBar = nullptr;    // not owned
    CZYSPBaseControlBar* m_pSecondBar = nullptr;   // not owned
    CZYSPBarContainer* m_pFirstChild = nullptr;    // owned
    CZYSPBarContainer* m_pSecondChild = nullptr;   // owned
    CZYSPBarContainer* m_pParent = nullptr;        // not owned; null for the root
    int m_nRefCount = 0;
};
