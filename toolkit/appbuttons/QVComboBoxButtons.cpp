/*
 * Connects the toolbar's combo buttons to their windows: creates and fills them, passes on their
 * notifications and saves the buttons without their items. A button keeps its own item lists
 * beside the window's, so a refill of a live window is followed by ReadItemsFromWindow.
 * CreateCombo hands back a filled window, and the font-name one first builds the font entries if
 * there are none yet.
 */
#include "QVComboBoxButtons.h"

#include "classlib/Archive.h"

#include <memory>

IMPLEMENT_SERIAL(CQVCommonComboBoxButton, CZYSPToolbarComboBoxButton, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CQVFontNameComboBoxButton, CQVCommonComboBoxButton, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CQVFontSizeComboBoxButton, CQVCommonComboBoxButton, VERSIONABLE_SCHEMA | 1)

namespace {

// The record of the font buttons: the toolbar button's, then width and
// style. Answers whether a load happened; a short record raises and
// changes neither.
bool SerializeWidthAndStyle(CArchive& ar, int& width, DWORD& style)
{
    // The field order and the fixed-size LONG are the stored format: changing either makes saved
    // records unreadable.
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(width) << style;
        return false;
    }
    LONG storedWidth = 0;
    DWORD storedStyle = 0;
    ar >> storedWidth >> storedStyle;
    width = storedWidth;
    style = storedStyle;
    return true;
}

} // namespace

// ---- The common combo button ----

CQVCommonComboBoxButton::CQVCommonComboBoxButton(UINT id, DWORD comboStyle, int width)
    : CZYSPToolbarComboBoxButton(id, -1, comboStyle, width)
{
}

template <class Combo>
Combo* CQVCommonComboBoxButton::CreateComboWindow(CWnd* parent, const CRect& rect)
{
    // The unique_ptr deletes the object if Create fails; on success release hands ownership to the
    // caller.
    auto combo = std::make_unique<Combo>();
    if (!combo->Create(m_dwStyle, rect, parent, m_nID))
        return nullptr;
    // The window puts this id into the command it sends on Enter; without it the id would stay -1.
    combo->SetCommandId(m_nID);
    return combo.release();
}

CComboBox* CQVCommonComboBoxButton::CreateCombo(CWnd* parent, const CRect& rect)
{
    return CreateComboWindow<CQVCommonComboBox>(parent, rect);
}

BOOL CQVCommonComboBoxButton::NotifyCommand(int notifyCode)
{
    // The base class handles every code first; only its answer is replaced for focus changes.
    const BOOL notify = CZYSPToolbarComboBoxButton::NotifyCommand(notifyCode);
    if (notifyCode == CBN_SETFOCUS || notifyCode == CBN_KILLFOCUS) {
        SetFontComboFocused(notifyCode == CBN_SETFOCUS);
        return TRUE;
    }
    return notify;
}

// ---- The font-name combo button ----

void CQVFontNameComboBoxButton::Serialize(CArchive& ar)
{
    // Calls the toolbar button's Serialize directly, past the combo classes in between, so that
    // nothing of theirs enters the record.
    CZYSPToolbarButton::Serialize(ar);
    // Only a load moves the right edge: left 100 and width 160 give right 260.
    if (SerializeWidthAndStyle(ar, m_iWidth, m_dwStyle))
        m_rect.right = m_rect.left + m_iWidth;
}

BOOL CQVFontNameComboBoxButton::NotifyCommand(int notifyCode)
{
    const BOOL notify = CQVCommonComboBoxButton::NotifyCommand(notifyCode);
    if (notifyCode == CBN_SELENDOK || notifyCode == CBN_SELENDCANCEL)
        return TRUE;
    return notify;
}

CComboBox* CQVFontNameComboBoxButton::CreateCombo(CWnd* parent, const CRect& rect)
{
    CQVFontNameComboBox* combo = CreateComboWindow<CQVFontNameComboBox>(parent, rect);
    if (!combo)
        return nullptr;
    // Entries can be missing because no font-name window was made before or because they were
    // cleared.
    if (GetFontData().empty()) {
        // The first font-name window: the shared entries are made now.
        BuildFontData();
        // Refills the windows that other buttons already have. The new one is not returned yet, so
        // it is filled separately below.
        RefreshFontNameCombos();
        UpdateFontIndices();
    }
    // Comes after UpdateFontIndices so that document faces that are not installed are listed too.
    combo->FillFontList(GetFontData());
    return combo;
}

void CQVFontNameComboBoxButton::ReloadFontList()
{
    CQVFontNameComboBox* combo = GetFontCombo();
    if (!GetSystemFonts() || !combo || !combo->GetSafeHwnd())
        return;
    // Drops the button's own copy of the items before the window is refilled.
    ClearData();
    combo->FillFontList(GetFontData());
    // The window sorts its items: the button's lists follow its order.
    ReadItemsFromWindow();
    // FillFontList leaves nothing selected, so the button must not keep an old index or text.
    m_iSelIndex = -1;
    m_strEdit.Empty();
}

// ---- The font-size combo button ----

void CQVFontSizeComboBoxButton::Serialize(CArchive& ar)
{
    CZYSPToolbarButton::Serialize(ar);
    if (!SerializeWidthAndStyle(ar, m_iWidth, m_dwStyle))
        return;
    m_rect.right = m_rect.left + m_iWidth;
    auto* combo = static_cast<CQVFontSizeComboBox*>(GetComboBox());
    if (combo && combo->GetSafeHwnd()) {
        // Refilling clears the window's selection; SelectItem below sets it again from the
        // button's index.
        combo->FillSizes(-1);
        ReadItemsFromWindow();
    }
    SelectItem(m_iSelIndex, TRUE);
}

void CQVFontSizeComboBoxButton::OnChangeParentWnd(CWnd* parent)
{
    CQVCommonComboBoxButton::OnChangeParentWnd(parent);
    // The edit window exists only after the base class has made the combo, and may be absent.
    if (CZYSPComboEdit* edit = GetEditCtrl())
        edit->ModifyStyle(0, ES_NUMBER);
}

CComboBox* CQVFontSizeComboBoxButton::CreateCombo(CWnd* parent, const CRect& rect)
{
    CQVFontSizeComboBox* combo = CreateComboWindow<CQVFontSizeComboBox>(parent, rect);
    if (combo)
        combo->FillSizes(-1);
    return combo;
}
