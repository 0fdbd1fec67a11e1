/*
 * Remembers where a bar was last docked and last floating, as container nodes, rectangles, a
 * percentage and window handles. Container nodes are held by reference count, so each stored
 * pointer is paired with one reference, while windows are kept as handles and looked up again when
 * needed.
 */
#include "ZYSPRecentDockInfo.h"

#include "ZYSPBarContainer.h"
#include "ZYSPSlider.h"

#include "classlib/Exceptions.h"
#include "toolkit/commandbars/ZYSPBaseControlBar.h"

void CZYSPRecentContainerInfo::ReleaseNode(CZYSPBarContainer*& node)
{
    // The caller's pointer is cleared before the count drops, so it no longer names the node when
    // the root clears out its empty nodes.
    if (!node)
        return;
    CZYSPBarContainer* released = node;
    node = nullptr;
    if (released->RemoveRef() <= 0)
        released->GetRoot()->ReleaseEmptyNodes();
}

void CZYSPRecentContainerInfo::StoreDockInfo(CZYSPBarContainer* node, CZYSPBaseControlBar* bar,
                                             CZYSPBaseControlBar* tabbedBar, int percent)
{
    TRY
        const CZYSPBaseControlBar* subject = tabbedBar ? tabbedBar : bar;
        // The new reference is taken before the old ones go, since node may be the very one
        // already held and could otherwise reach zero.
        if (node) {
            node->AddRef();
            m_bIsRecentLeftBar = node->IsFirstPane(subject);
        }
        // Both old nodes go, yet only one field is set below: the tab window's when tabbedBar is
        // given, else the bar's own. A null node leaves both empty.
        ReleaseNode(m_pRecentBarContainer);
        ReleaseNode(m_pRecentContaiterOfTabWnd);
        if (bar)
            bar->GetWindowRect(&m_rectDockedRect);
        (tabbedBar ? m_pRecentContaiterOfTabWnd : m_pRecentBarContainer) = node;
        m_nRecentPercent = percent;
    CATCH_ALL(e)
        // The store ends silently; fields not yet written keep their values.
    END_CATCH_ALL
}

void CZYSPRecentContainerInfo::CopyFrom(const CZYSPRecentContainerInfo& other)
{
    // Taking the reference first keeps a node that both objects share from dropping to zero in
    // between.
    if (other.m_pRecentBarContainer)
        other.m_pRecentBarContainer->AddRef();
    if (m_pRecentBarContainer)
        m_pRecentBarContainer->Release();
    m_pRecentBarContainer = other.m_pRecentBarContainer;
    m_rectDockedRect = other.m_rectDockedRect;
    m_nRecentPercent = other.m_nRecentPercent;

    if (other.m_pRecentContaiterOfTabWnd)
        other.m_pRecentContaiterOfTabWnd->AddRef();
    if (m_pRecentContaiterOfTabWnd)
        m_pRecentContaiterOfTabWnd->Release();
    m_pRecentContaiterOfTabWnd = other.m_pRecentContaiterOfTabWnd;

    m_lstRecentListOfBars.RemoveAll();
    for (POSITION at = other.m_lstRecentListOfBars.GetHeadPosition(); at;)
        m_lstRecentListOfBars.AddTail(other.m_lstRecentListOfBars.GetNext(at));
}

void CZYSPRecentDockInfo::CopyFrom(const CZYSPRecentDockInfo& other, BOOL dockedPart)
{
    // Only the chosen half is overwritten; the other keeps its values.
    if (dockedPart) {
        m_dwRecentAlignmentToFrame = other.m_dwRecentAlignmentToFrame;
        m_hRecentDefaultSlider = other.m_hRecentDefaultSlider;
        m_recentSliderInfo.CopyFrom(other.m_recentSliderInfo);
    } else {
        m_rectRecentFloatingRect = other.m_rectRecentFloatingRect;
        m_hRecentMiniFrame = other.m_hRecentMiniFrame;
        m_recentMiniFrameInfo.CopyFrom(other.m_recentMiniFrameInfo);
    }
}

void CZYSPRecentDockInfo::SetRecentSiblingList(const CList<HWND, HWND>& list, BOOL dockedPart)
{
    CList<HWND, HWND>& target = GetRecentSiblingList(dockedPart);
    // The target is emptied before list is read, so list must be a different object.
    target.RemoveAll();
    for (POSITION at = list.GetHeadPosition(); at;)
        target.AddTail(list.GetNext(at));
}

CZYSPSlider* CZYSPRecentDockInfo::GetRecentDefaultSlider() const
{
    if (!m_hRecentDefaultSlider || !::IsWindow(m_hRecentDefaultSlider))
        return nullptr;
    // The permanent map makes no temporary wrapper, and the cast gives null when the handle now
    // belongs to another kind of window.
    return DYNAMIC_DOWNCAST(CZYSPSlider, CWnd::FromHandlePermanent(m_hRecentDefaultSlider));
}
