#include "WicSession.h"

WicSession::WicSession() = default;

IWICImagingFactory* WicSession::Factory()
{
    if (started_)
        return factory_.Get();
    started_ = true;
    // A thread that chose its apartment already keeps it (RPC_E_CHANGED_MODE);
    // the factory works in either kind.
    HRESULT hr = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    uninitialize_ = SUCCEEDED(hr);
    if (FAILED(hr) && hr != RPC_E_CHANGED_MODE)
        return nullptr;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&factory_))))
        factory_.Reset();
    return factory_.Get();
}

WicSession::~WicSession()
{
    factory_.Reset();
    if (uninitialize_)
        CoUninitialize();
}
