#pragma once
// Class-library archives as byte vectors for the tests of stored records:
// what a store writes, a load from given bytes, and the little-endian
// pieces that expected records are written with.

#include "classlib/Archive.h"
#include "classlib/MemFile.h"
#include "toolkit/docking/ZYSPRegistry.h"

#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <vector>

using Bytes = std::vector<BYTE>;

inline Bytes Stored(const std::function<void(CArchive&)>& store)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        store(ar);
        ar.Close();
    }
    const UINT size = static_cast<UINT>(file.GetLength());
    BYTE* data = file.Detach();
    Bytes bytes(data, data + size);
    free(data);
    return bytes;
}

inline void Load(Bytes bytes, const std::function<void(CArchive&)>& load)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    load(ar);
    ar.Close();
}

inline Bytes Int32(LONG value)
{
    return {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8), static_cast<BYTE>(value >> 16),
            static_cast<BYTE>(value >> 24)};
}

inline Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// A binary registry value as stored, empty when it cannot be read.
inline Bytes RegistryBytes(const CString& key, LPCWSTR name)
{
    CZYSPRegistry registry(FALSE, TRUE);
    BYTE* data = nullptr;
    UINT size = 0;
    if (!registry.Open(key) || !registry.Read(name, data, size))
        return {};
    Bytes bytes(data, data + size);
    delete[] data;
    return bytes;
}

inline bool StoreRegistryBytes(const CString& key, LPCWSTR name, const Bytes& bytes)
{
    CZYSPRegistry registry(FALSE, FALSE);
    return registry.CreateKey(key) && registry.Write(name, bytes.data(), static_cast<UINT>(bytes.size()));
}
