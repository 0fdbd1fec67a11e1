/*
 * Turns a small table of document types into shell registry entries and writes them. A row from
 * GetKavDocumentTypeInfo and a program path from KavShellCommandBase go into
 * BuildKavShellRegistration, which just fills two lists in memory. The registry is touched in
 * WriteKavShellRegistration alone, which removes the listed keys before it writes the entries.
 */
#include "app/KavShellTypes.h"

namespace {

struct TypeRow {
    const wchar_t* extension;
    const wchar_t* programId;
    const wchar_t* description;
};

// The row order is part of the contract: a row's index plus one becomes its icon number in the
// DefaultIcon entry.
const TypeRow kTypes[] = {
    {L".kvd", L"TessaformQuillet.Document", L"Tessaform Quillet Document"},
    {L".kvn", L"TessaformQuillet.Template", L"Tessaform Quillet Template"},
};

constexpr DWORD kAllVerbs = kDocTypeDefaultIcon | kDocTypeOpenVerb | kDocTypePrintVerb | kDocTypePrintToVerb;

} // namespace

bool GetKavDocumentTypeInfo(int index, DocumentTypeInfo& info)
{
    if (index < 0 || index >= int(std::size(kTypes)))
        return false;
    info.extension = kTypes[index].extension;
    info.programId = kTypes[index].programId;
    info.description = kTypes[index].description;
    info.flags = kAllVerbs;
    return true;
}

std::wstring KavShellCommandBase(const std::wstring& shortModulePath, const std::wstring& exeName)
{
    // With "C:\APPS\RUN.EXE" and exeName "Report" the last backslash is at 7, so eight characters
    // are kept and the result is "C:\APPS\Report.exe". A path without a backslash, or with just a
    // leading one, comes back unchanged.
    const size_t slash = shortModulePath.find_last_of(L'\\');
    if (slash == std::wstring::npos || slash == 0)
        return shortModulePath;
    return shortModulePath.substr(0, slash + 1) + exeName + L".exe";
}

KavShellRegistration BuildKavShellRegistration(const DocumentTypeInfo& type, int index,
                                               const std::wstring& commandBase)
{
    KavShellRegistration registration;
    if (type.extension.empty())
        return registration;
    const std::wstring& id = type.programId;
    const std::wstring program = L"\"" + commandBase + L"\"";
    // Takes the value before the name, whereas ShellRegistryEntry is filled with the name before
    // the value.
    auto add = [&](const std::wstring& key, const std::wstring& value, const std::wstring& name = std::wstring()) {
        registration.entries.push_back(ShellRegistryEntry{key, name, value});
    };
    add(type.extension, id);
    add(id, type.description);
    if (type.flags & kDocTypeDefaultIcon)
        add(id + L"\\DefaultIcon", commandBase + L"," + std::to_wstring(index + 1));
    if (type.flags & kDocTypeOpenVerb) {
        // A ddeexec key left under the verb would make the shell try a DDE conversation besides
        // running the command line.
        registration.deletedKeys.push_back(id + L"\\shell\\open\\ddeexec");
        add(id + L"\\shell\\open\\command", program + L" \"%1\"");
    }
    if (type.flags & kDocTypePrintVerb) {
        registration.deletedKeys.push_back(id + L"\\shell\\print\\ddeexec");
        add(id + L"\\shell\\print\\command", program + L" /p \"%1\"");
    }
    if (type.flags & kDocTypePrintToVerb) {
        registration.deletedKeys.push_back(id + L"\\shell\\printto\\ddeexec");
        // The shell fills in the file, the printer, its driver and its port, in that order.
        add(id + L"\\shell\\printto\\command", program + L" /pt \"%1\" \"%2\" \"%3\" \"%4\"");
        add(type.extension + L"\\ShellNew", std::wstring(), L"NullFile");
    }
    return registration;
}

void WriteKavShellRegistration(HKEY root, const KavShellRegistration& registration)
{
    // RegDeleteTree empties a key; the key itself goes after.
    for (const std::wstring& key : registration.deletedKeys) {
        ::RegDeleteTreeW(root, key.c_str());
        ::RegDeleteKeyW(root, key.c_str());
    }
    WriteShellRegistration(root, registration.entries);
}
