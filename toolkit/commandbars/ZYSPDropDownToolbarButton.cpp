// The drop-down toolbar button: its record, the current command, click and
// hold, its drawing and its menu item.

#include "ZYSPDropDownToolbarButton.h"

#include "ZYSPPopupMenuBar.h"
#include "ZYSPToolBarImages.h"
#include "ZYSPToolbarMenuButton.h"
#include "ZYSPVisualManager.h"

#include "toolkit/docking/ZYSPGlobalData.h"

#include "classlib/Archive.h"
#include "classlib/Menu.h"

IMPLEMENT_SERIAL(CZYSPDropDownToolbarButton, CZYSPToolbarButton, VERSIONABLE_SCHEMA | 1)

CZYSPDropDownToolbarButton* CZYSPDropDownToolbarButton::s_pPendingButton = nullptr;

namespace {

constexpr UINT kNoCommand = static_cast<UINT>(-1);

// Items of the toolbar customisation context menu that mean nothing for a
// button whose image and text come from another toolbar.
constexpr UINT kCustomizeCopyImage = 16911;        // "&Copy Button Image"
constexpr UINT kCustomizeAppearance = 16913;       // "&Button Appearance..."
constexpr UINT kCustomizeImage = 16914;            // "&Image"
constexpr UINT kCustomizeText = 16915;             // "&Text"
constexpr UINT kCustomizeImageAndText = 16916;     // "Image &and Text"

BOOL IsRealCommand(UINT id)
{
    return id != 0 && id != kNoCommand;
}

CZYSPToolBarImages& NormalStripOf(CZYSPToolBar& bar)
{
    // The same choice as in the frame's OnCreate: a locked bar has its own strips, others draw
    // from the shared ones.
    return bar.IsLocked() ? bar.GetOwnImages(ZYSPStripNormal) : CZYSPToolBar::GetSharedImages(ZYSPStripNormal);
}

} // namespace

CZYSPDropDownToolbarButton::CZYSPDropDownToolbarButton()
{
    // The borrowed images never reach the command manager.
    m_bLocked = TRUE;
}

CZYSPDropDownToolbarButton::CZYSPDropDownToolbarButton(LPCWSTR name, CZYSPToolBar* toolbar)
    : CZYSPToolbarButton(0, -1, nullptr, FALSE, TRUE), m_pToolBar(toolbar), m_strName(name ? name : L"")
{
}

CZYSPDropDownToolbarButton::~CZYSPDropDownToolbarButton()
{
    // The timer callback reaches the button through s_pPendingButton, and the frame through
    // m_pParentBtn. Both links must be cut here, or a later tick or the frame's closing would use
    // a deleted button.
    KillHoldTimer();
    CloseFrame();
}

// ---- The record ----

void CZYSPDropDownToolbarButton::Serialize(CArchive& ar)
{
    CZYSPToolbarButton::Serialize(ar);
    if (ar.IsStoring()) {
        // The toolbar is stored by resource id, as a pointer means nothing in another run.
        const LONG resourceId = m_pToolBar ? static_cast<LONG>(m_pToolBar->GetResourceID()) : 0;
        ar << resourceId << m_strName << static_cast<LONG>(m_iSelectedImage);
        return;
    }
    LONG resourceId = 0, image = 0;
    CString name;
    ar >> resourceId >> name >> image;
    m_strName = name;
    m_iSelectedImage = image;
    m_pToolBar = nullptr;
    // The toolbar must already have its window when the button is loaded. The first live drop-down
    // toolbar with the id is taken; an ordinary toolbar with the same id does not count. Without a
    // match the pointer stays null, and the button draws its triangle but opens nothing.
    if (resourceId != 0) {
        const CObList& bars = CZYSPToolBar::GetAllToolbars();
        for (POSITION pos = bars.GetHeadPosition(); pos && !m_pToolBar;) {
            auto* bar = DYNAMIC_DOWNCAST(CZYSPDropDownToolBar, bars.GetNext(pos));
            if (bar && bar->GetSafeHwnd() && bar->GetResourceID() == static_cast<UINT>(resourceId))
                m_pToolBar = bar;
        }
    }
    // Works out the image again from the toolbar as it is now, replacing the stored one. The
    // stored value is still read, to keep the archive in step.
    SetDefaultCommand(m_nID);
}

// ---- The current command ----

void CZYSPDropDownToolbarButton::SetDefaultCommand(UINT id)
{
    // The id is taken even when the toolbar has no such button; the image is then 0 from the
    // ordinary strip.
    m_nID = id;
    m_iSelectedImage = 0;
    m_bLocalUserButton = FALSE;
    if (!m_pToolBar)
        return;
    // Counts buttons without separators, as the strip holds no image for those. With the buttons
    // A, separator, B, C, the command of C gives image 2.
    int position = 0;
    const CObList& buttons = m_pToolBar->GetAllButtons();
    for (POSITION pos = buttons.GetHeadPosition(); pos;) {
        const auto* button = static_cast<const CZYSPToolbarButton*>(buttons.GetNext(pos));
        if (button->IsSeparator())
            continue;
        if (button->m_nID == id) {
            m_bLocalUserButton = button->m_bUserButton;
            // A resource toolbar gives its buttons their positions as images.
            m_iSelectedImage = m_bLocalUserButton ? button->m_iUserImage : position;
            return;
        }
        ++position;
    }
}

void CZYSPDropDownToolbarButton::CopyFrom(const CZYSPToolbarButton& source)
{
    // A source of another class leaves the toolbar, name and image as they are. The hold timer and
    // the open frame are not copied: they stay with the source button.
    const auto* dropDown = dynamic_cast<const CZYSPDropDownToolbarButton*>(&source);
    if (dropDown) {
        m_pToolBar = dropDown->m_pToolBar;
        m_strName = dropDown->m_strName;
        m_iSelectedImage = dropDown->m_iSelectedImage;
        m_bLocalUserButton = dropDown->m_bLocalUserButton;
    }
    m_bDragFromCollection = FALSE;
}

// ---- On a bar ----

void CZYSPDropDownToolbarButton::OnChangeParentWnd(CWnd* parent)
{
    CZYSPToolbarButton::OnChangeParentWnd(parent);
    m_pWndParent = parent;
    // The button shows an image and no text of its own. The user flag is cleared as well, because
    // OnDraw sets it just for the length of the inner drawing.
    m_bText = FALSE;
    m_strText.Empty();
    m_bUserButton = FALSE;
}

BOOL CZYSPDropDownToolbarButton::IsOnBar(const char* className) const
{
    return m_pWndParent && ZYSPIsKindOfClassNamed(m_pWndParent, className);
}

CSize CZYSPDropDownToolbarButton::OnCalculateSize(CDC* dc, const CSize& defaultSize, BOOL horizontal)
{
    // Id 0 means no command chosen yet, so the toolbar's first item becomes the current one before
    // measuring.
    if (m_nID == 0 && m_pToolBar && m_pToolBar->GetCount() > 0)
        SetDefaultCommand(m_pToolBar->GetItemID(0));
    // Measured as an image button showing the current image.
    const int image = m_iImage;
    const BOOL showImage = m_bImage;
    // The base class measures from these two members, so they are lent the current image and put
    // back right after the call.
    m_iImage = m_iSelectedImage;
    m_bImage = TRUE;
    CSize size = CZYSPToolbarButton::OnCalculateSize(dc, defaultSize, horizontal);
    m_iImage = image;
    m_bImage = showImage;
    // Room for the triangle at the right: a base width of 23 becomes 27, or 32 with large icons.
    size.cx += CZYSPToolBar::IsLargeIcons() ? 9 : 4;
    return size;
}

BOOL CZYSPDropDownToolbarButton::IsExtraSize() const
{
    // Answers FALSE while OnDraw runs the base class's drawing, so that the inner image is treated
    // as that of a plain button.
    return m_bExtraSize && !m_bInternalDraw;
}

void CZYSPDropDownToolbarButton::OnDraw(CDC* dc, const CRect& rect, CZYSPToolBarImages*, BOOL horizontal,
                                        BOOL customizeMode, BOOL highlighted, BOOL drawBorder, BOOL grayDisabled)
{
    // The whole rectangle, including the triangle's strip, is filled here. The inner drawing
    // covers just imageArea and has its own fill turned off.
    FillInterior(dc, rect, highlighted);
    const BOOL large = CZYSPToolBar::IsLargeIcons();
    CRect imageArea = rect;
    imageArea.right -= large ? 8 : 4;

    if (m_pToolBar) {
        m_bInternalDraw = TRUE;
        CZYSPToolBarImages* userStrip = CZYSPToolBar::GetUserImages();
        CZYSPToolBarImages* strip = m_bLocalUserButton && userStrip ? userStrip : &NormalStripOf(*m_pToolBar);
        // The strip's transparent colour has to follow the current button face colour; it is set
        // again just when the two differ.
        if (strip->GetTransparentColor() != zyspGlobalData.buttonFaceColor)
            strip->SetTransparentColor(zyspGlobalData.buttonFaceColor);
        const CSize imageSize = m_pToolBar->GetImageSize();
        CZYSPDrawState state;
        // A successful PrepareDraw is paired with EndDraw below. When it fails the image is left
        // out, but the triangle and the border are still drawn.
        if (strip->PrepareDraw(state, imageSize.cx, imageSize.cy)) {
            const BOOL showImage = m_bImage;
            const BOOL disableFill = m_bDisableFill;
            const BOOL userButton = m_bUserButton;
            // Both indices get the current image, since m_bUserButton decides which of them
            // applies. The border is suppressed in the inner call because it is drawn further down
            // around the full rectangle.
            m_iImage = m_iUserImage = m_iSelectedImage;
            m_bImage = TRUE;
            m_bDisableFill = TRUE;
            m_bUserButton = m_bLocalUserButton;
            CZYSPToolbarButton::OnDraw(dc, imageArea, strip, horizontal, customizeMode, highlighted, FALSE,
                                       grayDisabled);
            // The indices go back to -1, meaning no image of its own, while the three flags return
            // to their saved values.
            m_iImage = m_iUserImage = -1;
            m_bImage = showImage;
            m_bDisableFill = disableFill;
            m_bUserButton = userButton;
            strip->EndDraw(state);
        }
        m_bInternalDraw = FALSE;
    }

    // The drop-down mark in the bottom-right corner.
    const int d = large ? 14 : 7;
    // A right-angled triangle with its square corner at the bottom right. With small icons and a
    // rectangle ending at 30, 22, its corners are (22,19), (27,19) and (27,14); a pressed button
    // moves them all by one pixel.
    const int s = large ? 7 : 4;
    const int p = (m_nStyle & TBBS_PRESSED) ? 1 : 0;
    const POINT triangle[] = {
        {rect.right - d - 1 + p, rect.bottom - s + 1 + p},
        {rect.right - s + 1 + p, rect.bottom - s + 1 + p},
        {rect.right - s + 1 + p, rect.bottom - d - 1 + p},
    };
    // The null pen leaves the outline out, so the brush alone makes the shape. The previous pen
    // and brush are selected back afterwards; a stock object needs no deleting.
    HGDIOBJ oldPen = ::SelectObject(dc->GetSafeHdc(), ::GetStockObject(NULL_PEN));
    HGDIOBJ oldBrush = ::SelectObject(dc->GetSafeHdc(), zyspGlobalData.darkShadowBrush.GetSafeHandle());
    ::Polygon(dc->GetSafeHdc(), triangle, 3);
    ::SelectObject(dc->GetSafeHdc(), oldBrush);
    ::SelectObject(dc->GetSafeHdc(), oldPen);

    if (customizeMode || !HaveHotBorder() || !drawBorder)
        return;
    CZYSPVisualManager* look = CZYSPVisualManager::GetInstance();
    // An open frame counts as pressed, so the button keeps its border while its toolbar is shown.
    // Without a real command the highlighted border stands in for the pressed one.
    if (m_pPopupMenu || (m_nStyle & (TBBS_CHECKED | TBBS_PRESSED)))
        look->OnDrawButtonBorder(dc, this, rect, IsRealCommand(m_nID) ? ButtonsIsPressed : ButtonsIsHighlighted);
    else if (highlighted && !(m_nStyle & (TBBS_CHECKED | TBBS_DISABLED | TBBS_INDETERMINATE)))
        look->OnDrawButtonBorder(dc, this, rect, ButtonsIsHighlighted);
}

int CZYSPDropDownToolbarButton::OnDrawOnCustomizeList(CDC* dc, const CRect& rect, BOOL selected)
{
    // The button's text is emptied when it is put on a bar, so the list entry borrows the name for
    // the length of this call.
    const CString text = m_strText;
    m_strText = m_strName;
    const int width = CZYSPToolbarButton::OnDrawOnCustomizeList(dc, rect, selected);
    m_strText = text;
    return width;
}

// ---- Click and hold ----

void CZYSPDropDownToolbarButton::KillHoldTimer()
{
    // A timer is known by its window and id together, so it is killed on the window it was set
    // for. If that window is gone, Windows has removed the timer with it and just the id is
    // cleared.
    if (m_uiTimer != 0) {
        if (m_pWndParent && m_pWndParent->GetSafeHwnd())
            ::KillTimer(m_pWndParent->GetSafeHwnd(), m_uiTimer);
        m_uiTimer = 0;
    }
    // Another button may have become the pending one meanwhile; its entry must stay.
    if (s_pPendingButton == this)
        s_pPendingButton = nullptr;
}

void CZYSPDropDownToolbarButton::CloseFrame()
{
    CZYSPDropDownFrame* frame = m_pPopupMenu;
    if (!frame)
        return;
    // Both links are cut before the window goes. The frame's OnDestroy then returns early and
    // sends the bar no release, and the frame deletes itself without touching this button.
    m_pPopupMenu = nullptr;
    frame->m_pParentBtn = nullptr;
    if (frame->GetSafeHwnd())
        frame->DestroyWindow();
}

void CALLBACK CZYSPDropDownToolbarButton::HoldTimerProc(HWND window, UINT, UINT_PTR, DWORD)
{
    // The callback gets no object, and all buttons use the same timer id, so the pending button is
    // found through the static pointer. Its timer is still marked as running, which takes OnClick
    // to its second stage.
    if (s_pPendingButton)
        s_pPendingButton->OnClick(CWnd::FromHandle(window), FALSE);
}

BOOL CZYSPDropDownToolbarButton::OnClick(CWnd* bar, BOOL delay)
{
    // Works in two stages. A press finds no timer, starts one and returns; 500 ms later
    // HoldTimerProc calls again, and the code below stops the timer and opens the frame, or closes
    // one already open. A release in between ends in OnClickUp, which stops the timer first.
    if (m_uiTimer == 0) {
        const HWND timerWindow = m_pWndParent ? m_pWndParent->GetSafeHwnd() : bar ? bar->GetSafeHwnd() : nullptr;
        if (!timerWindow)
            return FALSE;
        // Remembered before the timer starts, because KillHoldTimer looks for the timer on this
        // window.
        if (!m_pWndParent)
            m_pWndParent = bar;
        m_uiTimer = ::SetTimer(timerWindow, kHoldTimerId, kHoldDelayMs, &HoldTimerProc);
        s_pPendingButton = this;
        return FALSE;
    }
    KillHoldTimer();
    if (m_pPopupMenu)
        CloseFrame();
    else if (!(delay && IsOnBar("CZYSPPopupMenuBar") && !CZYSPToolBar::IsCustomizeMode()))
        DropDownToolbar(bar);
    if (m_pWndParent && m_pWndParent->GetSafeHwnd())
        m_pWndParent->InvalidateRect(&m_rect);
    return FALSE;
}

BOOL CZYSPDropDownToolbarButton::OnClickUp()
{
    // A running timer means the hold was not completed. Once it has fired, the release closes
    // whatever frame is open and TRUE keeps the bar from sending the command.
    if (m_uiTimer != 0) {
        // Released within the delay: the bar sends the current command.
        KillHoldTimer();
        return FALSE;
    }
    CloseFrame();
    return TRUE;
}

BOOL CZYSPDropDownToolbarButton::OnContextHelp(CWnd* bar)
{
    // The FALSE does not skip the hold: with no timer running, this call just starts one.
    return OnClick(bar, FALSE);
}

void CZYSPDropDownToolbarButton::OnCancelMode()
{
    if (!m_pWndParent || !m_pWndParent->GetSafeHwnd())
        return;
    // Painted at once, as the frame that was covering part of the bar has just gone.
    m_pWndParent->InvalidateRect(&m_rect);
    m_pWndParent->UpdateWindow();
}

BOOL CZYSPDropDownToolbarButton::DropDownToolbar(CWnd* parent)
{
    if (!m_pToolBar || m_pPopupMenu)
        return FALSE;
    CWnd* bar = m_pWndParent ? m_pWndParent : parent;
    if (!bar || !bar->GetSafeHwnd())
        return FALSE;
    const auto* parentBar = DYNAMIC_DOWNCAST(CZYSPBaseControlBar, bar);
    const BOOL vertical = parentBar && !parentBar->IsHorizontal();
    // Right of the button on a vertical bar, below it on a horizontal one. A button at
    // (50,2)-(77,24) gives (78,2) or (49,24) in client coordinates. RecalcLayout counts on the
    // second form when it moves the frame above the button.
    CPoint at = vertical ? CPoint(m_rect.right + 1, m_rect.top) : CPoint(m_rect.left - 1, m_rect.bottom);
    bar->ClientToScreen(&at);
    // The frame deletes itself when its window goes, a failed one too.
    auto* frame = new CZYSPDropDownFrame(this);
    // The frame enters itself in m_pPopupMenu during its OnCreate. After a FALSE the object no
    // longer exists, so the pointer must not be used past this call.
    return frame->Create(parent ? parent : bar, at.x, at.y, m_pToolBar);
}

// ---- Menus ----

BOOL CZYSPDropDownToolbarButton::OnCustomizeMenu(CMenu* menu)
{
    if (!menu)
        return FALSE;
    for (UINT id : {kCustomizeImage, kCustomizeText, kCustomizeImageAndText, kCustomizeAppearance, kCustomizeCopyImage})
        menu->EnableMenuItem(id, MF_BYCOMMAND | MF_GRAYED);
    return TRUE;
}

BOOL CZYSPDropDownToolbarButton::ExportToMenuButton(CZYSPToolbarButton& menuButton) const
{
    if (!m_pToolBar || !CZYSPToolbarButton::ExportToMenuButton(menuButton))
        return FALSE;
    HMENU menu = ::CreatePopupMenu();
    if (!menu)
        return FALSE;
    const CObList& buttons = m_pToolBar->GetAllButtons();
    for (POSITION pos = buttons.GetHeadPosition(); pos;) {
        const auto* button = static_cast<const CZYSPToolbarButton*>(buttons.GetNext(pos));
        if (button->IsSeparator()) {
            ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        // A button with id 0 or -1 would give an entry that runs nothing.
        if (!IsRealCommand(button->m_nID))
            continue;
        CString text = button->m_strText;
        // Toolbar buttons often carry just an image; the command's tooltip text then names the
        // entry.
        if (text.IsEmpty())
            ZYSPCommandTooltipText(button->m_nID, text);
        ::AppendMenuW(menu, MF_STRING, button->m_nID, text);
    }
    // The item opens a sub-menu and runs no command itself, so its id is 0. It shows the button's
    // name and no image.
    menuButton.m_nID = 0;
    menuButton.m_strText = m_strName;
    menuButton.SetImage(-1);
    menuButton.m_bImage = FALSE;
    // A target of another class gets the name alone, without the sub-menu. The temporary menu is
    // destroyed in either case.
    if (auto* item = dynamic_cast<CZYSPToolbarMenuButton*>(&menuButton))
        item->CreateFromMenu(menu);
    ::DestroyMenu(menu);
    return TRUE;
}
