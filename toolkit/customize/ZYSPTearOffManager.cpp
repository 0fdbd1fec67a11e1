/*
 * Hands out command ids from a fixed range to sub-menus that can be torn off, and keeps a use
 * count for each id. The id travels inside the menu item's text, as a prefix between two mark
 * characters. Initialize must set the range first; SetupTearOffMenus then walks a menu and tags
 * its items, and ExtractTearOffID separates id and text again. Id 0 means none.
 */
#include "toolkit/customize/ZYSPTearOffManager.h"

#include <cwchar>

CZYSPTearOffManager* g_pTearOffManager = nullptr;

namespace {

// A control character, which ordinary menu text does not begin with, so it can tell a tagged item
// from a plain one.
constexpr wchar_t kMark = 1;

CString ItemText(HMENU menu, int position)
{
    CString text;
    // With a null buffer the call returns just the length, without the terminator; hence the
    // length + 1 below.
    const int length = ::GetMenuStringW(menu, static_cast<UINT>(position), nullptr, 0, MF_BYPOSITION);
    if (length > 0) {
        ::GetMenuStringW(menu, static_cast<UINT>(position), text.GetBuffer(length + 1), length + 1, MF_BYPOSITION);
        text.ReleaseBuffer();
    }
    return text;
}

// Only the text changes: the item keeps its sub-menu and its state.
void SetItemText(HMENU menu, int position, const CString& text)
{
    MENUITEMINFOW info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STRING;
    info.dwTypeData = const_cast<LPWSTR>(text.GetString());
    ::SetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &info);
}

} // namespace

CZYSPTearOffManager::CZYSPTearOffManager()
{
    g_pTearOffManager = this;
}

CZYSPTearOffManager::~CZYSPTearOffManager()
{
    // A manager created later may have taken over the global pointer, and must not lose it when
    // this one goes.
    if (g_pTearOffManager == this)
        g_pTearOffManager = nullptr;
}

BOOL CZYSPTearOffManager::Initialize(UINT firstId, UINT lastId)
{
    m_uiTearOffMenuFirst = firstId;
    m_uiTearOffMenuLast = lastId;
    m_arTearOffIDsUsage.RemoveAll();
    if (!IsRangeSet())
        return FALSE;
    // Both ends belong to the range: 100 to 104 gives five counters, with id 100 at index 0.
    m_arTearOffIDsUsage.SetSize(static_cast<INT_PTR>(lastId - firstId + 1));
    for (INT_PTR i = 0; i < m_arTearOffIDsUsage.GetSize(); ++i)
        m_arTearOffIDsUsage[i] = 0;
    return TRUE;
}

int CZYSPTearOffManager::GetUseCount(UINT id) const
{
    if (!IsRangeSet() || id < m_uiTearOffMenuFirst || id > m_uiTearOffMenuLast)
        return 0;
    return static_cast<int>(m_arTearOffIDsUsage[static_cast<INT_PTR>(id - m_uiTearOffMenuFirst)]);
}

// Returns the lowest id whose count is zero and counts it as used at once, so that two calls in a
// row cannot give the same id. Returns 0 when the range is unset or used up.
UINT CZYSPTearOffManager::GetFreeTearOffID()
{
    if (!IsRangeSet())
        return 0;
    for (INT_PTR i = 0; i < m_arTearOffIDsUsage.GetSize(); ++i) {
        if (m_arTearOffIDsUsage[i] == 0) {
            m_arTearOffIDsUsage[i] = 1;
            return m_uiTearOffMenuFirst + static_cast<UINT>(i);
        }
    }
    return 0;
}

void CZYSPTearOffManager::SetInUse(UINT id, BOOL inUse)
{
    if (!IsRangeSet() || id < m_uiTearOffMenuFirst || id > m_uiTearOffMenuLast)
        return;
    UINT& count = m_arTearOffIDsUsage[static_cast<INT_PTR>(id - m_uiTearOffMenuFirst)];
    // Uses are counted, so an id taken twice must be released twice before it is free. A release
    // too many is ignored, because the unsigned count would wrap round.
    if (inUse)
        ++count;
    else if (count > 0)
        --count;
}

// With a null menu all counts are cleared. Otherwise just the ids found in this menu and its
// sub-menus are freed, and the result is the item count of the top level alone.
int CZYSPTearOffManager::Reset(HMENU menu)
{
    if (!menu) {
        for (INT_PTR i = 0; i < m_arTearOffIDsUsage.GetSize(); ++i)
            m_arTearOffIDsUsage[i] = 0;
        return 0;
    }
    const int count = ::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        CString text = ItemText(menu, i);
        // This strips the prefix from the local copy only; the menu item keeps its tagged text.
        const UINT id = ExtractTearOffID(text);
        if (IsRangeSet() && id >= m_uiTearOffMenuFirst && id <= m_uiTearOffMenuLast)
            m_arTearOffIDsUsage[static_cast<INT_PTR>(id - m_uiTearOffMenuFirst)] = 0;
        if (HMENU sub = ::GetSubMenu(menu, i))
            Reset(sub);
    }
    return count;
}

void CZYSPTearOffManager::SetupTearOffMenus(HMENU menu)
{
    if (!menu)
        return;
    const int count = ::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        HMENU sub = ::GetSubMenu(menu, i);
        if (!sub)
            continue;
        const UINT state = ::GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        CString text = ItemText(menu, i);
        // MF_MENUBARBREAK marks a sub-menu as one to tear off. An item already tagged is left
        // alone, so running this twice does not use up a second id.
        if ((state & MF_MENUBARBREAK) && (text.IsEmpty() || text[0] != kMark)) {
            const UINT id = GetFreeTearOffID();
            // When the ids run out this level stops, and items already tagged keep theirs.
            if (id == 0)
                return;
            EncodeTearOffID(id, text);
            SetItemText(menu, i, text);
        }
        SetupTearOffMenus(sub);
    }
}

UINT CZYSPTearOffManager::ExtractTearOffID(CString& text)
{
    if (text.IsEmpty() || text[0] != kMark)
        return 0;
    // The number ends at the second mark, where wcstoul stops. For mark, 105, mark, "Paste" the id
    // is 105 and the text is cut down to "Paste".
    const UINT id = static_cast<UINT>(std::wcstoul(text.GetString() + 1, nullptr, 10));
    const int last = text.ReverseFind(kMark);
    text = text.Mid(last + 1);
    return id;
}

// Adds the prefix without looking for an existing one, so callers must check for the mark first,
// as SetupTearOffMenus does.
void CZYSPTearOffManager::EncodeTearOffID(UINT id, CString& text)
{
    CString encoded;
    encoded.Format(L"%c%u%c%s", kMark, id, kMark, text.GetString());
    text = encoded;
}
