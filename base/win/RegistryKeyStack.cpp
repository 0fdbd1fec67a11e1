/*
 * Walks a registry tree by keeping each opened key on a stack above a root that it does not own.
 * Reads, writes and deletions go to the innermost key, so callers push down to a key first and pop
 * afterwards. Successful writes and deletions set a modified flag that stays set until the caller
 * resets it.
 */
#include "base/win/RegistryKeyStack.h"

void RegistryKeyStack::SetRoot(HKEY root)
{
    // The open keys were reached from the old root, so they are closed before it is replaced.
    PopAll();
    root_ = root;
}

// A failed Push leaves the stack as it was, so it must not be matched by a Pop. A path such as A\B
// is pushed as one key, and one Pop leaves both levels.
BOOL RegistryKeyStack::Push(LPCWSTR subKey, BOOL create)
{
    HKEY parent = CurrentKey();
    if (!parent || !subKey)
        return FALSE;
    HKEY key = nullptr;
    // The widest access the user has, so that keys readable but not
    // writable can still be walked.
    const LONG result = create
        ? RegCreateKeyExW(parent, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, MAXIMUM_ALLOWED, nullptr, &key, nullptr)
        : RegOpenKeyExW(parent, subKey, 0, MAXIMUM_ALLOWED, &key);
    if (result != ERROR_SUCCESS || !key)
        return FALSE;
    keys_.push_back(key);
    return TRUE;
}

// Does nothing on an empty stack; the root is never closed here.
void RegistryKeyStack::Pop()
{
    if (keys_.empty())
        return;
    RegCloseKey(keys_.back());
    keys_.pop_back();
}

void RegistryKeyStack::PopAll()
{
    while (!keys_.empty())
        Pop();
}

void RegistryKeyStack::Clear()
{
    PopAll();
    // PopAll keeps the vector's memory for further pushes; this asks for it to be given back.
    keys_.shrink_to_fit();
}

HKEY RegistryKeyStack::CurrentKey() const
{
    return keys_.empty() ? root_ : keys_.back();
}

BOOL RegistryKeyStack::WriteValue(LPCWSTR name, DWORD type, const void* data, DWORD size)
{
    HKEY key = CurrentKey();
    if (!key)
        return FALSE;
    if (RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size) != ERROR_SUCCESS)
        return FALSE;
    modified_ = true;
    return TRUE;
}

LONG RegistryKeyStack::ReadValue(LPCWSTR name, DWORD* type, void* data, DWORD* size) const
{
    HKEY key = CurrentKey();
    if (!key)
        return ERROR_INVALID_HANDLE;
    return RegQueryValueExW(key, name, nullptr, type, static_cast<BYTE*>(data), size);
}

LONG RegistryKeyStack::DeleteSubKey(LPCWSTR name)
{
    HKEY key = CurrentKey();
    if (!key || !name)
        return 0;
    const LONG result = RegDeleteKeyW(key, name);
    if (result == ERROR_SUCCESS)
        modified_ = true;
    return result;
}
