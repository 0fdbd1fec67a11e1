#pragma once
// The toolkit's registry access: the path builder for its sections, an
// accessor that opens one key and reads and writes typed values and whole
// objects (as class-library archives in binary values), and a scope holder.

#include "classlib/Afx.h"
#include "classlib/Array.h"
#include "classlib/List.h"
#include "classlib/Object.h"
#include "classlib/String.h"

// explicitPath when given and not empty; otherwise "SOFTWARE\<registry
// key>\<profile>\<section>\" from the application object.
CString BuildRegistryPath(LPCTSTR section, LPCTSTR explicitPath);

class CZYSPRegistry : public CObject {
    DECLARE_DYNCREATE(CZYSPRegistry)
public:
    // Root HKEY_LOCAL_MACHINE in admin mode, else HKEY_CURRENT_USER. In
    // read-only mode keys open with read rights and every write fails.
    explicit CZYSPRegistry(BOOL admin = FALSE, BOOL readOnly = FALSE);
    ~CZYSPRegistry() override;

    virtual BOOL EnumValues(CStringArray& names);
    virtual BOOL KeyExists(LPCTSTR subKey);
    virtual BOOL ValueExists(LPCTSTR name);
    virtual BOOL CreateKey(LPCTSTR subKey);
    // Opens below the current key, which it then replaces.
    virtual BOOL Open(LPCTSTR subKey);
    virtual void Close();
    virtual BOOL DeleteValue(LPCTSTR name);
    // path is below the root, not the current key; deletes the whole tree.
    virtual BOOL DeleteKey(LPCTSTR path, BOOL admin = FALSE);

    // With its class: reading creates an object of the stored class.
    virtual BOOL Write(LPCTSTR name, CObject* object);
    // By its data: what Serialize writes.
    virtual BOOL Write(LPCTSTR name, CObject& object);
    virtual BOOL Write(LPCTSTR name, CObList& list);
    virtual BOOL Write(LPCTSTR name, const BYTE* data, UINT size);
    // An archived double-word array of x, y, 0, 0, 0 (22 bytes).
    virtual BOOL Write(LPCTSTR name, const POINT& point);
    // left, top, right, bottom as int32 (16 bytes).
    virtual BOOL Write(LPCTSTR name, const RECT& rect);
    // An int32 count, then one 16-bit value per element.
    virtual BOOL Write(LPCTSTR name, CWordArray& words);
    virtual BOOL Write(LPCTSTR name, CByteArray& bytes);
    virtual BOOL Write(LPCTSTR name, CDWordArray& dwords);
    virtual BOOL Write(LPCTSTR name, CStringArray& strings);
    virtual BOOL Write(LPCTSTR name, CStringList& strings);
    virtual BOOL Write(LPCTSTR name, LPCTSTR value);
    virtual BOOL Write(LPCTSTR name, DWORD value);
    virtual BOOL Write(LPCTSTR name, int value);

    // Caller owns the created object.
    virtual BOOL Read(LPCTSTR name, CObject*& object);
    // As above, FALSE without creating anything when the stored class is not
    // expectedClass or derived from it.
    BOOL Read(LPCTSTR name, CObject*& object, const CRuntimeClass* expectedClass);
    virtual BOOL Read(LPCTSTR name, CObject& object);
    // Deletes the list's objects before it loads.
    virtual BOOL Read(LPCTSTR name, CObList& list);
    // data is new[]'d for the caller (delete[]); null and 0 on failure.
    virtual BOOL Read(LPCTSTR name, BYTE*& data, UINT& size);
    virtual BOOL Read(LPCTSTR name, RECT& rect);
    virtual BOOL Read(LPCTSTR name, POINT& point);
    virtual BOOL Read(LPCTSTR name, CByteArray& bytes);
    virtual BOOL Read(LPCTSTR name, CWordArray& words);
    virtual BOOL Read(LPCTSTR name, CDWordArray& dwords);
    virtual BOOL Read(LPCTSTR name, CStringArray& strings);
    virtual BOOL Read(LPCTSTR name, CStringList& strings);
    virtual BOOL Read(LPCTSTR name, CString& value);
    // value changes only when a 4-byte value was read.
    virtual BOOL Read(LPCTSTR name, DWORD& value);
    virtual BOOL Read(LPCTSTR name, int& value);
    virtual BOOL EnumKeys(CStringArray& names);

    HKEY GetCurrentKey() const { return m_currentKey; }
    BOOL IsReadOnly() const { return m_readOnly; }

private:
    HKEY m_currentKey = nullptr;   // owned unless it is the root
    HKEY m_rootKey = nullptr;      // predefined, never closed
    BOOL m_readOnly = FALSE;

    REGSAM Rights() const;
    void ReplaceCurrentKey(HKEY key);
    // Serialize's data (or WriteObject's form) into one binary value.
    template <typename Store> BOOL WriteArchive(LPCTSTR name, Store store);
    template <typename Load> BOOL ReadArchive(LPCTSTR name, Load load);
};

// Makes the accessor on first use and deletes it when the scope ends.
class CZYSPRegistryHolder {
public:
    CZYSPRegistryHolder() = default;
    ~CZYSPRegistryHolder() { delete m_registry; }
    CZYSPRegistryHolder(const CZYSPRegistryHolder&) = delete;
    CZYSPRegistryHolder& operator=(const CZYSPRegistryHolder&) = delete;

    // Later calls answer the first accessor, whatever they ask.
    CZYSPRegistry* Create(BOOL admin, BOOL readOnly);

private:
    CZYSPRegistry* m_registry = nullptr;   // owned
};
