/*
 * Keeps the single status bar of the run and draws its panes' text itself. The constructor records
 * the object in g_statusBar, and CreateQVStatusBar and DeleteQVStatusBar manage its lifetime
 * through that pointer. Drawing goes from DrawPane to DrawIndicatorPane, which notes the lock
 * state it used for the Caps and Num panes. OnUpdateCmdUI compares those notes with the keyboard
 * and invalidates a pane that is out of date. A double-click only sends the key press, and the
 * repaint follows from the next such comparison.
 */
#include "framework/StatusBar.h"

#include "classlib/DC.h"
#include "classlib/FrameWnd.h"
#include "classlib/WinThread.h"
#include "framework/MainFrame.h"

#include <memory>

namespace {

CQVStatusBar* g_statusBar = nullptr;   // not owned here: DeleteQVStatusBar deletes it

constexpr DWORD kStatusBarStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP;

// The lock key a pane double-click toggles, 0 for none.
WORD ToggledKeyOfPane(int index)
{
    // Goes by pane position, whereas drawing goes by command id, so moving a pane means changing
    // the index constants too.
    switch (index) {
    case CQVStatusBar::kInsertPane: return VK_INSERT;
    case CQVStatusBar::kNumLockPane: return VK_NUMLOCK;
    case CQVStatusBar::kCapsLockPane: return VK_CAPITAL;
    default: return 0;
    }
}

int LockState(int key)
{
    // The low bit is the toggle state; masking off the pressed bit leaves 0 or 1, which can be
    // compared with the stored states.
    return ::GetKeyState(key) & 1;
}

} // namespace

IMPLEMENT_DYNAMIC(CQVStatusBar, CZYSPStatusBar)

BEGIN_MESSAGE_MAP(CQVStatusBar, CZYSPStatusBar)
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

CQVStatusBar::CQVStatusBar()
{
    g_statusBar = this;
}

CQVStatusBar::~CQVStatusBar()
{
    // A bar constructed later may have taken over the pointer, and then it must stay.
    if (g_statusBar == this)
        g_statusBar = nullptr;
}

BOOL CQVStatusBar::Create(CFrameWnd* frame, DWORD)
{
    return CZYSPStatusBar::Create(frame, kStatusBarStyle, AFX_IDW_STATUS_BAR);
}

void CQVStatusBar::SetPaneTexts(LPCWSTR first, const LPCWSTR* more)
{
    if (first)
        SetPaneText(0, first, TRUE);
    if (!more)
        return;
    // The index is tested first, so with 3 panes only more[0] and more[1] are read and the closing
    // null may be absent.
    for (int index = 1; index < GetCount() && more[index - 1]; ++index)
        SetPaneText(index, more[index - 1], TRUE);
}

void CQVStatusBar::ToggleVisible()
{
    auto* frame = DYNAMIC_DOWNCAST(CQVMainFrame, AfxGetMainWnd());
    if (!frame || !m_hWnd)
        return;
    frame->ShowControlBar(this, (GetStyle() & WS_VISIBLE) == 0, FALSE, FALSE);
}

void CQVStatusBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler)
{
    CZYSPStatusBar::OnUpdateCmdUI(target, disableIfNoHandler);
    for (int index = 0; index < GetCount(); ++index) {
        const UINT id = GetItemID(index);
        // The stored -1 matches neither 0 nor 1, so an indicator not yet drawn is invalidated as
        // well.
        if ((id == ID_INDICATOR_CAPS && LockState(VK_CAPITAL) != m_drawnCapsLock)
            || (id == ID_INDICATOR_NUM && LockState(VK_NUMLOCK) != m_drawnNumLock))
            InvalidatePaneContent(index);
    }
}

void CQVStatusBar::DrawPane(CDC* dc, StatusPaneInfo* pane)
{
    CRect inner;
    if (!DrawPaneBorder(dc, pane, inner))
        return;
    DRAWITEMSTRUCT item = {};
    item.CtlType = ODT_STATIC;
    item.CtlID = static_cast<UINT>(GetDlgCtrlID());
    item.itemID = static_cast<UINT>(IndexOf(pane));
    item.itemAction = ODA_DRAWENTIRE;
    item.hwndItem = m_hWnd;
    item.hDC = dc->GetSafeHdc();
    item.rcItem = inner;
    DrawIndicatorPane(&item);
}

void CQVStatusBar::DrawIndicatorPane(LPDRAWITEMSTRUCT item)
{
    const StatusPaneInfo* pane = GetPanePtr(static_cast<int>(item->itemID));
    if (!pane)
        return;
    CDC* dc = CDC::FromHandle(item->hDC);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    COLORREF color = ::GetSysColor(COLOR_WINDOWTEXT);
    switch (pane->nID) {
    case ID_INDICATOR_CAPS:
        // The state is stored first and the colour chosen from the stored value, so the record
        // matches what is on screen.
        m_drawnCapsLock = LockState(VK_CAPITAL);
        if (!m_drawnCapsLock)
            color = ::GetSysColor(COLOR_GRAYTEXT);
        break;
    case ID_INDICATOR_NUM:
        m_drawnNumLock = LockState(VK_NUMLOCK);
        if (!m_drawnNumLock)
            color = ::GetSysColor(COLOR_GRAYTEXT);
        break;
    case ID_INDICATOR_OVR:
        color = ::GetSysColor(COLOR_GRAYTEXT);
        break;
    default:
        break;
    }
    const COLORREF oldColor = dc->SetTextColor(color);
    // The size is in tenths of a point: 85 is 8.5 points. If the font cannot be made, the DC's own
    // font is used and the next drawing tries again.
    if (!m_indicatorFont.GetSafeHandle())
        m_indicatorFont.CreatePointFont(85, L"Arial");
    CFont* oldFont = m_indicatorFont.GetSafeHandle() ? dc->SelectObject(&m_indicatorFont) : nullptr;

    CString text(pane->lpszText);
    if (!text.IsEmpty() && text[0] != L' ')
        text.Insert(0, L' ');
    CRect rect(item->rcItem);
    dc->DrawText(text, &rect, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);

    if (oldFont)
        dc->SelectObject(oldFont);
    dc->SetTextColor(oldColor);
    dc->SetBkMode(oldMode);
}

void CQVStatusBar::OnLButtonDblClk(UINT flags, CPoint point)
{
    const WORD key = ToggledKeyOfPane(PaneIndexFromPoint(point));
    if (!key) {
        CZYSPStatusBar::OnLButtonDblClk(flags, point);
        return;
    }
    // One press and one release, as the user's key would give.
    INPUT input[2] = {};
    input[0].type = INPUT_KEYBOARD;
    input[0].ki.wVk = key;
    input[0].ki.dwFlags = KEYEVENTF_EXTENDEDKEY;
    input[1] = input[0];
    input[1].ki.dwFlags |= KEYEVENTF_KEYUP;
    ::SendInput(2, input, sizeof(INPUT));
}

CQVStatusBar* GetQVStatusBar()
{
    return g_statusBar;
}

BOOL CreateQVStatusBar(CFrameWnd* frame, CQVStatusBar*& bar)
{
    // Must precede the construction: the new object overwrites g_statusBar, and a delete after
    // that would hit the new bar and leak the old one.
    DeleteQVStatusBar();
    auto made = std::make_unique<CQVStatusBar>();
    // On failure made destroys the bar, whose destructor clears g_statusBar again.
    if (!made->Create(frame)) {
        bar = nullptr;
        return FALSE;
    }
    // From here DeleteQVStatusBar frees the object; the caller's bar pointer is not reset by it.
    bar = made.release();
    return TRUE;
}

void DeleteQVStatusBar()
{
    delete g_statusBar;   // its destructor clears the pointer
    g_statusBar = nullptr;
}
