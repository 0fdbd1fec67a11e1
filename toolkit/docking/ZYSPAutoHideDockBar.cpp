/*
 * Lays auto-hide toolbars along one frame side in a single row, row 0. Docking the first bar
 * creates that row from the bar's thickness; later bars join it, and each docking ends in
 * RepositionRows, which places the bars from the corner offset on. The strip paints only its
 * background and leaves the buttons to the toolbars.
 */
#include "ZYSPAutoHideDockBar.h"

#include "ZYSPAutoHideToolBar.h"
#include "ZYSPDockBarRow.h"
#include "ZYSPGlobalData.h"

#include "classlib/DC.h"
#include "toolkit/commandbars/ZYSPControlBar.h"
#include "toolkit/commandbars/ZYSPLookReaders.h"
#include "toolkit/commandbars/ZYSPVisualManager.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CZYSPAutoHideDockBar, CZYSPDockBar)

int CZYSPAutoHideDockBar::m_nExtraSpace = 2;

namespace {

// The variable exists for its initializer, which registers the reader. The flag is ORed in so that
// kinds set by other readers stay.
const bool stripFactsRead = ZYSPAddLookReader<ZYSPBarReader>([](const CZYSPBaseControlBar& bar, ZYSPBarFacts& facts) {
    if (bar.IsKindOf(RUNTIME_CLASS(CZYSPAutoHideDockBar)))
        facts.kinds |= ZYSPBarAutoHideBar;
});

} // namespace

BEGIN_MESSAGE_MAP(CZYSPAutoHideDockBar, CZYSPDockBar)
    ON_WM_PAINT()
END_MESSAGE_MAP()

BOOL CZYSPAutoHideDockBar::CanAcceptBar(const CZYSPBaseControlBar* bar) const
{
    return bar && bar->IsKindOf(RUNTIME_CLASS(CZYSPAutoHideToolBar));
}

void CZYSPAutoHideDockBar::DockControlBar(CZYSPControlBar* bar, int, LPCRECT)
{
    // A bar already docked here is left alone, so m_bars holds it once.
    if (!bar || std::find(m_bars.begin(), m_bars.end(), bar) != m_bars.end())
        return;
    const CSize size = bar->CalcFixedLayout(FALSE, IsHorizontal());
    const int thickness = IsHorizontal() ? size.cy : size.cx;
    CZYSPDockBarRow* row = GetRowCount() > 0 ? GetRow(0) : nullptr;
    if (!row) {
        // A bar 20 thick makes a row of 20 + 2 = 22 with the default extra space.
        row = AddRow(nullptr, thickness + m_nExtraSpace);
        if (!row)
            return;
        // On the right and bottom strips the buttons keep to the frame edge.
        const BOOL farSide = (GetCurrentAlignment() & (CBRS_ALIGN_RIGHT | CBRS_ALIGN_BOTTOM)) != 0;
        row->SetExtraSpace(m_nExtraSpace, farSide);
    }
    row->AddControlBar(bar, 4);
    ShowWindow(SW_SHOWNOACTIVATE);
    m_bars.push_back(bar);
    CRect client;
    GetClientRect(&client);
    RepositionRows(client);
}

void CZYSPAutoHideDockBar::RepositionRows(const CRect&)
{
    if (GetRowCount() == 0)
        return;
    // With a corner offset of 22 and a margin of 4, for example, the row is arranged from 26 on.
    GetRow(0)->ArrangeAutoHideBars(m_nOffsetLeft + zyspGlobalData.autoHideStripMargin,
                                   zyspGlobalData.autoHideStripSpacing);
}

void CZYSPAutoHideDockBar::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CZYSPVisualManager::GetInstance()->OnFillBarBackground(&dc, this, client, client, FALSE);
}
