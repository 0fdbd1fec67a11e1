#pragma once
// The module the toolkit's own resources (strings, bitmaps, toolbar
// resources) are loaded from, and a scope that selects it as the class
// library's resource module while toolkit code loads them.

#include <windows.h>

// The program's resource module unless a module was set.
HINSTANCE ZYSPGetToolkitResources();
// null goes back to the program's resource module.
void ZYSPSetToolkitResources(HINSTANCE module);

class CZYSPLocalResource {
public:
    CZYSPLocalResource();
    ~CZYSPLocalResource();
    CZYSPLocalResource(const CZYSPLocalResource&) = delete;
    CZYSPLocalResource& operator=(const CZYSPLocalResource&) = delete;

private:
    HINSTANCE m_previous;
};
