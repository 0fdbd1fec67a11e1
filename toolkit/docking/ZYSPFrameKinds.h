#pragma once
// Which toolkit frame a window is, and the dock manager it embeds. The bars'
// forwarding to their dock site and the docking utilities both ask here; each
// toolkit frame class joins the list with a registration object beside its
// code, so this file never names a frame class.

#include "classlib/Object.h"

#include <windows.h>

class CWnd;
class CZYSPDockManager;

// The order in which the frame kinds are tested. A dialog or property sheet
// is recognised between the MDI child and the OLE container frame.
enum class ZYSPFrameRank {
    frame = 1,
    mdiFrame,
    oleInPlaceFrame,
    oleDocInPlaceFrame,
    mdiChild,
    oleContainerFrame,
};

using ZYSPDockManagerOf = CZYSPDockManager* (*)(CWnd* frame);
// The frame's dock manager lays out the docking, then the frame its client
// area; deferInfo is the batch to go on with, or null.
using ZYSPAdjustDockingLayout = void (*)(CWnd* frame, HDWP deferInfo);

// A static object in the frame's source file; the kind leaves the list when
// the object goes.
class CZYSPFrameKindRegistration {
public:
    CZYSPFrameKindRegistration(CRuntimeClass* frameClass, ZYSPFrameRank rank, ZYSPDockManagerOf dockManagerOf,
                               ZYSPAdjustDockingLayout adjustDockingLayout);
    ~CZYSPFrameKindRegistration();
    CZYSPFrameKindRegistration(const CZYSPFrameKindRegistration&) = delete;
    CZYSPFrameKindRegistration& operator=(const CZYSPFrameKindRegistration&) = delete;

private:
    CRuntimeClass* m_frameClass;
};

// The registration of a frame class whose own GetDockManager() and
// AdjustDockingLayout(HDWP) serve as its kind's operations.
template <class Frame>
class CZYSPFrameKind : public CZYSPFrameKindRegistration {
public:
    CZYSPFrameKind(CRuntimeClass* frameClass, ZYSPFrameRank rank)
        : CZYSPFrameKindRegistration(frameClass, rank, &DockManagerOf, &AdjustLayout)
    {
    }

private:
    static CZYSPDockManager* DockManagerOf(CWnd* frame) { return &static_cast<Frame*>(frame)->GetDockManager(); }
    static void AdjustLayout(CWnd* frame, HDWP deferInfo) { static_cast<Frame*>(frame)->AdjustDockingLayout(deferInfo); }
};

// The dock manager of window when it is a toolkit frame whose rank lies in
// [first, last], the kinds tested by rank; null for anything else.
CZYSPDockManager* ZYSPFindFrameDockManager(CWnd* window, ZYSPFrameRank first = ZYSPFrameRank::frame,
                                           ZYSPFrameRank last = ZYSPFrameRank::oleContainerFrame);
// TRUE when window is one of the registered toolkit frames.
BOOL ZYSPIsToolkitFrame(CWnd* window);
// Re-lays out a toolkit frame's docking; FALSE when window is none.
BOOL ZYSPAdjustFrameDockingLayout(CWnd* window, HDWP deferInfo);
