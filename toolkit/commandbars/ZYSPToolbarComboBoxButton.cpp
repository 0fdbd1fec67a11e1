// The combo-box button: its record, its items, its windows on a bar and
// what their notifications do.

#include "ZYSPToolbarComboBoxButton.h"

#include "ZYSPBaseControlBar.h"
#include "ZYSPLookReaders.h"
#include "ZYSPMenuImages.h"
#include "ZYSPToolBar.h"

#include "toolkit/docking/ZYSPGlobalData.h"

#include "classlib/Archive.h"

#include <algorithm>
#include <cwchar>

// Keeps a combo box's items, selection and text in the button itself, so they outlive the windows
// that show them on a bar. Two parallel lists hold texts and values, and their order must match
// the combo window's, because one index serves all three. OnChangeParentWnd builds the windows and
// fills them from the lists, or the lists from a window that arrives filled. The combo window
// drops the list while a separate edit window takes typing. NotifyCommand takes their
// notifications into the members and passes changes to other buttons of the same command.
IMPLEMENT_SERIAL(CZYSPToolbarComboBoxButton, CZYSPToolbarButton, VERSIONABLE_SCHEMA | 1)

namespace {

// A negative index, such as "no selection", gives null without asking the list.
template <class List>
POSITION PositionOf(const List& list, int index)
{
    return index >= 0 ? list.FindIndex(index) : nullptr;
}

// An index at or past the end appends, so the position a window reports for a new last item works
// too.
void InsertAt(CStringList& list, int index, LPCWSTR text)
{
    if (POSITION pos = list.FindIndex(index))
        list.InsertBefore(pos, text);
    else
        list.AddTail(text);
}

void InsertAt(CList<DWORD_PTR, DWORD_PTR>& list, int index, DWORD_PTR value)
{
    if (POSITION pos = list.FindIndex(index))
        list.InsertBefore(pos, value);
    else
        list.AddTail(value);
}

// The object alone is not enough: its window may not have been created, or may already be gone.
BOOL HasWindow(const CWnd* window)
{
    return window && window->GetSafeHwnd();
}

// Descendants count as well, such as the edit control that a combo box creates inside itself. A
// null handle on either side gives FALSE.
BOOL IsOrHolds(HWND own, HWND window)
{
    return own && window && (own == window || ::IsChild(own, window));
}

} // namespace

CZYSPToolbarComboBoxButton::CZYSPToolbarComboBoxButton() = default;

// The base style bits are added to whatever the caller passes, and a width of 0 selects the
// default width.
CZYSPToolbarComboBoxButton::CZYSPToolbarComboBoxButton(UINT id, int image, DWORD comboStyle, int width)
    : CZYSPToolbarButton(id, image), m_dwStyle(comboStyle | kBaseComboStyle), m_iWidth(width == 0 ? kDefaultWidth : width)
{
}

CZYSPToolbarComboBoxButton::~CZYSPToolbarComboBoxButton()
{
    DestroyWindows();
}

// The edit window holds a reference to this button, so it must be gone before the button is. The
// lists are left alone, which lets OnChangeParentWnd build the windows again.
void CZYSPToolbarComboBoxButton::DestroyWindows()
{
    if (m_pWndEdit) {
        m_pWndEdit->DestroyWindow();
        m_pWndEdit.reset();
    }
    if (m_pWndCombo) {
        m_pWndCombo->DestroyWindow();
        m_pWndCombo.reset();
    }
}

// ---- The record ----

void CZYSPToolbarComboBoxButton::Serialize(CArchive& ar)
{
    CZYSPToolbarButton::Serialize(ar);
    if (ar.IsStoring()) {
        // The window's current contents are what gets saved, so the lists are refreshed before
        // they are written.
        if (HasWindow(m_pWndCombo.get()))
            ReadItemsFromWindow();
        // Fixed-size casts keep the record's layout independent of the build. The order must stay
        // the same as in the read below.
        ar << static_cast<LONG>(m_iWidth) << static_cast<DWORD>(m_dwStyle) << static_cast<LONG>(m_iSelIndex)
           << m_strEdit << static_cast<LONG>(m_nDropDownHeight);
        m_lstItems.Serialize(ar);
        // Values are 32 bits in the record whatever the pointer size.
        for (POSITION pos = m_lstItemData.GetHeadPosition(); pos;)
            ar << static_cast<LONG>(static_cast<DWORD>(m_lstItemData.GetNext(pos)));
        return;
    }
    // Read aside: a short record changes none of the combo's fields.
    LONG width = 0, selection = -1, dropDownHeight = 0;
    DWORD style = 0;
    CString edit;
    ar >> width >> style >> selection >> edit >> dropDownHeight;
    CStringList texts;
    texts.Serialize(ar);
    CList<DWORD_PTR, DWORD_PTR> values;
    // The values have no count of their own in the record: one follows for each text.
    for (INT_PTR n = texts.GetCount(); n > 0; --n) {
        LONG value = 0;
        ar >> value;
        // Going through DWORD prevents sign extension. A stored 0xFFFFFFFF comes back as
        // 4294967295 on a 64-bit build, not as an all-ones pointer-sized value.
        values.AddTail(static_cast<DWORD>(value));
    }
    ClearData();
    SetLists(texts, values);
    DuplicateData();
    m_iWidth = width;
    m_dwStyle = style;
    m_strEdit = edit;
    m_nDropDownHeight = dropDownHeight;
    m_rect.right = m_rect.left + m_iWidth;
    // Cleared first, so a stored index outside the list leaves no selection. A valid index
    // replaces m_strEdit with its item's text; with -1 the stored text stays.
    m_iSelIndex = -1;
    SelectItem(selection, TRUE);
}

// Replaces both lists and leaves the windows alone. The arguments must not be this button's own
// lists, which are emptied before anything is copied.
void CZYSPToolbarComboBoxButton::SetLists(const CStringList& texts, const CList<DWORD_PTR, DWORD_PTR>& values)
{
    m_lstItems.RemoveAll();
    m_lstItemData.RemoveAll();
    for (POSITION pos = texts.GetHeadPosition(); pos;)
        m_lstItems.AddTail(texts.GetNext(pos));
    for (POSITION pos = values.GetHeadPosition(); pos;)
        m_lstItemData.AddTail(values.GetNext(pos));
}

void CZYSPToolbarComboBoxButton::CopyFrom(const CZYSPToolbarButton& source)
{
    CZYSPToolbarButton::CopyFrom(source);
    // A source of another class contributes just the common button part; the items here stay as
    // they are.
    const auto* combo = dynamic_cast<const CZYSPToolbarComboBoxButton*>(&source);
    if (!combo)
        return;
    ClearData();
    SetLists(combo->m_lstItems, combo->m_lstItemData);
    DuplicateData();
    m_dwStyle = combo->m_dwStyle;
    m_iWidth = combo->m_iWidth;
    m_iSelIndex = combo->m_iSelIndex;
    m_nDropDownHeight = combo->m_nDropDownHeight;
    m_nCreationHeight = combo->m_nCreationHeight;
}

// ---- Windows on a bar ----

CComboBox* CZYSPToolbarComboBoxButton::CreateCombo(CWnd* parent, const CRect& rect)
{
    // The caller owns the returned object. If the window cannot be created, the object is freed
    // here and the result is null.
    auto combo = std::make_unique<CComboBox>();
    if (!combo->Create(m_dwStyle, rect, parent, m_nID))
        return nullptr;
    return combo.release();
}

void CZYSPToolbarComboBoxButton::OnChangeParentWnd(CWnd* parent)
{
    CZYSPToolbarButton::OnChangeParentWnd(parent);
    // Windows already under this parent are kept, with their focus and typed text. For another
    // parent they are rebuilt, and a null parent leaves the button with its lists alone.
    if (HasWindow(m_pWndCombo.get()) && parent && ::GetParent(m_pWndCombo->m_hWnd) == parent->GetSafeHwnd())
        return;
    DestroyWindows();
    if (!HasWindow(parent))
        return;

    const BOOL enabled = !ZYSPReadToolbarSettings().customizing && !(m_nStyle & TBBS_DISABLED);
    CRect rect = m_rect;
    rect.DeflateRect(2, 0);
    // Taking 2 pixels from each side would turn a rectangle narrower than 4 inside out, so its
    // width stops at zero.
    rect.right = std::max(rect.right, rect.left);
    rect.bottom = rect.top + m_nCreationHeight;
    m_pWndCombo.reset(CreateCombo(parent, rect));
    if (!HasWindow(m_pWndCombo.get())) {
        // CreateCombo may hand back an object without a window; it is dropped, so the rest of the
        // class sees no combo.
        m_pWndCombo.reset();
        return;
    }
    m_pWndCombo->EnableWindow(enabled);
    m_pWndCombo->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);

    if (IsEditableCombo()) {
        // The edit shares the combo's parent and control id, so both report under the same
        // command. If it cannot be created, m_pWndEdit stays empty and the combo window works
        // alone.
        auto edit = std::make_unique<CZYSPComboEdit>(*this);
        DWORD style = WS_CHILD | WS_VISIBLE | ES_WANTRETURN | ES_AUTOHSCROLL;
        if (m_dwStyle & WS_TABSTOP)
            style |= WS_TABSTOP;
        if (edit->Create(style, rect, parent, m_nID)) {
            edit->SetFont(&zyspGlobalData.regularFont);
            edit->SetOwner(parent->GetOwner());
            edit->EnableWindow(enabled);
            m_pWndEdit = std::move(edit);
        }
    }

    // Waits until both windows exist, since it places the edit inside the combo's rectangle.
    AdjustRect();
    m_pWndCombo->SetFont(&zyspGlobalData.regularFont);

    // An empty window is filled from the lists.
    if (m_pWndCombo->GetCount() <= 0) {
        FillWindowFromItems();
    } else {
        // A derived CreateCombo filled the window: it holds the items now.
        ClearData();
        ReadItemsFromWindow();
        m_iSelIndex = m_pWndCombo->GetCurSel();
    }
    if (m_iSelIndex >= 0 && m_iSelIndex < GetCount()) {
        m_strEdit = m_lstItems.GetAt(m_lstItems.FindIndex(m_iSelIndex));
        m_pWndCombo->SetWindowText(m_strEdit);
        SetEditWindowText(m_strEdit);
    }
}

// Rebuilds the window's contents while following the selected item to wherever the window puts it.
// Needs an existing combo window.
void CZYSPToolbarComboBoxButton::FillWindowFromItems()
{
    const int selected = m_iSelIndex;
    m_pWndCombo->ResetContent();
    int selectedInWindow = -1;
    int index = 0;
    POSITION data = m_lstItemData.GetHeadPosition();
    for (POSITION pos = m_lstItems.GetHeadPosition(); pos; ++index) {
        const CString& text = m_lstItems.GetNext(pos);
        // An item without a matching value gets 0.
        const DWORD_PTR value = data ? m_lstItemData.GetNext(data) : 0;
        const int at = m_pWndCombo->AddString(text);
        if (at < 0)
            continue;
        m_pWndCombo->SetItemData(at, value);
        // With pear and apple in the list and pear selected, a sorted window first puts pear at 0.
        // Apple then also lands at 0 and pushes pear to 1, which becomes the selection.
        if (index == selected)
            selectedInWindow = at;
        else if (selectedInWindow >= at)
            ++selectedInWindow;   // a sorted window put this one before the selected item
    }
    // A sorted window has its own order: the lists follow it.
    if (m_dwStyle & CBS_SORT)
        ReadItemsFromWindow();
    m_iSelIndex = selectedInWindow;
    if (m_iSelIndex >= 0)
        m_pWndCombo->SetCurSel(m_iSelIndex);
}

// Makes the lists an exact copy of the window, in its order. The selection index is not touched,
// so a caller that may have changed the order has to set it.
void CZYSPToolbarComboBoxButton::ReadItemsFromWindow()
{
    m_lstItems.RemoveAll();
    m_lstItemData.RemoveAll();
    const int count = m_pWndCombo->GetCount();
    for (int i = 0; i < count; ++i) {
        CString text;
        m_pWndCombo->GetLBText(i, text);
        m_lstItems.AddTail(text);
        m_lstItemData.AddTail(m_pWndCombo->GetItemData(i));
    }
}

void CZYSPToolbarComboBoxButton::AdjustRect()
{
    // On a vertical bar the button is a plain one: the box has no place.
    if (!HasWindow(m_pWndCombo.get()) || m_rect.IsRectEmpty() || !OnHorizontalBar()) {
        m_rectCombo.SetRectEmpty();
        m_rectButton.SetRectEmpty();
        if (HasWindow(m_pWndEdit.get()) && !OnHorizontalBar())
            m_pWndEdit->ShowWindow(SW_HIDE);
        return;
    }
    // The height passed includes the dropped list, so the closed box's real size is read back
    // below rather than assumed.
    m_pWndCombo->SetWindowPos(nullptr, m_rect.left + 1, m_rect.top, m_rect.Width() - 2, m_nDropDownHeight,
                              SWP_NOACTIVATE | SWP_NOZORDER);
    // A start of -1 removes any selection in the combo's own text.
    m_pWndCombo->SetEditSel(-1, 0);

    m_pWndCombo->GetWindowRect(&m_rectCombo);
    ::MapWindowPoints(nullptr, ::GetParent(m_pWndCombo->m_hWnd), reinterpret_cast<POINT*>(&m_rectCombo), 2);

    // The drop button takes two menu image widths at the right end, less a 2 pixel margin. With 16
    // pixel images that is 32, then 28.
    m_rectButton = m_rectCombo;
    m_rectButton.left = m_rectButton.right - 2 * CZYSPMenuImages::GetMenuImageSize().cx;
    m_rectButton.DeflateRect(2, 2);

    // Undoes the 1 pixel inset used when placing the window, so repeated calls do not shrink the
    // button.
    m_rect.left = m_rectCombo.left - 1;
    m_rect.right = m_rectCombo.right + 1;
    // With a label underneath, the button keeps its full height so the label has room.
    if (!(m_bTextBelow && !m_strText.IsEmpty())) {
        m_rect.top = m_rectCombo.top;
        m_rect.bottom = m_rectCombo.bottom;
    }
    // Fits the edit between the left frame and the drop button. In a 100 pixel button with a 28
    // pixel drop button it is 64 wide and ends 1 pixel before it. A button the bar has hidden is
    // placed but not shown.
    if (m_pWndEdit)
        m_pWndEdit->SetWindowPos(nullptr, m_rectCombo.left + 3, m_rect.top + 3,
                                 m_rect.Width() - m_rectButton.Width() - 8, m_rectCombo.Height() - 6,
                                 SWP_NOZORDER | SWP_NOACTIVATE | (m_bHidden ? 0 : SWP_SHOWWINDOW));
}

BOOL CZYSPToolbarComboBoxButton::OnHorizontalBar() const
{
    if (!HasWindow(m_pWndCombo.get()))
        return FALSE;
    // The bar measures its buttons both ways while it docks: its own
    // orientation is the one that counts.
    const auto* bar = DYNAMIC_DOWNCAST(CZYSPBaseControlBar, CWnd::FromHandlePermanent(::GetParent(m_pWndCombo->m_hWnd)));
    // The bar's own state is used when the parent is a control bar; for another parent the last
    // layout direction decides.
    return bar ? bar->IsHorizontal() : m_bHorizontalLayout;
}

void CZYSPToolbarComboBoxButton::OnMove()
{
    // AdjustRect writes m_rect directly rather than through SetRect, so it does not lead back
    // here.
    if (HasWindow(m_pWndCombo.get()))
        AdjustRect();
}

void CZYSPToolbarComboBoxButton::OnSize(int width)
{
    // Kept as the combo's width as well, because that is what the record stores.
    m_iWidth = width;
    m_rect.right = m_rect.left + width;
    AdjustRect();
}

HWND CZYSPToolbarComboBoxButton::GetHwnd()
{
    return m_pWndCombo ? m_pWndCombo->GetSafeHwnd() : nullptr;
}

void CZYSPToolbarComboBoxButton::OnShow(BOOL show)
{
    // On a vertical bar the edit stays hidden even when the button is shown.
    const BOOL visible = show && OnHorizontalBar();
    if (HasWindow(m_pWndCombo.get())) {
        if (visible)
            AdjustRect();
        // The box is the button's drawing; the window only drops the list.
        m_pWndCombo->ShowWindow(SW_HIDE);
    }
    // Shown without activation, so a bar appearing does not pull the focus away.
    if (HasWindow(m_pWndEdit.get()))
        m_pWndEdit->ShowWindow(visible ? SW_SHOWNOACTIVATE : SW_HIDE);
}

BOOL CZYSPToolbarComboBoxButton::IsDrawnDisabled() const
{
    // During customising the disabled style bit is ignored, and whether the button can be edited
    // decides.
    if (ZYSPReadToolbarSettings().customizing)
        return !IsEditable();
    return (m_nStyle & TBBS_DISABLED) != 0;
}

void CZYSPToolbarComboBoxButton::SetStyle(UINT style)
{
    // The style is stored first because IsDrawnDisabled reads it.
    CZYSPToolbarButton::SetStyle(style);
    const BOOL enable = !IsDrawnDisabled();
    for (CWnd* window : {static_cast<CWnd*>(m_pWndCombo.get()), static_cast<CWnd*>(m_pWndEdit.get())}) {
        if (!HasWindow(window))
            continue;
        window->EnableWindow(enable);
        window->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
}

void CZYSPToolbarComboBoxButton::EnableControl(BOOL enable)
{
    // Changes the windows and not m_nStyle, so the next SetStyle call decides afresh.
    if (HasWindow(m_pWndCombo.get()))
        m_pWndCombo->EnableWindow(enable);
    if (HasWindow(m_pWndEdit.get()))
        m_pWndEdit->EnableWindow(enable);
}

BOOL CZYSPToolbarComboBoxButton::IsControlVisible()
{
    for (CWnd* window : {static_cast<CWnd*>(m_pWndCombo.get()), static_cast<CWnd*>(m_pWndEdit.get())})
        if (HasWindow(window) && (window->GetStyle() & WS_VISIBLE))
            return TRUE;
    return FALSE;
}

BOOL CZYSPToolbarComboBoxButton::IsOwnerOf(HWND window)
{
    return IsOrHolds(GetHwnd(), window) || IsOrHolds(m_pWndEdit ? m_pWndEdit->GetSafeHwnd() : nullptr, window);
}

BOOL CZYSPToolbarComboBoxButton::HasFocus()
{
    if (!HasWindow(m_pWndCombo.get()))
        return FALSE;
    // An open list counts as focus, wherever the keyboard focus is.
    if (m_pWndCombo->GetDroppedState())
        return TRUE;
    return IsOwnerOf(::GetFocus());
}

HBRUSH CZYSPToolbarComboBoxButton::OnCtlColor(CDC* dc, UINT)
{
    dc->SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));
    dc->SetBkColor(::GetSysColor(COLOR_WINDOW));
    // A system brush belongs to Windows; the caller must not delete it.
    return ::GetSysColorBrush(COLOR_WINDOW);
}

BOOL CZYSPToolbarComboBoxButton::OnClick(CWnd*, BOOL)
{
    // Without a usable box the press is left to the bar, as for a plain button.
    if (!HasWindow(m_pWndCombo.get()) || !OnHorizontalBar())
        return FALSE;
    if (HasWindow(m_pWndEdit.get()))
        m_pWndEdit->SetFocus();
    else
        m_pWndCombo->SetFocus();
    m_pWndCombo->ShowDropDown(TRUE);
    InvalidateCombo(FALSE);
    return TRUE;
}

BOOL CZYSPToolbarComboBoxButton::ExportToMenuButton(CZYSPToolbarButton& menuButton) const
{
    CString tip;
    // The button's own text is not used: a command without a tooltip part gives the menu item an
    // empty text.
    ZYSPCommandTooltipText(m_nID, tip);
    menuButton.m_strText = tip;
    return TRUE;
}

void CZYSPToolbarComboBoxButton::OnAddToCustomizePage()
{
    // Takes the items from a button already on a bar, if there is one. Copying from itself must be
    // avoided, as SetLists would empty the lists it reads.
    if (CZYSPToolbarComboBoxButton* live = FindByCommand(m_nID))
        if (live != this)
            CopyFrom(*live);
}

void CZYSPToolbarComboBoxButton::InvalidateCombo(BOOL updateNow) const
{
    if (!HasWindow(m_pWndCombo.get()))
        return;
    // The box is painted by the bar, so the bar's area is invalidated and not the hidden combo
    // window.
    const HWND bar = ::GetParent(m_pWndCombo->m_hWnd);
    ::InvalidateRect(bar, &m_rectCombo, TRUE);
    if (updateNow)
        ::UpdateWindow(bar);
}

void CZYSPToolbarComboBoxButton::SetHot(BOOL hot)
{
    // Compared as truth values, so any nonzero argument equals TRUE and an unchanged state causes
    // no repaint.
    if ((m_bIsHotEdit != FALSE) == (hot != FALSE))
        return;
    m_bIsHotEdit = hot;
    InvalidateCombo(TRUE);
}

void CZYSPToolbarComboBoxButton::SetEditWindowText(LPCWSTR text)
{
    if (!HasWindow(m_pWndEdit.get()))
        return;
    CString shown;
    m_pWndEdit->GetWindowText(shown);
    // Setting the same text again would move the caret while the user types.
    if (shown == text)
        return;
    // Not a change the user typed: no CBN_EDITCHANGE for it.
    m_pWndEdit->m_bSettingText = TRUE;
    m_pWndEdit->SetWindowText(text);
    m_pWndEdit->m_bSettingText = FALSE;
}

// Runs the action on each other combo button with this command. Leaving this one out keeps a
// change from being applied twice to its origin.
template <class Action>
void CZYSPToolbarComboBoxButton::ForEachTwin(Action action)
{
    CObList buttons;
    CZYSPToolBar::GetCommandButtons(m_nID, buttons);
    for (POSITION pos = buttons.GetHeadPosition(); pos;) {
        auto* twin = dynamic_cast<CZYSPToolbarComboBoxButton*>(static_cast<CObject*>(buttons.GetNext(pos)));
        if (twin && twin != this)
            action(*twin);
    }
}

// Returns TRUE for a notification dealt with here. Without a combo window nothing is handled, and
// a code of 0 is accepted without any effect.
BOOL CZYSPToolbarComboBoxButton::NotifyCommand(int notifyCode)
{
    if (!HasWindow(m_pWndCombo.get()))
        return FALSE;
    if (notifyCode == 0)
        return TRUE;
    InvalidateCombo(TRUE);
    switch (notifyCode) {
    // Moving through the open list just previews the item in the edit. m_iSelIndex and m_strEdit
    // wait for CBN_SELENDOK, so a cancelled list leaves them unchanged.
    case CBN_SELCHANGE: {
        const int selected = m_pWndCombo->GetCurSel();
        CString text;
        if (selected >= 0)
            m_pWndCombo->GetLBText(selected, text);
        SetEditWindowText(text);
        return TRUE;
    }
    // Typing belongs in the edit window, so focus that reaches the combo is passed on.
    case CBN_SETFOCUS:
        if (HasWindow(m_pWndEdit.get()))
            m_pWndEdit->SetFocus();
        return TRUE;
    case CBN_KILLFOCUS:
    case CBN_EDITUPDATE:
        return TRUE;
    case CBN_EDITCHANGE: {
        // The user types into the edit window when there is one; the
        // combo window then takes its text. A drop-down list has no text
        // of its own but its selected item's: the shown text stays.
        CString text = m_strEdit;
        if (HasWindow(m_pWndEdit.get())) {
            m_pWndEdit->GetWindowText(text);
            m_pWndCombo->SetWindowText(text);
        } else if ((m_dwStyle & 0x3) != CBS_DROPDOWNLIST) {
            m_pWndCombo->GetWindowText(text);
        }
        m_strEdit = text;
        // Twins are updated directly and not through NotifyCommand, so the change does not come
        // back from them.
        ForEachTwin([&](CZYSPToolbarComboBoxButton& twin) {
            if (HasWindow(twin.m_pWndCombo.get()))
                twin.m_pWndCombo->SetWindowText(text);
            twin.m_strEdit = text;
            twin.SetEditWindowText(text);
        });
        return TRUE;
    }
    case CBN_SELENDOK: {
        m_iSelIndex = m_pWndCombo->GetCurSel();
        if (m_iSelIndex < 0)
            return FALSE;
        m_pWndCombo->GetLBText(m_iSelIndex, m_strEdit);
        SetEditWindowText(m_strEdit);
        const int selected = m_iSelIndex;
        // The selection travels by index, so twins are expected to hold the same items in the same
        // order; an index beyond a twin's list is refused there. Passing FALSE stops the twins
        // from notifying in turn.
        ForEachTwin([&](CZYSPToolbarComboBoxButton& twin) { twin.SelectItem(selected, FALSE); });
        if (HasWindow(m_pWndEdit.get()))
            m_pWndEdit->SetFocus();
        return TRUE;
    }
    default:
        return FALSE;
    }
}

// ---- Items ----

int CZYSPToolbarComboBoxButton::AddItem(LPCWSTR text, DWORD_PTR data)
{
    if (!text)
        return -1;
    if (!HasWindow(m_pWndCombo.get())) {
        m_lstItems.AddTail(text);
        m_lstItemData.AddTail(data);
        return GetCount() - 1;
    }
    // A sorted window picks the position itself, so the lists insert at the index it returns and
    // not at the end.
    const int at = m_pWndCombo->AddString(text);
    if (at < 0)
        return -1;
    m_pWndCombo->SetItemData(at, data);
    InsertAt(m_lstItems, at, text);
    InsertAt(m_lstItemData, at, data);
    // An item placed at or before the selection moves it along: with item 2 selected, adding at 1
    // makes it 3.
    if (m_iSelIndex >= at)
        ++m_iSelIndex;
    return at;
}

BOOL CZYSPToolbarComboBoxButton::DeleteItem(int index)
{
    if (index < 0 || index >= GetCount())
        return FALSE;
    // Window and lists lose the same index together, so later indexes still agree.
    if (HasWindow(m_pWndCombo.get()))
        m_pWndCombo->DeleteString(index);
    m_lstItems.RemoveAt(m_lstItems.FindIndex(index));
    m_lstItemData.RemoveAt(m_lstItemData.FindIndex(index));
    // Deleting the selected item leaves no selection; deleting an earlier one moves it down, so 3
    // becomes 2 when item 1 goes.
    if (m_iSelIndex == index)
        m_iSelIndex = -1;
    else if (m_iSelIndex > index)
        --m_iSelIndex;
    return TRUE;
}

void CZYSPToolbarComboBoxButton::RemoveAllItems()
{
    ClearData();
    m_lstItems.RemoveAll();
    m_lstItemData.RemoveAll();
    m_iSelIndex = -1;
    m_strEdit.Empty();
    if (HasWindow(m_pWndCombo.get())) {
        m_pWndCombo->ResetContent();
        m_pWndCombo->SetWindowText(L"");
    }
    // Done even when there is no combo window; the call returns at once if there is no edit.
    SetEditWindowText(L"");
}

BOOL CZYSPToolbarComboBoxButton::SelectItem(int index, BOOL notify)
{
    // An index of -1 is refused too: ClearSelection is the way to select nothing.
    if (index < 0 || index >= GetCount())
        return FALSE;
    m_iSelIndex = index;
    if (!HasWindow(m_pWndCombo.get())) {
        m_strEdit = m_lstItems.GetAt(m_lstItems.FindIndex(index));
        return TRUE;
    }
    m_pWndCombo->GetLBText(index, m_strEdit);
    SetEditWindowText(m_strEdit);
    // An item the window already has selected refreshes the text but sends no notification, even
    // with notify set.
    if (m_pWndCombo->GetCurSel() == index)
        return TRUE;
    if (m_pWndCombo->SetCurSel(index) == CB_ERR)
        return FALSE;
    // Windows sends no notification for a selection made by code, so this call stands in for the
    // user's choice and brings the twins along. Without a window the argument has no effect.
    if (notify)
        NotifyCommand(CBN_SELENDOK);
    return TRUE;
}

BOOL CZYSPToolbarComboBoxButton::SelectItemByText(LPCWSTR text, BOOL notify)
{
    if (!text)
        return FALSE;
    int index = 0;
    // The match is exact and case-sensitive, and among equal texts the first is selected.
    for (POSITION pos = m_lstItems.GetHeadPosition(); pos; ++index)
        if (wcscmp(m_lstItems.GetNext(pos), text) == 0)
            return SelectItem(index, notify);
    return FALSE;
}

void CZYSPToolbarComboBoxButton::SetText(LPCWSTR text, BOOL notify)
{
    if (!text)
        text = L"";
    // A text that matches an item becomes a selection; other text is treated as typed. Notifying
    // then goes through CBN_EDITCHANGE, which also carries the text to the twins.
    if (SelectItemByText(text, notify))
        return;
    m_strEdit = text;
    if (HasWindow(m_pWndCombo.get())) {
        m_pWndCombo->SetWindowText(text);
        SetEditWindowText(text);
        if (notify)
            NotifyCommand(CBN_EDITCHANGE);
    }
}

void CZYSPToolbarComboBoxButton::ClearSelection()
{
    // Affects this button alone: twins keep their selection and no notification is raised.
    m_iSelIndex = -1;
    m_strEdit.Empty();
    if (HasWindow(m_pWndCombo.get())) {
        m_pWndCombo->SetCurSel(-1);
        m_pWndCombo->SetWindowText(L"");
        InvalidateCombo(FALSE);
    }
    SetEditWindowText(L"");
}

LPCWSTR CZYSPToolbarComboBoxButton::GetItemText(int index) const
{
    // An index of -1 asks for the current item. With a window this is its live selection, which
    // can run ahead of m_iSelIndex while the list is open.
    if (index == -1)
        index = HasWindow(m_pWndCombo.get()) ? m_pWndCombo->GetCurSel() : m_iSelIndex;
    POSITION pos = PositionOf(m_lstItems, index);
    // The pointer refers to the string inside the list and must not be kept once items are changed
    // or removed.
    return pos ? static_cast<LPCWSTR>(m_lstItems.GetAt(pos)) : nullptr;
}

DWORD_PTR CZYSPToolbarComboBoxButton::GetItemData(int index) const
{
    if (index == -1)
        index = HasWindow(m_pWndCombo.get()) ? m_pWndCombo->GetCurSel() : m_iSelIndex;
    // No selection gives 0, which a caller cannot tell from an item whose value is 0.
    if (index < 0)
        return 0;
    if (HasWindow(m_pWndCombo.get()))
        return m_pWndCombo->GetItemData(index);
    POSITION pos = PositionOf(m_lstItemData, index);
    return pos ? m_lstItemData.GetAt(pos) : 0;
}

// ---- By command ----

CZYSPToolbarComboBoxButton* CZYSPToolbarComboBoxButton::FindByCommand(UINT id, BOOL focusedOnly)
{
    CObList buttons;
    CZYSPToolBar::GetCommandButtons(id, buttons);
    for (POSITION pos = buttons.GetHeadPosition(); pos;) {
        auto* combo = dynamic_cast<CZYSPToolbarComboBoxButton*>(static_cast<CObject*>(buttons.GetNext(pos)));
        // The first match in the order GetCommandButtons delivers is taken. With focusedOnly,
        // buttons without focus are passed over, and the result may be null.
        if (combo && (!focusedOnly || combo->HasFocus()))
            return combo;
    }
    return nullptr;
}

int CZYSPToolbarComboBoxButton::GetCurSelByCommand(UINT id)
{
    CZYSPToolbarComboBoxButton* combo = FindByCommand(id);
    // The result is -1 both when no such button exists and when nothing is selected.
    return combo ? combo->m_iSelIndex : -1;
}

DWORD_PTR CZYSPToolbarComboBoxButton::GetItemDataByCommand(UINT id, int index)
{
    CZYSPToolbarComboBoxButton* combo = FindByCommand(id);
    // A missing button gives all ones, unlike the 0 for a button without a selection.
    return combo ? combo->GetItemData(index) : static_cast<DWORD_PTR>(-1);
}

BOOL CZYSPToolbarComboBoxButton::SetTextByCommand(UINT id, LPCWSTR text, BOOL notify)
{
    CZYSPToolbarComboBoxButton* combo = FindByCommand(id);
    if (!combo)
        return FALSE;
    // Sets the first button found; the others follow through its notification when notify is set
    // and it has a window.
    combo->SetText(text, notify);
    return TRUE;
}

BOOL CZYSPToolbarComboBoxButton::GetTextByCommand(UINT id, CString& text)
{
    CZYSPToolbarComboBoxButton* combo = FindByCommand(id);
    // The caller's string is left unchanged when no button is found.
    if (!combo)
        return FALSE;
    text = combo->m_strEdit;
    return TRUE;
}
