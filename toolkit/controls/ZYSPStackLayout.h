#pragma once
// Where a stack tab window puts its page captions and its active page: the
// captions up to the active one stacked at the top, the active page below
// them, the later captions stacked at the bottom. Plain geometry, so that
// the tab window and its tests share one rule.

#include "classlib/Geometry.h"

#include <vector>

struct ZYSPStackLayout {
    CRect pageRect;                // the active page's window
    std::vector<CRect> captions;   // one per tab; empty when no caption shows
};

// client: the window's client rect; border: the tab window's border width;
// visibleTabs: how many tabs are visible; hideSingleTab: a single visible tab
// shows no caption.
ZYSPStackLayout ZYSPLayOutStack(const CRect& client, int border, int captionHeight, int tabCount, int activeTab,
                                int visibleTabs, bool hideSingleTab);

// The two areas where captions lie: the first caption and every following
// one that starts where the area ends form the top area; the first that does
// not starts the bottom area, which each later caption extends downwards.
void ZYSPStackTabAreas(const std::vector<CRect>& captions, CRect& top, CRect& bottom);
