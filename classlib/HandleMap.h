#pragma once
// Per-thread maps from Win32 handles to the class library objects that wrap
// them. Permanent entries belong to objects that attached a handle; temporary
// entries are wrappers made on demand by FromHandle and deleted at idle time.

#include <windows.h>
#include <map>
#include <unordered_map>
#include <utility>

class CHandleMap {
public:
    // Releases a temporary wrapper: clears its handle so that the handle
    // itself survives, then deletes the object.
    using TempDeleter = void (*)(void* object);

    CHandleMap() = default;
    ~CHandleMap() { DeleteTemp(); }
    CHandleMap(const CHandleMap&) = delete;
    CHandleMap& operator=(const CHandleMap&) = delete;

    void* LookupPermanent(const void* handle) const
    {
        auto it = permanent_.find(handle);
        return it == permanent_.end() ? nullptr : it->second;
    }
    void SetPermanent(const void* handle, void* object) { permanent_[handle] = object; }
    void RemovePermanent(const void* handle) { permanent_.erase(handle); }
    template <typename Visit>
    void ForEachPermanent(Visit visit) const
    {
        for (const auto& entry : permanent_)
            visit(entry.first, entry.second);
    }

    // kind tells apart wrappers of different classes made for one handle.
    void* LookupTemporary(const void* handle, int kind) const
    {
        auto it = temporary_.find({handle, kind});
        return it == temporary_.end() ? nullptr : it->second.first;
    }
    void AddTemporary(const void* handle, int kind, void* object, TempDeleter deleter)
    {
        temporary_[{handle, kind}] = {object, deleter};
    }

    void DeleteTemp()
    {
        auto doomed = std::move(temporary_);
        temporary_.clear();
        for (auto& entry : doomed)
            entry.second.second(entry.second.first);
    }

private:
    std::unordered_map<const void*, void*> permanent_;      // objects not owned
    std::map<std::pair<const void*, int>, std::pair<void*, TempDeleter>> temporary_;  // owned
};
