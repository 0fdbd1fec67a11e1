// The status bar's pane layout, its size and its painting.

#include "ZYSPStatusBar.h"

#include "classlib/DC.h"
#include "toolkit/commandbars/ZYSPLookReaders.h"
#include "toolkit/commandbars/ZYSPVisualManager.h"
#include "toolkit/docking/ZYSPGlobalData.h"

#include <algorithm>

CFont* CZYSPStatusBar::GetPaneFont() const
{
    return m_hFont ? CFont::FromHandle(m_hFont) : &zyspGlobalData.regularFont;
}

// Works in two passes: the first finds the room left over, the second hands out rectangles from
// left to right. Both must count the same widths, so a change to the sums in one belongs in the
// other too.
void CZYSPStatusBar::AdjustLayout()
{
    if (!m_hWnd)
        return;
    CRect inside;
    GetClientRect(&inside);
    CalcInsideRect(inside, TRUE);
    const int insideHeight = inside.Height();

    const int gripSize = ::GetSystemMetrics(SM_CXVSCROLL) + 1;
    // The grip is never wider than the bar's inside height, and a bar without inside height gets
    // 0, which IsGripShown takes as no grip.
    m_cxSizeBox = std::max(gripSize < insideHeight ? gripSize : insideHeight, 0);
    const int gripInUse = m_bGripHidden ? 0 : m_cxSizeBox;
    inside.right -= gripInUse;
    // Without a grip the last pane may run into the right margin.
    const int limit = gripInUse ? inside.right : inside.right + m_cxRightBorder + 1;

    // Starting with one gap makes up for the gap counted after the last pane. With a gap of 2, an
    // inside width of 400 and text widths of 100 and 50, 402 - 106 - 56 leaves 240.
    int freeSpace = m_cxGap + inside.Width();
    for (int index = 0; index < m_nCount; ++index) {
        const StatusPaneInfo& pane = Panes()[index];
        freeSpace -= pane.cxText + pane.cxIcon + m_cxGap + 4;
        if (pane.cxText > 0 && pane.cxIcon > 0)
            freeSpace -= 4;
    }

    int left = inside.left;
    int lastRight = inside.left;
    for (int index = 0; index < m_nCount; ++index) {
        StatusPaneInfo& pane = Panes()[index];
        // A pane that would start at or past the limit gets an empty rectangle, which
        // DrawPaneBorder skips.
        if (left >= limit) {
            ::SetRectEmpty(&pane.rect);
            continue;
        }
        int width = pane.cxText + pane.cxIcon;
        if (pane.cxText > 0 && pane.cxIcon > 0)
            width += 4;
        // The first stretching pane takes all the free space and later ones find 0. In the example
        // above the first pane grows from 104 to 344 and the second ends exactly at 400. Negative
        // free space shrinks nothing; the panes are cut at the limit instead.
        if ((pane.nStyle & SBPS_STRETCH) && freeSpace > 0) {
            width += freeSpace;
            freeSpace = 0;
        }
        const int right = std::min(left + width + 4, limit);
        ::SetRect(&pane.rect, left, inside.top, right, inside.bottom);
        lastRight = right;
        left = right + m_cxGap;
    }

    if (gripInUse > 0)
        m_rectSizeBox.SetRect(lastRight, inside.top,
                              lastRight + std::min(m_cxSizeBox, m_cyTopBorder + insideHeight), inside.bottom);
    else
        m_rectSizeBox.SetRectEmpty();
}

CSize CZYSPStatusBar::CalcFixedLayout(BOOL, BOOL)
{
    int height = 0;
    if (HDC dc = ::GetDC(nullptr)) {
        HGDIOBJ oldFont = ::SelectObject(dc, GetPaneFont()->GetSafeHandle());
        TEXTMETRICW metrics = {};
        ::GetTextMetricsW(dc, &metrics);
        height = metrics.tmHeight;
        ::SelectObject(dc, oldFont);
        ::ReleaseDC(nullptr, dc);
    }
    for (int index = 0; index < m_nCount; ++index)
        height = std::max(height, Panes()[index].cyIcon);
    // Taking the borders off an empty rectangle leaves a negative height, so subtracting it adds
    // them. Text 16 high and a result of -3 give 16 + 3 + 4 = 23.
    CRect empty(0, 0, 0, 0);
    CalcInsideRect(empty, TRUE);
    return CSize(32767, height - empty.Height() + 4);
}

void CZYSPStatusBar::DoPaint(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    CRect clip;
    dc->GetClipBox(&clip);

    // Through a memory bitmap so that the panes never flicker; straight onto
    // the window when one cannot be made.
    CDC memoryDC;
    CBitmap memoryBitmap;
    CDC* paintDC = dc;
    HGDIOBJ oldBitmap = nullptr;
    if (memoryDC.CreateCompatibleDC(dc) && memoryBitmap.CreateCompatibleBitmap(dc, client.Width(), client.Height())) {
        oldBitmap = ::SelectObject(memoryDC.GetSafeHdc(), memoryBitmap.GetSafeHandle());
        // Panes outside the area being painted are skipped there too.
        memoryDC.IntersectClipRect(&clip);
        paintDC = &memoryDC;
    }

    CZYSPControlBar::DoPaint(paintDC);

    CFont* oldFont = paintDC->SelectObject(GetPaneFont());
    const int oldMode = paintDC->SetBkMode(TRANSPARENT);
    const COLORREF oldText = paintDC->SetTextColor(zyspGlobalData.buttonTextColor);
    const COLORREF oldBack = paintDC->SetBkColor(zyspGlobalData.buttonFaceColor);

    for (int index = 0; index < m_nCount; ++index)
        DrawPane(paintDC, &Panes()[index]);
    if (!m_rectSizeBox.IsRectEmpty())
        CZYSPVisualManager::GetInstance()->OnDrawStatusBarSizeBox(paintDC, this, m_rectSizeBox);

    paintDC->SetBkColor(oldBack);
    paintDC->SetTextColor(oldText);
    paintDC->SetBkMode(oldMode);
    paintDC->SelectObject(oldFont);

    // A saved bitmap means the panes were drawn off screen. It is selected back after the copy,
    // because memoryBitmap is destroyed before memoryDC and GDI does not delete a bitmap that is
    // still selected.
    if (oldBitmap) {
        dc->BitBlt(clip.left, clip.top, clip.Width(), clip.Height(), &memoryDC, clip.left, clip.top, SRCCOPY);
        ::SelectObject(memoryDC.GetSafeHdc(), oldBitmap);
    }
}

BOOL CZYSPStatusBar::DrawPaneBorder(CDC* dc, StatusPaneInfo* pane, CRect& inner)
{
    CRect rect(pane->rect);
    if (rect.IsRectEmpty() || !dc->RectVisible(&rect))
        return FALSE;
    CZYSPVisualManager::GetInstance()->OnDrawStatusBarPaneBorder(dc, this, rect, pane->nID, pane->nStyle);
    // The 2 pixels taken off each side are the 4 that AdjustLayout adds to the width: a pane with
    // text width 100 is 104 wide and keeps 100 inside.
    if (!(pane->nStyle & SBPS_NOBORDERS))
        rect.DeflateRect(2, 1);
    inner = rect;
    return TRUE;
}

void CZYSPStatusBar::DrawPane(CDC* dc, StatusPaneInfo* pane)
{
    CRect rect;
    if (!DrawPaneBorder(dc, pane, rect))
        return;

    if (pane->hImage && pane->cxIcon > 0) {
        // An icon taller than the pane starts at its top edge, not above it.
        const int top = rect.top + std::max((rect.Height() - pane->cyIcon) / 2, 0);
        ImageList_DrawEx(pane->hImage, pane->nCurrFrame, dc->GetSafeHdc(), rect.left, top, pane->cxIcon,
                         pane->cyIcon, CLR_NONE, CLR_NONE, ILD_NORMAL);
    }

    CRect textRect(rect);
    textRect.left += pane->cxIcon;
    if (pane->cxIcon > 0)
        textRect.left += 4;

    // A progress pane ends here, so its lpszText is not drawn; bProgressText is passed on with the
    // bar.
    if (pane->nProgressTotal > 0) {
        CRect bar(textRect);
        bar.DeflateRect(1, 1);
        const COLORREF barColor =
            pane->clrProgressBar == kZYSPDefaultColor ? ::GetSysColor(COLOR_HIGHLIGHT) : pane->clrProgressBar;
        CZYSPVisualManager::GetInstance()->OnDrawStatusBarProgress(dc, this, bar, pane->nProgressTotal,
                                                                   pane->nProgressCurr, barColor,
                                                                   pane->clrProgressBarDest, pane->clrProgressText,
                                                                   pane->bProgressText);
        return;
    }

    if (pane->lpszText && pane->cxText > 0) {
        COLORREF color = pane->clrText == kZYSPDefaultColor ? zyspGlobalData.buttonTextColor : pane->clrText;
        // The disabled style wins over a colour set for the pane.
        if (pane->nStyle & SBPS_DISABLED)
            color = zyspGlobalData.grayTextColor;
        const COLORREF oldColor = dc->SetTextColor(color);
        dc->DrawText(pane->lpszText, -1, &textRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        dc->SetTextColor(oldColor);
    }
}
