#pragma once
// Texts of the string table of the module that holds the resources.

#include <windows.h>

#include <string>

// Empty when the id has no text.
std::wstring KavLoadString(UINT id);
// module is not owned; null means the program's own module.
void KavSetStringModule(HMODULE module);
