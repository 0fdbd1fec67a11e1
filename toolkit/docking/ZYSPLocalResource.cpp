/*
 * Remembers which module holds the toolkit's resources and makes it the class library's resource
 * module for the lifetime of a CZYSPLocalResource, whose destructor restores the previous one.
 */
#include "ZYSPLocalResource.h"

#include "classlib/Module.h"

namespace {

HINSTANCE toolkitResources = nullptr;   // not owned; null: the program's

} // namespace

HINSTANCE ZYSPGetToolkitResources()
{
    return toolkitResources ? toolkitResources : AfxGetResourceHandle();
}

void ZYSPSetToolkitResources(HINSTANCE module)
{
    toolkitResources = module;
}

CZYSPLocalResource::CZYSPLocalResource() : m_previous(AfxGetResourceHandle())
{
    AfxSetResourceHandle(ZYSPGetToolkitResources());
}

CZYSPLocalResource::~CZYSPLocalResource()
{
    AfxSetResourceHandle(m_previous);
}
