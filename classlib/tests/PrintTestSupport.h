#pragma once
// Printing to the test prefix's PostScript printer: the "Print to File"
// dialog answered as a user would, the printing-status dialog found, and the
// printed file read back.

#include "classlib/AfxRes.h"
#include "classlib/String.h"

#include <windows.h>
#include <commdlg.h>
#include <dlgs.h>

#include <fstream>
#include <iterator>
#include <string>

// A visible window of this thread with that caption, or null.
inline HWND FindThreadWindowTitled(LPCWSTR caption)
{
    struct Search {
        LPCWSTR caption;
        HWND found;
    } search{caption, nullptr};
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND hWnd, LPARAM lParam) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lParam);
            wchar_t title[64] = {};
            ::GetWindowTextW(hWnd, title, 64);
            if (!::IsWindowVisible(hWnd) || wcscmp(title, s->caption) != 0)
                return TRUE;
            s->found = hWnd;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Answers the "Print to File" dialog with a path, as a user would type it;
// an empty path cancels it.
class PrintToFileAnswer {
public:
    explicit PrintToFileAnswer(std::wstring path) : m_path(std::move(path))
    {
        s_self = this;
        m_timer = ::SetTimer(nullptr, 0, 50, OnTimer);
    }
    ~PrintToFileAnswer()
    {
        ::KillTimer(nullptr, m_timer);
        s_self = nullptr;
    }
    PrintToFileAnswer(const PrintToFileAnswer&) = delete;
    PrintToFileAnswer& operator=(const PrintToFileAnswer&) = delete;
    int m_answered = 0;
    CString m_caption;

private:
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD)
    {
        HWND hWnd = s_self ? FindThreadWindowTitled(L"Print to File") : nullptr;
        if (!hWnd)
            return;
        s_self->m_caption = L"Print to File";
        // A dialog that keeps refusing the name is given up rather than hung on.
        if (s_self->m_path.empty()) {
            if (s_self->m_answered == 0) {
                ::PostMessageW(hWnd, WM_COMMAND, IDCANCEL, 0);
                ++s_self->m_answered;
            }
            return;
        }
        if (s_self->m_answered >= 40) {
            ::PostMessageW(hWnd, WM_COMMAND, IDCANCEL, 0);
            return;
        }
        ::SendMessageW(hWnd, CDM_SETCONTROLTEXT, cmb13, (LPARAM)s_self->m_path.c_str());
        ::SendMessageW(hWnd, CDM_SETCONTROLTEXT, edt1, (LPARAM)s_self->m_path.c_str());
        ::PostMessageW(hWnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)::GetDlgItem(hWnd, IDOK));
        ++s_self->m_answered;
    }
    static inline PrintToFileAnswer* s_self = nullptr;
    std::wstring m_path;
    UINT_PTR m_timer = 0;
};

// The printing-status dialog of this thread, or null.
inline HWND FindPrintStatusDialog()
{
    HWND found = nullptr;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND hWnd, LPARAM lParam) -> BOOL {
            if (::GetDlgItem(hWnd, AFX_IDC_PRINT_PAGENUM)) {
                *reinterpret_cast<HWND*>(lParam) = hWnd;
                return FALSE;
            }
            return TRUE;
        },
        (LPARAM)&found);
    return found;
}

// A folder of this process under the temporary folder, made when missing.
inline std::wstring TempFolderPath(const std::wstring& prefix)
{
    wchar_t temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    std::wstring folder = std::wstring(temp) + prefix + std::to_wstring(::GetCurrentProcessId());
    ::CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

inline bool FileExists(const std::wstring& path)
{
    return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

inline std::string ReadWholeFile(const std::wstring& path)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline int CountOf(const std::string& text, const std::string& what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}
