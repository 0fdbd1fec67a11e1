#pragma once
// The default-settings scripts: registry scripts in the REGEDIT4 text form,
// read in-process and written to the registry before the toolkit reads its
// state. A script is read whole first; one that is malformed, or that names
// a key outside the section it may recreate, writes nothing.

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

struct SettingsScriptValue {
    std::wstring name;          // empty: the key's default value
    DWORD type = REG_NONE;
    std::vector<uint8_t> data;  // as RegSetValueExW takes it
};

struct SettingsScriptKey {
    std::wstring path;          // below the root, without the root's name
    std::vector<SettingsScriptValue> values;
};

struct SettingsScript {
    std::vector<SettingsScriptKey> keys;
};

struct SettingsScriptError {
    int line = 0;               // 1-based; 0 when the whole text is at fault
    std::wstring message;
};

// Reads an ANSI REGEDIT4 script. Every key must be section, or lie below it,
// under HKEY_CURRENT_USER (compared without case; backslashes at the ends of
// section do not count).
// False with the first fault in error (when given).
bool ParseSettingsScript(const char* text, size_t length, const std::wstring& section, SettingsScript& script,
                         SettingsScriptError* error = nullptr);

// Reads the key section below root and every key below it, parents before
// their sub-keys, into script; false when section cannot be opened.
bool ReadSettingsScript(HKEY root, const std::wstring& section, SettingsScript& script);

// The script as ANSI REGEDIT4 text, its keys under HKEY_CURRENT_USER, long
// hex lists continued over lines as the registry editor writes them. False
// with the reason when a name or a text has no ANSI form or holds a line
// break: the text could not bring it back.
bool FormatSettingsScript(const SettingsScript& script, std::string& text, std::wstring* error = nullptr);

// Creates every key of the script below root and sets its values; false
// when a key or a value could not be written (the rest is still tried).
bool WriteSettingsScript(HKEY root, const SettingsScript& script);
