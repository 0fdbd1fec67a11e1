#pragma once
// CQVPrintPreviewView: the toolkit's print preview as the framework shows
// it: the frame maximised, the toolbar with text labels, and the first page
// the one the active document asks for.

#include "toolkit/frames/ZYSPPrintPreviewView.h"

class CQVPrintPreviewView : public CZYSPPrintPreviewView {
    DECLARE_DYNCREATE(CQVPrintPreviewView)
public:
    CQVPrintPreviewView() = default;

    // Activated: the active framework document's preview page.
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    // The button's label may change width: its surroundings repaint too.
    afx_msg void OnUpdateNumPage(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    UINT m_nLabelPages = 0;   // the pages shown when the button's label was last set
};
