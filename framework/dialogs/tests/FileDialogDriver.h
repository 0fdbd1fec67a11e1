#pragma once
// What a user does in the common file dialog, as messages from a script
// thread: recognise the dialog, type a name, pick a file type.

#include "DialogDriver.h"

#include <dlgs.h>

#include <string>
#include <vector>

inline bool IsFileDialog(HWND hWnd)
{
    return IsDialogClass(hWnd) && (::GetDlgItem(hWnd, edt1) || ::GetDlgItem(hWnd, cmb13));
}

// What the user types into the file dialog's name box.
inline void TypeFileName(HWND dialog, const std::wstring& name)
{
    for (int id : {cmb13, edt1})
        if (HWND box = ::GetDlgItem(dialog, id))
            ::SendMessageW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name.c_str()));
}

// The name box's text.
inline std::wstring FileNameBoxText(HWND dialog)
{
    return WindowText(::GetDlgItem(dialog, ::GetDlgItem(dialog, cmb13) ? cmb13 : edt1));
}

// Answers the file dialog of thread as a user does: waits for the name it
// offers (the dialog fills its box after it shows), then types name and presses
// OK. Returns the offered name, empty when no dialog came.
inline std::wstring AnswerFileDialog(DWORD thread, const std::wstring& name)
{
    HWND dialog = WaitForThreadWindow(thread, IsFileDialog);
    if (!dialog)
        return L"";
    std::wstring offered;
    WaitFor([&] {
        offered = FileNameBoxText(dialog);
        return !offered.empty();
    });
    TypeFileName(dialog, name);
    PressButton(dialog, IDOK);
    return offered;
}

// Picks entry index (from 0) of the file-type box as a click in its list does.
inline void PickFileType(HWND dialog, int index)
{
    HWND types = ::GetDlgItem(dialog, cmb1);
    ::SendMessageW(types, CB_SETCURSEL, index, 0);
    ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(cmb1, CBN_SELENDOK), reinterpret_cast<LPARAM>(types));
    ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(cmb1, CBN_SELCHANGE), reinterpret_cast<LPARAM>(types));
}

// The entries of the file-type box, in order.
inline std::vector<std::wstring> FileTypes(HWND dialog)
{
    std::vector<std::wstring> types;
    HWND box = ::GetDlgItem(dialog, cmb1);
    const int count = int(::SendMessageW(box, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        wchar_t text[256] = L"";
        ::SendMessageW(box, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
        types.push_back(text);
    }
    return types;
}
