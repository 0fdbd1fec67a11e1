/*
 * Works on one registry key at a time, starting at the root for the user or the machine. Open and
 * CreateKey step below the current key through ReplaceCurrentKey, and the value methods act on
 * whichever key is then current; after Close there is none and they return FALSE. Simple values go
 * straight to the registry calls, while objects, arrays and lists pass through WriteArchive and
 * ReadArchive, which turn them into one binary value by way of a memory file. Memory and archive
 * exceptions are caught there and come back as FALSE.
 */
#include "ZYSPRegistry.h"

#include "classlib/Archive.h"
#include "classlib/WinApp.h"

#include <cstdlib>
#include <vector>

namespace {

constexpr UINT kArchiveGrowBytes = 1024;
constexpr int kArchiveBufferSize = 4096;
// Holds no right to set values or create subkeys, so the system itself refuses such changes on a
// key opened with these rights.
constexpr REGSAM kReadRights = KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS | KEY_NOTIFY;

// Null gives an empty string, and at most one backslash is removed. BuildRegistryPath ends its
// sections in a backslash, so the methods that open, create or delete a key pass their argument
// through here first.
CString WithoutTrailingBackslash(LPCTSTR path)
{
    CString result(path ? path : L"");
    const int length = result.GetLength();
    if (length > 0 && result[length - 1] == L'\\')
        result = result.Left(length - 1);
    return result;
}

// The predefined handles are not opened by this class, so ReplaceCurrentKey uses this test to
// leave them unclosed.
bool IsRootKey(HKEY key)
{
    return key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE;
}

} // namespace

// An explicit path is returned as it stands and the section is then ignored. With registry key
// "Suite", profile "Editor" and section "Bars" the built path is SOFTWARE\Suite\Editor\Bars\.
CString BuildRegistryPath(LPCTSTR section, LPCTSTR explicitPath)
{
    if (explicitPath && *explicitPath)
        return CString(explicitPath);
    CString path(L"SOFTWARE\\");
    const CWinApp* app = AfxGetApp();
    // Without a registry key the whole level is left out, separator included, giving
    // SOFTWARE\Editor\Bars\.
    if (app && app->m_pszRegistryKey && *app->m_pszRegistryKey) {
        path += app->m_pszRegistryKey;
        path += L"\\";
    }
    if (app && app->m_pszProfileName)
        path += app->m_pszProfileName;
    path += L"\\";
    if (section)
        path += section;
    path += L"\\";
    return path;
}

IMPLEMENT_DYNCREATE(CZYSPRegistry, CObject)

CZYSPRegistry::CZYSPRegistry(BOOL admin, BOOL readOnly)
    : m_currentKey(admin ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER),
      m_rootKey(m_currentKey),
      m_readOnly(readOnly)
{
}

CZYSPRegistry::~CZYSPRegistry()
{
    Close();
}

// CreateKey and DeleteKey do not ask here: they refuse read-only mode outright and then request
// full access.
REGSAM CZYSPRegistry::Rights() const
{
    return m_readOnly ? kReadRights : KEY_ALL_ACCESS;
}

// Takes ownership of key. Callers open the new key relative to the old one and swap only after
// success, so a failed open leaves the current key usable.
void CZYSPRegistry::ReplaceCurrentKey(HKEY key)
{
    if (m_currentKey && !IsRootKey(m_currentKey))
        RegCloseKey(m_currentKey);
    m_currentKey = key;
}

// Appends to names without clearing it. The loop ends at the first error, which is normally the
// end of the list, and FALSE means that nothing was added.
BOOL CZYSPRegistry::EnumValues(CStringArray& names)
{
    if (!m_currentKey)
        return FALSE;
    BOOL any = FALSE;
    for (DWORD index = 0;; ++index) {
        // A value name has at most 16383 characters, so this buffer also holds the NUL. The length
        // is set again in each round because the call overwrites it with the length of the name
        // found.
        wchar_t name[16384];
        DWORD length = 16384;
        if (RegEnumValueW(m_currentKey, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        names.Add(CString(name));
        any = TRUE;
    }
    return any;
}

BOOL CZYSPRegistry::EnumKeys(CStringArray& names)
{
    if (!m_currentKey)
        return FALSE;
    BOOL any = FALSE;
    for (DWORD index = 0;; ++index) {
        // Key names are limited to 255 characters, plus the NUL.
        wchar_t name[256];
        DWORD length = 256;
        if (RegEnumKeyExW(m_currentKey, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        names.Add(CString(name));
        any = TRUE;
    }
    return any;
}

// Opens the key with this accessor's rights and closes it again, so a key that refuses those
// rights counts as missing. The current key stays as it was.
BOOL CZYSPRegistry::KeyExists(LPCTSTR subKey)
{
    HKEY key = nullptr;
    if (!m_currentKey
        || RegOpenKeyExW(m_currentKey, WithoutTrailingBackslash(subKey), 0, Rights(), &key) != ERROR_SUCCESS)
        return FALSE;
    RegCloseKey(key);
    return TRUE;
}

BOOL CZYSPRegistry::ValueExists(LPCTSTR name)
{
    return m_currentKey && RegQueryValueExW(m_currentKey, name, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

// Opens the key if it is there already. Either way it becomes the current key, so two calls in a
// row nest the second key below the first.
BOOL CZYSPRegistry::CreateKey(LPCTSTR subKey)
{
    if (m_readOnly || !m_currentKey)
        return FALSE;
    HKEY key = nullptr;
    if (RegCreateKeyExW(m_currentKey, WithoutTrailingBackslash(subKey), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return FALSE;
    ReplaceCurrentKey(key);
    return TRUE;
}

BOOL CZYSPRegistry::Open(LPCTSTR subKey)
{
    HKEY key = nullptr;
    if (!m_currentKey
        || RegOpenKeyExW(m_currentKey, WithoutTrailingBackslash(subKey), 0, Rights(), &key) != ERROR_SUCCESS)
        return FALSE;
    ReplaceCurrentKey(key);
    return TRUE;
}

// Does not go back to the root: the current key becomes null, and a further Open or CreateKey
// fails. A second call does nothing, which lets the destructor call it again.
void CZYSPRegistry::Close()
{
    ReplaceCurrentKey(nullptr);
}

BOOL CZYSPRegistry::DeleteValue(LPCTSTR name)
{
    return m_currentKey && RegDeleteValueW(m_currentKey, name) == ERROR_SUCCESS;
}

// RegDeleteKeyW refuses a key that has subkeys, so the children go first, by recursion. The root
// comes from the admin argument, not from the constructor's choice. A failure part way returns
// FALSE, with the children removed up to then already gone.
BOOL CZYSPRegistry::DeleteKey(LPCTSTR path, BOOL admin)
{
    if (m_readOnly)
        return FALSE;
    const HKEY root = admin ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
    const CString keyPath = WithoutTrailingBackslash(path);
    if (keyPath.IsEmpty())
        return FALSE;   // never the root itself
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, keyPath, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return FALSE;
    for (;;) {
        DWORD subKeys = 0;
        if (RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr) != ERROR_SUCCESS || subKeys == 0)
            break;
        wchar_t name[256];
        DWORD length = 256;
        // Index 0 is asked for in every round because deleting a child moves the rest down; a
        // rising index would skip keys.
        if (RegEnumKeyExW(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS
            || !DeleteKey(keyPath + L"\\" + name, admin)) {
            RegCloseKey(key);
            return FALSE;
        }
    }
    RegCloseKey(key);
    return RegDeleteKeyW(root, keyPath) == ERROR_SUCCESS;
}

// Runs store on an archive over a growing memory file and writes the resulting bytes as one value.
// A store that produces no bytes writes nothing and returns FALSE.
template <typename Store>
BOOL CZYSPRegistry::WriteArchive(LPCTSTR name, Store store)
{
    if (m_readOnly)
        return FALSE;
    CMemFile file(kArchiveGrowBytes);
    try {
        CArchive archive(&file, CArchive::store, kArchiveBufferSize);
        store(archive);
        // Flushes the archive's buffer into the file; the length taken below would otherwise miss
        // the last bytes.
        archive.Close();
    } catch (CMemoryException* e) {
        e->Delete();
        return FALSE;
    } catch (CArchiveException* e) {
        e->Delete();
        return FALSE;
    }
    // The length must be read before Detach, which takes the buffer away from the file. The buffer
    // is then ours to release, with free because the memory file allocates it in the C manner.
    const UINT size = static_cast<UINT>(file.GetLength());
    BYTE* bytes = file.Detach();
    const BOOL written = size > 0 && bytes && Write(name, bytes, size);
    free(bytes);
    return written;
}

// Loads the whole value into memory and runs load on it, passing the size so that load can check
// counts against it. The value's type is not tested here.
template <typename Load>
BOOL CZYSPRegistry::ReadArchive(LPCTSTR name, Load load)
{
    BYTE* bytes = nullptr;
    UINT size = 0;
    if (!Read(name, bytes, size))
        return FALSE;
    BOOL loaded = TRUE;
    try {
        // The file only borrows the block. It and the archive end with the try block, before the
        // block is deleted.
        CMemFile file(bytes, size);
        CArchive archive(&file, CArchive::load | CArchive::bOwnedObjects, kArchiveBufferSize);
        loaded = load(archive, size);
        archive.Close();
    } catch (CMemoryException* e) {
        e->Delete();
        loaded = FALSE;
    } catch (CArchiveException* e) {
        e->Delete();
        loaded = FALSE;
    }
    delete[] bytes;
    return loaded;
}

BOOL CZYSPRegistry::Write(LPCTSTR name, CObject* object)
{
    return WriteArchive(name, [object](CArchive& ar) { ar.WriteObject(object); });
}

BOOL CZYSPRegistry::Write(LPCTSTR name, CObject& object)
{
    return WriteArchive(name, [&object](CArchive& ar) { object.Serialize(ar); });
}

BOOL CZYSPRegistry::Write(LPCTSTR name, CObList& list)
{
    // The cast selects the overload that calls Serialize. Without it this method would call itself
    // without end, and the same holds for the other casts to CObject& in the list and array
    // overloads.
    return Write(name, static_cast<CObject&>(list));
}

BOOL CZYSPRegistry::Write(LPCTSTR name, CByteArray& bytes)
{
    return Write(name, static_cast<CObject&>(bytes));
}

BOOL CZYSPRegistry::Write(LPCTSTR name, CDWordArray& dwords)
{
    return Write(name, static_cast<CObject&>(dwords));
}

BOOL CZYSPRegistry::Write(LPCTSTR name, CStringArray& strings)
{
    return Write(name, static_cast<CObject&>(strings));
}

BOOL CZYSPRegistry::Write(LPCTSTR name, CStringList& strings)
{
    return Write(name, static_cast<CObject&>(strings));
}

BOOL CZYSPRegistry::Write(LPCTSTR name, const BYTE* data, UINT size)
{
    if (m_readOnly || !m_currentKey)
        return FALSE;
    return RegSetValueExW(m_currentKey, name, 0, REG_BINARY, data, size) == ERROR_SUCCESS;
}

BOOL CZYSPRegistry::Write(LPCTSTR name, const POINT& point)
{
    CDWordArray values;
    // A negative coordinate survives the trip: -5 is stored as 0xFFFFFFFB and the cast back to
    // LONG in Read gives -5 again.
    values.Add(static_cast<DWORD>(point.x));
    values.Add(static_cast<DWORD>(point.y));
    values.Add(0);
    values.Add(0);
    values.Add(0);
    return Write(name, static_cast<CObject&>(values));
}

BOOL CZYSPRegistry::Write(LPCTSTR name, const RECT& rect)
{
    return WriteArchive(name, [&rect](CArchive& ar) {
        ar << static_cast<LONG>(rect.left) << static_cast<LONG>(rect.top) << static_cast<LONG>(rect.right)
           << static_cast<LONG>(rect.bottom);
    });
}

BOOL CZYSPRegistry::Write(LPCTSTR name, CWordArray& words)
{
    return WriteArchive(name, [&words](CArchive& ar) {
        // Three words take 4 + 3 * 2 = 10 bytes.
        ar << static_cast<LONG>(words.GetSize());
        for (INT_PTR i = 0; i < words.GetSize(); ++i)
            ar << words[i];
    });
}

BOOL CZYSPRegistry::Write(LPCTSTR name, LPCTSTR value)
{
    if (m_readOnly || !m_currentKey || !value)
        return FALSE;
    // The size is in bytes and includes the NUL, as REG_SZ expects: "ab" takes (2 + 1) * 2 = 6.
    const DWORD bytes = static_cast<DWORD>((wcslen(value) + 1) * sizeof(wchar_t));
    return RegSetValueExW(m_currentKey, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value), bytes)
           == ERROR_SUCCESS;
}

BOOL CZYSPRegistry::Write(LPCTSTR name, DWORD value)
{
    if (m_readOnly || !m_currentKey)
        return FALSE;
    // Lowest byte first, the order of REG_DWORD: 0x01020304 becomes 04 03 02 01.
    const BYTE bytes[4] = {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8), static_cast<BYTE>(value >> 16),
                           static_cast<BYTE>(value >> 24)};
    return RegSetValueExW(m_currentKey, name, 0, REG_DWORD, bytes, 4) == ERROR_SUCCESS;
}

BOOL CZYSPRegistry::Write(LPCTSTR name, int value)
{
    return Write(name, static_cast<DWORD>(value));
}

BOOL CZYSPRegistry::Read(LPCTSTR name, CObject*& object)
{
    return Read(name, object, nullptr);
}

// object is set only on success. A stored null object also counts as failure.
BOOL CZYSPRegistry::Read(LPCTSTR name, CObject*& object, const CRuntimeClass* expectedClass)
{
    CObject* loaded = nullptr;
    const BOOL read = ReadArchive(name, [&loaded, expectedClass](CArchive& ar, UINT) {
        loaded = ar.ReadObject(expectedClass);
        return loaded != nullptr;
    });
    if (!read) {
        delete loaded;
        return FALSE;
    }
    object = loaded;
    return TRUE;
}

// A failure in the middle of Serialize can leave object partly loaded.
BOOL CZYSPRegistry::Read(LPCTSTR name, CObject& object)
{
    return ReadArchive(name, [&object](CArchive& ar, UINT) {
        object.Serialize(ar);
        return TRUE;
    });
}

BOOL CZYSPRegistry::Read(LPCTSTR name, CObList& list)
{
    // The old objects go even if the value turns out to be missing, so the list is empty after any
    // failure.
    while (!list.IsEmpty())
        delete list.RemoveHead();
    if (Read(name, static_cast<CObject&>(list)))
        return TRUE;
    // A failed read frees every object it made, those the list took too.
    list.RemoveAll();
    return FALSE;
}

BOOL CZYSPRegistry::Read(LPCTSTR name, BYTE*& data, UINT& size)
{
    data = nullptr;
    size = 0;
    DWORD stored = 0;
    // The first query only asks for the size. A value without data counts as a failure here,
    // unlike in the CString overload.
    if (!m_currentKey || RegQueryValueExW(m_currentKey, name, nullptr, nullptr, nullptr, &stored) != ERROR_SUCCESS
        || stored == 0)
        return FALSE;
    BYTE* block = new BYTE[stored];
    DWORD got = stored;
    // If the value has grown since the size query, this call fails rather than cutting the data
    // short; if it has shrunk, got holds the smaller size.
    if (RegQueryValueExW(m_currentKey, name, nullptr, nullptr, block, &got) != ERROR_SUCCESS) {
        delete[] block;
        return FALSE;
    }
    data = block;
    size = got;
    return TRUE;
}

BOOL CZYSPRegistry::Read(LPCTSTR name, RECT& rect)
{
    return ReadArchive(name, [&rect](CArchive& ar, UINT) {
        // Read into a local array first, so a value that is too short throws before rect is
        // touched.
        LONG values[4] = {};
        for (LONG& value : values)
            ar >> value;
        rect = {values[0], values[1], values[2], values[3]};
        return TRUE;
    });
}

BOOL CZYSPRegistry::Read(LPCTSTR name, POINT& point)
{
    DWORD type = 0;
    // Only a binary value can hold the archived array, so text or a number under the same name is
    // refused before any loading.
    if (!m_currentKey || RegQueryValueExW(m_currentKey, name, nullptr, &type, nullptr, nullptr) != ERROR_SUCCESS
        || type != REG_BINARY)
        return FALSE;
    CDWordArray values;
    if (!Read(name, static_cast<CObject&>(values)) || values.GetSize() < 2)
        return FALSE;
    point.x = static_cast<LONG>(values[0]);
    point.y = static_cast<LONG>(values[1]);
    return TRUE;
}

BOOL CZYSPRegistry::Read(LPCTSTR name, CByteArray& bytes)
{
    bytes.SetSize(0);
    return Read(name, static_cast<CObject&>(bytes));
}

BOOL CZYSPRegistry::Read(LPCTSTR name, CWordArray& words)
{
    words.SetSize(0);
    return ReadArchive(name, [&words](CArchive& ar, UINT size) {
        LONG count = 0;
        // Throws if the value has fewer than 4 bytes, so size - 4 below cannot wrap. For a 10-byte
        // value, a count of 3 passes (6 > 6 is false) and a count of 4 is refused (8 > 6).
        ar >> count;
        // A damaged count must not size the array past what the value holds.
        if (count < 0 || static_cast<ULONGLONG>(count) * 2 > size - 4)
            return FALSE;
        words.SetSize(count);
        for (LONG i = 0; i < count; ++i)
            ar >> words[i];
        return TRUE;
    });
}

BOOL CZYSPRegistry::Read(LPCTSTR name, CDWordArray& dwords)
{
    dwords.SetSize(0);
    return Read(name, static_cast<CObject&>(dwords));
}

BOOL CZYSPRegistry::Read(LPCTSTR name, CStringArray& strings)
{
    strings.SetSize(0);
    return Read(name, static_cast<CObject&>(strings));
}

BOOL CZYSPRegistry::Read(LPCTSTR name, CStringList& strings)
{
    strings.RemoveAll();
    return Read(name, static_cast<CObject&>(strings));
}

BOOL CZYSPRegistry::Read(LPCTSTR name, CString& value)
{
    DWORD stored = 0;
    if (!m_currentKey || RegQueryValueExW(m_currentKey, name, nullptr, nullptr, nullptr, &stored) != ERROR_SUCCESS) {
        value.Empty();
        return FALSE;
    }
    value.Empty();
    if (stored == 0)
        return TRUE;
    std::vector<BYTE> bytes(stored);
    DWORD got = stored;
    if (RegQueryValueExW(m_currentKey, name, nullptr, nullptr, bytes.data(), &got) != ERROR_SUCCESS)
        return FALSE;
    // The stored text need not end in a NUL.
    const wchar_t* text = reinterpret_cast<const wchar_t*>(bytes.data());
    // An odd last byte is dropped: 7 bytes give 3 characters. The scan also stops at the first
    // NUL, so whatever follows it is ignored.
    const size_t characters = got / sizeof(wchar_t);
    size_t length = 0;
    while (length < characters && text[length])
        ++length;
    value = CString(text, static_cast<int>(length));
    return TRUE;
}

BOOL CZYSPRegistry::Read(LPCTSTR name, DWORD& value)
{
    BYTE bytes[4] = {};
    DWORD size = 4;
    // A longer value fails in the query because it does not fit, a shorter one fails the size
    // test. The type is not checked, so four binary bytes are accepted too.
    if (!m_currentKey || RegQueryValueExW(m_currentKey, name, nullptr, nullptr, bytes, &size) != ERROR_SUCCESS
        || size != 4)
        return FALSE;
    value = static_cast<DWORD>(bytes[0]) | static_cast<DWORD>(bytes[1]) << 8 | static_cast<DWORD>(bytes[2]) << 16
            | static_cast<DWORD>(bytes[3]) << 24;
    return TRUE;
}

BOOL CZYSPRegistry::Read(LPCTSTR name, int& value)
{
    DWORD stored = 0;
    if (!Read(name, stored))
        return FALSE;
    value = static_cast<int>(stored);
    return TRUE;
}

// Later callers also share the current key: whatever an earlier one opened is still open, and a
// further Open goes below it.
CZYSPRegistry* CZYSPRegistryHolder::Create(BOOL admin, BOOL readOnly)
{
    if (!m_registry)
        m_registry = new CZYSPRegistry(admin, readOnly);
    return m_registry;
}
