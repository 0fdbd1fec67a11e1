#pragma once
// CQVSplitView: a framework view that is also a pane of its frame's split
// layout.

#include "framework/SplitLayout.h"
#include "framework/View.h"

class CQVSplitView : public CQVView, public CQVSplitItem {
    DECLARE_DYNCREATE(CQVSplitView)
public:
    CQVSplitView() = default;

    // Told of a change of the pane's place in the layout; nothing here.
    virtual void OnSplitChanged(int /*nFirst*/, int /*nSecond*/) {}

    bool CanSplit(int /*position*/, bool /*sideBySide*/) override { return true; }
};
