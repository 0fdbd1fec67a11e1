#pragma once
// A dialog page's controls as the tests drive and read them: the
// notifications a user's click or choice sends, and what the page shows.

#include "classlib/Afx.h"
#include "classlib/Controls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

inline void Notify(CWnd& page, UINT id, UINT code)
{
    CWnd* control = page.GetDlgItem(id);
    ASSERT_NE(control, nullptr);
    page.SendMessage(WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(control->m_hWnd));
}

inline void Click(CWnd& page, UINT id)
{
    Notify(page, id, BN_CLICKED);
}

inline bool IsEnabled(CWnd& page, UINT id)
{
    CWnd* control = page.GetDlgItem(id);
    return control && control->IsWindowEnabled();
}

inline bool IsShown(CWnd& page, UINT id)
{
    CWnd* control = page.GetDlgItem(id);
    return control && (control->GetStyle() & WS_VISIBLE) != 0;
}

inline CString ItemText(CWnd& page, UINT id)
{
    CString text;
    page.GetDlgItemText(id, text);
    return text;
}

inline std::vector<std::wstring> ListTexts(const CListBox& list)
{
    std::vector<std::wstring> texts;
    for (int i = 0; i < list.GetCount(); ++i) {
        CString text;
        list.GetText(i, text);
        texts.emplace_back(text.GetString());
    }
    return texts;
}
