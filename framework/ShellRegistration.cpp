/*
 * Builds the registry entries that tie a file extension to a program, and writes such a list to
 * the registry. BuildShellRegistration only fills a list from the type's flags, and
 * WriteShellRegistration stores the list in order without knowing what it means.
 */
#include "framework/ShellRegistration.h"

std::vector<ShellRegistryEntry> BuildShellRegistration(const DocumentTypeInfo& type, const std::wstring& modulePath,
                                                       const std::wstring& title)
{
    std::vector<ShellRegistryEntry> entries;
    if (type.extension.empty())
        return entries;
    const std::wstring& id = type.programId;
    const std::wstring program = L"\"" + modulePath + L"\"";
    // The value comes before the name here, unlike in the entry itself, so that calls for a key's
    // default value can leave the name out.
    auto add = [&](const std::wstring& key, const std::wstring& value, const std::wstring& name = std::wstring()) {
        entries.push_back(ShellRegistryEntry{key, name, value});
    };
    add(type.extension, id);
    add(id, type.description);
    // The number after the comma is a zero-based icon index, so 1 selects the module's second
    // icon.
    if (type.flags & kDocTypeDefaultIcon)
        add(id + L"\\DefaultIcon", modulePath + L",1");
    // The command line carries no file name: the path reaches the program through the %1 of the
    // DDE command.
    if (type.flags & kDocTypeOpenVerb) {
        add(id + L"\\shell\\open\\ddeexec", L"[open(\"%1\")]");
        add(id + L"\\shell\\open\\ddeexec\\Application", title);
        add(id + L"\\shell\\open\\ddeexec\\topic", L"system");
        add(id + L"\\shell\\open\\command", program + L" /dde");
    }
    if (type.flags & kDocTypePrintVerb) {
        add(id + L"\\shell\\print\\ddeexec", L"[print(\"%1\")]");
        add(id + L"\\shell\\print\\command", program + L" /p \"%1\"");
    }
    if (type.flags & kDocTypePrintToVerb) {
        add(id + L"\\shell\\printto\\ddeexec", L"[printto(\"%1\",\"%2\",\"%3\",\"%4\")]");
        add(id + L"\\shell\\printto\\command", program + L" /pt \"%1\" \"%2\" \"%3\" \"%4\"");
        // The entry has a value name and empty data; NullFile makes the shell's New menu create an
        // empty file.
        add(type.extension + L"\\ShellNew", std::wstring(), L"NullFile");
    }
    return entries;
}

bool WriteShellRegistration(HKEY root, const std::vector<ShellRegistryEntry>& entries)
{
    bool all = true;
    for (const ShellRegistryEntry& entry : entries) {
        HKEY key = nullptr;
        if (::RegCreateKeyExW(root, entry.key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr,
                              &key, nullptr) != ERROR_SUCCESS) {
            all = false;
            continue;
        }
        // REG_SZ sizes are in bytes and include the terminator: "ab" is written as (2 + 1) * 2 = 6
        // bytes.
        const LONG result =
            ::RegSetValueExW(key, entry.valueName.empty() ? nullptr : entry.valueName.c_str(), 0, REG_SZ,
                             reinterpret_cast<const BYTE*>(entry.value.c_str()),
                             static_cast<DWORD>((entry.value.size() + 1) * sizeof(wchar_t)));
        ::RegCloseKey(key);
        if (result != ERROR_SUCCESS)
            all = false;
    }
    return all;
}
