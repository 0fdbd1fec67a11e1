/*
 * Keeps one process-wide image path provider for callers to fetch, null until set.
 */
#include "document/ImagePaths.h"

namespace {
IKavImagePaths* g_imagePaths = nullptr;  // not owned
}

void KavSetImagePaths(IKavImagePaths* paths)
{
    g_imagePaths = paths;
}

IKavImagePaths* KavGetImagePaths()
{
    return g_imagePaths;
}
