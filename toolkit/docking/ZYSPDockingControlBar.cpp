#include "ZYSPDockingControlBar.h"

#include "ZYSPBarContainerManager.h"
#include "ZYSPSlider.h"

IMPLEMENT_DYNCREATE(CZYSPDockingControlBar, CZYSPControlBar)

CZYSPDockingControlBar::CZYSPDockingControlBar() = default;

CZYSPDockingControlBar::~CZYSPDockingControlBar() = default;

BOOL CZYSPDockingControlBar::CanAcceptBar(const CZYSPBaseControlBar* bar) const
{
    if (!bar)
        return FALSE;
    if (bar->IsDockingPane())
        return TRUE;
    CWnd* parent = bar->GetSafeHwnd() ? bar->GetParent() : nullptr;
    auto* parentBar = DYNAMIC_DOWNCAST(CZYSPBaseControlBar, parent);
    return parentBar && parentBar->IsDockingPane();
}

CSize CZYSPDockingControlBar::CalcFixedLayout(BOOL, BOOL)
{
    CRect rect;
    GetWindowRect(&rect);
    return rect.Size();
}

CZYSPSlider* CZYSPDockingControlBar::GetDefaultSlider() const
{
    if (!m_hDefaultSlider || !::IsWindow(m_hDefaultSlider))
        return nullptr;
    return DYNAMIC_DOWNCAST(CZYSPSlider, CWnd::FromHandlePermanent(m_hDefaultSlider));
}

void CZYSPDockingControlBar::SetDefaultSlider(HWND slider)
{
    if (slider == m_hDefaultSlider)
        return;
    if (CZYSPSlider* old = GetDefaultSlider()) {
        if (CZYSPBarContainerManager* manager = old->GetContainerManager())
            manager->RemoveControlBar(this);
    }
    m_hDefaultSlider = slider;
}
