/*
 * Keeps a list of frame classes sorted by rank and answers questions about a window by finding the
 * first entry whose class it belongs to. Registration objects add and remove the entries; the
 * lookups then call the function pointers stored in the entry found, so no frame class is needed
 * here.
 */
#include "ZYSPFrameKinds.h"

#include "classlib/Wnd.h"

#include <algorithm>
#include <vector>

namespace {

struct FrameKind {
    CRuntimeClass* frameClass;
    ZYSPFrameRank rank;
    ZYSPDockManagerOf dockManagerOf;
    ZYSPAdjustDockingLayout adjustDockingLayout;
};

// Built on first use: frames register from their own static initialisers.
std::vector<FrameKind>& FrameKinds()
{
    static std::vector<FrameKind> kinds;
    return kinds;
}

// Both ends of the rank range count. The result points into the vector, so it holds only until a
// kind is added or removed.
const FrameKind* FindKind(CWnd* window, ZYSPFrameRank first, ZYSPFrameRank last)
{
    if (!window)
        return nullptr;
    for (const FrameKind& kind : FrameKinds()) {
        if (kind.rank < first || kind.rank > last)
            continue;
        if (window->IsKindOf(kind.frameClass))
            return &kind;
    }
    return nullptr;
}

} // namespace

CZYSPFrameKindRegistration::CZYSPFrameKindRegistration(CRuntimeClass* frameClass, ZYSPFrameRank rank,
                                                       ZYSPDockManagerOf dockManagerOf,
                                                       ZYSPAdjustDockingLayout adjustDockingLayout)
    : m_frameClass(frameClass)
{
    // The first registration creates the list inside its own constructor, so at exit the list
    // outlives the static registration objects and their destructors can still use it.
    auto& kinds = FrameKinds();
    const FrameKind kind{frameClass, rank, dockManagerOf, adjustDockingLayout};
    // Stable by rank, so that a derived frame kind is tested in its place.
    auto at = std::upper_bound(kinds.begin(), kinds.end(), kind,
                               [](const FrameKind& a, const FrameKind& b) { return a.rank < b.rank; });
    // An equal rank goes behind those already there: rank 3 added to 1, 3, 5 lands just before 5.
    kinds.insert(at, kind);
}

CZYSPFrameKindRegistration::~CZYSPFrameKindRegistration()
{
    auto& kinds = FrameKinds();
    // Matches by class alone, so if a class was registered twice, the first destructor removes
    // both entries.
    kinds.erase(std::remove_if(kinds.begin(), kinds.end(),
                               [this](const FrameKind& kind) { return kind.frameClass == m_frameClass; }),
                kinds.end());
}

CZYSPDockManager* ZYSPFindFrameDockManager(CWnd* window, ZYSPFrameRank first, ZYSPFrameRank last)
{
    const FrameKind* kind = FindKind(window, first, last);
    return kind ? kind->dockManagerOf(window) : nullptr;
}

BOOL ZYSPIsToolkitFrame(CWnd* window)
{
    return FindKind(window, ZYSPFrameRank::frame, ZYSPFrameRank::oleContainerFrame) != nullptr;
}

BOOL ZYSPAdjustFrameDockingLayout(CWnd* window, HDWP deferInfo)
{
    const FrameKind* kind = FindKind(window, ZYSPFrameRank::frame, ZYSPFrameRank::oleContainerFrame);
    // A kind may be registered without a layout function; the caller then gets FALSE, as for a
    // window that is no toolkit frame.
    if (!kind || !kind->adjustDockingLayout)
        return FALSE;
    kind->adjustDockingLayout(window, deferInfo);
    return TRUE;
}
