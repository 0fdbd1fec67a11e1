/*
 * Hands out one process-wide store for turning image ids into paths and back, with the program's
 * image manager as the fallback.
 */
#include "document/model/ImagePaths.h"

#include "base/images/ImageManager.h"

namespace {

// The program's image manager, used while nobody installed another store.
class ImageManagerPaths : public IKavImagePaths {
public:
    std::wstring GetImagePath(int32_t id) override { return GetImageManager().GetImagePath(static_cast<uint32_t>(id)); }
    int32_t AddImageFile(const std::wstring& path) override
    {
        return static_cast<int32_t>(GetImageManager().AddImageFile(path));
    }
};

IKavImagePaths* g_imagePaths = nullptr;  // not owned

}  // namespace

void KavSetImagePaths(IKavImagePaths* paths)
{
    g_imagePaths = paths;
}

IKavImagePaths& KavGetImagePaths()
{
    // Built on the first call and kept until the process ends, so the returned reference stays
    // valid.
    static ImageManagerPaths imageManager;
    return g_imagePaths ? *g_imagePaths : imageManager;
}
