// The edit-box button: its record, its window on a bar, the contents shared
// by the buttons of one command, its drawing, and the edit window's keys.

#include "ZYSPToolbarEditBoxButton.h"

#include "ZYSPLookReaders.h"
#include "ZYSPTextColorScope.h"
#include "ZYSPToolBar.h"
#include "ZYSPVisualManager.h"

#include "toolkit/docking/ZYSPGlobalData.h"

#include "classlib/Archive.h"

#include <algorithm>

IMPLEMENT_SERIAL(CZYSPToolbarEditBoxButton, CZYSPToolbarButton, VERSIONABLE_SCHEMA | 1)

namespace {

BOOL HasWindow(const CWnd* window)
{
    return window && window->GetSafeHwnd();
}

} // namespace

CZYSPToolbarEditBoxButton::CZYSPToolbarEditBoxButton() = default;

CZYSPToolbarEditBoxButton::CZYSPToolbarEditBoxButton(UINT id, int image, DWORD editStyle, int width)
    : CZYSPToolbarButton(id, image), m_dwStyle(editStyle | WS_CHILD | WS_VISIBLE),
      m_iWidth(width == 0 ? kDefaultWidth : width)
{
}

CZYSPToolbarEditBoxButton::~CZYSPToolbarEditBoxButton()
{
    DestroyEdit();
}

void CZYSPToolbarEditBoxButton::DestroyEdit()
{
    if (!m_pWndEdit)
        return;
    if (m_pWndEdit->GetSafeHwnd())
        m_pWndEdit->DestroyWindow();
    m_pWndEdit.reset();
}

// ---- The record ----

void CZYSPToolbarEditBoxButton::Serialize(CArchive& ar)
{
    CZYSPToolbarButton::Serialize(ar);
    if (ar.IsStoring()) {
        if (HasWindow(m_pWndEdit.get()))
            m_pWndEdit->GetWindowText(m_strContents);
        else
            m_strContents.Empty();
        ar << static_cast<LONG>(m_iWidth) << static_cast<DWORD>(m_dwStyle) << m_strContents;
        return;
    }
    LONG width = 0;
    DWORD style = 0;
    CString contents;
    ar >> width >> style >> contents;
    m_iWidth = width;
    m_dwStyle = style;
    m_strContents = contents;
    m_rect.right = m_rect.left + m_iWidth;
}

void CZYSPToolbarEditBoxButton::CopyFrom(const CZYSPToolbarButton& source)
{
    CZYSPToolbarButton::CopyFrom(source);
    const auto* edit = dynamic_cast<const CZYSPToolbarEditBoxButton*>(&source);
    if (!edit)
        return;
    m_dwStyle = edit->m_dwStyle;
    m_iWidth = edit->m_iWidth;
    m_strContents = edit->m_strContents;
}

// ---- The window on a bar ----

CZYSPToolbarEditCtrl* CZYSPToolbarEditBoxButton::CreateEdit(CWnd* parent, const CRect& rect)
{
    auto edit = std::make_unique<CZYSPToolbarEditCtrl>(*this);
    if (!edit->Create(m_dwStyle, rect, parent, m_nID))
        return nullptr;
    return edit.release();
}

void CZYSPToolbarEditBoxButton::OnChangeParentWnd(CWnd* parent)
{
    CZYSPToolbarButton::OnChangeParentWnd(parent);
    if (HasWindow(m_pWndEdit.get())) {
        if (parent && ::GetParent(m_pWndEdit->m_hWnd) == parent->GetSafeHwnd())
            return;
        m_pWndEdit->GetWindowText(m_strContents);
    }
    DestroyEdit();
    if (!HasWindow(parent))
        return;

    CRect rect = m_rect;
    rect.DeflateRect(3, 1);
    rect.right = std::max(rect.right, rect.left);
    rect.bottom = rect.top + zyspGlobalData.textHeightHorizontal;
    m_pWndEdit.reset(CreateEdit(parent, rect));
    if (!HasWindow(m_pWndEdit.get())) {
        m_pWndEdit.reset();
        return;
    }
    OnMove();
    m_pWndEdit->SetFont(&zyspGlobalData.regularFont);
    m_pWndEdit->EnableWindow(!IsDrawnDisabled());

    CString shown;
    m_pWndEdit->GetWindowText(shown);
    if (!shown.IsEmpty())
        m_strContents = shown;
    else
        WriteContentsToWindow();
}

BOOL CZYSPToolbarEditBoxButton::HasVisibleEdit() const
{
    return HasWindow(m_pWndEdit.get()) && (m_pWndEdit->GetStyle() & WS_VISIBLE);
}

void CZYSPToolbarEditBoxButton::OnMove()
{
    if (!HasVisibleEdit())
        return;
    const int textHeight = zyspGlobalData.textHeightHorizontal;
    const int top = m_rect.top + std::max(0, (m_rect.Height() - m_nLabelHeight - textHeight) / 2);
    m_pWndEdit->SetWindowPos(nullptr, m_rect.left + 3, top, m_rect.Width() - 6, textHeight,
                             SWP_NOACTIVATE | SWP_NOZORDER);
    m_pWndEdit->SetSel(-1, 0);
    m_pWndEdit->SendMessage(EM_SCROLLCARET);
}

void CZYSPToolbarEditBoxButton::OnSize(int width)
{
    m_iWidth = width;
    m_rect.right = m_rect.left + width;
    OnMove();
}

HWND CZYSPToolbarEditBoxButton::GetHwnd()
{
    return m_pWndEdit ? m_pWndEdit->GetSafeHwnd() : nullptr;
}

void CZYSPToolbarEditBoxButton::OnShow(BOOL show)
{
    if (!HasWindow(m_pWndEdit.get()))
        return;
    // A vertical bar shows the button as an image.
    if (show && m_bHorizontalLayout) {
        m_pWndEdit->ShowWindow(SW_SHOWNOACTIVATE);
        OnMove();
    } else {
        m_pWndEdit->ShowWindow(SW_HIDE);
    }
}

BOOL CZYSPToolbarEditBoxButton::OnClick(CWnd*, BOOL)
{
    return HasWindow(m_pWndEdit.get()) && m_pWndEdit->IsWindowVisible();
}

BOOL CZYSPToolbarEditBoxButton::IsDrawnDisabled() const
{
    if (CZYSPToolBar::IsCustomizeMode())
        return !IsEditable();
    return (m_nStyle & TBBS_DISABLED) != 0;
}

void CZYSPToolbarEditBoxButton::SetStyle(UINT style)
{
    CZYSPToolbarButton::SetStyle(style);
    if (HasWindow(m_pWndEdit.get()))
        m_pWndEdit->EnableWindow(!IsDrawnDisabled());
}

HBRUSH CZYSPToolbarEditBoxButton::OnCtlColor(CDC* dc, UINT)
{
    dc->SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));
    dc->SetBkColor(::GetSysColor(COLOR_WINDOW));
    return ::GetSysColorBrush(COLOR_WINDOW);
}

BOOL CZYSPToolbarEditBoxButton::HaveHotBorder() const
{
    return !HasVisibleEdit();
}

CRect CZYSPToolbarEditBoxButton::EditRectInBar() const
{
    CRect rect;
    m_pWndEdit->GetWindowRect(&rect);
    ::MapWindowPoints(nullptr, ::GetParent(m_pWndEdit->m_hWnd), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

void CZYSPToolbarEditBoxButton::SetHot(BOOL hot)
{
    if ((m_bIsHotEdit != FALSE) == (hot != FALSE))
        return;
    m_bIsHotEdit = hot;
    if (!HasWindow(m_pWndEdit.get()))
        return;
    const HWND bar = ::GetParent(m_pWndEdit->m_hWnd);
    CRect rect = EditRectInBar();
    rect.InflateRect(1, 1);
    ::InvalidateRect(bar, &rect, TRUE);
    ::UpdateWindow(bar);
}

// ---- Contents ----

void CZYSPToolbarEditBoxButton::WriteContentsToWindow()
{
    m_bChangingText = TRUE;
    m_pWndEdit->SetWindowText(m_strContents);
    m_bChangingText = FALSE;
}

void CZYSPToolbarEditBoxButton::SetContents(const CString& text)
{
    if (text == m_strContents)
        return;
    m_strContents = text;
    if (HasWindow(m_pWndEdit.get()))
        WriteContentsToWindow();
}

BOOL CZYSPToolbarEditBoxButton::NotifyCommand(int notifyCode)
{
    if (notifyCode != EN_UPDATE || !HasWindow(m_pWndEdit.get()))
        return FALSE;
    m_pWndEdit->GetWindowText(m_strContents);
    CObList buttons;
    CZYSPToolBar::GetCommandButtons(m_nID, buttons);
    for (POSITION pos = buttons.GetHeadPosition(); pos;) {
        auto* twin = dynamic_cast<CZYSPToolbarEditBoxButton*>(static_cast<CObject*>(buttons.GetNext(pos)));
        if (twin && twin != this)
            twin->SetContents(m_strContents);
    }
    return !m_bChangingText;
}

CZYSPToolbarEditBoxButton* CZYSPToolbarEditBoxButton::FindByCommand(UINT id)
{
    CObList buttons;
    CZYSPToolBar::GetCommandButtons(id, buttons);
    for (POSITION pos = buttons.GetHeadPosition(); pos;)
        if (auto* edit = dynamic_cast<CZYSPToolbarEditBoxButton*>(static_cast<CObject*>(buttons.GetNext(pos))))
            return edit;
    return nullptr;
}

void CZYSPToolbarEditBoxButton::OnAddToCustomizePage()
{
    if (CZYSPToolbarEditBoxButton* live = FindByCommand(m_nID))
        if (live != this)
            CopyFrom(*live);
}

// ---- Measuring and drawing ----

CSize CZYSPToolbarEditBoxButton::OnCalculateSize(CDC* dc, const CSize& defaultSize, BOOL horizontal)
{
    m_bHorizontalLayout = horizontal;
    if (!horizontal) {
        if (HasWindow(m_pWndEdit.get()))
            m_pWndEdit->ShowWindow(SW_HIDE);
        m_nLabelWidth = 0;
        m_nLabelHeight = 0;
        return CZYSPToolbarButton::OnCalculateSize(dc, defaultSize, horizontal);
    }
    if (HasWindow(m_pWndEdit.get()) && !m_bHidden)
        m_pWndEdit->ShowWindow(SW_SHOWNOACTIVATE);
    m_nLabelWidth = 0;
    m_nLabelHeight = 0;
    if (m_bTextBelow && !m_strText.IsEmpty()) {
        CRect label(0, 0, m_iWidth, defaultSize.cy);
        dc->DrawText(m_strText, &label, DT_CALCRECT | DT_CENTER | DT_WORDBREAK);
        m_nLabelWidth = label.Width();
        m_nLabelHeight = label.Height();
    }
    return CSize(m_iWidth, defaultSize.cy + m_nLabelHeight);
}

void CZYSPToolbarEditBoxButton::OnDraw(CDC* dc, const CRect& rect, CZYSPToolBarImages* images, BOOL horizontal,
                                       BOOL customizeMode, BOOL highlighted, BOOL drawBorder, BOOL grayDisabled)
{
    if (!HasVisibleEdit()) {
        CZYSPToolbarButton::OnDraw(dc, rect, images, horizontal, customizeMode, highlighted, drawBorder,
                                   grayDisabled);
        return;
    }
    const BOOL disabled = customizeMode ? !IsEditable() : (m_nStyle & TBBS_DISABLED) != 0;
    const CRect edit = EditRectInBar();
    CRect border = edit;
    border.InflateRect(1, 1);
    CZYSPVisualManager::GetInstance()->OnDrawEditBorder(dc, border, disabled, TRUE, this);

    if (!(horizontal && m_bTextBelow && !m_strText.IsEmpty()))
        return;
    const COLORREF color = disabled      ? ::GetSysColor(COLOR_GRAYTEXT)
                           : highlighted ? CZYSPToolBar::GetHotTextColor()
                                         : ::GetSysColor(COLOR_BTNTEXT);
    CRect label(m_rect.left, (m_rect.bottom + edit.bottom - m_nLabelHeight) / 2, m_rect.right, m_rect.bottom);
    ZYSPTextColorScope keep(dc, color);
    dc->DrawText(m_strText, &label, DT_CENTER | DT_WORDBREAK);
}

int CZYSPToolbarEditBoxButton::OnDrawOnCustomizeList(CDC* dc, const CRect& rect, BOOL selected)
{
    const int used = CZYSPToolbarButton::OnDrawOnCustomizeList(dc, rect, selected);
    CRect box = rect;
    box.left = box.right - std::max(rect.Width() - used, 8);
    box.DeflateRect(2, 3);
    dc->FillSolidRect(&box, ::GetSysColor(COLOR_WINDOW));
    dc->DrawEdge(&box, EDGE_SUNKEN, BF_RECT);
    return rect.Width();
}

// ---- The edit window ----

IMPLEMENT_DYNAMIC(CZYSPToolbarEditCtrl, CZYSPBarEdit)

BEGIN_MESSAGE_MAP(CZYSPToolbarEditCtrl, CZYSPBarEdit)
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

void CZYSPToolbarEditCtrl::SetButtonHot(BOOL hot)
{
    m_button.SetHot(hot);
}

void CZYSPToolbarEditCtrl::OnSetFocus(CWnd*)
{
    Default();
    m_button.SetHot(TRUE);
}

void CZYSPToolbarEditCtrl::OnKillFocus(CWnd*)
{
    Default();
    m_button.SetHot(FALSE);
}

BOOL CZYSPToolbarEditCtrl::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN && msg->hwnd == m_hWnd && HandleKey(static_cast<UINT>(msg->wParam)))
        return TRUE;
    return CEdit::PreTranslateMessage(msg);
}

BOOL CZYSPToolbarEditCtrl::HandleKey(UINT key)
{
    if (HandleTabOrEscape(key))
        return TRUE;
    if (::GetFocus() != m_hWnd || ::GetKeyState(VK_CONTROL) >= 0)
        return FALSE;
    // The frame's accelerators would take these keys from the box.
    struct EditKey {
        UINT key;
        UINT message;
    };
    static constexpr EditKey kEditKeys[] = {
        {VK_DELETE, WM_CLEAR}, {'C', WM_COPY}, {'V', WM_PASTE}, {'X', WM_CUT}, {'Z', EM_UNDO},
    };
    for (const EditKey& editKey : kEditKeys) {
        if (editKey.key == key) {
            SendMessage(editKey.message);
            return TRUE;
        }
    }
    return FALSE;
}
