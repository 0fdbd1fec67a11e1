/*
 * Turns an error code into readable text in three steps: the system's message for the whole code,
 * then the message for the Win32 code inside an HRESULT, then the number in hexadecimal. The
 * result is therefore not empty for an unknown code.
 */
#include "base/win/SystemErrorText.h"

#include <windows.h>

#include <cwchar>

namespace {

std::wstring MessageOf(DWORD code)
{
    wchar_t* text = nullptr;
    // With ALLOCATE_BUFFER the system writes a pointer into text, hence the cast, and LocalFree
    // must release it. No arguments are passed, so inserts such as %1 have to be left alone.
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                            FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, code, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    std::wstring message = length && text ? std::wstring(text, length) : std::wstring();
    LocalFree(text);
    while (!message.empty() && std::iswspace(message.back()))
        message.pop_back();
    return message;
}

}  // namespace

std::wstring SystemErrorText(uint32_t code)
{
    std::wstring text = MessageOf(code);
    const HRESULT result = static_cast<HRESULT>(code);
    // A storage failure's low word is the file system's error (path not
    // found, access denied, disk full and the like).
    const bool wrapsWin32 = FAILED(result) && (HRESULT_FACILITY(result) == FACILITY_WIN32 ||
                                               (HRESULT_FACILITY(result) == FACILITY_STORAGE &&
                                                HRESULT_CODE(result) < 0x100));
    // 0x80070005 falls back to code 5 and 0x80030002 to code 2, while 0x80030109 does not, its low
    // word being 0x100 or more. A plain Win32 code such as 5 is not a failed HRESULT and skips
    // this step.
    if (text.empty() && wrapsWin32)
        text = MessageOf(static_cast<DWORD>(HRESULT_CODE(result)));
    if (text.empty()) {
        wchar_t number[32];
        std::swprintf(number, 32, L"Error 0x%08lX", static_cast<unsigned long>(code));
        text = number;
    }
    return text;
}
