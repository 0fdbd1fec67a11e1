#pragma once
// CQVSplitFrame: a document window that lays its panes out through the split
// tree it owns, once per size change.

#include "framework/BaseFrame.h"
#include "framework/SplitLayout.h"

class CQVSplitFrame : public CQVBaseFrame, public CQVSplitManager {
    DECLARE_DYNCREATE(CQVSplitFrame)
public:
    CQVSplitFrame() = default;

protected:
    // Lays the tree out at the new client size, unless minimised or empty,
    // with the frame's window updates locked meanwhile.
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()
};
