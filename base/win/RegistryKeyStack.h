#pragma once
// A chain of open registry keys below a root, walked down with Push and back
// up with Pop, reading and writing values at the innermost key.

#include <windows.h>
#include <vector>

class RegistryKeyStack {
public:
    RegistryKeyStack() = default;
    ~RegistryKeyStack() { Clear(); }
    RegistryKeyStack(const RegistryKeyStack&) = delete;
    RegistryKeyStack& operator=(const RegistryKeyStack&) = delete;

    // Closes every open key, then takes root (not owned: a predefined or
    // caller's key).
    void SetRoot(HKEY root);
    // Opens, or with create makes, a sub-key of the current key and pushes it.
    BOOL Push(LPCWSTR subKey, BOOL create);
    void Pop();
    void PopAll();
    void Clear();

    // The innermost open key, else the root, else null.
    HKEY CurrentKey() const;

    BOOL WriteValue(LPCWSTR name, DWORD type, const void* data, DWORD size);
    // The system's error code; ERROR_INVALID_HANDLE without a current key.
    LONG ReadValue(LPCWSTR name, DWORD* type, void* data, DWORD* size) const;
    // The system's error code; 0 when there is no current key or no name.
    LONG DeleteSubKey(LPCWSTR name);

    bool IsModified() const { return modified_; }
    void SetModified(bool modified) { modified_ = modified; }

private:
    HKEY root_ = nullptr;         // not owned
    std::vector<HKEY> keys_;      // owned, innermost last
    bool modified_ = false;
};
