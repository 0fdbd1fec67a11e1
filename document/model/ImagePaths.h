#pragma once
// The link between a picture's image id and its file path. Archives store
// the path, never the id; the store that hands out ids is installed once
// for the process (the image manager in the application).

#include <cstdint>
#include <string>

class IKavImagePaths {
public:
    virtual ~IKavImagePaths() = default;
    // Empty for an unknown id.
    virtual std::wstring GetImagePath(int32_t id) = 0;
    // The id registered for path, registering it under a new id when unknown.
    virtual int32_t AddImageFile(const std::wstring& path) = 0;
};

// paths is not owned and must outlive its use; null restores the image manager.
void KavSetImagePaths(IKavImagePaths* paths);
// The installed store, or the program's image manager when none is.
IKavImagePaths& KavGetImagePaths();
