#include "document/model/StringTable.h"

namespace {
HMODULE g_stringModule = nullptr;  // not owned
}

void KavSetStringModule(HMODULE module)
{
    g_stringModule = module;
}

std::wstring KavLoadString(UINT id)
{
    HMODULE module = g_stringModule ? g_stringModule : GetModuleHandleW(nullptr);
    const wchar_t* text = nullptr;
    // A buffer size of 0 answers a pointer into the resource itself.
    const int length = LoadStringW(module, id, reinterpret_cast<LPWSTR>(&text), 0);
    if (length <= 0 || !text)
        return std::wstring();
    return std::wstring(text, static_cast<size_t>(length));
}
