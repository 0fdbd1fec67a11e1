/*
 * Gives a caption button its size and rectangle and, while static objects are initialised,
 * registers a reader that copies the button's state into the facts the looks work from.
 */
#include "ZYSPCaptionButton.h"

#include "toolkit/commandbars/ZYSPLookReaders.h"
#include "toolkit/commandbars/ZYSPMenuImages.h"
#include "toolkit/commandbars/ZYSPVisualManager.h"

namespace {

const bool captionButtonFactsRead = ZYSPAddLookReader<ZYSPCaptionButtonReader>(
    [](const CZYSPCaptionButton& button, ZYSPCaptionButtonFacts& facts) {
        facts.hitTest = button.m_nHit;
        facts.rect = button.GetRect();
        facts.pushed = button.m_bPushed != FALSE;
        facts.hot = button.m_bFocused != FALSE;
    });

} // namespace

CRect CZYSPCaptionButton::GetRect() const
{
    // A hidden button keeps its origin but has no area, so a hit test on this rectangle can't
    // succeed.
    if (m_bHidden)
        return CRect(m_ptOrg, CSize(0, 0));
    return CRect(m_ptOrg, GetSize());
}

CSize CZYSPCaptionButton::GetSize()
{
    CSize size = CZYSPMenuImages::GetMenuImageSize();
    size.cx += 2 * m_nButtonMargin;
    size.cy += 2 * m_nButtonMargin;
    // The margins alone set the size when there is no visual manager.
    if (CZYSPVisualManager* look = CZYSPVisualManager::GetInstance())
        size += look->GetButtonExtraSize();
    return size;
}
