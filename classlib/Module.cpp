/*
 * Keeps the instance and resource handles in atomics and resolves a null one on reading: resource
 * falls back to instance, instance to the program's own module.
 */
#include "classlib/Module.h"

#include <atomic>

namespace {
std::atomic<HINSTANCE> g_instance{nullptr};
std::atomic<HINSTANCE> g_resource{nullptr};
}

HINSTANCE AfxGetInstanceHandle()
{
    HINSTANCE h = g_instance.load();
    return h ? h : GetModuleHandleW(nullptr);
}

void AfxSetInstanceHandle(HINSTANCE hInstance)
{
    g_instance.store(hInstance);
}

HINSTANCE AfxGetResourceHandle()
{
    HINSTANCE h = g_resource.load();
    return h ? h : AfxGetInstanceHandle();
}

void AfxSetResourceHandle(HINSTANCE hResource)
{
    g_resource.store(hResource);
}

HCURSOR AfxLoadCursorImage(UINT nId)
{
    HINSTANCE module = AfxGetResourceHandle();
    HRSRC found = ::FindResourceW(module, MAKEINTRESOURCEW(nId), MAKEINTRESOURCEW(10));
    if (!found)
        return nullptr;
    const DWORD size = ::SizeofResource(module, found);
    HGLOBAL block = ::LoadResource(module, found);
    auto* bytes = static_cast<BYTE*>(block ? ::LockResource(block) : nullptr);
    if (!bytes || size == 0)
        return nullptr;
    // FALSE asks for a cursor, not an icon. Zero sizes without LR_DEFAULTSIZE keep the image's own
    // size, and without LR_SHARED the caller must destroy the cursor.
    return reinterpret_cast<HCURSOR>(::CreateIconFromResourceEx(bytes, size, FALSE, 0x00030000, 0, 0, LR_DEFAULTCOLOR));
}
