/*
 * Walks the import table of the running executable to find one function by DLL and name, then
 * swaps its address for a static counter that forwards to the real function. The destructor writes
 * the real address back.
 */
#pragma once
// Counts the calls this program makes to a function it imports from a DLL by
// name (under Wine many of user32's are a trip to the server each): while the
// object lives, the function's import slot points at a counter.

#include <windows.h>

#include <cstring>

// Count and real address are static per specialization, so two functions with the same signature
// need different Ids to be counted at the same time.
template <typename Function, int Id = 0>
class ImportCounter;

template <typename Result, typename... Args, int Id>
class ImportCounter<Result(WINAPI*)(Args...), Id> {
public:
    ImportCounter(const char* dll, const char* function)
    {
        // A null name gives the executable itself; calls made inside other DLLs go through their
        // own tables and are not counted.
        auto* base = reinterpret_cast<BYTE*>(::GetModuleHandleW(nullptr));
        const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
        const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
        const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
        for (auto* entry = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
             entry->Name && !slot_; ++entry) {
            if (_stricmp(reinterpret_cast<const char*>(base + entry->Name), dll) != 0)
                continue;
            // The loader overwrites FirstThunk with addresses, so the names are read from
            // OriginalFirstThunk. Both arrays run in step: the name at index 3 belongs to the slot
            // at index 3.
            auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + entry->OriginalFirstThunk);
            auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + entry->FirstThunk);
            for (; names->u1.AddressOfData; ++names, ++slots) {
                if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                    continue;
                const auto* name = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
                if (std::strcmp(reinterpret_cast<const char*>(name->Name), function) == 0) {
                    slot_ = &slots->u1.Function;
                    break;
                }
            }
        }
        if (slot_) {
            // Saved before the slot changes, because Counted calls through it from the first
            // redirected call on.
            s_real = reinterpret_cast<Result(WINAPI*)(Args...)>(*slot_);
            s_calls = 0;
            Write(reinterpret_cast<ULONG_PTR>(&Counted));
        }
    }
    ~ImportCounter()
    {
        if (slot_)
            Write(reinterpret_cast<ULONG_PTR>(s_real));
    }
    ImportCounter(const ImportCounter&) = delete;
    ImportCounter& operator=(const ImportCounter&) = delete;

    bool Installed() const { return slot_ != nullptr; }
    static int Calls() { return s_calls; }

private:
    static Result WINAPI Counted(Args... args)
    {
        ++s_calls;
        return s_real(args...);
    }
    void Write(ULONG_PTR value)
    {
        // The table's page may be read-only, so it is opened for this one write and then gets its
        // former protection back.
        DWORD old = 0;
        ::VirtualProtect(slot_, sizeof(*slot_), PAGE_READWRITE, &old);
        *slot_ = value;
        ::VirtualProtect(slot_, sizeof(*slot_), old, &old);
    }

    ULONG_PTR* slot_ = nullptr;
    static inline Result(WINAPI* s_real)(Args...) = nullptr;
    static inline int s_calls = 0;
};
