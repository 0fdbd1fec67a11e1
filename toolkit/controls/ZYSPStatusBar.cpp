/*
 * Keeps a row of status panes, each with its own text, tooltip and image list, and answers the
 * platform's status bar messages from them. SetIndicators builds the panes from command ids; after
 * that GetPanePtr is the way in by index, and its null for a bad index is what the setters and
 * getters rely on. Text passes through SetPaneText and StorePaneText, which own the copies. At
 * idle time OnUpdateCmdUI walks the panes and lets command handlers change them through
 * CZYSStatusCmdUI. OnDestroy and the destructor both release the panes, so releasing twice has to
 * do no harm.
 */
#include "ZYSPStatusBar.h"

#include "classlib/DC.h"
#include "classlib/Dialog.h"
#include "classlib/FrameWnd.h"
#include "toolkit/docking/ZYSPDockManager.h"
#include "toolkit/docking/ZYSPFrameKinds.h"
#include "toolkit/docking/ZYSPGlobalData.h"
#include "toolkit/docking/ZYSPGlobalUtils.h"
#include "toolkit/menus/ZYSPPopupMenu.h"

#include <algorithm>
#include <cstdlib>
#include <cwchar>

IMPLEMENT_DYNCREATE(CZYSPStatusBar, CZYSPControlBar)

BEGIN_MESSAGE_MAP(CZYSPStatusBar, CZYSPControlBar)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_MESSAGE(WM_SETFONT, OnSetFont)
    ON_MESSAGE(WM_GETFONT, OnGetFont)
    ON_MESSAGE(WM_SETTEXT, OnSetText)
    ON_MESSAGE(WM_GETTEXT, OnGetText)
    ON_MESSAGE(WM_GETTEXTLENGTH, OnGetTextLength)
    ON_MESSAGE(SB_GETTEXTW, OnGetPaneText)
    ON_MESSAGE(SB_GETTEXTLENGTHW, OnGetPaneTextLength)
    ON_WM_SETTINGCHANGE()
    ON_WM_TIMER()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_NCHITTEST()
    ON_MESSAGE(WM_SYSCOMMAND, OnSysCommand)
    ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
END_MESSAGE_MAP()

namespace {

// What a pane owns besides its text; the animation timer goes only while
// the window is there to own it.
void ReleasePaneResources(CWnd& bar, StatusPaneInfo& pane)
{
    // Pointers and counts are cleared as they are released, so a second call finds nothing to do.
    // The timer is known by the pane's id, so this has to run before the pane gets a new one.
    std::free(pane.lpszToolTip);
    pane.lpszToolTip = nullptr;
    if (pane.nFrameCount > 0 && bar.GetSafeHwnd())
        bar.KillTimer(pane.nID);
    if (pane.hImage)
        ImageList_Destroy(pane.hImage);
    pane.hImage = nullptr;
    pane.nFrameCount = 0;
    pane.nCurrFrame = 0;
}

} // namespace

CZYSPStatusBar::CZYSPStatusBar()
{
    m_cxLeftBorder = 4;
    m_cxRightBorder = 0;
    m_cyTopBorder = 2;
    m_cyBottomBorder = 0;
}

CZYSPStatusBar::~CZYSPStatusBar()
{
    // The window goes first: its WM_DESTROY would otherwise reach only the
    // base classes' handlers.
    if (m_hWnd)
        DestroyWindow();
    // When a window was destroyed, OnDestroy has already emptied the panes and this loop finds
    // nulls; it matters for a bar whose panes were set without a window.
    for (int index = 0; index < m_nCount; ++index) {
        FreePaneText(&Panes()[index]);
        ReleasePaneResources(*this, Panes()[index]);
    }
}

// ---- Creation ----

BOOL CZYSPStatusBar::Create(CWnd* parent, DWORD style, UINT id)
{
    return CreateEx(parent, 0, style, id);
}

BOOL CZYSPStatusBar::CreateEx(CWnd* parent, DWORD exStyle, DWORD style, UINT id)
{
    // Set ahead of the base call because PreCreateWindow, which runs inside it, tests and changes
    // m_dwStyle.
    m_dwStyle = style & CBRS_ALL;
    const CString windowClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW),
                                                    reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    m_nID = id;
    if (!CZYSPBaseControlBar::CreateEx(exStyle, windowClass, nullptr, style | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0),
                                       parent, id))
        return FALSE;
    // The base took the whole style; the bar keeps its own bits only, as
    // PreCreateWindow left them.
    m_dwStyle &= CBRS_ALL;

    if (CZYSPDockManager* manager = ZYSPFindFrameDockManager(parent))
        manager->AddControlBar(this, TRUE);
    else if (parent && parent->IsKindOf(RUNTIME_CLASS(CDialog)))
        zyspGlobalUtils.m_bDialogApp = TRUE;
    return TRUE;
}

BOOL CZYSPStatusBar::PreCreateWindow(CREATESTRUCTW& cs)
{
    // A bottom bar draws no line of its own above the panes.
    if ((m_dwStyle & (CBRS_ALIGN_ANY | CBRS_BORDER_ANY)) == (CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP))
        m_dwStyle &= ~(CBRS_BORDER_ANY | CBRS_BORDER_3D);
    return CZYSPControlBar::PreCreateWindow(cs);
}

// ---- Panes ----

BOOL CZYSPStatusBar::SetIndicators(const UINT* ids, int count)
{
    // The old panes are released while the array and its count still describe them; after
    // AllocElements their pointers could no longer be reached. If the allocation then fails, the
    // old texts and images are gone all the same.
    for (int index = 0; index < m_nCount; ++index) {
        FreePaneText(&Panes()[index]);
        ReleasePaneResources(*this, Panes()[index]);
    }
    if (count < 0 || !AllocElements(count, sizeof(StatusPaneInfo)))
        return FALSE;

    BOOL result = TRUE;
    if (ids) {
        // Without a window the handle is null and GetDC gives the screen's device context, so the
        // texts can be measured before the bar is created.
        HDC dc = ::GetDC(m_hWnd);
        HGDIOBJ oldFont = dc ? ::SelectObject(dc, GetPaneFont()->GetSafeHandle()) : nullptr;
        for (int index = 0; index < count; ++index) {
            StatusPaneInfo& pane = Panes()[index];
            pane.nID = ids[index];
            if (pane.nID == 0) {
                // Id 0 marks a pane without a command or a string. It gets a quarter of the
                // screen's width, 480 on a screen 1920 wide, and when it comes first it also
                // stretches and loses its borders, as the usual message pane.
                pane.cxText = ::GetSystemMetrics(SM_CXSCREEN) / 4;
                if (index == 0)
                    pane.nStyle = SBPS_STRETCH | SBPS_NOBORDERS;
                continue;
            }
            CString text;
            if (!text.LoadString(pane.nID) || !StorePaneText(&pane, text)) {
                // A missing string or a failed copy stops the loop: the later panes are not filled
                // in, but the layout still runs and the caller gets FALSE.
                result = FALSE;
                break;
            }
            SIZE extent = {};
            if (dc)
                ::GetTextExtentPoint32W(dc, text.GetString(), text.GetLength(), &extent);
            pane.cxText = extent.cx;
        }
        if (dc) {
            ::SelectObject(dc, oldFont);
            ::ReleaseDC(m_hWnd, dc);
        }
    }
    AdjustLayout();
    if (m_hWnd)
        Invalidate();
    return result;
}

StatusPaneInfo* CZYSPStatusBar::GetPanePtr(int index) const
{
    // Index 255 stands for the first stretching pane as long as the bar has 1 to 254 panes, and
    // gives null if none stretches. With more than 255 panes it is an ordinary index again.
    if (index == 255 && m_nCount > 0 && m_nCount < 255) {
        for (int at = 0; at < m_nCount; ++at) {
            if (Panes()[at].nStyle & SBPS_STRETCH)
                return &Panes()[at];
        }
        return nullptr;
    }
    if (index < 0 || index >= m_nCount)
        return nullptr;
    return &Panes()[index];
}

int CZYSPStatusBar::IndexOf(const StatusPaneInfo* pane) const
{
    // The pane must lie in the current array, so a pointer kept from before SetIndicators does not
    // qualify. Callers use this to turn a pane found through index 255 into its real index.
    return pane ? static_cast<int>(pane - Panes()) : -1;
}

StatusPaneInfo* CZYSPStatusBar::MessagePane() const
{
    // The first pane with id 0 stands for the whole bar in WM_SETTEXT, WM_GETTEXT and
    // WM_GETTEXTLENGTH.
    for (int index = 0; index < m_nCount; ++index) {
        if (Panes()[index].nID == 0)
            return &Panes()[index];
    }
    return nullptr;
}

UINT CZYSPStatusBar::GetItemID(int index) const
{
    const StatusPaneInfo* pane = GetPanePtr(index);
    return pane ? pane->nID : 0;
}

void CZYSPStatusBar::GetItemRect(int index, LPRECT rect) const
{
    // On a bad index the caller's rectangle is left as it was, so it should be set beforehand.
    // GetPaneInfo treats its three outputs the same way.
    if (const StatusPaneInfo* pane = GetPanePtr(index))
        *rect = pane->rect;
}

StatusPaneInfo* CZYSPStatusBar::PanePtrFromPoint(CPoint point) const
{
    for (int index = 0; index < m_nCount; ++index) {
        if (::PtInRect(&Panes()[index].rect, point))
            return &Panes()[index];
    }
    return nullptr;
}

int CZYSPStatusBar::PaneIndexFromPoint(CPoint point) const
{
    return IndexOf(PanePtrFromPoint(point));
}

void CZYSPStatusBar::SetPaneInfo(int index, UINT id, UINT style, int width)
{
    StatusPaneInfo* pane = GetPanePtr(index);
    if (!pane)
        return;
    pane->nID = id;
    if (pane->nStyle != style) {
        pane->nStyle = style;
        RepaintPaneRect(pane);
    }
    // The width comes last, since it may lay out the whole bar again and should find the new id
    // and style in place.
    SetPaneWidth(index, width);
}

void CZYSPStatusBar::GetPaneInfo(int index, UINT& id, UINT& style, int& width) const
{
    if (const StatusPaneInfo* pane = GetPanePtr(index)) {
        id = pane->nID;
        style = pane->nStyle;
        width = pane->cxText;
    }
}

UINT CZYSPStatusBar::GetPaneStyle(int index) const
{
    const StatusPaneInfo* pane = GetPanePtr(index);
    return pane ? pane->nStyle : 0;
}

void CZYSPStatusBar::SetPaneWidth(int index, int width)
{
    StatusPaneInfo* pane = GetPanePtr(index);
    if (!pane)
        return;
    // The width covers the icon, a gap of 4 and the text, while cxText holds the text part alone:
    // 100 with an icon of 16 leaves 80, and a width too small for the icon leaves 0.
    int textWidth = width - pane->cxIcon;
    if (pane->cxIcon > 0)
        textWidth -= 4;
    pane->cxText = std::max(textWidth, 0);
    // A laid-out pane is 4 wider than its width, so a pane asked for 100 that already measures 104
    // needs no new layout or repaint.
    if (pane->rect.right - pane->rect.left == width + 4)
        return;
    AdjustLayout();
    if (m_hWnd) {
        Invalidate(TRUE);
        UpdateWindow();
    }
}

BOOL CZYSPStatusBar::StorePaneText(StatusPaneInfo* pane, LPCWSTR text)
{
    LPWSTR copy = nullptr;
    // Null and empty text are both stored as null, so readers must expect null. The copy is made
    // before the old text is freed, which also allows text to point into the pane's own string.
    if (text && *text) {
        copy = _wcsdup(text);
        if (!copy)
            return FALSE;   // the old text stays
    }
    std::free(pane->lpszText);
    pane->lpszText = copy;
    return TRUE;
}

void CZYSPStatusBar::FreePaneText(StatusPaneInfo* pane)
{
    std::free(pane->lpszText);
    pane->lpszText = nullptr;
}

BOOL CZYSPStatusBar::SetPaneText(int index, LPCWSTR text, BOOL update)
{
    StatusPaneInfo* pane = GetPanePtr(index);
    if (!pane)
        return FALSE;
    const bool newEmpty = !text || !*text;
    // Unchanged text counts as success without a repaint, which matters because command handlers
    // set the same text again and again at idle time. A stored null equals a new empty text, so
    // clearing an empty pane also ends here.
    if (pane->lpszText ? (!newEmpty && std::wcscmp(pane->lpszText, text) == 0) : newEmpty)
        return TRUE;
    if (!StorePaneText(pane, text))
        return FALSE;
    if (update)
        InvalidatePaneContent(IndexOf(pane));
    return TRUE;
}

CString CZYSPStatusBar::GetPaneText(int index) const
{
    const StatusPaneInfo* pane = GetPanePtr(index);
    return pane && pane->lpszText ? CString(pane->lpszText) : CString();
}

void CZYSPStatusBar::InvalidatePaneContent(int index)
{
    const StatusPaneInfo* pane = GetPanePtr(index);
    if (!pane || !m_hWnd)
        return;
    CRect rect(pane->rect);
    // A bordered pane is shrunk by one pixel on each side, so its border is not repainted with
    // every new text. A pane without borders takes in one more row at the top instead.
    if (pane->nStyle & SBPS_NOBORDERS)
        rect.top -= 1;
    else
        rect.DeflateRect(1, 1);
    InvalidateRect(&rect, FALSE);
    UpdateWindow();
}

void CZYSPStatusBar::RepaintPaneRect(const StatusPaneInfo* pane)
{
    if (!m_hWnd)
        return;
    InvalidateRect(&pane->rect, FALSE);
    UpdateWindow();
}

// ---- Command update ----

void CZYSPStatusBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler)
{
    if (!target)
        return;
    CZYSStatusCmdUI state;
    state.m_pOther = this;
    state.m_nIndexMax = static_cast<UINT>(m_nCount);
    // One state object serves all panes: its id picks the handler and its index tells SetText and
    // ChangeStyle which pane to change, so both are set before each DoUpdate.
    for (int index = 0; index < m_nCount; ++index) {
        state.m_nID = Panes()[index].nID;
        state.m_nIndex = static_cast<UINT>(index);
        state.DoUpdate(target, disableIfNoHandler);
    }
    UpdateDialogControls(target, disableIfNoHandler);
}

void CZYSStatusCmdUI::ChangeStyle(UINT clear, UINT set)
{
    auto* bar = static_cast<CZYSPStatusBar*>(m_pOther);
    StatusPaneInfo* pane = bar ? bar->GetPanePtr(static_cast<int>(m_nIndex)) : nullptr;
    if (!pane)
        return;
    // Bits are cleared before others are set, so a bit named in both ends up set: Enable(FALSE)
    // passes SBPS_DISABLED twice and gets it on, Enable(TRUE) passes 0 as the second and gets it
    // off. An unchanged style returns below, which spares a repaint at each idle pass.
    const UINT style = (pane->nStyle & ~clear) | set;
    if (style == pane->nStyle)
        return;
    pane->nStyle = style;
    if (bar->GetSafeHwnd())
        bar->InvalidateRect(&pane->rect, FALSE);
}

void CZYSStatusCmdUI::Enable(BOOL on)
{
    m_bEnableChanged = TRUE;
    ChangeStyle(SBPS_DISABLED, on ? 0 : SBPS_DISABLED);
}

void CZYSStatusCmdUI::SetCheck(int check)
{
    ChangeStyle(SBPS_POPOUT, check ? SBPS_POPOUT : 0);
}

void CZYSStatusCmdUI::SetText(LPCWSTR text)
{
    if (auto* bar = static_cast<CZYSPStatusBar*>(m_pOther))
        bar->SetPaneText(static_cast<int>(m_nIndex), text, TRUE);
}

// ---- Tooltips ----

INT_PTR CZYSPStatusBar::OnToolHitTest(CPoint point, TOOLINFOW* info) const
{
    const INT_PTR hit = CZYSPControlBar::OnToolHitTest(point, info);
    // What the base finds goes before the panes. A pane answers only if it has a tooltip;
    // otherwise the result stays -1 and no tip shows.
    if (hit != -1)
        return hit;
    const StatusPaneInfo* pane = PanePtrFromPoint(point);
    if (!pane || !pane->lpszToolTip)
        return hit;
    if (info) {
        // The tooltip machinery frees the text with the C allocator.
        info->lpszText = _wcsdup(pane->lpszToolTip);
        info->hwnd = m_hWnd;
        info->uId = pane->nID;
        info->rect = pane->rect;
    }
    return pane->nID;
}

// ---- Window messages ----

int CZYSPStatusBar::OnCreate(LPCREATESTRUCT)
{
    return Default() == -1 ? -1 : 0;
}

void CZYSPStatusBar::OnDestroy()
{
    // The window still exists here, so the animation timers can be stopped, which the destructor
    // can no longer do once the handle is gone.
    for (int index = 0; index < m_nCount; ++index) {
        FreePaneText(&Panes()[index]);
        ReleasePaneResources(*this, Panes()[index]);
    }
    // A frame that outlives the bar must not lay it out any more.
    RemoveFromDockManager(this, FALSE, FALSE, FALSE);
    CZYSPControlBar::OnDestroy();
}

void CZYSPStatusBar::OnSize(UINT type, int cx, int cy)
{
    CZYSPControlBar::OnSize(type, cx, cy);
    AdjustLayout();
    Invalidate(TRUE);
    UpdateWindow();
}

LRESULT CZYSPStatusBar::OnSetFont(WPARAM wParam, LPARAM lParam)
{
    // Only the handle is kept; the bar neither copies nor deletes the font, so whoever sent it
    // must keep it alive while the bar uses it. A null handle brings back the regular font, as
    // OnGetFont shows.
    m_hFont = reinterpret_cast<HFONT>(wParam);
    AdjustLayout();
    if (lParam) {
        Invalidate(TRUE);
        UpdateWindow();
    }
    return 0;
}

LRESULT CZYSPStatusBar::OnGetFont(WPARAM, LPARAM)
{
    return reinterpret_cast<LRESULT>(m_hFont ? m_hFont : static_cast<HFONT>(zyspGlobalData.regularFont.GetSafeHandle()));
}

LRESULT CZYSPStatusBar::OnSetText(WPARAM, LPARAM lParam)
{
    StatusPaneInfo* pane = MessagePane();
    if (!pane)
        return -1;
    return SetPaneText(IndexOf(pane), reinterpret_cast<LPCWSTR>(lParam), TRUE) ? 0 : -1;
}

LRESULT CZYSPStatusBar::OnGetText(WPARAM wParam, LPARAM lParam)
{
    auto* buffer = reinterpret_cast<LPWSTR>(lParam);
    const size_t size = static_cast<size_t>(wParam);
    // A size of 0 has to leave here, since size - 1 below would wrap round to a huge count. The
    // size includes the terminator: with 5, the text Ready is cut to Read and 4 is returned.
    if (size == 0 || !buffer)
        return 0;
    const StatusPaneInfo* pane = MessagePane();
    const wchar_t* text = pane && pane->lpszText ? pane->lpszText : L"";
    const size_t copied = std::min(std::wcslen(text), size - 1);
    std::wmemcpy(buffer, text, copied);
    buffer[copied] = L'\0';
    // The platform's rule: the characters copied, the terminator not counted.
    return static_cast<LRESULT>(copied);
}

LRESULT CZYSPStatusBar::OnGetTextLength(WPARAM, LPARAM)
{
    const StatusPaneInfo* pane = MessagePane();
    return pane && pane->lpszText ? static_cast<LRESULT>(std::wcslen(pane->lpszText)) : 0;
}

// The platform's answer: the length in the low word, the drawing type
// (no borders, pop-out) in the high word; 0 for a bad index.
LRESULT CZYSPStatusBar::OnGetPaneTextLength(WPARAM wParam, LPARAM)
{
    const StatusPaneInfo* pane = GetPanePtr(static_cast<int>(wParam));
    if (!pane)
        return 0;
    const size_t length = pane->lpszText ? std::wcslen(pane->lpszText) : 0;
    return MAKELRESULT(static_cast<WORD>(length), static_cast<WORD>(pane->nStyle & (SBPS_NOBORDERS | SBPS_POPOUT)));
}

// As the platform's: the buffer holds the length SB_GETTEXTLENGTH tells
// and the terminator.
LRESULT CZYSPStatusBar::OnGetPaneText(WPARAM wParam, LPARAM lParam)
{
    const StatusPaneInfo* pane = GetPanePtr(static_cast<int>(wParam));
    auto* buffer = reinterpret_cast<LPWSTR>(lParam);
    if (!pane)
        return 0;
    if (buffer) {
        const wchar_t* text = pane->lpszText ? pane->lpszText : L"";
        std::wmemcpy(buffer, text, std::wcslen(text) + 1);
    }
    return OnGetPaneTextLength(wParam, 0);
}

void CZYSPStatusBar::OnSettingChange(UINT, LPCWSTR)
{
    Default();
    AdjustLayout();
}

void CZYSPStatusBar::OnTimer(UINT_PTR id)
{
    Default();
    for (int index = 0; index < m_nCount; ++index) {
        StatusPaneInfo& pane = Panes()[index];
        if (pane.nID != id)
            continue;
        // The frame number runs round: with three frames it goes 0, 1, 2 and back to 0. Other
        // timers of the window match no pane and only get the default handling above.
        if (++pane.nCurrFrame >= pane.nFrameCount)
            pane.nCurrFrame = 0;
        CRect icon(pane.rect);
        if (pane.nStyle & SBPS_NOBORDERS)
            icon.top -= 1;
        else
            icon.DeflateRect(1, 1);
        // The rectangle was inset as in InvalidatePaneContent; cutting it to the icon's width
        // keeps the text from being redrawn with every frame.
        icon.right = icon.left + pane.cxIcon;
        InvalidateRect(&icon, FALSE);
        UpdateWindow();
        // Open popups keep a copy of what lies under their shadows.
        ClientToScreen(&icon);
        CZYSPPopupMenu::UpdateAllShadows(&icon);
        break;
    }
}

void CZYSPStatusBar::OnLButtonDblClk(UINT flags, CPoint point)
{
    if (m_bPaneDoubleClick) {
        if (const StatusPaneInfo* pane = PanePtrFromPoint(point)) {
            // The command goes to the owner if one is set, else to the parent. It is posted, not
            // sent, so its handler runs only after this click has been dealt with.
            HWND target = m_hWndOwner ? m_hWndOwner : ::GetParent(m_hWnd);
            ::PostMessageW(target, WM_COMMAND, pane->nID, 0);
        }
    }
    CZYSPControlBar::OnLButtonDblClk(flags, point);
}

LRESULT CZYSPStatusBar::OnNcHitTest(CPoint point)
{
    if (IsGripShown()) {
        CRect hot;
        GetClientRect(&hot);
        CalcInsideRect(hot, TRUE);
        // The hot area sits at the right end and is no wider than the bar is high: with an inside
        // height of 18 and a size box of 17 it is 16 wide. Answering HTBOTTOMRIGHT makes the
        // platform start sizing from the corner, and the SC_SIZE that follows is passed to the
        // frame by OnSysCommand.
        hot.left = hot.right - std::min(m_cxSizeBox - 1, hot.Height());
        ScreenToClient(&point);
        if (hot.PtInRect(point))
            return HTBOTTOMRIGHT;
    }
    return Default();
}

LRESULT CZYSPStatusBar::OnSysCommand(WPARAM wParam, LPARAM lParam)
{
    // Sizing from the grip sizes the frame, not the bar.
    if (IsGripShown() && (wParam & 0xFFF0) == SC_SIZE) {
        // The low four bits, masked out for the test, tell which edge or corner is dragged, so the
        // frame gets wParam whole.
        if (CFrameWnd* frame = zyspGlobalData.GetDockSiteFrameWnd(this))
            return frame->SendMessage(WM_SYSCOMMAND, wParam, lParam);
    }
    return Default();
}

LRESULT CZYSPStatusBar::OnSizeParent(WPARAM, LPARAM lParam)
{
    const auto* layout = reinterpret_cast<const AFX_SIZEPARENTPARAMS*>(lParam);
    // The bar uses this message only to decide about its grip and takes nothing from the layout
    // rectangle. A pass without hDWP just measures and moves no windows, so it is ignored.
    if (!layout || !layout->hDWP)
        return 0;
    BOOL hidden = TRUE;
    if (CFrameWnd* frame = zyspGlobalData.GetDockSiteFrameWnd(this)) {
        CRect client;
        frame->GetClientRect(&client);
        // The grip makes sense only in the corner of a frame that can be sized. It is hidden when
        // the frame is maximized, has no sizing border, or the space left no longer reaches the
        // client's corner: in a client 600 high, a rectangle ending at 580 means another bar
        // already lies below. Without a frame it stays hidden.
        hidden = frame->IsZoomed() || !(frame->GetStyle() & WS_THICKFRAME) || client.right != layout->rect.right
                 || client.bottom != layout->rect.bottom;
    }
    // Layout and repaint follow only a real change, as this message comes with each new layout of
    // the frame.
    if (hidden != m_bGripHidden) {
        m_bGripHidden = hidden;
        AdjustLayout();
        Invalidate(TRUE);
        UpdateWindow();
    }
    return 0;
}
