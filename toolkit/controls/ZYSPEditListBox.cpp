/*
 * Shows a list whose items are edited in place, below a caption strip with the window text and a
 * row of tool buttons. The container base runs buttons, layout, shortcut keys and commands, and
 * works on the items through functions the derived class implements over a report list view. A
 * key, a click or a double-click leads to EditItem, which subclasses the list view's label edit
 * and disables the buttons until the end-of-edit notification passes the text to OnEndEditLabel.
 * That edit can carry a browse button in its nonclient area. The window must exist before buttons
 * are added, and the list before items are.
 */
#include "toolkit/controls/ZYSPEditListBox.h"

#include "toolkit/customize/ZYSPKeyHelper.h"
#include "toolkit/docking/ZYSPGlobalData.h"
#include "toolkit/res/ToolkitResource.h"

#include "classlib/DC.h"

#include <algorithm>
#include <cstdlib>

IMPLEMENT_DYNAMIC(CZYSPEditListEdit, CEdit)
IMPLEMENT_DYNAMIC(CZYSPEditListBase, CStatic)
IMPLEMENT_DYNAMIC(CZYSPEditListBox, CZYSPEditListBase)

namespace {

// Taken off the right of the edit's client area and used as the width of the button's hit
// rectangle, so both must keep using this one value.
constexpr int kBrowseWidth = 20;
constexpr int kCaptionTextMargin = 5;
// The list's child id, by which OnNotify knows its notifications. AddButton numbers the buttons
// from 2 to stay clear of it.
constexpr UINT kListId = 1;

// One row per standard button: bit selects it in the SetStandardButtons mask, key and modifiers
// form its shortcut, and command is what OnClickButton carries out.
struct StandardButton {
    UINT bit;
    UINT bitmap;
    UINT text;
    WORD key;
    BYTE modifiers;
    int command;
};

// The row order is the order of the buttons from left to right, whatever the order of bits in the
// caller's mask.
const StandardButton kStandardButtons[] = {
    {CZYSPEditListBase::BUTTON_NEW, IDB_ZYSP_EDITLIST_NEW, IDS_ZYSP_NEW, VK_INSERT, 0,
     CZYSPEditListBase::COMMAND_NEW},
    {CZYSPEditListBase::BUTTON_DELETE, IDB_ZYSP_EDITLIST_DELETE, IDS_ZYSP_DELETE, VK_DELETE, 0,
     CZYSPEditListBase::COMMAND_DELETE},
    {CZYSPEditListBase::BUTTON_UP, IDB_ZYSP_EDITLIST_UP, IDS_ZYSP_MOVE_ITEM_UP, VK_UP, FALT,
     CZYSPEditListBase::COMMAND_UP},
    {CZYSPEditListBase::BUTTON_DOWN, IDB_ZYSP_EDITLIST_DOWN, IDS_ZYSP_MOVE_ITEM_DOWN, VK_DOWN, FALT,
     CZYSPEditListBase::COMMAND_DOWN},
};

// A mouse message's client point; its coordinates are signed.
CPoint PointFrom(LPARAM lParam)
{
    // The casts to short keep positions left of or above the window negative while the mouse is
    // captured: 0xFFFF becomes -1, not 65535.
    return CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
}

}  // namespace

// ---- The in-place edit ----

BEGIN_MESSAGE_MAP(CZYSPEditListEdit, CEdit)
    ON_WM_WINDOWPOSCHANGING()
    ON_WM_WINDOWPOSCHANGED()
    ON_WM_NCCALCSIZE()
    ON_WM_NCHITTEST()
    ON_WM_NCLBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_CANCELMODE()
    ON_WM_NCPAINT()
END_MESSAGE_MAP()

void CZYSPEditListEdit::Init(CZYSPEditListBase* owner, BOOL browseButton)
{
    // Has to run before the edit is subclassed, because the message handlers read these fields
    // from the first message on. Clearing the lock lets EditItem size the new edit.
    m_pOwner = owner;
    m_bBrowseButton = browseButton;
    m_bLocked = FALSE;
    m_bPressed = m_bTracking = FALSE;
    m_rectBrowse.SetRectEmpty();
}

void CZYSPEditListEdit::UpdateBrowseRect()
{
    // The rectangle is kept in screen coordinates, so it goes stale whenever the window moves.
    // Without a browse button it is empty, contains no point, and the hit tests below fall through
    // to the plain edit.
    if (!m_bBrowseButton) {
        m_rectBrowse.SetRectEmpty();
        return;
    }
    GetWindowRect(&m_rectBrowse);
    m_rectBrowse.left = m_rectBrowse.right - kBrowseWidth;
}

void CZYSPEditListEdit::OnWindowPosChanging(WINDOWPOS* pos)
{
    // The list view resizes its label edit as the user types. Once locked, the edit keeps the
    // width EditItem gave it; moves still go through.
    if (m_bLocked)
        pos->flags |= SWP_NOSIZE;
    CEdit::OnWindowPosChanging(pos);
}

void CZYSPEditListEdit::OnWindowPosChanged(WINDOWPOS* pos)
{
    CEdit::OnWindowPosChanged(pos);
    // Follows the base call, when the window already has its new position for GetWindowRect to
    // report.
    UpdateBrowseRect();
}

void CZYSPEditListEdit::OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params)
{
    CEdit::OnNcCalcSize(calcValidRects, params);
    // After the base call rgrc[0] holds the client rectangle. Cutting 20 pixels off its right
    // turns that strip into nonclient area, so a client 180 wide becomes 160 and text cannot run
    // under the button.
    if (!m_bLocked && m_bBrowseButton)
        params->rgrc[0].right -= kBrowseWidth;
}

LRESULT CZYSPEditListEdit::OnNcHitTest(CPoint point)
{
    // Reporting the strip as caption makes a press there arrive as WM_NCLBUTTONDOWN. The point is
    // in screen coordinates, as is the rectangle.
    if (m_rectBrowse.PtInRect(point))
        return HTCAPTION;
    return CEdit::OnNcHitTest(point);
}

void CZYSPEditListEdit::OnNcLButtonDown(UINT hitTest, CPoint point)
{
    if (!m_rectBrowse.PtInRect(point)) {
        CEdit::OnNcLButtonDown(hitTest, point);
        return;
    }
    // The base is not called for a press on the button, since the default handling of a caption
    // press would start moving the window. With the capture set, the following moves and the
    // release arrive as client mouse messages.
    m_bPressed = m_bTracking = TRUE;
    SetCapture();
    DrawBrowseButton();
}

void CZYSPEditListEdit::OnMouseMove(UINT flags, CPoint point)
{
    if (!m_bTracking) {
        CEdit::OnMouseMove(flags, point);
        return;
    }
    // Captured moves come in client coordinates and must be converted before the test against the
    // screen rectangle.
    ClientToScreen(&point);
    const BOOL over = m_rectBrowse.PtInRect(point);
    // Repaints only when the pointer crosses the button's edge, so the button pops up when the
    // pointer leaves it and sinks again on return.
    if (over != m_bPressed) {
        m_bPressed = over;
        DrawBrowseButton();
    }
}

void CZYSPEditListEdit::OnLButtonUp(UINT flags, CPoint point)
{
    if (!m_bTracking) {
        CEdit::OnLButtonUp(flags, point);
        return;
    }
    // The state is reset and the capture released before the owner is called, so OnBrowse starts
    // with tracking finished. A release outside the button ends the press without browsing.
    m_bTracking = m_bPressed = FALSE;
    ::ReleaseCapture();
    DrawBrowseButton();
    ClientToScreen(&point);
    if (m_rectBrowse.PtInRect(point) && m_pOwner)
        m_pOwner->OnBrowse();
}

void CZYSPEditListEdit::OnCancelMode()
{
    CEdit::OnCancelMode();
    // A cancelled press puts the button back up and does not call OnBrowse.
    if (m_bTracking) {
        m_bTracking = m_bPressed = FALSE;
        ::ReleaseCapture();
        DrawBrowseButton();
    }
}

void CZYSPEditListEdit::OnNcPaint()
{
    CEdit::OnNcPaint();
    DrawBrowseButton();
}

void CZYSPEditListEdit::DrawBrowseButton()
{
    if (!m_bBrowseButton || !m_pOwner || m_rectBrowse.IsRectEmpty())
        return;
    CRect window;
    GetWindowRect(&window);
    CRect button = m_rectBrowse;
    // A window DC has its origin at the window's top left corner, so the screen rectangle is
    // shifted by that corner. A client DC could not reach the nonclient strip.
    button.OffsetRect(-window.left, -window.top);
    CDC dc;
    dc.Attach(::GetWindowDC(m_hWnd));
    // Confines the owner's drawing to the button, whatever an override paints.
    dc.IntersectClipRect(&button);
    m_pOwner->OnDrawBrowseButton(&dc, button, m_bPressed, FALSE);
    ::ReleaseDC(m_hWnd, dc.Detach());
}

// ---- The container ----

BEGIN_MESSAGE_MAP(CZYSPEditListBase, CStatic)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SETFOCUS()
    ON_WM_ENABLE()
    ON_MESSAGE(WM_SETFONT, OnSetFont)
    ON_MESSAGE(WM_GETFONT, OnGetFont)
END_MESSAGE_MAP()

CZYSPEditListBase::CZYSPEditListBase() = default;

CZYSPEditListBase::~CZYSPEditListBase() = default;

CZYSPButton* CZYSPEditListBase::GetButton(int index) const
{
    // An index out of range gives null. The pointer stays owned by m_buttons.
    return index >= 0 && index < GetButtonCount() ? m_buttons[static_cast<size_t>(index)].get() : nullptr;
}

BOOL CZYSPEditListBase::SetStandardButtons(UINT buttons)
{
    // The buttons are child windows, so the container's window must exist first.
    if (!m_hWnd)
        return FALSE;
    for (const StandardButton& standard : kStandardButtons) {
        if (!(buttons & standard.bit))
            continue;
        CString text;
        text.LoadString(standard.text);
        // Stops at the first failure. Buttons added before it stay, and m_uiStandardButtons holds
        // the bits of just those that were made.
        if (!AddButton(standard.bitmap, text, standard.key, standard.modifiers, standard.command))
            return FALSE;
        m_uiStandardButtons |= standard.bit;
    }
    return TRUE;
}

BOOL CZYSPEditListBase::AddButton(UINT bitmapId, LPCWSTR tooltip, WORD key, BYTE modifiers, int command)
{
    if (!m_hWnd)
        return FALSE;
    auto button = std::make_unique<CZYSPButton>();
    // The first button gets id 2, the next 3, since the list has id 1.
    const UINT id = static_cast<UINT>(m_buttons.size()) + 2;
    if (!button->Create(L"", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 0, 0), this, id))
        return FALSE;
    button->m_nFlatStyle = CZYSPButton::BUTTONSTYLE_FLAT;
    button->m_bDrawFocus = FALSE;
    button->m_bGrayDisabled = m_bGrayDisabledButtons;
    button->SetImage(bitmapId);

    CString tip = tooltip ? tooltip : L"";
    if (key != 0) {
        // The accelerator structure is built only to get the shortcut's name for the tooltip; the
        // key itself is matched in RunButtonKey.
        const ACCEL accel = {static_cast<BYTE>(FVIRTKEY | modifiers), key, 0};
        CString keyText;
        CZYSPKeyHelper(&accel).Format(keyText);
        tip += L" (";
        tip += keyText;
        tip += L")";
    }
    if (!tip.IsEmpty())
        button->SetTooltip(tip);

    // The first button's size becomes the size of the whole row, so later buttons with larger
    // images are still laid out at that width.
    const CSize size = button->SizeToContent();
    if (m_buttons.empty())
        m_sizeButton = size;
    const int index = static_cast<int>(m_buttons.size());
    m_buttons.push_back(std::move(button));
    // Packed as RunButtonKey compares it, modifiers in the high word and key in the low one:
    // Alt+Up is 0x00100026. A button without a key stores 0, which keeps this array parallel to
    // m_buttons.
    m_buttonKeys.push_back(key ? (static_cast<DWORD>(modifiers) << 16) | key : 0);
    // Commands are kept by button index. A button with command 0 gets no entry, and the base
    // OnClickButton then ignores it.
    if (command != 0)
        m_buttonCommands[index] = command;
    AdjustLayout();
    return TRUE;
}

HFONT CZYSPEditListBase::GetTextFont() const
{
    // Falls back to the parent's font while no font has been set here. The result can be null, in
    // which case the callers leave the DC's own font selected.
    if (m_font.GetSafeHandle())
        return static_cast<HFONT>(m_font.GetSafeHandle());
    HWND parent = ::GetParent(m_hWnd);
    return parent ? reinterpret_cast<HFONT>(::SendMessageW(parent, WM_GETFONT, 0, 0)) : nullptr;
}

void CZYSPEditListBase::AdjustLayout()
{
    if (!m_hWnd)
        return;
    CRect client;
    GetClientRect(&client);

    int textHeight = 0;
    HDC dc = ::GetDC(m_hWnd);
    HFONT font = GetTextFont();
    HGDIOBJ old = font ? ::SelectObject(dc, font) : nullptr;
    TEXTMETRICW metrics = {};
    if (::GetTextMetricsW(dc, &metrics))
        textHeight = metrics.tmHeight;
    if (old)
        ::SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);

    // The caption fits both the buttons and the text with a third to spare: text 15 high gives 20,
    // and buttons 22 high raise that to 22.
    const int captionHeight = std::max<int>(m_sizeButton.cy, textHeight * 4 / 3);
    m_rectCaption = client;
    m_rectCaption.bottom = m_rectCaption.top + captionHeight;

    // Runs from the last button to the first, so the last one added sits rightmost. With a client
    // 200 wide and two buttons 20 wide, the second starts at 179 and the first at 159.
    int x = client.right - 1;
    for (auto it = m_buttons.rbegin(); it != m_buttons.rend(); ++it) {
        x -= m_sizeButton.cx;
        (*it)->SetWindowPos(nullptr, x, m_rectCaption.top + 1, m_sizeButton.cx, captionHeight - 2,
                            SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (CWnd* list = GetListWindow(); list && list->m_hWnd) {
        // The list gets what is left below the caption, with its height held at 0 when the window
        // is shorter than the caption. The column is fitted afterwards because it depends on the
        // new width.
        list->SetWindowPos(nullptr, client.left, m_rectCaption.bottom, client.Width(),
                           std::max<int>(0, client.bottom - m_rectCaption.bottom), SWP_NOZORDER | SWP_NOACTIVATE);
        AdjustColumn();
    }
}

BOOL CZYSPEditListBase::PreCreateWindow(CREATESTRUCTW& cs)
{
    // PreSubclassWindow also runs while a window is being created, before WM_CREATE. The flag
    // tells it to leave the list to OnCreate.
    m_bCreating = TRUE;
    return CStatic::PreCreateWindow(cs);
}

void CZYSPEditListBase::PreSubclassWindow()
{
    CStatic::PreSubclassWindow();
    // A dialog item: the list comes now. A window being made gets its list
    // at WM_CREATE.
    if (!m_bCreating) {
        OnCreateList();
        AdjustLayout();
    }
}

int CZYSPEditListBase::OnCreate(LPCREATESTRUCT cs)
{
    if (CStatic::OnCreate(cs) == -1)
        return -1;
    // The flag has done its work once WM_CREATE arrives. The list is made before the layout, which
    // places it.
    m_bCreating = FALSE;
    OnCreateList();
    AdjustLayout();
    return 0;
}

void CZYSPEditListBase::OnSize(UINT type, int cx, int cy)
{
    CStatic::OnSize(type, cx, cy);
    AdjustLayout();
}

void CZYSPEditListBase::OnPaint()
{
    PAINTSTRUCT paint;
    CDC dc;
    dc.Attach(::BeginPaint(m_hWnd, &paint));
    const CZYSPGlobalData& g = zyspGlobalData;
    ::FillRect(dc.GetSafeHdc(), &m_rectCaption, static_cast<HBRUSH>(g.faceBrush.GetSafeHandle()));
    dc.Draw3dRect(&m_rectCaption, g.buttonShadowColor, g.highlight3dColor);

    CString text;
    GetWindowText(text);
    CRect textRect = m_rectCaption;
    textRect.DeflateRect(kCaptionTextMargin, 0);
    HFONT font = GetTextFont();
    HGDIOBJ old = font ? ::SelectObject(dc.GetSafeHdc(), font) : nullptr;
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(IsWindowEnabled() ? g.buttonTextColor : g.grayTextColor);
    dc.DrawText(text, &textRect, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
    if (old)
        ::SelectObject(dc.GetSafeHdc(), old);
    // The DC belongs to BeginPaint and goes back through EndPaint, so the wrapper must let go of
    // it first.
    dc.Detach();
    ::EndPaint(m_hWnd, &paint);
}

void CZYSPEditListBase::OnSetFocus(CWnd*)
{
    // The container keeps no focus for itself; keyboard input belongs to the list.
    if (CWnd* list = GetListWindow(); list && list->m_hWnd)
        list->SetFocus();
}

void CZYSPEditListBase::OnEnable(BOOL enable)
{
    for (auto& button : m_buttons) {
        // Disabling the whole control grays the buttons even when m_bGrayDisabledButtons is off.
        // Enabling it restores the configured look.
        button->m_bGrayDisabled = !enable || m_bGrayDisabledButtons;
        button->EnableWindow(enable);
    }
    if (CWnd* list = GetListWindow(); list && list->m_hWnd)
        list->EnableWindow(enable);
    Invalidate();
}

LRESULT CZYSPEditListBase::OnSetFont(WPARAM wParam, LPARAM lParam)
{
    Default();
    // Keeps a copy made from the font's LOGFONT, so the caller's handle is not held on to. A null
    // handle leaves no own font, and GetTextFont then asks the parent.
    m_font.DeleteObject();
    LOGFONTW font = {};
    if (wParam && ::GetObjectW(reinterpret_cast<HFONT>(wParam), sizeof font, &font))
        m_font.CreateFontIndirect(&font);
    // The caption height follows the font, so the buttons and the list have to be placed again.
    AdjustLayout();
    if (lParam)
        Invalidate();
    return 0;
}

LRESULT CZYSPEditListBase::OnGetFont(WPARAM, LPARAM)
{
    return reinterpret_cast<LRESULT>(m_font.GetSafeHandle());
}

BOOL CZYSPEditListBase::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Buttons are recognised by window handle, not by id. Commands from menus and accelerators
    // have a null handle and go straight to the base.
    HWND from = reinterpret_cast<HWND>(lParam);
    for (size_t i = 0; from && i < m_buttons.size(); ++i) {
        if (m_buttons[i]->m_hWnd == from) {
            if (CWnd* list = GetListWindow(); list && list->m_hWnd)
                list->SetFocus();
            OnClickButton(static_cast<int>(i));
            return TRUE;
        }
    }
    return CStatic::OnCommand(wParam, lParam);
}

UINT CZYSPEditListBase::CurrentModifiers()
{
    // Uses the accelerator flags, the same ones AddButton stores, so the two can be compared
    // directly. The high bit of GetKeyState means the key is down.
    UINT modifiers = 0;
    if (::GetKeyState(VK_CONTROL) & 0x8000)
        modifiers |= FCONTROL;
    if (::GetKeyState(VK_MENU) & 0x8000)
        modifiers |= FALT;
    if (::GetKeyState(VK_SHIFT) & 0x8000)
        modifiers |= FSHIFT;
    return modifiers;
}

BOOL CZYSPEditListBase::RunButtonKey(UINT key)
{
    // The match is exact, modifiers included: with Delete registered plain, Ctrl+Delete does not
    // run it. The first button with the key wins.
    const DWORD pressed = (static_cast<DWORD>(CurrentModifiers()) << 16) | (key & 0xFFFF);
    for (size_t i = 0; i < m_buttonKeys.size(); ++i) {
        if (m_buttonKeys[i] != 0 && m_buttonKeys[i] == pressed) {
            OnClickButton(static_cast<int>(i));
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CZYSPEditListBase::PreTranslateMessage(MSG* msg)
{
    // With Alt held the list gets system keys, of which it tells nothing.
    if (msg->message == WM_SYSKEYDOWN) {
        CWnd* list = GetListWindow();
        // Keys typed into the label edit carry that window's handle and pass through untouched.
        // Keys without Alt come by way of LVN_KEYDOWN instead.
        if (list && msg->hwnd == list->m_hWnd && RunButtonKey(static_cast<UINT>(msg->wParam)))
            return TRUE;
    }
    return CStatic::PreTranslateMessage(msg);
}

void CZYSPEditListBase::EnableButtons(BOOL enable)
{
    // Changes the enabled state but not m_bGrayDisabled, so buttons switched off during an edit
    // turn gray only if configured to.
    for (auto& button : m_buttons)
        button->EnableWindow(enable);
}

void CZYSPEditListBase::OnClickButton(int button)
{
    // With no standard buttons the base does nothing, which leaves the index to an override.
    if (m_uiStandardButtons == 0)
        return;
    const auto command = m_buttonCommands.find(button);
    if (command == m_buttonCommands.end())
        return;
    const int selected = GetSelItem();
    switch (command->second) {
    case COMMAND_DELETE:
        // OnBeforeRemoveItem can refuse the deletion by returning FALSE.
        if (selected >= 0 && OnBeforeRemoveItem(selected))
            RemoveItem(selected);
        break;
    case COMMAND_NEW:
        CreateNewItem();
        break;
    case COMMAND_UP:
    case COMMAND_DOWN: {
        const bool up = command->second == COMMAND_UP;
        // Nothing moves without a selection, up from the first item or down from the last.
        if (selected < 0 || (up && selected == 0) || (!up && selected == GetCount() - 1))
            break;
        CWnd* list = GetListWindow();
        list->SetRedraw(FALSE);
        const CString text = GetItemText(selected);
        const DWORD_PTR data = GetItemData(selected);
        // A move is a removal followed by an insertion. The flag marks the removal as not final,
        // since the same text and data go back in; it must be TRUE again before anything else is
        // removed.
        m_bIsRealRemove = FALSE;
        RemoveItem(selected);
        m_bIsRealRemove = TRUE;
        // The target index counts after the removal. With five items, moving item 1 down inserts
        // at 2, behind the old item 2, which has slid to 1; moving item 3 down inserts at 4, the
        // end of the remaining four.
        const int moved = AddItem(text, data, up ? selected - 1 : selected + 1);
        // RemoveItem has selected a neighbour in the meantime, so the selection is brought back to
        // the moved item.
        SelectItem(moved);
        list->SetRedraw(TRUE);
        list->Invalidate();
        if (up)
            OnAfterMoveItemUp(moved);
        else
            OnAfterMoveItemDown(moved);
        break;
    }
    default:
        break;
    }
}

wchar_t CZYSPEditListBase::OnKey(UINT key, UINT modifiers)
{
    const int selected = GetSelItem();
    // Space and F2 start editing only without modifiers. A handled key returns 0, others return
    // unchanged.
    if (modifiers == 0 && selected >= 0 && (key == L' ' || key == VK_F2)) {
        EditItem(selected);
        return 0;
    }
    return static_cast<wchar_t>(key);
}

void CZYSPEditListBase::CreateNewItem()
{
    // Adds an empty item at the end; it becomes permanent only if the edit finishes with text.
    const int index = AddItem(L"", 0, -1);
    if (index < 0)
        return;
    // Set before editing starts, because OnEndEditLabel uses it to tell a new item from a renamed
    // one.
    m_bNewItem = TRUE;
    SelectItem(index);
    EditItem(index);
}

void CZYSPEditListBase::OnEndEditLabel(LPCWSTR text)
{
    const int selected = GetSelItem();
    if (selected < 0)
        return;
    // The text is null when the edit was cancelled. Null and empty text are treated alike: a new
    // item is removed again, an existing one keeps its old text.
    if (text && *text) {
        SetItemText(selected, text);
        if (m_bNewItem)
            OnAfterAddItem(selected);
        else
            OnAfterRenameItem(selected);
    } else if (m_bNewItem) {
        RemoveItem(selected);
    }
    m_bNewItem = FALSE;
}

void CZYSPEditListBase::OnDrawBrowseButton(CDC* dc, CRect rect, BOOL pressed, BOOL)
{
    const CZYSPGlobalData& g = zyspGlobalData;
    ::FillRect(dc->GetSafeHdc(), &rect, static_cast<HBRUSH>(g.faceBrush.GetSafeHandle()));
    CRect textRect = rect;
    textRect.DeflateRect(1, 2);
    // The dots sit low in the font's line, so the text is raised by 2 pixels. Pressed, it moves
    // right and down by 1 along with the sunken edge.
    textRect.OffsetRect(0, -2);
    if (pressed)
        textRect.OffsetRect(1, 1);
    HGDIOBJ old = ::SelectObject(dc->GetSafeHdc(), ::GetStockObject(DEFAULT_GUI_FONT));
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(g.buttonTextColor);
    dc->DrawText(L"...", 3, &textRect, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    ::SelectObject(dc->GetSafeHdc(), old);
    dc->Draw3dRect(&rect, g.darkShadow3dColor, g.darkShadow3dColor);
    CRect inner = rect;
    inner.DeflateRect(1, 1);
    dc->DrawEdge(&inner, pressed ? BDR_SUNKENINNER : BDR_RAISEDINNER, BF_RECT);
}

// ---- Over a list view ----

BOOL CZYSPEditListBox::OnCreateList()
{
    // Does nothing when the list already exists, so a repeated call makes no second one.
    if (!m_hWnd || HasList())
        return FALSE;
    CRect client;
    GetClientRect(&client);
    // Single selection lets GetSelItem stand for the whole selection, and LVS_SHOWSELALWAYS keeps
    // it visible while focus is elsewhere. The full client size is provisional; AdjustLayout moves
    // the list below the caption.
    if (!m_wndList.CWnd::CreateEx(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                                  WS_CHILD | WS_VISIBLE | LVS_NOCOLUMNHEADER | LVS_EDITLABELS | LVS_SHOWSELALWAYS |
                                      LVS_SINGLESEL | LVS_REPORT,
                                  client, this, kListId))
        return FALSE;
    m_wndList.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    // Report mode shows no items without a column, so one is added although its header is hidden.
    m_wndList.InsertColumn(0, L"", LVCFMT_LEFT);
    return TRUE;
}

CWnd* CZYSPEditListBox::GetListWindow() const
{
    return HasList() ? const_cast<CListCtrl*>(&m_wndList) : nullptr;
}

void CZYSPEditListBox::AdjustColumn()
{
    if (!HasList())
        return;
    CRect client;
    m_wndList.GetClientRect(&client);
    // Room for a vertical scroll bar is left free at all times, so its appearance does not force a
    // horizontal one. A client 200 wide, edges of 2 and a scroll bar of 17 give a column of 179.
    m_wndList.SetColumnWidth(0, client.Width() - 2 * ::GetSystemMetrics(SM_CXEDGE) -
                                    ::GetSystemMetrics(SM_CXVSCROLL));
}

int CZYSPEditListBox::AddItem(const CString& text, DWORD_PTR data, int index)
{
    if (!m_hWnd || !HasList())
        return -1;
    // A negative index appends.
    if (index < 0)
        index = m_wndList.GetItemCount();
    LVITEMW item = {};
    item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_IMAGE;
    item.iItem = index;
    item.pszText = const_cast<LPWSTR>(text.GetString());
    item.lParam = static_cast<LPARAM>(data);
    // The image is not stored; the list view asks for it through LVN_GETDISPINFO, answered from
    // GetItemImage.
    item.iImage = I_IMAGECALLBACK;
    const int added = m_wndList.InsertItem(&item);
    // An item landing at index 0 is selected, so the first item put into an empty list is selected
    // at once.
    if (added == 0)
        SelectItem(0);
    return added;
}

BOOL CZYSPEditListBox::RemoveItem(int index)
{
    if (!m_hWnd || !HasList())
        return FALSE;
    // Read before the deletion, which drops the selection along with the item.
    const bool wasSelected = GetSelItem() == index;
    m_wndList.DeleteItem(index);
    const int count = m_wndList.GetItemCount();
    // TRUE means that the selection passed to a neighbour, not that the removal worked: removing
    // an unselected item or the last remaining one returns FALSE.
    if (!wasSelected || count == 0)
        return FALSE;
    // The item that slides into the gap is selected, or the new last one. Removing selected item 3
    // of four leaves count 3 and selects min(3, 2) = 2.
    SelectItem(std::min(index, count - 1));
    return TRUE;
}

int CZYSPEditListBox::GetCount() const
{
    return HasList() ? m_wndList.GetItemCount() : 0;
}

int CZYSPEditListBox::GetSelItem() const
{
    return HasList() ? m_wndList.GetNextItem(-1, LVNI_SELECTED) : -1;
}

BOOL CZYSPEditListBox::SelectItem(int index)
{
    if (!HasList())
        return FALSE;
    // Focus moves with the selection, because the click-to-edit test in PreTranslateMessage
    // requires both states.
    const UINT both = LVIS_SELECTED | LVIS_FOCUSED;
    if (!m_wndList.SetItemState(index, both, both))
        return FALSE;
    return m_wndList.EnsureVisible(index, FALSE);
}

CString CZYSPEditListBox::GetItemText(int index) const
{
    return HasList() ? m_wndList.GetItemText(index, 0) : CString();
}

void CZYSPEditListBox::SetItemText(int index, const CString& text)
{
    if (HasList())
        m_wndList.SetItemText(index, 0, text);
}

DWORD_PTR CZYSPEditListBox::GetItemData(int index) const
{
    return HasList() ? m_wndList.GetItemData(index) : 0;
}

void CZYSPEditListBox::SetItemData(int index, DWORD_PTR data)
{
    if (HasList())
        m_wndList.SetItemData(index, data);
}

BOOL CZYSPEditListBox::EditItem(int index)
{
    if (!HasList())
        return FALSE;
    // The list view must have the focus before LVM_EDITLABEL, or it opens no edit.
    m_wndList.SetFocus();
    HWND edit = reinterpret_cast<HWND>(m_wndList.SendMessage(LVM_EDITLABELW, index));
    if (!edit)
        return FALSE;
    // Lets go of an edit from an earlier call before the wrapper takes the new one.
    if (m_wndEdit.m_hWnd)
        m_wndEdit.UnsubclassWindow();
    m_wndEdit.Init(this, m_bBrowseButton);
    if (!m_wndEdit.SubclassWindow(edit))
        return FALSE;
    // The edit was created before it was subclassed, so its client area still covers the button
    // strip. SWP_FRAMECHANGED forces a new WM_NCCALCSIZE, which cuts the strip out.
    if (m_bBrowseButton)
        m_wndEdit.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER);
    CRect editRect;
    m_wndEdit.GetWindowRect(&editRect);
    CRect client;
    GetClientRect(&client);
    // Widens the edit from the label's width to nearly that of the control: client 200 and scroll
    // bar 17 give 179. This must precede the lock, after which OnWindowPosChanging refuses new
    // sizes.
    m_wndEdit.SetWindowPos(nullptr, 0, 0, client.Width() - 4 - ::GetSystemMetrics(SM_CXVSCROLL), editRect.Height(),
                           SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_wndEdit.LockSize();
    // Keeps buttons from changing the list under an open edit. LVN_ENDLABELEDIT turns them on
    // again.
    EnableButtons(FALSE);
    return TRUE;
}

BOOL CZYSPEditListBox::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (!header || header->idFrom != kListId || !HasList() || header->hwndFrom != m_wndList.m_hWnd)
        return CZYSPEditListBase::OnNotify(wParam, lParam, result);
    switch (header->code) {
    case LVN_KEYDOWN: {
        const auto* key = reinterpret_cast<const NMLVKEYDOWN*>(lParam);
        // Button shortcuts come first; OnKey sees only the keys that no button claims.
        if (!RunButtonKey(key->wVKey))
            OnKey(key->wVKey, CurrentModifiers());
        return TRUE;
    }
    case NM_DBLCLK:
        // A double-click on empty space leaves nothing selected and adds an item, if the New
        // button is in use. Otherwise the selected item is edited.
        if ((m_uiStandardButtons & BUTTON_NEW) && GetSelItem() < 0)
            CreateNewItem();
        else if (GetSelItem() >= 0)
            EditItem(GetSelItem());
        return TRUE;
    case LVN_GETDISPINFOW: {
        auto* info = reinterpret_cast<NMLVDISPINFOW*>(lParam);
        if (info->item.mask & LVIF_IMAGE)
            info->item.iImage = GetItemImage(info->item.iItem);
        return TRUE;
    }
    case LVN_ITEMCHANGED: {
        const auto* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
        // Passes on only changes of the selected bit; a mere focus change is ignored. Moving the
        // selection can report twice, once for the item losing it and once for the one gaining it.
        if ((change->uChanged & LVIF_STATE) && ((change->uOldState ^ change->uNewState) & LVIS_SELECTED))
            OnSelectionChanged();
        return TRUE;
    }
    case LVN_ENDLABELEDITW: {
        const auto* info = reinterpret_cast<const NMLVDISPINFOW*>(lParam);
        OnEndEditLabel(info->item.pszText);
        EnableButtons(TRUE);
        if (result)
            *result = 0;   // the text is ours to set
        return TRUE;
    }
    default:
        return CZYSPEditListBase::OnNotify(wParam, lParam, result);
    }
}

BOOL CZYSPEditListBox::PreTranslateMessage(MSG* msg)
{
    if (HasList()) {
        // A click on the selected label edits it once the button is up, if
        // the pointer stayed within the drag distance.
        if (msg->message == WM_LBUTTONDOWN && msg->hwnd == m_wndList.m_hWnd && ::GetFocus() == m_wndList.m_hWnd &&
            !m_wndList.SendMessage(LVM_GETEDITCONTROL)) {
            const CPoint point = PointFrom(msg->lParam);
            UINT flags = 0;
            const int hit = m_wndList.HitTest(point, &flags);
            const UINT both = LVIS_SELECTED | LVIS_FOCUSED;
            // Only an item already selected and focused qualifies. Other clicks go on to the list
            // view, which selects as usual.
            if (hit >= 0 && (flags & LVHT_ONITEMLABEL) && m_wndList.GetItemState(hit, both) == both) {
                // Kept in the list's client coordinates until the release; a negative x means that
                // no press is pending.
                m_ptClick = point;
                // The container takes the capture, so the release comes to its window and not to
                // the list. The press itself is swallowed and the list view does not act on it.
                SetCapture();
                return TRUE;
            }
        }
        if (msg->message == WM_LBUTTONUP && msg->hwnd == m_hWnd && m_ptClick.x >= 0) {
            CPoint point = PointFrom(msg->lParam);
            // The release is in the container's coordinates and must be mapped to the list's
            // before the two points are compared.
            MapWindowPoints(&m_wndList, &point, 1);
            const CPoint pressed = m_ptClick;
            // The pending press is cleared before the edit opens, so one press leads to at most
            // one edit.
            m_ptClick = CPoint(-1, -1);
            ::ReleaseCapture();
            const int pressedItem = m_wndList.HitTest(pressed);
            // Press and release must hit the same item. With a drag distance of 4, a press at x 50
            // and a release at 54 still edits, one at 55 does not.
            if (pressedItem >= 0 && pressedItem == m_wndList.HitTest(point) &&
                std::abs(point.x - pressed.x) <= ::GetSystemMetrics(SM_CXDRAG) &&
                std::abs(point.y - pressed.y) <= ::GetSystemMetrics(SM_CYDRAG))
                EditItem(pressedItem);
            return TRUE;
        }
    }
    return CZYSPEditListBase::PreTranslateMessage(msg);
}
