/*
 * Both functions rest on the gap the page makes between captions: ZYSPLayOutStack leaves it after
 * the active caption, and ZYSPStackTabAreas later finds the two runs of captions again from their
 * rectangles alone, by looking for the first one that does not touch its predecessor.
 */
#include "ZYSPStackLayout.h"

ZYSPStackLayout ZYSPLayOutStack(const CRect& client, int border, int captionHeight, int tabCount, int activeTab,
                                int visibleTabs, bool hideSingleTab)
{
    ZYSPStackLayout layout;
    CRect inside = client;
    inside.DeflateRect(border + 1, border + 1);
    layout.pageRect = inside;
    layout.captions.assign(static_cast<size_t>(tabCount > 0 ? tabCount : 0), CRect(0, 0, 0, 0));
    if (visibleTabs <= 1 && hideSingleTab)
        return layout;
    layout.pageRect.DeflateRect(0, 1);
    int y = inside.top;
    for (int i = 0; i < tabCount; ++i) {
        layout.captions[static_cast<size_t>(i)] =
            CRect(inside.left, y, inside.left + inside.Width() + 1, y + captionHeight);
        // With a client of 100 by 200, no border and three captions of 20, the middle one active,
        // inside runs from 1 to 199, the captions take 1-21, 21-41 and 180-200, and the page takes
        // 41-179.
        if (i == activeTab) {
            layout.pageRect.top = y + captionHeight;
            // The later captions fill the area up to its bottom.
            y = inside.bottom - (tabCount - i - 1) * captionHeight + 1;
            layout.pageRect.bottom = y - 1;
        } else {
            y += captionHeight;
        }
    }
    return layout;
}

void ZYSPStackTabAreas(const std::vector<CRect>& captions, CRect& top, CRect& bottom)
{
    top.SetRectEmpty();
    bottom.SetRectEmpty();
    bool inTop = true;
    for (size_t i = 0; i < captions.size(); ++i) {
        const CRect& caption = captions[i];
        if (i == 0) {
            top = caption;
            continue;
        }
        if (inTop && caption.top == top.bottom) {
            top.bottom = caption.bottom;
            continue;
        }
        if (inTop) {
            inTop = false;
            bottom = caption;
            continue;
        }
        bottom.bottom += caption.Height();
    }
}
