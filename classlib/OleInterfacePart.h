#pragma once
// The IUnknown of a COM interface that a CCmdTarget implements as a member:
// it lives and dies with the object, whose reference count it shares and
// whose GetInterface answers QueryInterface.

#include "classlib/CmdTarget.h"

template <class Interface>
struct CInterfacePart : Interface {
    CCmdTarget* m_pOwner = nullptr;     // not owned: the object this is part of

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        *ppv = m_pOwner->GetInterface(&riid);
        if (!*ppv)
            return E_NOINTERFACE;
        m_pOwner->InternalAddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return m_pOwner->InternalAddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return m_pOwner->InternalRelease(); }
};
