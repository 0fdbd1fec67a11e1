#pragma once
// The thin movable bar that every toolbar builds on: it only sets the
// smallest size a toolbar may shrink to and re-lays out its buttons after a
// stretch.

#include "toolkit/commandbars/ZYSPControlBar.h"

class CZYSPBaseToolBar : public CZYSPControlBar {
    DECLARE_DYNCREATE(CZYSPBaseToolBar)
public:
    CSize GetMinSize() const override;
    void OnAfterStretch(int delta) override;
};
