#pragma once
// Dialogs for tests, made from a template built in memory: a list of items
// (class, text, id, style, rectangle in dialog units) becomes a modeless
// CDialog with real controls.

#include "classlib/Dialog.h"

#include <string>
#include <utility>
#include <vector>

struct TestDialogItem {
    std::wstring className;  // "BUTTON", "LISTBOX", "COMBOBOX", "EDIT", "STATIC" or a registered class
    std::wstring text;
    WORD id;
    DWORD style;             // WS_CHILD | WS_VISIBLE are added
    short x, y, cx, cy;
};

// The bytes of a DLGTEMPLATE with its items, DWORD-aligned as the system reads them.
class CDialogTemplateBuilder {
public:
    CDialogTemplateBuilder(DWORD style, short cx, short cy, const wchar_t* title)
    {
        AddDword(style);
        AddDword(0);  // extended style
        m_countAt = m_words.size();
        AddWord(0);   // item count, filled in by Add
        AddWord(0);
        AddWord(0);
        AddWord((WORD)cx);
        AddWord((WORD)cy);
        AddWord(0);   // no menu
        AddWord(0);   // the dialog class
        AddString(title);
    }
    void Add(const TestDialogItem& item)
    {
        if (m_words.size() % 2)
            AddWord(0);  // items start on a DWORD
        AddDword(item.style | WS_CHILD | WS_VISIBLE);
        AddDword(0);
        AddWord((WORD)item.x);
        AddWord((WORD)item.y);
        AddWord((WORD)item.cx);
        AddWord((WORD)item.cy);
        AddWord(item.id);
        AddString(item.className.c_str());
        AddString(item.text.c_str());
        AddWord(0);  // no creation data
        ++m_words[m_countAt];
    }
    LPCDLGTEMPLATEW Get() const { return reinterpret_cast<LPCDLGTEMPLATEW>(m_words.data()); }

private:
    void AddWord(WORD w) { m_words.push_back(w); }
    void AddDword(DWORD d)
    {
        AddWord(LOWORD(d));
        AddWord(HIWORD(d));
    }
    void AddString(const wchar_t* s)
    {
        for (; *s; ++s)
            AddWord(*s);
        AddWord(0);
    }

    std::vector<WORD> m_words;
    size_t m_countAt = 0;
};

// A visible modeless dialog of the given items, created in the constructor.
class CTestDialog : public CDialog {
public:
    explicit CTestDialog(const std::vector<TestDialogItem>& items, short cx = 200, short cy = 150)
        : m_template(WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_MODALFRAME, cx, cy, L"Controls")
    {
        for (const TestDialogItem& item : items)
            m_template.Add(item);
        m_created = CreateIndirect(m_template.Get(), nullptr);
    }
    ~CTestDialog() override
    {
        if (m_hWnd)
            DestroyWindow();
    }
    bool Created() const { return m_created && m_hWnd; }
    HWND Item(int id) const { return ::GetDlgItem(m_hWnd, id); }
    // Whether the control sent the notification code to the dialog.
    bool Notified(int id, int code) const
    {
        for (const auto& [sentId, sentCode] : m_notifications)
            if (sentId == id && sentCode == code)
                return true;
        return false;
    }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (lParam)
            m_notifications.emplace_back(LOWORD(wParam), HIWORD(wParam));
        return CDialog::OnCommand(wParam, lParam);
    }

private:
    std::vector<std::pair<int, int>> m_notifications;
    CDialogTemplateBuilder m_template;
    bool m_created = false;
};
