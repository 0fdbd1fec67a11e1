#pragma once
// The shell registration of one document type: the keys and default values
// written under HKEY_CLASSES_ROOT, as a plain list so that it can be checked
// without touching the registry. The program's path is quoted in every
// command, so that a path with spaces still names the program.

#include <windows.h>

#include <string>
#include <vector>

// Flags of a document type.
enum : DWORD {
    kDocTypeDefaultIcon = 1,
    kDocTypeOpenVerb = 2,
    kDocTypePrintVerb = 4,
    kDocTypePrintToVerb = 8,   // also the ShellNew entry
};

struct DocumentTypeInfo {
    std::wstring extension;     // with its dot
    std::wstring programId;
    std::wstring description;
    DWORD flags = 0;
};

struct ShellRegistryEntry {
    std::wstring key;
    std::wstring valueName;     // empty: the default value
    std::wstring value;         // REG_SZ
};

// The entries of one type, in the order they are written; none for a type
// without an extension. title names the program in the DDE conversation.
std::vector<ShellRegistryEntry> BuildShellRegistration(const DocumentTypeInfo& type, const std::wstring& modulePath,
                                                       const std::wstring& title);

// Writes the entries below root; a key that cannot be written is skipped
// and the next one is still tried. False when any failed.
bool WriteShellRegistration(HKEY root, const std::vector<ShellRegistryEntry>& entries);
