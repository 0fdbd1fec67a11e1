#pragma once
// The report program's document types as the shell knows them, and the
// registration written at every exit: direct command lines with the
// program's path and the file both quoted (so a folder with spaces still
// works), no DDE keys, a new-file entry, and icons 1 (document) and 2
// (report template) of the program.

#include "framework/ShellRegistration.h"

#include <string>
#include <vector>

// ".kvd" (index 0) and ".kvn" (index 1); false for any other index.
bool GetKavDocumentTypeInfo(int index, DocumentTypeInfo& info);

// The program as the shell commands name it: the short (8.3) module path's
// folder, when it has one, followed by exeName and ".exe"; otherwise the
// short module path itself.
std::wstring KavShellCommandBase(const std::wstring& shortModulePath, const std::wstring& exeName);

struct KavShellRegistration {
    std::vector<std::wstring> deletedKeys;   // removed with their sub-keys first
    std::vector<ShellRegistryEntry> entries;  // then written in order
};

// The keys of the type with that index; none for a type without an extension.
KavShellRegistration BuildKavShellRegistration(const DocumentTypeInfo& type, int index,
                                               const std::wstring& commandBase);

// Deletes, then writes, below root; each failure is passed over.
void WriteKavShellRegistration(HKEY root, const KavShellRegistration& registration);
