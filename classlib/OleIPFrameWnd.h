#pragma once
// The frames of a server active in place inside a container, thin: nothing
// activates in place here, but the toolkit's in-place frames derive from
// these. COleIPFrameWnd is the server's frame inside the container;
// COleDocIPFrameWnd the same for a document object; COleCntrFrameWnd wraps
// the container's own frame window while the server is active, so that the
// server's bars can live in it.

#include "classlib/FrameWnd.h"

class COleIPFrameWnd;

class COleCntrFrameWnd : public CFrameWnd {
    DECLARE_DYNAMIC(COleCntrFrameWnd)
public:
    explicit COleCntrFrameWnd(COleIPFrameWnd* pInPlaceFrame);

    // Places the server's bars that live in the container's frame; the
    // container's own windows stay where they are.
    void RecalcLayout(BOOL bNotify = TRUE) override;

    COleIPFrameWnd* m_pInPlaceFrame;    // not owned
};

class COleIPFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(COleIPFrameWnd)
public:
    COleIPFrameWnd() = default;
    ~COleIPFrameWnd() override;     // lets go of the container's windows, deletes the wrappers

    // Called to make the server's bars in the container's frame and
    // document frame; TRUE when it succeeded.
    virtual BOOL OnCreateControlBars(CFrameWnd* pWndFrame, CFrameWnd* pWndDoc);
    virtual BOOL OnCreateControlBars(CWnd* pWndFrame, CWnd* pWndDoc);

    // The container's frames while active in place (wrappers of windows that
    // are not ours); null otherwise, which here is always.
    COleCntrFrameWnd* m_pMainFrame = nullptr;   // owned while set
    COleCntrFrameWnd* m_pDocFrame = nullptr;    // owned while set
};

class COleDocIPFrameWnd : public COleIPFrameWnd {
    DECLARE_DYNCREATE(COleDocIPFrameWnd)
public:
    COleDocIPFrameWnd() = default;
};
