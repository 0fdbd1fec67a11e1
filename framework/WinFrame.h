#pragma once
// CQVWinFrame: the Windows layer of a framework document window, a toolkit
// MDI child frame whose client is its view and the page frame's two
// scroller bars.

#include "framework/WinBasePageFrame.h"

#include "toolkit/frames/ZYSPMDIChildWnd.h"

class CQVWinFrame : public CZYSPMDIChildWnd, public CQVWinBasePageFrame {
    DECLARE_DYNCREATE(CQVWinFrame)
public:
    // The frame's window style, whatever the toolkit frame prepared:
    // child, visible, maximised, overlapped, document name in the title.
    static constexpr DWORD kFrameStyle = WS_CHILD | WS_VISIBLE | WS_MAXIMIZE | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE;

    CQVWinFrame() = default;

    // Handed to the page frame with the scroll bars; no meaning here.
    virtual int GetScrollBarMode() { return 0; }

    BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
    // The view, then the scroller bars.
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    void ActivateFrame(int nCmdShow = -1) override;

protected:
    DECLARE_MESSAGE_MAP()
};
